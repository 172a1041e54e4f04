// The main window's actions: the command table, the menus and toolbars in
// their order, the repeat-last drop-down buttons, and the enabling rules.
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_Icons.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <iterator>

namespace lintara {

namespace {

using SP = QStyle::StandardPixmap;

struct TReport {
    const char *Key;     // part of the action names
    const char *Caption; // menu caption
    const char *Title;   // in the hints
};
const TReport kReports[] = {{"Transcript", "Transcript", "Transcript"},
                            {"TranscriptCondensed", "Transcript Condensed", "Transcript Condensed"},
                            {"TranscriptHighlights", "Transcript Highlights", "Transcript Highlights"},
                            {"SearchReport", "Search Report", "Search Report"},
                            {"TranscriptListing", "Transcript Listing", "Transcript Listing"},
                            {"Concordance", "Concordance", "Concordance"}};
// Tag 0 print, 1 preview, 2 PDF file, 3 PDF by e-mail.
const char *kOutputs[] = {"Print", "Preview", "PDF", "Email"};

std::string ReportAction(const TReport &r, int tag)
{
    return std::string("Action_File") + kOutputs[tag] + r.Key;
}

} // namespace

std::string ReportAction(TMainReport report, int tag)
{
    return ReportAction(kReports[static_cast<int>(report)], tag);
}

void RefreshActionTip(QAction *a)
{
    // Hints show their shortcuts.
    QString tip = a->statusTip().isEmpty() ? QString(a->text()).remove('&') : a->statusTip();
    tip.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (!a->shortcut().isEmpty())
        tip += QStringLiteral(" (%1)").arg(a->shortcut().toString(QKeySequence::NativeText));
    a->setToolTip(tip);
}

QAction *TForm_Main::MakeAction(const char *name, const char *caption, const char *hint, const QKeySequence &shortcut,
                                const char *themeIcon, int standardIcon)
{
    auto *a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromUtf8(name));
    if (hint && *hint)
        a->setStatusTip(QString::fromUtf8(hint));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    // The desktop theme's symbol where it has one, else the one bundled with the toolkit.
    QIcon fallback = standardIcon >= 0 ? style()->standardIcon(static_cast<SP>(standardIcon)) : QIcon();
    if (themeIcon)
        a->setIcon(QIcon::fromTheme(QString::fromUtf8(themeIcon), fallback));
    else if (!fallback.isNull())
        a->setIcon(fallback);
    RefreshActionTip(a);
    connect(a, &QAction::triggered, this, [this, a] {
        auto it = m_handlers.find(a);
        if (it != m_handlers.end() && it->second)
            RunCommand(it->second);
        UpdateActions();
    });
    m_actions[name] = a;
    m_actionList.push_back(a);
    return a;
}

QAction *TForm_Main::Act(const std::string &name) const
{
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

void TForm_Main::SetHandler(QAction *action, std::function<void()> handler)
{
    m_handlers[action] = std::move(handler);
}

void TForm_Main::SetActionHandler(const std::string &name, std::function<void()> handler)
{
    if (QAction *a = Act(name)) {
        SetHandler(a, std::move(handler));
        UpdateActions();
    }
}

bool TForm_Main::HasHandler(QAction *action) const
{
    auto it = m_handlers.find(action);
    return it != m_handlers.end() && it->second;
}

// Copies the command's hint, handler, image and tag to the drop-down button, then runs it.
void TForm_Main::RepeatLast(QAction *button, QAction *command)
{
    button->setStatusTip(command->statusTip());
    button->setToolTip(command->toolTip());
    button->setIcon(command->icon());
    button->setData(command->data());
    auto it = m_handlers.find(command);
    m_handlers[button] = [command] { command->trigger(); };
    button->setProperty("repeats", command->objectName());
    (void)it;
}

void TForm_Main::CreateActions()
{
    using K = QKeySequence;
    const int C = Qt::CTRL, S = Qt::SHIFT, A = Qt::ALT;
    Action_FileNew =
        MakeAction("Action_FileNew", "New Case...", "New case", K(C | Qt::Key_N), "document-new", SP::SP_FileIcon);
    Action_FileOpen = MakeAction("Action_FileOpen", "Open Case...", "Open case", K(C | Qt::Key_O), "document-open",
                                 SP::SP_DialogOpenButton);
    Action_FileClose =
        MakeAction("Action_FileClose", "Close Case", "Close case", {}, "document-close", SP::SP_DialogCloseButton);
    MakeAction("Action_FileSyncReplica", "Create Replica...", "Create Replica", {}, "document-send", -1);
    MakeAction("Action_FileSynchronize", "Synchronize...", "Synchronize", {}, "view-refresh", SP::SP_BrowserReload);
    Action_FileExit = MakeAction("Action_FileExit", "Exit", "Close Lintara", {}, "application-exit", -1);
    const char *outputHint[] = {"Print %s", "Preview %s", "Print %s to Adobe PDF", "Print %s to Adobe PDF (Email)"};
    const char *outputIcon[] = {"document-print", "document-print-preview", "application-pdf", "mail-attachment"};
    const TCommandIcon outputSymbol[] = {TCommandIcon::Print, TCommandIcon::PrintPreview, TCommandIcon::Pdf};
    for (const TReport &r : kReports)
        for (int tag = 0; tag < 4; ++tag) {
            std::string hint = FormatStr(outputHint[tag], r.Title);
            QAction *a = MakeAction(ReportAction(r, tag).c_str(), r.Caption, hint.c_str(), {}, outputIcon[tag], -1);
            if (tag < 3)
                a->setIcon(CommandIcon(outputSymbol[tag]));
            a->setData(tag);
        }

    MakeAction("Action_EditCopyPlain", "Copy", "Copy selection", K(C | Qt::Key_C), "edit-copy", SP::SP_FileLinkIcon);
    MakeAction("Action_EditCopyPageLine", "Copy w/ Page:Line", "Copy selection with page:line info",
               K(C | A | Qt::Key_C), "edit-copy", -1);
    MakeAction("Action_EditCopySource", "Copy Source Link", "Copy source link to clipboard", K(C | S | Qt::Key_C),
               "insert-link", -1);
    MakeAction("Action_EditCopyCitation", "Copy with Citation", "Copy selection followed by its citation", {},
               "edit-copy", -1);
    Action_EditCopyBtn =
        MakeAction("Action_EditCopyBtn", "Copy", "Copy selection", {}, "edit-copy", SP::SP_FileLinkIcon);
    // The menu entries own Ctrl+C; the button repeats whichever copy ran last.
    Action_EditCopyBtn->setProperty("shortcutText", K(C | Qt::Key_C).toString());
    MakeAction("Action_EditFind", "Find (in this transcript)...", "Find text in this transcript", K(C | Qt::Key_F),
               "edit-find", -1);
    MakeAction("Action_EditFindNext", "Find Next", "Find next", K(Qt::Key_F3), "go-down-search", -1);
    MakeAction("Action_EditGoto", "Go To", "Go To", K(C | Qt::Key_G), "go-jump", -1);

    Action_ViewTaskPane =
        MakeAction("Action_ViewTaskPane", "Task Pane", "Toggle Task Pane Visibility", {}, "view-right-pane", -1);
    Action_ViewTaskPane->setCheckable(true);
    QAction *ws = MakeAction("Action_ViewWordSearch", "Word Search", "Word Search", K(C | Qt::Key_W), "edit-find",
                             SP::SP_FileDialogContentsView);
    ws->setIcon(CommandIcon(TCommandIcon::WordSearch));
    ws->setCheckable(true);
    QAction *sr = MakeAction("Action_ViewSearchResults", "Search Results", "Show Search Results", {},
                             "view-list-details", SP::SP_FileDialogListView);
    sr->setCheckable(true);
    Action_ViewHighlights = MakeAction("Action_ViewHighlights", "Transcript && Highlight Lists",
                                       "Transcript & Highlight Lists", {}, "view-split-top-bottom", -1);
    Action_ViewHighlights->setCheckable(true);
    Action_ViewHighlights->setChecked(true);
    MakeAction("Action_FormatFont", "Font...", "Transcript Font", {}, "preferences-desktop-font", -1);

    MakeAction("Action_TranscriptImport", "Import File(s)...", "Import a transcript into this case", {},
               "document-import", SP::SP_ArrowDown);
    MakeAction("Action_TranscriptImportClipboard", "Import from Clipboard...", "", {}, "edit-paste", -1);
    MakeAction("Action_TranscriptRename", "Rename...", "Rename transcript", {}, "edit-rename", -1);
    MakeAction("Action_TranscriptDelete", "Delete", "Delete transcript", {}, "edit-delete", SP::SP_TrashIcon);
    MakeAction("Action_TranscriptUpdate", "Update...", "Update transcript", {}, "view-refresh", -1);
    MakeAction("Action_TranscriptExport", "Export...", "Export transcript", {}, "document-export", -1);
    MakeAction("Action_TranscriptDetail", "Linked Corvane Record Detail...", "Linked Corvane Record Detail", {},
               nullptr, -1);
    MakeAction("Action_TranscriptGoToCV", "Go to Linked Corvane Record", "Go to Linked Corvane Record", {}, nullptr,
               -1);
    MakeAction("Action_TranscriptConcordance", "Concordance...", "Print the concordance of this transcript", {},
               "document-print", -1);
    MakeAction("Action_TranscriptProperties", "Properties...", "Transcript properties", K(Qt::Key_F2),
               "document-properties", -1);

    MakeAction("Action_HighlightFirst", "Go to First", "", K(C | Qt::Key_F7), "go-first", -1);
    MakeAction("Action_HighlightPrior", "Go to Prior", "", K(Qt::Key_F7), "go-previous", -1);
    MakeAction("Action_HighlightNext", "Go to Next", "", K(Qt::Key_F8), "go-next", -1);
    MakeAction("Action_HighlightLast", "Go to Last", "", K(C | Qt::Key_F8), "go-last", -1);
    MakeAction("Action_HighlightRemove", "Remove", "", {}, "list-remove", -1);
    MakeAction("Action_HighlightRemoveAll", "Remove All", "", {}, "edit-clear-all", -1);
    MakeAction("Action_HighlightFactDetail", "Linked Corvane Fact Detail...", "Linked Corvane Fact Detail", {}, nullptr,
               -1);
    MakeAction("Action_HighlightFactGoTo", "Go to Linked Corvane Fact", "Go to Linked Corvane Fact", {}, nullptr, -1);

    MakeAction("Action_SearchNew", "Advanced Search...", "Advanced Search", K(C | Qt::Key_S), "system-search", -1)
        ->setIcon(CommandIcon(TCommandIcon::AdvancedSearch));
    MakeAction("Action_SearchEdit", "Edit Search...", "Edit Search", {}, "edit-find-replace", -1);
    MakeAction("Action_SearchClear", "Clear Search", "Clear the current search", {}, "edit-clear", -1);
    MakeAction("Action_SearchHitFirst", "Go to First Hit", "Go to First Hit", K(C | Qt::Key_F4), "go-top",
               SP::SP_MediaSkipBackward);
    MakeAction("Action_SearchHitPrior", "Go to Prior Hit", "Go to Prior Hit", K(Qt::Key_F4), "go-up", SP::SP_ArrowUp);
    MakeAction("Action_SearchHitNext", "Go to Next Hit", "Go to Next Hit", K(Qt::Key_F5), "go-down", SP::SP_ArrowDown);
    MakeAction("Action_SearchHitLast", "Go to Last Hit", "Go to Last Hit", K(C | Qt::Key_F5), "go-bottom",
               SP::SP_MediaSkipForward);
    MakeAction("Action_SearchResultsCollapse", "Collapse Search Results", "Collapse Search Results", {}, nullptr, -1)
        ->setIcon(CommandIcon(TCommandIcon::CollapseAll));
    MakeAction("Action_SearchResultsExpand", "Expand Search Results", "Expand Search Results", {}, nullptr, -1)
        ->setIcon(CommandIcon(TCommandIcon::ExpandAll));

    MakeAction("Action_SendToCVInsert", "CV Insert", "Insert new Corvane fact", K(C | Qt::Key_I), "list-add",
               SP::SP_ArrowForward);
    MakeAction("Action_SendToCVUpdate", "CV Update", "Update current Corvane fact", K(C | Qt::Key_U), "document-save",
               -1);
    Action_SendToCVBtn = MakeAction("Action_SendToCVBtn", "Send to CV", "", {}, "mail-forward", SP::SP_ArrowForward);

    MakeAction("Action_WordIndexRebuild", "Rebuild Word Index", "Rebuild the word index for the open case", {}, nullptr,
               -1);
    MakeAction("Action_WordIndexDelete", "Delete Word Index", "Delete the Word Index", {}, nullptr, -1);
    MakeAction("Action_WordIndexIgnoreCase", "Ignore Words - Case...", "Ignore Words - Case", {}, nullptr, -1);
    MakeAction("Action_WordIndexIgnoreDefault", "Ignore Words - Default...", "Ignore Words - Default", {}, nullptr, -1);
    MakeAction("Action_ToolsCompact", "Case Optimizer...", "Compact transcript database", {}, nullptr, -1);
    MakeAction("Action_ToolsCustomize", "Customize...", "Customize Menus and Toolbars", {}, "configure-toolbars", -1);
    MakeAction("Action_ToolsOptions", "Options...", "", {}, "preferences-system", -1);
    MakeAction("Action_ToolsCiteCheck", "Check Brief Cites...", "Check the transcript cites of a brief", {}, nullptr,
               -1);
    MakeAction("Action_HelpContents", "Lintara Help...", "Open the manual (F1: help on the window in use)", {},
               "help-browser", SP::SP_DialogHelpButton);
    MakeAction("Action_HelpLintara101", "Lintara 101...", "", {}, "help-contents", SP::SP_DialogHelpButton);
    MakeAction("Action_HelpLintaraWhatsNew", "What's new in Lintara 2...", "", {}, "help-whatsthis", -1);
    MakeAction("Action_HelpExampleTillbrook", "Tillbrook", "", {}, nullptr, -1);
    MakeAction("Action_HelpExampleCaseRefresh", "Refresh Example Case", "", {}, "view-refresh", -1);
    MakeAction("Action_HelpWebUpdate", "WebUpdate...", "", {}, "system-software-update", -1);
    MakeAction("Action_HelpAbout", "About Lintara...", "", {}, "help-about", SP::SP_MessageBoxInformation);

    // The commands this window does itself; the rest are wired by their parts.
    auto wire = [this](const char *name, void (TForm_Main::*handler)()) {
        SetHandler(Act(name), [this, handler] { (this->*handler)(); });
    };
    wire("Action_FileNew", &TForm_Main::Action_FileNewExecute);
    wire("Action_FileOpen", &TForm_Main::Action_FileOpenExecute);
    wire("Action_FileClose", &TForm_Main::Action_FileCloseExecute);
    wire("Action_FileSynchronize", &TForm_Main::Action_FileSynchronizeExecute);
    wire("Action_FileExit", &TForm_Main::Action_FileExitExecute);
    wire("Action_EditFindNext", &TForm_Main::Action_EditFindNextExecute);
    wire("Action_ViewTaskPane", &TForm_Main::Action_ViewTaskPaneExecute);
    wire("Action_ViewWordSearch", &TForm_Main::Action_ViewWordSearchExecute);
    wire("Action_ViewSearchResults", &TForm_Main::Action_ViewSearchResultsExecute);
    wire("Action_ViewHighlights", &TForm_Main::Action_ViewHighlightsExecute);
    wire("Action_TranscriptImport", &TForm_Main::Action_TranscriptImportExecute);
    wire("Action_TranscriptImportClipboard", &TForm_Main::Action_TranscriptImportClipboardExecute);
    wire("Action_TranscriptRename", &TForm_Main::Action_TranscriptRenameExecute);
    wire("Action_TranscriptDelete", &TForm_Main::Action_TranscriptDeleteExecute);
    wire("Action_TranscriptUpdate", &TForm_Main::Action_TranscriptUpdateExecute);
    wire("Action_TranscriptExport", &TForm_Main::Action_TranscriptExportExecute);
    wire("Action_TranscriptProperties", &TForm_Main::Action_TranscriptPropertiesExecute);
    wire("Action_SearchClear", &TForm_Main::Action_SearchClearExecute);
    wire("Action_ToolsCustomize", &TForm_Main::Action_ToolsCustomizeExecute);
    wire("Action_ToolsOptions", &TForm_Main::Action_ToolsOptionsExecute);
    wire("Action_ToolsCiteCheck", &TForm_Main::Action_ToolsCiteCheckExecute);
    wire("Action_HelpContents", &TForm_Main::Action_HelpContentsExecute);
    wire("Action_HelpLintara101", &TForm_Main::Action_HelpLintara101Execute);
    wire("Action_HelpLintaraWhatsNew", &TForm_Main::Action_HelpLintaraWhatsNewExecute);
    wire("Action_HelpExampleTillbrook", &TForm_Main::Action_HelpExampleTillbrookExecute);
    wire("Action_HelpExampleCaseRefresh", &TForm_Main::Action_HelpExampleCaseRefreshExecute);
    wire("Action_HelpWebUpdate", &TForm_Main::Action_HelpWebUpdateExecute);
    wire("Action_HelpAbout", &TForm_Main::Action_HelpAboutExecute);

    // Each copy or send command first makes itself the one its drop-down button repeats.
    for (const char *name :
         {"Action_EditCopyPlain", "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation"})
        connect(Act(name), &QAction::triggered, this, [this, name] { RepeatLast(Action_EditCopyBtn, Act(name)); });
    for (const char *name : {"Action_SendToCVInsert", "Action_SendToCVUpdate"})
        connect(Act(name), &QAction::triggered, this, [this, name] { RepeatLast(Action_SendToCVBtn, Act(name)); });
    RepeatLast(Action_EditCopyBtn, Act("Action_EditCopyPlain"));
    RepeatLast(Action_SendToCVBtn, Act("Action_SendToCVInsert"));
    Action_SendToCVBtn->setStatusTip({});
}

void TForm_Main::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("Main Menu");
    auto add = [this](QMenu *m, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (std::string(n) == "-")
                m->addSeparator();
            else
                m->addAction(Act(n));
        }
    };
    auto reportMenu = [this](QMenu *parent, const QString &title, int tag) {
        QMenu *m = parent->addMenu(title);
        for (int i = 0; i < static_cast<int>(std::size(kReports)); ++i) {
            if (i == 3)
                m->addSeparator();
            m->addAction(Act(ReportAction(kReports[i], tag)));
        }
        return m;
    };

    Menu_File = bar->addMenu(QStringLiteral("&File"));
    add(Menu_File, {"Action_FileNew", "Action_FileOpen", "Action_FileClose", "-"});
    QMenu *sync = Menu_File->addMenu(QStringLiteral("Synchronize"));
    add(sync, {"Action_FileSyncReplica", "-", "Action_FileSynchronize"});
    Menu_File->addSeparator();
    QMenu *preview = reportMenu(Menu_File, QStringLiteral("Print Preview"), 1);
    QMenu *print = reportMenu(Menu_File, QStringLiteral("Print"), 0);
    QMenu *pdf = Menu_File->addMenu(QStringLiteral("Print to Adobe PDF"));
    reportMenu(pdf, QStringLiteral("Print to Adobe PDF (File)"), 2);
    reportMenu(pdf, QStringLiteral("Print to Adobe PDF (Email)"), 3);
    Menu_File->addSeparator();
    Menu_RecentFiles = Menu_File->addMenu(QStringLiteral("Recent Files"));
    connect(Menu_RecentFiles, &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });
    Menu_File->addSeparator();
    add(Menu_File, {"Action_FileExit"});
    // Toolbar buttons that open the print submenus (image only).
    for (auto [name, menu, icon] : {std::tuple{"Submenu_Print", print, TCommandIcon::Print},
                                    std::tuple{"Submenu_Preview", preview, TCommandIcon::PrintPreview},
                                    std::tuple{"Submenu_PDF", pdf, TCommandIcon::Pdf}}) {
        QAction *a = menu->menuAction();
        a->setObjectName(name);
        a->setIcon(CommandIcon(icon));
        a->setToolTip(menu->title());
        m_actions[name] = a;
    }

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, {"Action_EditCopyPlain", "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation",
               "-", "Action_EditFind", "Action_EditFindNext", "-", "Action_EditGoto"});

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    add(view, {"Action_ViewTaskPane", "Action_ViewWordSearch", "Action_ViewSearchResults", "-", "Action_ViewHighlights",
               "-"});
    Menu_Toolbars = view->addMenu(QStringLiteral("Toolbars"));

    QMenu *format = bar->addMenu(QStringLiteral("Fo&rmat"));
    add(format, {"Action_FormatFont"});

    QMenu *transcript = bar->addMenu(QStringLiteral("&Transcript"));
    add(transcript, {"Action_TranscriptImport", "Action_TranscriptImportClipboard", "-", "Action_TranscriptRename",
                     "Action_TranscriptDelete", "Action_TranscriptUpdate", "Action_TranscriptExport", "-",
                     "Action_TranscriptDetail", "Action_TranscriptGoToCV", "-", "Action_TranscriptProperties"});

    QMenu *highlight = bar->addMenu(QStringLiteral("&Highlight"));
    add(highlight, {"Action_HighlightFirst", "Action_HighlightPrior", "Action_HighlightNext", "Action_HighlightLast",
                    "-", "Action_HighlightRemove", "Action_HighlightRemoveAll", "-", "Action_HighlightFactDetail",
                    "Action_HighlightFactGoTo"});

    QMenu *search = bar->addMenu(QStringLiteral("&Search"));
    add(search, {"Action_SearchNew", "Action_SearchEdit", "Action_SearchClear", "-", "Action_ViewWordSearch",
                 "Action_ViewSearchResults", "-", "Action_SearchHitFirst", "Action_SearchHitPrior",
                 "Action_SearchHitNext", "Action_SearchHitLast", "-"});
    // The search report's four outputs under their own short captions.
    QMenu *searchReport = search->addMenu(QStringLiteral("Search Report"));
    const char *shortCaptions[] = {"Print", "Preview", "Print to Adobe PDF", "Print to Adobe PDF (Email)"};
    for (int tag : {0, 1, 2, 3}) {
        if (tag == 2)
            searchReport->addSeparator();
        QAction *real = Act(ReportAction(kReports[3], tag));
        QAction *proxy = searchReport->addAction(real->icon(), QString::fromUtf8(shortCaptions[tag]));
        proxy->setStatusTip(real->statusTip());
        proxy->setEnabled(real->isEnabled());
        connect(proxy, &QAction::triggered, real, &QAction::trigger);
        connect(real, &QAction::enabledChanged, proxy, &QAction::setEnabled);
    }

    QMenu *tools = bar->addMenu(QStringLiteral("T&ools"));
    QMenu *send = tools->addMenu(QStringLiteral("&Send to Corvane"));
    add(send, {"Action_SendToCVInsert", "Action_SendToCVUpdate"});
    tools->addSeparator();
    QMenu *wordIndex = tools->addMenu(QStringLiteral("Word Index"));
    add(wordIndex, {"Action_WordIndexRebuild", "Action_WordIndexDelete", "-", "Action_WordIndexIgnoreCase",
                    "Action_WordIndexIgnoreDefault"});
    add(tools, {"Action_ToolsCiteCheck", "Action_ToolsCompact", "-", "Action_ToolsCustomize", "Action_ToolsOptions"});

    QMenu *help = bar->addMenu(QStringLiteral("He&lp"));
    add(help, {"Action_HelpContents", "-", "Action_HelpLintara101", "Action_HelpLintaraWhatsNew", "-"});
    QMenu *example = help->addMenu(QStringLiteral("Example Case"));
    add(example, {"Action_HelpExampleTillbrook", "-", "Action_HelpExampleCaseRefresh"});
    add(help, {"-", "Action_HelpWebUpdate", "-", "Action_HelpAbout"});

    // Drop-down menus of the repeat buttons.
    auto *copyMenu = new QMenu(this);
    add(copyMenu,
        {"Action_EditCopyPlain", "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation"});
    Action_EditCopyBtn->setMenu(copyMenu);
    auto *sendMenu = new QMenu(this);
    add(sendMenu, {"Action_SendToCVInsert", "Action_SendToCVUpdate"});
    Action_SendToCVBtn->setMenu(sendMenu);

    for (QMenu *m : bar->findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

std::vector<std::string> TForm_Main::DefaultToolbarItems(QToolBar *bar) const
{
    auto it = m_defaultToolbarItems.find(bar);
    return it == m_defaultToolbarItems.end() ? std::vector<std::string>{} : it->second;
}

std::vector<QToolBar *> TForm_Main::Toolbars() const
{
    return {ToolBar_Standard, ToolBar_Search, ToolBar_SearchPane};
}

std::vector<std::string> TForm_Main::ToolbarItems(QToolBar *bar) const
{
    std::vector<std::string> items;
    for (QAction *a : bar->actions())
        items.push_back(a->isSeparator() ? std::string("-") : a->objectName().toStdString());
    return items;
}

void TForm_Main::SetToolbarItems(QToolBar *bar, const std::vector<std::string> &items)
{
    bar->clear();
    for (const std::string &name : items) {
        if (name == "-") {
            bar->addSeparator();
            continue;
        }
        QAction *a = Act(name);
        if (!a)
            continue;
        bar->addAction(a);
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (!button)
            continue;
        if (a == Action_EditCopyBtn || a == Action_SendToCVBtn || name == "Action_SearchNewBtn")
            button->setPopupMode(QToolButton::MenuButtonPopup);
        else if (a->menu())
            button->setPopupMode(QToolButton::InstantPopup);
        // Import File(s) and Send to CV show caption and image; the rest image only.
        if (name == "Action_TranscriptImport" || a == Action_SendToCVBtn)
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    ApplyAccessibilitySupport({bar}, Preferences().AccessibilitySupport());
}

void TForm_Main::CreateToolbars()
{
    ToolBar_Standard = addToolBar(QStringLiteral("Standard"));
    ToolBar_Standard->setObjectName("Standard");
    ToolBar_Search = addToolBar(QStringLiteral("Search"));
    ToolBar_Search->setObjectName("Search");
    ToolBar_SearchPane = new QToolBar(QStringLiteral("Search Pane"), this);
    ToolBar_SearchPane->setObjectName("Search Pane");
    ToolBar_SearchPane->hide();

    // The search pane's drop-down button for Advanced Search.
    QAction *searchBtn = new QAction(Act("Action_SearchNew")->icon(), QStringLiteral("Advanced Search..."), this);
    searchBtn->setObjectName("Action_SearchNewBtn");
    auto *searchMenu = new QMenu(this);
    for (const char *n : {"Action_SearchNew", "Action_SearchEdit", "Action_SearchClear"})
        searchMenu->addAction(Act(n));
    searchMenu->addSeparator();
    searchMenu->addAction(Act("Action_ViewWordSearch"));
    searchBtn->setMenu(searchMenu);
    connect(searchBtn, &QAction::triggered, Act("Action_SearchNew"), &QAction::trigger);
    m_actions["Action_SearchNewBtn"] = searchBtn;
    QMenu *reportMenu = nullptr;
    for (QMenu *m : menuBar()->findChildren<QMenu *>())
        if (m->title() == "Search Report")
            reportMenu = m;
    if (reportMenu) {
        reportMenu->menuAction()->setObjectName("Submenu_SearchReport");
        reportMenu->menuAction()->setIcon(Act("Action_FilePrintSearchReport")->icon());
        m_actions["Submenu_SearchReport"] = reportMenu->menuAction();
    }

    m_defaultToolbarItems[ToolBar_Standard] = {"Action_FileNew",
                                               "Action_FileOpen",
                                               "-",
                                               "Submenu_Print",
                                               "Submenu_Preview",
                                               "Submenu_PDF",
                                               "-",
                                               "Action_TranscriptImport",
                                               "-",
                                               "Action_EditCopyBtn",
                                               "-",
                                               "Action_SendToCVBtn"};
    m_defaultToolbarItems[ToolBar_Search] = {"Action_ViewWordSearch",
                                             "Action_ViewSearchResults",
                                             "-",
                                             "Action_SearchNew",
                                             "-",
                                             "Action_SearchHitFirst",
                                             "Action_SearchHitPrior",
                                             "Action_SearchHitNext",
                                             "Action_SearchHitLast"};
    m_defaultToolbarItems[ToolBar_SearchPane] = {"Action_SearchNewBtn",
                                                 "-",
                                                 "Submenu_SearchReport",
                                                 "-",
                                                 "Action_SearchHitFirst",
                                                 "Action_SearchHitPrior",
                                                 "Action_SearchHitNext",
                                                 "Action_SearchHitLast",
                                                 "-",
                                                 "Action_SearchResultsCollapse",
                                                 "Action_SearchResultsExpand"};
    ResetToolbars();
    for (QToolBar *bar : {ToolBar_Standard, ToolBar_Search})
        Menu_Toolbars->addAction(bar->toggleViewAction());
}

void TForm_Main::ResetToolbars()
{
    // The search pane's bar shows all four hit commands: at the pane's
    // default width they fit, and a reader at the last hit needs no menu.
    for (QToolBar *bar : Toolbars())
        SetToolbarItems(bar, DefaultToolbarItems(bar));
    ToolBar_Standard->show();
    ToolBar_Search->show();
}

void TForm_Main::FillRecentFiles()
{
    Menu_RecentFiles->clear();
    const TPreferences &prefs = Preferences();
    const int count = std::min(prefs.RecentCaseCount(), 5);
    for (int i = 0; i < count; ++i) {
        const std::string path = prefs.RecentCases(i);
        QAction *a = Menu_RecentFiles->addAction(QString::fromStdString(path));
        connect(a, &QAction::triggered, this, [this, path] { RunCommand([this, path] { DoOpenCase(path); }); });
    }
    Menu_RecentFiles->setEnabled(true);
}

void TForm_Main::FillTaskPaneMenu()
{
    Menu_TaskPanes->clear();
    for (TTaskPane *pane : TaskPaneList()) {
        QAction *a = Menu_TaskPanes->addAction(pane->Caption());
        a->setEnabled(pane->isEnabled());
        a->setCheckable(true);
        a->setChecked(pane == m_activePane);
        connect(a, &QAction::triggered, this, [this, pane] { ShowTaskPane(pane); });
    }
}

void TForm_Main::UpdateActions()
{
    if (m_customizing) {
        // Every command can be placed while the bars are customized.
        for (QAction *a : m_actionList) {
            a->setEnabled(true);
            a->setVisible(true);
        }
        return;
    }
    TDataModule_Lintara *dm = DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
    ITranscriptWindow *text = Form_Case->TranscriptWindow();
    const bool open = dm != nullptr;
    const bool shown = open && text && text->ShownTranscriptID() != 0;
    const bool selection = open && text && text->HasSelection();
    const bool searched = open && dm->IndexSearch().IsDone();
    const bool hits = searched && !dm->IndexSearch().IsEmpty();
    const int hlRows = open && m_highlightRows ? m_highlightRows() : 0;
    const bool hlSelected = hlRows > 0 && m_highlightFocused && m_highlightFocused();
    const bool findText = !Form_Case->FindState().FindText.empty();

    std::map<std::string, bool> rule;
    auto set = [&rule](std::initializer_list<const char *> names, bool on) {
        for (const char *n : names)
            rule[n] = on;
    };
    set({"Action_FileClose", "Action_FileSyncReplica", "Action_FileSynchronize"}, open);
    for (int tag = 0; tag < 4; ++tag) {
        rule[ReportAction(kReports[0], tag)] = shown;
        rule[ReportAction(kReports[1], tag)] = shown;
        rule[ReportAction(kReports[2], tag)] = hlRows > 0;
        rule[ReportAction(kReports[3], tag)] = searched && hits;
        rule[ReportAction(kReports[4], tag)] = open;
        rule[ReportAction(kReports[5], tag)] = open;
    }
    rule["Action_HelpContents"] = true;
    set({"Action_FileNew", "Action_FileOpen", "Action_FileExit", "Action_HelpLintara101", "Action_HelpLintaraWhatsNew",
         "Action_HelpExampleTillbrook", "Action_HelpExampleCaseRefresh", "Action_HelpWebUpdate", "Action_HelpAbout"},
        true);
    set({"Action_EditCopyPlain", "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation",
         "Action_EditCopyBtn", "Action_SendToCVInsert", "Action_SendToCVUpdate", "Action_SendToCVBtn"},
        selection);
    set({"Action_EditFind", "Action_EditGoto"}, shown);
    rule["Action_EditFindNext"] = shown && findText;
    set({"Action_FormatFont", "Action_TranscriptImport", "Action_TranscriptImportClipboard"}, open);
    set({"Action_TranscriptRename", "Action_TranscriptDelete", "Action_TranscriptUpdate", "Action_TranscriptExport",
         "Action_TranscriptProperties", "Action_TranscriptDetail", "Action_TranscriptGoToCV",
         "Action_TranscriptConcordance"},
        shown);
    set({"Action_HighlightFirst", "Action_HighlightPrior", "Action_HighlightNext", "Action_HighlightLast"}, hlRows > 0);
    set({"Action_HighlightRemove", "Action_HighlightRemoveAll", "Action_HighlightFactDetail",
         "Action_HighlightFactGoTo"},
        hlSelected);
    rule["Action_SearchNew"] = open;
    set({"Action_SearchEdit", "Action_SearchClear"}, searched);
    set({"Action_SearchHitFirst", "Action_SearchHitPrior", "Action_SearchHitNext", "Action_SearchHitLast",
         "Action_SearchResultsCollapse", "Action_SearchResultsExpand"},
        hits);
    set({"Action_WordIndexRebuild", "Action_WordIndexDelete", "Action_WordIndexIgnoreCase"}, open);
    set({"Action_WordIndexIgnoreDefault", "Action_ToolsCompact", "Action_ToolsCustomize", "Action_ToolsOptions"}, true);
    rule["Action_ViewHighlights"] = open;
    rule["Action_ToolsCiteCheck"] = open;
    rule["Action_ViewTaskPane"] = true;
    rule["Action_ViewWordSearch"] = m_wordSearchPane && m_wordSearchPane->isEnabled();
    rule["Action_ViewSearchResults"] = m_searchResultsPane && m_searchResultsPane->isEnabled();

    for (QAction *a : m_actionList) {
        auto it = rule.find(a->objectName().toStdString());
        const bool on = it != rule.end() && it->second;
        a->setEnabled(on && HasHandler(a));
        a->setVisible(true);
    }
    Action_ViewTaskPane->setChecked(m_activePane != nullptr);
    Act("Action_ViewWordSearch")->setChecked(m_wordSearchPane && m_activePane == m_wordSearchPane);
    Act("Action_ViewSearchResults")->setChecked(m_searchResultsPane && m_activePane == m_searchResultsPane);
}

} // namespace lintara
