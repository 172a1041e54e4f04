/*
 * Drives the cite-check window in two ways. The first test builds it directly from four hand-made
 * results, one each for OK, quote elsewhere, lines out of range and no transcript. The second runs
 * end to end, through the main window's Tools command, on a two-transcript case and a brief
 * written to disk. The first test clicks every row and records what OnShowCite receives; only rows
 * with lines to show should reach it. The second checks the status column, saves a screenshot and
 * calls ShowCite so the text viewer moves to the cited transcript and lines.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitForm_Main.h"
#include "search/UnitForm_CiteCheck.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QDir>

#include <QLabel>
#include <QTest>
#include <QTreeWidget>

namespace lintara {
namespace {

// Every result gets the same FoundAt of 3:25. Only the QuoteElsewhere row is expected to quote it,
// as "found at 3:25" in its status text.
TCiteResult Result(const char *cite, int id, const char *name, TCiteStatus status, TCiteSpan span)
{
    TCiteResult r;
    r.Cite.Text = cite;
    r.Cite.Span = span;
    r.TranscriptID = id;
    r.TranscriptName = name;
    r.Status = status;
    r.FoundAt = {3, 25, 3, 25};
    return r;
}

TEST(CiteCheckWindow, ListsEveryCiteAndClickingOneShowsItsLines)
{
    // Four cites, one per status. The last has transcript ID 0 and an empty name because no
    // transcript matched it.
    TForm_CiteCheck form(
        "brief.docx", {Result("Smith Dep. 1:2", 7, "Smith Deposition", TCiteStatus::Ok, {1, 2, 1, 2}),
                       Result("Smith Dep. 1:5", 7, "Smith Deposition", TCiteStatus::QuoteElsewhere, {1, 5, 1, 5}),
                       Result("Smith Dep. 1:30", 7, "Smith Deposition", TCiteStatus::LinesOutOfRange, {1, 30, 1, 30}),
                       Result("Jones Dep. 4:5", 0, "", TCiteStatus::NoTranscript, {4, 5, 4, 5})});
    std::vector<std::string> shown;
    // Records each request as "id span"; CiteSpanText renders the one-line span {1, 2, 1, 2} as
    // "1:2", as the expected vector below shows.
    form.OnShowCite = [&](int id, const TCiteSpan &span) {
        shown.push_back(std::to_string(id) + " " + CiteSpanText(span));
    };
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cite Check - brief.docx"));
    // Only the Ok status counts as OK; QuoteElsewhere counts among the three to look at, along
    // with the other two.
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("Label_Summary"))->text(),
              QStringLiteral("4 cites, 1 OK, 3 to look at"));
    QTreeWidget *list = form.List();
    ASSERT_EQ(list->topLevelItemCount(), 4);
    EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("quote not at the cited lines \u2014 found at 3:25"));
    // Clicks the centre of each of the four rows in turn. Rows 3 and 4 must not call OnShowCite.
    for (int row = 0; row < 4; ++row) {
        const QRect r = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"7 1:2", "7 1:5"}))
        << "lines out of range and no transcript have nothing to show";
}

class CiteCheckCommandTest : public test::ShellTest {};

TEST_F(CiteCheckCommandTest, TheToolsCommandChecksABriefAndAClickShowsTheCitedLines)
{
    // The case is built from the two fixture transcripts, Abernathy and Brandvold, which the brief
    // below cites.
    const std::string caseFile = MakeCase("Cites.ln2", {test::kAbernathy, test::kBrandvold});
    auto main = std::make_unique<TForm_Main>();
    main->SetEmptyReminder(false);
    main->resize(1100, 760);
    main->show();
    // Waits up to five seconds for the first show to finish before touching any action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->FirstShowDone(); }, 5000));
    QAction *command = main->Act("Action_ToolsCiteCheck");
    // UpdateActions refreshes the enabled states, so this reads the command's state before any
    // case is open.
    main->UpdateActions();
    EXPECT_FALSE(command->isEnabled()) << "no case, nothing to check against";
    ASSERT_TRUE(main->DoOpenCase(caseFile));
    const std::string brief = dir.File("brief.txt");
    // Four cites: 2:3-5 is in range, 99:1 is past the transcript's end, the quoted moon sentence
    // is not found at 2:3, and the Abernathy cite carries the quote "nothing". The curly quotes
    // are written as UTF-8 bytes.
    test::WriteFile(brief, "The witness agreed. Brandvold Dep. 2:3-5. Nor did she say so. Brandvold Dep. 99:1. "
                           "Nor did she say \xE2\x80\x9Cthe moon is made of cheese.\xE2\x80\x9D (Brandvold Dep. at "
                           "2:3; see also Abernathy Dep. 1:1-2 (noting \xE2\x80\x9Cnothing\xE2\x80\x9D).)\n");
    // Queues the brief's path as the scripted answer to the file prompt the command raises.
    ui.FileAnswers.push_back({brief});
    main->UpdateActions();
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // The command is expected to create the form as a child of the main window, which is how
    // findChild finds it.
    auto *form = main->findChild<TForm_CiteCheck *>();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->List()->topLevelItemCount(), 4);
    EXPECT_EQ(form->List()->topLevelItem(0)->text(2), QStringLiteral("OK"));
    EXPECT_EQ(form->List()->topLevelItem(1)->text(2), QStringLiteral("lines out of range"));
    EXPECT_EQ(form->List()->topLevelItem(2)->text(2), QStringLiteral("quote not found"));
    EXPECT_EQ(form->List()->topLevelItem(3)->text(3), QStringLiteral("nothing"));
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    EXPECT_TRUE(form->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/cite-check.png")));
    form->ShowCite(0);
    EXPECT_NE(main->Form_Text->CurrentTranscriptName().find("Brandvold"), std::string::npos);
    EXPECT_EQ(main->Form_Text->Citation(), "pg=2 ln=3 - ln=5");
    form->close();
    // Destroys the main window before the fixture itself is torn down.
    main.reset();
}

} // namespace
} // namespace lintara
