// The application's top-level window: the menus and toolbars, every command as
// an action made from the command tables, the pane layout, and opening and
// closing cases on behalf of the user. Each part of the window keeps its
// commands' table next to their handlers (UnitForm_MainCommands, _MainText,
// _MainSearch, _MainHighlights, _MainPrint, _MainMaintenance);
// UnitForm_MainActions makes the actions from the tables, places them in the
// menus and toolbars and runs the enabling rules.
#pragma once

#include "app/UnitForm_Case.h"
#include "platform/UnitComp_Icons.h"
#include "platform/UnitComp_TaskPane.h"
#include "print/UnitComp_BasePrintControl.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;

namespace lintara {

class TlnFormBehaviour;
class TNotifyLinkClient;
class TMainPrefStore;
class TForm_RecentCases;
class TForm_Text;
class TForm_SearchResults;
class TForm_Highlights;

// Print commands: the five reports of the File menu, in the order of their actions.
enum class TMainReport {
    Transcript,
    TranscriptCondensed,
    TranscriptHighlights,
    SearchReport,
    TranscriptListing,
    Concordance
};
// The action of a report for a tag (0 print, 1 preview, 2 PDF file, 3 PDF by e-mail).
std::string ReportAction(TMainReport report, int tag);

// The menus of the menu bar, in their order.
enum class TMainMenu { File, Edit, View, Format, Transcript, Highlight, Search, Tools, Help };

// What the enabling rules ask, taken once each time the actions are updated.
// A rule is one of these conditions; a command that needs a new one adds it here.
struct TCommandState {
    bool Always = true;
    bool CaseOpen = false;
    bool TranscriptShown = false;
    bool TextSelected = false;      // in the transcript window
    bool FindNextReady = false;     // a transcript shown and a find text to repeat
    bool Searched = false;          // the case session's search has run
    bool SearchHits = false;        // ... and found something
    bool HighlightRows = false;     // the highlight list has rows
    bool HighlightSelected = false; // ... and the focus, with rows selected
    bool WordSearchPane = false;    // the panes can be shown
    bool SearchResultsPane = false;
};

// A command's image: the desktop theme's symbol, else the toolkit's own
// (a QStyle::StandardPixmap); or one of the command symbols, in place of both.
struct TCommandImage {
    const char *ThemeName = nullptr;
    int Standard = -1;
    std::optional<TCommandIcon> CommandSymbol = std::nullopt;

    static TCommandImage Theme(const char *name, int standard = -1) { return {name, standard}; }
    static TCommandImage Symbol(TCommandIcon symbol) { return {nullptr, -1, symbol}; }
    static TCommandImage None() { return {}; }
};

// One command of the main window. Its id is its action's object name, by which
// tests, the script player, Customize, the saved toolbars and shortcuts find
// it: an id never changes.
struct TMainCommand {
    TMainMenu Menu; // Customize lists the commands menu by menu
    std::string Id;
    std::string Caption;
    std::string Hint; // the status tip; the tooltip adds the shortcut
    QKeySequence Shortcut;
    TCommandImage Image;
    std::function<void()> Run;
    bool TCommandState::*Enabled = nullptr;
    bool Checkable = false;
};

class TForm_Main : public QMainWindow, public ITaskPaneHost, public ICaseWindowHost, public IPrintPreviewHost {
public:
    // startParameter: the program's first command-line argument ("/quick", a
    // case file, or empty); acted on when the window is first shown.
    explicit TForm_Main(std::string startParameter = {}, QWidget *parent = nullptr);
    ~TForm_Main() override;

    bool DoOpenCase(const std::string &fileName);
    void DoCloseCase();
    void AfterCaseOpen();
    void ShowStartPane(bool force);
    void SetTitle(const std::string &text = {});
    // Runs every enabling rule.
    void UpdateActions();

    // ITaskPaneHost.
    TTaskPane *GetActivePane() override { return m_activePane; }
    void ShowTaskPane(TTaskPane *pane) override;
    QWidget *GetPaneParent() override;

    // ICaseWindowHost.
    void SetCaption(const std::string &title) override;
    void SetOutBarCaption(const std::optional<std::string> &text) override;
    void SetStatusTranscript(const std::string &text) override;
    void ReleaseOutBarButton() override;
    // The reader's place (UnitForm_MainPlace.cpp): every reload of the lists or
    // of the case takes it before and gives it back after.
    TReaderPlace RememberPlace() override;
    void RestorePlace(const TReaderPlace &place) override;
    void SetStatusCaret(const std::string &text);

    // IPrintPreviewHost.
    void PreviewClosed(QWidget *preview) override;
    void PreviewOpened(QWidget *preview) override;
    QWidget *GetHostForm() override { return this; }

    // The window's actions by name ("Action_FileNew", also the stand-ins and
    // submenu buttons the toolbars hold). A name the window does not know is
    // a mistake in the code: Act throws std::logic_error naming it.
    QAction *Act(const std::string &name) const;
    // Null for an unknown name: for names from the settings or the user.
    QAction *FindAction(const std::string &name) const;
    // The commands' actions, menu by menu.
    const std::vector<QAction *> &AllActions() const { return m_actionList; }
    // The command tables' entries, in the order of AllActions.
    const std::vector<TMainCommand> &Commands() const { return m_commands; }
    // The entry of a command (throws std::logic_error for an unknown id).
    const TMainCommand &Command(const std::string &id) const;
    // The entry an action was made from; null for any other action.
    const TMainCommand *CommandOf(const QAction *action) const;
    // Replaces a command's handler (tests stand in for its work).
    void SetActionHandler(const std::string &id, std::function<void()> handler);
    bool HasHandler(QAction *action) const;

    // Seams for the windows of later parts.
    void SetTranscriptWindow(ITranscriptWindow *window);
    ITranscriptWindow *TranscriptWindow() const { return Form_Case->TranscriptWindow(); }
    void SetWordSearchPane(TTaskPane *pane) { m_wordSearchPane = pane; }
    // The word search pane on the case session, its hits shown in the transcript window.
    void CreateWordSearchPane();
    void SetSearchResultsPane(TTaskPane *pane) { m_searchResultsPane = pane; }
    // Rows and focus of the highlight list, for the enabling rules.
    void SetHighlightState(std::function<int()> rowCount, std::function<bool()> focusedWithSelection);

    // Dialog folders (follow the user's choices).
    const std::string &OpenDialogDir() const { return m_openDialogDir; }
    const std::string &NewDialogDir() const { return m_newDialogDir; }
    void SetOpenDialogDir(const std::string &d) { m_openDialogDir = d; }
    void SetNewDialogDir(const std::string &d) { m_newDialogDir = d; }
    void SetImportDialogDir(const std::string &d) { m_importDialogDir = d; }
    void SetExportDialogDir(const std::string &d) { m_exportDialogDir = d; }

    bool FirstShowDone() const { return m_firstShowDone; }
    // Overrides the preference for the empty-case reminder (tests).
    void SetEmptyReminder(bool on) { m_emptyReminderOverride = on; }
    void BeginCustomizing();
    void EndCustomizing();
    // "Transcripts" panel: docked at the left of the top panel, or unpinned.
    bool TranscriptsPinned() const { return m_pinned; }
    void PinTranscripts();
    void UnpinTranscripts();
    void SetOutBarDown(bool down);

    // Toolbar layout and shortcuts in the settings.
    void SaveToolbarLayout();
    void LoadToolbarLayout();
    void SaveShortcuts();
    void LoadShortcuts();
    void ResetToolbars();
    // The default items of a toolbar (object names of actions, "-" for a separator).
    std::vector<std::string> DefaultToolbarItems(QToolBar *bar) const;
    void SetToolbarItems(QToolBar *bar, const std::vector<std::string> &items);
    std::vector<std::string> ToolbarItems(QToolBar *bar) const;
    std::vector<QToolBar *> Toolbars() const;

    // Puts the case files named by a drop: the first one is opened.
    void OpenDroppedFiles(const std::vector<std::string> &files);

    TForm_Case *Form_Case;
    TForm_RecentCases *Form_RecentCases;
    TForm_Text *Form_Text;
    TForm_SearchResults *Form_SearchResults = nullptr;

    QAction *Action_FileNew;
    QAction *Action_FileOpen;
    QAction *Action_FileClose;
    QAction *Action_FileExit;
    QAction *Action_EditCopyBtn;
    QAction *Action_SendToCVBtn;
    QAction *Action_ViewHighlights;
    QAction *Action_ViewTaskPane;

    QMenu *Menu_File;
    QMenu *Menu_RecentFiles;
    QMenu *Menu_Toolbars;
    QToolBar *ToolBar_Standard;
    QToolBar *ToolBar_Search;
    QToolBar *ToolBar_SearchPane;
    QToolButton *Button_Copy;
    QToolButton *Button_SendToCV;

    QWidget *Panel_OutBar;
    QToolButton *Button_OutBar;
    QWidget *Panel_Workspace;
    QWidget *Panel_Main;
    QWidget *Panel_Top;
    QWidget *Panel_Bottom;
    QSplitter *Splitter_Main;
    QSplitter *Splitter_Top;
    QFrame *Panel_Transcripts;
    QToolButton *Button_Pin;
    QWidget *Panel_Highlights;
    QSplitter *Splitter_TaskPane;
    QFrame *Panel_TaskPane;
    QLabel *Label_TaskHeader;
    QToolButton *Button_TaskMenu;
    QToolButton *Button_TaskClose;
    QMenu *Menu_TaskPanes;
    QWidget *Panel_TaskPaneClient;
    QLabel *StatusPanel_Transcript;
    QLabel *StatusPanel_Caret;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Reloads the case's lists when another program changed them.
    void ReloadChangedLists();

    // The command tables, one per part of the window, each in the file of its handlers.
    std::vector<TMainCommand> CaseCommands();        // UnitForm_MainCommands.cpp: File and Transcript
    std::vector<TMainCommand> WindowCommands();      // UnitForm_MainCommands.cpp: View, Tools, Help
    std::vector<TMainCommand> TextCommands();        // UnitForm_MainText.cpp: Edit and Format
    std::vector<TMainCommand> SearchCommands();      // UnitForm_MainSearch.cpp
    std::vector<TMainCommand> HighlightCommands();   // UnitForm_MainHighlights.cpp: with Send to Corvane
    std::vector<TMainCommand> PrintCommands();       // UnitForm_MainPrint.cpp: the reports
    std::vector<TMainCommand> MaintenanceCommands(); // UnitForm_MainMaintenance.cpp
    // A handler that runs a member function of this window.
    std::function<void()> Bind(void (TForm_Main::*handler)());

    // UnitForm_MainActions.cpp
    void CreateActions();
    void CreateMenus();
    void CreateToolbars();
    QAction *MakeAction(const TMainCommand &command);
    // An action that runs a command from another place (a toolbar's drop-down
    // button, a menu entry under its own caption); named, it is found by Act.
    void MakeStandIn(QAction *standIn, const std::string &command, const char *name = nullptr);
    void RepeatLast(QAction *button, QAction *command);
    // Runs the command a repeat-last button repeats.
    void TriggerRepeated(QAction *button);
    void FillRecentFiles();
    void FillTaskPaneMenu();

    // UnitForm_Main.cpp
    void CreatePanels();
    void FormFirstShow();
    void ApplyPrefStore(const TMainPrefStore &store);
    void TakePrefStore(TMainPrefStore &store) const;
    void ShowEmptyReminder();
    bool EmptyReminderOn() const;
    void TogglePanes(bool showTop);
    // Pane sizes wait until the main panel has been laid out.
    void ApplyPanelSizes();
    // Keeps the pane sizes while the panes are on show: closing the case hides them.
    void NotePanelSizes();

    // UnitForm_MainText.cpp: the transcript window and the commands it carries out.
    void CreateTranscriptWindow();
    void Action_EditFindNextExecute();

    // Print commands (UnitForm_MainPrint.cpp): one handler per report, the
    // destination given by the action that ran it.
    void Action_FilePrintTranscriptExecute(TPrintDestination destination);
    void Action_FilePrintTranscriptCondensedExecute(TPrintDestination destination);
    void Action_FilePrintConcordanceExecute(TPrintDestination destination);
    void Action_FilePrintTranscriptHighlightsExecute(TPrintDestination destination);
    void Action_FilePrintSearchReportExecute(TPrintDestination destination);
    void Action_FilePrintTranscriptListingExecute(TPrintDestination destination);
    void Action_TranscriptConcordanceExecute();

    // UnitForm_MainSearch.cpp
    void CreateSearchPanes();
    void RunAdvancedSearch(bool edit);
    void Action_SearchNewExecute();
    void Action_SearchEditExecute();
    void Action_SearchClearExecute();

    // UnitForm_MainCommands.cpp
    void Action_FileNewExecute();
    void Action_FileOpenExecute();
    void Action_FileCloseExecute();
    void Action_FileSynchronizeExecute();
    void Action_FileExitExecute();
    void Action_ViewTaskPaneExecute();
    void Action_ViewWordSearchExecute();
    void Action_ViewSearchResultsExecute();
    void Action_ViewHighlightsExecute();
    void Action_TranscriptImportExecute();
    void Action_TranscriptImportClipboardExecute();
    void Action_TranscriptRenameExecute();
    void Action_TranscriptDeleteExecute();
    void Action_TranscriptUpdateExecute();
    void Action_TranscriptExportExecute();
    void Action_TranscriptPropertiesExecute();
    void Action_ToolsCustomizeExecute();
    void Action_ToolsOptionsExecute();
    void Action_ToolsCiteCheckExecute();
    void Action_HelpContentsExecute();
    void Action_HelpLintara101Execute();
    void Action_HelpLintaraWhatsNewExecute();
    void Action_HelpExampleTillbrookExecute();
    void Action_HelpExampleCaseRefreshExecute();
    void Action_HelpWebUpdateExecute();
    void Action_HelpAboutExecute();
    std::vector<std::string> PromptImportFiles(bool multiple, const char *title);

    // Maintenance commands (UnitForm_MainMaintenance.cpp)
    // The optimizer as the follow-up of a deleted word index.
    void RegisterSortedWordsHook();
    // Closes the open case, runs the work on its file and opens it again at the
    // reader's place, whatever the outcome; the message follows when the work
    // says it succeeded.
    void RunOnClosedCase(const std::function<bool(const std::string &fileName)> &work, const char *doneMessage);
    // Opens the case again at the place; the start pane when it cannot be opened.
    void ReopenCase(const std::string &fileName, const TReaderPlace &place);
    void Action_ToolsCompactExecute();
    void Action_FileSyncReplicaExecute();
    void Action_WordIndexRebuildExecute();
    void Action_WordIndexDeleteExecute();
    void Action_WordIndexIgnoreCaseExecute();
    void Action_WordIndexIgnoreDefaultExecute();

    TlnFormBehaviour *m_lnForm;
    std::string m_startParameter;
    bool m_firstShow = true;
    bool m_firstShowDone = false;
    std::optional<bool> m_emptyReminderOverride;
    std::string m_openDialogDir, m_newDialogDir, m_importDialogDir, m_exportDialogDir;
    QPointer<QWidget> m_citeCheck; // the last cite check's window, while open
    QTimer *m_emptyReminderTimer;
    std::unique_ptr<TNotifyLinkClient> m_itemListClient;
    std::unique_ptr<TForm_Text> m_textOwner;
    TTaskPane *m_activePane = nullptr;
    TTaskPane *m_wordSearchPane = nullptr;
    TTaskPane *m_searchResultsPane = nullptr;
    QWidget *m_preview = nullptr;
    bool m_customizing = false;
    bool m_pinned = true;
    int m_panelTopHeight = 120;
    int m_panelTransWidth = 155;
    bool m_panelSizesPending = true;
    std::vector<TMainCommand> m_commands;
    std::vector<QAction *> m_actionList; // the commands' actions, as m_commands
    std::map<const QAction *, size_t> m_commandIndex;
    std::map<std::string, QAction *> m_actions; // every named action
    std::function<int()> m_highlightRows;
    std::function<bool()> m_highlightFocused;
    std::map<QToolBar *, std::vector<std::string>> m_defaultToolbarItems;
    std::vector<std::string> m_itemList; // the DDE item "ItemList"

    // Highlights and case-analysis commands
public:
    // The highlight list of the transcript on show; none without a data module.
    TForm_Highlights *Form_Highlights = nullptr;
    // The DDE item "ItemList": name and TranscriptID lines of the open case's transcripts.
    const std::vector<std::string> &ItemList() const { return m_itemList; }

private:
    // UnitForm_MainHighlights.cpp
    void CreateHighlightList();
    void Action_TranscriptDetailExecute() { TranscriptLinkBack(false); }
    void Action_TranscriptGoToCVExecute() { TranscriptLinkBack(true); }
    void SendToCorvane(bool update);
    // The link back of the shown transcript: its record's detail, or Corvane brought to it.
    void TranscriptLinkBack(bool goTo);
    bool HighlightListFocused() const;
};

// The main window while it exists.
TForm_Main *Form_Main();

// True while the key is held down (Shift, Control or Alt).
bool IsKeyDown(Qt::Key key);
// Replaces the keyboard's answer to IsKeyDown (tests); none restores it.
void SetKeyDownProbe(std::function<bool(Qt::Key)> probe);

// The tooltip of an action: its hint and its shortcut.
void RefreshActionTip(QAction *action);

// Runs a command from the event loop: a silent abort ends it quietly, any other
// failure is shown with its own message.
void RunCommand(const std::function<void()> &command);

} // namespace lintara
