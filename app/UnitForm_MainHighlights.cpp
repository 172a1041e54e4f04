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
#include <QStyle>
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
}

// The highlight list's commands and Send to Corvane. The link back of the
// shown transcript is a Transcript command: its entry is in the case table.
std::vector<TMainCommand> TForm_Main::HighlightCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    using SP = QStyle::StandardPixmap;
    // Without a data module there is no list, and no case to enable its commands.
    auto list = [this](void (TForm_Highlights::*command)()) {
        return [list = &Form_Highlights, command] {
            if (*list)
                ((*list)->*command)();
        };
    };
    return {
        {M::Highlight, "Action_HighlightFirst", "Go to First", "", Qt::CTRL | Qt::Key_F7, I::Theme("go-first"),
         list(&TForm_Highlights::GoToFirst), &S::HighlightRows},
        {M::Highlight, "Action_HighlightPrior", "Go to Prior", "", Qt::Key_F7, I::Theme("go-previous"),
         list(&TForm_Highlights::GoToPrior), &S::HighlightRows},
        {M::Highlight, "Action_HighlightNext", "Go to Next", "", Qt::Key_F8, I::Theme("go-next"),
         list(&TForm_Highlights::GoToNext), &S::HighlightRows},
        {M::Highlight, "Action_HighlightLast", "Go to Last", "", Qt::CTRL | Qt::Key_F8, I::Theme("go-last"),
         list(&TForm_Highlights::GoToLast), &S::HighlightRows},
        {M::Highlight, "Action_HighlightRemove", "Remove", "", K(), I::Theme("list-remove"),
         list(&TForm_Highlights::RemoveSelected), &S::HighlightSelected},
        {M::Highlight, "Action_HighlightRemoveAll", "Remove All", "", K(), I::Theme("edit-clear-all"),
         list(&TForm_Highlights::RemoveAll), &S::HighlightSelected},
        {M::Highlight, "Action_HighlightFactDetail", "Linked Corvane Fact Detail...", "Linked Corvane Fact Detail", K(),
         I::None(), list(&TForm_Highlights::ShowFactDetail), &S::HighlightSelected},
        {M::Highlight, "Action_HighlightFactGoTo", "Go to Linked Corvane Fact", "Go to Linked Corvane Fact", K(),
         I::None(), list(&TForm_Highlights::GoToFact), &S::HighlightSelected},
        {M::Tools, "Action_SendToCVInsert", "CV Insert", "Insert new Corvane fact", Qt::CTRL | Qt::Key_I,
         I::Theme("list-add", SP::SP_ArrowForward), [this] { SendToCorvane(false); }, &S::TextSelected},
        {M::Tools, "Action_SendToCVUpdate", "CV Update", "Update current Corvane fact", Qt::CTRL | Qt::Key_U,
         I::Theme("document-save"), [this] { SendToCorvane(true); }, &S::TextSelected},
        // The toolbar's drop-down button: it runs whichever send ran last.
        {M::Tools, "Action_SendToCVBtn", "Send to CV", "", K(), I::Theme("mail-forward", SP::SP_ArrowForward),
         [this] { TriggerRepeated(Action_SendToCVBtn); }, &S::TextSelected},
    };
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
