/*
 * Gives the tests temporary folders that clean themselves up, scoped changes to environment
 * variables, paths into the build and source trees, case files made from the template and altered
 * to look like earlier builds, whole-file reading and writing, and child-process running. Each
 * Run* entry point goes through one fork/exec helper. It feeds standard input, collects standard
 * output and error through poll until both pipes close, and then reaps the child. An optional time
 * limit changes only how that loop ends, and an optional file-size limit changes only how the
 * child is set up. MakeCaseFile leaves the new case open on the given TDatabase, and the helpers
 * that age a case then run their SQL on that connection.
 */
#include "tests/support/TestSupport.h"

#include "platform/UnitCode_Globals.h"
#include "store/UnitCode_Database.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace lintara::test {

TTempDir::TTempDir()
{
    // mkdtemp replaces the trailing XXXXXX in place, so it needs writable, NUL-terminated storage;
    // c_str() is const, hence the copy into a vector with an explicit terminator.
    std::string tmpl = (fs::temp_directory_path() / "lintara-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        throw std::runtime_error("mkdtemp failed");
    // m_path is set only after mkdtemp succeeds; on failure the constructor throws, so no
    // destructor runs for a folder that was never made.
    m_path = buf.data();
}

TTempDir::~TTempDir()
{
    std::error_code ec;
    // Owner permissions are added back to the folder and to every entry first, so a test that made
    // something read-only or unreadable does not stop remove_all; the error_code overloads keep
    // the destructor from throwing.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto &e : fs::recursive_directory_iterator(m_path, ec))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_path, ec);
}

void TEnvScope::Set(const char *name, const char *value)
{
    // Only the first Set of a name records the old value, so after several Sets the destructor
    // restores the value from before the scope, not an intermediate one.
    if (!m_old.count(name)) {
        const char *old = std::getenv(name);
        // nullopt records that the variable was absent, so the destructor unsets it instead of
        // setting it to an empty string.
        m_old[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

TEnvScope::~TEnvScope()
{
    for (auto &[name, value] : m_old)
        value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
}

std::string BuildDir()
{
    // A macro, fixed when the tests are compiled and not read from the environment at run time.
    return LINTARA_BUILD_DIR;
}

std::string SourceDir()
{
    return LINTARA_SOURCE_DIR;
}

std::string TemplatePath()
{
    return BuildDir() + "/Bin/template.dtx";
}

std::string CliPath()
{
    return BuildDir() + "/bin/lintara-cli";
}

std::string LockHolderPath()
{
    return BuildDir() + "/tests/bin/lintara-lockholder";
}

std::string SquatterPath()
{
    return BuildDir() + "/tests/bin/lintara-squatter";
}

std::string AppPath()
{
    return BuildDir() + "/bin/lintara";
}

std::vector<std::string> ScriptedAppArgs(const std::string &caseFile, const std::string &factStore,
                                         const std::string &script, unsigned seed, const std::string &configDir)
{
    // env execs the application in its own place: a kill of this process is a kill of the window.
    return {"/usr/bin/env",
            "QT_QPA_PLATFORM=offscreen",
            "XDG_CONFIG_HOME=" + configDir,
            "LINTARA_TEST_SCRIPT=" + script,
            "LINTARA_TEST_FACT_STORE=" + factStore,
            "LINTARA_TEST_SEED=" + std::to_string(seed),
            AppPath(),
            caseFile};
}

std::string FixturePath(const std::string &name)
{
    return SourceDir() + "/tests/fixtures/" + name;
}

void UseBuildInstallDir()
{
    // Overwrites any value already set, so the resolution below sees the build tree.
    setenv("LINTARA_INSTALL_DIR", BuildDir().c_str(), 1);
    ResolveInstallDir();
}

void CopyTemplate(const std::string &dest)
{
    // With the default copy options, copy_file throws if dest already exists, so each case needs a
    // fresh name.
    fs::copy_file(TemplatePath(), dest);
}

void MakeCaseFile(const std::string &dest, TDatabase &db, int caseID)
{
    CopyTemplate(dest);
    db.Open(dest);
    // The row's version is 2.0.8; caseID is 7 when the caller leaves the default.
    db.Execute("Insert Into CaseData (CaseID, VersionMajor, VersionMinor, VersionBuild) Values (" +
               std::to_string(caseID) + ",2,0,8)");
}

void MarkAsEarlierBuild(TDatabase &db)
{
    db.Execute("ALTER TABLE CaseData DROP COLUMN WordIndexIncomplete");
    // The version goes into SQLite's user_version header field.
    db.Execute("PRAGMA user_version = 2");
}

void MakeLegacyWordIndex(TDatabase &db)
{
    // SQLite ignores a change of foreign_keys inside a transaction, so it is switched off before
    // BEGIN and on again after COMMIT.
    db.Execute("PRAGMA foreign_keys = OFF");
    db.Execute("BEGIN");
    db.Execute("DROP TRIGGER IF EXISTS WI_TRANSCRIPTDELETE");
    // The rows are parked in a temp table so they survive the drop; the INSERT … SELECT * below
    // relies on the copy keeping the column order WordID, TranscriptLineID, WordPos, LinePos.
    db.Execute("CREATE TEMP TABLE WordIndexBefore AS SELECT * FROM WordIndex");
    db.Execute("DROP TABLE WordIndex");
    db.Execute("CREATE TABLE WordIndex (\n"
               "  WordID INTEGER NOT NULL CONSTRAINT WI_WORDID REFERENCES WordList (WordID)\n"
               "    ON UPDATE CASCADE ON DELETE CASCADE,\n"
               "  TranscriptLineID INTEGER NOT NULL CONSTRAINT WI_TRANSCRIPTID REFERENCES TranscriptLine "
               "(TranscriptLineID)\n"
               "    ON UPDATE CASCADE ON DELETE CASCADE,\n"
               "  WordPos INTEGER NOT NULL,\n"
               "  LinePos INTEGER NOT NULL CHECK (LinePos >= 0),\n"
               "  CONSTRAINT PK_WORDINDEX PRIMARY KEY (WordID, TranscriptLineID, WordPos)\n"
               ") WITHOUT ROWID");
    db.Execute("INSERT INTO WordIndex SELECT * FROM WordIndexBefore");
    db.Execute("DROP TABLE temp.WordIndexBefore");
    db.Execute("CREATE INDEX WI_LINE ON WordIndex (TranscriptLineID)");
    db.Execute("COMMIT");
    db.Execute("PRAGMA foreign_keys = ON");
    // Runs only after the commit, so the version change applies to the rebuilt table.
    MarkAsEarlierBuild(db);
}

std::string ReadFile(const std::string &path)
{
    // A file that cannot be opened gives an empty string; no error is raised.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFile(const std::string &path, const std::string &content)
{
    // Truncates an existing file; binary mode keeps line endings unchanged.
    std::ofstream out(path, std::ios::binary);
    out << content;
}

namespace {

// limitMs < 0: no limit.
TRunResult RunChild(const std::string &program, const std::vector<std::string> &args, const std::string &input,
                    long fileSizeLimit, long long limitMs = -1)
{
    // In each pair, index 0 is the read end and index 1 is the write end.
    int inPipe[2], outPipe[2], errPipe[2];
    // Close-on-exec: a program started by another thread at the same time must not hold these
    // pipes open, or this one's end would wait for that program too.
    if (pipe2(inPipe, O_CLOEXEC) || pipe2(outPipe, O_CLOEXEC) || pipe2(errPipe, O_CLOEXEC))
        throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid == 0) {
        // Descriptors made by dup2 do not carry O_CLOEXEC, so standard input, output and error
        // survive execv, while the original pipe ends close on it.
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(inPipe[1]);
        close(outPipe[0]);
        close(errPipe[0]);
        // A negative limit leaves the child's file size unbounded.
        if (fileSizeLimit >= 0) {
            // A write past the limit fails with EFBIG, as on a full disk, instead of killing.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        // execv takes program as a path and does no PATH search; the program itself is passed as
        // argv[0].
        execv(program.c_str(), argv.data());
        // Reached only if exec fails. _exit skips the atexit handlers and stdio buffers copied
        // from the parent, and 127 then comes back as ExitCode.
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    if (!input.empty()) {
        // The whole input goes in one write before any output is read.
        ssize_t w = write(inPipe[1], input.data(), input.size());
        (void)w;
    }
    // Closing the write end gives the child end-of-file on its standard input.
    close(inPipe[1]);
    TRunResult r;
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    char buf[65536];
    // When limitMs is -1 the deadline is computed but never consulted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (open > 0) {
        int wait = -1;
        // After the kill, timing stops and poll waits without a limit until the dead child's pipes
        // close.
        if (limitMs >= 0 && !r.TimedOut) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // Clamped at 0: once the deadline has passed, poll returns 0 at once, which leads to
            // the kill below.
            wait = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int ready = poll(fds, 2, wait);
        // On a poll error, reading stops, but the child is still reaped below.
        if (ready < 0)
            break;
        if (ready == 0) {
            // Its pipes close when it dies; what it wrote so far is kept.
            kill(pid, SIGKILL);
            r.TimedOut = true;
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts too, so end-of-file is seen; read then returns 0.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            ssize_t n = read(fds[i].fd, buf, sizeof buf);
            // End-of-file or a read error retires that stream; the loop ends when both are
            // retired.
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? r.Out : r.Err).append(buf, static_cast<size_t>(n));
            }
        }
    }
    int status = 0;
    // Reaps the child so that no zombie remains.
    waitpid(pid, &status, 0);
    // A child killed by a signal, including on timeout, gives -1; TimedOut tells the two cases
    // apart.
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace

TRunResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &input)
{
    return RunChild(program, args, input, -1);
}

TRunResult RunProgramWithin(const std::string &program, const std::vector<std::string> &args,
                            std::chrono::milliseconds limit)
{
    // No standard input and no file-size limit; the limit is passed in milliseconds.
    return RunChild(program, args, {}, -1, limit.count());
}

TRunResult RunProgramWithin(const std::string &program, const std::vector<std::string> &args, int seconds)
{
    return RunProgramWithin(program, args, std::chrono::milliseconds(std::chrono::seconds(seconds)));
}

TRunResult RunProgramOnFullDisk(const std::string &program, const std::vector<std::string> &args, long fileSizeLimit)
{
    // No time limit: a child that hangs here hangs the test.
    return RunChild(program, args, {}, fileSizeLimit);
}

} // namespace lintara::test
