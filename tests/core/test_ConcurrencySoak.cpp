// Four programs on one case at once, as a team works: two command-line jobs
// (one importing transcript after transcript, one searching and synchronising
// from another case) and two windows of the real application (one sending
// passages to Corvane, one renaming transcripts, each at a user's pace; each
// lists the transcripts as its case window shows them). Afterwards nothing is lost or doubled: every
// import that said "stored" is there once, every highlight that was kept is
// there with its fact, every refusal said why, and each window's list showed
// the others' imports and renames. A short run here; `make soak`
// runs it for minutes (LINTARA_SOAK_CONCURRENCY_SECONDS).
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    // The two windows: the real application, each main window driven by its script at a user's pace.
    // Neither renames what it lists: a renamed name in the sender's list came from the other window.
    TRunResult sends, renames;
    const std::string until = "until " + std::to_string(seconds);
    auto runWindow = [&](TRunResult &result, const std::string &script, unsigned seed) {
        const auto args = ScriptedAppArgs(c, store, script, seed, dir.File("config"));
        result = RunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
    };
    std::thread sender([&] { runWindow(sends, "send 1;wait 150;list;" + until + ";wait 1500;list", 3); });
    std::thread renamer([&] { runWindow(renames, "rename 1;wait 150;list;" + until + ";wait 1500;list", 4); });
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
    // What each window saw: its messages are conflicts, its lists must follow the other programs.
    struct TSeen {
        int MostListed = 0;
        bool RenamedByOther = false;
        int Steps = 0;
    };
    auto read = [&](const std::string &text, const std::string &own) {
        TSeen seen;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("MESSAGE ", 0) == 0) {
                ++conflicts;
                EXPECT_GT(line.size(), 20u) << "a conflict without its message";
                std::printf("conflict: %s\n", line.c_str());
            } else if (line.rfind("LIST ", 0) == 0) {
                seen.MostListed = std::max(seen.MostListed, std::atoi(line.c_str() + 5));
                seen.RenamedByOther |= own != "RENAME" && line.find("Renamed ") != std::string::npos;
            } else if (line.rfind(own + " ", 0) == 0) {
                ++seen.Steps;
            }
        }
        return seen;
    };
    const TSeen senderSaw = read(sends.Out, "SEND");
    const TSeen renamerSaw = read(renames.Out, "RENAME");
    EXPECT_NE(sends.Out.find("DONE"), std::string::npos) << sends.Out << sends.Err;
    EXPECT_NE(renames.Out.find("DONE"), std::string::npos) << renames.Out << renames.Err;
    // The change counters brought the others' work into both windows' lists.
    if (!stored.empty()) {
        EXPECT_GT(senderSaw.MostListed, 1) << "the sender's list never showed an import";
        EXPECT_GT(renamerSaw.MostListed, 1) << "the renamer's list never showed an import";
    }
    if (renamerSaw.Steps > 0) {
        EXPECT_TRUE(senderSaw.RenamedByOther) << "the sender's list never showed the other window's rename";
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
        if (line.rfind("SEND ", 0) == 0 && line != "SEND none")
            kept.insert(std::atoi(line.c_str() + 5));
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
    std::printf("concurrency soak: %d s, %d imports (%d stored), %d searches, %d synchronisations, two windows: %d "
                "sends (%zu highlights kept), %d renames; %d conflicts reported\n",
                seconds, imports, storedCount, searches, synchs, senderSaw.Steps, kept.size(), renamerSaw.Steps,
                conflicts);
}

} // namespace
