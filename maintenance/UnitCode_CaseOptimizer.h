// The case optimizer: compacts a case file into a temporary copy, checks the
// copy, and swaps it in, keeping the original under a back-up name until the
// copy is in place.
#pragma once

#include <memory>
#include <string>

namespace lintara {

class TCaseOptimizer;
class TExclusiveFile;

// The two texts the optimizer shows while it works.
inline constexpr const char *kCompactingCaseText = "Compacting case, please wait...";
inline constexpr const char *kUpdatingCaseText = "Updating case file, please wait...";

// What shows the optimizer at work: its own window in the application, the
// progress window elsewhere.
class ICaseOptimizerView {
public:
    virtual ~ICaseOptimizerView() = default;
    // The updating text in place of the compacting text.
    virtual void ShowUpdating() = 0;
    // Before the closing message, if any.
    virtual void HideView() = 0;
};

// The application's optimizer window, registered with the user interface: it
// shows itself modally and runs the optimizer once it is on screen.
class ICaseOptimizerDialogs {
public:
    virtual ~ICaseOptimizerDialogs() = default;
    // True when the window ended with OK.
    virtual bool ShowCaseOptimizer(TCaseOptimizer &optimizer) = 0;
};

class TCaseOptimizer {
public:
    TCaseOptimizer(std::string caseFile, bool reportSuccess);
    ~TCaseOptimizer();
    TCaseOptimizer(const TCaseOptimizer &) = delete;
    TCaseOptimizer &operator=(const TCaseOptimizer &) = delete;

    // In the registered optimizer window, else under the progress window; true
    // when the case was replaced by its compacted copy (the window's OK).
    bool Execute();
    // Every step, shown by the view; the messages come after the view is hidden.
    bool Run(ICaseOptimizerView &view);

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
    std::unique_ptr<TExclusiveFile> m_exclusive;
    long long m_changeCounter = -1;
    bool m_reportSuccess;
};

// On a case file (the open case, closed by the caller): true on success.
bool OptimizeCase(const std::string &caseFile);
// Asks for a file starting in the folder, then optimizes it and reports success.
void OptimizeCaseFromDialog(const std::string &startFolder);

} // namespace lintara
