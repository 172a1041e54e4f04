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
constexpr int kHitImage = 24;

bool SearchCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

} // namespace

void TForm_Main::CreateSearchPanes()
{
    TCustomHitHintWindow::SetHideTimeOut(Preferences().HitHintHideTimeOut);
    Form_SearchResults = new TForm_SearchResults(Panel_TaskPaneClient);
    Form_SearchResults->hide();
    SetSearchResultsPane(Form_SearchResults);

    std::vector<QIcon> images(kHitImage + 1);
    images[kTranscriptImage] = style()->standardIcon(QStyle::SP_FileIcon);
    images[kHitImage] = style()->standardIcon(QStyle::SP_ArrowRight);
    Form_SearchResults->SetImageList(std::move(images));
    Form_SearchResults->SetTranscriptImageIndex(kTranscriptImage);
    Form_SearchResults->SetHitImageIndex(kHitImage);
    Form_SearchResults->SetOnTranscriptClick([this](const std::string &wordText, int transcriptID) {
        RunCommand([&] { Form_Case->OnTranscriptClick(Form_SearchResults->ResultsTree, wordText, transcriptID); });
    });
    Form_SearchResults->SetOnWordHitClick(
        [this](const std::string &wordText, int transcriptID, int pageNum, int lineNum, int linePos) {
            RunCommand([&] {
                Form_Case->OnWordHitClick(Form_SearchResults->ResultsTree, wordText, transcriptID, pageNum, lineNum,
                                          linePos);
            });
        });
    Form_SearchResults->SetOnWordHitHint([](int transcriptID, int lineIndex) {
        return SearchCaseOpen() ? DataModule_Lintara->OnWordHitHint(transcriptID, lineIndex) : std::string();
    });
    Form_SearchResults->DockToolBar(ToolBar_SearchPane);
    if (DataModule_Lintara)
        Form_SearchResults->SetSearch(&DataModule_Lintara->IndexSearch());

    SetHandler(Act("Action_SearchNew"), [this] { Action_SearchNewExecute(); });
    SetHandler(Act("Action_SearchEdit"), [this] { Action_SearchEditExecute(); });
    SetHandler(Act("Action_SearchHitFirst"), [this] { Form_SearchResults->GoToFirstHit(); });
    SetHandler(Act("Action_SearchHitPrior"), [this] { Form_SearchResults->GoToPriorHit(); });
    SetHandler(Act("Action_SearchHitNext"), [this] { Form_SearchResults->GoToNextHit(); });
    SetHandler(Act("Action_SearchHitLast"), [this] { Form_SearchResults->GoToLastHit(); });
    SetHandler(Act("Action_SearchResultsCollapse"), [this] { Form_SearchResults->CollapseAll(); });
    SetHandler(Act("Action_SearchResultsExpand"), [this] { Form_SearchResults->ExpandAll(); });
}

void TForm_Main::RunAdvancedSearch(bool edit)
{
    if (!SearchCaseOpen())
        return;
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    bool searched = false;
    try {
        searched = edit ? EditSearch(search) : NewSearch(search);
    } catch (...) {
        Form_SearchResults->RefreshTexts();
        throw;
    }
    // A search that ends as it began (no hits before and after) sends no change.
    Form_SearchResults->RefreshTexts();
    if (searched) {
        ShowTaskPane(Form_SearchResults);
        Form_SearchResults->GoToFirstHit();
    }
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

} // namespace lintara
