// The main window's actions: made from the command tables, placed in the
// menus and toolbars in their order, the repeat-last drop-down buttons, and
// the enabling rules run over the tables.
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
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

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace lintara {

namespace {

using SP = QStyle::StandardPixmap;

[[noreturn]] void UnknownCommand(const std::string &name)
{
    throw std::logic_error("The main window has no command \"" + name + "\"");
}

} // namespace

// The tooltip starts from the status tip, else from the caption with every '&' removed. A doubled
// "&&" in a hint becomes one '&'. The shortcut is appended in the platform's own notation.
// Example: a caption "&Open..." with no hint and shortcut Ctrl+O gives "Open... (Ctrl+O)" on
// Windows or Linux.
void RefreshActionTip(QAction *a)
{
    // Hints show their shortcuts.
    QString tip = a->statusTip().isEmpty() ? QString(a->text()).remove('&') : a->statusTip();
    tip.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (!a->shortcut().isEmpty())
        tip += QStringLiteral(" (%1)").arg(a->shortcut().toString(QKeySequence::NativeText));
    a->setToolTip(tip);
}

// The lambda holds a raw this, so the handler must not be run after the window is destroyed.
std::function<void()> TForm_Main::Bind(void (TForm_Main::*handler)())
{
    return [this, handler] { (this->*handler)(); };
}

// Each call appends the same command at one index in m_commands and m_actionList. UpdateActions
// relies on that pairing to match entry i with action i.
QAction *TForm_Main::MakeAction(const TMainCommand &command)
{
    // Every named action is checked, so an id repeated across the tables throws before a second
    // action is made.
    if (m_actions.count(command.Id))
        throw std::logic_error("The command \"" + command.Id + "\" is in the tables twice");
    auto *a = new QAction(QString::fromStdString(command.Caption), this);
    a->setObjectName(QString::fromStdString(command.Id));
    if (!command.Hint.empty())
        a->setStatusTip(QString::fromStdString(command.Hint));
    if (!command.Shortcut.isEmpty())
        a->setShortcut(command.Shortcut);
    // The desktop theme's symbol where it has one, else the one bundled with the toolkit.
    const TCommandImage &image = command.Image;
    // The standard icon is worked out first because it is both the theme lookup's fallback and the
    // last choice. Example: Theme("document-open", SP_DialogOpenButton) on a desktop without that
    // theme symbol shows the style's own open icon. A command symbol wins over both; with no image
    // at all, the action has no icon.
    QIcon fallback = image.Standard >= 0 ? style()->standardIcon(static_cast<SP>(image.Standard)) : QIcon();
    if (image.CommandSymbol)
        a->setIcon(CommandIcon(*image.CommandSymbol));
    else if (image.ThemeName)
        a->setIcon(QIcon::fromTheme(QString::fromUtf8(image.ThemeName), fallback));
    else if (!fallback.isNull())
        a->setIcon(fallback);
    a->setCheckable(command.Checkable);
    RefreshActionTip(a);
    // The index is taken before push_back, so it names the slot this command is about to fill.
    const size_t index = m_commands.size();
    // The handler is read from m_commands when the action fires, not copied here, so a later
    // SetActionHandler takes effect. UpdateActions runs after every trigger, even with no handler,
    // so the states reflect what the command changed.
    connect(a, &QAction::triggered, this, [this, index] {
        if (const std::function<void()> &run = m_commands[index].Run)
            RunCommand(run);
        UpdateActions();
    });
    m_commands.push_back(command);
    m_commandIndex[a] = index;
    m_actions[command.Id] = a;
    m_actionList.push_back(a);
    return a;
}

// The [[noreturn]] thrower lets this end without a return statement.
QAction *TForm_Main::Act(const std::string &name) const
{
    if (QAction *a = FindAction(name))
        return a;
    UnknownCommand(name);
}

QAction *TForm_Main::FindAction(const std::string &name) const
{
    auto it = m_actions.find(name);
    return it == m_actions.end() ? nullptr : it->second;
}

const TMainCommand &TForm_Main::Command(const std::string &id) const
{
    auto it = m_actions.find(id);
    const TMainCommand *command = it == m_actions.end() ? nullptr : CommandOf(it->second);
    if (!command)
        UnknownCommand(id);
    return *command;
}

// The pointer points into m_commands, so it stays valid only while that vector does not
// reallocate.
const TMainCommand *TForm_Main::CommandOf(const QAction *action) const
{
    auto it = m_commandIndex.find(action);
    return it == m_commandIndex.end() ? nullptr : &m_commands[it->second];
}

void TForm_Main::SetActionHandler(const std::string &id, std::function<void()> handler)
{
    auto it = m_commandIndex.find(FindAction(id));
    if (it == m_commandIndex.end())
        UnknownCommand(id);
    m_commands[it->second].Run = std::move(handler);
    UpdateActions();
}

bool TForm_Main::HasHandler(QAction *action) const
{
    const TMainCommand *command = CommandOf(action);
    return command && command->Run;
}

void TForm_Main::MakeStandIn(QAction *standIn, const std::string &command, const char *name)
{
    QAction *target = Act(command);
    standIn->setProperty("command", QString::fromStdString(command));
    connect(standIn, &QAction::triggered, target, &QAction::trigger);
    if (name) {
        standIn->setObjectName(QString::fromUtf8(name));
        m_actions[name] = standIn;
    }
}

// Copies the command's hint, image and tag to the drop-down button, which runs it from now on.
void TForm_Main::RepeatLast(QAction *button, QAction *command)
{
    button->setStatusTip(command->statusTip());
    button->setToolTip(command->toolTip());
    button->setIcon(command->icon());
    button->setData(command->data());
    // The toolTip copied already carries the command's shortcut. The stored object name is what
    // TriggerRepeated reads back.
    button->setProperty("repeats", command->objectName());
}

void TForm_Main::TriggerRepeated(QAction *button)
{
    // Throws if the "repeats" property names no action the window knows.
    Act(button->property("repeats").toString().toStdString())->trigger();
}

void TForm_Main::CreateActions()
{
    // The tables in this order, then menu by menu, give the order Customize lists.
    std::vector<TMainCommand> all;
    // This fixed order of the tables decides which commands come first within each menu after the
    // stable sort.
    for (auto table : {&TForm_Main::CaseCommands, &TForm_Main::PrintCommands, &TForm_Main::TextCommands,
                       &TForm_Main::HighlightCommands, &TForm_Main::SearchCommands, &TForm_Main::MaintenanceCommands,
                       &TForm_Main::WindowCommands}) {
        std::vector<TMainCommand> part = (this->*table)();
        std::move(part.begin(), part.end(), std::back_inserter(all));
    }
    // Because the sort is stable, table order is kept inside each menu. Example: File commands
    // from CaseCommands stay ahead of those from PrintCommands. CaseCommands' Transcript commands
    // move after every Edit, View and Format command.
    std::stable_sort(all.begin(), all.end(),
                     [](const TMainCommand &a, const TMainCommand &b) { return a.Menu < b.Menu; });
    // Reserving the full count keeps m_commands from reallocating while MakeAction appends, so
    // CommandOf pointers taken along the way stay valid.
    m_commands.reserve(all.size());
    for (const TMainCommand &command : all)
        MakeAction(command);

    // Act throws if a table lacks one of these ids, so startup fails loudly rather than leaving a
    // null member.
    Action_FileNew = Act("Action_FileNew");
    Action_FileOpen = Act("Action_FileOpen");
    Action_FileClose = Act("Action_FileClose");
    Action_FileExit = Act("Action_FileExit");
    Action_EditCopyBtn = Act("Action_EditCopyBtn");
    Action_SendToCVBtn = Act("Action_SendToCVBtn");
    Action_ViewHighlights = Act("Action_ViewHighlights");
    Action_ViewTaskPane = Act("Action_ViewTaskPane");
    // The highlight list starts shown, so its view command starts checked.
    Action_ViewHighlights->setChecked(true);
    // The menu entries own Ctrl+C; the button repeats whichever copy ran last.
    Action_EditCopyBtn->setProperty("shortcutText", QKeySequence(Qt::CTRL | Qt::Key_C).toString());

    // Each copy or send command first makes itself the one its drop-down button repeats.
    for (const char *name :
         {"Action_EditCopyPlain", "Action_EditCopyPageLine", "Action_EditCopySource", "Action_EditCopyCitation"})
        connect(Act(name), &QAction::triggered, this, [this, name] { RepeatLast(Action_EditCopyBtn, Act(name)); });
    // Qt runs slots in connection order, so these run after the one MakeAction connected. The
    // button then takes the command over only after the command has run and the actions have been
    // updated.
    for (const char *name : {"Action_SendToCVInsert", "Action_SendToCVUpdate"})
        connect(Act(name), &QAction::triggered, this, [this, name] { RepeatLast(Action_SendToCVBtn, Act(name)); });
    // The buttons' starting commands, before any copy or send has been used.
    RepeatLast(Action_EditCopyBtn, Act("Action_EditCopyPlain"));
    RepeatLast(Action_SendToCVBtn, Act("Action_SendToCVInsert"));
    // The send button starts with no status tip. The next pick from its menu sets one again
    // through RepeatLast.
    Action_SendToCVBtn->setStatusTip({});
}

void TForm_Main::CreateMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("Main Menu");
    // "-" adds a separator. Any other name goes through Act, so a misspelt name in a menu list
    // throws at startup.
    auto add = [this](QMenu *m, std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (std::string(n) == "-")
                m->addSeparator();
            else
                m->addAction(Act(n));
        }
    };
    // The tag picks the destination for all six reports. Example: tag 2 yields each report's "PDF
    // file" action. A separator goes before the search report.
    auto reportMenu = [this](QMenu *parent, const QString &title, int tag) {
        QMenu *m = parent->addMenu(title);
        for (TMainReport report :
             {TMainReport::Transcript, TMainReport::TranscriptCondensed, TMainReport::TranscriptHighlights,
              TMainReport::SearchReport, TMainReport::TranscriptListing, TMainReport::Concordance}) {
            if (report == TMainReport::SearchReport)
                m->addSeparator();
            m->addAction(Act(ReportAction(report, tag)));
        }
        return m;
    };

    Menu_File = bar->addMenu(QStringLiteral("&File"));
    add(Menu_File, {"Action_FileNew", "Action_FileOpen", "Action_FileClose", "-"});
    QMenu *sync = Menu_File->addMenu(QStringLiteral("Synchronize"));
    add(sync, {"Action_FileSyncReplica", "-", "Action_FileSynchronize"});
    Menu_File->addSeparator();
    // Preview is built before Print, so it appears above Print in the File menu.
    QMenu *preview = reportMenu(Menu_File, QStringLiteral("Print Preview"), 1);
    QMenu *print = reportMenu(Menu_File, QStringLiteral("Print"), 0);
    QMenu *pdf = Menu_File->addMenu(QStringLiteral("Print to Adobe PDF"));
    // The PDF submenu holds two report submenus, tag 2 for the file and tag 3 for e-mail.
    reportMenu(pdf, QStringLiteral("Print to Adobe PDF (File)"), 2);
    reportMenu(pdf, QStringLiteral("Print to Adobe PDF (Email)"), 3);
    Menu_File->addSeparator();
    Menu_RecentFiles = Menu_File->addMenu(QStringLiteral("Recent Files"));
    // The list is rebuilt each time the submenu opens, so it follows the preferences without any
    // other refresh.
    connect(Menu_RecentFiles, &QMenu::aboutToShow, this, [this] { FillRecentFiles(); });
    Menu_File->addSeparator();
    add(Menu_File, {"Action_FileExit"});
    // Toolbar buttons that open the print submenus (image only).
    for (auto [name, menu, icon] : {std::tuple{"Submenu_Print", print, TCommandIcon::Print},
                                    std::tuple{"Submenu_Preview", preview, TCommandIcon::PrintPreview},
                                    std::tuple{"Submenu_PDF", pdf, TCommandIcon::Pdf}}) {
        // The submenu's own action is named and registered so a toolbar layout can hold it. It has
        // no table entry, so UpdateActions never changes its enabled state.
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
    // The captions are indexed by tag, 0 to 3.
    const char *shortCaptions[] = {"Print", "Preview", "Print to Adobe PDF", "Print to Adobe PDF (Email)"};
    for (int tag : {0, 1, 2, 3}) {
        if (tag == 2)
            searchReport->addSeparator();
        const std::string command = ReportAction(TMainReport::SearchReport, tag);
        QAction *real = Act(command);
        QAction *proxy = searchReport->addAction(real->icon(), QString::fromUtf8(shortCaptions[tag]));
        proxy->setStatusTip(real->statusTip());
        // The proxies are not in m_actionList, so UpdateActions never touches them. They start
        // with the real action's state and follow it through enabledChanged.
        proxy->setEnabled(real->isEnabled());
        // Unnamed, so Act cannot find the proxy. Triggering it runs the real report action.
        MakeStandIn(proxy, command);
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

    // findChildren searches the whole menu bar, so submenus are included but the two drop-down
    // menus above are not. Enabling is otherwise recomputed only after a command runs, so each
    // menu refreshes it before opening.
    for (QMenu *m : bar->findChildren<QMenu *>())
        connect(m, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
}

std::vector<std::string> TForm_Main::DefaultToolbarItems(QToolBar *bar) const
{
    auto it = m_defaultToolbarItems.find(bar);
    // A bar that has no registered defaults gives an empty list.
    return it == m_defaultToolbarItems.end() ? std::vector<std::string>{} : it->second;
}

std::vector<QToolBar *> TForm_Main::Toolbars() const
{
    // The bars whose layouts are kept: Standard, Search and the search pane's bar.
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
    // Any items already on the bar are removed first, so the list replaces the layout instead of
    // adding to it.
    bar->clear();
    for (const std::string &name : items) {
        if (name == "-") {
            bar->addSeparator();
            continue;
        }
        // A saved layout may name a command this version no longer has.
        QAction *a = FindAction(name);
        if (!a)
            continue;
        bar->addAction(a);
        // Separators were handled above, so the widget here is the button the bar made for the
        // action.
        auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
        if (!button)
            continue;
        // MenuButtonPopup lets a click run the command while the arrow opens its menu. A plain
        // submenu action opens its menu on any click.
        if (a == Action_EditCopyBtn || a == Action_SendToCVBtn || name == "Action_SearchNewBtn")
            button->setPopupMode(QToolButton::MenuButtonPopup);
        else if (a->menu())
            button->setPopupMode(QToolButton::InstantPopup);
        // Import File(s) and Send to CV show caption and image; the rest image only.
        if (name == "Action_TranscriptImport" || a == Action_SendToCVBtn)
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The buttons are new after each layout change, so the accessibility setting is applied again.
    ApplyAccessibilitySupport({bar}, Preferences().AccessibilitySupport());
}

void TForm_Main::CreateToolbars()
{
    ToolBar_Standard = addToolBar(QStringLiteral("Standard"));
    ToolBar_Standard->setObjectName("Standard");
    ToolBar_Search = addToolBar(QStringLiteral("Search"));
    ToolBar_Search->setObjectName("Search");
    // Not added through addToolBar, so it is in no toolbar area of the window and is kept out of
    // the Toolbars menu.
    ToolBar_SearchPane = new QToolBar(QStringLiteral("Search Pane"), this);
    ToolBar_SearchPane->setObjectName("Search Pane");
    ToolBar_SearchPane->hide();

    // The search pane's drop-down button for Advanced Search.
    QAction *searchBtn = new QAction(Act("Action_SearchNew")->icon(), QStringLiteral("Advanced Search..."), this);
    auto *searchMenu = new QMenu(this);
    for (const char *n : {"Action_SearchNew", "Action_SearchEdit", "Action_SearchClear"})
        searchMenu->addAction(Act(n));
    searchMenu->addSeparator();
    searchMenu->addAction(Act("Action_ViewWordSearch"));
    searchBtn->setMenu(searchMenu);
    MakeStandIn(searchBtn, "Action_SearchNew", "Action_SearchNewBtn");
    // The Search Report submenu is found by its title, so CreateMenus must already have run.
    // Without a match, "Submenu_SearchReport" stays unknown and SetToolbarItems skips it.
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
    // The defaults must be filled in first, because the reset lays each bar out from them.
    ResetToolbars();
    // Only the Standard and Search bars can be shown or hidden from the View menu.
    for (QToolBar *bar : {ToolBar_Standard, ToolBar_Search})
        Menu_Toolbars->addAction(bar->toggleViewAction());
}

void TForm_Main::ResetToolbars()
{
    // The search pane's bar shows all four hit commands: at the pane's
    // default width they fit, and a reader at the last hit needs no menu.
    for (QToolBar *bar : Toolbars())
        SetToolbarItems(bar, DefaultToolbarItems(bar));
    // The user may have hidden these two bars, so a reset shows them again. The search pane bar's
    // visibility is left as it is.
    ToolBar_Standard->show();
    ToolBar_Search->show();
}

void TForm_Main::FillRecentFiles()
{
    // The old entries are cleared first so entries do not pile up with each opening.
    Menu_RecentFiles->clear();
    const TPreferences &prefs = Preferences();
    // At most five recent cases are listed, however many the preferences hold.
    const int count = std::min(prefs.RecentCaseCount(), 5);
    for (int i = 0; i < count; ++i) {
        const std::string path = prefs.RecentCases(i);
        QAction *a = Menu_RecentFiles->addAction(QString::fromStdString(path));
        // The path is captured by value for each entry. The open goes through RunCommand, so a
        // failure is shown rather than escaping the event loop.
        connect(a, &QAction::triggered, this, [this, path] { RunCommand([this, path] { DoOpenCase(path); }); });
    }
    Menu_RecentFiles->setEnabled(true);
}

void TForm_Main::FillTaskPaneMenu()
{
    Menu_TaskPanes->clear();
    for (TTaskPane *pane : TaskPaneList()) {
        // Disabled panes are still listed, but greyed. Only the active pane gets the check mark.
        QAction *a = Menu_TaskPanes->addAction(pane->Caption());
        a->setEnabled(pane->isEnabled());
        a->setCheckable(true);
        a->setChecked(pane == m_activePane);
        connect(a, &QAction::triggered, this, [this, pane] { ShowTaskPane(pane); });
    }
}

void TForm_Main::UpdateActions()
{
    // While the bars are being customized, the rules are set aside so that every command can be
    // dragged and placed.
    if (m_customizing) {
        // Every command can be placed while the bars are customized.
        for (QAction *a : m_actionList) {
            a->setEnabled(true);
            a->setVisible(true);
        }
        return;
    }
    // dm is null unless a case is open, so every condition below that needs a case is false
    // without one.
    TDataModule_Lintara *dm = DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
    ITranscriptWindow *text = Form_Case->TranscriptWindow();
    TCommandState state;
    state.CaseOpen = dm != nullptr;
    // A ShownTranscriptID of 0 counts as no transcript on show.
    state.TranscriptShown = dm && text && text->ShownTranscriptID() != 0;
    state.TextSelected = dm && text && text->HasSelection();
    state.FindNextReady = state.TranscriptShown && !Form_Case->FindState().FindText.empty();
    state.Searched = dm && dm->IndexSearch().IsDone();
    // The && stops before IsEmpty is asked whenever the search has not run.
    state.SearchHits = state.Searched && !dm->IndexSearch().IsEmpty();
    state.HighlightRows = dm && m_highlightRows && m_highlightRows() > 0;
    state.HighlightSelected = state.HighlightRows && m_highlightFocused && m_highlightFocused();
    state.WordSearchPane = m_wordSearchPane && m_wordSearchPane->isEnabled();
    state.SearchResultsPane = m_searchResultsPane && m_searchResultsPane->isEnabled();

    for (size_t i = 0; i < m_commands.size(); ++i) {
        const TMainCommand &command = m_commands[i];
        // An action is enabled only when its command has a rule, the rule holds and a handler is
        // set. A command with no rule pointer is always disabled. Example: a command needing
        // CaseOpen, with no case open, is disabled.
        m_actionList[i]->setEnabled(command.Enabled && state.*command.Enabled && command.Run);
        // Commands are never hidden here. A failing rule disables an action, and this also undoes
        // nothing that customizing left, since customizing shows everything too.
        m_actionList[i]->setVisible(true);
    }
    // The check marks of the view commands follow whichever task pane is active. A pane that is
    // not set never checks its command.
    Action_ViewTaskPane->setChecked(m_activePane != nullptr);
    Act("Action_ViewWordSearch")->setChecked(m_wordSearchPane && m_activePane == m_wordSearchPane);
    Act("Action_ViewSearchResults")->setChecked(m_searchResultsPane && m_activePane == m_searchResultsPane);
}

} // namespace lintara
