// The main window as a whole: the command tables and enabling rules, start-up
// parameters and the start pane, recent lists, the stored layout, dropped
// files, Options, customization, and the screenshots of the main window and
// the Options dialog.
#include "tests/ui/UiTestMain.h"

#include "app/QtSettingsStore.h"
#include "app/UnitCode_Help.h"
#include "app/UnitCode_PersistentStore.h"
#include "app/UnitForm_About.h"
#include "app/UnitForm_Customize.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "app/UnitForm_RecentCases.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_WordList.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitForm_Text.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace lintara {
namespace {

using test::ShellTest;

// Collects the object names of the window's actions that are enabled right now. The tests compare
// the result with an exact expected set, so an action wrongly left on fails as surely as one
// wrongly left off.
std::set<std::string> EnabledActions(const TForm_Main &main)
{
    std::set<std::string> on;
    for (QAction *a : main.AllActions())
        if (a->isEnabled())
            on.insert(a->objectName().toStdString());
    return on;
}

// Gives the window a fixed size and shows it, then waits up to 5000 ms for FirstShowDone, because
// the start-up work (start pane, stored layout, placement) happens after the first show. A failed
// wait ends this helper only, not the calling test.
void ShowAndWait(TForm_Main &main)
{
    main.resize(1000, 720);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
}

// Uses ShellTest as it is; the tests rely on its members MakeCase, dir, ui, settings, Preferences
// and Open.
class MainShellTest : public ShellTest {};

// Builds the expected enabled set in stages: no case, a case with a transcript shown, the
// transcript cleared, a search with hits, the search cleared, and customizing. Each stage derives
// from the one before, so a rule change shows up as one named difference.
TEST_F(MainShellTest, EnablingFollowsTheCaseTheTranscriptAndTheSearch)
{
    const std::string file = MakeCase("Rules.ln2", {test::kAbernathy, test::kBenedetti});
    TForm_Main main;
    // Turned off before any case is opened, as in each test here that opens one.
    main.SetEmptyReminder(false);
    // The 15 commands that need no case; with nothing open these and only these may be enabled.
    const std::set<std::string> always{"Action_FileNew",
                                       "Action_FileOpen",
                                       "Action_FileExit",
                                       "Action_HelpContents",
                                       "Action_HelpLintara101",
                                       "Action_HelpLintaraWhatsNew",
                                       "Action_HelpExampleTillbrook",
                                       "Action_HelpExampleCaseRefresh",
                                       "Action_HelpWebUpdate",
                                       "Action_HelpAbout",
                                       "Action_ToolsCustomize",
                                       "Action_ToolsOptions",
                                       "Action_ToolsCompact",
                                       "Action_WordIndexIgnoreDefault",
                                       "Action_ViewTaskPane"};
    EXPECT_EQ(EnabledActions(main), always) << "no case open";

    // Opening the case also shows a transcript, which is why the transcript commands join the set
    // below.
    ASSERT_TRUE(main.DoOpenCase(file));
    std::set<std::string> shown = always;
    shown.insert({"Action_FileClose", "Action_FileSynchronize", "Action_ViewHighlights", "Action_ViewWordSearch",
                  "Action_TranscriptImport", "Action_TranscriptImportClipboard", "Action_TranscriptRename",
                  "Action_TranscriptDelete", "Action_TranscriptUpdate", "Action_TranscriptExport",
                  "Action_TranscriptProperties", "Action_TranscriptDetail", "Action_TranscriptGoToCV",
                  "Action_TranscriptConcordance", "Action_EditFind", "Action_EditGoto", "Action_FormatFont",
                  "Action_SearchNew", "Action_ViewSearchResults"});
    // Each report has four output commands; for example "Concordance" gives
    // Action_FilePrintConcordance, Action_FilePreviewConcordance, Action_FilePDFConcordance and
    // Action_FileEmailConcordance.
    const auto outputs = [](const std::string &report) {
        std::set<std::string> names;
        for (const char *output : {"Print", "Preview", "PDF", "Email"})
            names.insert(std::string("Action_File") + output + report);
        return names;
    };
    // Four reports times four outputs adds 16 names while a transcript is shown.
    for (const char *report : {"Transcript", "TranscriptCondensed", "TranscriptListing", "Concordance"})
        shown.merge(outputs(report));
    // The maintenance commands of an open case, and the cite check.
    const std::set<std::string> maintenance{"Action_FileSyncReplica", "Action_WordIndexRebuild",
                                            "Action_WordIndexDelete", "Action_WordIndexIgnoreCase",
                                            "Action_ToolsCiteCheck"};
    shown.insert(maintenance.begin(), maintenance.end());
    EXPECT_EQ(EnabledActions(main), shown) << "a case open, a transcript shown";

    // Clearing the transcript keeps the case open, and UpdateActions is called explicitly before
    // reading the states. The transcript commands and the Transcript and TranscriptCondensed
    // outputs drop out; the listing and concordance outputs stay because they need only the case.
    main.TranscriptWindow()->ClearTranscript();
    main.UpdateActions();
    std::set<std::string> open = always;
    open.insert({"Action_FileClose", "Action_FileSynchronize", "Action_ViewHighlights", "Action_ViewWordSearch",
                 "Action_TranscriptImport", "Action_TranscriptImportClipboard", "Action_FormatFont", "Action_SearchNew",
                 "Action_ViewSearchResults"});
    open.merge(outputs("TranscriptListing"));
    open.merge(outputs("Concordance"));
    open.insert(maintenance.begin(), maintenance.end());
    EXPECT_EQ(EnabledActions(main), open) << "a case open, nothing shown";

    // A search with hits: editing, clearing and walking it become possible.
    TIndexSearch &search = DataModule_Lintara->IndexSearch();
    // Any one word from the case's index is a criterion that is bound to hit, so the search below
    // cannot come back empty.
    const int wordID = DataModule_Lintara->SelectInteger("Select WordID From WordIndex Limit 1");
    // One word id and four empty criteria lists.
    search.SetCriteria({wordID}, {}, {}, {}, {});
    search.Search();
    // The search is expected to finish within Search(), and to have hits, since the hit-walking
    // and report commands are enabled only when there are hits.
    ASSERT_TRUE(search.IsDone());
    ASSERT_FALSE(search.IsEmpty());
    main.UpdateActions();
    std::set<std::string> searched = open;
    searched.insert({"Action_SearchEdit", "Action_SearchClear", "Action_SearchHitFirst", "Action_SearchHitPrior",
                     "Action_SearchHitNext", "Action_SearchHitLast", "Action_SearchResultsCollapse",
                     "Action_SearchResultsExpand"});
    searched.merge(outputs("SearchReport"));
    EXPECT_EQ(EnabledActions(main), searched);
    // No UpdateActions call follows: running the command is expected to refresh the enabled set by
    // itself, back to the "case open, nothing shown" state.
    main.Act("Action_SearchClear")->trigger();
    EXPECT_EQ(EnabledActions(main), open);

    // Commands whose parts come later follow their rule once wired.
    bool ran = false;
    // Replaces the handler of a table command; its enabling rule is unchanged, so with a case open
    // it is enabled and trigger runs the new handler.
    main.SetActionHandler("Action_FilePrintTranscriptListing", [&] { ran = true; });
    EXPECT_TRUE(main.Act("Action_FilePrintTranscriptListing")->isEnabled());
    main.Act("Action_FilePrintTranscriptListing")->trigger();
    EXPECT_TRUE(ran);

    // While the bars are customized every command is enabled, even without a case.
    main.DoCloseCase();
    main.BeginCustomizing();
    EXPECT_EQ(EnabledActions(main).size(), main.AllActions().size());
    main.EndCustomizing();
    EXPECT_EQ(EnabledActions(main).count("Action_FileClose"), 0u);
}

// Checks nine sample commands against their caption, shortcut and tooltip, then the total count of
// actions, the menu bar's titles and the standard toolbar's layout.
TEST_F(MainShellTest, ActionsCarryTheirCaptionsShortcutsAndHints)
{
    TForm_Main main;
    // An empty Shortcut means the action has none; an empty key sequence prints as an empty
    // string.
    struct TRow {
        const char *Name, *Caption, *Shortcut, *Tip;
    };
    // Tooltips append the shortcut in parentheses when there is one; a doubled "&&" in a caption
    // shows as a single "&" in the tooltip, as in the Action_ViewHighlights row.
    const TRow rows[] = {
        {"Action_FileNew", "New Case...", "Ctrl+N", "New case (Ctrl+N)"},
        {"Action_EditCopyPageLine", "Copy w/ Page:Line", "Ctrl+Alt+C",
         "Copy selection with page:line info (Ctrl+Alt+C)"},
        {"Action_EditFindNext", "Find Next", "F3", "Find next (F3)"},
        {"Action_TranscriptProperties", "Properties...", "F2", "Transcript properties (F2)"},
        {"Action_HighlightFirst", "Go to First", "Ctrl+F7", "Go to First (Ctrl+F7)"},
        {"Action_SearchHitLast", "Go to Last Hit", "Ctrl+F5", "Go to Last Hit (Ctrl+F5)"},
        {"Action_SendToCVUpdate", "CV Update", "Ctrl+U", "Update current Corvane fact (Ctrl+U)"},
        {"Action_ViewHighlights", "Transcript && Highlight Lists", "", "Transcript & Highlight Lists"},
        {"Action_FileEmailSearchReport", "Search Report", "", "Print Search Report to Adobe PDF (Email)"},
    };
    for (const TRow &r : rows) {
        QAction *a = main.Act(r.Name);
        ASSERT_TRUE(a) << r.Name;
        EXPECT_EQ(a->text(), r.Caption) << r.Name;
        EXPECT_EQ(a->shortcut().toString(), r.Shortcut) << r.Name;
        EXPECT_EQ(a->toolTip(), r.Tip) << r.Name;
    }
    // The exact number of actions; adding or removing a command changes this count.
    EXPECT_EQ(main.AllActions().size(), 88u);
    QStringList menus;
    for (QAction *a : main.menuBar()->actions())
        menus << a->text();
    // The "&" in each title marks its mnemonic key.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "Fo&rmat", "&Transcript", "&Highlight", "&Search",
                                  "T&ools", "He&lp"}));
    QStringList standard;
    for (QAction *a : main.ToolBar_Standard->actions())
        standard << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(standard,
              (QStringList{"Action_FileNew", "Action_FileOpen", "-", "Submenu_Print", "Submenu_Preview", "Submenu_PDF",
                           "-", "Action_TranscriptImport", "-", "Action_EditCopyBtn", "-", "Action_SendToCVBtn"}));
    // isVisibleTo(&main) answers relative to the window even though it was never shown; the search
    // pane's toolbar starts hidden.
    EXPECT_FALSE(main.ToolBar_SearchPane->isVisibleTo(&main));
}

// The window's actions come from the command tables: every action on show
// (menu bar, toolbars, and the drop-down and context menus that hold commands)
// is a table command with its handler and enabling rule, a stand-in for one,
// or a submenu; and every table command is on show somewhere. An action made
// outside the tables, or placed by a misspelt name, fails here.
TEST_F(MainShellTest, EveryActionOfTheWindowComesFromTheCommandTables)
{
    TForm_Main main;
    main.SetEmptyReminder(false);
    // Shown and waited for, so the bars and menus set up at first show are in place before they
    // are walked.
    ShowAndWait(main);

    // placed holds the table commands found on show; faults gathers every problem so that one run
    // reports them all together.
    std::set<const QAction *> placed;
    std::set<std::string> faults;
    auto check = [&](QAction *a, const std::string &where, bool onShow = true) {
        if (a->isSeparator())
            return;
        if (const TMainCommand *command = main.CommandOf(a)) {
            if (onShow)
                placed.insert(a);
            if (!command->Run)
                faults.insert(command->Id + " has no handler");
            if (!command->Enabled)
                faults.insert(command->Id + " has no enabling rule");
            return;
        }
        const std::string standsFor = a->property("command").toString().toStdString();
        if (QAction *target = standsFor.empty() ? nullptr : main.FindAction(standsFor);
            target && main.CommandOf(target))
            return;
        if (a->menu() && a->parent() == a->menu())
            return; // a submenu's own action: its items are checked with its menu
        faults.insert(where + ": \"" + a->text().toStdString() + "\" (" + a->objectName().toStdString() +
                      ") is no command of the tables");
    };
    for (QToolBar *bar : main.Toolbars())
        for (QAction *a : bar->actions())
            check(a, "toolbar " + bar->windowTitle().toStdString());
    // Every menu of the menu bar, and every other menu that holds a command.
    // The lists the window fills with data hold no commands; a pane's own
    // menu (the highlight list's) holds none of the window's.
    std::set<QMenu *> onMenuBar;
    // Walks menus recursively from the menu bar; insert().second is false for a menu already
    // reached, which stops a menu reachable twice from being walked again.
    std::function<void(const QList<QAction *> &)> collect = [&](const QList<QAction *> &items) {
        for (QAction *a : items)
            if (QMenu *menu = a->menu(); menu && onMenuBar.insert(menu).second)
                collect(menu->actions());
    };
    collect(main.menuBar()->actions());
    // The menus the window fills with data (recent files, toolbars, task panes) hold no commands
    // and are skipped.
    const std::set<QMenu *> lists{main.Menu_RecentFiles, main.Menu_Toolbars, main.Menu_TaskPanes};
    std::set<QMenu *> checked;
    // Every menu under the window is checked if it holds at least one command or hangs off the
    // menu bar; other menus, such as a pane's own, are left alone.
    for (QMenu *menu : main.findChildren<QMenu *>()) {
        const QList<QAction *> items = menu->actions();
        const bool holdsCommands =
            std::any_of(items.begin(), items.end(), [&](const QAction *a) { return main.CommandOf(a) != nullptr; });
        if (lists.count(menu) || !(holdsCommands || onMenuBar.count(menu)))
            continue;
        checked.insert(menu);
        for (QAction *a : items)
            check(a, "menu \"" + menu->title().toStdString() + "\" " + menu->objectName().toStdString());
    }
    // Actions the window owns, wherever they are placed.
    for (QAction *a : main.findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        check(a, "the window", false);
    // Every menu-bar menu must have been walked above, unless it is one of the data lists.
    for (QMenu *menu : onMenuBar)
        EXPECT_TRUE(checked.count(menu) || lists.count(menu)) << menu->title().toStdString();
    // The case tree's and the text view's context menus must be among the checked menus, which
    // proves each holds commands.
    for (QMenu *popup : {main.Form_Case->Popup_Tree, main.Form_Text->PopupMenu_Edit})
        EXPECT_EQ(checked.count(popup), 1u) << popup->objectName().toStdString();
    // All faults in one failure message, one per line.
    std::string all;
    for (const std::string &fault : faults)
        all += "\n" + fault;
    EXPECT_TRUE(faults.empty()) << all;

    // Every command of the tables has its action, on show, with a shortcut of its own.
    ASSERT_EQ(main.Commands().size(), main.AllActions().size());
    std::map<QString, std::string> shortcuts;
    for (const TMainCommand &command : main.Commands()) {
        QAction *a = main.Act(command.Id);
        EXPECT_EQ(main.CommandOf(a), &command) << command.Id;
        // Each command's action is owned by the window itself.
        EXPECT_EQ(a->parent(), &main) << command.Id;
        EXPECT_EQ(placed.count(a), 1u) << command.Id << " is on no menu, toolbar or context menu";
        if (command.Shortcut.isEmpty())
            continue;
        // emplace keeps the first command that claimed a shortcut; on a clash it returns that
        // entry, so the message names both commands. Commands without a shortcut are skipped.
        const auto [first, isNew] = shortcuts.emplace(command.Shortcut.toString(), command.Id);
        EXPECT_TRUE(isNew) << command.Id << " and " << first->second << " share "
                           << command.Shortcut.toString().toStdString();
    }
}

// A command name the window does not know is a mistake in the code: it is
// named in the failure, not answered with nothing. Names from the settings
// (saved toolbars) are looked up without failing.
TEST_F(MainShellTest, AnUnknownCommandNameFailsLoudly)
{
    TForm_Main main;
    const std::string misspelt = "Action_WordIndexRebuilt";
    const std::pair<std::string, std::function<void()>> lookups[] = {
        {misspelt, [&] { main.Act(misspelt); }},
        {misspelt, [&] { main.Command(misspelt); }},
        {misspelt, [&] { main.SetActionHandler(misspelt, [] {}); }},
        // A stand-in button is an action, not a command.
        {"Action_SearchNewBtn", [&] { main.Command("Action_SearchNewBtn"); }},
    };
    // Each lookup must throw std::logic_error; returning normally adds a failure, and any other
    // exception type escapes the loop and fails the test.
    for (const auto &[name, lookup] : lookups) {
        try {
            lookup();
            ADD_FAILURE() << name << " gave no failure";
        } catch (const std::logic_error &e) {
            EXPECT_NE(std::string(e.what()).find("\"" + name + "\""), std::string::npos) << e.what();
        }
    }
    // FindAction is the lookup that does not fail: an unknown name gives nullptr.
    EXPECT_EQ(main.FindAction(misspelt), nullptr);
    EXPECT_EQ(main.Command("Action_WordIndexRebuild").Caption, "Rebuild Word Index");

    // A saved layout naming a command this version lacks keeps the rest.
    main.SetToolbarItems(main.ToolBar_Search, {"Action_SearchNew", misspelt, "Action_SearchHitNext"});
    EXPECT_EQ(main.ToolbarItems(main.ToolBar_Search),
              (std::vector<std::string>{"Action_SearchNew", "Action_SearchHitNext"}));
}

// Four windows in sequence share the fixture's settings, so what one stores on close is what the
// next one reads at start.
TEST_F(MainShellTest, StartParameterDecidesTheStartPane)
{
    {
        // "/quick" opens no case and shows no start pane.
        TForm_Main main("/quick");
        ShowAndWait(main);
        EXPECT_FALSE(Open());
        EXPECT_EQ(main.GetActivePane(), nullptr) << "/quick shows no start pane";
    }
    {
        TForm_Main main;
        ShowAndWait(main);
        EXPECT_EQ(main.GetActivePane(), main.Form_RecentCases);
        EXPECT_EQ(main.Label_TaskHeader->text(), " New Case");
        // Clearing the box is stored by the time the window closes, which the next block checks.
        main.Form_RecentCases->SetShowAtStartup(false);
        main.close();
    }
    {
        TForm_Main main;
        ShowAndWait(main);
        EXPECT_EQ(main.GetActivePane(), nullptr) << "the box was cleared and stored";
        EXPECT_FALSE(main.Form_RecentCases->ShowAtStartup());
        // The task pane command toggles: the first trigger forces the start pane even with the box
        // cleared, the second hides it again.
        main.Action_ViewTaskPane->trigger();
        EXPECT_EQ(main.GetActivePane(), main.Form_RecentCases) << "the command forces it";
        main.Action_ViewTaskPane->trigger();
        EXPECT_EQ(main.GetActivePane(), nullptr);
        // Put back before closing, so the setting is on again after this block.
        main.Form_RecentCases->SetShowAtStartup(true);
        main.close();
    }
    const std::string file = MakeCase("Param.ln2", {test::kAbernathy});
    // A case path as the start parameter opens that case, puts it first in the recent list and
    // shows the word search pane instead of the start pane.
    TForm_Main main(file);
    ShowAndWait(main);
    EXPECT_TRUE(Open());
    EXPECT_NE(main.GetActivePane(), main.Form_RecentCases) << "a case file given: no start pane";
    EXPECT_EQ(main.GetActivePane()->Caption(), "Word Search") << "an opened case shows the word search pane";
    EXPECT_EQ(Preferences().RecentCases(0), file);
}

TEST_F(MainShellTest, RecentCasesShowFiveInThePaneAndTheMenu)
{
    TForm_Main main;
    std::vector<std::string> files;
    // Seven cases are added, the newest going to the top, so Case7 comes first.
    for (int i = 1; i <= 7; ++i) {
        files.push_back(dir.File("Case" + std::to_string(i) + ".ln2"));
        Preferences().AddRecentCase(files.back());
    }
    TForm_RecentCases *pane = main.Form_RecentCases;
    // The pane shows file names only, the first five, and then "More cases..."; each hint carries
    // the full path.
    EXPECT_EQ(pane->RecentTexts(),
              (QStringList{"Case7.ln2", "Case6.ln2", "Case5.ln2", "Case4.ln2", "Case3.ln2", "More cases..."}));
    EXPECT_EQ(pane->RecentHints().front(), QString::fromStdString(files[6]));
    // The menu is filled when it is about to show, so the signal is emitted directly; its entries
    // are full paths, five of them.
    main.Menu_RecentFiles->aboutToShow();
    QStringList menu;
    for (QAction *a : main.Menu_RecentFiles->actions())
        menu << a->text();
    EXPECT_EQ(menu.size(), 5);
    EXPECT_EQ(menu.front(), QString::fromStdString(files[6]));

    // The section's menu: Remove is off on "More cases...", Remove All off without cases.
    QMenu *m = pane->SectionMenu(pane->MoreCasesItem());
    EXPECT_FALSE(m->actions()[0]->isEnabled());
    EXPECT_TRUE(m->actions()[1]->isEnabled());
    m = pane->SectionMenu(pane->RecentItem(0));
    EXPECT_TRUE(m->actions()[0]->isEnabled());
    // Removing the top item takes Case7 out: the count goes from 7 to 6 and Case6 moves to the
    // top.
    m->actions()[0]->trigger();
    EXPECT_EQ(pane->RecentTexts().front(), "Case6.ln2");
    EXPECT_EQ(Preferences().RecentCaseCount(), 6);
    // Remove All leaves only "More cases...", where Remove All is then off.
    pane->SectionMenu(pane->RecentItem(0))->actions()[1]->trigger();
    EXPECT_EQ(pane->RecentTexts(), QStringList{"More cases..."});
    EXPECT_FALSE(pane->SectionMenu(pane->MoreCasesItem())->actions()[1]->isEnabled());

    // Opening a case from the pane puts it on top.
    const std::string file = MakeCase("Picked.ln2", {});
    // Added after the list was emptied, so this case is item 0, the one clicked.
    Preferences().AddRecentCase(file);
    main.SetEmptyReminder(false);
    pane->RecentItem(0)->Click();
    EXPECT_TRUE(Open());
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), file);
}

TEST_F(MainShellTest, OptionsCancelKeepsEverythingAndOkStoresIt)
{
    TForm_Main main;
    Preferences().AddRecentCase("/cases/a.ln2");
    {
        TForm_Options dialog(&main);
        EXPECT_EQ(dialog.PageControl->currentIndex(), 0);
        dialog.Button_ClearRecent->click();
        EXPECT_FALSE(dialog.Button_ClearRecent->isEnabled());
        dialog.Check_EmptyReminder->setChecked(false);
        // Cancel: nothing is applied.
    }
    // Nothing was applied: the one recent case and the reminder setting are unchanged.
    EXPECT_EQ(Preferences().RecentCaseCount(), 1);
    EXPECT_TRUE(Preferences().EmptyReminder);

    TForm_Options dialog(&main);
    EXPECT_EQ(dialog.List_Locations->topLevelItem(0)->text(0), "Case Files");
    // The table shows the folder without the trailing slash that DataDir keeps.
    EXPECT_EQ(dialog.List_Locations->topLevelItem(0)->text(1).toStdString() + "/", Preferences().DataDir);
    // The queued folder answers the folder picker that Modify opens, whose title is recorded.
    ui.Folders.push_back(dir.Path().string());
    dialog.Button_Modify->click();
    ASSERT_EQ(ui.FolderTitles, std::vector<std::string>{"Modify Location"});
    dialog.Button_ClearRecent->click();
    dialog.Check_IncludePgLn->setChecked(true);
    // Accessibility: no restart, no mention of another system's menus.
    EXPECT_FALSE(dialog.Label_MenuBar->text().contains(QStringLiteral("Windows")));
    // Collects the tool buttons afresh on each call, since they are read both before and after
    // Apply.
    const auto toolbarButtons = [&main] {
        std::vector<QToolButton *> buttons;
        for (QToolBar *bar : main.Toolbars())
            for (QAction *a : bar->actions())
                if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                    buttons.push_back(b);
        return buttons;
    };
    ASSERT_FALSE(toolbarButtons().empty());
    // Accessibility support starts on: the tool buttons take Tab focus and carry accessible names.
    EXPECT_TRUE(dialog.Check_Accessibility->isChecked()) << "on until the user turns it off";
    EXPECT_EQ(toolbarButtons().front()->focusPolicy(), Qt::TabFocus);
    EXPECT_FALSE(toolbarButtons().front()->accessibleName().isEmpty());
    // Apply puts the turned-off setting on the open window at once: every tool button loses focus,
    // with no restart message.
    dialog.Check_Accessibility->click();
    dialog.Apply(&main);
    // The streamed message is evaluated only when the expectation fails, so front() is called only
    // when there is a message.
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
    EXPECT_FALSE(Preferences().AccessibilitySupport());
    for (QToolButton *b : toolbarButtons())
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << "at once, without a restart";
    EXPECT_EQ(Preferences().RecentCaseCount(), 0);
    EXPECT_TRUE(Preferences().IncludePgLn);
    // The chosen folder is stored with a trailing slash and becomes the start folder of both the
    // open and new dialogs.
    EXPECT_EQ(Preferences().DataDir, dir.Path().string() + "/");
    EXPECT_EQ(main.OpenDialogDir(), dir.Path().string() + "/");
    EXPECT_EQ(main.NewDialogDir(), dir.Path().string() + "/");
}

TEST_F(MainShellTest, AMinimisedWindowComesBackMaximisedAndPanesKeepTheirSizes)
{
    {
        TForm_Main main("/quick");
        ShowAndWait(main);
        main.showMinimized();
        main.close();
    }
    // Loads the stored layout, changes the transcript panel width to 210 and saves it before the
    // next window reads it.
    TMainPrefStore stored;
    LoadStore(stored);
    EXPECT_EQ(stored.Placement().ShowCmd, TMainPrefStore::kShowMaximized);
    stored.PanelTransWidth = 210;
    SaveStore(stored);

    const std::string file = MakeCase("Sizes.ln2", {});
    TForm_Main main("/quick");
    main.SetEmptyReminder(false);
    ShowAndWait(main);
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    ASSERT_TRUE(main.DoOpenCase(file));
    // The stored width is applied to the top splitter's first pane when a case is opened.
    EXPECT_EQ(main.Splitter_Top->sizes().front(), 210);
    main.DoCloseCase();

    // A corrupt store: the default layout, no message.
    settings.WriteBinary("Defaults", "TMainPrefStore", "garbage");
    TForm_Main fresh("/quick");
    fresh.SetEmptyReminder(false);
    ShowAndWait(fresh);
    ASSERT_TRUE(fresh.DoOpenCase(file));
    EXPECT_EQ(fresh.Splitter_Top->sizes().front(), 155);
    EXPECT_TRUE(ui.Messages.empty());
}

// The window's drop handlers, reachable by the test (the platform's drag
// manager does not deliver synthetic drops).
class TDropTarget : public TForm_Main {
public:
    using TForm_Main::dragEnterEvent;
    using TForm_Main::dropEvent;
    using TForm_Main::TForm_Main;
};

TEST_F(MainShellTest, ADroppedCaseFileIsOpenedAndOnlyTheFirstOfSeveral)
{
    const std::string first = MakeCase("Dropped.ln2", {});
    const std::string second = MakeCase("Other.ln2", {});
    // The third URL points to no file; only the first of the dropped files is opened, and no
    // message is raised about the others.
    TDropTarget main("/quick");
    main.SetEmptyReminder(false);
    ShowAndWait(main);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                  QUrl::fromLocalFile(QString::fromStdString(second)),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/third.ln2"))});
    EXPECT_TRUE(main.acceptDrops());
    // The enter event must be accepted, otherwise no drop follows; both events are delivered by
    // calling the handlers directly.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    main.dragEnterEvent(&enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    main.dropEvent(&drop);
    // Waits because the drop is expected to open the case after the handler returns; any message
    // is shown on failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Open(); }, 5000)) << (ui.Messages.empty() ? "" : ui.Messages[0].Text);
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), first);
    EXPECT_TRUE(ui.Messages.empty());

    // A shortcut opens its target.
    const std::string link = dir.File("Shortcut.lnk");
    // A symlink named like a shortcut file; the path is passed with spaces around it, which must
    // be trimmed before the link is followed to its target.
    std::filesystem::create_symlink(second, link);
    main.OpenDroppedFiles({"  " + link + " "});
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), second);
}

// Four "Transcript" commands (print, preview, PDF, e-mail) and the like are
// told apart by their menu path; the dialog comes back at the size it was left.
TEST_F(MainShellTest, CustomizeNamesEveryCommandDistinctlyAndKeepsItsSize)
{
    TForm_Main main("/quick");
    ShowAndWait(main);
    {
        // Each command's entry must be unique and carry its own text as tooltip.
        TForm_Customize dialog(main, &main);
        std::set<QString> seen;
        for (int i = 0; i < dialog.List_Commands->count(); ++i) {
            const QString text = dialog.List_Commands->item(i)->text();
            EXPECT_TRUE(seen.insert(text).second) << "twice: " << text.toStdString();
            EXPECT_EQ(dialog.List_Commands->item(i)->toolTip(), text);
        }
        // U+25B8 with a space on each side separates the levels of a menu path, as in "File ▸
        // Print ▸ Transcript".
        const QString arrow = QStringLiteral(" \u25b8 ");
        for (const QString &entry :
             {QStringLiteral("File") + arrow + "Print" + arrow + "Transcript",
              QStringLiteral("File") + arrow + "Print Preview" + arrow + "Transcript",
              QStringLiteral("File") + arrow + "Print to Adobe PDF (Email)" + arrow + "Transcript",
              QStringLiteral("Copy (toolbar button)")})
            EXPECT_EQ(seen.count(entry), 1u) << entry.toStdString();
        // A literal ampersand is written "&&", so that is removed first; any "&" left marks a
        // mnemonic, and a label with a mnemonic needs a buddy to pass focus to.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (QString(label->text()).remove(QStringLiteral("&&")).contains('&')) {
                EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
            }
        }
        // Screenshots go under the build folder; mkpath creates it if needed.
        const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
        QDir().mkpath(dir);
        dialog.show();
        EXPECT_TRUE(dialog.grab().save(dir + "/customize.png"));
        // The size is stored even though the dialog is cancelled, and the next dialog opens at 700
        // by 480.
        dialog.resize(700, 480);
        dialog.reject();
    }
    EXPECT_EQ(settings.ReadInteger("Forms/TForm_Customize", "Width"), 700);
    TForm_Customize again(main, &main);
    EXPECT_EQ(again.size(), QSize(700, 480));
}

TEST_F(MainShellTest, CustomizedToolbarsAndShortcutsAreStoredAndLoadedAtTheNextStart)
{
    {
        TForm_Main main("/quick");
        ShowAndWait(main);
        TForm_Customize dialog(main, &main);
        // Items maps a toolbar to its item names, "-" being a separator; Shortcuts maps a command
        // id to a key sequence. Apply puts both on the window, and the tooltip is rebuilt with the
        // new shortcut.
        dialog.Items[main.ToolBar_Search] = {"Action_FileClose", "-", "Action_HelpAbout"};
        dialog.Shortcuts["Action_FileClose"] = "Ctrl+K";
        dialog.Apply();
        EXPECT_EQ(main.ToolbarItems(main.ToolBar_Search),
                  (std::vector<std::string>{"Action_FileClose", "-", "Action_HelpAbout"}));
        EXPECT_EQ(main.Action_FileClose->toolTip(), "Close case (Ctrl+K)");
        main.close();
    }
    FreePreferences(); // program end: the layout is now marked valid
    // The items are stored as one comma-separated list.
    EXPECT_EQ(settings.ReadString("Toolbar/Search", "Items"), "Action_FileClose,-,Action_HelpAbout");
    EXPECT_EQ(settings.ReadString("Shortcuts", "Action_FileClose"), "Ctrl+K");

    TForm_Main main("/quick");
    // Before the first show the toolbar holds its defaults; the stored layout is loaded at show.
    EXPECT_EQ(main.ToolbarItems(main.ToolBar_Search), main.DefaultToolbarItems(main.ToolBar_Search));
    ShowAndWait(main);
    EXPECT_EQ(main.ToolbarItems(main.ToolBar_Search),
              (std::vector<std::string>{"Action_FileClose", "-", "Action_HelpAbout"}));
    EXPECT_EQ(main.Action_FileClose->shortcut().toString(), "Ctrl+K");
    // ResetToolbars restores the default items of the running window.
    main.ResetToolbars();
    EXPECT_EQ(main.ToolbarItems(main.ToolBar_Search), main.DefaultToolbarItems(main.ToolBar_Search));

    // Shift held at start: No still loads the stored layout, Yes keeps the defaults.
    SetKeyDownProbe([](Qt::Key key) { return key == Qt::Key_Shift; });
    for (TMsgResult answer : {TMsgResult::No, TMsgResult::Yes}) {
        ui.Messages.clear();
        ui.Answers.push_back(answer);
        TForm_Main next("/quick");
        ShowAndWait(next);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, "Reset Lintara's toolbars to the defaults?");
        EXPECT_EQ(ui.Messages[0].Buttons, TMsgButtons::YesNo);
        const auto expected = answer == TMsgResult::No
                                  ? std::vector<std::string>{"Action_FileClose", "-", "Action_HelpAbout"}
                                  : next.DefaultToolbarItems(next.ToolBar_Search);
        EXPECT_EQ(next.ToolbarItems(next.ToolBar_Search), expected);
    }
    // Cleared so later windows see no key held.
    SetKeyDownProbe(nullptr);
}

// The About box states the memory programs can still have (the kernel's
// MemAvailable), as a share of the total, under that name.
TEST_F(MainShellTest, AboutShowsTheAvailableMemory)
{
    // Each /proc/meminfo line reads "key: value kB"; the key and number are taken, and ignore
    // skips the unit to the end of the line. Values are in kB.
    long long total = 0, available = 0;
    std::ifstream meminfo("/proc/meminfo");
    for (std::string key; meminfo >> key;) {
        long long value = 0;
        meminfo >> value;
        if (key == "MemTotal:")
            total = value;
        else if (key == "MemAvailable:")
            available = value;
        meminfo.ignore(64, '\n');
    }
    ASSERT_GT(total, 0);
    long long shownTotal = 0;
    int shownPercent = -1;
    ReadMemoryStatus(shownTotal, shownPercent);
    EXPECT_EQ(shownTotal, total);
    // Two percentage points of slack, since free memory changes between the two reads; for example
    // 8000000 available of 16000000 gives 50.
    EXPECT_NEAR(shownPercent, static_cast<int>(available * 100 / total), 2);
    TForm_About about;
    const QString info = about.Label_SysInfo->text();
    // The label must hold its own line "Available:  N%" with two spaces; the number is compared
    // with ReadMemoryStatus's share.
    const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("\nAvailable:  (\\d+)%\n")).match(info);
    ASSERT_TRUE(shown.hasMatch()) << info.toStdString();
    EXPECT_NEAR(shown.captured(1).toInt(), shownPercent, 2);
    EXPECT_FALSE(info.contains(QStringLiteral("Free"))) << info.toStdString();
}

TEST_F(MainShellTest, HelpAboutWebUpdateAndSynchronizePrompt)
{
    // Every listed topic id must map to a help file that exists.
    for (int topic :
         {int(htTutorial), int(htWhatsNew), int(htMainWindow), int(htOptions), int(htStartPane), int(htCustomize), 999})
        EXPECT_TRUE(std::filesystem::exists(HelpTopicFile(topic))) << topic;
    // Memory is printed in KB with thousands separators, lines end in CR-LF, and the share, screen
    // size and dpi follow in that order.
    EXPECT_EQ(SystemInfoText(8388608, 42, 1920, 1080, 96),
              "System Info:\r\nMem: 8,388,608 KB \r\nAvailable:  42%\r\nScreen:  1920 x 1080\r\nFonts:  96 dpi");
    TForm_About about;
    EXPECT_EQ(about.windowTitle(), "About Lintara");

    TForm_Main main;
    // The updater path is read from the settings; pointing it at a missing file gives one error
    // message that names the path in parentheses after two CRs.
    settings.WriteString("Defaults", "WebUpdate", dir.File("missing/bxwebupd"));
    main.Act("Action_HelpWebUpdate")->trigger();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "WebUpdate could not run because Lintara could not find the following file:\r\r(" +
                                       dir.File("missing/bxwebupd") + ")");
    EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);

    // Synchronize: the explanation first; Cancel there asks for no file.
    main.SetEmptyReminder(false);
    ASSERT_TRUE(main.DoOpenCase(MakeCase("Sync.ln2", {})));
    ui.Messages.clear();
    // The queued Cancel answers the explanation, so no file dialog opens; the second trigger gets
    // no queued answer and goes on to the file dialog, which gives no file, so the case stays
    // open.
    ui.Answers.push_back(TMsgResult::Cancel);
    main.Act("Action_FileSynchronize")->trigger();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Buttons, TMsgButtons::OkCancel);
    EXPECT_EQ(ui.Messages[0].Text.rfind("Lintara's synchronization is different from Corvane.", 0), 0u);
    EXPECT_TRUE(ui.Dialogs.empty());
    main.Act("Action_FileSynchronize")->trigger(); // OK, then the file dialog is cancelled
    ASSERT_EQ(ui.Dialogs.size(), 1u);
    EXPECT_EQ(ui.Dialogs[0].Title, "Select another Lintara case to synchronize with");
    // The filter is written as pipe-separated pairs of label and pattern.
    EXPECT_EQ(ui.Dialogs[0].Filter, "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*");
    EXPECT_TRUE(Open());
}

TEST_F(MainShellTest, SettingsFileKeepsTheValueNamesUnderTheVersionKey)
{
    const QString ini = QString::fromStdString(dir.File("Lintara.conf"));
    {
        // The store on the ini file is swapped in for this block; FreePreferences writes the
        // preferences out, and the fixture's store is put back at the end.
        TQtSettingsStore file(ini);
        SetSettingsStore(&file);
        Preferences().AddRecentCase("/cases/x.ln2");
        Preferences().HitHintHideTimeOut = 7000;
        FreePreferences();
        TMainPrefStore store;
        store.PanelTopHeight = 99;
        SaveStore(store);
        // 7000 is stored as 7 and read back below as 7000, so the file holds seconds and the
        // preference milliseconds.
        EXPECT_EQ(file.ReadInteger("Defaults", "HitHintHideTimeOut"), 7);
        EXPECT_EQ(file.ReadBool("Defaults", "EmptyReminder"), true);
        // Reading a text value as a number or as binary gives no value rather than a converted
        // one.
        EXPECT_FALSE(file.ReadInteger("Defaults", "DataDir")) << "a text is not a number";
        EXPECT_FALSE(file.ReadBinary("Defaults", "DataDir"));
        SetSettingsStore(&settings);
    }
    QSettings raw(ini, QSettings::IniFormat);
    // All values sit under the "2.0" group in the file.
    EXPECT_EQ(raw.value("2.0/Recent/File0").toString(), "/cases/x.ln2");
    EXPECT_EQ(raw.value("2.0/Recent/File9").toString(), "");
    EXPECT_EQ(raw.value("2.0/Defaults/ToolbarVersion").toInt(), 2);
    // The layout is stored as a byte array, not as text.
    EXPECT_EQ(raw.value("2.0/Defaults/TMainPrefStore").typeId(), QMetaType::QByteArray);

    TQtSettingsStore file(ini);
    // A second store on the same file reads back every value written above.
    SetSettingsStore(&file);
    EXPECT_EQ(Preferences().RecentCases(0), "/cases/x.ln2");
    EXPECT_EQ(Preferences().HitHintHideTimeOut, 7000);
    TMainPrefStore store;
    LoadStore(store);
    EXPECT_EQ(store.PanelTopHeight, 99);
    FreePreferences();
    SetSettingsStore(&settings);
}

// The Corvane page: a case chosen or made there is used at once and kept in
// the settings; a file that is none, or a name already taken, is refused and
// the case chosen before stays.
TEST_F(MainShellTest, TheCorvaneCaseIsChosenOrCreatedInOptionsAndKept)
{
    TForm_Main main;
    // Cleared first so the page starts with an empty field.
    SetCorvaneCaseFile("");
    TForm_Options dialog(&main, TOptionsPage::Corvane);
    EXPECT_EQ(dialog.PageControl->tabText(dialog.PageControl->currentIndex()), "Corvane");
    EXPECT_TRUE(dialog.Edit_CorvaneCase->text().isEmpty());

    const std::string made = dir.File("Facts.cvc");
    // The queued path answers the next file dialog. Create uses a save dialog; the new store is
    // used at once, written to the settings and shown in the field.
    ui.FileAnswers.push_back({made});
    dialog.Button_CorvaneCreate->click();
    EXPECT_EQ(ui.Dialogs.back().Title, "Create Corvane Case");
    EXPECT_TRUE(ui.Dialogs.back().Save);
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
    EXPECT_EQ(CorvaneCaseFile(), made);
    EXPECT_EQ(settings.ReadString("Defaults", "CorvaneCase"), made);
    EXPECT_EQ(dialog.Edit_CorvaneCase->text().toStdString(), made);
    EXPECT_NO_THROW(TCorvaneStandIn::CheckStore(made));

    // What labels the trace, File answers the dialog, Create picks the button and Reason is the
    // text the error must contain.
    struct TRefusal {
        const char *What;
        std::string File;
        bool Create;
        const char *Reason;
    };
    test::WriteFile(dir.File("notes.txt"), "not a fact store");
    // Creating over the file just made, choosing a text file and choosing a missing file each give
    // one error message and leave the earlier file in use and in the settings.
    const TRefusal refusals[] = {
        {"a name already taken", made, true, "Cannot create the Corvane case"},
        {"a text file", dir.File("notes.txt"), false, "Cannot open the Corvane case"},
        {"a file that is not there", dir.File("missing.cvc"), false, "Cannot open the Corvane case"},
    };
    for (const TRefusal &r : refusals) {
        SCOPED_TRACE(r.What);
        ui.Messages.clear();
        ui.FileAnswers.push_back({r.File});
        (r.Create ? dialog.Button_CorvaneCreate : dialog.Button_CorvaneChoose)->click();
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);
        EXPECT_NE(ui.Messages[0].Text.find(r.Reason), std::string::npos) << ui.Messages[0].Text;
        EXPECT_EQ(CorvaneCaseFile(), made) << "the case chosen before stays";
        EXPECT_EQ(settings.ReadString("Defaults", "CorvaneCase"), made);
    }
    // The last refusal went through the choose dialog, whose title is recorded.
    EXPECT_EQ(ui.Dialogs.back().Title, "Choose Corvane Case");

    // Another existing case chosen; Cancel does not take it back.
    const std::string other = dir.File("Other.cvc");
    // A valid second store; choosing it gives no message and is applied at once, so rejecting the
    // dialog does not undo it.
    TCorvaneStandIn::CreateStore(other);
    ui.Messages.clear();
    ui.FileAnswers.push_back({other});
    dialog.Button_CorvaneChoose->click();
    EXPECT_TRUE(ui.Messages.empty());
    dialog.reject();
    EXPECT_EQ(CorvaneCaseFile(), other);
    // Cleared in memory, then read back from the settings as at start-up.
    SetCorvaneCaseFile("");
    LoadCorvaneCaseSetting();
    EXPECT_EQ(CorvaneCaseFile(), other) << "read back at the next start";
    // Cleared so later tests start without a chosen case.
    SetCorvaneCaseFile("");
}

// Earlier versions wrote three settings to a second file; the first start
// moves them into the one settings file and removes the second.
TEST_F(MainShellTest, TheSecondSettingsFileIsTakenOverOnceAndRemoved)
{
    // The settings folder of this test only; the process's own comes back at the end.
    const QString folder = QString::fromStdString(dir.File("settings-folder"));
    // The folder holding the current user-scope ini file; its parent is the path that TRestore
    // puts back. For "/home/u/.config/Org/Lintara.ini" this is "/home/u/.config/Org" and the
    // restored path is "/home/u/.config".
    const QString before =
        QFileInfo(QSettings(QSettings::IniFormat, QSettings::UserScope, "Brennix", "Lintara").fileName())
            .dir()
            .absolutePath();
    // The destructor restores both formats' paths on every way out of the test, a failed assertion
    // included.
    struct TRestore {
        QString Folder;
        ~TRestore()
        {
            for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
                QSettings::setPath(format, QSettings::UserScope, QFileInfo(Folder).dir().absolutePath());
        }
    } restore{before};
    // Both formats are redirected, so the store and the second file are both written inside the
    // test's folder.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, folder);
    QString secondFile;
    {
        // The second file uses the native format, which gives a different file from the store's
        // ini, as asserted below.
        QSettings second(QSettings::NativeFormat, QSettings::UserScope, "Brennix", "Lintara");
        second.setValue("2.0/Defaults/CorvaneCase", "/cases/facts.cvc");
        // An 8-byte binary value and a string list, to check that both survive the move.
        second.setValue("2.0/Forms/TForm_Highlights/Columns", QByteArray("\x01\x02header", 8));
        second.setValue("2.0/Forms/TForm_Highlights/SortStates", QStringList{"-1", "1", "-1"});
        second.setValue("2.0/Forms/TForm_ImportClipboard/Width", 640);
        second.setValue("2.0/Forms/TForm_ImportClipboard/Height", 410);
        secondFile = second.fileName();
    }
    {
        TQtSettingsStore store;
        ASSERT_NE(store.Raw().fileName(), secondFile);
        // Written before the takeover; a value the store already has is not overwritten.
        store.WriteInteger("Forms/TForm_ImportClipboard", "Height", 300); // this file's own value wins
        // Five values were written to the second file and Height was already present, which leaves
        // the 4 that are taken.
        EXPECT_EQ(store.TakeOverSecondFile(), 4);
        EXPECT_FALSE(QFile::exists(secondFile)) << "emptied and removed";
        // The file is gone after the first takeover, so a second one finds nothing.
        EXPECT_EQ(store.TakeOverSecondFile(), 0) << "once";
        EXPECT_EQ(store.ReadString("Defaults", "CorvaneCase"), "/cases/facts.cvc");
        EXPECT_EQ(store.ReadBinary("Forms/TForm_Highlights", "Columns"), std::string("\x01\x02header", 8));
        // The string list is read back as its items joined by spaces.
        EXPECT_EQ(store.ReadString("Forms/TForm_Highlights", "SortStates"), "-1 1 -1");
        EXPECT_EQ(store.ReadInteger("Forms/TForm_ImportClipboard", "Width"), 640);
        EXPECT_EQ(store.ReadInteger("Forms/TForm_ImportClipboard", "Height"), 300);
    }
    // Lists every file left in the test's folder; only the store's ini may remain.
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    EXPECT_EQ(files, QStringList{"Brennix/Lintara.ini"});
}

TEST_F(MainShellTest, ScreenshotsOfTheMainWindowAndOptions)
{
    const std::string file = CopyExample();
    // The size and state are set again after the first show, since the stored placement is applied
    // at that point.
    TForm_Main main("/quick");
    main.SetEmptyReminder(false);
    main.resize(1200, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.FirstShowDone(); }, 5000));
    main.setWindowState(Qt::WindowNoState);
    main.resize(1200, 800);
    ASSERT_TRUE(main.DoOpenCase(file));
    // Forces the start pane into the screenshot.
    main.ShowStartPane(true);
    QTreeWidget *tree = main.Form_Case->Tree_Transcripts;
    ASSERT_GT(tree->topLevelItemCount(), 3);
    main.Form_Case->SelectTranscriptNode(tree->topLevelItem(3));
    main.TranscriptWindow()->GoToPageLine(2, 1);
    QCoreApplication::processEvents();
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    const QString shot = QString::fromStdString(test::BuildDir() + "/screenshots/main-window.png");
    ASSERT_TRUE(main.grab().save(shot));
    // The status panel counts transcripts from 1, so index 3 reads "Transcript 4 of N".
    EXPECT_EQ(main.StatusPanel_Transcript->text(), QStringLiteral("Transcript 4 of %1").arg(tree->topLevelItemCount()));

    TForm_Options options(&main);
    options.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(options.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/options.png")));
    // Page 1 is the locations page.
    options.PageControl->setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(options.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/options-locations.png")));
    {
        // Set only for the screenshot of the page with a case filled in, and cleared afterwards.
        SetCorvaneCaseFile(dir.File("Facts.cvc"));
        TForm_Options corvane(&main, TOptionsPage::Corvane);
        corvane.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(corvane.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/options-corvane.png")));
        SetCorvaneCaseFile("");
    }
    // The page index is taken from the options page enum, so the tab order follows it.
    options.PageControl->setCurrentIndex(static_cast<int>(TOptionsPage::Accessibility));
    QCoreApplication::processEvents();
    ASSERT_TRUE(
        options.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/options-accessibility.png")));
}

} // namespace
} // namespace lintara
