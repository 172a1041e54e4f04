// The maintenance commands of the File and Tools menus: the case optimizer,
// replicas, and the word index with its ignore lists. Work on the open case's
// file runs with the case closed: remember the file, close, work, open again.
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

bool MaintenanceCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

} // namespace

void TForm_Main::CreateMaintenanceCommands()
{
    auto wire = [this](const char *name, void (TForm_Main::*handler)()) {
        SetHandler(Act(name), [this, handler] { (this->*handler)(); });
    };
    wire("Action_ToolsCompact", &TForm_Main::Action_ToolsCompactExecute);
    wire("Action_FileSyncReplica", &TForm_Main::Action_FileSyncReplicaExecute);
    wire("Action_WordIndexRebuild", &TForm_Main::Action_WordIndexRebuildExecute);
    wire("Action_WordIndexDelete", &TForm_Main::Action_WordIndexDeleteExecute);
    wire("Action_WordIndexIgnoreCase", &TForm_Main::Action_WordIndexIgnoreCaseExecute);
    wire("Action_WordIndexIgnoreDefault", &TForm_Main::Action_WordIndexIgnoreDefaultExecute);
    // A deleted word index is followed by the optimizer, as if chosen from the menu.
    RegisterCaseOptimizerCommand([this] {
        if (Form_Main() == this)
            Action_ToolsCompactExecute();
    });
}

void TForm_Main::RunOnClosedCase(const std::function<void(const std::string &fileName)> &work, bool reopenOnFailure)
{
    // A copy: closing the case clears the session's name.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::string fileName = DataModule_Lintara->CaseFileName();
    DoCloseCase();
    try {
        work(fileName);
    } catch (...) {
        if (reopenOnFailure)
            DoOpenCase(fileName);
        throw;
    }
    DoOpenCase(fileName);
}

void TForm_Main::Action_ToolsCompactExecute()
{
    if (!MaintenanceCaseOpen()) {
        OptimizeCaseFromDialog(m_openDialogDir);
        return;
    }
    // The case comes back whatever the optimizer's outcome: a failure leaves the original in place.
    RunOnClosedCase([](const std::string &fileName) { OptimizeCase(fileName); }, true);
}

void TForm_Main::Action_FileSyncReplicaExecute()
{
    if (!MaintenanceCaseOpen())
        return;
    RunOnClosedCase([this](const std::string &fileName) { CreateReplica(fileName, this); }, true);
}

void TForm_Main::Action_WordIndexRebuildExecute()
{
    if (!MaintenanceCaseOpen())
        return;
    if (WarningBoxButtons(kRebuildQuestion, TMsgButtons::YesNo, 0) != TMsgResult::Yes)
        return;
    // A cancel or a failure ends in the silent abort: the case stays closed.
    RunOnClosedCase([](const std::string &fileName) { RebuildIndexOnCopy(fileName); }, false);
}

void TForm_Main::Action_WordIndexDeleteExecute()
{
    if (MaintenanceCaseOpen())
        DeleteWordIndexCommand(*DataModule_Lintara);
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
