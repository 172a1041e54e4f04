/*
 * Tests TForm_Highlights against a real case. The fixture clears the form's saved column and sort
 * settings and creates a case with transcript 12, whose pages 7 and 8 have 25 lines each. It then
 * wires the form's callbacks to record each passage selection and count ClearMarks calls. The
 * tests add highlights through the data module and call RefreshHighlights. They then check the
 * caption panel, column sorting and its persistence, navigation, removal with confirmation, and
 * screenshots.
 */
#include "tests/ui/UiTestMain.h"

#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_Settings.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"
#include "viewer/UnitForm_Highlights.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>

namespace lintara {
namespace {

class HighlightsForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The saved settings are deleted first so sort state left by an earlier run cannot change
        // the starting order.
        for (const char *name : {"Columns", "SortStates"})
            Settings().DeleteValue("Forms/TForm_Highlights", name);
        test::UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(dir.File("case.ln2")));
        data.SetTranscriptID(12);
        data.SetName("Feeney, Gordon - Deposition");
        // row counts lines across both pages. AddPage gets the index of the page's last line: 24
        // for page 7 and 49 for page 8.
        int row = 0;
        for (int page = 7; page <= 8; ++page) {
            for (int line = 1; line <= 25; ++line, ++row)
                data.AddLine("Q. Question " + std::to_string(page) + "." + std::to_string(line), std::to_string(line));
            data.AddPage(row - 1, page);
        }
        dm.InsertTranscript(data, nullptr);
        form = std::make_unique<TForm_Highlights>(dm);
        // The form reads the current transcript through this callback and reports selections
        // through the next one.
        form->CurrentTranscript = [this] { return &data; };
        form->SelectPageLines = [this](int ps, int ls, int le, int pe) {
            selections.push_back(std::to_string(ps) + ":" + std::to_string(ls) + "-" + std::to_string(pe) + ":" +
                                 std::to_string(le));
        };
        form->ClearMarks = [this] { ++clearMarks; };
        form->resize(600, 200);
        form->show();
    }
    std::vector<std::string> Sources() const
    {
        std::vector<std::string> s;
        s.reserve(static_cast<size_t>(form->ListView_Highlights->topLevelItemCount()));
        for (int i = 0; i < form->ListView_Highlights->topLevelItemCount(); ++i)
            s.push_back(form->ListView_Highlights->topLevelItem(i)->text(0).toStdString());
        return s;
    }
    int SelectedRow() const
    {
        auto items = form->ListView_Highlights->selectedItems();
        // This is -1 unless exactly one row is selected.
        return items.size() == 1 ? form->ListView_Highlights->indexOfTopLevelItem(items[0]) : -1;
    }
    void Stamp(int id, const char *stamp)
    {
        // Fixed creation stamps give the date column a known order.
        dm.ExecSQLFmt("Update Highlight Set CreationTimeStamp = '%s' Where HighlightID = %d", stamp, id);
    }

    test::TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    TTranscriptData data;
    std::unique_ptr<TForm_Highlights> form;
    std::vector<std::string> selections;
    int clearMarks = 0;
};

TEST_F(HighlightsForm, ThePanelSaysWhyTheListIsEmpty)
{
    // With no transcript the caption says so. After a refresh on the empty transcript it reports
    // that there are no highlights instead.
    form->ClearHighlights();
    EXPECT_EQ(form->PanelCaption(), "No Transcript Selected");
    EXPECT_FALSE(form->ListView_Highlights->isVisible());
    form->RefreshHighlights();
    EXPECT_EQ(form->PanelCaption(), "No Fact Highlights in Transcript");
    EXPECT_TRUE(form->Panel_Caption->isVisible());
    const QPalette &palette = form->Panel_Caption->palette();
    EXPECT_NE(palette.color(form->Panel_Caption->foregroundRole()),
              palette.color(form->Panel_Caption->backgroundRole()))
        << "the caption can be read";
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    EXPECT_TRUE(form->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/highlights-empty.png")));
    EXPECT_FALSE(form->HasHighlights());
    // The arguments are transcript, start page, start line, end page and end line.
    dm.AddHighlight(12, 7, 3, 7, 3);
    form->RefreshHighlights();
    EXPECT_TRUE(form->ListView_Highlights->isVisible());
    EXPECT_FALSE(form->Panel_Caption->isVisible());
    EXPECT_TRUE(selections.empty()) << "loading selects nothing";
}

TEST_F(HighlightsForm, ColumnsSortByTheClickedHeaderAndTheSortSurvivesTheWindow)
{
    int a = dm.AddHighlight(12, 8, 4, 8, 4);
    int b = dm.AddHighlight(12, 7, 3, 7, 9);
    int c = dm.AddHighlight(12, 7, 20, 8, 2);
    Stamp(a, "2024-03-01 09:00:00");
    Stamp(b, "2024-03-03 09:00:00");
    Stamp(c, "2024-03-02 09:00:00");
    form->RefreshHighlights();
    // The starting order is by source, ascending. A range within one page shows only its end line
    // ("Ln: 3 - 9"), and a single line shows no end.
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 7 Ln: 3 - 9", "Pg: 7 Ln: 20 - Pg: 8 Ln: 2", "Pg: 8 Ln: 4"}));
    EXPECT_EQ(form->ListView_Highlights->topLevelItem(0)->text(2).toStdString(), "Q. Question 7.3");

    // Clicking column 1 orders the rows by the stamps set above: a, then c, then b.
    form->ListView_Highlights->header()->sectionClicked(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 8 Ln: 4", "Pg: 7 Ln: 20 - Pg: 8 Ln: 2", "Pg: 7 Ln: 3 - 9"}));
    // A second click on the same column reverses the order.
    form->ClickColumn(1);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 7 Ln: 3 - 9", "Pg: 7 Ln: 20 - Pg: 8 Ln: 2", "Pg: 8 Ln: 4"}));
    EXPECT_EQ(form->ListView_Highlights->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    form->ClickColumn(2);
    EXPECT_EQ(form->SortStates(), (THighlightSortStates{-1, -1, 1}));

    // After the form is destroyed, a new form on the same data module reads the same sort states
    // back.
    form.reset();
    TForm_Highlights again(dm);
    EXPECT_EQ(again.SortStates(), (THighlightSortStates{-1, -1, 1}));
}

TEST_F(HighlightsForm, NavigationSelectsThePassageAndBeepsAtTheEnds)
{
    dm.AddHighlight(12, 7, 3, 7, 9);
    dm.AddHighlight(12, 8, 4, 8, 4);
    form->RefreshHighlights();
    form->GoToNext();
    EXPECT_EQ(SelectedRow(), 0);
    form->GoToNext();
    EXPECT_EQ(SelectedRow(), 1);
    form->GoToNext(); // past the last row: only the beep
    EXPECT_EQ(SelectedRow(), 1);
    form->GoToFirst();
    form->GoToPrior(); // before the first row: only the beep
    EXPECT_EQ(SelectedRow(), 0);
    form->GoToLast();
    // Trace: two GoToNext calls add "7:3-7:9" and "8:4-8:4"; the third GoToNext and the GoToPrior
    // add nothing; GoToFirst and GoToLast add one each.
    EXPECT_EQ(selections, (std::vector<std::string>{"7:3-7:9", "8:4-8:4", "7:3-7:9", "8:4-8:4"}));
    // A click on a row selects its passage too.
    form->ListView_Highlights->clearSelection();
    form->ListView_Highlights->topLevelItem(0)->setSelected(true);
    EXPECT_EQ(selections.back(), "7:3-7:9");
}

TEST_F(HighlightsForm, RemovalAsksFirstAndLeavesTheOtherHighlightsRowsShaded)
{
    int a = dm.AddHighlight(12, 7, 3, 7, 9);
    int b = dm.AddHighlight(12, 7, 6, 7, 12);
    dm.AddHighlight(12, 8, 1, 8, 1);
    form->RefreshHighlights();
    // Sorting by source descending puts a (7:3) last, so GoToLast selects it.
    form->ClickColumn(0); // now descending: a's row is last
    form->GoToLast();
    ui.QueueAnswer(TMsgResult::No);
    form->RemoveSelected();
    EXPECT_EQ(ui.LastMessage(), kRemoveSelectedQuestion);
    // DefaultButton 1 is the No button.
    EXPECT_EQ(ui.Messages().back().DefaultButton, 1) << "No is the default";
    EXPECT_EQ(dm.GetHighlightIDs(12).size(), 3u);
    EXPECT_EQ(clearMarks, 0);

    ui.QueueAnswer(TMsgResult::Yes);
    form->RemoveSelected();
    EXPECT_EQ(dm.GetHighlightIDs(12).size(), 2u);
    EXPECT_EQ(dm.GetDeletedHighlightIDs(12), std::vector<int>{a});
    EXPECT_EQ(clearMarks, 1);
    // IsLineHighlighted takes a line index. Index 2 is 7:3, which only a covered; indexes 5 and 8
    // are 7:6 and 7:9, inside b's range of 7:6 to 7:12.
    EXPECT_FALSE(dm.IsLineHighlighted(2)) << "7:3 was only a's";
    EXPECT_TRUE(dm.IsLineHighlighted(5) && dm.IsLineHighlighted(8)) << "b's rows stay shaded";
    (void)b;

    ui.QueueAnswer(TMsgResult::Yes);
    form->RemoveAll();
    EXPECT_EQ(ui.LastMessage(), kRemoveAllQuestion);
    EXPECT_TRUE(dm.GetHighlightIDs(12).empty());
    // With every highlight removed, the form falls back to the empty-transcript caption.
    EXPECT_EQ(form->PanelCaption(), "No Fact Highlights in Transcript");
}

TEST_F(HighlightsForm, ScreenshotOfATranscriptWithTwoHighlightsAndTheList)
{
    dm.AddHighlight(12, 7, 3, 7, 6);
    dm.AddHighlight(12, 7, 5, 7, 8);
    form->RefreshHighlights();
    form->GoToFirst();

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *lines = new QListWidget(&window);
    for (int i = 0; i < 12; ++i) {
        auto *item = new QListWidgetItem(QStringLiteral("%1:%2  %3")
                                             .arg(data.PageNumOfLine(i))
                                             .arg(data.LineNumOf(i), 2)
                                             .arg(QString::fromStdString(data.LineText(i))),
                                         lines);
        item->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
        if (dm.IsLineHighlighted(i))
            item->setBackground(QColor(255, 255, 160));
    }
    // The form is borrowed into the window for the grab. It is given a null parent again at the
    // end so the window's destruction does not delete the form the fixture still owns.
    form->setParent(&window);
    layout->addWidget(lines, 3);
    layout->addWidget(form.get(), 2);
    window.resize(640, 520);
    window.show();
    std::filesystem::create_directories(test::BuildDir() + "/screenshots");
    const QString file = QString::fromStdString(test::BuildDir() + "/screenshots/highlights.png");
    EXPECT_TRUE(window.grab().save(file));
    EXPECT_EQ(form->ListView_Highlights->topLevelItemCount(), 2);
    form->setParent(nullptr);
}

} // namespace
} // namespace lintara
