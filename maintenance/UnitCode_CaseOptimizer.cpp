/*
 * Compacts a case file and puts the compacted copy in its place. Execute passes the optimizer to a
 * registered optimizer window when there is one, and otherwise runs it under a progress window.
 * Run makes the temporary names, holds the case alone, records its change counter and compacts
 * into a private temporary file. SwapIn then re-checks the counter, backs the case up beside
 * itself and copies the compacted file over it. Every failure is an exception carrying a user
 * message, shown after the view is hidden. CleanUp releases the lock and deletes the working files
 * on every exit from Run, and again in the destructor.
 */
#include "maintenance/UnitCode_CaseOptimizer.h"

#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_Database.h"

#include <filesystem>
#include <memory>

namespace lintara {

namespace {

const char *kTempFolderMessage = "The case optimization cannot be completed.\nAn error occurred while trying to access "
                                 "the Windows\ntemporary file folder.";
const char *kTempFileMessage = "The case optimization cannot be completed.\nAn error occurred while trying to create a "
                               "temporary file\nin the folder:  %s";
const char *kInUseMessage = "This case is currently in use by one or more users.\nEach user must close the case "
                            "before you can perform\ncase optimization.";
// The first %s takes the exception's class name and the second its message, as filled in by
// Compact.
const char *kCompactMessage =
    "The case optimization cannot be completed because of the following error (%s):\n\n%s\n\nIf you continue to have "
    "this problem, please contact our Technical Support team for further assistance, and reference error code CO-2.";
const char *kBackupMessage =
    "The case optimization cannot be completed.\nAn error occurred while making a back up of the\noriginal case file.";
const char *kCopyBackMessage = "The case optimization cannot be completed.\nAn error occurred while copying the case "
                               "file\nfrom the temporary folder.";
// The %s is the back-up path in the case's folder, where the original was left.
const char *kKeptMessage = "The case optimization cannot be completed.\nAn error occurred while copying the case "
                           "file\nfrom the temporary folder.\n\nLintara was unable to rename the case file to\nits "
                           "original name.  It is now saved as:\n%s";
const char *kChangedMessage = "The case optimization cannot be completed.\nThe case file was changed while it was "
                              "being compacted, so the compacted copy\nwould lose that change.  The case has been left "
                              "as it was.";
const char *kDialogErrorMessage = "Lintara cannot create this dialog box, your system resources are low.\n\nPlease "
                                  "close and reopen Lintara to correct this condition.";

// Uses the directory of the absolute path, falling back to "/" when ExtractFileDir returns
// nothing, so that GetTempFileIn always gets a folder.
std::string FolderOf(const std::string &file)
{
    std::string dir = ExtractFileDir(std::filesystem::absolute(file).string());
    return dir.empty() ? std::string("/") : dir;
}

// The optimizer without its window: the progress window shows the two texts.
class TStatusFormView : public ICaseOptimizerView {
public:
    // The status form belongs to this view, so the window goes away with it; it opens showing the
    // compacting text.
    TStatusFormView() : m_status(CreateStatusForm("Case Optimizer", false))
    {
        m_status->SetStatusText(kCompactingCaseText);
    }
    void ShowUpdating() override { m_status->SetStatusText(kUpdatingCaseText); }
    void HideView() override { m_status->Hide(); }

private:
    std::unique_ptr<IStatusForm> m_status;
};

} // namespace

// reportSuccess decides whether a successful Run ends with the completion box.
TCaseOptimizer::TCaseOptimizer(std::string caseFile, bool reportSuccess)
    : m_caseFile(std::move(caseFile)), m_reportSuccess(reportSuccess)
{}

TCaseOptimizer::~TCaseOptimizer()
{
    // Covers an optimizer that is destroyed without reaching the end of Run, for example when it
    // was handed to the optimizer window.
    CleanUp();
}

void TCaseOptimizer::MakeTempNames()
{
    // Each ShouldFailStep check stands for a failure by giving an empty name, so the same error
    // path runs as for a real failure.
    std::string tempFolder = ShouldFailStep("optimize.tempfolder") ? std::string() : GetTempFolder();
    if (tempFolder.empty())
        throw EMaintenanceError(kTempFolderMessage);
    // Compacted into the empty private file made here: the copy is never readable by others.
    m_compactedFile = ShouldFailStep("optimize.tempfile") ? std::string() : GetTempFileIn(tempFolder, "LN");
    if (m_compactedFile.empty())
        throw EMaintenanceError(FormatStr(kTempFileMessage, tempFolder.c_str()));
    // The back-up name is made in the case's own folder, so the later rename back to the case name
    // stays inside one folder.
    const std::string caseFolder = FolderOf(m_caseFile);
    m_backupFile = ShouldFailStep("optimize.backupname") ? std::string() : GetTempFileIn(caseFolder, "LN");
    if (m_backupFile.empty())
        throw EMaintenanceError(FormatStr(kTempFileMessage, caseFolder.c_str()));
}

// CompactInto returns true when it finds corruption, which is reported under a fixed class name
// with the corruption text. Any exception it throws is re-thrown with its own class name and
// message.
void TCaseOptimizer::Compact()
{
    bool corrupt = false;
    try {
        corrupt = CompactInto(m_caseFile, m_compactedFile);
    } catch (const std::exception &e) {
        throw EMaintenanceError(FormatStr(kCompactMessage, ExceptionClassName(e), e.what()));
    }
    if (corrupt)
        throw EMaintenanceError(FormatStr(kCompactMessage, "MSysCompactError", kCompactCorruptionText));
}

void TCaseOptimizer::SwapIn()
{
    // Nobody can have written since the check (the case is held alone), unless
    // the lock file was removed under us: then the copy would lose that write.
    if (!m_exclusive->Intact() || FileChangeCounter(m_caseFile) != m_changeCounter)
        throw EMaintenanceError(kChangedMessage);
    // The placeholder file made by MakeTempNames is removed before the back-up step takes that
    // name.
    DeleteFileQuietly(m_backupFile);
    // The case keeps its name until the compacted copy replaces it whole.
    if (!BackUpFileStep("optimize.backup", m_caseFile, m_backupFile))
        throw EMaintenanceError(kBackupMessage);
    // On success the back-up is left for CleanUp in Run to delete.
    if (CopyFileOver("optimize.copyback", m_compactedFile, m_caseFile))
        return;
    // The copy failed, so the partly written case is removed and the back-up is renamed back; if
    // that works, the case is as it was.
    DeleteFileQuietly(m_caseFile);
    if (RenameFileStep("optimize.restore", m_backupFile, m_caseFile))
        throw EMaintenanceError(kCopyBackMessage);
    // The original now lives only under the back-up name: it is no longer temporary.
    m_keptBackup = m_backupFile;
    // Cleared so that CleanUp does not delete the only remaining original.
    m_backupFile.clear();
    throw EMaintenanceError(FormatStr(kKeptMessage, m_keptBackup.c_str()));
}

void TCaseOptimizer::CleanUp()
{
    // The lock goes first, then the files. The names are cleared so a second call, such as the
    // destructor after Run, deletes nothing again.
    m_exclusive.reset();
    DeleteFileQuietly(m_backupFile);
    m_backupFile.clear();
    DeleteFileQuietly(m_compactedFile);
    m_compactedFile.clear();
}

bool TCaseOptimizer::Execute()
{
    if (auto *window = UI().Dialogs<ICaseOptimizerDialogs>())
        return window->ShowCaseOptimizer(*this);
    TStatusFormView view;
    TWaitCursor wait;
    // Lets the progress window and the wait cursor appear before the blocking work starts.
    UI().ProcessMessages();
    return Run(view);
}

bool TCaseOptimizer::Run(ICaseOptimizerView &view)
{
    try {
        MakeTempNames();
        // Held alone from the check until the compacted copy is in place: a
        // write in between would be lost with the file it went into.
        std::string lockError;
        // When the open fails with an error text, that text is shown; otherwise the in-use message
        // is.
        m_exclusive = ShouldFailStep("optimize.inuse") ? nullptr : OpenFileExclusive(m_caseFile, &lockError);
        if (!m_exclusive)
            throw EMaintenanceError(lockError.empty() ? std::string(kInUseMessage) : lockError);
        // Runs only while the case is held, so no one else can be writing the copies it removes.
        RemoveStalePartialCopies(m_caseFile);
        // Read after the lock and before compacting; SwapIn compares against it.
        m_changeCounter = FileChangeCounter(m_caseFile);
        Compact();
        view.ShowUpdating();
        // Gives the view a chance to repaint the updating text before the copy-back blocks.
        UI().ProcessMessages();
        SwapIn();
    } catch (const EAbort &) {
        view.HideView();
        CleanUp();
        return false;
    } catch (const std::exception &e) {
        view.HideView();
        ErrorBox(e.what());
        CleanUp();
        return false;
    }
    // On success CleanUp deletes the back-up and the compacted file, since the case now holds the
    // compacted data.
    CleanUp();
    view.HideView();
    if (m_reportSuccess)
        InfoBox("The case optimization is complete.");
    return true;
}

bool OptimizeCase(const std::string &caseFile)
{
    TCaseOptimizer optimizer(caseFile, false);
    return optimizer.Execute();
}

// Only the first selected name is optimized. A cancelled dialog returns nothing, and a dialog that
// throws anything other than an abort gets the low-resources message.
void OptimizeCaseFromDialog(const std::string &startFolder)
{
    TFileDialogOptions o;
    o.Title = "Select Case to Optimize";
    o.Filter = "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*";
    o.DefaultExt = ".ln2";
    o.InitialDir = startFolder;
    std::vector<std::string> names;
    try {
        names = UI().PromptForFileName(o);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        ErrorBox(kDialogErrorMessage);
        return;
    }
    if (names.empty())
        return;
    TCaseOptimizer optimizer(names.front(), true);
    optimizer.Execute();
}

} // namespace lintara
