/*
 * UI tests for the search results pane, in two groups. The fixture opens a three-transcript case
 * and loads its word list. It builds a pane bound to the data module's index search and records
 * every hit or transcript click the pane reports, plus each beep, through callbacks and a static
 * hook. Tests either run real searches through RunAll or build results by hand with FillResults,
 * then check the tree's labels, navigation, collapse and expand, the description and empty texts,
 * hover hints and how the pane behaves during updates. The second group drives the main window's
 * search actions with scripted dialogs.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitForm_Main.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_SearchResults.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>
#include <QDir>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <deque>
#include <tuple>

namespace lintara {
namespace {

using test::kAbernathy;
using test::kBenedetti;
using test::kBrandvold;

// A click the pane reported: word, transcript, page, line, position (-1 for a transcript click).
using TClick = std::tuple<std::string, int, int, int, int>;

// Fixture whose SetUp order matters: the case must be open before the word list loads, and the
// list must be loaded before WordID can turn words into IDs.
class SearchResultsPaneTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The case holds the three shared test transcripts, so real searches have hits in up to
        // three transcripts.
        const std::string file = MakeCase("results.ln2", {kAbernathy, kBenedetti, kBrandvold});
        ASSERT_TRUE(DataModule_Lintara->OpenCase(file));
        DataModule_Lintara->WordList().Load();
        pane = std::make_unique<TForm_SearchResults>();
        pane->TaskPaneNotify(UM_CASEOPENED); // enabled, as the main window's open case makes it
        pane->resize(320, 480);
        // Binding the pane to the data module's search lets changes to its results rebuild the
        // tree with no explicit Rebuild call, as the tests after RunAll, FillResults and
        // Results().Add rely on.
        pane->SetSearch(&Search());
        // Each reported word hit becomes one TClick tuple, so tests can compare both the number
        // and the content of navigation results.
        pane->SetOnWordHitClick([this](const std::string &word, int id, int page, int line, int pos) {
            clicks.emplace_back(word, id, page, line, pos);
        });
        pane->SetOnTranscriptClick(
            [this](const std::string &word, int id) { clicks.emplace_back(word, id, -1, -1, -1); });
        // The beep hook is static and captures this, so it outlives the fixture unless TearDown
        // clears it.
        TForm_SearchResults::SetBeepHook([this] { ++beeps; });
    }
    void TearDown() override
    {
        // The hook is cleared first so no later beep reaches a destroyed fixture, and the pane is
        // destroyed before the base teardown runs.
        TForm_SearchResults::SetBeepHook({});
        pane.reset();
        ShellTest::TearDown();
    }

    TIndexSearch &Search() { return DataModule_Lintara->IndexSearch(); }
    // FindText gives an index into the word list, and IDs maps that index to the word's ID. A
    // missing word records a nonfatal failure naming the word and yields 0.
    int WordID(const std::string &text)
    {
        int index = -1;
        EXPECT_TRUE(DataModule_Lintara->WordList().FindText(text, index)) << text;
        return index < 0 ? 0 : DataModule_Lintara->WordList().IDs(index);
    }
    // Words go into the first criteria set and the excluded words into the last, with the other
    // three sets left empty. The tests read results right after Search returns, so the search
    // completes before the call ends.
    void RunAll(const std::vector<std::string> &words, const std::vector<std::string> &without = {})
    {
        std::vector<int> all, notWords;
        for (const auto &w : words)
            all.push_back(WordID(w));
        for (const auto &w : without)
            notWords.push_back(WordID(w));
        Search().SetCriteria(all, {}, {}, {}, notWords);
        Search().Search();
    }

    // Results made by hand: transcripts 1, 2, 3 with the hits given as (page, line).
    void FillResults(const std::vector<std::vector<std::pair<int, int>>> &transcripts)
    {
        // BeginUpdate and EndUpdate bracket the whole fill, so the pane rebuilds once at the end
        // rather than after every Add.
        TSearchTranscriptList &results = Search().Results();
        results.BeginUpdate();
        results.Clear();
        // Every name is pushed before any entry takes its address. The deque keeps earlier
        // elements in place as it grows, and names[t] assumes the deque started empty, so
        // FillResults runs once per test.
        for (size_t t = 0; t < transcripts.size(); ++t) {
            names.push_back(TDBItemData{static_cast<int>(t + 1), "Transcript " + std::to_string(t + 1)});
        }
        for (size_t t = 0; t < transcripts.size(); ++t) {
            auto entry = std::make_unique<TSearchTranscript>(&names[t]);
            for (auto [page, line] : transcripts[t]) {
                // Every hit points at the fixture's court item and uses LinePos 3. LineIndex is
                // page * 25 + line, so hit (3, 4) gets 79.
                TSearchHit *hit = entry->NewHit();
                hit->Word = &court;
                hit->PageNum = page;
                hit->LineNum = line;
                hit->LinePos = 3;
                hit->LineIndex = page * 25 + line;
                entry->AppendHit(hit);
                // The transcript label's count comes from HitCount, as the first test's expected
                // labels show, so it is kept equal to the number of hits appended.
                ++entry->HitCount;
            }
            results.Add(std::move(entry));
        }
        results.EndUpdate();
    }

    // With no node, returns the top-level labels. With a node, returns the labels of that node's
    // children.
    QStringList Labels(QTreeWidgetItem *node = nullptr) const
    {
        QStringList out;
        QTreeWidget *tree = pane->ResultsTree;
        const int n = node ? node->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < n; ++i)
            out << (node ? node->child(i) : tree->topLevelItem(i))->text(0);
        return out;
    }

    std::unique_ptr<TForm_SearchResults> pane;
    // A deque, because the transcript entries keep pointers to these items.
    std::deque<TDBItemData> names;
    // Word item shared by every hit that FillResults makes.
    TDBItemData court{77, "court"};
    std::vector<TClick> clicks;
    int beeps = 0;
};

// Each top-level label is the transcript text plus its hit count in parentheses, in the order of
// the results list. Each child reads page:line followed by the word.
TEST_F(SearchResultsPaneTest, HitsInThreeTranscriptsShowAsExpandedNodesInNameOrder)
{
    RunAll({"judge"});
    TSearchTranscriptList &results = Search().Results();
    ASSERT_EQ(results.Count(), 3);
    QTreeWidget *tree = pane->ResultsTree;
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QStringList expected;
    // The expected labels are built from the results list itself, so the test does not depend on
    // the exact hit counts in the case.
    for (int i = 0; i < 3; ++i)
        expected << QString::fromStdString(results.Items(i)->Transcript->Text) +
                        QStringLiteral(" (%1)").arg(results.Items(i)->HitCount);
    EXPECT_EQ(Labels(), expected);
    EXPECT_TRUE(Labels()[0].startsWith("Abernathy, Wendell - Deposition 2022-09-08 ("));
    EXPECT_TRUE(Labels()[1].startsWith("Benedetti-Shaw"));
    EXPECT_TRUE(Labels()[2].startsWith("Brandvold"));
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem *node = tree->topLevelItem(i);
        EXPECT_TRUE(node->isExpanded());
        ASSERT_EQ(node->childCount(), results.Items(i)->HitCount);
        const TSearchHit *hit = results.Items(i)->FirstHit;
        EXPECT_EQ(node->child(0)->text(0), QStringLiteral("%1:%2 judge").arg(hit->PageNum).arg(hit->LineNum));
    }
    // After a rebuild the first transcript node is current and selected, with no click reported.
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_TRUE(tree->topLevelItem(0)->isSelected());
    EXPECT_TRUE(clicks.empty()) << "selecting after a rebuild is no click";
    // The description puts two spaces after the colon, and a single word shows bare.
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  judge"));
}

// Names of one witness's volumes differ only at their end: at the pane's
// width each is cut in the middle, its hit count shown whole, and the node's
// tooltip gives the whole label.
TEST_F(SearchResultsPaneTest, LongNamesAreCutInTheMiddleAndTheirCountsShowWhole)
{
    // The names are changed after FillResults, and Rebuild is then called by hand, because editing
    // a name does not touch the results list and so does not rebuild the tree.
    FillResults({{{1, 2}, {3, 4}}, {{5, 6}}});
    const std::string stem = "Castellane, Marguerite Eloise - Videotaped Deposition of the Witness - Volume ";
    names[0].Text = stem + "I";
    names[1].Text = stem + "II";
    pane->Rebuild();
    pane->resize(240, 300);
    pane->show();
    QApplication::processEvents();
    TTreeViewResults *tree = pane->ResultsTree;
    QStringList shown;
    // The suffixes match the hit counts given to FillResults: two hits in the first transcript and
    // one in the second.
    for (const auto &[row, label] : {std::pair{0, " (2)"}, std::pair{1, " (1)"}}) {
        QTreeWidgetItem *node = tree->topLevelItem(row);
        EXPECT_EQ(node->toolTip(0), node->text(0));
        // The tooltip keeps the full label, while NodeShownText is the cut text that must fit
        // within the node's visual width.
        const QString text = tree->NodeShownText(node);
        EXPECT_TRUE(text.endsWith(QString::fromLatin1(label))) << text.toStdString();
        EXPECT_NE(text, node->text(0)) << "too long for 240 pixels";
        EXPECT_LE(tree->fontMetrics().horizontalAdvance(text), tree->visualItemRect(node).width());
        shown << text;
    }
    EXPECT_NE(shown[0], shown[1]);
    // A short name is shown as it is.
    names[1].Text = "Pruitt";
    pane->Rebuild();
    EXPECT_EQ(tree->NodeShownText(tree->topLevelItem(1)), QStringLiteral("Pruitt (1)"));
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The long name is restored before the grab, so the saved screenshot shows the cut labels.
    names[1].Text = stem + "II";
    pane->Rebuild();
    EXPECT_TRUE(pane->grab().save(dir + "/search-results-long-names.png"));
}

TEST_F(SearchResultsPaneTest, PhraseHitReadsPageLineAndAllItsWords)
{
    // The first hit chains to the second, and only the first is appended with a HitCount of 1. The
    // tree therefore shows one hit whose label joins both words after its page:line.
    TDBItemData summary{1, "summary"}, judgment{2, "judgment"};
    names.push_back(TDBItemData{9, "Hearing"});
    auto entry = std::make_unique<TSearchTranscript>(&names.back());
    TSearchHit *first = entry->NewHit();
    TSearchHit *second = entry->NewHit();
    *first = TSearchHit{&summary, 280, 12, 5, 14, nullptr, second, entry.get()};
    *second = TSearchHit{&judgment, 280, 12, 5, 22, nullptr, nullptr, entry.get()};
    entry->AppendHit(first);
    entry->HitCount = 1;
    // Add outside a BeginUpdate and EndUpdate pair still rebuilds the tree, as the next assertion
    // checks.
    Search().Results().Add(std::move(entry));
    ASSERT_EQ(pane->ResultsTree->topLevelItemCount(), 1);
    EXPECT_EQ(Labels(), QStringList{"Hearing (1)"});
    EXPECT_EQ(Labels(pane->ResultsTree->topLevelItem(0)), QStringList{"12:5 summary judgment"});
}

TEST_F(SearchResultsPaneTest, NextAndPriorWalkAcrossTranscriptsAndBeepAtTheEnds)
{
    // Transcripts 1 to 3 hold five hits in all: (3,4) and (5,1), then (7,2), then (1,1) and (2,2).
    FillResults({{{3, 4}, {5, 1}}, {{7, 2}}, {{1, 1}, {2, 2}}});
    // No hit selected yet: the transcript node is; next goes to its first child.
    std::vector<std::pair<int, int>> visited;
    // Each step must report exactly one click. The third click lands in transcript 2, whose ID
    // FillResults set as t + 1.
    for (int i = 0; i < 5; ++i) {
        pane->GoToNextHit();
        ASSERT_EQ(clicks.size(), static_cast<size_t>(i + 1));
        visited.emplace_back(std::get<2>(clicks.back()), std::get<3>(clicks.back()));
    }
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{3, 4}, {5, 1}, {7, 2}, {1, 1}, {2, 2}}));
    EXPECT_EQ(std::get<1>(clicks[2]), 2);
    EXPECT_EQ(std::get<0>(clicks[2]), "court");
    EXPECT_EQ(beeps, 0);
    // A sixth step beeps, reports no click and leaves the last hit current.
    pane->GoToNextHit();
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(clicks.size(), 5u) << "past the last hit nothing is clicked";
    EXPECT_EQ(pane->ResultsTree->currentItem()->text(0), QStringLiteral("2:2 court"));

    clicks.clear();
    // Starting from 2:2, four steps back visit 1:1, then 7:2 in transcript 2, then 5:1 and 3:4.
    for (int i = 0; i < 4; ++i)
        pane->GoToPriorHit();
    ASSERT_EQ(clicks.size(), 4u);
    EXPECT_EQ(std::get<1>(clicks[1]), 2) << "from a transcript's first hit to the previous one's last";
    EXPECT_EQ(std::make_pair(std::get<2>(clicks[2]), std::get<3>(clicks[2])), std::make_pair(5, 1));
    EXPECT_EQ(std::make_pair(std::get<2>(clicks[3]), std::get<3>(clicks[3])), std::make_pair(3, 4));
    // One more step back from the first hit beeps, just as stepping forward did at the end.
    pane->GoToPriorHit();
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(clicks.size(), 4u);

    clicks.clear();
    // Last reports transcript 3 page 2, then First reports transcript 1 page 3, one click each.
    pane->GoToLastHit();
    pane->GoToFirstHit();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(std::get<1>(clicks[0]), 3);
    EXPECT_EQ(std::get<2>(clicks[0]), 2);
    EXPECT_EQ(std::get<1>(clicks[1]), 1);
    EXPECT_EQ(std::get<2>(clicks[1]), 3);
}

TEST_F(SearchResultsPaneTest, NavigationWithoutHitsBeepsAndClicksNothing)
{
    // Each of the four navigation commands is called once through a pointer to member on an empty
    // pane. Each must beep once and report nothing.
    for (auto go : {&TForm_SearchResults::GoToFirstHit, &TForm_SearchResults::GoToLastHit,
                    &TForm_SearchResults::GoToNextHit, &TForm_SearchResults::GoToPriorHit})
        (pane.get()->*go)();
    EXPECT_EQ(beeps, 4);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(SearchResultsPaneTest, CollapseSelectsTheTranscriptAndExpandShowsTheHitsAgain)
{
    // Two steps forward reach 5:1. CollapseAll then moves the current item up to that hit's
    // transcript node.
    FillResults({{{3, 4}, {5, 1}}, {{7, 2}}});
    pane->GoToNextHit();
    pane->GoToNextHit();
    QTreeWidget *tree = pane->ResultsTree;
    ASSERT_EQ(tree->currentItem()->text(0), QStringLiteral("5:1 court"));
    pane->CollapseAll();
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
    // Navigation still reaches hits in collapsed transcripts.
    pane->GoToNextHit();
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("3:4 court"));
    pane->CollapseAll();
    pane->ExpandAll();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
}

TEST_F(SearchResultsPaneTest, ClickAndEnterReportHitsAndTranscripts)
{
    FillResults({{{3, 4}}, {{7, 2}}});
    // The pane is shown and exposed so visualItemRect gives real geometry for the mouse click.
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    QTreeWidget *tree = pane->ResultsTree;
    QTreeWidgetItem *hit = tree->topLevelItem(1)->child(0);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(hit).center());
    ASSERT_EQ(clicks.size(), 1u);
    // A mouse click reports the full tuple, and LinePos 3 comes from FillResults.
    EXPECT_EQ(clicks[0], TClick("court", 2, 7, 2, 3));
    tree->setCurrentItem(tree->topLevelItem(0));
    // Return on a transcript node reports a transcript click with an empty word and -1 for page,
    // line and position.
    QTest::keyClick(tree, Qt::Key_Return);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1], TClick("", 1, -1, -1, -1));
}

TEST_F(SearchResultsPaneTest, EmptyPaneTextsFollowTheSearchState)
{
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("You do not have an active search."));
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  (No Search)"));

    // The state is set directly to check the waiting text, then put back to done before the next
    // search.
    Search().SetState(TSearchState::ssSearching);
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("Peforming search, please wait..."));
    Search().SetState(TSearchState::ssDone);

    // A search with only an excluded word completes with no hits. The empty text then repeats the
    // criteria as NOT court.
    RunAll({}, {"court"});
    EXPECT_TRUE(Search().IsDone());
    EXPECT_EQ(pane->ResultsTree->topLevelItemCount(), 0);
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("The search you entered produced no hits.\n\nSearch:\n\nNOT court"));

    RunAll({"court", "judge"});
    // Two required words are joined with AND in the description.
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  court AND judge"));

    Search().Clear();
    EXPECT_EQ(pane->ResultsTree->topLevelItemCount(), 0);
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("You do not have an active search."));
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  (No Search)"));

    // With no search bound at all, the pane falls back to the same no-search text.
    pane->SetSearch(nullptr);
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("You do not have an active search."));
}

TEST_F(SearchResultsPaneTest, LongDescriptionIsCutWithAHintAndTheChevronUnfoldsIt)
{
    // The narrow width, together with the first eight words of the list, makes the description too
    // long to fit.
    pane->resize(200, 400);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    std::vector<std::string> many;
    many.reserve(8);
    for (int i = 0; i < 8; ++i)
        many.push_back(DataModule_Lintara->WordList().Texts(i));
    RunAll(many);
    ASSERT_TRUE(Search().IsDone());
    const QString full = pane->DescriptionText();
    EXPECT_TRUE(pane->DescriptionCut());
    // While cut, the description box's tooltip holds the full text. Expanding grows the box and
    // clears the tooltip, and a second click restores the collapsed height.
    EXPECT_EQ(pane->PaintBox_SearchDesc->toolTip(), full);
    const int collapsed = pane->PaintBox_SearchDesc->height();
    EXPECT_GE(collapsed, 20);
    QTest::mouseClick(pane->PaintBox_SearchDesc, Qt::LeftButton);
    EXPECT_TRUE(pane->DescriptionExpanded());
    EXPECT_GT(pane->PaintBox_SearchDesc->height(), collapsed);
    EXPECT_TRUE(pane->PaintBox_SearchDesc->toolTip().isEmpty());
    QTest::mouseClick(pane->PaintBox_SearchDesc, Qt::LeftButton);
    EXPECT_FALSE(pane->DescriptionExpanded());
    EXPECT_EQ(pane->PaintBox_SearchDesc->height(), collapsed);

    // A short description fits: no hint, and the chevron does nothing.
    RunAll({"judge"});
    EXPECT_FALSE(pane->DescriptionCut());
    EXPECT_TRUE(pane->PaintBox_SearchDesc->toolTip().isEmpty());
    QTest::mouseClick(pane->PaintBox_SearchDesc, Qt::LeftButton);
    EXPECT_FALSE(pane->DescriptionExpanded());
}

TEST_F(SearchResultsPaneTest, HoveringAHitLabelShowsItsContext)
{
    // The hint callback forwards to the data module, which supplies the context lines for the
    // hovered hit.
    pane->SetOnWordHitHint(
        [](int transcriptID, int lineIndex) { return DataModule_Lintara->OnWordHitHint(transcriptID, lineIndex); });
    pane->show();
    RunAll({"judge"});
    QTreeWidget *tree = pane->ResultsTree;
    QTreeWidgetItem *node = tree->topLevelItem(0)->child(0);
    const TSearchHit *hit = TTreeViewResults::HitOf(node);
    ASSERT_TRUE(hit);
    THitHintController &hints = pane->ResultsTree->HintController();
    // Moving over a hit's text rect queues a hint after kShowPause. ShowPendingNow shows it
    // without waiting for the timer.
    hints.MouseMoved(pane->ResultsTree->NodeTextRect(node).center());
    EXPECT_EQ(hints.PendingPause(), THitHintController::kShowPause);
    hints.ShowPendingNow();
    ASSERT_TRUE(hints.HintShowing());
    EXPECT_EQ(hints.Window()->Title().toStdString(), SearchHitTitle(*hit));
    // The hint window's line indexes include the hovered hit's LineIndex, and its title matches
    // SearchHitTitle for that hit.
    EXPECT_TRUE(hints.Window()->LineIndexes().contains(QString::number(hit->LineIndex)));

    // A transcript node has no hint.
    hints.MouseMoved(tree->visualItemRect(tree->topLevelItem(0)).center());
    hints.ShowPendingNow();
    EXPECT_FALSE(hints.HintShowing());
}

// While an update is open the pane reports ResultsChanging, and both navigation and node clicks
// are ignored. EndUpdate after Clear leaves an empty tree.
TEST_F(SearchResultsPaneTest, NodesAreLeftAloneWhileTheResultsChange)
{
    FillResults({{{3, 4}}});
    Search().Results().BeginUpdate();
    EXPECT_TRUE(pane->ResultsChanging());
    pane->GoToNextHit();
    pane->ResultsTree->ClickNode(pane->ResultsTree->topLevelItem(0));
    EXPECT_TRUE(clicks.empty());
    Search().Results().Clear();
    Search().Results().EndUpdate();
    EXPECT_FALSE(pane->ResultsChanging());
    EXPECT_EQ(pane->ResultsTree->topLevelItemCount(), 0);
}

// --- the main window's search commands ----------------------------------------------

class MainSearchTest : public test::ShellTest {};

// Runs a phrase search through the main window: a scripted dialog supplies the criteria, and the
// first hit is selected and opened in the transcript window.
TEST_F(MainSearchTest, AdvancedSearchShowsTheResultsAndHitsGoToTheTranscriptWindow)
{
    const std::string file = CopyExample();
    TForm_Main main;
    main.SetEmptyReminder(false);
    main.resize(1100, 720);
    main.show();
    ASSERT_TRUE(main.DoOpenCase(file));
    TForm_SearchResults *pane = main.Form_SearchResults;
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->Search(), &DataModule_Lintara->IndexSearch());
    // Before any search, New is enabled and Next Hit is disabled.
    main.UpdateActions();
    EXPECT_TRUE(main.Act("Action_SearchNew")->isEnabled());
    EXPECT_FALSE(main.Act("Action_SearchHitNext")->isEnabled());

    TWordList &words = DataModule_Lintara->WordList();
    // The word list is loaded only when opening the case left it empty.
    if (words.Count() == 0)
        words.Load();
    int summary = -1, judgment = -1;
    ASSERT_TRUE(words.FindText("summary", summary));
    ASSERT_TRUE(words.FindText("judgment", judgment));
    TScriptedSearchDialogs dialogs(ui);
    TSearchCriteria criteria;
    criteria.PhraseWords = {words.IDs(summary), words.IDs(judgment)};
    // The queued criteria answer the advanced search dialog that Action_SearchNew opens.
    dialogs.QueueAdvancedSearch(criteria);
    main.Act("Action_SearchNew")->trigger();

    EXPECT_EQ(main.GetActivePane(), pane);
    QTreeWidget *tree = pane->ResultsTree;
    ASSERT_GT(tree->topLevelItemCount(), 0);
    QTreeWidgetItem *first = tree->topLevelItem(0)->child(0);
    EXPECT_EQ(tree->currentItem(), first);
    const TSearchHit *hit = TTreeViewResults::HitOf(first);
    ASSERT_TRUE(hit && hit->NextWord);
    EXPECT_EQ(first->text(0), QStringLiteral("%1:%2 summary judgment").arg(hit->PageNum).arg(hit->LineNum));
    ITranscriptWindow *text = main.TranscriptWindow();
    EXPECT_EQ(text->ShownTranscriptID(), hit->Entry->Transcript->ID);
    // A phrase search is shown in quotes in the description.
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  \"summary judgment\""));

    main.UpdateActions();
    EXPECT_TRUE(main.Act("Action_SearchHitNext")->isEnabled());
    EXPECT_TRUE(main.Act("Action_SearchEdit")->isEnabled());
    main.Act("Action_SearchHitNext")->trigger();
    // The second child is checked only when the first transcript has more than one hit, since the
    // case's hit counts are not fixed here.
    if (first->parent()->childCount() > 1) {
        EXPECT_EQ(tree->currentItem(), first->parent()->child(1));
    }

    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(main.grab().save(dir + "/search-results.png"));

    main.Act("Action_SearchResultsCollapse")->trigger();
    EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
    main.Act("Action_SearchResultsExpand")->trigger();
    EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());

    // Clearing the search empties the tree, restores the no-search texts and disables Next Hit
    // again.
    main.Act("Action_SearchClear")->trigger();
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    EXPECT_EQ(pane->EmptyText(), QStringLiteral("You do not have an active search."));
    EXPECT_EQ(pane->DescriptionText(), QStringLiteral("Search:  (No Search)"));
    main.UpdateActions();
    EXPECT_FALSE(main.Act("Action_SearchHitNext")->isEnabled());
    main.DoCloseCase();
}

// At the default window size, every search pane button must fit on the bar with nothing pushed
// into overflow.
TEST_F(MainSearchTest, ThePaneBarShowsEveryButtonAtTheDefaultWidth)
{
    const std::string file = CopyExample();
    TForm_Main main;
    main.SetEmptyReminder(false);
    main.resize(1100, 720);
    main.show();
    ASSERT_TRUE(main.DoOpenCase(file));
    main.ShowTaskPane(main.Form_SearchResults);
    QApplication::processEvents();
    QToolBar *bar = main.ToolBar_SearchPane;
    ASSERT_TRUE(bar->isVisible());
    // The widths string collects each widget's size hint and is printed only if the bar's width
    // check fails.
    std::string widths;
    for (QAction *a : bar->actions())
        if (QWidget *w = bar->widgetForAction(a))
            widths += a->objectName().toStdString() + "=" + std::to_string(w->sizeHint().width()) + " ";
    EXPECT_LE(bar->sizeHint().width(), bar->width()) << widths;
    for (const char *name : {"Action_SearchNewBtn", "Submenu_SearchReport", "Action_SearchHitFirst",
                             "Action_SearchHitPrior", "Action_SearchHitNext", "Action_SearchHitLast",
                             "Action_SearchResultsCollapse", "Action_SearchResultsExpand"}) {
        QWidget *button = bar->widgetForAction(main.Act(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_LE(button->geometry().right(), bar->width()) << name;
    }
    // The toolbar extension button is the chevron that holds overflowed actions. Being absent or
    // hidden means every action fit.
    auto *chevron = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!chevron || !chevron->isVisible()) << "nothing behind the chevron";
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(main.Form_SearchResults->grab().save(dir + "/search-results-pane-bar.png"));
    main.DoCloseCase();
}

TEST_F(MainSearchTest, CancelledAdvancedSearchLeavesThePaneAlone)
{
    const std::string file = CopyExample();
    // The preference is set before the main window is built, since the assertion right after
    // construction expects the hint time-out to read 7000.
    Preferences().HitHintHideTimeOut = 7000;
    TForm_Main main;
    EXPECT_EQ(TCustomHitHintWindow::HideTimeOut(), 7000) << "the hint time-out comes from the preferences";
    TCustomHitHintWindow::SetHideTimeOut(15000);
    main.SetEmptyReminder(false);
    ASSERT_TRUE(main.DoOpenCase(file));
    TScriptedSearchDialogs dialogs(ui);
    // An empty optional stands for a cancelled dialog. The active pane must stay the same and no
    // search may complete.
    dialogs.QueueAdvancedSearch(std::nullopt);
    TTaskPane *before = main.GetActivePane();
    main.Act("Action_SearchNew")->trigger();
    EXPECT_EQ(main.GetActivePane(), before);
    EXPECT_FALSE(DataModule_Lintara->IndexSearch().IsDone());
    main.DoCloseCase();
}

} // namespace
} // namespace lintara
