// The Search menu's commands and the search results pane: the case session's
// search is the current search; the pane shows it, and a hit chosen in it is
// shown by the case window in the transcript window.
#include "app/UnitCode_Preferences.h"
#include "app/UnitCode_SearchCommands.h"
#include "app/UnitForm_Main.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_SearchResults.h"
#include "store/UnitDataModule_Lintara.h"

#include <QAction>
#include <QApplication>
#include <QStyle>
#include <QToolBar>

namespace lintara {

namespace {

// The main image list's places of the two kinds of result node.
constexpr int kTranscriptImage = 0;
// The image vector is sized kHitImage + 1, which is 25. Only slots 0 and 24 get icons; the rest
// stay empty.
constexpr int kHitImage = 24;

bool SearchCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

} // namespace

void TForm_Main::CreateSearchPanes()
{
    // The hint window's hide timeout comes from the preferences and is set before the pane is
    // made.
    TCustomHitHintWindow::SetHideTimeOut(Preferences().HitHintHideTimeOut);
    Form_SearchResults = new TForm_SearchResults(Panel_TaskPaneClient);
    // The pane stays hidden until ShowTaskPane brings it forward.
    Form_SearchResults->hide();
    SetSearchResultsPane(Form_SearchResults);

    std::vector<QIcon> images(kHitImage + 1);
    images[kTranscriptImage] = style()->standardIcon(QStyle::SP_FileIcon);
    images[kHitImage] = style()->standardIcon(QStyle::SP_ArrowRight);
    // The list is moved into the pane; the two index calls that follow tell it which slot goes
    // with each kind of node.
    Form_SearchResults->SetImageList(std::move(images));
    Form_SearchResults->SetTranscriptImageIndex(kTranscriptImage);
    Form_SearchResults->SetHitImageIndex(kHitImage);
    Form_SearchResults->SetOnTranscriptClick([this](const std::string &wordText, int transcriptID) {
        // A transcript node clicked in the results goes to the case window, which shows that
        // transcript. RunCommand wraps the call.
        RunCommand([&] { Form_Case->OnTranscriptClick(Form_SearchResults->ResultsTree, wordText, transcriptID); });
    });
    Form_SearchResults->SetOnWordHitClick(
        [this](const std::string &wordText, int transcriptID, int pageNum, int lineNum, int linePos) {
            RunCommand([&] {
                // A hit node carries page, line and position so that the case window can show that
                // exact hit in the transcript window.
                Form_Case->OnWordHitClick(Form_SearchResults->ResultsTree, wordText, transcriptID, pageNum, lineNum,
                                          linePos);
            });
        });
    Form_SearchResults->SetOnWordHitHint([](int transcriptID, int lineIndex) {
        // With no open case the hint is an empty string, and the data module is not touched.
        return SearchCaseOpen() ? DataModule_Lintara->OnWordHitHint(transcriptID, lineIndex) : std::string();
    });
    Form_SearchResults->DockToolBar(ToolBar_SearchPane);
    // Without a data module the pane gets no search to show.
    if (DataModule_Lintara)
        Form_SearchResults->SetSearch(&DataModule_Lintara->IndexSearch());
}

std::vector<TMainCommand> TForm_Main::SearchCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    using SP = QStyle::StandardPixmap;
    // The results pane exists once the window is made; its commands wait for a search with hits.
    auto pane = [this](void (TForm_SearchResults::*command)()) {
        // Holds the address of the member, so the pane pointer is read when the command runs. The
        // table can therefore be built before CreateSearchPanes.
        return [pane = &Form_SearchResults, command] { ((*pane)->*command)(); };
    };
    return {
        {M::Search, "Action_SearchNew", "Advanced Search...", "Advanced Search", Qt::CTRL | Qt::Key_S,
         I::Symbol(TCommandIcon::AdvancedSearch), Bind(&TForm_Main::Action_SearchNewExecute), &S::CaseOpen},
        {M::Search, "Action_SearchEdit", "Edit Search...", "Edit Search", K(), I::Theme("edit-find-replace"),
         Bind(&TForm_Main::Action_SearchEditExecute), &S::Searched},
        {M::Search, "Action_SearchClear", "Clear Search", "Clear the current search", K(), I::Theme("edit-clear"),
         Bind(&TForm_Main::Action_SearchClearExecute), &S::Searched},
        {M::Search, "Action_SearchHitFirst", "Go to First Hit", "Go to First Hit", Qt::CTRL | Qt::Key_F4,
         I::Theme("go-top", SP::SP_MediaSkipBackward), pane(&TForm_SearchResults::GoToFirstHit), &S::SearchHits},
        {M::Search, "Action_SearchHitPrior", "Go to Prior Hit", "Go to Prior Hit", Qt::Key_F4,
         I::Theme("go-up", SP::SP_ArrowUp), pane(&TForm_SearchResults::GoToPriorHit), &S::SearchHits},
        {M::Search, "Action_SearchHitNext", "Go to Next Hit", "Go to Next Hit", Qt::Key_F5,
         I::Theme("go-down", SP::SP_ArrowDown), pane(&TForm_SearchResults::GoToNextHit), &S::SearchHits},
        {M::Search, "Action_SearchHitLast", "Go to Last Hit", "Go to Last Hit", Qt::CTRL | Qt::Key_F5,
         I::Theme("go-bottom", SP::SP_MediaSkipForward), pane(&TForm_SearchResults::GoToLastHit), &S::SearchHits},
        {M::Search, "Action_SearchResultsCollapse", "Collapse Search Results", "Collapse Search Results", K(),
         I::Symbol(TCommandIcon::CollapseAll), pane(&TForm_SearchResults::CollapseAll), &S::SearchHits},
        {M::Search, "Action_SearchResultsExpand", "Expand Search Results", "Expand Search Results", K(),
         I::Symbol(TCommandIcon::ExpandAll), pane(&TForm_SearchResults::ExpandAll), &S::SearchHits},
    };
}

void TForm_Main::RunAdvancedSearch(bool edit)
{
    if (!SearchCaseOpen())
        return;
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    bool searched = false;
    try {
        // Each call reports whether a search ran; edit picks which dialog the search goes through.
        searched = edit ? EditSearch(search) : NewSearch(search);
    } catch (...) {
        // A failing search still refreshes the pane so it matches the session's search, then the
        // failure goes on to the caller.
        Form_SearchResults->RefreshTexts();
        throw;
    }
    // A search that ends as it began (no hits before and after) sends no change.
    Form_SearchResults->RefreshTexts();
    // The pane comes forward and jumps to the first hit only after a search that ran.
    if (searched) {
        ShowTaskPane(Form_SearchResults);
        Form_SearchResults->GoToFirstHit();
    }
    // Brings the Searched and SearchHits based commands in line with the new search.
    UpdateActions();
}

void TForm_Main::Action_SearchNewExecute()
{
    RunAdvancedSearch(false);
}

void TForm_Main::Action_SearchEditExecute()
{
    RunAdvancedSearch(true);
}

void TForm_Main::Action_SearchClearExecute()
{
    // Clearing needs an open case, but the pane is refreshed either way, as long as it exists.
    if (SearchCaseOpen())
        DataModule_Lintara->IndexSearch().Clear();
    if (Form_SearchResults)
        Form_SearchResults->RefreshTexts();
}

} // namespace lintara
