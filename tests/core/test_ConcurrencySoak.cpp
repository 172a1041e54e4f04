// Four programs on one case at once, as a team works: two command-line jobs
// (one importing transcript after transcript, one searching and synchronising
// from another case) and two window workers (one sending passages to Corvane,
// one renaming transcripts, each at a user's pace). Afterwards nothing is lost or doubled: every
// import that said "stored" is there once, every highlight that was kept is
// there with its fact, every refusal said why. A short run here; `make soak`
// runs it for minutes (LINTARA_SOAK_CONCURRENCY_SECONDS).
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

int EnvInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// A page-image transcript of a few pages whose every line holds its own word.
std::string TranscriptText(int n)
{
    std::string text;
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            text += "\f";
        text += std::string(56, ' ') + std::to_string(p) + "\r\n\r\n";
        for (int l = 1; l <= 25; ++l)
            text += (l < 10 ? " " : "") + std::to_string(l) + "   Q. the witness statement number " +
                    std::to_string(n) + " zulu" + std::to_string(n) + " page " + std::to_string(p) + ".\r\n\r\n";
    }
    return text;
}

class ConcurrencySoak : public TMaintenanceTest {};

TEST_F(ConcurrencySoak, FourProgramsOnOneCaseLoseAndDoubleNothing)
{
    const int seconds = EnvInt("LINTARA_SOAK_CONCURRENCY_SECONDS", 8);
    const std::string c = CaseFile("shared.ln2");
    const std::string other = CaseFile("other.ln2");
    const std::string store = dir.File("facts.cvc");
    ASSERT_EQ(RunProgram(CliPath(), {"create", c}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"corvane", "create", store}).ExitCode, 0);
    WriteFile(dir.File("t0.txt"), TranscriptText(0));
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, dir.File("t0.txt")}).ExitCode, 0);
    // The other case: the first transcript and two of its own, for the synchronisations.
    fs::copy_file(c, other);
    WriteFile(dir.File("o1.txt"), TranscriptText(9001));
    WriteFile(dir.File("o2.txt"), TranscriptText(9002));
    ASSERT_EQ(RunProgram(CliPath(), {"import", other, dir.File("o1.txt"), dir.File("o2.txt")}).ExitCode, 0);

    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    auto running = [&] { return std::chrono::steady_clock::now() < end; };
    std::map<std::string, int> stored; // file -> times stored
    std::vector<std::string> refusals, searchFailures, synchFailures;
    int imports = 0, searches = 0, synchs = 0;
    std::thread importer([&] {
        for (int n = 1; running(); ++n) {
            const std::string file = dir.File("t" + std::to_string(n) + ".txt");
            WriteFile(file, TranscriptText(n));
            auto r = RunProgram(CliPath(), {"import", c, file, "--json"});
            ++imports;
            if (!nlohmann::json::accept(r.Out)) {
                refusals.push_back("no result: " + r.Err);
                continue;
            }
            for (const auto &j : nlohmann::json::parse(r.Out)) {
                if (j["result"] == "stored")
                    ++stored[file];
                else
                    refusals.push_back(j.value("result", "") + ": " + j.value("error", "") + " | " + r.Err);
            }
        }
    });
    std::thread searcher([&] {
        for (int n = 0; running(); ++n) {
            if (n % 5 == 4) {
                auto r = RunProgram(CliPath(), {"synchronize", c, other});
                ++synchs;
                if (r.ExitCode != 0 && r.Err.find("in synch") == std::string::npos)
                    synchFailures.push_back(r.Out + r.Err);
            } else {
                auto r = RunProgram(CliPath(), {"search", c, "--any", "witness", "--json"});
                ++searches;
                if (r.ExitCode != 0)
                    searchFailures.push_back(r.Err);
            }
        }
    });
    TRunResult sends, renames;
    std::thread sender([&] {
        sends = RunProgram(WindowWorkerPath(), {c, store, "send", "1000000", "3", std::to_string(seconds), "150"});
    });
    std::thread renamer([&] {
        renames = RunProgram(WindowWorkerPath(), {c, store, "rename", "1000000", "4", std::to_string(seconds), "150"});
    });
    importer.join();
    searcher.join();
    sender.join();
    renamer.join();

    EXPECT_EQ(sends.ExitCode, 0) << sends.Out;
    EXPECT_EQ(renames.ExitCode, 0) << renames.Out;
    // Every refusal says why, in the words the user sees.
    int conflicts = 0;
    for (const auto &r : refusals) {
        ++conflicts;
        EXPECT_NE(r.find("Another Lintara user"), std::string::npos) << r;
        std::printf("conflict: %s\n", r.c_str());
    }
    for (const auto &text : {sends.Out, renames.Out}) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("CONFLICT ", 0) == 0) {
                ++conflicts;
                EXPECT_GT(line.size(), 20u) << "a conflict without its message";
                std::printf("conflict: %s\n", line.c_str());
            }
    }
    // A search while another program is indexing is refused, saying the index is incomplete.
    for (const auto &f : searchFailures) {
        ++conflicts;
        EXPECT_NE(f.find("The word index of this case is incomplete"), std::string::npos) << "a search failed: " << f;
    }
    for (const auto &f : synchFailures) {
        ++conflicts;
        EXPECT_NE(f.find("Another Lintara user"), std::string::npos) << "a synchronisation failed: " << f;
    }

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c)) << ui.LastMessage();
    TStatement check(dm.Connection(), "PRAGMA integrity_check");
    ASSERT_TRUE(check.Step());
    EXPECT_EQ(check.Text(0), "ok");
    check.Reset();
    // No transcript twice (two imports or an import and a synch), none cut off, every stored one there.
    std::map<std::string, int> bySignature;
    for (TStatement st(dm.Connection(), "Select Signature, (Select Count(*) From TranscriptLine L Where "
                                        "L.TranscriptID = T.TranscriptID) From Transcript T");
         st.Step();) {
        EXPECT_EQ(++bySignature[st.Text(0)], 1) << "a transcript stored twice";
        EXPECT_EQ(st.Int(1), 75) << "a transcript that is not whole";
    }
    int storedCount = 0;
    for (const auto &[file, times] : stored) {
        EXPECT_EQ(times, 1) << file;
        storedCount += times;
    }
    const int transcripts = dm.SelectInteger("Select Count(*) From Transcript");
    EXPECT_GE(transcripts, 1 + storedCount);
    EXPECT_LE(transcripts, 1 + storedCount + 2) << "transcripts from nowhere";
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From (Select Name From Transcript Group By Name Having Count(*) > 1)"),
              0)
        << "two transcripts of one name";
    // Every highlight the sender kept is there once, with its fact; no other highlight.
    std::multiset<int> kept;
    std::istringstream lines(sends.Out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("HIGHLIGHT ", 0) == 0)
            kept.insert(std::atoi(line.c_str() + 10));
    std::multiset<int> highlights, facts;
    for (TStatement st(dm.Connection(), "Select HighlightID From Highlight"); st.Step();)
        highlights.insert(st.Int(0));
    {
        TDatabase db;
        db.Open(store);
        for (TStatement st(db, "Select LinkKey From Fact"); st.Step();)
            facts.insert(st.Int(0));
    }
    EXPECT_EQ(highlights, kept);
    EXPECT_EQ(facts, kept);
    dm.CloseCase();
    std::printf("concurrency soak: %d s, %d imports (%d stored), %d searches, %d synchronisations, %zu highlights, "
                "%d conflicts reported\n",
                seconds, imports, storedCount, searches, synchs, kept.size(), conflicts);
}

} // namespace
