// The guard of every file the user names as an output: what it refuses (a
// case by any path, a case's working files, folders, devices), and how it
// writes the rest (beside the file a link leads to, renamed into place with
// the old file's mode), with real case files and real processes.
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_OutputFile.h"
#include "tests/support/MaintenanceSupport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Cases are made with MakeCase; outputs go in an out folder beside them.
class OutputFile : public TMaintenanceTest {
protected:
    std::string Out(const std::string &name) const { return (dir.Path() / "out" / name).string(); }
    // Our temporaries in the output folder.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        // A name with ".lnt-" in it is taken as a writer's temporary.
        for (const std::string &name : FilesIn(dir.Path() / "out"))
            if (name.find(".lnt-") != std::string::npos)
                names.push_back(name);
        return names;
    }
};

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    // Only the permission bits are kept; a failed stat is reported with the path, and the mode
    // read is then 0.
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

// What a path is, without following it: kind, and bytes or link text.
std::string Snapshot(const std::string &path)
{
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return "absent";
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode))
        return "folder";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    // Mode and bytes are both in the snapshot, so any change to a target that should be left alone
    // shows up.
    return "file " + std::to_string(st.st_mode & 0777) + " " + ReadFile(path);
}

} // namespace

TEST_F(OutputFile, RefusesCasesAndTheirWorkingFilesAndWritesOtherFilesWhereTheyLead)
{
    const std::string c = MakeCase();
    const std::string other = MakeCase("other.ln2");
    fs::create_directories(dir.Path() / "out");
    // The case open, as while a command writes its output: the lock file is there.
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(c));
    const std::string lock = TCaseFileLock::LockFileName(c);
    ASSERT_TRUE(fs::exists(lock));
    const std::string caseBytes = ReadFile(c);
    const std::string otherBytes = ReadFile(other);

    // Hard links share the file itself with the case and its lock file, so a name in the out
    // folder alone must not make them writable.
    ASSERT_EQ(link(c.c_str(), Out("hard-link.pdf").c_str()), 0);
    ASSERT_EQ(link(lock.c_str(), Out("lock-link.txt").c_str()), 0);
    fs::create_symlink(c, Out("case-link.pdf"));
    // Read from the out folder, this relative link leads to cases/other.ln2.
    fs::create_symlink(fs::path("..") / "cases" / "other.ln2", Out("relative-link.pdf"));
    fs::create_directory(Out("folder.pdf"));
    ASSERT_EQ(mkfifo(Out("fifo.txt").c_str(), 0600), 0);
    WriteFile(Out("kept-mode.txt"), "old");
    fs::permissions(Out("kept-mode.txt"), fs::perms(0640));
    WriteFile(Out("linked.txt"), "old");
    fs::permissions(Out("linked.txt"), fs::perms(0604));
    fs::create_symlink("linked.txt", Out("link.txt"));
    fs::create_symlink("made-by-link.txt", Out("dangling.txt"));
    // umask can only be read by setting it, so the old value is put straight back; with a umask of
    // 022, a new file lands as 0644.
    const mode_t umaskNow = umask(0);
    umask(umaskNow);

    const char *kCase = "it is a case file or one of a case's working files";
    struct TRow {
        std::string Name;
        std::string Target;
        std::string Refusal; // empty: written
        std::string Lands;   // where the bytes land
        mode_t Mode = 0;     // the mode they land with
    };
    // The journal, write-ahead log and shared memory names of a case are refused whether they
    // exist or not. The same suffix on a FIFO's name is written, since the FIFO is no case.
    const std::vector<TRow> rows = {
        {"the case", c, kCase, "", 0},
        {"another case", other, kCase, "", 0},
        {"a hard link to the case", Out("hard-link.pdf"), kCase, "", 0},
        {"a link to the case", Out("case-link.pdf"), kCase, "", 0},
        {"a relative link to another case", Out("relative-link.pdf"), kCase, "", 0},
        {"the case's lock file", lock, kCase, "", 0},
        {"a hard link to the lock file", Out("lock-link.txt"), kCase, "", 0},
        {"the case's journal, not there now", c + "-journal", kCase, "", 0},
        {"the case's write-ahead log", c + "-wal", kCase, "", 0},
        {"another case's shared memory file", other + "-shm", kCase, "", 0},
        {"a folder", Out("folder.pdf"), "it is a folder", "", 0},
        {"a FIFO", Out("fifo.txt"), "it is not an ordinary file", "", 0},
        {"a device", "/dev/null", "it is not an ordinary file", "", 0},
        {"a new file", Out("new.txt"), "", Out("new.txt"), static_cast<mode_t>(0666 & ~umaskNow)},
        {"a journal's name beside a FIFO", Out("fifo.txt-journal"), "", Out("fifo.txt-journal"),
         static_cast<mode_t>(0666 & ~umaskNow)},
        {"a file replaced, its mode kept", Out("kept-mode.txt"), "", Out("kept-mode.txt"), 0640},
        {"a link to a file", Out("link.txt"), "", Out("linked.txt"), 0604},
        {"a link to no file yet", Out("dangling.txt"), "", Out("made-by-link.txt"),
         static_cast<mode_t>(0666 & ~umaskNow)},
    };
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string before = Snapshot(row.Target);
        try {
            // Only c is named in Cases, yet the other case is refused as well.
            WriteFileReplacing(row.Target, "new content", {.Cases = {c}});
            EXPECT_TRUE(row.Refusal.empty()) << "written";
        } catch (const EOutputRefused &e) {
            const std::string message = e.what();
            EXPECT_FALSE(row.Refusal.empty()) << message;
            EXPECT_NE(message.find(row.Refusal), std::string::npos) << message;
            // rfind from position 0 checks that the message starts with the verb and the quoted
            // target.
            EXPECT_EQ(message.rfind("Cannot write \"" + row.Target + "\"", 0), 0u) << message;
        }
        if (row.Refusal.empty()) {
            EXPECT_EQ(ReadFile(row.Lands), "new content");
            EXPECT_EQ(ModeOf(row.Lands), row.Mode);
            // Through a link, the bytes land where it leads and the link itself is left as it was.
            if (row.Lands != row.Target) {
                EXPECT_EQ(Snapshot(row.Target), before) << "the link stays a link";
            }
        } else {
            EXPECT_EQ(Snapshot(row.Target), before);
        }
        // Whether written or refused, each row leaves both cases' bytes as they were and no
        // temporary behind.
        EXPECT_TRUE(ReadFile(c) == caseBytes);
        EXPECT_TRUE(ReadFile(other) == otherBytes);
        EXPECT_TRUE(Temporaries().empty());
    }
    // Refusing a working file's name does not create it.
    EXPECT_FALSE(fs::exists(c + "-journal"));
    EXPECT_FALSE(fs::exists(other + "-shm"));

    // The message says where a link leads, and the caller's own verb.
    try {
        WriteFileReplacing(Out("case-link.pdf"), "x", {.Cases = {c}, .Verb = "export to"});
        ADD_FAILURE() << "written through a link to the case";
    } catch (const EOutputRefused &e) {
        // For a link, the message names both the link and where it leads, with the caller's verb
        // in place of write.
        EXPECT_EQ(std::string(e.what()), "Cannot export to \"" + Out("case-link.pdf") + "\" (a link to \"" + c +
                                             "\"): it is a case file or one of a case's working files.");
    }
    dm.CloseCase();
    // Closing the case after all the rows still leaves its bytes unchanged.
    EXPECT_TRUE(ReadFile(c) == caseBytes);
}

TEST_F(OutputFile, ANameThatIsNoFileInAFolderThatIsNotThereIsNotCreated)
{
    const std::string target = dir.File("no-such-folder/out.txt");
    try {
        WriteFileReplacing(target, "x");
        ADD_FAILURE() << "written";
    } catch (const EOSError &e) {
        EXPECT_EQ(std::string(e.what()).rfind("Cannot create file \"" + target + "\".", 0), 0u) << e.what();
    }
    // The write fails rather than create the missing folder.
    EXPECT_FALSE(fs::exists(dir.Path() / "no-such-folder"));
}

// Two writers of one file, each a real process: a writer that is still at work
// keeps its temporary; one that was killed loses it at the next write.
TEST_F(OutputFile, TheNextWriteClearsWhatAKilledWriterLeftAndSparesALiveOne)
{
    fs::create_directories(dir.Path() / "out");
    const std::string target = Out("report.pdf");
    WriteFile(target, "old");
    // A writer that makes its temporary, says so, and commits when told (or is killed first).
    auto startWriter = [&](int &ready, int &go) {
        // up carries the child's ready byte and down the parent's go byte. Each side closes the
        // ends it does not use, so a read sees end of file once the other side is gone.
        int up[2], down[2];
        EXPECT_EQ(pipe(up), 0);
        EXPECT_EQ(pipe(down), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            // The child exits with 1 unless Commit ran; an exception also ends in 1.
            int status = 1;
            try {
                // The ready byte is sent only after Write, so the temporary exists by the time the
                // parent reads it.
                TOutputFile out(target);
                out.Write("from the other writer");
                if (write(up[1], "R", 1) == 1) {
                    char c = 0;
                    if (read(down[0], &c, 1) == 1) {
                        out.Commit();
                        status = 0;
                    }
                }
            } catch (...) {
            }
            // _exit leaves the forked child without running the test process's exit handlers or
            // flushing copied stdio buffers.
            _exit(status);
        }
        close(up[1]);
        close(down[0]);
        ready = up[0];
        go = down[1];
        return pid;
    };
    auto waitReady = [](int fd) {
        char c = 0;
        return read(fd, &c, 1) == 1;
    };

    int ready = -1, go = -1;
    const pid_t live = startWriter(ready, go);
    ASSERT_TRUE(waitReady(ready));
    ASSERT_EQ(Temporaries().size(), 1u);
    // This write runs while the other writer still holds its temporary.
    WriteFileReplacing(target, "from this writer");
    EXPECT_EQ(ReadFile(target), "from this writer");
    EXPECT_EQ(Temporaries().size(), 1u) << "a live writer's temporary was taken away";
    ASSERT_EQ(write(go, "G", 1), 1);
    int status = -1;
    ASSERT_EQ(waitpid(live, &status, 0), live);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer could not finish";
    // The other writer commits last, so its bytes replace ours.
    EXPECT_EQ(ReadFile(target), "from the other writer");
    EXPECT_TRUE(Temporaries().empty());
    close(ready);
    close(go);

    const pid_t killed = startWriter(ready, go);
    ASSERT_TRUE(waitReady(ready));
    // SIGKILL gives the writer no chance to remove its temporary.
    kill(killed, SIGKILL);
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    close(ready);
    close(go);
    ASSERT_EQ(Temporaries().size(), 1u) << "a kill leaves the temporary";
    EXPECT_EQ(ReadFile(target), "from the other writer") << "a kill leaves the old file";
    // The next write removes the temporary that the killed writer left.
    WriteFileReplacing(target, "after the kill");
    EXPECT_EQ(ReadFile(target), "after the kill");
    EXPECT_TRUE(Temporaries().empty());
}
