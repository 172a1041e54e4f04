// The journeys users make through the real main window, end to end, each from
// a fresh settings folder: commands come from the menus (opened and clicked),
// keys and mouse clicks; the scripted interface answers message boxes and file
// dialogs, and the real dialogs are driven as they come up. Internal calls only
// read state back for the assertions.
//
// Every step saves the main window to <build>/screenshots/journey-NAME-NN.png.
// LINTARA_JOURNEY_DELAY (milliseconds) pauses after each step, so that
// `make demo` plays a journey at a pace a person can watch.
#include "tests/ui/UiTestMain.h"

#include "app/QtSettingsStore.h"
#include "app/UnitComp_DdeMainHost.h"
#include "app/UnitComp_DdeServer.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "app/UnitForm_RecentCases.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "import/QtImportDialogs.h"
#include "import/UnitForm_ImportPreview.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "maintenance/UnitCode_CaseSynchronize.h"
#include "maintenance/UnitForm_CreateReplica.h"
#include "platform/UnitCode_LocalRequest.h"
#include "search/UnitCode_Citation.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_AdvancedSearch.h"
#include "search/UnitForm_SearchResults.h"
#include "search/UnitForm_WordSearch.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "tests/ui/ReportSupport.h"
#include "tests/ui/ShellFixture.h"
#include "tests/ui/WordSearchSupport.h"
#include "viewer/UnitForm_GoTo.h"
#include "viewer/UnitForm_Highlights.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace lintara {
namespace {

namespace fs = std::filesystem;
using test::PdfPages;
using test::PdfText;

const char *kLockedByImport = "You cannot perform this operation at this time.  Another Lintara user is currently ";

// A click into the edit, all of its text selected and typed over.
void TypeInto(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// The menus from the menu bar down to the action (depth first), or empty.
bool MenuPath(const QList<QAction *> &items, QAction *target, std::vector<QMenu *> &path)
{
    for (QAction *item : items) {
        QMenu *menu = item->menu();
        if (!menu)
            continue;
        path.push_back(menu);
        if (menu->actions().contains(target) || MenuPath(menu->actions(), target, path))
            return true;
        path.pop_back();
    }
    return false;
}

class Journey : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fresh settings folder for the program's own settings as well.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(dir.File("settings")));
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
        SetCorvaneCaseFile(dir.File("facts.cvc"));
        TCaseSynchronize::Register();
        if (const char *d = std::getenv("LINTARA_JOURNEY_DELAY"))
            delayMs = std::atoi(d);
        // A dialog the journey did not expect would wait for ever: it fails the
        // journey and is closed instead.
        watchdog.setInterval(500);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (w != modal) {
                modal = w;
                modalSince.restart();
            } else if (w && modalSince.elapsed() > 20000) {
                ADD_FAILURE() << "a dialog nobody answered: " << w->windowTitle().toStdString();
                w->close();
            }
        });
        modalSince.start();
        watchdog.start();
    }
    void TearDown() override
    {
        watchdog.stop();
        if (main)
            main->DoCloseCase();
        main.reset();
        ui.RegisterDialogs<IImportDialogs>(nullptr);
        ui.RegisterDialogs<IViewerDialogs>(nullptr);
        SetCorvaneCaseFile("");
        ShellTest::TearDown();
    }

    // The program starts: its main window, shown, with the start parameter.
    void Launch(const std::string &journeyName, const std::string &startParameter = {})
    {
        journey = journeyName;
        // The real import preview and Go To dialogs, as the program registers
        // them (the cases made beforehand were imported without them).
        ui.RegisterDialogs<IImportDialogs>(&importDialogs);
        ui.RegisterDialogs<IViewerDialogs>(&viewerDialogs);
        main = std::make_unique<TForm_Main>(startParameter);
        main->SetEmptyReminder(false);
        ui.SetMainWindow(main.get());
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->FirstShowDone(); }, 5000));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    // The screenshot of this step (the main window, or the dialog on show).
    void Step(const char *what, QWidget *shown = nullptr)
    {
        QCoreApplication::processEvents();
        const QString folder = QString::fromStdString(test::BuildDir() + "/screenshots");
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/journey-%2-%3.png")
                                 .arg(folder, QString::fromStdString(journey))
                                 .arg(++step, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE((shown ? shown : main.get())->grab().save(file)) << file.toStdString();
        if (delayMs > 0) {
            std::fprintf(stderr, "%s %02d: %s\n", journey.c_str(), step, what);
            QTest::qWait(delayMs);
        }
    }

    // Chooses a command as a user does: opens its menu from the menu bar (and
    // the submenus on the way) and clicks the item.
    void Choose(const char *name)
    {
        QAction *action = main->Act(name);
        ASSERT_NE(action, nullptr) << name;
        std::vector<QMenu *> path;
        ASSERT_TRUE(MenuPath(main->menuBar()->actions(), action, path)) << name << " is on no menu";
        main->menuBar()->setActiveAction(path.front()->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([&] { return path.front()->isVisible(); }, 3000)) << name;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            path[i]->setActiveAction(path[i + 1]->menuAction());
            QTest::keyClick(path[i], Qt::Key_Right);
            ASSERT_TRUE(QTest::qWaitFor([&] { return path[i + 1]->isVisible(); }, 3000)) << name;
        }
        QMenu *menu = path.back();
        if (!action->isEnabled()) {
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                (*it)->hide();
            FAIL() << name << " is greyed out";
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        for (QMenu *m : path)
            EXPECT_FALSE(m->isVisible()) << name;
        EnsureActive();
    }

    // The main window active again, as a click into it makes it (there is no
    // window manager offscreen to do it).
    void EnsureActive()
    {
        if (QApplication::activeWindow() != main.get()) {
            main->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main.get(); }, 5000));
        }
    }

    // A key pressed where the focus is (a shortcut reaches its command).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        EnsureActive();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : main.get();
        QTest::keyClick(target, key, modifiers);
    }

    // A click on a row of a tree, scrolled into view first.
    void ClickRow(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        EnsureActive();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // A click into the transcript's text.
    void ClickViewer()
    {
        EnsureActive();
        QTest::mouseClick(Text().Viewer->viewport(), Qt::LeftButton, {}, QPoint(60, 8));
        EXPECT_TRUE(Text().Viewer->hasFocus());
    }

    // Edit > Go To (Ctrl+G): the dialog is filled in and its button clicked.
    void GoTo(int page, int line)
    {
        test::TModalDriver driver([page, line](QWidget *w) {
            auto *form = dynamic_cast<TForm_GoTo *>(w);
            if (!form) {
                ADD_FAILURE() << "not the Go To dialog: " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            TypeInto(form->Edit_Page, QString::number(page));
            TypeInto(form->Edit_Line, QString::number(line));
            QTest::mouseClick(form->Button_GoTo, Qt::LeftButton);
        });
        Key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(driver.Done()) << "no Go To dialog";
    }

    // What the user sees, read back.
    TForm_Text &Text() { return *main->Form_Text; }
    QTreeWidget *Tree() { return main->Form_Case->Tree_Transcripts; }
    std::vector<std::string> TreeNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            names.push_back(Tree()->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    QTreeWidgetItem *TreeItem(const std::string &name)
    {
        for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
            if (Tree()->topLevelItem(i)->text(0).toStdString() == name)
                return Tree()->topLevelItem(i);
        return nullptr;
    }
    TForm_WordSearch *WordPane() { return dynamic_cast<TForm_WordSearch *>(main->GetActivePane()); }
    std::string OpenFile() const { return Open() ? DataModule_Lintara->CaseFileName() : std::string(); }
    static int Count(const char *sql) { return DataModule_Lintara->SelectInteger(sql); }
    std::vector<std::string> HighlightRows()
    {
        std::vector<std::string> rows;
        QTreeWidget *list = main->Form_Highlights->ListView_Highlights;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.push_back(list->topLevelItem(i)->text(0).toStdString());
        return rows;
    }

    // Every window agrees with the open case: the transcript list holds its
    // transcripts, the transcript window one of them, the word pane its words.
    void ExpectWindowsShowTheCase()
    {
        ASSERT_TRUE(Open());
        EXPECT_EQ(Tree()->topLevelItemCount(), Count("Select Count(*) From Transcript"));
        EXPECT_TRUE(Text().Loaded());
        EXPECT_NE(TreeItem(Text().CurrentTranscriptName()), nullptr) << Text().CurrentTranscriptName();
        TForm_WordSearch *pane = WordPane();
        ASSERT_NE(pane, nullptr) << "the word search pane is on show, not "
                                 << (main->GetActivePane() ? typeid(*main->GetActivePane()).name() : "none");
        EXPECT_EQ(pane->WordListBox->AllWordItems().Count(), Count("Select Count(*) From WordList"));
    }

    // The caret is on a line with one of the words, and the line's hit is marked.
    void ExpectCaretOnMarkedHit(const std::vector<std::string> &words)
    {
        const TTranscriptData &data = *Text().ShownTranscript();
        const int row = Text().Viewer->LineFromChar(Text().Viewer->SelStart());
        std::string line = data.LineText(row);
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const std::string &w) {
            return line.find(w) != std::string::npos;
        })) << line;
        int pos = 1, length = 0;
        EXPECT_TRUE(Text().OnGetWordHit(row, pos, length)) << "the line has a marked hit";
        (void)Text().Viewer->viewport()->grab();
        EXPECT_TRUE(Text().Viewer->MarkedLines().Test(row));
    }

    // Types into the word pane and opens the first hit row's first hit with a click.
    void OpenFirstWordHit(const char *typed)
    {
        TForm_WordSearch *pane = WordPane();
        ASSERT_NE(pane, nullptr);
        TWordListBox &box = *pane->WordListBox;
        EnsureActive();
        TypeInto(pane->Edit_Search, QString::fromUtf8(typed));
        ASSERT_GT(box.RowCount(), 0) << typed;
        if (static_cast<TCollapsableItem *>(box.RowAt(0))->Collapsed)
            QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(6, box.RowRect(0).center().y()));
        (void)box.viewport()->grab(); // painting loads the hits
        int row = -1;
        for (int r = 0; r < box.RowCount() && row < 0; ++r)
            if (box.RowAt(r)->Kind() == TItemKind::ikHitRow)
                row = r;
        ASSERT_GE(row, 0) << "the word opened into its hits";
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, test::HitPoint(box, row, 0));
    }

    QTimer watchdog;
    QPointer<QWidget> modal;
    QElapsedTimer modalSince;
    std::string journey;
    int step = 0;
    int delayMs = 0;
    TQtImportDialogs importDialogs;
    TQtViewerDialogs viewerDialogs;
    TScriptedCorvaneDialogs cv{ui};
    std::unique_ptr<TForm_Main> main;
};

// 1. No case yet: a new case, three transcripts of different layouts through
// the import preview, then one opened from the list at a page and line.
TEST_F(Journey, Import)
{
    Launch("import");
    EXPECT_FALSE(Open());
    EXPECT_EQ(main->GetActivePane(), static_cast<TTaskPane *>(main->Form_RecentCases)) << "the start pane";
    Step("started without a case");

    const std::string caseFile = dir.File("Hollis v. Marlow.ln2");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileNew");
    ASSERT_EQ(OpenFile(), caseFile);
    EXPECT_EQ(ui.Dialogs.back().Title, "Select Name and Location for New Case");
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    Step("a new, empty case");

    const std::vector<std::string> files = {
        test::FixturePath("import/amicus.txt"), test::FixturePath("import/reporters/wide_field_top_left.txt"),
        test::SourceDir() + "/data/examples/Tillbrook/Pruitt, Dale - Deposition 2022-06-14.txt"};
    const std::vector<std::string> names = {"Dock Witness", "Senate Session", "Pruitt Deposition"};
    std::vector<std::string> layouts;
    std::vector<test::TModalDriver::TAction> previews;
    for (size_t i = 0; i < files.size(); ++i)
        previews.push_back([&, i](QWidget *w) {
            auto *preview = dynamic_cast<TForm_ImportPreview *>(w);
            if (!preview) {
                ADD_FAILURE() << "not the import preview: " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            EXPECT_EQ(preview->windowTitle(), "Transcript Import Preview");
            EXPECT_TRUE(preview->CheckBox_ShowPreview->isChecked()) << "each file is previewed";
            layouts.push_back(preview->ListBox_Info->count() > 0 ? preview->ListBox_Info->item(0)->text().toStdString()
                                                                 : std::string());
            TypeInto(preview->Edit_TranscriptName, QString::fromStdString(names[i]));
            Step("the import preview", preview);
            QTest::mouseClick(preview->Button_OK, Qt::LeftButton);
        });
    {
        test::TModalDriver driver(previews);
        ui.FileAnswers.push_back(files);
        Choose("Action_TranscriptImport");
        EXPECT_TRUE(driver.Done()) << driver.Handled() << " previews";
    }
    EXPECT_EQ(ui.Dialogs.back().Title, "Select one or more Transcripts to Import");
    ASSERT_EQ(layouts.size(), 3u);
    EXPECT_EQ(std::set<std::string>(layouts.begin(), layouts.end()).size(), 3u)
        << "three layouts: " << layouts[0] << ", " << layouts[1] << ", " << layouts[2];
    std::vector<std::string> listed = TreeNames();
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
    ExpectWindowsShowTheCase();
    Step("three transcripts in the list");

    // A click on one shows it; Go To takes the user to a page and line of it.
    ClickRow(Tree(), TreeItem("Senate Session"));
    ASSERT_TRUE(Text().Loaded());
    EXPECT_EQ(Text().CurrentTranscriptName(), "Senate Session");
    Step("the transcript opened from the list");
    ClickViewer();
    GoTo(113, 7);
    EXPECT_EQ(Text().Citation(), "pg=113 ln=7");
    EnsureActive();
    EXPECT_TRUE(Text().Viewer->hasFocus()) << "Go To leaves the focus in the text";
    const TTranscriptData &data = *Text().ShownTranscript();
    EXPECT_EQ(Text().Viewer->SelText(), data.LineText(data.LineIndexOf(113, 7, true)));
    Step("at page 113, line 7");
}

// 2. The example case: the word pane with its filter, a word's hits, an
// advanced search, and its hits walked and marked in the transcript window.
TEST_F(Journey, Search)
{
    const std::string caseFile = CopyExample();
    Launch("search");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_EQ(OpenFile(), caseFile);
    TForm_WordSearch *pane = WordPane();
    ASSERT_NE(pane, nullptr) << "an opened case shows the word pane";
    Step("the example case opened");

    EXPECT_TRUE(pane->MenuItem_Filter->isChecked()) << "the filter is on";
    TypeInto(pane->Edit_Search, "orch");
    TWordListBox &box = *pane->WordListBox;
    ASSERT_GT(box.RowCount(), 0);
    for (int r = 0; r < box.RowCount(); ++r) {
        if (box.RowAt(r)->Kind() == TItemKind::ikWord) {
            EXPECT_EQ(box.RowAt(r)->GetText().rfind("orch", 0), 0u) << box.RowAt(r)->GetText();
        }
    }
    Step("words starting with orch");

    OpenFirstWordHit("orchards");
    ASSERT_TRUE(Text().Loaded());
    const TSearchTranscript *entry = Text().HitEntry();
    ASSERT_NE(entry, nullptr) << "the word became the search";
    int orchards = -1;
    ASSERT_TRUE(DataModule_Lintara->WordList().FindText("orchards", orchards));
    EXPECT_EQ(DataModule_Lintara->IndexSearch().AllWords(),
              std::vector<int>{DataModule_Lintara->WordList().IDs(orchards)});
    ExpectCaretOnMarkedHit({"orchards"});
    Step("a hit of the word opened");

    // Search > Advanced Search: all of these words, and this phrase.
    {
        test::TModalDriver driver([&](QWidget *w) {
            auto *form = dynamic_cast<TForm_AdvancedSearch *>(w);
            if (!form) {
                ADD_FAILURE() << "not the search dialog: " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            TypeInto(form->Edit_All, "motion");
            TypeInto(form->Edit_Exact, "summary judgment");
            Step("the advanced search dialog", form);
            QTest::mouseClick(form->Button_Search, Qt::LeftButton);
        });
        Choose("Action_SearchNew");
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
    TForm_SearchResults *results = main->Form_SearchResults;
    EXPECT_EQ(main->GetActivePane(), results);
    EXPECT_EQ(results->DescriptionText().toStdString(), "Search:  motion AND (\"summary judgment\")");
    ASSERT_GT(results->ResultsTree->topLevelItemCount(), 0);
    Step("the search results");

    // Each hit the user walks to is the one shown and marked in the transcript window.
    auto expectShown = [&](const char *where) {
        const TSearchHit *hit = TTreeViewResults::HitOf(results->ResultsTree->currentItem());
        ASSERT_NE(hit, nullptr) << where;
        EXPECT_EQ(Text().CurrentTranscriptID(), hit->Entry->Transcript->ID) << where;
        EXPECT_EQ(Text().Citation(), "pg=" + std::to_string(hit->PageNum) + " ln=" + std::to_string(hit->LineNum))
            << where;
        SCOPED_TRACE(where);
        ExpectCaretOnMarkedHit({"motion", "summary", "judgment"});
    };
    expectShown("the first hit");
    std::vector<const TSearchHit *> walked{TTreeViewResults::HitOf(results->ResultsTree->currentItem())};
    Key(Qt::Key_F5);
    walked.push_back(TTreeViewResults::HitOf(results->ResultsTree->currentItem()));
    EXPECT_NE(walked[1], walked[0]) << "F5 goes to the next hit";
    expectShown("the next hit");
    Step("the next hit");
    Choose("Action_SearchHitNext");
    EXPECT_NE(TTreeViewResults::HitOf(results->ResultsTree->currentItem()), walked[1]) << "the menu's Next";
    expectShown("the hit after");
    Key(Qt::Key_F4);
    EXPECT_EQ(TTreeViewResults::HitOf(results->ResultsTree->currentItem()), walked[1]) << "F4 goes back";
    expectShown("the prior hit");
    Step("back at the prior hit");
}

// 3. Lines selected and sent as a fact: the highlight in the viewer and the
// list, the fact's link back to its lines, and the highlight removed.
TEST_F(Journey, Highlight)
{
    const std::string caseFile = MakeCase("Facts.ln2", {test::kAbernathy, test::kBrandvold});
    Launch("highlight");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_TRUE(Text().Loaded());
    const int transcriptID = Text().CurrentTranscriptID();
    const std::string name = Text().CurrentTranscriptName();
    Step("the case opened");

    // Page 2, lines 3 to 5, with the keyboard.
    ClickViewer();
    GoTo(2, 3);
    Key(Qt::Key_Home);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Text().Citation(), "pg=2 ln=3 - ln=5");
    Step("lines selected");

    cv.QueueConfirm(true);
    Choose("Action_SendToCVInsert");
    ASSERT_EQ(cv.Entries().size(), 1u);
    ASSERT_EQ(name.rfind("Abernathy, Wendell - Deposition", 0), 0u);
    EXPECT_EQ(cv.Entries()[0].Source,
              "Abernathy Dep. 2:3-5 [id=" + std::to_string(transcriptID) + " pg=2 ln=3 - ln=5]");
    EXPECT_EQ(HighlightRows(), std::vector<std::string>{"Pg: 2 Ln: 3 - 5"});
    const TTranscriptData &data = *Text().ShownTranscript();
    for (int line = 3; line <= 5; ++line)
        EXPECT_TRUE(DataModule_Lintara->IsLineHighlighted(data.LineIndexOf(2, line, true))) << line;
    ClickViewer();
    GoTo(2, 12); // the caret away, so that the shading shows
    Step("the fact's highlight in the viewer and the list");

    // The user looks at another transcript; Corvane's link on the fact brings
    // the lines back through the request channel, as its script does.
    QTreeWidgetItem *other = nullptr;
    for (int i = 0; i < Tree()->topLevelItemCount(); ++i)
        if (Tree()->topLevelItem(i)->text(0).toStdString() != name)
            other = Tree()->topLevelItem(i);
    ASSERT_NE(other, nullptr);
    ClickRow(Tree(), other);
    ASSERT_NE(Text().CurrentTranscriptID(), transcriptID);
    EXPECT_TRUE(HighlightRows().empty()) << "the list follows the transcript";
    Step("another transcript");

    test::TEnvScope env;
    fs::create_directories(dir.File("run"));
    fs::permissions(dir.File("run"), fs::perms::owner_all);
    env.Set("XDG_RUNTIME_DIR", dir.File("run").c_str());
    TDdeMainHost host(*main);
    TDdeServer server(host);
    ASSERT_TRUE(server.Listen());
    const std::string source = cv.Entries()[0].Source;
    const std::string link = source.substr(source.find('[') + 1, source.size() - source.find('[') - 2);
    QProcess script;
    script.start(QString::fromStdString(test::BuildDir() + "/bin/lintara"),
                 {"--dde", "execute",
                  QString::fromStdString("OpenCaseFile id=" + std::to_string(DataModule_Lintara->CaseID()) + " fn=\"" +
                                         caseFile + "{sep}SelectPageLines " + link)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    EXPECT_EQ(Text().CurrentTranscriptID(), transcriptID);
    EXPECT_EQ(Text().Citation(), "pg=2 ln=3 - ln=5");
    EXPECT_EQ(HighlightRows(), std::vector<std::string>{"Pg: 2 Ln: 3 - 5"});
    Step("back at the fact's lines");

    // From the highlight to its fact in Corvane.
    QTreeWidget *list = main->Form_Highlights->ListView_Highlights;
    ClickRow(list, list->topLevelItem(0));
    Choose("Action_HighlightFactDetail");
    ASSERT_EQ(cv.DetailsShown().size(), 1u);
    EXPECT_EQ(cv.DetailsShown()[0].RecordKind, kCvRecordFact);

    // Remove: the row clicked, the command, Yes.
    ClickRow(list, list->topLevelItem(0));
    ui.Answers = {TMsgResult::Yes};
    Choose("Action_HighlightRemove");
    EXPECT_EQ(ui.Messages.back().Buttons, TMsgButtons::YesNo);
    EXPECT_TRUE(HighlightRows().empty());
    EXPECT_EQ(main->Form_Highlights->PanelCaption(), "No Fact Highlights in Transcript");
    EXPECT_FALSE(DataModule_Lintara->IsLineHighlighted(data.LineIndexOf(2, 4, true)));
    EXPECT_EQ(Count("Select Count(*) From Highlight"), 0);
    Step("the highlight removed");
}

// 3b. A new user's first fact: no Corvane case chosen yet and nothing edited
// by hand. The send leads to Options, a new Corvane case is made there, the
// send goes on and the highlight shows; every setting is in one file.
TEST_F(Journey, FirstHighlight)
{
    SetCorvaneCaseFile("");
    TQtSettingsStore settingsFile;
    SetSettingsStore(&settingsFile);
    const std::string caseFile = CopyExample();
    Launch("first-highlight");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_TRUE(Text().Loaded());
    const int transcriptID = Text().CurrentTranscriptID();
    const std::string name = Text().CurrentTranscriptName();
    Step("the example case opened");

    ClickViewer();
    GoTo(2, 3);
    Key(Qt::Key_Home);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Text().Citation(), "pg=2 ln=3 - ln=5");
    Step("lines selected");

    const std::string store = dir.File("My Facts.cvc");
    bool onCorvanePage = false;
    test::TModalDriver driver([&](QWidget *w) {
        auto *options = dynamic_cast<TForm_Options *>(w);
        if (!options) {
            ADD_FAILURE() << "not the Options dialog: " << w->windowTitle().toStdString();
            w->close();
            return;
        }
        onCorvanePage = options->PageControl->tabText(options->PageControl->currentIndex()) == "Corvane";
        Step("Options, on the Corvane page", options);
        ui.FileAnswers.push_back({store});
        QTest::mouseClick(options->Button_CorvaneCreate, Qt::LeftButton);
        EXPECT_EQ(options->Edit_CorvaneCase->text().toStdString(), store);
        Step("a new Corvane case made", options);
        QTest::mouseClick(options->Button_OK, Qt::LeftButton);
    });
    ui.Answers.push_back(TMsgResult::Yes); // choose one now
    cv.QueueConfirm(true);
    Key(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(driver.Done()) << "no Options dialog";
    EXPECT_TRUE(onCorvanePage);
    const auto asked = std::find_if(ui.Messages.begin(), ui.Messages.end(), [](const auto &m) {
        return m.Text.rfind("Corvane is not installed: no Corvane case is chosen in the settings.", 0) == 0;
    });
    ASSERT_NE(asked, ui.Messages.end());
    EXPECT_EQ(asked->Buttons, TMsgButtons::YesNo);

    // The send went on into the new case.
    ASSERT_EQ(cv.Entries().size(), 1u);
    EXPECT_EQ(cv.Entries()[0].Source,
              CiteNameOf(name) + " 2:3-5 [id=" + std::to_string(transcriptID) + " pg=2 ln=3 - ln=5]");
    EXPECT_EQ(HighlightRows(), std::vector<std::string>{"Pg: 2 Ln: 3 - 5"});
    EXPECT_TRUE(TCorvaneStandIn(store)
                    .LookupLink(LinkedApplicationIdentity(), kCvRecordFact,
                                DataModule_Lintara->HighlightList().front().HighlightID)
                    .Found);
    ClickViewer();
    GoTo(2, 12);
    Step("the fact's highlight in the viewer and the list");

    // The program ends: one settings file, which holds the Corvane case.
    main->DoCloseCase();
    main.reset();
    FreePreferences();
    ASSERT_TRUE(settingsFile.Flush());
    const QString folder = QString::fromStdString(dir.File("settings"));
    QStringList files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    EXPECT_EQ(files, QStringList{"Brennix/Lintara.ini"});
    EXPECT_EQ(settingsFile.ReadString("Defaults", "CorvaneCase"), store);
    EXPECT_TRUE(settingsFile.ReadBinary("Forms/TForm_Highlights", "Columns")) << "the list's columns too";
    SetSettingsStore(&settings);
}

// 4. The shown transcript, a condensed copy and the search report, each to a PDF file.
TEST_F(Journey, Report)
{
    const std::string caseFile = MakeCase("Reports.ln2", {test::kAbernathy, test::kBenedetti});
    Launch("report");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_TRUE(Text().Loaded());
    const std::string shown = Text().CurrentTranscriptName();
    Step("the case opened");

    struct TReport {
        TMainReport Report;
        const char *File;
        std::vector<std::string> Texts;
    };
    auto print = [&](const TReport &r) {
        const std::string pdf = dir.File(r.File);
        ui.FileAnswers.push_back({pdf});
        ui.Answers.push_back(TMsgResult::No); // not opened now
        Choose(ReportAction(r.Report, 2).c_str());
        EXPECT_EQ(ui.Dialogs.back().Title, "Save As Adobe PDF");
        ASSERT_TRUE(fs::exists(pdf)) << r.File;
        EXPECT_GT(PdfPages(pdf), 0) << r.File;
        const std::string text = PdfText(pdf);
        for (const std::string &t : r.Texts)
            EXPECT_NE(text.find(t), std::string::npos) << r.File << ": " << t;
    };
    print({TMainReport::Transcript, "transcript.pdf", {shown, "WENDELL ROY ABERNATHY"}});
    Step("the transcript printed to PDF");
    print({TMainReport::TranscriptCondensed, "condensed.pdf", {"Page 2 - Page 5", "WENDELL ROY ABERNATHY"}});
    EXPECT_LT(PdfPages(dir.File("condensed.pdf")), PdfPages(dir.File("transcript.pdf")));
    Step("the condensed copy printed to PDF");

    OpenFirstWordHit("orchards");
    ASSERT_TRUE(DataModule_Lintara->IndexSearch().IsDone());
    Step("a search for orchards");
    print({TMainReport::SearchReport,
           "search.pdf",
           {"Lintara Search Report", DataModule_Lintara->IndexSearch().GetDescription(), shown + " pg "}});
    Step("the search report printed to PDF");
}

// 5. The optimizer, a replica changed elsewhere and synchronised back, the
// index rebuilt: after each, every window shows the case as it now is.
TEST_F(Journey, Maintenance)
{
    fs::create_directories(dir.File("cases"));
    const std::string caseFile = MakeCase("cases/Maint.ln2", {test::kAbernathy, test::kBenedetti});
    const std::string replica = dir.File("cases/Maint replica.ln2");
    Launch("maintenance");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ExpectWindowsShowTheCase();
    Step("the case opened");

    Choose("Action_ToolsCompact");
    EXPECT_EQ(OpenFile(), caseFile);
    ExpectWindowsShowTheCase();
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text, "The case optimization is complete.");
    ui.Messages.clear();
    Step("optimized and open again");

    {
        test::TModalDriver driver([&](QWidget *w) {
            auto *wizard = dynamic_cast<TForm_CreateReplica *>(w);
            if (!wizard) {
                ADD_FAILURE() << "not the replica wizard: " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            QTest::mouseClick(wizard->button(QWizard::NextButton), Qt::LeftButton);
            QTest::mouseClick(wizard->RadioButton_Options[0], Qt::LeftButton);
            Step("the replica wizard", wizard);
            ui.FileAnswers.push_back({replica});
            QTest::mouseClick(wizard->button(QWizard::FinishButton), Qt::LeftButton);
        });
        Choose("Action_FileSyncReplica");
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_TRUE(fs::exists(replica));
    EXPECT_EQ(OpenFile(), caseFile);
    ExpectWindowsShowTheCase();
    Step("the replica made, the case open again");

    // The replica goes its own way: a third transcript.
    ui.FileAnswers.push_back({replica});
    Choose("Action_FileOpen");
    ASSERT_EQ(OpenFile(), replica);
    {
        test::TModalDriver driver([](QWidget *w) {
            auto *preview = dynamic_cast<TForm_ImportPreview *>(w);
            ASSERT_NE(preview, nullptr);
            QTest::mouseClick(preview->Button_OK, Qt::LeftButton);
        });
        ui.FileAnswers.push_back({test::SourceDir() + "/data/examples/Tillbrook/" + test::kBrandvold});
        Choose("Action_TranscriptImport");
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(Tree()->topLevelItemCount(), 3);
    Step("the replica with a third transcript");

    // Back in the case: synchronised with the replica.
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_EQ(OpenFile(), caseFile);
    EXPECT_EQ(Tree()->topLevelItemCount(), 2);
    const int wordsBefore = Count("Select Count(*) From WordList");
    ui.FileAnswers.push_back({replica});
    Choose("Action_FileSynchronize");
    EXPECT_EQ(ui.Dialogs.back().Title, "Select another Lintara case to synchronize with");
    EXPECT_EQ(OpenFile(), caseFile);
    EXPECT_EQ(Tree()->topLevelItemCount(), 3) << "the list shows the transcript synchronised in";
    EXPECT_NE(TreeItem(Text().ShownTranscriptName()), nullptr);
    EXPECT_GT(Count("Select Count(*) From WordList"), wordsBefore);
    ExpectWindowsShowTheCase();
    Step("synchronised with the replica");

    // The word index rebuilt: the case comes back with every window refreshed.
    ui.Answers.push_back(TMsgResult::Yes);
    Choose("Action_WordIndexRebuild");
    EXPECT_EQ(OpenFile(), caseFile);
    ExpectWindowsShowTheCase();
    OpenFirstWordHit("orchards");
    EXPECT_EQ(DataModule_Lintara->IndexSearch().Results().Count(), 3) << "the index covers all three";
    Step("the word index rebuilt");
}

// 6. Two copies of the program on one case: an import in either one shows in
// the other's lists, and a long change in one gives the other the lock message.
TEST_F(Journey, TwoWindows)
{
    const std::string caseFile = MakeCase("Shared.ln2", {test::kAbernathy, test::kBenedetti});
    test::TEnvScope env;
    fs::create_directories(dir.File("run"));
    fs::permissions(dir.File("run"), fs::perms::owner_all);
    env.Set("XDG_RUNTIME_DIR", dir.File("run").c_str());
    env.Set("XDG_CONFIG_HOME", dir.File("other-config").c_str());
    env.Set("HOME", dir.File("home").c_str());
    fs::create_directories(dir.File("home"));

    Launch("two-windows");
    ui.FileAnswers.push_back({caseFile});
    Choose("Action_FileOpen");
    ASSERT_EQ(Tree()->topLevelItemCount(), 2);
    Step("this copy on the case");

    // The other copy: the real program, started and sent to the case as
    // Corvane's scripts do, then asked for its list of transcripts.
    const std::string app = test::BuildDir() + "/bin/lintara";
    QProcess other;
    QProcessEnvironment otherEnv = QProcessEnvironment::systemEnvironment();
    otherEnv.insert("QT_QPA_PLATFORM", "offscreen");
    other.setProcessEnvironment(otherEnv);
    other.setStandardOutputFile(QProcess::nullDevice());
    other.setStandardErrorFile(QProcess::nullDevice());
    other.start(QString::fromStdString(app), {"/quick"});
    struct TStop {
        QProcess &Process;
        ~TStop()
        {
            Process.kill();
            Process.waitForFinished(10000);
        }
    } stop{other};
    ASSERT_TRUE(other.waitForStarted(10000));
    auto otherItems = [&] {
        auto r = test::RunProgram(app, {"--dde", "request", "ItemList"});
        return r.ExitCode == 0 ? r.Out : std::string();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return LocalServerAnswers(ServiceSocketPath("Lintara")); }, 20000));
    auto open = test::RunProgram(
        app,
        {"--dde", "execute", "OpenCaseFile id=" + std::to_string(DataModule_Lintara->CaseID()) + " fn=\"" + caseFile});
    ASSERT_EQ(open.ExitCode, 0) << open.Err;
    EXPECT_NE(otherItems().find("Abernathy, Wendell"), std::string::npos) << otherItems();
    EXPECT_EQ(otherItems().find("Brandvold, Ilse"), std::string::npos) << otherItems();

    // An import here: the other copy lists it.
    {
        test::TModalDriver driver([](QWidget *w) {
            auto *preview = dynamic_cast<TForm_ImportPreview *>(w);
            ASSERT_NE(preview, nullptr);
            QTest::mouseClick(preview->Button_OK, Qt::LeftButton);
        });
        ui.FileAnswers.push_back({test::SourceDir() + "/data/examples/Tillbrook/" + test::kBrandvold});
        Choose("Action_TranscriptImport");
        EXPECT_TRUE(driver.Done());
    }
    ASSERT_EQ(Tree()->topLevelItemCount(), 3);
    EXPECT_NE(otherItems().find("Brandvold, Ilse"), std::string::npos) << otherItems();
    Step("imported here, listed there");

    // An import made by another program while the user is away: coming back
    // to the window shows it in the list and its words in the word pane.
    auto cli = test::RunProgram(test::CliPath(), {"import", caseFile,
                                                  test::SourceDir() + "/data/examples/Tillbrook/" +
                                                      "Castellane, Owen - Deposition 2022-05-11.txt"});
    ASSERT_EQ(cli.ExitCode, 0) << cli.Err;
    EXPECT_EQ(Tree()->topLevelItemCount(), 3) << "nothing told this window yet";
    QWidget elsewhere;
    elsewhere.setWindowTitle("Another program");
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Tree()->topLevelItemCount() == 4; }, 5000))
        << "the list is refreshed on coming back";
    EXPECT_NE(TreeItem("Castellane, Owen - Deposition 2022-05-11"), nullptr);
    ExpectWindowsShowTheCase();
    EXPECT_NE(otherItems().find("Castellane, Owen"), std::string::npos);
    Step("another program's import shown on coming back");

    // A long change under way elsewhere: this copy's import is refused with the lock message.
    test::TCaseHolder holder(caseFile, static_cast<int>(TCaseLockKind::lkImportTranscripts));
    ASSERT_TRUE(holder.Ready());
    ui.Messages.clear();
    ui.FileAnswers.push_back(
        {test::SourceDir() + "/data/examples/Tillbrook/Feeney, Gordon - Deposition 2022-07-07.txt"});
    Choose("Action_TranscriptImport");
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_EQ(ui.Messages.back().Text.rfind(kLockedByImport, 0), 0u) << ui.Messages.back().Text;
    EXPECT_EQ(ui.Messages.back().Icon, TMsgIcon::Warning);
    EXPECT_EQ(Tree()->topLevelItemCount(), 4);
    Step("the lock message");
}

} // namespace
} // namespace lintara
