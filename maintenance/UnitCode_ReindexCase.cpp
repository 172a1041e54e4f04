/*
 * Rebuilds a case's word index on a temporary copy and then puts the copy in the case's place. Run
 * holds the case file exclusively from before the copy until the swap and records its change
 * counter. It then copies the file, connects to the copy, deletes the word list, compacts,
 * reconnects, rebuilds the index, compacts again and calls SwapIn. m_copyFile names the current
 * copy at each stage, so CleanUp can remove it whichever step failed. Failures already shown to
 * the user travel as EReported and silent step failures as EStepFailed; Execute turns the rest
 * into one report and an abort.
 */
#include "maintenance/UnitCode_ReindexCase.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseSchema.h"
#include "store/UnitCode_Database.h"
#include "store/UnitDataModule_Lintara.h"

#include <filesystem>

namespace lintara {

namespace {

const char *kExclusiveMessage = "Lintara requires exclusive access to a case file in order to rebuild the word "
                                "index.\n\nLintara could not open this file exclusively because one or more other "
                                "users currently have the file open.";
const char *kCompactTemplate = "An error occurred while trying to compact the temporary copy of the case file.  This "
                               "may indicate the original case file is corrupted.  The process cannot "
                               "continue.\n\nError (%s):  %s";
// Shown when the rebuilt copy could not replace the case and the original could not be put back
// under its name; %s is the backup's name, the only place the case is left.
const char *kKeptMessage = "Lintara can complete the rebuild of the Word Index.  An error occurred while copying the "
                           "case file from the temporary folder.\n\nLintara was unable to rename the case file to its "
                           "original name.\n\nIt is now saved as:  %s";

// Shown by SwapIn when the exclusive hold was lost or the file's change counter moved since Run
// recorded it.
const char *kChangedMessage = "Lintara cannot rebuild the Word Index because the case file was changed while the "
                              "index was rebuilt on its copy.  The case has been left as it was.";

// A failure that has already been reported: only the silent abort remains.
class EReported : public EAbort {};

// A step failure without a message of its own: the report shows the action alone.
class EStepFailed : public Exception {
public:
    // An empty message makes Execute leave out the Error part, so the report names only the status
    // text of the step that failed.
    EStepFailed() : Exception("") {}
};

} // namespace

TReindexCase::TReindexCase(std::string caseFile) : m_caseFile(std::move(caseFile)) {}

TReindexCase::~TReindexCase()
{
    CleanUp();
    m_session.reset();
    m_status.reset();
}

// The hold is dropped and the case closed before the copy is deleted. A second call, from the
// destructor after Execute, deletes nothing because the name was cleared.
void TReindexCase::CleanUp()
{
    m_exclusive.reset();
    if (m_session)
        m_session->CloseCase();
    DeleteFileQuietly(m_copyFile);
    m_copyFile.clear();
}

// Messages are pumped first so that a cancel clicked on the status form is seen before the check.
void TReindexCase::CancelCheck()
{
    UI().ProcessMessages();
    if (m_status->Cancelled())
        Abort();
}

void TReindexCase::ConnectCopy()
{
    m_status->SetStatusText("Connecting to temporary copy of case file");
    m_session->ConnectCaseExclusiveRaw(m_copyFile);
    // A case of an earlier build is rebuilt in the current schema.
    TCaseSchema::Migrate(m_session->Connection());
    CancelCheck();
}

// The case is closed first because CompactInto needs its source held by no one else. On failure
// the half-made file is removed and m_copyFile still names the old copy, which CleanUp deletes; on
// success the compacted file becomes the copy.
void TReindexCase::CompactCopy()
{
    m_status->SetStatusText("Compacting temporary copy of case file");
    m_session->CloseCase();
    std::string compacted;
    try {
        CompactToTempFile(m_copyFile, kCompactTemplate, compacted);
    } catch (...) {
        DeleteFileQuietly(compacted);
        throw;
    }
    DeleteFileQuietly(m_copyFile);
    m_copyFile = compacted;
    CancelCheck();
}

void TReindexCase::SwapIn()
{
    m_status->SetStatusText("Backing up original case file");
    m_status->SetCancelConfirmation("");
    UI().ProcessMessages();
    // Held alone since the copy was made; a lock file removed under us could have let a write in.
    if (!m_exclusive->Intact() || FileChangeCounter(m_caseFile) != m_changeCounter) {
        m_status->Hide();
        WarningBox(kChangedMessage);
        throw EReported();
    }
    // The backup is made in the case's own folder because a hard link needs the same file system.
    const std::string folder = ExtractFileDir(std::filesystem::absolute(m_caseFile).string());
    m_backupFile = GetTempFileIn(folder, "lnt");
    // The name is freed because BackUpFileStep fails when its second name already exists.
    DeleteFileQuietly(m_backupFile);
    // The case keeps its name until the rebuilt copy replaces it whole.
    if (m_backupFile.empty() || !BackUpFileStep("reindex.backup", m_caseFile, m_backupFile)) {
        m_backupFile.clear();
        throw EStepFailed();
    }
    m_status->SetStatusText("Moving temporary copy of case to original location");
    // On failure the case name is removed and the backup renamed back to it, which restores the
    // original as it was before the swap.
    if (!CopyFileOver("reindex.copyback", m_copyFile, m_caseFile)) {
        DeleteFileQuietly(m_caseFile);
        if (RenameFileStep("reindex.restore", m_backupFile, m_caseFile)) {
            m_backupFile.clear();
            throw EStepFailed();
        }
        m_status->Hide();
        WarningBox(FormatStr(kKeptMessage, m_backupFile.c_str()));
        m_backupFile.clear();
        throw EReported();
    }
    DeleteFileQuietly(m_backupFile);
    m_backupFile.clear();
    m_exclusive.reset();
    UI().ProcessMessages();
}

void TReindexCase::Run()
{
    // Held alone from before the copy until the rebuilt copy is in place: a
    // write in between would be lost with the file it went into.
    std::string lockError;
    m_exclusive = ShouldFailStep("reindex.inuse") ? nullptr : OpenFileExclusive(m_caseFile, &lockError);
    if (!m_exclusive) {
        WarningBox(lockError.empty() ? std::string(kExclusiveMessage) : lockError);
        throw EReported();
    }
    RemoveStalePartialCopies(m_caseFile);
    // SwapIn compares this value before the swap, to detect any write made since the hold was
    // taken.
    m_changeCounter = FileChangeCounter(m_caseFile);
    m_status->Show();
    m_status->SetStatusText("Copying case file to temporary folder");
    m_copyFile = GetTempFile("lnt");
    if (m_copyFile.empty() || !CopyFileOver("reindex.copy", m_caseFile, m_copyFile))
        throw EStepFailed();
    CancelCheck();
    ConnectCopy();
    m_status->SetStatusText("Deleting existing word index");
    DeleteWordList(*m_session);
    CancelCheck();
    CompactCopy();
    ConnectCopy();
    RebuildWordIndex(*m_session, *m_status);
    CancelCheck();
    CompactCopy();
    SwapIn();
}

// A cancel or an already reported failure is rethrown after cleanup. Any other failure is reported
// with the status text as the action, read before cleanup and Hide change it, and then ends in
// Abort.
void TReindexCase::Execute()
{
    m_session = std::make_unique<TDataModule_Lintara>();
    m_status = UI().CreateStatusForm("Reindex Case", true);
    m_status->SetCancelConfirmation("Are you sure you want to cancel rebuilding the word index?");
    try {
        Run();
    } catch (const EAbort &) {
        CleanUp();
        m_status->Hide();
        throw;
    } catch (const std::exception &e) {
        const std::string action = m_status->StatusText();
        CleanUp();
        m_status->Hide();
        std::string text =
            "Lintara cannot rebuild the Word Index because an unexpected error occurred.\n\nAction:  " + action;
        if (*e.what())
            text += std::string("\n\nError:  ") + e.what();
        WarningBox(text);
        Abort();
    }
    CleanUp();
    m_status->Hide();
}

void RebuildIndexOnCopy(const std::string &caseFile)
{
    TReindexCase reindex(caseFile);
    reindex.Execute();
}

} // namespace lintara
