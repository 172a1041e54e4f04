#include "store/UnitCode_Database.h"
#include "store/UnitCode_LineMap.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <regex>

using namespace lintara;
using namespace lintara::test;

namespace {

class LineMapTest : public ::testing::Test {
protected:
    void SetUp() override { MakeCaseFile(m_dir.File("case.ln2"), m_db); }

    void AddTranscript(int id)
    {
        TStatement t(m_db, "INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (:ID, :Name, '{0}')");
        t.Bind("ID", id);
        t.Bind("Name", "T" + std::to_string(id));
        t.Execute();
    }
    long long AddLine(int transcriptID, int lineIndex, int page, int line)
    {
        TStatement st(m_db, "INSERT INTO TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, LineNumText, "
                            "LineText) VALUES (:T, :I, :P, :N, '', '')");
        st.Bind("T", transcriptID);
        st.Bind("I", lineIndex);
        st.Bind("P", page);
        st.Bind("N", line);
        st.Execute();
        return m_db.LastInsertRowId();
    }
    int MapRows()
    {
        TStatement q(m_db, "SELECT Count(*) FROM TranscriptLineMap");
        return q.Step() ? q.Int(0) : -1;
    }

    TTempDir m_dir;
    TDatabase m_db;
};

} // namespace

// Page numbers run from -32768 to 32767 and line numbers to 255: both survive
// the map; a line off the map is read from its row.
TEST_F(LineMapTest, LinesOfOneRunAreLocatedFromTheMapOthersFromTheirRows)
{
    const std::vector<int> pages = {-32768, -1, 0, 32767};
    const std::vector<int> lines = {0, 255, 1, 25};
    AddTranscript(1);
    std::vector<long long> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(AddLine(1, i, pages[i], lines[i]));
    WriteLineMap(m_db, 1, pages, lines);
    AddTranscript(2);
    const long long offMap = AddLine(2, 0, 7, 3);
    // What the map says is not read from the rows: change them behind it.
    m_db.Execute("UPDATE TranscriptLine SET PageNum = 1, LineNum = 1 WHERE TranscriptID = 1");

    TLineMap map(m_db);
    ASSERT_EQ(map.Runs().size(), 1u);
    EXPECT_EQ(map.RunOfTranscript(1), map.RunOf(ids[2]));
    EXPECT_EQ(map.RunOf(offMap), nullptr);
    EXPECT_EQ(map.RunOf(ids[0] - 1), nullptr);
    for (int i = 0; i < 4; ++i) {
        TLineAddress a;
        ASSERT_TRUE(map.Locate(ids[i], a));
        EXPECT_EQ(a.TranscriptID, 1);
        EXPECT_EQ(a.LineIndex, i);
        EXPECT_EQ(a.PageNum, pages[i]);
        EXPECT_EQ(a.LineNum, lines[i]);
    }
    TLineAddress a;
    ASSERT_TRUE(map.Locate(offMap, a));
    EXPECT_EQ(a.TranscriptID, 2);
    EXPECT_EQ(a.PageNum, 7);
    EXPECT_EQ(a.LineNum, 3);
    EXPECT_EQ(map.TranscriptOf(offMap), 2);
    EXPECT_FALSE(map.Locate(offMap + 100, a));
    EXPECT_EQ(map.TranscriptOf(offMap + 100), 0);

    // Runs of a page: line numbers that repeat, count up, or neither.
    const std::vector<int> runPages = {5, 5, 5, 6, 6, 6, 6, 7};
    const std::vector<int> runLines = {0, 0, 0, 1, 2, 3, 9, 9};
    AddTranscript(3);
    std::vector<long long> runIDs;
    for (int i = 0; i < 8; ++i)
        runIDs.push_back(AddLine(3, i, runPages[i], runLines[i]));
    WriteLineMap(m_db, 3, runPages, runLines);
    TLineMap runs(m_db);
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(runs.Locate(runIDs[i], a));
        EXPECT_EQ(a.TranscriptID, 3);
        EXPECT_EQ(a.LineIndex, i);
        EXPECT_EQ(a.PageNum, runPages[i]) << i;
        EXPECT_EQ(a.LineNum, runLines[i]) << i;
    }

    // Deleting the transcript takes its row along.
    m_db.Execute("DELETE FROM Transcript WHERE TranscriptID = 1");
    EXPECT_EQ(MapRows(), 1);
}

// Past a few transcripts the map reads every row at once: the same addresses.
TEST_F(LineMapTest, ManyTranscriptsAreLocatedAlike)
{
    std::vector<std::vector<long long>> ids(40);
    for (int t = 0; t < 40; ++t) {
        AddTranscript(t + 1);
        for (int i = 0; i < 3; ++i)
            ids[t].push_back(AddLine(t + 1, i, 100 + t, i + 1));
        WriteLineMap(m_db, t + 1, {100 + t, 100 + t, 100 + t}, {1, 2, 3});
    }
    // Read one by one, all at once past 16, or the even ones read ahead.
    for (bool ahead : {false, true}) {
        TLineMap map(m_db);
        if (ahead) {
            std::vector<int> even;
            for (int t = 2; t <= 40; t += 2)
                even.push_back(t);
            map.ReadAddresses(even);
        }
        for (int t = 39; t >= 0; --t)
            for (int i = 0; i < 3; ++i) {
                TLineAddress a;
                ASSERT_TRUE(map.Locate(ids[t][i], a));
                EXPECT_EQ(a.TranscriptID, t + 1);
                EXPECT_EQ(a.LineIndex, i);
                EXPECT_EQ(a.PageNum, 100 + t);
                EXPECT_EQ(a.LineNum, i + 1);
            }
    }
}

TEST_F(LineMapTest, OnlyLinesInOneRunInLineOrderGetARow)
{
    struct TCase {
        const char *Name;
        std::vector<int> Order; // the line indexes in the order they are written
        bool Interleave;        // another transcript's line after the first
        bool Mapped;
    };
    const std::vector<TCase> cases = {
        {"in order", {0, 1, 2}, false, true},
        {"out of order", {1, 0, 2}, false, false},
        {"interleaved", {0, 1, 2}, true, false},
        {"not starting at 0", {1, 2, 3}, false, false},
    };
    int id = 10;
    for (const TCase &c : cases) {
        AddTranscript(++id);
        AddTranscript(id + 1000);
        for (size_t i = 0; i < c.Order.size(); ++i) {
            AddLine(id, c.Order[i], 1, c.Order[i] + 1);
            if (c.Interleave && i == 0)
                AddLine(id + 1000, 0, 1, 1);
        }
        // A row left from earlier lines goes when the new ones are not one run.
        m_db.Execute("INSERT INTO TranscriptLineMap VALUES (" + std::to_string(id) + ", 1, 1, x'010001')");
        WriteLineMap(m_db, id, {1, 1, 1}, {1, 2, 3});
        TStatement q(m_db, "SELECT Count(*) FROM TranscriptLineMap WHERE TranscriptID = :T");
        q.Bind("T", id);
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.Int(0), c.Mapped ? 1 : 0) << c.Name;
    }
    // The rebuild reaches the same verdicts from the lines alone.
    RebuildLineMap(m_db);
    TLineMap map(m_db);
    ASSERT_EQ(map.Runs().size(), 2u); // the first transcript and the single line interleaved
    EXPECT_NE(map.RunOfTranscript(11), nullptr);
    EXPECT_NE(map.RunOfTranscript(1013), nullptr);
}

// A case written before the map (by a build without its table) gets the table
// when it is first opened and searches as before; the index rebuild puts its
// transcripts on the map, with the same answers.
TEST(LineMapCli, AnOlderCaseSearchesAlikeBeforeAndAfterTheRebuild)
{
    UseBuildInstallDir();
    TTempDir dir;
    const std::string file = dir.File("case.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", file}).ExitCode, 0);
    auto r = RunProgram(CliPath(), {"import", file, FixturePath("import/amicus.txt"),
                                    FixturePath("import/page_image.txt"), FixturePath("import/ascii_compressed.txt")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto search = [&] {
        std::vector<std::string> answers;
        for (const std::vector<std::string> &criteria : {std::vector<std::string>{"--all", "truck"},
                                                         {"--phrase", "loading dock"},
                                                         {"--any", "invoice truck"},
                                                         {"--all", "truck", "--not", "invoice"}}) {
            std::vector<std::string> args = {"search", file, "--json"};
            args.insert(args.end(), criteria.begin(), criteria.end());
            auto out = RunProgram(CliPath(), args);
            EXPECT_EQ(out.ExitCode, 0) << out.Err;
            auto j = nlohmann::json::parse(out.Out);
            j.erase("elapsedMs");
            answers.push_back(j.dump());
        }
        return answers;
    };
    auto mapRows = [&] {
        TDatabase db;
        db.Open(file);
        TStatement q(db, "SELECT Count(*) FROM sqlite_master WHERE name = 'TranscriptLineMap'");
        if (!q.Step() || q.Int(0) == 0)
            return -1;
        TStatement n(db, "SELECT Count(*) FROM TranscriptLineMap");
        return n.Step() ? n.Int(0) : -1;
    };
    ASSERT_EQ(mapRows(), 3);
    const auto onTheMap = search();
    EXPECT_NE(onTheMap[0].find("\"hits\":[{"), std::string::npos) << "the fixtures hold the words";
    {
        TDatabase db;
        db.Open(file);
        db.Execute("DROP TABLE TranscriptLineMap");
        MarkAsEarlierBuild(db);
    }
    ASSERT_EQ(mapRows(), -1);
    EXPECT_EQ(search(), onTheMap);
    EXPECT_EQ(mapRows(), 0);
    r = RunProgram(CliPath(), {"reindex", file});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(mapRows(), 3);
    EXPECT_EQ(search(), onTheMap);
}
