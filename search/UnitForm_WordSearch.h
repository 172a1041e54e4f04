// The word search pane: every word of the case in alphabetical order, narrowed
// by what the user types, each word opening into its transcripts and hits.
// Clicking a hit shows it (through OnWordHitClick) and makes the word the
// current search.
#pragma once

#include "search/UnitComp_CaseTaskPane.h"
#include "search/UnitComp_WordListBox.h"

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPainter;
class QToolButton;

namespace lintara {

class TDataModule_Lintara;
class TWordList;
class TTranscriptList;

class TForm_WordSearch : public TTranscriptListTaskPane {
public:
    explicit TForm_WordSearch(QWidget *parent = nullptr);
    ~TForm_WordSearch() override;

    // The case session's lists and queries, and the case's search taking the
    // clicked word. The session must outlive the pane or be disconnected first.
    void ConnectSession(TDataModule_Lintara &session);
    void DisconnectSession();
    void SetWordList(TWordList *wordList);
    void SetTranscriptList(TTranscriptList *list);

    bool FilterEnabled() const;
    void SetFilterEnabled(bool enabled);
    bool ShowHitCounts() const;
    void SetShowHitCounts(bool show);

    void Activate() override;
    void EnsureLoaded();
    void TaskPaneNotify(int message) override;

    // The status line's text: empty when the current list has no words; why
    // not, when the word typed is on the ignore list.
    std::string StatusText() const;

    // "Set Hit Hint Time Out...": asks for the time-out and stores it.
    std::function<void()> OnEditHintTimeOut;

    QWidget *Panel_Top;
    QLineEdit *Edit_Search;
    QToolButton *Button_Options;
    QFrame *Bevel_Search;
    TWordListBox *WordListBox;
    QWidget *PaintBox_Status;
    QMenu *PopupMenu_Options;
    QAction *MenuItem_Filter;
    QAction *MenuItem_ShowHitCounts;
    QAction *MenuItem_HintTimeOut;

protected:
    void DoShowPane() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void WordListChanged();
    // Makes the word of a clicked hit the case's search.
    void ActiveWordChanged();
    void Edit_SearchChange();
    void MenuItem_FilterClick();
    void MenuItem_ShowHitCountsClick();
    void MenuItem_HintTimeOutClick();
    void UpdateStatusHeight();
    void PaintBox_StatusPaint(QPainter &painter);

    TWordList *m_wordList = nullptr;
    TTranscriptList *m_transcriptList = nullptr;
    TDataModule_Lintara *m_session = nullptr;
    TIndexSearch *m_search = nullptr;
    TNotifyLinkClient m_wordListLink;
    TNotifyLinkClient m_activeWordLink;
    // Why the word typed is in no list, when it is ignored; else empty.
    std::string m_ignoredText;
};

} // namespace lintara
