// Crash safety with real processes: lintara-cli import, reindex, create and
// export killed at random moments, and what a refused or interrupted change
// leaves behind. The round loop runs a short version here and a long one on a
// large generated case under `make soak` (LINTARA_SOAK_* variables).
#include "tests/support/TestSupport.h"

#include "corvane/UnitCode_CorvaneStandIn.h"
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/MaintenanceSupport.h"
#include "viewer/UnitCode_SendToCorvane.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

// A page-image transcript: a page-number line, a title, then numbered lines,
// pages separated by form feeds. Every line holds the file's own word.
std::string MakeTranscriptText(int pages, const std::string &word, unsigned seed)
{
    // The sixteen filler words are picked by rng() % 16, so the table must keep exactly sixteen
    // entries or the modulo must change with it.
    static const char *kWords[] = {"truck",  "arrived", "loading", "dock",    "before",  "noon", "invoice", "signed",
                                   "driver", "ledger",  "shows",   "payment", "witness", "said", "carrier", "freight"};
    // Seeding with the caller's seed makes the same seed give the same text, and so the same
    // importer signature; the tests pass a different seed for each file.
    std::mt19937 rng(seed);
    std::string text;
    for (int p = 1; p <= pages; ++p) {
        // Page 1 gets no leading form feed, so N pages hold N-1 separators.
        if (p > 1)
            text += "\f";
        // Each page opens with its number after 56 spaces, then a blank line: page 3 gives 56
        // spaces, "3", then two CRLF pairs.
        text += std::string(56, ' ') + std::to_string(p) + "\r\n\r\n";
        for (int l = 1; l <= 25; ++l) {
            std::string line = (l < 10 ? " " : "") + std::to_string(l) + (l % 2 ? "   Q. " : "   A. ");
            for (int w = 0; w < 7; ++w)
                line += std::string(kWords[rng() % 16]) + " ";
            // Every one of the 25 lines on each page ends with the file's own word, so a complete
            // index must find that word in any stored transcript of the file.
            line += word + ".";
            // Each line ends in CRLF and is followed by an empty CRLF line.
            text += line + "\r\n\r\n";
        }
    }
    return text;
}

// One generated transcript file together with what the importer made of it. CheckCase matches
// stored transcripts to these by Signature and compares their line counts with LineCount.
struct TCorpusFile {
    std::string Path;
    std::string Word;
    std::string Signature;
    int LineCount = 0;
};

// Writes the text, then runs the importer on it in this process to learn the signature and line
// count that a stored copy of the file must have.
TCorpusFile WriteCorpusFile(const std::string &path, int pages, const std::string &word, unsigned seed)
{
    WriteFile(path, MakeTranscriptText(pages, word, seed));
    auto importer = CreateImporter(path);
    importer->Execute();
    return {path, word, importer->Data().Signature(), importer->Data().LineCount()};
}

// A real child process, killed on demand; waiting for it is bounded.
class TChild {
public:
    explicit TChild(const std::vector<std::string> &args)
    {
        // fork duplicates the test process; only the child, which sees pid 0, runs the branch
        // below.
        m_pid = fork();
        if (m_pid == 0) {
            // The child's standard input, output and error all go to /dev/null, so the command
            // reads nothing and its output does not mix with the test's.
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<char *> argv;
            argv.reserve(args.size() + 1);
            for (const auto &a : args)
                argv.push_back(const_cast<char *>(a.c_str()));
            argv.push_back(nullptr);
            // execv takes argv[0] as the program path and does no PATH search, so args must start
            // with a full path such as CliPath().
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the destructors and atexit handlers
            // copied from the test process, and 127 then shows up as the child's exit code.
            _exit(127);
        }
        // The pidfd becomes readable when the child ends, which lets WaitFor and TTempFileWatch
        // poll for its exit with a timeout instead of blocking in waitpid.
        m_pidfd = static_cast<int>(syscall(SYS_pidfd_open, m_pid, 0));
    }
    // A child that KillAfter has not yet reaped is killed and reaped here, so a failed ASSERT
    // leaves no command running behind the test.
    ~TChild()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_pidfd >= 0)
            close(m_pidfd);
    }
    // Copying is deleted so the pid and pidfd have one owner and are killed, reaped and closed
    // once.
    TChild(const TChild &) = delete;
    TChild &operator=(const TChild &) = delete;

    // Waits until the child exits or the time is up; true when it exited.
    bool WaitFor(std::chrono::milliseconds limit)
    {
        // poll returns 1 when the pidfd is readable and 0 when the limit passes, so a limit of 0
        // only checks without waiting.
        pollfd p{m_pidfd, POLLIN, 0};
        return poll(&p, 1, static_cast<int>(limit.count())) == 1;
    }
    // Kills it unless it has already ended; true when it was killed.
    bool KillAfter(std::chrono::milliseconds moment)
    {
        // Waiting first means a command that finishes before its moment is reaped with its real
        // exit code and is not counted as killed.
        const bool exited = WaitFor(moment);
        if (!exited)
            kill(m_pid, SIGKILL);
        int status = 0;
        // waitpid reaps the child in both cases. m_pid is then set to -1, so the destructor
        // neither kills nor waits again.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        // A child ended by SIGKILL has no exit status, so ExitCode reads -1 after a kill and the
        // command's own code after a normal end.
        m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return !exited;
    }
    // -1 until KillAfter has run.
    int ExitCode() const { return m_exitCode; }
    // Readable once the child has ended.
    int PidFd() const { return m_pidfd; }

private:
    // m_pid becomes -1 once KillAfter has reaped the child, while m_pidfd stays open until
    // destruction so PidFd remains usable after the end.
    pid_t m_pid = -1;
    int m_pidfd = -1;
    int m_exitCode = -1;
};

// The moment a child starts writing an output file: the temporary beside it
// (named with the prefix) appears in the folder.
class TTempFileWatch {
public:
    // IN_NONBLOCK lets read return at once, and IN_CLOEXEC keeps the descriptor out of the
    // programs that children exec later.
    TTempFileWatch(const std::string &folder, std::string prefix)
        : m_fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), m_prefix(std::move(prefix))
    {
        // Only IN_CREATE events in this folder are reported, so the watch must exist before the
        // child starts or a temporary created early is missed.
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_CREATE), 0);
    }
    ~TTempFileWatch() { close(m_fd); }
    TTempFileWatch(const TTempFileWatch &) = delete;
    TTempFileWatch &operator=(const TTempFileWatch &) = delete;

    // True when the temporary appeared; false when the child ended first or the time was up.
    bool WaitFor(const TChild &child, std::chrono::milliseconds limit)
    {
        // A fixed deadline, with the time left recomputed on each pass, keeps the whole wait
        // within the limit even when events arrive that do not match.
        const auto deadline = TClock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
            if (left.count() <= 0)
                return false;
            // Both the inotify descriptor and the child's pidfd are polled, so the wait ends as
            // soon as the temporary is created or the child exits.
            pollfd p[2] = {{m_fd, POLLIN, 0}, {child.PidFd(), POLLIN, 0}};
            // A timeout or an interrupted poll goes back to the deadline check at the top of the
            // loop.
            if (poll(p, 2, static_cast<int>(left.count())) <= 0)
                continue;
            // The inotify descriptor is checked first: when the temporary appeared and the child
            // ended in the same poll, the result is true.
            if (p[0].revents & POLLIN) {
                // The buffer is aligned for inotify_event so the casts below read whole events;
                // 4096 bytes hold several events with their names.
                alignas(inotify_event) char buf[4096];
                const ssize_t n = read(m_fd, buf, sizeof buf);
                // Events are packed back to back, each a fixed header followed by len bytes of
                // padded name, so the offset moves by the header size plus len.
                for (ssize_t at = 0; at < n;) {
                    const auto *e = reinterpret_cast<const inotify_event *>(buf + at);
                    // rfind from position 0 is a prefix test: it is true only when the created
                    // name starts with the prefix.
                    if (e->len > 0 && std::string(e->name).rfind(m_prefix, 0) == 0)
                        return true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                }
            } else if (p[1].revents & POLLIN) {
                return false;
            }
        }
    }

private:
    int m_fd;
    std::string m_prefix;
};

// The page count pdfinfo reads from the file; -1 when it cannot read it.
int PdfPagesOf(const std::string &file)
{
    const TRunResult r = RunProgram("/usr/bin/pdfinfo", {file});
    const auto at = r.Out.find("Pages:");
    // The number starts six characters after the match, right after "Pages:", and atoi skips the
    // spaces before it, so "Pages:          12" gives 12.
    return r.ExitCode == 0 && at != std::string::npos ? std::atoi(r.Out.c_str() + at + 6) : -1;
}

std::chrono::milliseconds TimeOf(const std::vector<std::string> &args)
{
    // The time is taken around the whole child, fork and exec included, and later serves as the
    // span over which kill moments are drawn.
    const auto start = TClock::now();
    TChild child(args);
    // The ten-minute limit only bounds a hung command; a run that reaches it is killed, counted as
    // such, and fails the expectation.
    EXPECT_FALSE(child.KillAfter(std::chrono::minutes(10)));
    // args[1] is the subcommand after the program path, which names the failing run.
    EXPECT_EQ(child.ExitCode(), 0) << args[1];
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
}

// gtest builds a new fixture for each test, so each test gets its own TTempDir and never sees
// another test's files.
class CrashSafety : public ::testing::Test {
protected:
    // Both calls run before every test of the fixture.
    void SetUp() override
    {
        UseBuildInstallDir();
        TInstanceChannel::Start();
    }

    // Creates the case through the command line, so every case starts as the installed program
    // makes it. The path is returned even when create failed, after that failure has been
    // recorded.
    std::string NewCase(const std::string &name)
    {
        std::string file = dir.File(name);
        auto r = RunProgram(CliPath(), {"create", file});
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return file;
    }

    // Hits of a word in a transcript, straight from the index.
    static int HitsIn(TDataModule_Lintara &dm, int transcriptID, const std::string &word)
    {
        // A hit is a WordIndex row whose word text is the given word and whose line belongs to the
        // transcript.
        TStatement st(dm.Connection(), "Select Count(*) From WordIndex I Join WordList W On W.WordID = I.WordID "
                                       "Join TranscriptLine L On L.TranscriptLineID = I.TranscriptLineID "
                                       "Where W.WordText = :Word And L.TranscriptID = :ID");
        st.Bind("Word", word);
        st.Bind("ID", transcriptID);
        // Step returns false only when no row comes back, which is read as no hits.
        return st.Step() ? st.Int(0) : 0;
    }

    // What must hold after any kill: the case opens, the engine finds no damage,
    // every transcript is whole (a cut-off one is gone after the open, which
    // says so), and the word index either finds every stored word or is known
    // to be incomplete, in which case the command-line search refuses.
    // Returns whether the index was incomplete.
    bool CheckCase(const std::string &caseFile, const std::vector<TCorpusFile> &files, const std::string &context)
    {
        SCOPED_TRACE(context);
        TScriptedUserInterface ui;
        // The answer is queued before the open, so a rebuild question, if asked, gets No and the
        // check sees the index as the kill left it.
        ui.QueueAnswer(TMsgResult::No); // not now, if the index rebuild is offered
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.OpenCase(caseFile)) << ui.LastMessage();
        if (!dm.IsCaseOpen())
            return false;
        // SQLite's integrity_check returns the single row "ok" when it finds no damage, and rows
        // describing the problems otherwise.
        TStatement check(dm.Connection(), "PRAGMA integrity_check");
        EXPECT_TRUE(check.Step());
        EXPECT_EQ(check.Text(0), "ok");
        // The statement is reset so it is not left mid-step while the case stays open and is
        // closed below.
        check.Reset();
        EXPECT_EQ(dm.SelectInteger(std::string("Select Count(*) From Transcript Where Signature = '") +
                                   kIncompleteSignature + "'"),
                  0)
            << "a cut-off transcript is cleared at the open";
        const bool incomplete = dm.IsWordIndexIncomplete();
        // Signatures map each stored transcript back to the corpus file it came from.
        std::map<std::string, const TCorpusFile *> bySignature;
        for (const auto &f : files)
            bySignature[f.Signature] = &f;
        TStatement st(dm.Connection(), "Select T.TranscriptID, T.Signature, (Select Count(*) From TranscriptLine L "
                                       "Where L.TranscriptID = T.TranscriptID) From Transcript T");
        // Pairs of stored TranscriptID and corpus file, collected first so the hit counts can run
        // once this statement is reset.
        std::vector<std::pair<int, const TCorpusFile *>> stored;
        while (st.Step()) {
            auto it = bySignature.find(st.Text(1));
            EXPECT_NE(it, bySignature.end()) << "a transcript with an unknown signature " << st.Text(1);
            if (it == bySignature.end())
                continue;
            // A line count below the file's own shows a transcript stored only in part.
            EXPECT_EQ(st.Int(2), it->second->LineCount) << "transcript " << it->second->Path << " is not whole";
            stored.emplace_back(st.Int(0), it->second);
        }
        st.Reset();
        // With the index complete, every stored transcript must give at least one hit for its
        // file's word, since every line holds that word.
        if (!incomplete) {
            for (const auto &[id, f] : stored)
                EXPECT_GT(HitsIn(dm, id, f->Word), 0) << "the complete index misses " << f->Word;
        }
        // The case is closed before the command-line search, so that process opens the case by
        // itself.
        dm.CloseCase();
        // An incomplete index with no stored transcript has no word to search for, so the refusal
        // is checked only when something was stored.
        if (incomplete && !stored.empty()) {
            auto r = RunProgram(CliPath(), {"search", caseFile, "--any", stored.front().second->Word, "--json"});
            EXPECT_NE(r.ExitCode, 0) << "a search on an incomplete index answered: " << r.Out;
            EXPECT_NE(r.Err.find("incomplete"), std::string::npos) << r.Err;
        }
        return incomplete;
    }

    // Importing the files again stores whole what is missing and completes the index.
    void ReimportAndCheck(const std::string &caseFile, const std::vector<TCorpusFile> &files,
                          const std::string &context)
    {
        // All files are given again, the stored ones with the rest. The duplicate test below
        // expects a skipped duplicate to exit 0, so the whole import must still succeed.
        std::vector<std::string> args = {"import", caseFile};
        for (const auto &f : files)
            args.push_back(f.Path);
        auto r = RunProgram(CliPath(), args);
        EXPECT_EQ(r.ExitCode, 0) << context << ": " << r.Out << r.Err;
        // The reimport must also leave the index complete, so CheckCase has to return false.
        EXPECT_FALSE(CheckCase(caseFile, files, context + ", imported again"));
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(caseFile));
        // Exactly one transcript per file shows that a reimport after a kill neither lost a file
        // nor stored one twice.
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From Transcript"), static_cast<int>(files.size())) << context;
    }

    // The test's own folder for corpus files, cases and outputs.
    TTempDir dir;
};

// ---------------------------------------------------------------------------

TEST_F(CrashSafety, KilledImportReindexCreateAndExportLeaveNothingHalfDone)
{
    // Any non-zero LINTARA_SOAK switches to the long defaults; each LINTARA_SOAK_* variable still
    // overrides its own value.
    const bool soak = EnvInt("LINTARA_SOAK", 0) != 0;
    const int pages = EnvInt("LINTARA_SOAK_PAGES", soak ? 2000 : 40);
    const int fileCount = EnvInt("LINTARA_SOAK_FILES", 3);
    const int rounds = EnvInt("LINTARA_SOAK_ROUNDS", soak ? 60 : 24);
    const auto budget = std::chrono::seconds(EnvInt("LINTARA_SOAK_SECONDS", soak ? 1800 : 30));
    // Without LINTARA_SOAK_SEED the seed is random. It is recorded as a test property and traced
    // in every failure message, so a failing run can be repeated with the same corpus and kill
    // moments.
    const unsigned seed = static_cast<unsigned>(EnvInt("LINTARA_SOAK_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 rng(seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::vector<TCorpusFile> files;
    files.reserve(static_cast<size_t>(fileCount));
    // File i uses the word "zephyr" plus the letter 'a' + i and the seed seed + i, so three files
    // carry zephyra, zephyrb and zephyrc.
    for (int i = 0; i < fileCount; ++i)
        files.push_back(WriteCorpusFile(dir.File("deposition" + std::to_string(i) + ".txt"), pages,
                                        "zephyr" + std::string(1, static_cast<char>('a' + i)), seed + i));

    // The empty case is made once and copied for each import round, which saves a create per
    // round.
    const std::string empty = NewCase("empty.ln2");
    const std::string full = dir.File("full.ln2");
    fs::copy_file(empty, full);
    std::vector<std::string> importArgs = {CliPath(), "import", full};
    for (const auto &f : files)
        importArgs.push_back(f.Path);
    // Each command runs once unkilled to learn its duration; these timings bound the random kill
    // moments of the rounds.
    const auto importTime = TimeOf(importArgs);
    const auto reindexTime = TimeOf({CliPath(), "reindex", full});
    const auto createTime = TimeOf({CliPath(), "create", dir.File("timed.ln2")});
    const std::string exported = dir.File("timed.txt");
    // This export of transcript "deposition0" is the complete text every killed export in the
    // rounds is compared with.
    const auto exportTime = TimeOf({CliPath(), "export", full, "deposition0", exported});
    const std::string exportText = ReadFile(exported);
    // ASSERT stops the test here, since kill rounds on a case that is already wrong would prove
    // nothing.
    ASSERT_FALSE(CheckCase(full, files, "after the unkilled runs"));

    // Moments run from 0 to 110% of the measured time, so some commands finish before their kill:
    // a span of 2000 ms gives a uniform draw over 0..2200 ms.
    auto moment = [&](std::chrono::milliseconds span) {
        return std::chrono::milliseconds(std::uniform_int_distribution<long>(0, span.count() * 11 / 10)(rng));
    };
    const auto start = TClock::now();
    int killed = 0;
    // The loop ends at the round count or when the time budget is spent, whichever comes first.
    for (int round = 0; round < rounds && TClock::now() - start < budget; ++round) {
        const std::string context = "round " + std::to_string(round);
        // Rounds cycle through the four commands in order, so the default 24 rounds give each
        // command six rounds.
        switch (round % 4) {
        case 0: {
            const std::string c = dir.File("import" + std::to_string(round) + ".ln2");
            fs::copy_file(empty, c);
            std::vector<std::string> args = {CliPath(), "import", c};
            for (const auto &f : files)
                args.push_back(f.Path);
            TChild child(args);
            // KillAfter is true only when the kill came before the end, so killed counts real
            // kills, not rounds.
            killed += child.KillAfter(moment(importTime));
            // The first check sees the case exactly as the kill left it; the reimport then shows
            // the case can be completed.
            CheckCase(c, files, context + ", import");
            ReimportAndCheck(c, files, context + ", import");
            // Each import round works on its own copy, which is removed afterwards.
            fs::remove(c);
            break;
        }
        case 1: {
            // Reindex works on the shared full case, so whatever one round leaves, later rounds
            // start from it.
            TChild child({CliPath(), "reindex", full});
            killed += child.KillAfter(moment(reindexTime));
            // Only an incomplete index needs repair; importing all files again leaves a complete
            // index with each file stored once.
            if (CheckCase(full, files, context + ", reindex"))
                ReimportAndCheck(full, files, context + ", reindex");
            break;
        }
        case 2: {
            const std::string c = dir.File("create" + std::to_string(round) + ".ln2");
            TChild child({CliPath(), "create", c});
            killed += child.KillAfter(moment(createTime));
            // A killed create may leave no file at all, but a file under the name must already be
            // a case the info command can read.
            if (fs::exists(c)) {
                auto r = RunProgram(CliPath(), {"info", c, "--json"});
                EXPECT_EQ(r.ExitCode, 0) << context << ", create: a file under the name that is no case: " << r.Err;
            }
            // A create under a fresh name must still succeed after the kill, so nothing the kill
            // left blocks the next one.
            auto again = RunProgram(CliPath(), {"create", dir.File("again" + std::to_string(round) + ".ln2")});
            EXPECT_EQ(again.ExitCode, 0) << again.Err;
            break;
        }
        case 3: {
            const std::string target = dir.File("export" + std::to_string(round) + ".txt");
            // The target holds older content, so a killed export can be told apart from one that
            // never got to replace it.
            WriteFile(target, "the earlier export");
            TChild child({CliPath(), "export", full, "deposition0", target});
            killed += child.KillAfter(moment(exportTime));
            const std::string now = ReadFile(target);
            // Only the old text or the complete export is allowed.
            EXPECT_TRUE(now == "the earlier export" || now == exportText) << context << ", export: a partial file";
            // An export only reads the case, which must still pass the common check.
            CheckCase(full, files, context + ", export");
            break;
        }
        }
        // Stopping after the first failing round keeps the trace on the round that failed.
        if (HasFatalFailure() || HasFailure())
            break;
    }
    // The summary gives kills, the seed and the elapsed time of the rounds.
    std::printf("crash rounds: %d kills, seed %u, %.1f s\n", killed, seed,
                std::chrono::duration<double>(TClock::now() - start).count());
}

// ---------------------------------------------------------------------------
// The crash matrix over the other writing commands: every maintenance command
// of lintara-cli, the ignore list, the fact store, and the windows' own writes
// (send to Corvane, remove a highlight, rename, delete) run in the real
// application, its main window driven by a script (offscreen). Each round
// kills one command at a random moment; what must hold afterwards is the
// command's own promise plus the common one: the case opens whole, its lock is
// taken over, and nothing committed before is lost.

// What a case holds, for comparing before and after a killed command.
struct TCaseSummary {
    // ID to signature, so comparing two summaries compares which transcripts exist and which file
    // each came from.
    std::map<int, std::string> Transcripts; // ID -> signature
    std::map<int, std::string> Names;
    // IDs of highlights and of the highlight and transcript tombstone rows, one set per table.
    std::set<int> Highlights, HighlightTombs, TranscriptTombs;
    std::set<std::string> Ignore;
};

// Reads the rows through a bare TDatabase rather than the data module, so no open logic or
// question runs between the kill and the reading.
TCaseSummary ReadSummary(const std::string &caseFile)
{
    TCaseSummary s;
    TDatabase db;
    db.Open(caseFile);
    for (TStatement st(db, "Select TranscriptID, Signature, Name From Transcript"); st.Step();) {
        s.Transcripts[st.Int(0)] = st.Text(1);
        s.Names[st.Int(0)] = st.Text(2);
    }
    for (TStatement st(db, "Select HighlightID From Highlight"); st.Step();)
        s.Highlights.insert(st.Int(0));
    for (TStatement st(db, "Select HighlightID From HighlightDeleted"); st.Step();)
        s.HighlightTombs.insert(st.Int(0));
    for (TStatement st(db, "Select TranscriptID From TranscriptDeleted"); st.Step();)
        s.TranscriptTombs.insert(st.Int(0));
    for (TStatement st(db, "Select WordText From IgnoreList"); st.Step();)
        s.Ignore.insert(st.Text(0));
    return s;
}

// The fact store's link keys.
std::multiset<int> FactKeys(const std::string &store)
{
    // A multiset, because one link key may appear in several facts, and the later difference must
    // remove one copy per earlier fact.
    std::multiset<int> keys;
    TDatabase db;
    db.Open(store);
    TStatement check(db, "PRAGMA integrity_check");
    // Reading the keys also checks the store's integrity, so every caller of FactKeys tests the
    // store as well.
    EXPECT_TRUE(check.Step() && check.Text(0) == "ok") << "the fact store is damaged";
    check.Reset();
    for (TStatement st(db, "Select LinkKey From Fact"); st.Step();)
        keys.insert(st.Int(0));
    return keys;
}

// std::includes needs sorted input, which std::set gives; the result is true when each element of
// small is in big.
template <class T>
bool Includes(const std::set<T> &big, const std::set<T> &small)
{
    return std::includes(big.begin(), big.end(), small.begin(), small.end());
}

// True when all words are present (present true) or all absent (present false). A set's count is 0
// or 1, so a mix fails both calls.
bool IsIgnoreWordSet(const std::set<std::string> &ignore, const std::vector<std::string> &words, bool present)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const auto &w) { return ignore.count(w) == (present ? 1u : 0u); });
}

TEST_F(CrashSafety, KilledMaintenanceIgnoreFactAndWindowCommandsLeaveNothingHalfDone)
{
    const bool soak = EnvInt("LINTARA_SOAK", 0) != 0;
    // The matrix reads its own page and round variables, with smaller files by default than the
    // first test.
    const int pages = EnvInt("LINTARA_SOAK_MATRIX_PAGES", soak ? 400 : 12);
    const int rounds = EnvInt("LINTARA_SOAK_MATRIX_ROUNDS", soak ? 600 : 26);
    const auto budget = std::chrono::seconds(EnvInt("LINTARA_SOAK_SECONDS", soak ? 1800 : 40));
    const unsigned seed = static_cast<unsigned>(EnvInt("LINTARA_SOAK_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 rng(seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));

    std::vector<TCorpusFile> files;
    // Four files, but the base case holds only the first three; the fourth comes only through the
    // other case, so synchronize has a transcript to bring in.
    for (int i = 0; i < 4; ++i)
        files.push_back(WriteCorpusFile(dir.File("deposition" + std::to_string(i) + ".txt"), pages,
                                        "zephyr" + std::string(1, static_cast<char>('a' + i)), seed + i));
    const std::vector<TCorpusFile> firstThree(files.begin(), files.begin() + 3);
    const std::string store = dir.File("facts.cvc");
    // The fact store is shared by the window commands that do not send, and copied beside the case
    // for each send round.
    ASSERT_EQ(RunProgram(CliPath(), {"corvane", "create", store}).ExitCode, 0);

    // The base case: three transcripts with highlights and their facts.
    const std::string base = NewCase("base.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"import", base, files[0].Path, files[1].Path, files[2].Path}).ExitCode, 0);
    // The window commands run in the real application, its main window driven by a script.
    const std::string config = dir.File("config");
    // Every window command goes through ScriptedAppArgs with the shared config folder; the script
    // text names the action and a count.
    auto window = [&](const std::string &c, const std::string &facts, const std::string &script, unsigned n) {
        return ScriptedAppArgs(c, facts, script, n, config);
    };
    // A first send from the base case gives it highlights and facts, which the remove, rename and
    // delete rounds then act on.
    TimeOf(window(base, store, "send 12", 1));
    // The other case for synchronising: the base plus a fourth transcript and more highlights.
    const std::string other = dir.File("other.ln2");
    fs::copy_file(base, other);
    ASSERT_EQ(RunProgram(CliPath(), {"import", other, files[3].Path}).ExitCode, 0);
    // The second send runs only on the other case, adding highlights the base lacks, so
    // synchronize has something to bring over.
    TimeOf(window(other, store, "send 8", 2));
    const TCaseSummary baseSummary = ReadSummary(base);
    const TCaseSummary otherSummary = ReadSummary(other);
    // At least six of the twelve sends must have produced highlights, or the highlight checks
    // below would test little.
    ASSERT_GE(baseSummary.Highlights.size(), 6u) << "most of the twelve passages sent are stored";
    // The other case's bytes are kept so synchronize can be checked never to change that case.
    const std::string otherBytes = ReadFile(other);
    const std::string version1 = dir.File("old.lnt");
    MakeVersion1Case(version1);
    const std::string version1Bytes = ReadFile(version1);

    // The keys in the store before any round; a send round's new keys are found by removing these
    // from the keys of its copy.
    const std::multiset<int> storeKeys = FactKeys(store);
    int orphanHighlights = 0, settledHighlights = 0;
    std::vector<std::string> words;
    // Sixty words, qzignore0 to qzignore59, none of which is among the generated transcripts'
    // words.
    for (int i = 0; i < 60; ++i)
        words.push_back("qzignore" + std::to_string(i));

    // A fresh copy of the base for each round.
    int copies = 0;
    // copies is raised before naming, so the replica and convert targets, named from copies in
    // Args, share the number of the file Prepare just made: round5.ln2 goes with replica5.ln2.
    auto copyOf = [&](const std::string &from) {
        const std::string c = dir.File("round" + std::to_string(++copies) + ".ln2");
        fs::copy_file(from, c);
        return c;
    };
    // The common promise after a kill: the case opens whole and the lock of a killed writer is taken over.
    auto checkOpensAndLocks = [&](const std::string &c, const std::vector<TCorpusFile> &corpus,
                                  const std::string &context) {
        // CheckCase's result is ignored: an incomplete index after a kill is allowed as long as
        // the search refuses, which CheckCase checks itself.
        CheckCase(c, corpus, context);
        TScriptedUserInterface ui;
        ui.QueueAnswer(TMsgResult::No);
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c)) << context;
        // lkDeleteTranscripts must be obtainable at once; a lock left by the killed writer must
        // not keep it.
        EXPECT_TRUE(dm.LockCase(TCaseLockKind::lkDeleteTranscripts)) << context << ": the lock was not taken over";
        dm.UnlockCase(TCaseLockKind::lkDeleteTranscripts);
    };

    // Optimize and the index rebuild swap the file: it keeps its name and everything in it.
    auto keptWholeUnderItsName = [&](const std::string &c, const std::string &ctx) {
        ASSERT_TRUE(fs::exists(c)) << ctx << ": the case is gone from its name";
        // Checked against the first three files, the only ones the base holds.
        checkOpensAndLocks(c, firstThree, ctx);
        const TCaseSummary s = ReadSummary(c);
        // Comparing the ID-to-signature maps shows that the swap lost, added or exchanged no
        // transcript.
        EXPECT_EQ(s.Transcripts, baseSummary.Transcripts) << ctx;
        EXPECT_EQ(s.Highlights, baseSummary.Highlights) << ctx;
    };

    // One row of the matrix. Both loops call Prepare, then Args, then Check in each round, which
    // the shared target and copies rely on.
    struct TCommand {
        std::string Name;
        std::function<std::vector<std::string>(const std::string &)> Args;   // given the round's file
        std::function<std::string()> Prepare;                                // makes the round's file
        std::function<void(const std::string &, const std::string &)> Check; // file, context
        // Time is the unkilled run time measured before the rounds; Kills and Rounds are
        // per-command tallies for the report.
        std::chrono::milliseconds Time{0};
        int Kills = 0, Rounds = 0;
    };
    // Written by the replica and convert Args and read by their Checks in the same round.
    std::string target; // the round's second file (replica, new case, fact store)
    std::vector<TCommand> commands = {
        {"ignore add",
         [&](const std::string &c) {
             // One command adds all sixty words, so a kill part-way would show up as a partial
             // set.
             std::vector<std::string> a = {CliPath(), "ignore", c, "add"};
             a.insert(a.end(), words.begin(), words.end());
             return a;
         },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             const auto ignore = ReadSummary(c).Ignore;
             // The sixty words count as one change: after a kill either all are there or none are.
             EXPECT_TRUE(IsIgnoreWordSet(ignore, words, true) || IsIgnoreWordSet(ignore, words, false))
                 << ctx << ": part of the words were added";
         }},
        {"ignore remove",
         [&](const std::string &c) {
             std::vector<std::string> a = {CliPath(), "ignore", c, "remove"};
             a.insert(a.end(), words.begin(), words.end());
             return a;
         },
         [&] {
             // Prepare first adds all the words unkilled, so a killed remove starts from the full
             // set.
             const std::string c = copyOf(base);
             std::vector<std::string> a = {"ignore", c, "add"};
             a.insert(a.end(), words.begin(), words.end());
             EXPECT_EQ(RunProgram(CliPath(), a).ExitCode, 0);
             return c;
         },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             const auto ignore = ReadSummary(c).Ignore;
             EXPECT_TRUE(IsIgnoreWordSet(ignore, words, true) || IsIgnoreWordSet(ignore, words, false))
                 << ctx << ": part of the words were removed";
         }},
        {"optimize",
         [&](const std::string &c) {
             // Optimize gets a copy of base and must keep it whole under its name.
             return std::vector<std::string>{CliPath(), "optimize", c};
         },
         [&] { return copyOf(base); }, keptWholeUnderItsName},
        {"rebuild-index",
         [&](const std::string &c) {
             return std::vector<std::string>{CliPath(), "rebuild-index", c};
         },
         [&] { return copyOf(base); }, keptWholeUnderItsName},
        {"replica",
         [&](const std::string &c) {
             // The target name uses copies after Prepare raised it, so it is new in each round.
             target = dir.File("replica" + std::to_string(copies) + ".ln2");
             return std::vector<std::string>{CliPath(), "replica", c, target};
         },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             // Making a replica must leave the source's highlights as they were.
             EXPECT_EQ(ReadSummary(c).Highlights, baseSummary.Highlights) << ctx;
             if (fs::exists(target)) {
                 // A replica leaves the word index out.
                 TScriptedUserInterface ui;
                 TDataModule_Lintara dm;
                 ASSERT_TRUE(dm.OpenCase(target)) << ctx << ": a partial replica: " << ui.LastMessage();
                 TStatement check(dm.Connection(), "PRAGMA integrity_check");
                 EXPECT_TRUE(check.Step() && check.Text(0) == "ok") << ctx;
                 check.Reset();
                 dm.CloseCase();
                 // A replica that exists must hold the base's transcripts; a missing one is
                 // allowed.
                 EXPECT_EQ(ReadSummary(target).Transcripts, baseSummary.Transcripts) << ctx << ": a partial replica";
             }
         }},
        {"synchronize",
         [&](const std::string &c) {
             // Synchronize brings changes from the other case into the round's copy of base.
             return std::vector<std::string>{CliPath(), "synchronize", c, other};
         },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             // Checked against all four files, because the fourth transcript may have arrived from
             // the other case.
             checkOpensAndLocks(c, files, ctx);
             const TCaseSummary s = ReadSummary(c);
             for (const auto &[id, signature] : baseSummary.Transcripts)
                 EXPECT_EQ(s.Transcripts.count(id), 1u) << ctx << ": transcript " << id << " lost";
             EXPECT_TRUE(Includes(s.Highlights, baseSummary.Highlights)) << ctx << ": a highlight lost";
             // Other was copied from base after the first send, so it holds base's highlights plus
             // its own; the synchronised copy may hold only highlights found there.
             EXPECT_TRUE(Includes(otherSummary.Highlights, s.Highlights)) << ctx << ": a highlight from nowhere";
             EXPECT_TRUE(ReadFile(other) == otherBytes) << ctx << ": the other case was changed";
         }},
        {"convert",
         [&](const std::string &c) {
             target = dir.File("converted" + std::to_string(copies) + ".ln2");
             return std::vector<std::string>{CliPath(), "convert", c, target};
         },
         [&] {
             // Convert starts from its own copy of the version-1 case, numbered like the other
             // round files.
             const std::string c = dir.File("old" + std::to_string(++copies) + ".lnt");
             fs::copy_file(version1, c);
             return c;
         },
         [&](const std::string &c, const std::string &ctx) {
             // The original stays whole under its name or the renamed one.
             const std::string renamed = ChangeFileExt(c, "") + ".001";
             EXPECT_TRUE((fs::exists(c) && ReadFile(c) == version1Bytes) ||
                         (fs::exists(renamed) && ReadFile(renamed) == version1Bytes))
                 << ctx << ": the version-1 original is lost";
             // The converted case may be absent after a kill, but one that exists must open with
             // two transcripts and two highlights.
             if (fs::exists(target)) {
                 TScriptedUserInterface ui;
                 TDataModule_Lintara dm;
                 ASSERT_TRUE(dm.OpenCase(target)) << ctx << ": a partial converted case: " << ui.LastMessage();
                 EXPECT_EQ(dm.SelectInteger("Select Count(*) From Transcript"), 2) << ctx;
                 EXPECT_EQ(dm.SelectInteger("Select Count(*) From Highlight"), 2) << ctx;
             }
         }},
        {"corvane create",
         [&](const std::string &c) {
             // The round's file name is the store to create; Prepare only picks a new name, so no
             // file exists before the command runs.
             return std::vector<std::string>{CliPath(), "corvane", "create", c};
         },
         [&] { return dir.File("store" + std::to_string(++copies) + ".cvc"); },
         [&](const std::string &c, const std::string &ctx) {
             // A store under its name must be whole, which FactKeys checks through the integrity
             // check.
             if (fs::exists(c))
                 FactKeys(c); // a whole, empty store
             else
                 EXPECT_EQ(RunProgram(CliPath(), {"corvane", "create", c}).ExitCode, 0) << ctx;
             // Names starting with ".store" are removed from the whole folder after each round.
             for (const auto &e : fs::directory_iterator(dir.Path()))
                 if (e.path().filename().string().rfind(".store", 0) == 0)
                     fs::remove(e.path()); // the temporary a kill may leave is hidden litter
         }},
        {"send to Corvane", [&](const std::string &c) { return window(c, c + ".cvc", "send 12", rng()); },
         [&] {
             // Each send uses the round's copy of base and its own copy of the store, with a new
             // random number from rng for the script.
             const std::string c = copyOf(base);
             // The store copy sits under the case's name plus ".cvc", which Args and Check use as
             // well.
             fs::copy_file(store, c + ".cvc");
             return c;
         },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             {
                 // The next send settles what a killed sender left behind.
                 SetCorvaneCaseFile(c + ".cvc");
                 // SetCorvaneCaseFile points the settling at the round's own store, and is set
                 // back to an empty name after it.
                 TDataModule_Lintara dm;
                 ASSERT_TRUE(dm.OpenCase(c)) << ctx;
                 TCorvaneStandIn corvane(c + ".cvc");
                 // SettleAbandonedHighlights returns how many highlights it settled, summed into
                 // the final report.
                 settledHighlights += SettleAbandonedHighlights(dm, corvane);
                 // After settling, no abandoned highlight may remain for this store.
                 EXPECT_TRUE(dm.AbandonedHighlights(c + ".cvc").empty()) << ctx;
                 SetCorvaneCaseFile("");
             }
             const TCaseSummary s = ReadSummary(c);
             EXPECT_TRUE(Includes(s.Highlights, baseSummary.Highlights)) << ctx;
             std::multiset<int> added = FactKeys(c + ".cvc");
             // Removing one copy of every key present before the round leaves the keys that this
             // round's sends added.
             for (int k : storeKeys)
                 added.erase(added.find(k));
             // Each added fact must link to a highlight that exists in the case.
             for (int k : added)
                 EXPECT_EQ(s.Highlights.count(k), 1u) << ctx << ": a fact linked to a highlight that is not there";
             int orphans = 0;
             // A highlight is an orphan when it is neither a base highlight nor linked by an added
             // fact; after settling there must be none.
             for (int h : s.Highlights)
                 orphans += !baseSummary.Highlights.count(h) && !added.count(h);
             EXPECT_EQ(orphans, 0) << ctx << ": highlights without their fact";
             orphanHighlights += orphans;
         }},
        {"remove highlight", [&](const std::string &c) { return window(c, store, "remove 12", rng()); },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             // Remove, rename and delete use the shared store directly; only send gets a copy.
             checkOpensAndLocks(c, firstThree, ctx);
             const TCaseSummary s = ReadSummary(c);
             // Counts on a set are 0 or 1, so the two differ exactly when a highlight is either
             // present or tombstoned, not both and not neither.
             for (int h : baseSummary.Highlights)
                 EXPECT_NE(s.Highlights.count(h), s.HighlightTombs.count(h))
                     << ctx << ": highlight " << h << " is both there and deleted, or neither";
         }},
        {"rename", [&](const std::string &c) { return window(c, store, "rename 30", rng()); },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             const TCaseSummary s = ReadSummary(c);
             // A rename may change names only: transcripts by ID and signature, and highlights,
             // stay as they were.
             EXPECT_EQ(s.Transcripts, baseSummary.Transcripts) << ctx;
             EXPECT_EQ(s.Highlights, baseSummary.Highlights) << ctx;
             std::set<std::string> names;
             // insert returns false on a repeated name, so two transcripts with one name fail the
             // expectation.
             for (const auto &[id, name] : s.Names)
                 EXPECT_TRUE(names.insert(name).second) << ctx << ": two transcripts named " << name;
         }},
        {"delete", [&](const std::string &c) { return window(c, store, "delete 3", rng()); },
         [&] { return copyOf(base); },
         [&](const std::string &c, const std::string &ctx) {
             checkOpensAndLocks(c, firstThree, ctx);
             const TCaseSummary s = ReadSummary(c);
             // Each base transcript must be either present or tombstoned, as with the highlights
             // above.
             for (const auto &[id, signature] : baseSummary.Transcripts)
                 EXPECT_NE(s.Transcripts.count(id), s.TranscriptTombs.count(id))
                     << ctx << ": transcript " << id << " is both there and deleted, or neither";
             TDatabase db;
             db.Open(c);
             // Highlights whose TranscriptID matches no transcript would be left over from a
             // delete that did only part of its work.
             TStatement st(db, "Select Count(*) From Highlight H Where Not Exists (Select 1 From Transcript T "
                               "Where T.TranscriptID = H.TranscriptID)");
             ASSERT_TRUE(st.Step());
             EXPECT_EQ(st.Int(0), 0) << ctx << ": highlights of a deleted transcript";
         }},
    };

    // LINTARA_CRASH_COMMANDS="optimize,delete" runs only those.
    if (const char *only = std::getenv("LINTARA_CRASH_COMMANDS"); only && *only) {
        // Commas around the list and around each name make the match whole: "optimize,delete"
        // becomes ",optimize,delete,", where ",optimize," is found but a name like ",optim," would
        // not be.
        const std::string list = std::string(",") + only + ",";
        std::erase_if(commands,
                      [&](const TCommand &cmd) { return list.find("," + cmd.Name + ",") == std::string::npos; });
        // A list that names no known command fails at once instead of running no rounds.
        ASSERT_FALSE(commands.empty()) << "no command named in " << only;
    }
    // How long each command runs when nothing stops it.
    for (auto &cmd : commands) {
        // Each command first runs to the end on its own prepared file; its time bounds the kill
        // moments, and its Check must already pass unkilled.
        const std::string c = cmd.Prepare();
        const auto start = TClock::now();
        auto args = cmd.Args(c);
        TChild child(args);
        // Five minutes only bounds a hung run; reaching it counts as a kill and fails.
        ASSERT_FALSE(child.KillAfter(std::chrono::minutes(5))) << cmd.Name;
        EXPECT_EQ(child.ExitCode(), 0) << cmd.Name << " failed when not killed";
        cmd.Time = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
        cmd.Check(c, cmd.Name + ", not killed");
    }
    // The rounds start only once every command ran and passed its check unkilled, so later
    // failures come from the kills.
    ASSERT_FALSE(HasFailure());

    const auto start = TClock::now();
    for (int round = 0; round < rounds && TClock::now() - start < budget; ++round) {
        // Commands take turns by round number; with all twelve commands, the default 26 rounds
        // give the first two commands three rounds and the rest two.
        TCommand &cmd = commands[static_cast<size_t>(round) % commands.size()];
        const std::string context = "round " + std::to_string(round) + ", " + cmd.Name;
        const std::string c = cmd.Prepare();
        // Drawn from 0 to 110% of the command's own unkilled time, as in the first test.
        const auto moment =
            std::chrono::milliseconds(std::uniform_int_distribution<long>(0, cmd.Time.count() * 11 / 10)(rng));
        {
            // KillAfter reaps the child; leaving the block also closes its pidfd before Check
            // looks at the files.
            TChild child(cmd.Args(c));
            cmd.Kills += child.KillAfter(moment);
        }
        // Rounds counts every round of the command, Kills only those where the kill came before
        // the end.
        ++cmd.Rounds;
        cmd.Check(c, context);
    }
    int total = 0;
    for (const auto &cmd : commands) {
        std::printf("crash matrix: %-17s %3d rounds, %3d kills (runs %lld ms)\n", cmd.Name.c_str(), cmd.Rounds,
                    cmd.Kills, static_cast<long long>(cmd.Time.count()));
        total += cmd.Kills;
    }
    // orphanHighlights sums what the send checks found after settling, and settledHighlights what
    // settling had to repair.
    std::printf("crash matrix: %d kills, %d highlights left without a fact (%d settled by the next send), seed %u, "
                "%.1f s\n",
                total, orphanHighlights, settledHighlights, seed,
                std::chrono::duration<double>(TClock::now() - start).count());
}

// Imports started at random moments of an optimize or an index rebuild on the
// copy, which is then killed at a random moment or left to finish: an import
// that exited 0 is in the case once, one that failed stored nothing and said
// why, and the case keeps everything it held.
TEST_F(CrashSafety, KilledOrFinishedOptimizeAndIndexRebuildLoseNoImportBesideThem)
{
    const bool soak = EnvInt("LINTARA_SOAK", 0) != 0;
    // Large enough that an import can start and store while the command runs.
    const int pages = EnvInt("LINTARA_SOAK_BESIDE_PAGES", soak ? 1000 : 300);
    // The default is twelve rounds, six per command.
    const int rounds = EnvInt("LINTARA_SOAK_BESIDE_ROUNDS", soak ? 200 : 12);
    // Three imports run beside each maintenance run.
    constexpr int kImportsBeside = 3;
    const auto budget = std::chrono::seconds(EnvInt("LINTARA_SOAK_SECONDS", soak ? 1800 : 40));
    const unsigned seed = static_cast<unsigned>(EnvInt("LINTARA_SOAK_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 rng(seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    // What a killed command leaves in the temporary folder stays in the test's own.
    TEnvScope env;
    // The folder must exist before TMPDIR names it.
    fs::create_directories(dir.File("tmp"));
    env.Set("TMPDIR", dir.File("tmp").c_str());

    std::vector<TCorpusFile> files;
    for (int i = 0; i < 3; ++i)
        files.push_back(WriteCorpusFile(dir.File("deposition" + std::to_string(i) + ".txt"), pages,
                                        "zephyr" + std::string(1, static_cast<char>('a' + i)), seed + i));
    // The base case holds the three large files and is copied for every round.
    const std::string base = NewCase("base.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"import", base, files[0].Path, files[1].Path, files[2].Path}).ExitCode, 0);
    const TCaseSummary baseSummary = ReadSummary(base);

    struct TCommand {
        std::string Name;
        std::chrono::milliseconds Time{0};
        int Rounds = 0, Kills = 0, Done = 0;
    };
    // Two commands, taking turns by round.
    std::vector<TCommand> commands = {{"optimize"}, {"rebuild-index"}};
    int copies = 0;
    auto copyOfBase = [&] {
        const std::string c = dir.File("round" + std::to_string(++copies) + ".ln2");
        fs::copy_file(base, c);
        return c;
    };
    // Each command's unkilled time is measured on its own copy of base.
    for (auto &cmd : commands)
        cmd.Time = TimeOf({CliPath(), cmd.Name, copyOfBase()});
    auto moment = [&](std::chrono::milliseconds span) {
        return std::chrono::milliseconds(std::uniform_int_distribution<long>(0, span.count() * 11 / 10)(rng));
    };

    int stored = 0, failed = 0, damaged = 0;
    const auto start = TClock::now();
    for (int round = 0; round < rounds && TClock::now() - start < budget; ++round) {
        TCommand &cmd = commands[static_cast<size_t>(round) % commands.size()];
        // Rounds go in pairs: 0 and 1 are killed, 2 and 3 finish, 4 and 5 are killed, and so on.
        // With the commands alternating, each command is killed in one turn and left to finish in
        // the next.
        const bool killIt = round / 2 % 2 == 0;
        const std::string context = "round " + std::to_string(round) + ", " + cmd.Name + (killIt ? " killed" : "");
        const std::string c = copyOfBase();
        // corpus holds the three base files first, then this round's beside files, so beside file
        // i sits at files.size() + i.
        std::vector<TCorpusFile> corpus = files;
        std::vector<std::chrono::milliseconds> moments;
        for (int i = 0; i < kImportsBeside; ++i) {
            // Each beside file has one page, the shared word "besideword" and the seed seed + 1000
            // + round × 10 + i; round 3, file 2 uses seed + 1032, a seed no base file or other
            // round uses.
            corpus.push_back(
                WriteCorpusFile(dir.File("beside" + std::to_string(round) + "-" + std::to_string(i) + ".txt"), 1,
                                "besideword", seed + 1000 + static_cast<unsigned>(round * 10 + i)));
            moments.push_back(moment(cmd.Time));
        }
        // Sorted, so the imports start in the order of their moments.
        std::sort(moments.begin(), moments.end());
        // One result per import thread, each thread writing only its own slot.
        std::vector<TRunResult> results(kImportsBeside);
        {
            std::vector<std::thread> imports;
            const auto began = TClock::now();
            // began is taken just before the command starts, so every moment counts from its
            // start.
            TChild maintenance({CliPath(), cmd.Name, c});
            // Time left from now until moment m of the run, never negative: for m = 500 ms with
            // 200 ms gone it gives 300 ms, and 0 once m has passed.
            auto untilMoment = [&](std::chrono::milliseconds m) {
                return std::max(m - std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - began),
                                std::chrono::milliseconds(0));
            };
            // Each import starts at its moment of the run, or at once when the run has ended.
            for (int i = 0; i < kImportsBeside; ++i) {
                // Returns early when the command has ended, so the remaining imports then start at
                // once.
                maintenance.WaitFor(untilMoment(moments[i]));
                // The thread captures i by value and the rest by reference; results and corpus
                // outlive it because every thread is joined in this block. RunProgramWithin bounds
                // each import to five minutes, and TimedOut records when that bound was hit.
                imports.emplace_back([&, i] {
                    results[i] = RunProgramWithin(CliPath(), {"import", c, corpus[files.size() + i].Path, "--json"},
                                                  std::chrono::minutes(5));
                });
            }
            // A killed round draws a fresh moment counted from began, so the kill may come before,
            // between or after the imports start; an unkilled round waits up to ten minutes.
            const bool killed =
                maintenance.KillAfter(killIt ? untilMoment(moment(cmd.Time)) : std::chrono::minutes(10));
            // A run meant to finish must end by itself within the limit.
            EXPECT_TRUE(killIt || !killed) << context << ": it did not end";
            cmd.Kills += killed;
            // Done counts only runs that ended by themselves with exit 0.
            cmd.Done += !killed && maintenance.ExitCode() == 0;
            // All imports are joined before the case is read, so each result is final.
            for (auto &t : imports)
                t.join();
        }
        ++cmd.Rounds;
        TCaseSummary s;
        // A case the kill left unreadable throws from CheckCase or ReadSummary; the round is then
        // counted as damaged and skipped, and its file stays in place.
        try {
            CheckCase(c, corpus, context);
            s = ReadSummary(c);
        } catch (const std::exception &e) {
            ADD_FAILURE() << context << ": the case cannot be read: " << e.what();
            ++damaged;
            continue;
        }
        for (const auto &[id, signature] : baseSummary.Transcripts)
            EXPECT_EQ(s.Transcripts.count(id), 1u) << context << ": transcript " << id << " lost";
        for (int i = 0; i < kImportsBeside; ++i) {
            const TRunResult &r = results[i];
            const std::string what = context + ", the import at " + std::to_string(moments[i].count()) + " ms";
            // held counts the stored transcripts with this import's signature, so 2 would mean a
            // double store.
            const auto held = std::count_if(s.Transcripts.begin(), s.Transcripts.end(), [&](const auto &t) {
                return t.second == corpus[files.size() + i].Signature;
            });
            EXPECT_FALSE(r.TimedOut) << what << " did not end";
            // Exit 0 must mean stored exactly once; any other exit must mean nothing stored and a
            // message that IsClearRefusal accepts.
            if (r.ExitCode == 0) {
                ++stored;
                EXPECT_EQ(held, 1) << what << " exited 0 and is not in the case once";
            } else {
                ++failed;
                EXPECT_EQ(held, 0) << what << " failed and is in the case";
                EXPECT_TRUE(IsClearRefusal(r.Err)) << what << " failed without saying why: " << r.Err;
            }
        }
        // The round's case is removed so the rounds do not fill the folder.
        fs::remove(c);
        // Only fatal failures stop the rounds; ordinary ones are gathered across all rounds.
        if (HasFatalFailure())
            break;
    }
    for (const auto &cmd : commands)
        std::printf("import beside: %-13s %3d rounds, %3d kills, %3d finished with exit 0 (runs %lld ms)\n",
                    cmd.Name.c_str(), cmd.Rounds, cmd.Kills, cmd.Done, static_cast<long long>(cmd.Time.count()));
    std::printf("import beside: %d imports stored, %d failed, %d cases left unreadable, seed %u, %.1f s\n", stored,
                failed, damaged, seed, std::chrono::duration<double>(TClock::now() - start).count());
}

// ---------------------------------------------------------------------------

TEST_F(CrashSafety, CutOffTranscriptIsRemovedAtTheNextOpenAndImportsWholeAgain)
{
    const std::string c = NewCase("case.ln2");
    // Four pages with the word zephyr and seed 1.
    TCorpusFile f = WriteCorpusFile(dir.File("cut.txt"), 4, "zephyr", 1);
    {
        // What a kill in the middle of the lines leaves: the row and part of its lines.
        TDatabase db;
        db.Open(c);
        // The row carries kIncompleteSignature, the same mark CheckCase looks for, with ID 5 and a
        // single line.
        db.Execute(std::string("Insert Into Transcript (TranscriptID, Name, Signature) Values (5, 'cut', '") +
                   kIncompleteSignature + "')");
        db.Execute("Insert Into TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, LineText) "
                   "Values (5, 0, 1, 1, 'partial')");
    }
    TScriptedUserInterface ui;
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        // The open must name the removed transcript, here "cut", and ask for a new import.
        EXPECT_EQ(ui.LastMessage(), "The import of these transcripts did not finish, so Lintara has removed them from "
                                    "this case:\n\ncut\n\nPlease import them again.");
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From Transcript"), 0);
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine"), 0);
        // No CaseLock row may stay behind after the open's repair.
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From CaseLock"), 0);
        // The open's messages are cleared, so the check after the import sees only the import's
        // own.
        ui.ClearMessages();
        // ImportTranscripts must store the file again and return a positive count.
        ASSERT_GT(ImportTranscripts(dm, {f.Path}), 0);
        // The cut-off row is gone, so the import must not ask about a duplicate.
        EXPECT_TRUE(ui.Messages().empty()) << "no duplicate question: " << ui.LastMessage();
        // All lines are back, the file's full LineCount.
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine"), f.LineCount);
    }
    EXPECT_FALSE(CheckCase(c, {f}, "after the import"));
}

TEST_F(CrashSafety, TranscriptListNeverShowsATranscriptBeingWritten)
{
    const std::string c = NewCase("case.ln2");
    TDatabase db;
    db.Open(c);
    // The row carries kIncompleteSignature, as a transcript whose import is under way does.
    db.Execute(std::string("Insert Into Transcript (TranscriptID, Name, Signature) Values (5, 'busy', '") +
               kIncompleteSignature + "')");
    // TTranscriptList reads the bare database; no data module is involved.
    TTranscriptList list(db);
    list.Load();
    // The marked row is left out of the count, and LoadText by its name gives -1.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.LoadText("busy"), -1);
}

TEST_F(CrashSafety, FailedStoreRemovesItsTranscriptAtOnce)
{
    const std::string c = NewCase("case.ln2");
    // Three pages give 75 numbered lines.
    TCorpusFile f = WriteCorpusFile(dir.File("t.txt"), 3, "zephyr", 2);
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c));
    // A line that the schema refuses stands for a full disk in the middle of the lines.
    auto importer = CreateImporter(f.Path);
    importer->Execute();
    TTranscriptData &data = importer->Data();
    // The data gets TranscriptID 77 before the insert.
    data.SetTranscriptID(77);
    // The trigger aborts the insert of the line with LineIndex 40 with the message 'disk full', so
    // the failure comes part-way through the lines.
    dm.ExecSQL("Create Trigger FailLine Before Insert On TranscriptLine When New.LineIndex = 40 "
               "Begin Select Raise(Abort, 'disk full'); End");
    // The abort must surface as EDatabaseError.
    EXPECT_THROW(dm.InsertTranscript(data, nullptr), EDatabaseError);
    // Neither the transcript row nor any line written before the failing one may remain.
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From Transcript"), 0);
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine"), 0);
}

TEST_F(CrashSafety, IncompleteIndexIsOfferedForRebuildAndCompletedByTheNextImport)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 3, "zephyra", 3);
    TCorpusFile b = WriteCorpusFile(dir.File("b.txt"), 3, "zephyrb", 4);
    // a is imported first, with a complete index.
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, a.Path}).ExitCode, 0);
    {
        // What a kill during the index pass leaves: part of the rows, and the record of the pass.
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        // Right after a normal import the index is complete.
        EXPECT_FALSE(dm.IsWordIndexIncomplete());
        // Setting the flag and deleting every WordIndex row together make up the state described
        // above.
        dm.SetWordIndexIncomplete(true);
        dm.ExecSQL("Delete From WordIndex");
    }
    const char *question = "The word index of this case is incomplete: the indexing of its transcripts did not "
                           "finish, so a search may not find every word.\n\nDo you want to rebuild the word index now?";
    {
        TScriptedUserInterface ui;
        // No to the rebuild question.
        ui.QueueAnswer(TMsgResult::No);
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        // Exactly one message at the open, the rebuild question.
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].Text, question);
        EXPECT_TRUE(dm.IsWordIndexIncomplete()) << "No leaves it as it is";
    }
    // With the flag set, the command-line search must refuse with the same explanation.
    auto search = RunProgram(CliPath(), {"search", c, "--any", "zephyra"});
    EXPECT_NE(search.ExitCode, 0);
    EXPECT_NE(search.Err.find("The word index of this case is incomplete"), std::string::npos) << search.Err;
    // info still succeeds and passes the question on as text.
    auto info = RunProgram(CliPath(), {"info", c});
    EXPECT_EQ(info.ExitCode, 0);
    EXPECT_NE((info.Out + info.Err).find("Do you want to rebuild the word index now?"), std::string::npos)
        << "the command line says so: " << info.Out << info.Err;

    // Importing b with the flag set must leave a complete index covering both a and b.
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, b.Path}).ExitCode, 0);
    EXPECT_FALSE(CheckCase(c, {a, b}, "completed by the import"));

    {
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(c));
        // The flag is set again, this time without deleting rows, to test the Yes answer.
        dm.SetWordIndexIncomplete(true);
        dm.CloseCase();
        // Yes is queued after the close, so the next open gets it.
        ui.QueueAnswer(TMsgResult::Yes);
        ASSERT_TRUE(dm.OpenCase(c));
        EXPECT_FALSE(dm.IsWordIndexIncomplete()) << "Yes rebuilds it";
        // The rebuild at the open must leave no CaseLock row behind.
        EXPECT_EQ(dm.SelectInteger("Select Count(*) From CaseLock"), 0);
    }
    EXPECT_FALSE(CheckCase(c, {a, b}, "rebuilt at the open"));
}

TEST_F(CrashSafety, OpeningACurrentCaseDoesNotWriteAnOlderOneIsMigratedWhole)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 2, "zephyra", 5);
    TCorpusFile b = WriteCorpusFile(dir.File("b.txt"), 2, "zephyrb", 6);
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, a.Path}).ExitCode, 0);
    // The bytes after the import, compared with the bytes after a plain open.
    const std::string before = ReadFile(c);
    {
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        // An open and close with nothing between them.
        ASSERT_TRUE(dm.OpenCase(c));
    }
    EXPECT_EQ(ReadFile(c), before) << "opening wrote to the case";
    {
        // An older case whose bulk index build was killed part-way: the key is gone.
        TDatabase db;
        db.Open(c);
        // MakeLegacyWordIndex gives the case the older index layout; WI_LINE is then dropped.
        MakeLegacyWordIndex(db);
        db.Execute("Drop Index WI_LINE");
    }
    // This import opens the older case, which must be migrated before b is stored.
    auto r = RunProgram(CliPath(), {"import", c, b.Path});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_FALSE(CheckCase(c, {a, b}, "migrated by the import's open"));
    TDatabase db;
    db.Open(c);
    TStatement st(db, "Select Count(*) From pragma_foreign_key_list('WordIndex') Where \"table\" = 'TranscriptLine'");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 0) << "the postings go by the trigger, without the key";
}

TEST_F(CrashSafety, OpenDuringAnotherUsersImportWaitsAndTheImportSucceeds)
{
    const std::string c = NewCase("case.ln2");
    // 600 pages make an import long enough for several opens while it runs.
    TCorpusFile big = WriteCorpusFile(dir.File("big.txt"), 600, "zephyr", 7);
    // The import runs in a child while this process opens the case again and again.
    TChild import({CliPath(), "import", c, big.Path});
    int opens = 0;
    // WaitFor with 0 only checks, so the loop opens the case as often as the list command allows
    // until the import ends.
    while (!import.WaitFor(std::chrono::milliseconds(0))) {
        auto r = RunProgram(CliPath(), {"list", c, "--json"});
        ASSERT_EQ(r.ExitCode, 0) << "an open during the import failed: " << r.Err;
        // An index pass under way must not be reported as incomplete to those opening meanwhile.
        EXPECT_EQ(r.Err.find("word index of this case is incomplete"), std::string::npos)
            << "an index pass under way is no incomplete index";
        ++opens;
    }
    // The import has ended by now, so KillAfter with 0 kills nothing and only reaps it to read its
    // exit code.
    EXPECT_FALSE(import.KillAfter(std::chrono::milliseconds(0)));
    EXPECT_EQ(import.ExitCode(), 0) << "the import broke while others opened the case";
    // At least one open happened while the import ran.
    EXPECT_GT(opens, 0);
    EXPECT_FALSE(CheckCase(c, {big}, "after the import"));
}

TEST_F(CrashSafety, OpenWaitsForAnotherUsersWriteUntilCancelled)
{
    const std::string c = NewCase("case.ln2");
    TDatabase other;
    // A second connection to the same case file.
    other.Open(c);
    // The open transaction with an uncommitted insert keeps the case busy for any other writer.
    other.BeginTrans();
    other.Execute("Insert Into IgnoreList (WordText) Values ('zzz')");
    TScriptedUserInterface ui;
    // The scripted user cancels after three waiting steps.
    ui.SetCancelAfterSteps(3);
    TDataModule_Lintara dm;
    // A 20 ms busy timeout keeps each waiting step short, so the three steps pass quickly.
    dm.Connection().SetBusyTimeout(20);
    // The cancelled open fails without a message, while its status shows the waiting text.
    EXPECT_FALSE(dm.OpenCase(c));
    EXPECT_TRUE(ui.Messages().empty()) << "a cancel is silent: " << ui.LastMessage();
    EXPECT_NE(std::find(ui.StatusTexts().begin(), ui.StatusTexts().end(),
                        "Waiting for another user to finish writing to the case"),
              ui.StatusTexts().end());
    // Committing frees the case, the cancel is switched off with -1, and the open then succeeds
    // without a message.
    other.CommitTrans();
    ui.SetCancelAfterSteps(-1);
    EXPECT_TRUE(dm.OpenCase(c));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
}

// ---------------------------------------------------------------------------

TEST_F(CrashSafety, ExportRefusesTheCaseAndItsWorkingFiles)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 2, "zephyra", 8);
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, a.Path}).ExitCode, 0);
    const std::string other = NewCase("other.ln2");
    // Four targets to refuse: the case itself, its lock file name, its name with "-journal"
    // appended, and a different case.
    for (const std::string &target : {c, TCaseFileLock::LockFileName(c), c + "-journal", other}) {
        auto r = RunProgram(CliPath(), {"export", c, "a", target});
        EXPECT_NE(r.ExitCode, 0) << target;
        EXPECT_NE(r.Err.find("it is a case file or one of a case's working files"), std::string::npos) << r.Err;
    }
    // The refused exports must leave the case whole.
    EXPECT_FALSE(CheckCase(c, {a}, "after the refused exports"));
    // No journal file may be left by the refusals.
    EXPECT_FALSE(fs::exists(c + "-journal"));
    auto ok = RunProgram(CliPath(), {"export", c, "a", dir.File("a-out.txt")});
    EXPECT_EQ(ok.ExitCode, 0) << ok.Err;
    // A finished export leaves nothing else beside it: any name containing ".a-out.txt." would be
    // a temporary.
    for (const auto &e : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".a-out.txt."), std::string::npos) << "a temporary file stayed";
}

// A report killed at random moments, half of them while it writes the PDF, over
// the PDF of an earlier run: the old file or the whole new one, never a part;
// the next run to the end leaves nothing else beside it.
TEST_F(CrashSafety, KilledReportLeavesTheOldPdfOrAWholeNewOne)
{
    const bool soak = EnvInt("LINTARA_SOAK", 0) != 0;
    const int rounds = EnvInt("LINTARA_SOAK_ROUNDS", soak ? 60 : 20);
    const auto budget = std::chrono::seconds(EnvInt("LINTARA_SOAK_SECONDS", soak ? 1800 : 60));
    const unsigned seed = static_cast<unsigned>(EnvInt("LINTARA_SOAK_SEED", static_cast<int>(std::random_device{}())));
    std::mt19937 rng(seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));

    const std::string c = NewCase("case.ln2");
    // 60 pages normally, 400 in soak.
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), soak ? 400 : 60, "zephyra", seed);
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, a.Path}).ExitCode, 0);
    fs::create_directories(dir.Path() / "reports");
    const std::string folder = dir.File("reports");
    const std::string pdf = dir.File("reports/report.pdf");
    // Temporaries beside the PDF begin with this prefix; TTempFileWatch waits for one of them to
    // be created.
    const std::string prefix = ".report.pdf.lnt-";
    const std::vector<std::string> args = {CliPath(), "report", c, "transcript", "--transcript", "a", "--pdf", pdf};

    // One run to the end: how long it takes, and how long it writes.
    std::chrono::milliseconds runTime, writeTime;
    {
        // The watch is made before the child starts, so a temporary created at once is not missed.
        TTempFileWatch watch(folder, prefix);
        const auto start = TClock::now();
        TChild child(args);
        ASSERT_TRUE(watch.WaitFor(child, std::chrono::minutes(10))) << "no temporary beside the PDF";
        // writing marks when the temporary appeared; from here to the end is the write time.
        const auto writing = TClock::now();
        ASSERT_FALSE(child.KillAfter(std::chrono::minutes(10)));
        ASSERT_EQ(child.ExitCode(), 0);
        runTime = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
        writeTime = std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - writing);
    }
    // The page count of the whole PDF; every later replacement must have the same count.
    const int pages = PdfPagesOf(pdf);
    ASSERT_GT(pages, 0);

    auto moment = [&](std::chrono::milliseconds span) {
        return std::chrono::milliseconds(std::uniform_int_distribution<long>(0, span.count() * 11 / 10)(rng));
    };
    const auto start = TClock::now();
    int killed = 0, killedWriting = 0, replaced = 0;
    for (int round = 0; round < rounds && TClock::now() - start < budget; ++round) {
        const std::string context = "round " + std::to_string(round);
        // The PDF as it stands before this round, to tell whether the round replaced it.
        const std::string old = ReadFile(pdf);
        // A new watch each round, created before the child.
        TTempFileWatch watch(folder, prefix);
        TChild child(args);
        bool wasKilled = false;
        // Odd rounds wait for the temporary and kill at a moment within the write time; even
        // rounds kill at a moment within the whole run time.
        if (round % 2 == 1 && watch.WaitFor(child, std::chrono::minutes(10))) {
            wasKilled = child.KillAfter(moment(writeTime));
            killedWriting += wasKilled;
        } else {
            // An odd round whose child ended before any temporary appeared, or that saw nothing
            // for ten minutes, waits up to ten minutes for the end.
            wasKilled = child.KillAfter(round % 2 == 1 ? std::chrono::minutes(10) : moment(runTime));
        }
        killed += wasKilled;
        // A run that was not killed must have exited 0.
        if (!wasKilled) {
            EXPECT_EQ(child.ExitCode(), 0) << context;
        }
        const std::string now = ReadFile(pdf);
        // A changed file counts as a replacement and must be whole.
        if (now != old) {
            ++replaced;
            EXPECT_EQ(PdfPagesOf(pdf), pages) << context << ": a damaged PDF";
            // %%EOF must lie in the last 32 bytes, or anywhere in a shorter file: for a 10
            // 000-byte file the search starts at 9968.
            EXPECT_NE(now.find("%%EOF", now.size() > 32 ? now.size() - 32 : 0), std::string::npos) << context;
        }
        if (HasFailure())
            break;
    }
    // A run to the end clears what the killed runs left beside the file.
    TimeOf(args);
    // Only report.pdf may remain in the folder after the run to the end.
    EXPECT_EQ(FilesIn(dir.Path() / "reports"), std::vector<std::string>{"report.pdf"});
    EXPECT_EQ(PdfPagesOf(pdf), pages);
    std::printf("report kills: %d (%d while writing), %d runs replaced the PDF, run %lld ms, writing %lld ms, seed "
                "%u\n",
                killed, killedWriting, replaced, static_cast<long long>(runTime.count()),
                static_cast<long long>(writeTime.count()), seed);
}

TEST_F(CrashSafety, CreateBuildsTheCaseUnderATemporaryName)
{
    const std::string c = dir.File("new.ln2");
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    // CreateCase runs in-process, with the scripted user catching messages.
    ASSERT_TRUE(dm.CreateCase(c));
    // The open case carries the final name.
    EXPECT_EQ(dm.CaseFileName(), c);
    // A new case comes with more than 50 ignore-list words.
    EXPECT_GT(dm.SelectInteger("Select Count(*) From IgnoreList"), 50);
    dm.CloseCase();
    int files = 0;
    // Nothing else was put in the test's folder, so every entry must be the case itself, one file
    // in all.
    for (const auto &e : fs::directory_iterator(dir.Path())) {
        ++files;
        EXPECT_EQ(e.path().string(), c) << "left behind";
    }
    EXPECT_EQ(files, 1);
    // Creating over an existing case fails with the message below.
    EXPECT_FALSE(dm.CreateCase(c));
    EXPECT_EQ(ui.LastMessage(), "An error has occurred while trying to copy the new case template.");
}

// ---------------------------------------------------------------------------

TEST_F(CrashSafety, NamesAreDecodedCleanedAndCut)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 1, "zephyra", 9);
    // The file name holds a byte that is not valid UTF-8 on its own, and a tab.
    const std::string rawFile = dir.File(std::string("Caf\xE9\tday.txt"));
    // The b file is copied under that name; b.txt itself stays.
    fs::copy_file(WriteCorpusFile(dir.File("b.txt"), 1, "zephyrb", 10).Path, rawFile);
    // A --name with a newline and a stray byte.
    auto r1 = RunProgram(CliPath(), {"import", c, a.Path, "--name", std::string("Line\nbreak \xFF")});
    ASSERT_EQ(r1.ExitCode, 0) << r1.Err;
    auto r2 = RunProgram(CliPath(), {"import", c, rawFile});
    ASSERT_EQ(r2.ExitCode, 0) << r2.Err;
    auto list = RunProgram(CliPath(), {"list", c, "--json"});
    ASSERT_EQ(list.ExitCode, 0) << list.Err;
    std::vector<std::string> names;
    // The list JSON is an array of transcripts, each with a "name" field.
    for (const auto &t : nlohmann::json::parse(list.Out))
        names.push_back(t["name"]);
    // Two names in list order; the expected values show the tab and the newline turned into spaces
    // and each stray byte replaced by the two-byte sequence shown.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "Caf\xC3\xA9 day");
    EXPECT_EQ(names[1], "Line break \xC3\xBF");

    const std::string c2 = NewCase("long.ln2");
    // A 10 000-character name.
    auto r3 = RunProgram(CliPath(), {"import", c2, a.Path, "--name", std::string(10000, 'x'), "--json"});
    ASSERT_EQ(r3.ExitCode, 0) << r3.Err;
    // The stored name is cut to 255 characters.
    EXPECT_EQ(nlohmann::json::parse(r3.Out)[0]["name"].get<std::string>(), std::string(255, 'x'));

    // Text stored by an older version as raw bytes is shown, not fatal.
    {
        TDatabase db;
        db.Open(c);
        // The name is overwritten with bytes given as a blob and cast to text.
        db.Execute("Update Transcript Set Name = cast(x'4f6c64ff' as text) Where Name Like 'Line%'");
    }
    auto again = RunProgram(CliPath(), {"list", c, "--json"});
    EXPECT_EQ(again.ExitCode, 0) << again.Err;
    // The output must still parse as JSON.
    EXPECT_TRUE(nlohmann::json::accept(again.Out)) << again.Out;
}

// ---------------------------------------------------------------------------

TEST_F(CrashSafety, ImportExitStatusTellsARefusalFromASkippedDuplicate)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 1, "zephyra", 11);
    ASSERT_EQ(RunProgram(CliPath(), {"import", c, a.Path}).ExitCode, 0);

    // Imports a a second time, with --json.
    auto dup = RunProgram(CliPath(), {"import", c, a.Path, "--json"});
    EXPECT_EQ(dup.ExitCode, 0) << "a duplicate the user chose to skip is no failure";
    auto dupJson = nlohmann::json::parse(dup.Out);
    EXPECT_EQ(dupJson[0]["result"], "duplicate skipped");

    // Another instance holds the case lock.
    int fds[2];
    // A pipe carries the holder's first output back to the test.
    ASSERT_EQ(pipe(fds), 0);
    pid_t holder = fork();
    if (holder == 0) {
        // The holder's standard output goes into the pipe.
        dup2(fds[1], 1);
        std::string exe = LockHolderPath();
        // The program at LockHolderPath gets the case and "0" as arguments.
        execl(exe.c_str(), exe.c_str(), c.c_str(), "0", nullptr);
        _exit(127);
    }
    // The parent closes its copy of the write end, so the read below ends with 0 if the holder
    // exits without writing.
    close(fds[1]);
    char buf[16] = {};
    // Reads up to 15 bytes, keeping the last byte as the terminator; the test goes on only once
    // the holder reports LOCKED, so the imports below run while the lock is held.
    ASSERT_GT(read(fds[0], buf, sizeof buf - 1), 0);
    close(fds[0]);
    ASSERT_EQ(std::string(buf).rfind("LOCKED", 0), 0u);
    TCorpusFile b = WriteCorpusFile(dir.File("b.txt"), 1, "zephyrb", 12);
    // The JSON result of an import refused by the lock.
    auto locked = RunProgram(CliPath(), {"import", c, b.Path, "--json"});
    EXPECT_NE(locked.ExitCode, 0) << "a refusal reported as success";
    auto lockedJson = nlohmann::json::parse(locked.Out);
    EXPECT_EQ(lockedJson[0]["result"], "refused: locked");
    EXPECT_NE(locked.Err.find("Another Lintara user is currently importing transcripts."), std::string::npos)
        << locked.Err;
    // Without --json the same refusal shows in the text output and still exits non-zero.
    auto text = RunProgram(CliPath(), {"import", c, b.Path});
    EXPECT_NE(text.ExitCode, 0);
    EXPECT_NE(text.Out.find("not imported (refused: locked)"), std::string::npos) << text.Out;
    // SIGKILL gives the holder no chance to release its lock; it is then reaped.
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);

    // The killed holder's lock is taken over.
    auto after = RunProgram(CliPath(), {"import", c, b.Path, "--json"});
    // The import takes over the killed holder's lock and stores b.
    EXPECT_EQ(after.ExitCode, 0) << after.Err;
    EXPECT_EQ(nlohmann::json::parse(after.Out)[0]["result"], "stored");
}

TEST_F(CrashSafety, ImportIntoAReadOnlyCaseIsRefusedAsReadOnly)
{
    const std::string c = NewCase("case.ln2");
    TCorpusFile a = WriteCorpusFile(dir.File("a.txt"), 1, "zephyra", 13);
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c));
    // The file turns read-only under an open case (its write check passed at the open).
    dm.Connection().Execute("PRAGMA query_only = ON");
    std::vector<TImportFileResult> results;
    // With query_only set on this connection, ImportTranscripts must return -1 and fill one result
    // for the one file.
    EXPECT_EQ(ImportTranscripts(dm, {a.Path}, {}, &results), -1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Kind, TImportResultKind::RefusedReadOnly);
    // A read-only refusal does not count as settled.
    EXPECT_FALSE(results[0].Settled());
}

} // namespace
