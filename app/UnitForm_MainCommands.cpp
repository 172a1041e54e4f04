// The commands the main window carries out itself: the tables of the File and
// Transcript menus (the case) and of the View, Tools and Help menus (the
// window), their handlers, and the stored toolbar layout and shortcuts.
#include "app/UnitCode_ExampleCase.h"
#include "app/UnitCode_Help.h"
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_About.h"
#include "app/UnitForm_Customize.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "app/UnitForm_RecentCases.h"
#include "import/UnitCode_BriefText.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "print/UnitComp_PrintCommands.h"
#include "search/UnitCode_CiteCheck.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_CiteCheck.h"
#include "search/UnitForm_SearchResults.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QToolBar>

namespace lintara {

namespace {

// Each filter is a list of description|pattern pairs. The synchronize dialog reuses this one, so
// it offers only current-format cases or all files.
const char *kNewCaseFilter = "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*";
// The first entry matches both extensions, so older and current case files appear together until
// the user narrows the list.
const char *kOpenCaseFilter =
    "Lintara Cases|*.ln2;*.lnt|Lintara 2 Cases (*.ln2)|*.ln2|Lintara 1 Cases (*.lnt)|*.lnt|All Files (*.*)|*.*";
// This is a printf-style template with one %s. Action_FileNewExecute fills it with the title of
// the file the user chose.
const char *kCaseNameUsed = "The case name, \"%s,\" you have entered has already been used.  \n\nPlease enter a "
                            "unique name for your new case. ";
const char *kSynchronizePrompt =
    "Lintara's synchronization is different from Corvane.  Lintara can synchronize any two Lintara case files.  In "
    "the next dialog, you will choose a Lintara case file to synchronize with the current open case file.  Lintara "
    "will analyze the differences between the two files.  Lintara will copy all transcripts and highlights from the "
    "selected case that do not exist in the current case.";
// The order of these entries matters. Action_TranscriptExportExecute passes the chosen entry's
// position to ExportTo as the layout. All three use the same *.txt pattern, so the file's
// extension never tells the layouts apart, and reordering them changes what gets written.
const char *kExportFilter =
    "Amicus Format (*.txt)|*.txt|Page Image Format (*.txt)|*.txt|Summation Format (*.txt)|*.txt";

// This is false while the global data module does not exist yet, as well as when it exists with no
// case open.
bool CaseOpen()
{
    // The pointer is tested first, so callers can use this before the data module is created.
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

} // namespace

// --- The tables ---------------------------------------------------------------------

// The File menu's case commands and the transcript list's commands. The
// handlers of Create Replica, of the links back to Corvane and of the
// concordance live with the maintenance, highlight and print commands.
std::vector<TMainCommand> TForm_Main::CaseCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    using SP = QStyle::StandardPixmap;
    // Each entry gives the menu, name, caption, hint, shortcut, image, handler and the state test
    // that decides when the command is enabled. File commands that act on the open case use
    // CaseOpen. Transcript commands use either CaseOpen (imports) or TranscriptShown (commands
    // that act on one transcript). An empty QKeySequence means no default shortcut.
    return {
        {M::File, "Action_FileNew", "New Case...", "New case", Qt::CTRL | Qt::Key_N,
         I::Theme("document-new", SP::SP_FileIcon), Bind(&TForm_Main::Action_FileNewExecute), &S::Always},
        {M::File, "Action_FileOpen", "Open Case...", "Open case", Qt::CTRL | Qt::Key_O,
         I::Theme("document-open", SP::SP_DialogOpenButton), Bind(&TForm_Main::Action_FileOpenExecute), &S::Always},
        {M::File, "Action_FileClose", "Close Case", "Close case", K(),
         I::Theme("document-close", SP::SP_DialogCloseButton), Bind(&TForm_Main::Action_FileCloseExecute),
         &S::CaseOpen},
        {M::File, "Action_FileSyncReplica", "Create Replica...", "Create Replica", K(), I::Theme("document-send"),
         Bind(&TForm_Main::Action_FileSyncReplicaExecute), &S::CaseOpen},
        {M::File, "Action_FileSynchronize", "Synchronize...", "Synchronize", K(),
         I::Theme("view-refresh", SP::SP_BrowserReload), Bind(&TForm_Main::Action_FileSynchronizeExecute),
         &S::CaseOpen},
        {M::File, "Action_FileExit", "Exit", "Close Lintara", K(), I::Theme("application-exit"),
         Bind(&TForm_Main::Action_FileExitExecute), &S::Always},

        {M::Transcript, "Action_TranscriptImport", "Import File(s)...", "Import a transcript into this case", K(),
         I::Theme("document-import", SP::SP_ArrowDown), Bind(&TForm_Main::Action_TranscriptImportExecute),
         &S::CaseOpen},
        {M::Transcript, "Action_TranscriptImportClipboard", "Import from Clipboard...", "", K(), I::Theme("edit-paste"),
         Bind(&TForm_Main::Action_TranscriptImportClipboardExecute), &S::CaseOpen},
        {M::Transcript, "Action_TranscriptRename", "Rename...", "Rename transcript", K(), I::Theme("edit-rename"),
         Bind(&TForm_Main::Action_TranscriptRenameExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptDelete", "Delete", "Delete transcript", K(),
         I::Theme("edit-delete", SP::SP_TrashIcon), Bind(&TForm_Main::Action_TranscriptDeleteExecute),
         &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptUpdate", "Update...", "Update transcript", K(), I::Theme("view-refresh"),
         Bind(&TForm_Main::Action_TranscriptUpdateExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptExport", "Export...", "Export transcript", K(), I::Theme("document-export"),
         Bind(&TForm_Main::Action_TranscriptExportExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptDetail", "Linked Corvane Record Detail...", "Linked Corvane Record Detail",
         K(), I::None(), Bind(&TForm_Main::Action_TranscriptDetailExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptGoToCV", "Go to Linked Corvane Record", "Go to Linked Corvane Record", K(),
         I::None(), Bind(&TForm_Main::Action_TranscriptGoToCVExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptConcordance", "Concordance...", "Print the concordance of this transcript",
         K(), I::Theme("document-print"), Bind(&TForm_Main::Action_TranscriptConcordanceExecute), &S::TranscriptShown},
        {M::Transcript, "Action_TranscriptProperties", "Properties...", "Transcript properties", Qt::Key_F2,
         I::Theme("document-properties"), Bind(&TForm_Main::Action_TranscriptPropertiesExecute), &S::TranscriptShown},
    };
}

// The View menu's panes, the Tools menu's own dialogs and the Help menu.
std::vector<TMainCommand> TForm_Main::WindowCommands()
{
    using M = TMainMenu;
    using S = TCommandState;
    using I = TCommandImage;
    using K = QKeySequence;
    using SP = QStyle::StandardPixmap;
    // The View entries carry a trailing true that the other entries leave out, and
    // Action_ViewHighlightsExecute relies on its action reporting a checked state. In "Transcript
    // && Highlight Lists" the doubled ampersand shows a literal & in the menu caption; the hint is
    // plain text and uses a single one.
    return {
        {M::View, "Action_ViewTaskPane", "Task Pane", "Toggle Task Pane Visibility", K(), I::Theme("view-right-pane"),
         Bind(&TForm_Main::Action_ViewTaskPaneExecute), &S::Always, true},
        {M::View, "Action_ViewWordSearch", "Word Search", "Word Search", Qt::CTRL | Qt::Key_W,
         I::Symbol(TCommandIcon::WordSearch), Bind(&TForm_Main::Action_ViewWordSearchExecute), &S::WordSearchPane,
         true},
        {M::View, "Action_ViewSearchResults", "Search Results", "Show Search Results", K(),
         I::Theme("view-list-details", SP::SP_FileDialogListView), Bind(&TForm_Main::Action_ViewSearchResultsExecute),
         &S::SearchResultsPane, true},
        {M::View, "Action_ViewHighlights", "Transcript && Highlight Lists", "Transcript & Highlight Lists", K(),
         I::Theme("view-split-top-bottom"), Bind(&TForm_Main::Action_ViewHighlightsExecute), &S::CaseOpen, true},

        {M::Tools, "Action_ToolsCustomize", "Customize...", "Customize Menus and Toolbars", K(),
         I::Theme("configure-toolbars"), Bind(&TForm_Main::Action_ToolsCustomizeExecute), &S::Always},
        {M::Tools, "Action_ToolsOptions", "Options...", "", K(), I::Theme("preferences-system"),
         Bind(&TForm_Main::Action_ToolsOptionsExecute), &S::Always},
        {M::Tools, "Action_ToolsCiteCheck", "Check Brief Cites...", "Check the transcript cites of a brief", K(),
         I::None(), Bind(&TForm_Main::Action_ToolsCiteCheckExecute), &S::CaseOpen},

        {M::Help, "Action_HelpContents", "Lintara Help...", "Open the manual (F1: help on the window in use)", K(),
         I::Theme("help-browser", SP::SP_DialogHelpButton), Bind(&TForm_Main::Action_HelpContentsExecute), &S::Always},
        {M::Help, "Action_HelpLintara101", "Lintara 101...", "", K(),
         I::Theme("help-contents", SP::SP_DialogHelpButton), Bind(&TForm_Main::Action_HelpLintara101Execute),
         &S::Always},
        {M::Help, "Action_HelpLintaraWhatsNew", "What's new in Lintara 2...", "", K(), I::Theme("help-whatsthis"),
         Bind(&TForm_Main::Action_HelpLintaraWhatsNewExecute), &S::Always},
        {M::Help, "Action_HelpExampleTillbrook", "Tillbrook", "", K(), I::None(),
         Bind(&TForm_Main::Action_HelpExampleTillbrookExecute), &S::Always},
        {M::Help, "Action_HelpExampleCaseRefresh", "Refresh Example Case", "", K(), I::Theme("view-refresh"),
         Bind(&TForm_Main::Action_HelpExampleCaseRefreshExecute), &S::Always},
        {M::Help, "Action_HelpWebUpdate", "WebUpdate...", "", K(), I::Theme("system-software-update"),
         Bind(&TForm_Main::Action_HelpWebUpdateExecute), &S::Always},
        {M::Help, "Action_HelpAbout", "About Lintara...", "", K(), I::Theme("help-about", SP::SP_MessageBoxInformation),
         Bind(&TForm_Main::Action_HelpAboutExecute), &S::Always},
    };
}

// --- File ---------------------------------------------------------------------------

void TForm_Main::Action_FileNewExecute()
{
    // The current case is closed before the dialog appears, so cancelling leaves no case open and
    // returns to the start pane.
    DoCloseCase();
    TFileDialogOptions options;
    options.Title = "Select Name and Location for New Case";
    options.Filter = kNewCaseFilter;
    options.DefaultExt = ".ln2";
    options.Save = true;
    // The overwrite prompt is off because the loop below rejects any existing file itself, with
    // its own message.
    options.OverwritePrompt = false;
    options.FileName = "New Case";
    std::string fileName;
    // The dialog repeats until the user names a file that does not exist or cancels. Each round
    // starts in the folder of the last choice. For example, picking an existing "Smith.ln2" shows
    // the warning, and the dialog reopens in that folder with Smith.ln2 filled in.
    for (;;) {
        options.InitialDir = m_newDialogDir;
        auto chosen = UI().PromptForFileName(options);
        if (chosen.empty()) {
            ShowStartPane(false);
            return;
        }
        fileName = chosen.front();
        m_newDialogDir = ExtractFileDir(fileName);
        if (!FileExists(fileName))
            break;
        WarningBox(FormatStr(kCaseNameUsed, FileTitle(fileName).c_str()));
        options.FileName = fileName;
    }
    // Pending interface events are handled after the dialog closes and before the new case file is
    // created.
    UI().ProcessMessages();
    // If creation fails, the start pane comes back, just as on cancel; on success AfterCaseOpen
    // sets up the window.
    if (Form_Case->CreateNewCase(fileName))
        AfterCaseOpen();
    else
        ShowStartPane(false);
}

void TForm_Main::Action_FileOpenExecute()
{
    // As with a new case, the current case is closed before the prompt, so cancelling leaves none
    // open.
    DoCloseCase();
    TFileDialogOptions options;
    options.Title = "Select Case to Open";
    options.Filter = kOpenCaseFilter;
    options.DefaultExt = ".ln2";
    options.InitialDir = m_openDialogDir;
    auto chosen = UI().PromptForFileName(options);
    if (chosen.empty()) {
        ShowStartPane(false);
        return;
    }
    // The folder is remembered only when a file was chosen, so the next open dialog starts there.
    m_openDialogDir = ExtractFileDir(chosen.front());
    DoOpenCase(chosen.front());
}

void TForm_Main::Action_FileCloseExecute()
{
    DoCloseCase();
    ShowStartPane(false);
}

void TForm_Main::Action_FileSynchronizeExecute()
{
    if (!CaseOpen())
        return;
    // The explanation is shown first; anything but OK stops before any file is chosen.
    if (InfoBoxButtons(kSynchronizePrompt, TMsgButtons::OkCancel) != TMsgResult::Ok)
        return;
    TFileDialogOptions options;
    options.Title = "Select another Lintara case to synchronize with";
    options.Filter = kNewCaseFilter;
    options.DefaultExt = ".ln2";
    // This starts in the open dialog's folder but does not update it, unlike
    // Action_FileOpenExecute.
    options.InitialDir = m_openDialogDir;
    auto chosen = UI().PromptForFileName(options);
    if (chosen.empty())
        return;
    // The reader's place is saved before the other case's transcripts and highlights are merged
    // in, and restored afterwards so the view returns to the same spot.
    const TReaderPlace place = RememberPlace();
    DataModule_Lintara->SynchronizeCase(chosen.front());
    RestorePlace(place);
}

void TForm_Main::Action_FileExitExecute()
{
    // This goes through the window's normal close handling rather than ending the program
    // directly.
    close();
}

// --- View ---------------------------------------------------------------------------

void TForm_Main::Action_ViewTaskPaneExecute()
{
    // If any pane is active, all are hidden; if none is, the start pane is shown.
    if (m_activePane)
        ShowTaskPane(nullptr);
    else
        ShowStartPane(true);
}

void TForm_Main::Action_ViewWordSearchExecute()
{
    // This acts as a toggle. If word search is the active pane it is hidden; otherwise it replaces
    // whatever pane was showing. Search results below works the same way.
    ShowTaskPane(m_activePane == m_wordSearchPane ? nullptr : m_wordSearchPane);
}

void TForm_Main::Action_ViewSearchResultsExecute()
{
    ShowTaskPane(m_activePane == m_searchResultsPane ? nullptr : m_searchResultsPane);
}

void TForm_Main::Action_ViewHighlightsExecute()
{
    // The checked state is read after the action has already toggled it, so TogglePanes receives
    // the new state.
    TogglePanes(Action_ViewHighlights->isChecked());
}

// --- Transcript ---------------------------------------------------------------------

std::vector<std::string> TForm_Main::PromptImportFiles(bool multiple, const char *title)
{
    // This returns the chosen paths, or an empty list on cancel. Both import and update use it.
    TFileDialogOptions options;
    options.Title = title;
    options.Filter = "Transcript Files (*.txt)|*.txt|PDF Transcripts (*.pdf)|*.pdf|All Files (*.*)|*.*";
    options.DefaultExt = "txt";
    options.MultiSelect = multiple;
    options.OkButtonText = "&Select";
    options.InitialDir = m_importDialogDir;
    // The example case imports from the examples folder.
    if (CaseOpen() && SameTextAscii(ExtractFileDir(DataModule_Lintara->CaseFileName()) + "/", ExampleFolder()))
        options.InitialDir = ExampleFolder();
    // The dialog opens in the remembered import folder, unless the open case sits in the examples
    // folder, in which case it opens there.
    auto chosen = UI().PromptForFileName(options);
    if (!chosen.empty()) {
        // Only the first file's folder is remembered; a multi-select choice comes from one folder
        // anyway.
        m_importDialogDir = ExtractFileDir(chosen.front());
        UI().ProcessMessages();
    }
    return chosen;
}

void TForm_Main::Action_TranscriptImportExecute()
{
    // Several files may be picked at once, and all of them go to the case form in one call.
    auto files = PromptImportFiles(true, "Select one or more Transcripts to Import");
    if (!files.empty())
        Form_Case->ImportFiles(files);
}

void TForm_Main::Action_TranscriptImportClipboardExecute()
{
    Form_Case->ImportFromClipboard();
}

void TForm_Main::Action_TranscriptRenameExecute()
{
    Form_Case->RenameSelected();
}

void TForm_Main::Action_TranscriptDeleteExecute()
{
    Form_Case->DeleteTranscriptNode(0);
}

void TForm_Main::Action_TranscriptUpdateExecute()
{
    // Updating replaces the shown transcript from a single file, so multi-select is off and only
    // the first path is used.
    auto files = PromptImportFiles(false, "Select Updated Transcript File");
    if (!files.empty())
        Form_Case->UpdateShownTranscript(files.front());
}

void TForm_Main::Action_TranscriptExportExecute()
{
    // Export needs a transcript window with a transcript shown; an ID of zero counts as nothing
    // shown.
    ITranscriptWindow *text = TranscriptWindow();
    if (!text || !text->ShownTranscriptID())
        return;
    TFileDialogOptions options;
    options.Title = "Select Name, Location, and Type for Exported Transcript";
    options.Filter = kExportFilter;
    options.DefaultExt = "txt";
    options.Save = true;
    options.OverwritePrompt = true;
    options.InitialDir = m_exportDialogDir;
    // The suggested name is the transcript's name, passed through MakeValidFileName.
    options.FileName = MakeValidFileName(text->ShownTranscriptName());
    auto chosen = UI().PromptForFileName(options);
    if (chosen.empty())
        return;
    m_exportDialogDir = ExtractFileDir(chosen.front());
    UI().ProcessMessages();
    // The chosen filter's position picks the layout; without it, the first.
    int format = options.FilterIndex >= 0 ? options.FilterIndex : 0;
    // The filter index is zero-based, with a negative value meaning none was reported. For
    // example, picking the third entry gives format 2.
    text->ExportTo(chosen.front(), format);
}

void TForm_Main::Action_TranscriptPropertiesExecute()
{
    Form_Case->ShowProperties();
}

// --- Tools --------------------------------------------------------------------------

void TForm_Main::Action_ToolsCiteCheckExecute()
{
    // The check reads transcript data from the open case, so it does nothing without one.
    if (!CaseOpen())
        return;
    TFileDialogOptions options;
    options.Title = "Select a brief to check";
    options.Filter = "Briefs (*.docx;*.pdf;*.txt)|*.docx;*.pdf;*.txt|All Files (*.*)|*.*";
    // This starts in the open dialog's folder and leaves that folder unchanged.
    options.InitialDir = m_openDialogDir;
    auto chosen = UI().PromptForFileName(options);
    if (chosen.empty())
        return;
    std::vector<TCiteResult> results;
    {
        // The wait cursor lives only for this block, so it is restored as soon as the check
        // finishes, before any window opens.
        TWaitCursor wait;
        results = CheckBriefCites(*DataModule_Lintara, ReadBriefText(chosen.front()));
    }
    // Only one results window is kept: an earlier one is closed before the new one replaces it in
    // m_citeCheck.
    if (m_citeCheck)
        m_citeCheck->close();
    auto *form = new TForm_CiteCheck(ExtractFileName(chosen.front()), std::move(results), this);
    // Qt deletes the form when it is closed, whether by the user or by the close call above for a
    // later check.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // Choosing a cite selects its span in the transcript, from the start page and line to the end
    // page and line.
    form->OnShowCite = [this](int transcriptID, const TCiteSpan &s) {
        Form_Case->SelectPageLines(transcriptID, s.PageStart, s.LineStart, s.PageEnd, s.LineEnd);
    };
    // The brief's name is captured by value, so the preview still has it after this method
    // returns.
    const std::string briefName = ExtractFileName(chosen.front());
    form->OnPreview = [this, briefName](const std::vector<TCiteResult> &shown) {
        // The preview prints only the results the form passes in, under the case's name and the
        // brief's name.
        PrintCiteCheck(DataModule_Lintara->GetCaseName(), briefName, shown, TPrintDestination::Preview, this);
    };
    m_citeCheck = form;
    form->show();
}

void TForm_Main::Action_ToolsOptionsExecute()
{
    ShowOptions(this);
}

void TForm_Main::BeginCustomizing()
{
    // UpdateActions re-evaluates the commands with the customizing flag set; EndCustomizing clears
    // it and runs UpdateActions again.
    m_customizing = true;
    UpdateActions();
}

void TForm_Main::EndCustomizing()
{
    m_customizing = false;
    UpdateActions();
}

void TForm_Main::Action_ToolsCustomizeExecute()
{
    BeginCustomizing();
    // The destructor of this local guard calls EndCustomizing on every way out of the method,
    // including an exception from the dialog.
    struct TEnd {
        TForm_Main *Main;
        ~TEnd() { Main->EndCustomizing(); }
    } end{this};
    TForm_Customize dialog(*this, this);
    // Changes are applied only when the dialog is accepted; cancelling discards them.
    if (dialog.exec() == QDialog::Accepted)
        dialog.Apply();
}

// --- Help ---------------------------------------------------------------------------

void TForm_Main::Action_HelpContentsExecute()
{
    ShowHelpTarget(HelpTopicPage(0));
}

void TForm_Main::Action_HelpLintara101Execute()
{
    ShowHelpTopic(htTutorial);
}

void TForm_Main::Action_HelpLintaraWhatsNewExecute()
{
    ShowHelpTopic(htWhatsNew);
}

void TForm_Main::Action_HelpExampleTillbrookExecute()
{
    // The first example case is made sure to exist in the examples folder before it is opened. The
    // folder string is joined directly to the name, so it ends with a separator.
    EnsureExampleCase(ExampleCases().front());
    DoOpenCase(ExampleFolder() + ExampleCases().front());
}

void TForm_Main::Action_HelpExampleCaseRefreshExecute()
{
    const std::string name = ExampleCases().front();
    // The prompt to open appears only if the refresh succeeded, and the case is opened only on
    // Yes.
    if (RefreshExampleCase(name) && ConfirmYesNo("The example case has been refreshed.\n\nOpen it now?"))
        DoOpenCase(ExampleFolder() + name);
}

void TForm_Main::Action_HelpWebUpdateExecute()
{
    // The update utility: the command named in the settings, else beside the program.
    std::string program = Settings().ReadString(kKeyDefaults, "WebUpdate").value_or(std::string());
    // If the setting is absent or empty, the utility beside the executable is used; the directory
    // is joined directly to the file name.
    if (program.empty())
        program = ExecutableDir() + "bxwebupd";
    // The utility runs independently of this program, and on success the method returns at once.
    if (QProcess::startDetached(QString::fromStdString(program), {}))
        return;
    // On failure, the message depends on whether the file is on disk: if it exists, the error code
    // is reported; if not, a not-found message is shown.
    if (FileExists(program))
        ErrorBox(FormatStr("An unknown error (%d) occurred while trying to run the WebUpdate utility:\r\r(%s)", errno,
                           program.c_str()));
    else
        ErrorBox(FormatStr("WebUpdate could not run because Lintara could not find the following file:\r\r(%s)",
                           program.c_str()));
}

void TForm_Main::Action_HelpAboutExecute()
{
    TForm_About dialog(this);
    dialog.exec();
}

// --- stored toolbars and shortcuts ---------------------------------------------------

void TForm_Main::SaveToolbarLayout()
{
    // Each toolbar is stored under its own key, kKeyToolbar plus "/" plus the toolbar's object
    // name.
    ISettingsStore &s = Settings();
    for (QToolBar *bar : Toolbars()) {
        const std::string key = std::string(kKeyToolbar) + "/" + bar->objectName().toStdString();
        std::string items;
        // Item names are joined with commas. For example, "New" and "Open" give "New,Open", and an
        // empty toolbar writes an empty string.
        for (const std::string &name : ToolbarItems(bar))
            items += (items.empty() ? "" : ",") + name;
        s.WriteString(key, "Items", items);
        // The search pane toolbar's visibility is neither saved nor restored below. isVisibleTo
        // records whether each other toolbar would show within the window, even while the window
        // itself is hidden.
        if (bar != ToolBar_SearchPane)
            s.WriteBool(key, "Visible", bar->isVisibleTo(this));
    }
}

void TForm_Main::LoadToolbarLayout()
{
    ISettingsStore &s = Settings();
    for (QToolBar *bar : Toolbars()) {
        const std::string key = std::string(kKeyToolbar) + "/" + bar->objectName().toStdString();
        // The items are split back on commas, matching SaveToolbarLayout; with no stored value the
        // toolbar keeps its current items.
        if (auto items = s.ReadString(key, "Items"))
            SetToolbarItems(bar, SplitString(*items, ','));
        if (bar == ToolBar_SearchPane)
            continue;
        // Visibility is changed only when a value was stored, so a toolbar never saved keeps its
        // default.
        if (auto visible = s.ReadBool(key, "Visible"))
            bar->setVisible(*visible);
    }
}

void TForm_Main::SaveShortcuts()
{
    ISettingsStore &s = Settings();
    // Each shortcut is stored under its action's object name in PortableText form, which reads
    // back the same whatever the locale. An action with no shortcut stores an empty string.
    for (QAction *a : m_actionList)
        s.WriteString(kKeyShortcuts, a->objectName().toStdString(),
                      a->shortcut().toString(QKeySequence::PortableText).toStdString());
}

void TForm_Main::LoadShortcuts()
{
    ISettingsStore &s = Settings();
    for (QAction *a : m_actionList)
        if (auto key = s.ReadString(kKeyShortcuts, a->objectName().toStdString())) {
            // A stored empty string becomes an empty key sequence, which removes the action's
            // shortcut. Actions with no stored entry keep their current shortcut.
            a->setShortcut(QKeySequence(QString::fromStdString(*key)));
            // The action's tip is refreshed each time its shortcut is replaced from the settings.
            RefreshActionTip(a);
        }
}

} // namespace lintara
