// Rebuilds a case's word index on a copy of the file, then swaps the copy in,
// so the shared file never holds a half-built index.
#pragma once

#include <memory>
#include <string>

namespace lintara {

class TDataModule_Lintara;
class TExclusiveFile;
class IStatusForm;

class TReindexCase {
public:
    explicit TReindexCase(std::string caseFile);
    ~TReindexCase();
    TReindexCase(const TReindexCase &) = delete;
    TReindexCase &operator=(const TReindexCase &) = delete;

    // Every step; a cancel or a failure (reported first) ends in EAbort.
    void Execute();

private:
    void Run();
    void CancelCheck();
    void ConnectCopy();
    void CompactCopy();
    void SwapIn();
    void CleanUp();

    std::string m_caseFile;
    std::unique_ptr<TExclusiveFile> m_exclusive;
    std::string m_copyFile;
    std::string m_backupFile;
    long long m_changeCounter = -1;
    std::unique_ptr<TDataModule_Lintara> m_session;
    std::unique_ptr<IStatusForm> m_status;
};

void RebuildIndexOnCopy(const std::string &caseFile);

} // namespace lintara
