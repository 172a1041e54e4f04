// Helpers shared by the tests: temporary folders, case files made from the real
// template, paths of the build tree.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lintara {
class TDatabase;
}

namespace lintara::test {

// A fresh folder removed at the end of the test.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir &) = delete;
    TTempDir &operator=(const TTempDir &) = delete;
    const std::filesystem::path &Path() const { return m_path; }
    std::string File(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// Sets environment variables for the scope and puts the old values back.
class TEnvScope {
public:
    TEnvScope() = default;
    ~TEnvScope();
    TEnvScope(const TEnvScope &) = delete;
    TEnvScope &operator=(const TEnvScope &) = delete;
    // value null: unset.
    void Set(const char *name, const char *value);

private:
    std::map<std::string, std::optional<std::string>> m_old;
};

std::string BuildDir();
std::string SourceDir();
std::string TemplatePath();
std::string CliPath();
// The second program instance of the multi-process tests.
std::string LockHolderPath();
// Another OS user's process on this user's request channel (support/ChannelSquatter.cpp).
std::string SquatterPath();
// The application (bin/lintara).
std::string AppPath();
// The command line that runs the real application offscreen on the case,
// playing the script of user commands through its main window (the
// LINTARA_TEST_SCRIPT hook), with the fact store as its Corvane and its
// settings under configDir. The first element is the program to execute.
std::vector<std::string> ScriptedAppArgs(const std::string &caseFile, const std::string &factStore,
                                         const std::string &script, unsigned seed, const std::string &configDir);
std::string FixturePath(const std::string &name);

// Points the install folder at the build tree.
void UseBuildInstallDir();

// Copies the template to a new file (no case data yet).
void CopyTemplate(const std::string &dest);
// A case file from the template with its CaseData row, opened on db.
void MakeCaseFile(const std::string &dest, lintara::TDatabase &db, int caseID = 7);
// Makes a case from the template one that an earlier build made: the header's
// version 2, without what the migrations since have added to CaseData.
void MarkAsEarlierBuild(lintara::TDatabase &db);
// Gives a case the word index table of cases made before WordIndex lost its
// key on the line, its rows kept: postings cascade from their TranscriptLine
// row through the key WI_LINE, and no trigger deletes them with their
// transcript. The case is then one of an earlier build (MarkAsEarlierBuild).
void MakeLegacyWordIndex(lintara::TDatabase &db);

// A whole number from the environment (the long runs' sizes), or the fallback.
inline int EnvInt(const char *name, int fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

std::string ReadFile(const std::string &path);
void WriteFile(const std::string &path, const std::string &content);

struct TRunResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
    bool TimedOut = false; // killed when its time was up
};
// Runs a program with arguments (no shell), capturing its output.
TRunResult RunProgram(const std::string &program, const std::vector<std::string> &args, const std::string &input = {});
// The same, killed when it has not ended within limit (a hang is then a result, not a stuck test).
TRunResult RunProgramWithin(const std::string &program, const std::vector<std::string> &args,
                            std::chrono::milliseconds limit);
// The same with the bound in whole seconds.
TRunResult RunProgramWithin(const std::string &program, const std::vector<std::string> &args, int seconds);
// Runs it where no file can grow past fileSizeLimit bytes: every write beyond
// fails as on a full disk.
TRunResult RunProgramOnFullDisk(const std::string &program, const std::vector<std::string> &args, long fileSizeLimit);

} // namespace lintara::test
