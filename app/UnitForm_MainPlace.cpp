// The reader's place across reloads: the transcript on show with its rows in
// view and its selection, and the current search with its results pane and
// the hit chosen there. Whatever reloads the lists or closes and opens the
// case (another program's change, a rename, an import, the maintenance
// commands) takes the place first and gives it back here.
#include "app/UnitForm_Main.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_SearchResults.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Text.h"

#include <QTreeWidget>

#include <algorithm>

namespace lintara {

namespace {

bool PlaceCaseOpen()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

std::optional<THitPlace> HitPlaceOf(const QTreeWidgetItem *node)
{
    if (const TSearchHit *hit = TTreeViewResults::HitOf(node); hit && hit->Entry && hit->Entry->Transcript)
        return THitPlace{hit->Entry->Transcript->ID, hit->PageNum, hit->LineNum, hit->LinePos};
    if (const TSearchTranscript *entry = TTreeViewResults::TranscriptOf(node); entry && entry->Transcript)
        return THitPlace{entry->Transcript->ID, 0, 0, 0};
    return std::nullopt;
}

// Chooses the node of the hit without clicking it: the transcript window keeps its own place.
void SelectHitNode(QTreeWidget *tree, const THitPlace &place)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *transcript = tree->topLevelItem(i);
        const std::optional<THitPlace> of = HitPlaceOf(transcript);
        if (!of || of->TranscriptID != place.TranscriptID)
            continue;
        QTreeWidgetItem *chosen = transcript;
        for (int h = 0; place.Page && h < transcript->childCount(); ++h)
            if (HitPlaceOf(transcript->child(h)) == place) {
                chosen = transcript->child(h);
                transcript->setExpanded(true);
                break;
            }
        tree->setCurrentItem(chosen);
        tree->scrollToItem(chosen);
        return;
    }
}

} // namespace

TReaderPlace TForm_Main::RememberPlace()
{
    TReaderPlace place;
    if (!PlaceCaseOpen())
        return place;
    if (auto *text = dynamic_cast<TForm_Text *>(TranscriptWindow()); text && text->ShownTranscriptID()) {
        place.TranscriptID = text->ShownTranscriptID();
        place.TopRow = text->Viewer->FirstVisibleLine();
        place.SelStart = text->Viewer->SelStart();
        place.SelEnd = text->Viewer->SelEnd();
    }
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    if (search.IsDone())
        place.Search = WordsOfCriteria(DataModule_Lintara->Connection(), search.Criteria());
    if (Form_SearchResults) {
        place.ResultsShown = m_activePane == Form_SearchResults;
        if (!Form_SearchResults->ResultsChanging())
            place.Hit = HitPlaceOf(Form_SearchResults->ResultsTree->currentItem());
    }
    return place;
}

void TForm_Main::RestorePlace(const TReaderPlace &place)
{
    if (!PlaceCaseOpen())
        return;
    // The search first: choosing its hit must not move the reader.
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    if (place.Search && !search.IsDone() && Form_SearchResults) {
        // The hits point at the word list's entries.
        TWordList &words = DataModule_Lintara->WordList();
        if (words.NeedsRefresh())
            words.Load();
        TSearchCriteria criteria;
        if (CriteriaOfWords(DataModule_Lintara->Connection(), *place.Search, criteria)) {
            search.LoadCriteria(criteria);
            search.Search();
        }
        Form_SearchResults->RefreshTexts();
        if (place.Hit)
            SelectHitNode(Form_SearchResults->ResultsTree, *place.Hit);
    }
    if (place.ResultsShown && Form_SearchResults && m_activePane != Form_SearchResults)
        ShowTaskPane(Form_SearchResults);

    // A transcript no longer in the case leaves the reader where the list put them.
    QTreeWidgetItem *node = place.TranscriptID ? Form_Case->FindTranscriptNode(place.TranscriptID) : nullptr;
    if (!node)
        return;
    Form_Case->SelectTranscriptNode(node);
    auto *text = dynamic_cast<TForm_Text *>(TranscriptWindow());
    if (!text || text->ShownTranscriptID() != place.TranscriptID)
        return;
    TTranscriptViewer *viewer = text->Viewer;
    const int end = viewer->RowCount() > 0 ? viewer->LineEnd(viewer->RowCount() - 1) : 0;
    viewer->SelectRange(std::clamp(place.SelStart, 0, end), std::clamp(place.SelEnd, 0, end));
    viewer->ScrollToLine(place.TopRow);
    UpdateActions();
}

} // namespace lintara
