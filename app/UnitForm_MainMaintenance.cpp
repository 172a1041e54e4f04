// The maintenance commands of the File and Tools menus: the case optimizer,
// replicas, and the word index with its ignore lists. Work on the open case's
// file runs with the case closed: remember the file and the reader's place,
// close, work, open again at that place.
#include "app/UnitCode_WordIndexCommands.h"
#include "app/UnitForm_Main.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "index/UnitForm_IgnoreWords.h"
#include "maintenance/UnitCode_CaseOptimizer.h"
#include "maintenance/UnitCode_ReindexCase.h"
#include "maintenance/UnitForm_CreateReplica.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"

#include <QAction>

namespace lintara {

namespace {

const char *kRebuildQuestion = "Are you sure you want to rebuild the word index?\n\nWARNING:  This process may take "
                               "some time to complete, depending on the number of transcripts in this case.";

const char *kOptimizeDone = "The case optimization is complete.";
const char *kRebuildDone = "The word index has been rebuilt.";

bool MaintenanceCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

} // namespace

// Create Replica is a File command and lives in the case table.
std::vector<TMainCommand> TForm_Main::MaintenanceCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    return {
        {M::Tools, "Action_WordIndexRebuild", "Rebuild Word Index", "Rebuild the word index for the open case", K(),
         I::None(), Bind(&TForm_Main::Action_WordIndexRebuildExecute), &S::CaseOpen},
        {M::Tools, "Action_WordIndexDelete", "Delete Word Index", "Delete the Word Index", K(), I::None(),
         Bind(&TForm_Main::Action_WordIndexDeleteExecute), &S::CaseOpen},
        {M::Tools, "Action_WordIndexIgnoreCase", "Ignore Words - Case...", "Ignore Words - Case", K(), I::None(),
         Bind(&TForm_Main::Action_WordIndexIgnoreCaseExecute), &S::CaseOpen},
        {M::Tools, "Action_WordIndexIgnoreDefault", "Ignore Words - Default...", "Ignore Words - Default", K(),
         I::None(), Bind(&TForm_Main::Action_WordIndexIgnoreDefaultExecute), &S::Always},
        {M::Tools, "Action_ToolsCompact", "Case Optimizer...", "Compact transcript database", K(), I::None(),
         Bind(&TForm_Main::Action_ToolsCompactExecute), &S::Always},
    };
}

void TForm_Main::RegisterSortedWordsHook()
{
    // Shift+Ctrl+D held while an index pass sorts its words: the list is offered as a file.
    ::lintara::RegisterSortedWordsHook([](const TWordDataList &list, const std::string &caseFile) {
        if (IsKeyDown(Qt::Key_Shift) && IsKeyDown(Qt::Key_Control) && IsKeyDown(Qt::Key_D))
            OfferWordListExport(list, caseFile);
    });
}

void TForm_Main::RunOnClosedCase(const std::function<bool(const std::string &fileName)> &work, const char *doneMessage)
{
    // A copy: closing the case clears the session's name.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string fileName = DataModule_Lintara->CaseFileName();
    const TReaderPlace place = RememberPlace();
    DoCloseCase();
    bool done = false;
    try {
        done = work(fileName);
    } catch (...) {
        // A refusal or a failure leaves the file as it was: the reader goes back to it.
        ReopenCase(fileName, place);
        throw;
    }
    ReopenCase(fileName, place);
    if (done && doneMessage && MaintenanceCaseOpen())
        InfoBox(doneMessage);
}

void TForm_Main::ReopenCase(const std::string &fileName, const TReaderPlace &place)
{
    if (DoOpenCase(fileName))
        RestorePlace(place);
    else
        ShowStartPane(true);
}

void TForm_Main::Action_ToolsCompactExecute()
{
    if (!MaintenanceCaseOpen()) {
        OptimizeCaseFromDialog(m_openDialogDir);
        return;
    }
    // A failure leaves the original in place.
    RunOnClosedCase([](const std::string &fileName) { return OptimizeCase(fileName); }, kOptimizeDone);
}

void TForm_Main::Action_FileSyncReplicaExecute()
{
    if (!MaintenanceCaseOpen())
        return;
    RunOnClosedCase(
        [this](const std::string &fileName) {
            CreateReplica(fileName, this);
            return false;
        },
        nullptr);
}

void TForm_Main::Action_WordIndexRebuildExecute()
{
    if (!MaintenanceCaseOpen())
        return;
    if (WarningBoxButtons(kRebuildQuestion, TMsgButtons::YesNo, 0) != TMsgResult::Yes)
        return;
    // A refusal, a cancel or a failure ends in the silent abort, after its own message.
    RunOnClosedCase(
        [](const std::string &fileName) {
            RebuildIndexOnCopy(fileName);
            return true;
        },
        kRebuildDone);
}

void TForm_Main::Action_WordIndexDeleteExecute()
{
    // A deleted word index is followed by the optimizer, as if chosen from the menu.
    if (MaintenanceCaseOpen())
        DeleteWordIndexCommand(*DataModule_Lintara, [this] { Action_ToolsCompactExecute(); });
}

void TForm_Main::Action_WordIndexIgnoreCaseExecute()
{
    if (MaintenanceCaseOpen())
        EditIgnoreWords(*DataModule_Lintara, this);
}

void TForm_Main::Action_WordIndexIgnoreDefaultExecute()
{
    EditDefaultIgnoreWords(this);
}

} // namespace lintara
