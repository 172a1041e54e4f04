// The highlight list in the main window and the case-analysis commands: the
// list follows the transcript on show, a row chosen in it selects its passage
// in the transcript window, and the commands send the selection to Corvane,
// walk and remove the highlights, and lead back to the linked facts and
// records in Corvane.
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "corvane/UnitCode_Corvane.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitCode_Highlights.h"
#include "viewer/UnitCode_SendToCorvane.h"
#include "viewer/UnitForm_Highlights.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QTreeWidget>

namespace lintara {

namespace {

bool HighlightCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

const char *kNoCorvaneCase = "Corvane is not installed: no Corvane case is chosen in the settings.\n\nDo you want to "
                             "choose or create a Corvane case now?";

} // namespace

void TForm_Main::CreateHighlightList()
{
    if (!DataModule_Lintara)
        return;
    Form_Highlights = new TForm_Highlights(*DataModule_Lintara, Panel_Highlights);
    Panel_Highlights->layout()->addWidget(Form_Highlights);

    Form_Highlights->CurrentTranscript = [this] { return Form_Text->ShownTranscript(); };
    Form_Highlights->SelectPageLines = [this](int pageStart, int lineStart, int lineEnd, int pageEnd) {
        Form_Text->SelectPageLines(pageStart, lineStart, pageEnd, lineEnd);
    };
    Form_Highlights->ClearMarks = [this] {
        Form_Text->Viewer->ClearMarks();
        Form_Text->Viewer->viewport()->update();
    };
    // The transcript window loads, clears and refreshes the list with the transcript it shows.
    // The hooks go quiet once the main window is being destroyed (Form_Highlights none).
    Form_Text->OnRefreshHighlightList = [this] {
        if (Form_Highlights) {
            Form_Highlights->RefreshHighlights();
            UpdateActions();
        }
    };
    Form_Text->OnClearHighlightList = [this] {
        if (Form_Highlights) {
            Form_Highlights->ClearHighlights();
            UpdateActions();
        }
    };

    QTreeWidget *list = Form_Highlights->ListView_Highlights;
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (Form_Highlights)
            UpdateActions();
    });
    // Remove and the link back need the list's focus.
    connect(qApp, &QApplication::focusChanged, this, [this, list](QWidget *old, QWidget *now) {
        if (Form_Highlights && (old == list || now == list))
            UpdateActions();
    });
    connect(Form_Highlights->PopupMenu_Highlight, &QMenu::aboutToHide, this, [this] {
        if (Form_Highlights)
            UpdateActions();
    });
    SetHighlightState(
        [this] { return Form_Highlights ? Form_Highlights->ListView_Highlights->topLevelItemCount() : 0; },
        [this] { return HighlightListFocused(); });

    SetHandler(Act("Action_SendToCVInsert"), [this] { SendToCorvane(false); });
    SetHandler(Act("Action_SendToCVUpdate"), [this] { SendToCorvane(true); });
    SetHandler(Act("Action_HighlightFirst"), [this] { Form_Highlights->GoToFirst(); });
    SetHandler(Act("Action_HighlightPrior"), [this] { Form_Highlights->GoToPrior(); });
    SetHandler(Act("Action_HighlightNext"), [this] { Form_Highlights->GoToNext(); });
    SetHandler(Act("Action_HighlightLast"), [this] { Form_Highlights->GoToLast(); });
    SetHandler(Act("Action_HighlightRemove"), [this] { Form_Highlights->RemoveSelected(); });
    SetHandler(Act("Action_HighlightRemoveAll"), [this] { Form_Highlights->RemoveAll(); });
    SetHandler(Act("Action_HighlightFactDetail"), [this] { Form_Highlights->ShowFactDetail(); });
    SetHandler(Act("Action_HighlightFactGoTo"), [this] { Form_Highlights->GoToFact(); });
    SetHandler(Act("Action_TranscriptDetail"), [this] { TranscriptLinkBack(false); });
    SetHandler(Act("Action_TranscriptGoToCV"), [this] { TranscriptLinkBack(true); });
}

bool TForm_Main::HighlightListFocused() const
{
    return Form_Highlights && Form_Highlights->ListView_Highlights->hasFocus() && Form_Highlights->HasSelection();
}

void TForm_Main::SendToCorvane(bool update)
{
    if (!HighlightCaseOpen() || !Form_Text->HasSelection())
        return;
    // The first send of a new user: Options, on the page where the case is chosen.
    if (CorvaneCaseFile().empty()) {
        if (!ConfirmYesNo(kNoCorvaneCase))
            return;
        ShowOptions(this, TOptionsPage::Corvane);
        if (CorvaneCaseFile().empty() || !HighlightCaseOpen() || !Form_Text->HasSelection())
            return;
    }
    std::unique_ptr<ICorvane> corvane = CreateCorvane();
    Form_Text->SendToCorvane(*corvane, update, Preferences().IncludePgLn);
}

void TForm_Main::TranscriptLinkBack(bool goTo)
{
    if (!HighlightCaseOpen() || !Form_Text->Loaded())
        return;
    const int transcriptID = Form_Text->CurrentTranscriptID();
    std::unique_ptr<ICorvane> corvane = CreateCorvane();
    const auto handle = static_cast<std::uintptr_t>(winId());
    if (goTo)
        GoToLinkedRecord(*corvane, kCvRecordLinkedSource, transcriptID, kTranscriptRecordNotFound, handle);
    else
        ShowLinkedRecordDetail(*corvane, kCvRecordLinkedSource, transcriptID, kTranscriptRecordNotFound, handle);
}

} // namespace lintara
