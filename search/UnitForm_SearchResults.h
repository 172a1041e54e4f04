// The search results pane: the current search's results as a tree of
// transcripts and their hits, the hit navigation the main window's search
// commands run, hit hints, and a strip that states the search in words.
#pragma once

#include "search/UnitComp_CaseTaskPane.h"
#include "search/UnitComp_HitHintWindow.h"
#include "store/UnitCode_NotifyLink.h"

#include <QIcon>
#include <QTreeWidget>

#include <functional>
#include <vector>

class QToolBar;

namespace lintara {

class TIndexSearch;
class TForm_SearchResults;
struct TSearchHit;
struct TSearchTranscript;

// Transcript nodes hold their TSearchTranscript, hit nodes (the nodes with a
// parent) their TSearchHit.
class TTreeViewResults : public QTreeWidget {
public:
    TTreeViewResults(TForm_SearchResults &pane, QWidget *parent);

    TTranscriptClickEvent OnTranscriptClick;
    TWordHitClickEvent OnWordHitClick;
    TWordHitHintEvent OnWordHitHint;

    static TSearchTranscript *TranscriptOf(const QTreeWidgetItem *node);
    static TSearchHit *HitOf(const QTreeWidgetItem *node);
    // Reports a node as clicked: a hit to OnWordHitClick, a transcript to OnTranscriptClick.
    void ClickNode(QTreeWidgetItem *node);
    // The rectangle of a node's label, in viewport coordinates.
    QRect NodeTextRect(QTreeWidgetItem *node);
    // A node's label as painted: a transcript's name may be cut, never its count.
    QString NodeShownText(QTreeWidgetItem *node);
    THitHintController &HintController() { return *m_hints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool GetHint(const QPoint &pos, THitHintInfo &info);

    TForm_SearchResults &m_pane;
    THitHintController *m_hints;
};

// The description strip under the tree.
class TSearchDescStrip : public QWidget {
public:
    TSearchDescStrip(TForm_SearchResults &pane, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TForm_SearchResults &m_pane;
};

class TForm_SearchResults : public TTranscriptListTaskPane {
public:
    explicit TForm_SearchResults(QWidget *parent = nullptr);
    ~TForm_SearchResults() override;

    // Follows the search's results from now on (none: an empty pane).
    void SetSearch(TIndexSearch *search);
    TIndexSearch *Search() const { return m_search; }

    // Each ends by selecting a hit and clicking it, or beeps when there is none.
    void GoToFirstHit();
    void GoToLastHit();
    void GoToNextHit();
    void GoToPriorHit();
    void CollapseAll();
    void ExpandAll();

    void SetImageList(std::vector<QIcon> images);
    void SetHitImageIndex(int index) { m_hitImageIndex = index; }
    void SetTranscriptImageIndex(int index) { m_transcriptImageIndex = index; }
    int HitImageIndex() const { return m_hitImageIndex; }
    int TranscriptImageIndex() const { return m_transcriptImageIndex; }
    void SetOnTranscriptClick(TTranscriptClickEvent handler) { ResultsTree->OnTranscriptClick = std::move(handler); }
    void SetOnWordHitClick(TWordHitClickEvent handler) { ResultsTree->OnWordHitClick = std::move(handler); }
    void SetOnWordHitHint(TWordHitHintEvent handler) { ResultsTree->OnWordHitHint = std::move(handler); }
    // Docks the main window's "Search Pane" toolbar as a whole row at the top.
    void DockToolBar(QToolBar *bar);

    // The information beep of the navigation (tests count it); none restores the toolkit's.
    static void SetBeepHook(std::function<void()> beep);

    // Rebuilds the tree from the results (they are notified through the search).
    void Rebuild();
    // Repaints the empty-pane text and the strip for the search's state: a
    // search that changes state without changing its results sends no change.
    void RefreshTexts();
    // The text painted in the pane while the tree is empty.
    QString EmptyText() const;
    // The strip's text, and whether its collapsed line had to be cut.
    QString DescriptionText() const;
    bool DescriptionCut() const { return m_descriptionCut; }
    bool DescriptionExpanded() const { return m_descriptionExpanded; }
    // True between the results' OnChanging and OnChanged: the nodes may point
    // at freed hits, so they are not clicked, navigated or hinted.
    bool ResultsChanging() const { return m_resultsChanging; }

    void TaskPaneNotify(int message) override;
    void Activate() override;

    TTreeViewResults *ResultsTree;
    TSearchDescStrip *PaintBox_SearchDesc;
    QWidget *dxBarDockControl;

    void PaintBox_SearchDescClick();
    void PaintBox_SearchDescPaint(QPainter &painter);
    // Lays the strip out for its text and width (its height follows the text).
    void LayoutDescription();

private:
    QIcon Image(int index) const;
    void SelectAndClick(QTreeWidgetItem *node);
    void Beep();

    TIndexSearch *m_search = nullptr;
    TNotifyLinkClient m_resultsLink;
    TNotifyLinkClient m_resultsChangingLink;
    bool m_resultsChanging = false;
    std::vector<QIcon> m_images;
    int m_hitImageIndex = -1;
    int m_transcriptImageIndex = -1;
    bool m_descriptionExpanded = false;
    bool m_descriptionCut = false;
    QString m_descriptionShown; // the text as drawn (cut or whole)
};

} // namespace lintara
