// The highlight list and the case-analysis commands in the real main window:
// sending a selection to the Corvane stand-in, the highlight in the viewer and
// in the list, navigation, removal with its questions, the link back from a
// fact through the request channel and the record commands, and a screenshot.
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_DdeService.h"
#include "app/UnitComp_DdeMainHost.h"
#include "app/UnitForm_Main.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "store/UnitCode_TranscriptData.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "tests/ui/ShellFixture.h"
#include "viewer/UnitCode_Highlights.h"
#include "viewer/UnitForm_Highlights.h"
#include "viewer/UnitForm_Text.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <cctype>

namespace lintara {
namespace {

// Each test starts from the same state: a Corvane store chosen as the case file and a
// two-transcript case open in a shown, active main window. This gives every action under test a
// loaded transcript and widgets that can take the focus.
class MainHighlightsTest : public test::ShellTest {
protected:
    // The steps run in a fixed order. The store exists and is chosen before anything can be sent,
    // the window finishes its first show before a case is opened, and it is active last so that
    // the focus checks in the tests can hold.
    void SetUp() override
    {
        ShellTest::SetUp();
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
        SetCorvaneCaseFile(dir.File("facts.cvc"));
        caseFile = MakeCase("Facts.ln2", {test::kAbernathy, test::kBrandvold});
        main = std::make_unique<TForm_Main>();
        main->SetEmptyReminder(false);
        main->resize(1100, 760);
        main->show();
        // Waits up to 5 s for the first show; opening the case before it has finished would race
        // with it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->FirstShowDone(); }, 5000));
        ASSERT_TRUE(main->DoOpenCase(caseFile));
        ASSERT_TRUE(main->Form_Text->Loaded());
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override
    {
        // The window goes first, then the Corvane setting is cleared, so the next test does not
        // inherit a store path from this test's folder.
        main.reset();
        SetCorvaneCaseFile("");
        ShellTest::TearDown();
    }

    TForm_Text &Text() { return *main->Form_Text; }
    TForm_Highlights &List() { return *main->Form_Highlights; }
    // The transcript in the viewer, dereferenced without a check, so only valid while one is
    // loaded.
    const TTranscriptData &Data() { return *Text().ShownTranscript(); }
    // Turns a page and line into the row index that the highlight queries take; every call here
    // passes true as the third argument.
    int Row(int page, int line) { return Data().LineIndexOf(page, line, true); }
    void Select(int pageStart, int lineStart, int pageEnd, int lineEnd)
    {
        // Enabled states are only recomputed by UpdateActions, so the send actions see the new
        // selection only after that call.
        Text().SelectPageLines(pageStart, lineStart, pageEnd, lineEnd);
        main->UpdateActions();
    }
    // Recomputes the enabled state before looking at it, so a disabled action comes back as false
    // instead of being triggered; callers assert on the result.
    bool Trigger(const char *action)
    {
        QAction *a = main->Act(action);
        main->UpdateActions();
        if (!a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    std::vector<std::string> Sources()
    {
        std::vector<std::string> s;
        // Column 0 texts of the top-level rows in list order, such as "Pg: 2 Ln: 3 - 5" or "Pg: 3
        // Ln: 10 - Pg: 4 Ln: 2".
        s.reserve(static_cast<size_t>(List().ListView_Highlights->topLevelItemCount()));
        for (int i = 0; i < List().ListView_Highlights->topLevelItemCount(); ++i)
            s.push_back(List().ListView_Highlights->topLevelItem(i)->text(0).toStdString());
        return s;
    }
    int SelectedListRow()
    {
        auto items = List().ListView_Highlights->selectedItems();
        // Gives -1 unless exactly one row is selected, so both no selection and several selected
        // rows fail a row check.
        return items.size() == 1 ? List().ListView_Highlights->indexOfTopLevelItem(items[0]) : -1;
    }
    bool Enabled(const char *action) { return main->Act(action)->isEnabled(); }
    // Counts the table itself, so a highlight that was written for a cancelled send and removed
    // again shows as no change.
    int HighlightRows() { return DataModule_Lintara->SelectInteger("Select Count(*) From Highlight"); }
    // Sends the lines to Corvane; the fact entry confirms or cancels.
    void Send(int pageStart, int lineStart, int pageEnd, int lineEnd, bool confirm,
              const char *action = "Action_SendToCVInsert")
    {
        Select(pageStart, lineStart, pageEnd, lineEnd);
        // With confirm false no answer is queued, so the fact entry takes its cancel path.
        if (confirm)
            cv.QueueConfirm(true);
        // A fatal assertion in this helper only returns from Send; the calling test then goes on.
        ASSERT_TRUE(Trigger(action));
    }

    // The scripted Corvane dialogs write to the fixture's ui recorder and keep the fact entries,
    // the details and records shown, and the foreground calls.
    TScriptedCorvaneDialogs cv{ui};
    std::string caseFile;
    std::unique_ptr<TForm_Main> main;
};

TEST_F(MainHighlightsTest, ASentFactBecomesAHighlightInTheViewerAndTheListAndACancelledOneLeavesNone)
{
    // Before any send the list sits inside its panel and shows the empty caption. Send and
    // navigation are off because there is no selection and no highlight.
    ASSERT_NE(main->Form_Highlights, nullptr);
    EXPECT_TRUE(main->Panel_Highlights->isAncestorOf(main->Form_Highlights));
    EXPECT_EQ(List().PanelCaption(), "No Fact Highlights in Transcript");
    EXPECT_FALSE(Enabled("Action_SendToCVInsert")) << "nothing selected";
    EXPECT_FALSE(Enabled("Action_HighlightFirst"));

    Send(2, 3, 2, 5, true);
    ASSERT_EQ(cv.Entries().size(), 1u);
    const TCvFactEntry &entry = cv.Entries()[0];
    EXPECT_FALSE(entry.Update);
    EXPECT_EQ(entry.LinkedObjectName, Text().CurrentTranscriptName());
    // The reader's citation first, then the source link that leads Corvane back.
    ASSERT_EQ(Text().CurrentTranscriptName().rfind("Abernathy, Wendell - Deposition", 0), 0u);
    // With transcript ID 7 this is "Abernathy Dep. 2:3-5 [id=7 pg=2 ln=3 - ln=5]".
    EXPECT_EQ(entry.Source,
              "Abernathy Dep. 2:3-5 [id=" + std::to_string(Text().CurrentTranscriptID()) + " pg=2 ln=3 - ln=5]");
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 3 - 5"}));
    EXPECT_TRUE(List().ListView_Highlights->isVisible());
    for (int line = 3; line <= 5; ++line)
        EXPECT_TRUE(DataModule_Lintara->IsLineHighlighted(Row(2, line))) << "line " << line;
    EXPECT_FALSE(DataModule_Lintara->IsLineHighlighted(Row(2, 6)));
    EXPECT_TRUE(Enabled("Action_HighlightFirst"));
    EXPECT_FALSE(Enabled("Action_HighlightRemove")) << "the list has no focus and no selected row";

    // An update goes to Corvane's current fact and writes its own highlight.
    Send(3, 10, 4, 2, true, "Action_SendToCVUpdate");
    ASSERT_EQ(cv.Entries().size(), 2u);
    EXPECT_TRUE(cv.Entries()[1].Update);
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 3 - 5", "Pg: 3 Ln: 10 - Pg: 4 Ln: 2"}));
    // The split button's "repeats" property names the last send command used.
    EXPECT_EQ(main->Act("Action_SendToCVBtn")->property("repeats").toString(), "Action_SendToCVUpdate");

    // Cancelled in the fact entry: the highlight written for it is gone again.
    Send(5, 1, 5, 1, false);
    // The cancelled send still reached the fact entry, making three entries, yet the list and the
    // table stay at two.
    EXPECT_EQ(cv.Entries().size(), 3u);
    EXPECT_EQ(Sources().size(), 2u);
    EXPECT_EQ(HighlightRows(), 2);
    EXPECT_FALSE(DataModule_Lintara->IsLineHighlighted(Row(5, 1)));

    // No Corvane case chosen: the user is asked to choose one; No ends the send
    // and leaves no highlight.
    SetCorvaneCaseFile("");
    // The queued No answers the question of choosing a Corvane case.
    ui.Answers = {TMsgResult::No};
    Send(5, 1, 5, 1, false);
    ASSERT_FALSE(ui.Messages.empty());
    EXPECT_EQ(ui.Messages.back().Icon, TMsgIcon::Question);
    EXPECT_EQ(ui.Messages.back().Text.rfind("Corvane is not installed: no Corvane case is chosen in the settings.", 0),
              0u)
        << ui.Messages.back().Text;
    EXPECT_EQ(HighlightRows(), 2);

    // A case that cannot be opened any more: the error ends the send.
    SetCorvaneCaseFile(dir.File("gone.cvc"));
    // The file is chosen but does not exist; the error names it, and no row is written.
    Send(5, 1, 5, 1, false);
    EXPECT_EQ(ui.Messages.back().Icon, TMsgIcon::Error);
    EXPECT_NE(ui.Messages.back().Text.find("gone.cvc"), std::string::npos) << ui.Messages.back().Text;
    EXPECT_EQ(HighlightRows(), 2);
}

TEST_F(MainHighlightsTest, TheSelectionIsWidenedToWholeWordsBeforeItIsSent)
{
    int row = Row(2, 5);
    std::string text = Data().LineText(row);
    // The first two words of the line, cut inside both.
    std::size_t a = text.find_first_not_of(' ');
    std::size_t aEnd = a;
    // A word ends at the first character that is not a letter or digit.
    while (aEnd < text.size() && std::isalnum(static_cast<unsigned char>(text[aEnd])))
        ++aEnd;
    std::size_t b = text.find_first_not_of(' ', aEnd);
    std::size_t bEnd = b;
    while (bEnd < text.size() && std::isalnum(static_cast<unsigned char>(text[bEnd])))
        ++bEnd;
    // Both words need more than two characters, so that trimming one at each end still leaves part
    // of each word selected.
    ASSERT_GT(aEnd - a, 2u) << text;
    ASSERT_GT(bEnd - b, 2u) << text;
    Text().Viewer->SelectRange(Text().Viewer->LineStart(row) + static_cast<int>(a) + 1,
                               Text().Viewer->LineStart(row) + static_cast<int>(bEnd) - 1);
    cv.QueueConfirm(true);
    ASSERT_TRUE(Trigger("Action_SendToCVInsert"));
    ASSERT_EQ(cv.Entries().size(), 1u);
    EXPECT_EQ(cv.Entries()[0].FactText, text.substr(a, bEnd - a));
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 5"}));
}

TEST_F(MainHighlightsTest, NavigationWalksTheListAndRemovalAsksFirst)
{
    const int transcriptID = Text().CurrentTranscriptID();
    // The highlights are added out of order (pages 4, 3, 2), and the list shows them by position.
    // The ID of the middle one is kept for the deleted-ID check.
    DataModule_Lintara->AddHighlight(transcriptID, 4, 1, 4, 3);
    const int middle = DataModule_Lintara->AddHighlight(transcriptID, 3, 2, 3, 2);
    DataModule_Lintara->AddHighlight(transcriptID, 2, 7, 2, 9);
    // Highlights added straight to the data only reach the viewer and the list after this refresh.
    Text().RefreshHighlights();
    ASSERT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 7 - 9", "Pg: 3 Ln: 2", "Pg: 4 Ln: 1 - 3"}));

    // Each step selects the row and its passage in the transcript window; the list takes the focus.
    struct TStep {
        const char *Action;
        int Row;
        const char *Citation;
    };
    // The steps cover the ends. Next with no row selected goes to row 0, Next on the last row
    // stays there, and Prior on the first row stays there.
    const TStep steps[] = {
        {"Action_HighlightNext", 0, "pg=2 ln=7 - ln=9"},  {"Action_HighlightLast", 2, "pg=4 ln=1 - ln=3"},
        {"Action_HighlightNext", 2, "pg=4 ln=1 - ln=3"},  {"Action_HighlightPrior", 1, "pg=3 ln=2"},
        {"Action_HighlightFirst", 0, "pg=2 ln=7 - ln=9"}, {"Action_HighlightPrior", 0, "pg=2 ln=7 - ln=9"}};
    for (const TStep &s : steps) {
        ASSERT_TRUE(Trigger(s.Action)) << s.Action;
        EXPECT_EQ(SelectedListRow(), s.Row) << s.Action;
        EXPECT_EQ(Text().Citation(), s.Citation) << s.Action;
    }
    EXPECT_TRUE(List().ListView_Highlights->hasFocus());
    EXPECT_TRUE(Enabled("Action_HighlightRemove"));

    // Clicking a row shows its lines too.
    QTreeWidget *tree = List().ListView_Highlights;
    // Clicks the centre of row 1's rectangle in the tree's viewport, as a user would.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
    EXPECT_EQ(Text().Citation(), "pg=3 ln=2");

    // Remove: No changes nothing; Yes removes the selected highlight and its shading.
    ui.Answers = {TMsgResult::No};
    ASSERT_TRUE(Trigger("Action_HighlightRemove"));
    // The question appears even when the answer is No, and the list keeps all three rows.
    EXPECT_EQ(ui.Messages.back().Text, kRemoveSelectedQuestion);
    EXPECT_EQ(ui.Messages.back().Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(Sources().size(), 3u);
    ui.Answers = {TMsgResult::Yes};
    ASSERT_TRUE(Trigger("Action_HighlightRemove"));
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 7 - 9", "Pg: 4 Ln: 1 - 3"}));
    EXPECT_FALSE(DataModule_Lintara->IsLineHighlighted(Row(3, 2)));
    EXPECT_TRUE(DataModule_Lintara->IsLineHighlighted(Row(2, 8)));
    // Removal records the removed highlight's ID under its transcript.
    EXPECT_EQ(DataModule_Lintara->GetDeletedHighlightIDs(transcriptID), std::vector<int>{middle});
    EXPECT_FALSE(Enabled("Action_HighlightRemove")) << "no row selected after the refresh";

    // Remove All: its own question; Yes empties the list.
    ASSERT_TRUE(Trigger("Action_HighlightFirst"));
    ui.Answers = {TMsgResult::No};
    ASSERT_TRUE(Trigger("Action_HighlightRemoveAll"));
    EXPECT_EQ(ui.Messages.back().Text, kRemoveAllQuestion);
    EXPECT_EQ(Sources().size(), 2u);
    ui.Answers = {TMsgResult::Yes};
    ASSERT_TRUE(Trigger("Action_HighlightRemoveAll"));
    EXPECT_TRUE(Sources().empty());
    EXPECT_EQ(List().PanelCaption(), "No Fact Highlights in Transcript");
    EXPECT_FALSE(DataModule_Lintara->IsLineHighlighted(Row(2, 8)));
    EXPECT_FALSE(Enabled("Action_HighlightFirst"));

    // No transcript shown: the list says so.
    Text().ClearTranscript();
    EXPECT_EQ(List().PanelCaption(), "No Transcript Selected");
}

TEST_F(MainHighlightsTest, AFactLeadsBackToItsLinesAndTheCommandsFindItsRecords)
{
    Send(2, 3, 2, 5, true);
    ASSERT_EQ(cv.Entries().size(), 1u);
    const int transcriptID = Text().CurrentTranscriptID();
    const std::string name = Text().CurrentTranscriptName();

    // Corvane's script: open this case (already open) and select the fact's source.
    const std::string source = cv.Entries()[0].Source;
    // Takes what lies between '[' and the last character, for a source that ends with ']'. For
    // "... [id=7 pg=2 ln=3 - ln=5]" this gives "id=7 pg=2 ln=3 - ln=5".
    const std::string linkedFile = source.substr(source.find('[') + 1, source.size() - source.find('[') - 2);
    ASSERT_EQ(linkedFile, "id=" + std::to_string(transcriptID) + " pg=2 ln=3 - ln=5");
    QTreeWidget *cases = main->Form_Case->Tree_Transcripts;
    // Keeps the last top-level node with a different transcript and shows it, so the link has to
    // switch the viewer back.
    QTreeWidgetItem *other = nullptr;
    for (int i = 0; i < cases->topLevelItemCount(); ++i)
        if (main->Form_Case->NodeTranscriptID(cases->topLevelItem(i)) != transcriptID)
            other = cases->topLevelItem(i);
    ASSERT_NE(other, nullptr);
    main->Form_Case->SelectTranscriptNode(other);
    ASSERT_NE(Text().CurrentTranscriptID(), transcriptID);
    EXPECT_EQ(List().PanelCaption(), "No Fact Highlights in Transcript") << "the list follows the transcript";

    // The host wraps the main window for the request channel. Execute runs commands separated by
    // "{sep}": first it reopens the already open case by ID and file, then it selects the fact's
    // lines.
    TDdeMainHost host(*main);
    TDdeService service(host);
    service.Execute("OpenCaseFile id=" + std::to_string(DataModule_Lintara->CaseID()) + " fn=\"" + caseFile +
                    "{sep}SelectPageLines " + linkedFile);
    EXPECT_EQ(DataModule_Lintara->CaseFileName(), caseFile);
    EXPECT_EQ(Text().CurrentTranscriptID(), transcriptID);
    EXPECT_EQ(Text().Citation(), "pg=2 ln=3 - ln=5");
    EXPECT_EQ(Sources(), (std::vector<std::string>{"Pg: 2 Ln: 3 - 5"}));
    // The link leaves the focus in the viewer, with the list showing that transcript's highlight
    // again.
    EXPECT_TRUE(Text().Viewer->hasFocus());

    // The browse script's item: names and IDs, by name.
    std::vector<std::string> items;
    // ItemList returns four strings; the first two are the shown transcript's name and ID.
    ASSERT_TRUE(service.Request("ItemList", items));
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], name);
    EXPECT_EQ(items[1], std::to_string(transcriptID));

    // From the highlight to its fact: the detail, then Corvane brought to it.
    ASSERT_TRUE(Trigger("Action_HighlightFirst"));
    ASSERT_TRUE(Trigger("Action_HighlightFactDetail"));
    ASSERT_EQ(cv.DetailsShown().size(), 1u);
    EXPECT_EQ(cv.DetailsShown()[0].RecordKind, kCvRecordFact);
    ASSERT_TRUE(Trigger("Action_HighlightFactGoTo"));
    ASSERT_EQ(cv.RecordsShown().size(), 1u);
    EXPECT_EQ(cv.RecordsShown()[0].RecordNumber, cv.DetailsShown()[0].RecordNumber);
    EXPECT_GT(cv.ForegroundCalls(), 0);

    // From the transcript to its linked source record.
    ASSERT_TRUE(Trigger("Action_TranscriptDetail"));
    ASSERT_EQ(cv.DetailsShown().size(), 2u);
    EXPECT_EQ(cv.DetailsShown()[1].RecordKind, kCvRecordLinkedSource);
    ASSERT_TRUE(Trigger("Action_TranscriptGoToCV"));
    EXPECT_EQ(cv.RecordsShown().size(), 2u);

    // A highlight without a fact, and a transcript never sent: the warnings.
    DataModule_Lintara->AddHighlight(transcriptID, 6, 1, 6, 1);
    Text().RefreshHighlights();
    ASSERT_TRUE(Trigger("Action_HighlightLast"));
    ASSERT_TRUE(Trigger("Action_HighlightFactDetail"));
    EXPECT_EQ(ui.Messages.back().Text, kFactNotFound);
    EXPECT_EQ(ui.Messages.back().Icon, TMsgIcon::Warning);
    // The other transcript was never sent, so Go To finds no record for it.
    main->Form_Case->SelectTranscriptNode(other);
    ASSERT_TRUE(Trigger("Action_TranscriptGoToCV"));
    EXPECT_EQ(ui.Messages.back().Text, kTranscriptRecordNotFound);
    // Neither warning opens a detail.
    EXPECT_EQ(cv.DetailsShown().size(), 2u);
}

TEST_F(MainHighlightsTest, TheListHidesWithTheTranscriptListsAndIsPictured)
{
    Send(2, 3, 2, 5, true);
    Send(2, 11, 2, 14, true);
    ASSERT_EQ(Sources().size(), 2u);
    // The caret alone, so that the shading shows.
    Text().GoToPageLine(2, 1);
    // Lets the repaint run before the window is grabbed.
    QCoreApplication::processEvents();
    QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
    ASSERT_TRUE(main->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/main-highlights.png")));

    // The command toggles the list: hidden on the first trigger, shown again on the second.
    ASSERT_TRUE(Trigger("Action_ViewHighlights"));
    EXPECT_FALSE(List().isVisible());
    ASSERT_TRUE(Trigger("Action_ViewHighlights"));
    EXPECT_TRUE(List().isVisible());
}

} // namespace
} // namespace lintara
