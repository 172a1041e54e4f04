// The highlight list of the transcript on show: one row per fact highlight
// (source, creation time stamp, first line), sorted by the clicked column,
// with navigation, removal and the link back to the linked Corvane fact.
// What it needs of the transcript window comes in through the callbacks, so
// the list also stands on its own.
#pragma once

#include "viewer/UnitCode_Highlights.h"

#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace lintara {

class ICorvane;
class TTranscriptData;

class TForm_Highlights : public QWidget {
public:
    explicit TForm_Highlights(TDataModule_Lintara &dm, QWidget *parent = nullptr);
    ~TForm_Highlights() override;

    // The transcript window's part: its transcript data, its range selection
    // and its viewer's ClearMarks.
    std::function<const TTranscriptData *()> CurrentTranscript;
    std::function<void(int pageStart, int lineStart, int lineEnd, int pageEnd)> SelectPageLines;
    std::function<void()> ClearMarks;
    // Corvane for the link back; by default the one of the settings.
    std::function<std::unique_ptr<ICorvane>()> CreateCorvane;

    void ClearHighlights();
    void RefreshHighlights();
    bool HasHighlights() const;
    bool HasSelection() const;
    void GoToFirst();
    void GoToLast();
    void GoToNext();
    void GoToPrior();
    void RemoveSelected();
    void RemoveAll();
    void ShowFactDetail();
    void GoToFact();

    const THighlightSortStates &SortStates() const { return m_sortStates; }
    void ClickColumn(int column);
    // The caption shown while the list is hidden.
    QString PanelCaption() const;

    QLabel *Panel_Caption;
    QTreeWidget *ListView_Highlights;
    QMenu *PopupMenu_Highlight;
    QAction *Action_HighlightRemove;
    QAction *Action_HighlightRemoveAll;
    QAction *Action_HighlightFactDetail;
    QAction *Action_HighlightFactGoTo;

private:
    void FillList();
    void SelectionChanged();
    void PickRow(int row);
    const TFactHighlight *HighlightOf(const QTreeWidgetItem *item) const;
    int SelectedRow() const;
    void ShowSortArrows();
    void LoadColumnStore();
    void SaveColumnStore() const;

    TDataModule_Lintara &m_dm;
    THighlightSortStates m_sortStates = kInitialHighlightSort;
    bool m_ignoreSelection = false;
};

} // namespace lintara
