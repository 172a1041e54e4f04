// The case optimizer: compacts a case file into a temporary copy, checks the
// copy, and swaps it in, keeping the original under a back-up name until the
// copy is in place.
#pragma once

#include <string>

namespace lintara {

class TCaseOptimizer {
public:
    TCaseOptimizer(std::string caseFile, bool reportSuccess);
    ~TCaseOptimizer();
    TCaseOptimizer(const TCaseOptimizer &) = delete;
    TCaseOptimizer &operator=(const TCaseOptimizer &) = delete;

    // Runs every step under the progress window; true when the case was
    // replaced by its compacted copy (the window's OK).
    bool Execute();

    // Where the original was left when it could not be renamed back; empty otherwise.
    const std::string &KeptBackupFile() const { return m_keptBackup; }

private:
    void MakeTempNames();
    void Compact();
    void SwapIn();
    void CleanUp();

    std::string m_caseFile;
    std::string m_compactedFile;
    std::string m_backupFile;
    std::string m_keptBackup;
    bool m_reportSuccess;
};

// On a case file (the open case, closed by the caller): true on success.
bool OptimizeCase(const std::string &caseFile);
// Asks for a file starting in the folder, then optimizes it and reports success.
void OptimizeCaseFromDialog(const std::string &startFolder);

} // namespace lintara
