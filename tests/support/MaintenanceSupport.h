// Helpers of the case-maintenance tests: cases with transcripts and
// highlights, a private temporary folder, a second process holding a case open,
// the version-1 fixture, and the step seam reset after each test.
#pragma once

#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lintara::test {

// A transcript of pages of three numbered lines; seed makes the text differ.
inline TTranscriptData MakeTranscript(int id, const std::string &name, int pages, const std::string &seed)
{
    TTranscriptData data;
    data.SetTranscriptID(id);
    data.SetName(name);
    for (int p = 0; p < pages; ++p) {
        for (int l = 1; l <= 3; ++l)
            data.AddLine("Q. " + seed + " question " + std::to_string(p) + " line " + std::to_string(l) +
                             " about the contract",
                         std::to_string(l));
        data.AddPage(data.LineCount() - 1, p + 1);
    }
    return data;
}

inline void AddTranscript(TDataModule_Lintara &dm, TTranscriptData data, bool index = true)
{
    dm.InsertTranscript(data, nullptr);
    if (index)
        IndexTranscripts(dm, {data.TranscriptID()}, nullptr);
    dm.ReloadLists();
}

inline int CountRows(TDataModule_Lintara &dm, const std::string &sql)
{
    return dm.SelectInteger(sql);
}

// Every file in a folder, by name.
inline std::vector<std::string> FilesIn(const std::filesystem::path &dir)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : std::filesystem::directory_iterator(dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Points the temporary folder at a fresh folder of the test, so that a test
// sees every temporary file the operation leaves behind.
class TMaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        TInstanceChannel::Start();
        std::filesystem::create_directories(TempFolder());
        const char *old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        m_hadTmp = old != nullptr;
        setenv("TMPDIR", TempFolder().c_str(), 1);
        SetFailStep("");
    }
    void TearDown() override
    {
        SetFailStep("");
        if (m_hadTmp)
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string TempFolder() const { return (dir.Path() / "tmp").string(); }
    std::filesystem::path CaseFolder() const { return dir.Path() / "cases"; }
    std::string CaseFile(const std::string &name) const
    {
        std::filesystem::create_directories(CaseFolder());
        return (CaseFolder() / name).string();
    }
    // A case with two indexed transcripts (IDs 1001, 1002) and a highlight on each.
    std::string MakeCase(const std::string &name = "case.ln2")
    {
        const std::string file = CaseFile(name);
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.CreateCase(file));
        AddTranscript(dm, MakeTranscript(1001, "Smith Deposition", 4, "alpha"));
        AddTranscript(dm, MakeTranscript(1002, "Jones Trial", 3, "beta"));
        dm.AddHighlight(1001, 1, 1, 1, 2);
        dm.AddHighlight(1002, 2, 1, 2, 3);
        dm.CloseCase();
        return file;
    }

    TTempDir dir;
    TScriptedUserInterface ui;

private:
    std::string m_oldTmp;
    bool m_hadTmp = false;
};

// Another program with the case open (a real second process), until destroyed;
// with a lock kind (0-4) it also holds the case lock of that kind, as during a
// long change.
class TCaseHolder {
public:
    explicit TCaseHolder(const std::string &caseFile, int lockKind = -1)
    {
        const std::string kind = std::to_string(lockKind);
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], 1);
            std::string exe = LockHolderPath();
            execl(exe.c_str(), exe.c_str(), caseFile.c_str(), kind.c_str(), nullptr);
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        m_ready = n > 0 && std::string(buf).rfind(lockKind < 0 ? "OPEN" : "LOCKED", 0) == 0;
    }
    ~TCaseHolder()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    TCaseHolder(const TCaseHolder &) = delete;
    TCaseHolder &operator=(const TCaseHolder &) = delete;
    bool Ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

// A command refused because another program holds the case says so in one of
// these ways; any other failure leaves the user guessing.
inline bool IsClearRefusal(const std::string &text)
{
    for (const char *refusal : {
             "Another Lintara user is currently",                  // the case lock
             "currently opened exclusively",                       // an exclusive user has the case
             "This case is currently in use by one or more users", // optimize
             "Lintara requires exclusive access to a case file",   // rebuild-index, replica
             "was removed or replaced while the case was open",    // its lock file went under a holder
             "was changed while it was being compacted",           // optimize, the lock file gone
             "was changed while the index was rebuilt",            // rebuild-index, the lock file gone
         })
        if (text.find(refusal) != std::string::npos)
            return true;
    return false;
}

// Writes the version-1 fixture into a new file by running its script.
inline void MakeVersion1Case(const std::string &file)
{
    const std::string sql = ReadFile(SourceDir() + "/tests/fixtures/version1/make_version1.sql");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char *err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

} // namespace lintara::test
