// The manual: every command and window has its page, F1 in each real window
// opens that page, the old topic numbers keep working, the help window's
// contents, index and search lead to pages, and opening a file with the
// desktop's program says so when no program can.
//
// The tour of the windows writes the manual's pictures to
// <build>/screenshots/manual/; `make manual-screenshots` copies them into
// data/Help/images/.
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_Help.h"
#include "app/UnitCode_HelpManual.h"
#include "app/UnitForm_Customize.h"
#include "app/UnitForm_HelpBrowser.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Options.h"
#include "app/UnitForm_Properties.h"
#include "import/QtImportDialogs.h"
#include "import/UnitForm_ImportPreview.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "index/UnitForm_IgnoreWords.h"
#include "maintenance/UnitForm_CreateReplica.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitComp_DocumentOpener.h"
#include "print/UnitForm_PrintDlg.h"
#include "search/UnitForm_AdvancedSearch.h"
#include "search/UnitForm_CiteCheck.h"
#include "search/UnitForm_SearchResults.h"
#include "search/UnitForm_WordSearch.h"
#include "tests/ui/ShellFixture.h"
#include "tests/ui/WordSearchSupport.h"
#include "viewer/UnitForm_Find.h"
#include "viewer/UnitForm_GoTo.h"
#include "viewer/UnitForm_Highlights.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace lintara {
namespace {

namespace fs = std::filesystem;

const THelpManual &Manual()
{
    // A function-local static, so the help folder is parsed once, on first use, and the same
    // manual serves every test in the process.
    static const THelpManual manual(HelpFolder());
    return manual;
}

// xdg-open replaced, for the life of the object, by a script that ends with
// the status given, or by nothing at all (status -1): no test opens a real viewer.
class TFakeXdgOpen {
public:
    // Saves PATH first, using an empty string when it is unset, so that the destructor can restore
    // it.
    TFakeXdgOpen(const std::string &folder, int status) : m_oldPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        fs::create_directories(folder);
        if (status >= 0) {
            // With a status of 0 or more, writes a script that exits with that status and marks it
            // 0755 so it can run. Its folder is then put ahead of the old PATH, so this xdg-open
            // is found first.
            const std::string script = folder + "/xdg-open";
            std::ofstream(script) << "#!/bin/sh\nexit " << status << "\n";
            ::chmod(script.c_str(), 0755);
            setenv("PATH", (folder + ":" + m_oldPath).c_str(), 1);
        } else {
            // With a negative status, the folder holds no script and becomes the whole PATH, so no
            // xdg-open can be found anywhere.
            setenv("PATH", folder.c_str(), 1);
        }
    }
    // Restores PATH whenever the object leaves scope, including when a failed ASSERT returns from
    // the test early.
    ~TFakeXdgOpen() { setenv("PATH", m_oldPath.c_str(), 1); }
    // Not copyable, since a copy would restore PATH a second time when it was destroyed.
    TFakeXdgOpen(const TFakeXdgOpen &) = delete;
    TFakeXdgOpen &operator=(const TFakeXdgOpen &) = delete;

private:
    std::string m_oldPath;
};

// Every window class of the program: the classes named TForm_* in the sources.
std::set<std::string> WindowClasses()
{
    // Matches only lines that begin with "class TForm_Name : public", so forward declarations and
    // indented declarations are not counted.
    static const std::regex declaration(R"(^class (TForm_\w+)\s*:\s*public)");
    std::set<std::string> names;
    // Scans only the .h files that sit directly in these folders; directory_iterator does not
    // descend into subfolders.
    for (const char *folder :
         {"app", "viewer", "search", "print", "maintenance", "corvane", "import", "index", "store", "platform"})
        for (const auto &entry : fs::directory_iterator(test::SourceDir() + "/" + folder)) {
            if (entry.path().extension() != ".h")
                continue;
            std::ifstream in(entry.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);)
                if (std::regex_search(line, m, declaration))
                    names.insert(m[1].str());
        }
    return names;
}

class ManualTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallHelp();
    }
    void TearDown() override
    {
        UninstallHelp();
        ShellTest::TearDown();
    }
    // Returns an empty string when there is no help window, so checks can compare strings instead
    // of dereferencing null.
    std::string Shown() const { return CurrentHelpWindow() ? CurrentHelpWindow()->CurrentTarget() : std::string(); }
};

TEST_F(ManualTest, EveryCommandAndEveryWindowHasItsPage)
{
    // gtest evaluates the streamed message only when the check fails, so front() is never called
    // on an empty list. The same holds for the similar messages in the later tests.
    EXPECT_TRUE(Manual().Problems().empty()) << Manual().Problems().front();
    TForm_Main main;
    // The lower bound keeps the loop from passing vacuously if the action list came back empty.
    ASSERT_GT(main.AllActions().size(), 80u);
    for (QAction *a : main.AllActions())
        EXPECT_FALSE(Manual().TargetOf(a->objectName().toStdString()).empty())
            << a->objectName().toStdString() << " (\"" << a->text().toStdString() << "\") has no page in the manual";
    // Two further names, checked directly, that the manual must also map to a page.
    for (const char *name : {"Action_SearchNewBtn", "Submenu_SearchReport"})
        EXPECT_FALSE(Manual().TargetOf(name).empty()) << name;

    // Windows that never hold the focus need none.
    const std::set<std::string> without = {"TForm_Splash", "TForm_SNPopupBox"};
    const std::set<std::string> classes = WindowClasses();
    // As with the actions, a floor so that a broken source scan cannot pass with few or no
    // classes.
    ASSERT_GT(classes.size(), 25u);
    for (const std::string &name : classes) {
        if (!without.count(name)) {
            EXPECT_FALSE(Manual().TargetOf(name).empty()) << name << " has no page in the manual";
        }
    }
}

TEST_F(ManualTest, TopicNumbersAndHelpCommandsOpenTheirPages)
{
    const struct {
        int Topic;
        const char *Page;
    } topics[] = {{htTutorial, "Lintara101.html"}, {htWhatsNew, "WhatsNew.html"},   {htMainWindow, "MainWindow.html"},
                  {htOptions, "Options.html"},     {htStartPane, "CaseFiles.html"}, {htCustomize, "Customize.html"},
                  {999, "Overview.html"}};
    for (const auto &t : topics) {
        // For each number, HelpTopicFile must name an existing file and ShowHelpTopic must display
        // the listed page. The number 999 is expected to show Overview.html.
        EXPECT_TRUE(fs::exists(HelpTopicFile(t.Topic))) << t.Topic;
        ShowHelpTopic(t.Topic);
        EXPECT_EQ(Shown(), t.Page) << t.Topic;
    }
    TForm_Main main;
    // UpdateActions runs first, so the enabled state of the help actions is computed before it is
    // checked.
    main.UpdateActions();
    const struct {
        const char *Action;
        const char *Page;
    } commands[] = {{"Action_HelpLintara101", "Lintara101.html"},
                    {"Action_HelpLintaraWhatsNew", "WhatsNew.html"},
                    {"Action_HelpContents", "Overview.html"}};
    for (const auto &c : commands) {
        ASSERT_TRUE(main.Act(c.Action)->isEnabled()) << c.Action;
        main.Act(c.Action)->trigger();
        EXPECT_EQ(Shown(), c.Page) << c.Action;
        EXPECT_TRUE(CurrentHelpWindow()->isVisible());
    }
    EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
}

TEST_F(ManualTest, ContentsIndexAndSearchLeadToPages)
{
    TForm_HelpBrowser *help = ShowHelpWindow("Overview.html");
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(help->Tree_Contents->topLevelItemCount(), static_cast<int>(Manual().Contents().size()));

    // Contents: a click shows the page.
    QTreeWidgetItem *searching = help->Tree_Contents->topLevelItem(3);
    // Index 3 and child 1 are fixed positions in the contents. Checking the text here makes a
    // reordered contents fail at this line rather than at the click.
    ASSERT_EQ(searching->text(0), QStringLiteral("Searching"));
    QTreeWidgetItem *advanced = searching->child(1);
    // scrollToItem expands the parent and brings the child into view, so the rectangle used for
    // the click covers the visible item.
    help->Tree_Contents->scrollToItem(advanced);
    QTest::mouseClick(help->Tree_Contents->viewport(), Qt::LeftButton, {},
                      help->Tree_Contents->visualItemRect(advanced).center());
    EXPECT_EQ(help->CurrentTarget(), "AdvancedSearch.html");
    EXPECT_TRUE(help->Browser->toPlainText().contains(QStringLiteral("within N printed words")));
    EXPECT_FALSE(
        help->Browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/advanced-search.png")))
            .isNull())
        << "the page's picture is found beside it";

    // Index: typing narrows the keywords; Enter shows the first.
    help->Tabs->setCurrentIndex(1);
    // Typing "concord" matches two entries, the keyword and a heading, and the list keeps them in
    // that order.
    QTest::keyClicks(help->Edit_Index, QStringLiteral("concord"));
    ASSERT_EQ(help->List_Index->count(), 2) << "the keyword and the heading";
    EXPECT_EQ(help->List_Index->item(0)->text(), QStringLiteral("concordance"));
    EXPECT_EQ(help->List_Index->item(1)->text(), QStringLiteral("The concordance"));
    // Enter opens the first entry, whose target is an anchor inside Reports.html.
    QTest::keyClick(help->Edit_Index, Qt::Key_Return);
    EXPECT_EQ(help->CurrentTarget(), "Reports.html#concordance");
    // Headings are in the index too.
    help->Edit_Index->setText(QStringLiteral("Create Replica"));
    // Only at least one entry is required, since other keywords may also contain these words.
    EXPECT_GE(help->List_Index->count(), 1);

    // Search: every word on the page, the page that uses them most first.
    help->Tabs->setCurrentIndex(2);
    QTest::keyClicks(help->Edit_Search, QStringLiteral("printed words proximity"));
    QTest::keyClick(help->Edit_Search, Qt::Key_Return);
    ASSERT_GE(help->List_Search->count(), 1);
    // The check uses startsWith because each result shows the page title followed by a bracketed
    // part.
    EXPECT_TRUE(help->List_Search->item(0)->text().startsWith(QStringLiteral("Advanced Search (")))
        << help->List_Search->item(0)->text().toStdString();
    QListWidgetItem *first = help->List_Search->item(0);
    QTest::mouseClick(help->List_Search->viewport(), Qt::LeftButton, {},
                      help->List_Search->visualItemRect(first).center());
    EXPECT_EQ(help->CurrentTarget(), "AdvancedSearch.html");
    EXPECT_TRUE(help->Browser->textCursor().hasSelection()) << "the first place of the words is selected";
    help->Edit_Search->setText(QStringLiteral("xylophone"));
    // The button runs the search just as Enter does. A search that finds nothing fills the list
    // with one note row instead of leaving it empty, so the count is 1.
    QTest::mouseClick(help->Button_Search, Qt::LeftButton);
    ASSERT_EQ(help->List_Search->count(), 1);
    EXPECT_EQ(help->List_Search->item(0)->text(), QStringLiteral("No page holds these words."));

    // A link between pages, then Back.
    help->ShowTarget("Overview.html");
    // Showing two pages in a row builds a history, so Back has a page to return to.
    help->ShowTarget("Reading.html#TForm_GoTo");
    EXPECT_EQ(help->CurrentTarget(), "Reading.html#TForm_GoTo");
    ASSERT_NE(help->Tree_Contents->currentItem(), nullptr);
    EXPECT_EQ(help->Tree_Contents->currentItem()->text(0), QStringLiteral("Reading a transcript"))
        << "the contents follow the page shown";
    QTest::mouseClick(help->Button_Back, Qt::LeftButton);
    EXPECT_EQ(help->CurrentTarget(), "Overview.html");
    // An unknown place shows the overview rather than nothing.
    help->ShowTarget("NoSuchPage.html#x");
    EXPECT_EQ(help->CurrentTarget(), "Overview.html");
}

TEST(HelpManualTest, ABrokenManualIsNamedProblemByProblem)
{
    test::TTempDir dir;
    const std::string folder = dir.File("Help");
    fs::create_directories(folder);
    EXPECT_THROW(
        {
            try {
                // The constructor throws when contents.json is missing, and the message must name
                // its full path. The catch block rethrows so that EXPECT_THROW still sees the
                // exception.
                THelpManual manual(folder);
            } catch (const Exception &e) {
                EXPECT_NE(std::string(e.what()).find(folder + "/contents.json"), std::string::npos) << e.what();
                throw;
            }
        },
        Exception);
    // A manual with one fault of each kind: a contents entry and an index entry that lead nowhere,
    // an anchor given twice, a dead in-page link, a missing picture, and a page with no title. The
    // external web link is not reported as a problem.
    test::WriteFile(folder + "/contents.json", R"({"contents": [{"title": "A", "target": "A.html"},
        {"title": "Gone", "target": "Gone.html"}], "index": {"b": "A.html#nowhere"}})");
    test::WriteFile(folder + "/A.html", R"(<html><head><title>A - Lintara 2 Help</title></head><body>
        <h2><a name="one"></a>One</h2><a name="one"></a><a href="B.html#two">b</a><a href="#three">c</a>
        <a href="https://example.com/">web</a><img src="images/missing.png"></body></html>)");
    test::WriteFile(folder + "/B.html", "<html><body><a name=\"two\"></a></body></html>");
    const THelpManual manual(folder);
    const std::vector<std::string> problems = manual.Problems();
    // The order checked here is duplicate anchors first, then contents and index targets, then
    // each page's links and pictures, and titles last.
    const std::vector<std::string> expected = {"A.html#one: the anchor is given twice",
                                               "contents.json: \"Gone\" leads to \"Gone.html\", which does not exist",
                                               "index: \"b\" leads to \"A.html#nowhere\", which does not exist",
                                               "A.html: the link \"#three\" leads nowhere",
                                               "A.html: the picture \"images/missing.png\" is missing",
                                               "B.html: the page has no title"};
    EXPECT_EQ(problems, expected);
    // A bare anchor name is looked up across all pages; "two" is defined only in B.html.
    EXPECT_EQ(manual.TargetOf("two"), "B.html#two");
    // PageTitle drops the help suffix that follows the dash in the page's title element.
    EXPECT_EQ(manual.PageTitle("A.html"), "A");
    ASSERT_EQ(manual.Index().size(), 2u) << "the keyword and the heading";
    // Entry 0 is the keyword "b" from contents.json, and entry 1 is the heading "One" with the
    // anchor placed before it.
    EXPECT_EQ(manual.Index()[1].Keyword, "One");
    EXPECT_EQ(manual.Index()[1].Target, "A.html#one");
}

// What the user is told when the desktop cannot open a file, by xdg-open's answer.
TEST_F(ManualTest, OpeningAFileWithoutAProgramForItNamesTheFile)
{
    const std::string file = dir.File("report.pdf");
    // The file must exist, because a missing file gets a different message, as checked after the
    // loop.
    test::WriteFile(file, "%PDF-1.4\n");
    const struct {
        int Status;
        std::string Expected; // empty: nothing is said
    } cases[] = {{0, ""},
                 {3, "Lintara could not open \"" + file +
                         "\":\n\nno program on this computer is set up to open this kind of file."},
                 {4, "Lintara could not open \"" + file +
                         "\":\n\nthe desktop could not open it (xdg-open ended with status 4)."},
                 {-1, "Lintara could not open \"" + file +
                          "\":\n\nxdg-open, which opens files with the desktop's programs, is not installed."}};
    for (const auto &c : cases) {
        ui.Messages.clear();
        // Each case gets its own folder so that the scripts never overwrite one another. Adding 1
        // keeps the name non-negative for -1: statuses 0, 3, 4 and -1 give bin1, bin4, bin5 and
        // bin0. The fake lives to the end of the loop body, and that covers the wait.
        TFakeXdgOpen fake(dir.File("bin" + std::to_string(c.Status + 1)), c.Status);
        OpenDocumentOrSay(file);
        if (c.Expected.empty()) {
            // A successful open says nothing, so the test can only wait a short while and then
            // check that no message came.
            QTest::qWait(300);
            EXPECT_TRUE(ui.Messages.empty()) << ui.Messages.front().Text;
            continue;
        }
        // The message comes only after xdg-open has run, so the test keeps the event loop turning
        // until it appears.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.Messages.empty(); }, 5000)) << c.Status;
        EXPECT_EQ(ui.Messages[0].Text, c.Expected);
        EXPECT_EQ(ui.Messages[0].Icon, TMsgIcon::Error);
    }
    ui.Messages.clear();
    // A missing file is reported at once, before any program is run, which is why the check that
    // follows does not wait.
    OpenDocumentOrSay(dir.File("gone.pdf"));
    ASSERT_EQ(ui.Messages.size(), 1u);
    EXPECT_EQ(ui.Messages[0].Text,
              "Lintara could not open \"" + dir.File("gone.pdf") + "\":\n\nthe file does not exist.");

    // The help without its window (the command-line tool's way) says the same.
    UninstallHelp();
    ui.Messages.clear();
    {
        // The fake is removed as soon as ShowHelpTopic returns, and the message is checked after
        // that with no wait, so this path must report while the call is still running.
        TFakeXdgOpen fake(dir.File("bin-help"), 3);
        ShowHelpTopic(htTutorial);
    }
    ASSERT_EQ(ui.Messages.size(), 1u);
    // The message must name the topic's file.
    EXPECT_NE(ui.Messages[0].Text.find(HelpTopicFile(htTutorial)), std::string::npos) << ui.Messages[0].Text;
}

// The tour of the program's windows as the manual shows them: each one comes up
// as a user brings it up, F1 in it opens its own page, and its picture is saved.
class ManualTour : public ManualTest {
protected:
    void SetUp() override
    {
        ManualTest::SetUp();
        // Both QSettings formats are pointed at the temp folder, so the tour neither reads nor
        // writes the user's own settings.
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromStdString(dir.File("settings")));
        folder = QString::fromStdString(test::BuildDir() + "/screenshots/manual");
        QDir().mkpath(folder);
        // The real Qt import and viewer dialogs are registered so the tour meets genuine windows;
        // TearDown registers null again.
        ui.RegisterDialogs<IImportDialogs>(&importDialogs);
        ui.RegisterDialogs<IViewerDialogs>(&viewerDialogs);
    }
    void TearDown() override
    {
        // The case is closed before the window is destroyed; main is null when Launch never ran.
        if (main)
            main->DoCloseCase();
        main.reset();
        ui.RegisterDialogs<IImportDialogs>(nullptr);
        ui.RegisterDialogs<IViewerDialogs>(nullptr);
        ManualTest::TearDown();
    }
    void Launch()
    {
        main = std::make_unique<TForm_Main>();
        main->SetEmptyReminder(false);
        ui.SetMainWindow(main.get());
        main->resize(1100, 720);
        main->show();
        // Waits until the first-show work has finished and the window is active before any key or
        // mouse input is sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->FirstShowDone(); }, 5000));
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void Picture(const char *name, QWidget *w)
    {
        // Pending events are processed first, so layout and paint updates appear in the grab.
        QCoreApplication::processEvents();
        const QString file = folder + "/" + QString::fromUtf8(name);
        EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
    }
    // F1 where the focus is (or on the widget) opens the page about the window.
    void ExpectF1Opens(QWidget *where, const std::string &windowClass)
    {
        QTest::keyClick(where, Qt::Key_F1);
        // The expected page comes from the manual's own mapping for the window class rather than
        // from a fixed file name.
        const std::string expected = Manual().TargetOf(windowClass);
        ASSERT_FALSE(expected.empty()) << windowClass;
        ASSERT_NE(CurrentHelpWindow(), nullptr) << windowClass;
        EXPECT_EQ(CurrentHelpWindow()->CurrentTarget(), expected) << windowClass;
        EXPECT_TRUE(CurrentHelpWindow()->isVisible()) << windowClass;
    }
    // F1 in a modal dialog: the help comes up in a window of the dialog's own,
    // which the dialog does not block; closing it leaves the dialog up.
    void ExpectF1InDialog(QWidget *dialog, const std::string &windowClass)
    {
        // Falls back to the dialog itself when nothing inside it has the focus.
        QWidget *focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        ExpectF1Opens(focus, windowClass);
        TForm_HelpBrowser *help = CurrentHelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->parentWidget(), dialog) << windowClass;
        help->close();
        EXPECT_TRUE(dialog->isVisible());
    }
    // The next modal dialog: its picture, F1 on it, then closed by `close`.
    template <class TDialog>
    void Dialog(const char *picture, const char *windowClass, const std::function<void()> &open,
                const std::function<void(TDialog *)> &prepare = {}, const std::function<void(TDialog *)> &close = {})
    {
        // Records whether the driver ever met the dialog; without this flag, a dialog that never
        // opened would pass silently.
        bool seen = false;
        // The driver's callback receives the modal window that open() brings up. A window of any
        // other type fails the test and is closed so that open() can return.
        test::TModalDriver driver([&](QWidget *w) {
            auto *dialog = dynamic_cast<TDialog *>(w);
            if (!dialog) {
                ADD_FAILURE() << windowClass << " expected, not " << w->windowTitle().toStdString();
                w->close();
                return;
            }
            seen = true;
            if (prepare)
                prepare(dialog);
            if (picture)
                Picture(picture, dialog);
            ExpectF1InDialog(dialog, windowClass);
            if (close)
                close(dialog);
            else
                static_cast<QWidget *>(dialog)->close();
        });
        open();
        EXPECT_TRUE(seen) << windowClass << " did not come up";
    }

    std::unique_ptr<TForm_Main> main;
    QString folder;
    TQtImportDialogs importDialogs;
    TQtViewerDialogs viewerDialogs;
};

TEST_F(ManualTour, EveryWindowComesUpAndF1OpensItsPage)
{
    // Every program lookup in the tour reaches this fake, whose status 3 the earlier test shows is
    // reported as "no program is set up".
    TFakeXdgOpen fake(dir.File("fake-bin"), 3);
    Launch();
    Picture("start-pane.png", main.get());
    ExpectF1Opens(main->GetActivePane(), "TForm_RecentCases");
    CurrentHelpWindow()->close();

    const std::string caseFile = CopyExample();
    // An opened example case is needed for every window that follows.
    ASSERT_TRUE(main->DoOpenCase(caseFile));
    ASSERT_TRUE(main->Form_Text->Loaded());
    main->Form_Text->Viewer->setFocus();
    Picture("main-window.png", main.get());
    ExpectF1Opens(main->Form_Text->Viewer, "TForm_Text");
    ExpectF1Opens(main->Form_Case->Tree_Transcripts, "TForm_Case");
    ExpectF1Opens(main->Form_Highlights->ListView_Highlights, "TForm_Highlights");
    // F1 on the menu bar leads to the main window's own page.
    ExpectF1Opens(main->menuBar(), "TForm_Main");

    // The word search pane (an opened case shows it) with a word opened.
    auto *pane = dynamic_cast<TForm_WordSearch *>(main->GetActivePane());
    // Opening a case makes the word search pane the active one, and the cast confirms that.
    ASSERT_NE(pane, nullptr);
    QTest::keyClicks(pane->Edit_Search, QStringLiteral("orchard"));
    TWordListBox &box = *pane->WordListBox;
    ASSERT_GT(box.RowCount(), 0);
    // Clicks at x = 6 on the vertical centre of the first row.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(6, box.RowRect(0).center().y()));
    (void)box.viewport()->grab();
    Picture("word-search.png", main.get());
    ExpectF1Opens(pane->Edit_Search, "TForm_WordSearch");

    // Advanced search, then its results.
    Dialog<TForm_AdvancedSearch>(
        "advanced-search.png", "TForm_AdvancedSearch", [&] { main->Act("Action_SearchNew")->trigger(); },
        [](TForm_AdvancedSearch *form) {
            // The fields are filled and the focus is put on Edit_All before the picture is taken,
            // so the picture shows a filled search and F1 starts inside the form. The close
            // callback then clicks Search instead of just closing the dialog.
            form->Edit_All->setText(QStringLiteral("motion"));
            form->Edit_Exact->setText(QStringLiteral("summary judgment"));
            form->Edit_All->setFocus();
        },
        [](TForm_AdvancedSearch *form) { QTest::mouseClick(form->Button_Search, Qt::LeftButton); });
    // Searching from the dialog makes the results pane the active one.
    ASSERT_EQ(main->GetActivePane(), main->Form_SearchResults);
    Picture("search-results.png", main.get());
    ExpectF1Opens(main->Form_SearchResults->ResultsTree, "TForm_SearchResults");

    // Reading: Go To, Find, Properties.
    main->Form_Text->Viewer->setFocus();
    Dialog<TForm_GoTo>("goto.png", "TForm_GoTo", [&] { main->Act("Action_EditGoto")->trigger(); });
    // Find is not modal, so instead of going through Dialog it is fetched from the text form and
    // waited on until it is visible.
    main->Act("Action_EditFind")->trigger();
    TForm_Find *find = main->Form_Text->FindForm();
    ASSERT_NE(find, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find->isVisible(); }, 3000));
    find->Edit_FindWhat->setText(QStringLiteral("orchard"));
    Picture("find.png", find);
    ExpectF1Opens(find->Edit_FindWhat, "TForm_Find");
    find->close();
    Dialog<TForm_Properties>("properties.png", "TForm_Properties",
                             [&] { main->Act("Action_TranscriptProperties")->trigger(); });

    // A report: the print dialog, then a PDF saved and "open it now?" answered
    // Yes on a desktop with no program for PDF files.
    Dialog<TForm_PrintDlg>("print-dialog.png", "TForm_PrintDlg",
                           [&] { main->Act(ReportAction(TMainReport::Transcript, 0))->trigger(); });
    // Report action 0 brings up the print dialog; action 2 saves a PDF and asks whether to open
    // it.
    const std::string pdf = dir.File("transcript.pdf");
    ui.Messages.clear();
    // One queued path for the save dialog and a Yes for the open-now question. The second recorded
    // message is the failure from the fake xdg-open, which is why entry 1 is checked.
    ui.FileAnswers.push_back({pdf});
    ui.Answers.push_back(TMsgResult::Yes);
    main->Act(ReportAction(TMainReport::Transcript, 2))->trigger();
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.Messages.size() >= 2; }, 5000));
    EXPECT_EQ(ui.Messages[1].Text, "Lintara could not open \"" + pdf +
                                       "\":\n\nno program on this computer is set up to open this kind of file.");

    // Maintenance and settings.
    Dialog<TForm_IgnoreWords>("ignore-words.png", "TForm_IgnoreWords",
                              [&] { main->Act("Action_WordIndexIgnoreCase")->trigger(); });
    Dialog<TForm_Options>("options.png", "TForm_Options", [&] { main->Act("Action_ToolsOptions")->trigger(); });
    Dialog<TForm_Customize>("customize.png", "TForm_Customize", [&] { main->Act("Action_ToolsCustomize")->trigger(); });
    Dialog<TForm_CreateReplica>(
        "create-replica.png", "TForm_CreateReplica", [&] { main->Act("Action_FileSyncReplica")->trigger(); },
        [](TForm_CreateReplica *wizard) { wizard->next(); });
    // The case has to load again after the wizard, so the tour waits for the text before going on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->Form_Text->Loaded(); }, 5000)) << "the case is open again";

    // An import: the preview, and its View... on a desktop that cannot show text files.
    ui.Messages.clear();
    // A copy, so that the picture shows no path of the source tree.
    const std::string source = dir.File(test::kBrandvold);
    fs::copy_file(test::SourceDir() + "/data/examples/Tillbrook/" + test::kBrandvold, source);
    ui.FileAnswers.push_back({source});
    Dialog<TForm_ImportPreview>(
        "import-preview.png", "TForm_ImportPreview", [&] { main->Act("Action_TranscriptImport")->trigger(); },
        [&](TForm_ImportPreview *preview) {
            // View... inside the modal preview runs xdg-open through the fake, and the failure is
            // reported while the preview is still up.
            QTest::mouseClick(preview->Button_ViewSource, Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.Messages.empty(); }, 5000));
            EXPECT_EQ(ui.Messages[0].Text,
                      "Lintara could not open \"" + source +
                          "\":\n\nno program on this computer is set up to open this kind of file.");
        });

    // A brief's cites checked.
    const std::string brief = dir.File("brief.txt");
    test::WriteFile(brief, "As the witness said, Brandvold Dep. 2:3-5. She did not, Brandvold Dep. 99:1. "
                           "See also Abernathy Dep. 3:1-4 and Castellane Dep. 17:13-15.\n");
    ui.FileAnswers.push_back({brief});
    // Cite Check takes the queued brief path and shows its window without a modal loop, so the
    // window is then found as a child of the main window.
    main->Act("Action_ToolsCiteCheck")->trigger();
    auto *cites = main->findChild<TForm_CiteCheck *>();
    ASSERT_NE(cites, nullptr);
    cites->resize(760, 300);
    Picture("cite-check.png", cites);
    ExpectF1Opens(cites->List(), "TForm_CiteCheck");
    cites->close();

    // The help window itself, at the page of a dialog.
    TForm_HelpBrowser *help = ShowHelpWindow(Manual().TargetOf("TForm_AdvancedSearch"));
    // The help window is opened at the advanced search page; F1 inside it must then show the help
    // window's own page.
    ASSERT_NE(help, nullptr);
    help->resize(960, 640);
    Picture("help-window.png", help);
    ExpectF1Opens(help->Browser, "TForm_HelpBrowser");
}

} // namespace
} // namespace lintara
