// The transcript window: the transcript on show in a transcript viewer under
// a header strip, the status and page labels, the copy commands, go to, find,
// the viewer font, export, and the marks of the current search's hits. The
// main window docks it, routes its commands here and fills in the hooks.
#pragma once

#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TranscriptData.h"
#include "viewer/UnitCode_TextWindow.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QMenu;

namespace lintara {

class ICorvane;
class TForm_Find;
class TForm_ViewerFont;
class TSearchTranscriptList;
class TTranscriptViewer;
struct TFactHighlight;
struct TFindState;
struct TSearchTranscript;
struct TSendToCorvaneResult;

class TForm_Text : public QWidget, public ITranscriptWindow {
public:
    explicit TForm_Text(QWidget *parent = nullptr);
    ~TForm_Text() override;

    // ITranscriptWindow.
    QWidget *Widget() override { return this; }
    int ShownTranscriptID() const override { return m_loaded ? m_data.TranscriptID() : 0; }
    std::string ShownTranscriptName() const override { return m_loaded ? m_data.Name() : std::string(); }
    void LoadTranscript(int transcriptID) override { ShowTranscript(transcriptID); }
    void ClearTranscript() override { ShowNoTranscript(); }
    void GoToPageLine(int pageNum, int lineNum) override;
    void SelectPageLines(int pageStart, int lineStart, int pageEnd, int lineEnd) override;
    bool HasSelection() const override;
    const TTranscriptData *ShownTranscript() const override { return m_loaded ? &m_data : nullptr; }
    bool SelectedRows(int &firstLine, int &lastLine, std::string &selectedText) const override;
    void RefreshHighlights() override;
    void ExportTo(const std::string &fileName, int format) override { ExportTranscript(fileName, format); }
    void FocusHeader() override;

    void ShowTranscript(int transcriptID);
    void ShowNoTranscript();
    bool Loaded() const { return m_loaded; }
    // -1 when none is loaded.
    int CurrentTranscriptID() const { return m_data.TranscriptID(); }
    const std::string &CurrentTranscriptName() const { return m_data.Name(); }

    // The selection's page-and-line citation and the copy texts.
    std::string Citation() const;
    std::string PlainText() const;
    std::string PageLineText() const;
    std::string SourceLinkText() const;
    // The selection cited as a brief cites it: "Castellane Dep. 17:13-15".
    std::string BriefCitation() const;
    // The selected text followed by "(<brief citation>)".
    std::string CitedText() const;
    void CopyPlain();
    void CopyPageLine();
    void CopySourceLink();
    void CopyWithCitation();

    // Sends the selection, widened to whole words, to Corvane as a new fact or
    // as an update of its current fact; the highlights are refreshed when
    // Corvane stored it.
    TSendToCorvaneResult SendToCorvane(ICorvane &corvane, bool update, bool includePgLn);

    void GoToDialog();
    void SetHighlightRows(TFactHighlight &highlight) const;
    void ChooseFont();
    void ExportTranscript(const std::string &fileName, int format);
    void FocusViewer();
    bool HandleMacro(const std::string &, const std::string &) { return false; }

    // Find: the shared state (kept by the case window), the Find command, Find
    // Next, and the modeless dialog while it is open.
    void SetFindState(TFindState *state) { m_find = state; }
    TFindState *FindState() const { return m_find; }
    void FindDialog();
    void FindNext();
    TForm_Find *FindForm() const;
    void CloseFindDialog();

    // The current search's results, whose hits are marked; followed through
    // their notifications. Not owned.
    void SetSearchResults(TSearchTranscriptList *results);
    const TSearchTranscript *HitEntry() const { return m_hitEntry; }
    // The viewer's question for the next hit on a row (1-based position).
    bool OnGetWordHit(int row, int &hitPos, int &hitLength) const;

    // What the main window fills in.
    std::function<void(const std::string &)> OnStatusText;           // the status bar's caret panel
    std::function<void()> OnSelectionChanged;                        // enabling of the commands
    std::function<std::vector<int>()> TranscriptOrder;               // the case window's list
    std::function<void(int)> ShowListedTranscript;                   // show it through the case window
    std::function<void(bool, bool)> OnFindOptions;                   // match case, whole word chosen
    std::function<void(const QFont &, const QColor &)> OnFontChosen; // into the font store
    std::function<void()> OnRefreshHighlightList;                    // the highlight list's refresh
    std::function<void()> OnClearHighlightList;

    void SetViewerFont(const QFont &font);
    static QFont DefaultViewerFont();
    // The colour of the viewer's text.
    void SetViewerColor(const QColor &color);
    QColor ViewerColor() const;

    QFrame *Panel_Main;
    QLabel *Label_Caption;
    QFrame *Panel_Header;
    QLabel *Label_NameCaption;
    QLabel *Label_IDCaption;
    QLabel *Label_Name;
    QLabel *Label_ID;
    QLabel *Label_PageNum;
    QLabel *Label_PageRange;
    TTranscriptViewer *Viewer;
    QMenu *PopupMenu_Edit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ClearHeader();
    void ShowCaption(const QString &caption);
    void UpdateStatus();
    void UpdatePagesInView();
    void UpdateHeaderColours();
    void TakeSearchResults();
    void DropSearchResults();
    bool SearchFrom(int start);
    void MatchFound(int position, int length);

    TTranscriptData m_data;
    bool m_loaded = false;
    TFindState *m_find = nullptr;
    QPointer<TForm_Find> m_findForm;
    QPointer<TForm_ViewerFont> m_fontDialog;
    TSearchTranscriptList *m_results = nullptr; // followed
    TSearchTranscriptList *m_hitList = nullptr; // current
    const TSearchTranscript *m_hitEntry = nullptr;
    TNotifyLinkClient m_resultsChanged;
    TNotifyLinkClient m_resultsChanging;
    QMetaObject::Connection m_focusConnection;
};

} // namespace lintara
