/*
 * Tests highlights and the send of a passage to Corvane. SetUp builds a case holding one
 * transcript, ID 12, covering pages 7 and 8, and creates an empty fact store. The tests then drive
 * SendToCorvane either against TCorvaneStandIn on that store or against TRecordingCorvane, which
 * logs every call. TScriptedCorvaneDialogs answers the confirmations and records what was shown.
 * The checks cover which rows are shaded, the fact's link, citation and script, removal of
 * highlights whose fact was never stored, link-back navigation and the fact source that the
 * highlight report reads. SetCorvaneCaseFile sets global state, and each test that points it at a
 * store sets it back to "" before it ends.
 */
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "corvane/UnitCode_HighlightFacts.h"
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/MaintenanceSupport.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "tests/support/TestSupport.h"
#include "viewer/UnitCode_Highlights.h"
#include "viewer/UnitCode_SendToCorvane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

using namespace lintara;
using namespace lintara::test;

namespace {

// A transcript of pages 7 and 8, 25 numbered lines each: "p7 l5 text".
void FillTranscript(TTranscriptData &data, int id, const std::string &name)
{
    data.SetTranscriptID(id);
    data.SetName(name);
    int row = 0;
    for (int page = 7; page <= 8; ++page) {
        for (int line = 1; line <= 25; ++line, ++row)
            data.AddLine("p" + std::to_string(page) + " l" + std::to_string(line) + " text", std::to_string(line));
        // AddPage takes the index of the page's last row. After page 7 the counter is 25, so row
        // 24 ends page 7, and after page 8 row 49 ends page 8. Each line's second argument is its
        // line number as text.
        data.AddPage(row - 1, page);
    }
}

// An ICorvane that records every call and answers as told.
class TRecordingCorvane : public ICorvane {
public:
    // Holds one entry per recorded call, in call order. Only VersionTest records its arguments.
    std::vector<std::string> Calls;
    bool VersionAnswer = true;
    int FactAnswer = 1;
    // When set, Fact throws ECorvaneError after it has recorded the call and run OnFact, so a
    // failed call still shows up in Calls and Facts.
    bool Throw = false;
    std::function<void()> OnFact; // runs inside the insert or update
    // Holds every fact passed to InsertFact or UpdateFact, in order.
    std::vector<TCvSourcedFact> Facts;

    bool VersionTest(int a, int b, int c) override
    {
        Calls.push_back(FormatCall("VersionTest", a, b, c));
        return VersionAnswer;
    }
    int InsertFact(const TCvSourcedFact &f) override { return Fact("InsertFact", f); }
    int UpdateFact(const TCvSourcedFact &f) override { return Fact("UpdateFact", f); }
    // The remaining members return fixed answers and record nothing. Only the version test and the
    // two fact calls appear in Calls.
    bool UpdateFactSource(const TCvLinkedApplication &, int, const std::string &) override { return false; }
    TCvLinkLookup LookupLink(const TCvLinkedApplication &, int, int) override { return {}; }
    bool RecordDetailAvailable() override { return true; }
    bool LocateRecord(const TCvLinkedApplication &, int, int) override { return false; }
    void ShowRecordDetail() override {}
    bool IsCaseOpen() override { return true; }
    void Show() override {}
    void BringToForeground() override {}
    bool NavigationTest() override { return false; }
    void SelectRecordKind(int) override {}
    void GoToRecord(int) override {}
    int LinkEntry(const std::string &) override { return -1; }
    std::vector<TCvFactRow> FactRows(int) override { return {}; }
    std::vector<TCvField> FieldLayout() override { return {}; }

private:
    static std::string FormatCall(const char *name, int a, int b, int c)
    {
        return std::string(name) + "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ")";
    }
    // Records first, then runs OnFact, then throws or answers. This order lets a test see the
    // case's state while the fact call is in progress.
    int Fact(const char *name, const TCvSourcedFact &f)
    {
        Calls.push_back(name);
        Facts.push_back(f);
        if (OnFact)
            OnFact();
        if (Throw)
            throw ECorvaneError("Corvane failed");
        return FactAnswer;
    }
};

class CorvaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        // The case is created in the temporary folder and the transcript is inserted before the
        // lists are reloaded. data keeps the same transcript in memory so tests can read its rows
        // and pass it to SendToCorvane.
        ASSERT_TRUE(dm.CreateCase(dir.File("case.ln2")));
        FillTranscript(data, 12, "Smith, John - Deposition");
        dm.InsertTranscript(data, nullptr);
        dm.ReloadLists();
        // Creates the fact store that the tests open with TCorvaneStandIn on the same path.
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
    }
    // Rows of (page, line) in the test transcript.
    static int Row(int page, int line) { return (page - 7) * 25 + line - 1; }
    // Joins the rows' texts with CRLF between them and none after the last one. This is the
    // selected text handed to SendToCorvane.
    std::string Rows(int first, int last) const
    {
        std::string text;
        for (int i = first; i <= last; ++i)
            text += (i > first ? "\r\n" : "") + data.LineText(i);
        return text;
    }
    void LoadHighlights()
    {
        // The callback maps each loaded highlight onto rows of data, which is what lets
        // IsLineHighlighted answer by row index.
        dm.LoadHighlights(12, [this](TFactHighlight &h) { SetHighlightRows(data, h); });
    }
    std::set<int> ShadedRows() const
    {
        // Checks every row of the transcript and collects those dm reports as highlighted.
        std::set<int> rows;
        for (int i = 0; i < data.LineCount(); ++i)
            if (dm.IsLineHighlighted(i))
                rows.insert(i);
        return rows;
    }

    // ui is declared before dialogs because dialogs is built from it, and members are initialised
    // in the order they are declared.
    TTempDir dir;
    TScriptedUserInterface ui;
    TScriptedCorvaneDialogs dialogs{ui};
    TDataModule_Lintara dm;
    TTranscriptData data;
};

} // namespace

TEST(Highlights, SourceLabelsTakeTheirThreeForms)
{
    // Three forms: a single line, a line range on one page, and a range that crosses pages.
    struct {
        int ps, ls, pe, le;
        const char *label;
    } cases[] = {
        {12, 3, 12, 3, "Pg: 12 Ln: 3"},
        {12, 3, 12, 9, "Pg: 12 Ln: 3 - 9"},
        {12, 20, 13, 4, "Pg: 12 Ln: 20 - Pg: 13 Ln: 4"},
    };
    for (const auto &c : cases) {
        TFactHighlight h;
        h.PageStart = c.ps, h.LineStart = c.ls, h.PageEnd = c.pe, h.LineEnd = c.le;
        EXPECT_EQ(HighlightSourceLabel(h), c.label);
    }
}

TEST(Highlights, HeaderClicksToggleTheSortColumnAndTheComparisonsBreakTies)
{
    // The sort state has three columns. -1 marks a column that is not sorted. Clicking a new
    // column sets it to 1 and the others to -1, and clicking the same column again changes 1 to 0.
    THighlightSortStates s = kInitialHighlightSort;
    ClickHighlightColumn(s, 1);
    EXPECT_EQ(s, (THighlightSortStates{-1, 1, -1}));
    ClickHighlightColumn(s, 1);
    EXPECT_EQ(s, (THighlightSortStates{-1, 0, -1}));
    ClickHighlightColumn(s, 2);
    EXPECT_EQ(s, (THighlightSortStates{-1, -1, 1}));

    TFactHighlight early, late;
    early.PageStart = 9, early.LineStart = 4, early.CreationTimeStamp = "2024-01-01 10:00:00";
    early.FirstLineText = "same";
    late.PageStart = 9, late.LineStart = 4, late.CreationTimeStamp = "2024-01-02 10:00:00";
    late.FirstLineText = "same";
    // Same source: the time stamp decides, also for the text column.
    EXPECT_LT(CompareHighlights(early, late, kInitialHighlightSort), 0);
    // With column 2 at 1 the earlier time stamp sorts first, and at 0 the order is reversed, as
    // the next check shows.
    EXPECT_LT(CompareHighlights(early, late, {-1, -1, 1}), 0);
    EXPECT_GT(CompareHighlights(early, late, {-1, -1, 0}), 0);
    // Time stamps never compare equal.
    EXPECT_EQ(CompareHighlights(early, early, {-1, 1, -1}), 1);
    // late now starts at 9:2, before early's 9:4. The initial sort puts early after it, and column
    // 0 at direction 0 reverses that.
    late.LineStart = 2;
    EXPECT_GT(CompareHighlights(early, late, kInitialHighlightSort), 0);
    EXPECT_LT(CompareHighlights(early, late, {0, -1, -1}), 0);
    late.FirstLineText = "Same"; // ordinal: upper case first
    EXPECT_GT(CompareHighlights(early, late, {-1, -1, 1}), 0);
}

TEST_F(CorvaneTest, OverlappingHighlightsShadeTheirRowsOnceAndRemovingOneKeepsTheOther)
{
    // a spans 7:3 to 7:9 and the second highlight spans 7:6 to 8:2, so their union covers rows 2
    // through 26.
    int a = dm.AddHighlight(12, 7, 3, 7, 9);
    dm.AddHighlight(12, 7, 6, 8, 2);
    LoadHighlights();
    ASSERT_EQ(dm.HighlightList().size(), 2u);
    std::set<int> expected;
    for (int r = Row(7, 3); r <= Row(8, 2); ++r)
        expected.insert(r);
    EXPECT_EQ(ShadedRows(), expected);
    // FirstLineText is the text of the highlight's starting row.
    for (const TFactHighlight &h : dm.HighlightList())
        EXPECT_EQ(h.FirstLineText, h.HighlightID == a ? "p7 l3 text" : "p7 l6 text");

    // Deleting a leaves only 7:6 to 8:2 shaded, so rows 2 to 4 must lose their shading.
    dm.DeleteHighlight(a);
    LoadHighlights();
    expected.clear();
    for (int r = Row(7, 6); r <= Row(8, 2); ++r)
        expected.insert(r);
    EXPECT_EQ(ShadedRows(), expected);
}

TEST_F(CorvaneTest, AConfirmedFactIsStoredWithItsLinkAndKeepsItsHighlight)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    // The queued answer accepts the fact entry dialog.
    dialogs.QueueConfirm(true);
    // Sends rows 4 to 8 (7:5 to 7:9). The two false flags ask for a new fact, not an update, and
    // for the text as given.
    auto r = SendToCorvane(dm, corvane, data, Row(7, 5), Row(7, 9), Rows(Row(7, 5), Row(7, 9)), false, false);
    ASSERT_GT(r.FactResult, 0);
    ASSERT_GT(r.HighlightID, 0);
    ASSERT_EQ(dialogs.Entries().size(), 1u);
    // The dialog shows the citation with %LF% replaced by the link text id=12. The raw citation is
    // checked in the recording test below.
    EXPECT_EQ(dialogs.Entries()[0].Source, "Smith Dep. 7:5-9 [id=12 pg=7 ln=5 - ln=9]");
    EXPECT_EQ(dialogs.Entries()[0].FactText, Rows(Row(7, 5), Row(7, 9)));
    EXPECT_EQ(dm.GetHighlightIDs(12), std::vector<int>{r.HighlightID});

    // Links are looked up by application identity, record kind and key. A fact is keyed by its
    // highlight ID, and the linked source by transcript ID 12. A wrong key or another identity
    // finds nothing.
    const auto identity = LinkedApplicationIdentity();
    TCvLinkLookup fact = corvane.LookupLink(identity, kCvRecordFact, r.HighlightID);
    EXPECT_TRUE(fact.Found);
    EXPECT_EQ(fact.RecordNumber, r.FactResult);
    EXPECT_TRUE(corvane.LookupLink(identity, kCvRecordLinkedSource, 12).Found);
    EXPECT_FALSE(corvane.LookupLink(identity, kCvRecordLinkedSource, 13).Found);
    EXPECT_FALSE(corvane.LookupLink(identity, kCvRecordFact, r.HighlightID + 1).Found);
    EXPECT_FALSE(corvane.LookupLink({"{OTHER}", "Other", 0}, kCvRecordFact, r.HighlightID).Found);

    // The fact reads back under the store's field captions, in its column set.
    std::vector<TCvField> fields = corvane.FieldLayout();
    // The store lays out four fields, and the fourth is left out of the column set.
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1].Caption, "Fact Text");
    EXPECT_FALSE(fields[3].InColumnSet);
    // Reads the facts under this application's link entry. Values[2] holds the source text.
    std::vector<TCvFactRow> rows = corvane.FactRows(corvane.LinkEntry(kLinkedApplicationID));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Key, r.HighlightID);
    EXPECT_EQ(rows[0].Values[2], "Smith Dep. 7:5-9 [id=12 pg=7 ln=5 - ln=9]");
    EXPECT_LT(corvane.LinkEntry("{NOT-LINKED}"), 0);

    // A second process sees the same store.
    TCorvaneStandIn other(dir.File("facts.cvc"));
    EXPECT_TRUE(other.LookupLink(identity, kCvRecordFact, r.HighlightID).Found);
}

TEST_F(CorvaneTest, ACancelledFactRemovesItsHighlightAndLeavesTheListAsItWas)
{
    // A highlight from before the send must survive when the new fact is cancelled.
    int kept = dm.AddHighlight(12, 8, 1, 8, 1);
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    dialogs.QueueConfirm(false);
    auto r = SendToCorvane(dm, corvane, data, Row(7, 2), Row(7, 3), Rows(Row(7, 2), Row(7, 3)), false, false);
    EXPECT_EQ(r.FactResult, 0);
    EXPECT_EQ(r.HighlightID, 0);
    // The dialog was still shown once before the cancel.
    EXPECT_EQ(dialogs.Entries().size(), 1u);
    EXPECT_EQ(dm.GetHighlightIDs(12), std::vector<int>{kept});
    EXPECT_TRUE(corvane.FactRows(corvane.LinkEntry(kLinkedApplicationID)).empty());
}

TEST_F(CorvaneTest, TheSendGivesCorvaneItsObjectsInOrderAndHighlightsOnlyWhatWasStored)
{
    TRecordingCorvane corvane;
    std::vector<int> highlightsDuringCall;
    // Captures the transcript's highlights while InsertFact runs, to show that the highlight
    // exists before the fact is sent and that its ID is the fact's key.
    corvane.OnFact = [&] { highlightsDuringCall = dm.GetHighlightIDs(12); };
    auto r = SendToCorvane(dm, corvane, data, Row(7, 24), Row(8, 2), Rows(Row(7, 24), Row(8, 2)), false, false);
    // The version test with 5, 0, 1 always comes before the fact call.
    ASSERT_EQ(corvane.Calls, (std::vector<std::string>{"VersionTest(5,0,1)", "InsertFact"}));
    const TCvSourcedFact &f = corvane.Facts[0];
    EXPECT_EQ(highlightsDuringCall, std::vector<int>{f.Key}) << "the highlight exists when the fact is sent";
    EXPECT_EQ(r.HighlightID, f.Key);
    const TCvLinkedObject &o = f.LinkedObject;
    EXPECT_EQ(o.ObjectKind, 0);
    EXPECT_EQ(o.ObjectType, 13);
    EXPECT_EQ(o.Name, "Smith, John - Deposition");
    EXPECT_EQ(o.LinkText, "id=12");
    EXPECT_EQ(o.Key, 12);
    EXPECT_EQ(o.Identity.Identifier, "{C5D3146D-6313-4784-8ADB-D07AEF31CD13}");
    EXPECT_EQ(o.Identity.Name, "Lintara");
    EXPECT_EQ(o.Script.Name, "Lintara");
    EXPECT_EQ(o.Script.Language, "VBScript");
    EXPECT_EQ(o.Script.Entry, "Main()");
    EXPECT_EQ(o.Script.FileName, "Lintara.exe");
    EXPECT_EQ(o.Script.MainScript, CorvaneMainScript(dm.CaseID(), dm.CaseFileName()));
    EXPECT_EQ(o.Script.BrowseScript, CorvaneBrowseScript());
    // The range crosses pages, so both ends carry a page, and %LF% stands where the dialog shows
    // the link text.
    EXPECT_EQ(f.Citation, "Smith Dep. 7:24-8:2 [%LF% pg=7 ln=24 - pg=8 ln=2]");
    EXPECT_EQ(f.FactText, Rows(Row(7, 24), Row(8, 2)));

    // Update, an old Corvane: no program file in the script; a result of 0 removes the highlight.
    corvane = TRecordingCorvane();
    corvane.VersionAnswer = false;
    corvane.FactAnswer = 0;
    // The first true asks for an update. The second makes the text carry a page:line prefix on
    // each line, ending in CRLF, as the expected text shows.
    r = SendToCorvane(dm, corvane, data, Row(8, 10), Row(8, 11), Rows(Row(8, 10), Row(8, 11)), true, true);
    ASSERT_EQ(corvane.Calls, (std::vector<std::string>{"VersionTest(5,0,1)", "UpdateFact"}));
    EXPECT_EQ(corvane.Facts[0].LinkedObject.Script.FileName, "");
    EXPECT_EQ(corvane.Facts[0].FactText, "8:10  p8 l10 text\r\n8:11  p8 l11 text\r\n");
    // A fact result of 0 removes the new highlight, so only the first send's highlight remains.
    EXPECT_EQ(r.HighlightID, 0);
    EXPECT_EQ(dm.GetHighlightIDs(12).size(), 1u);

    // An error of Corvane's ends the send without leaving a highlight.
    corvane = TRecordingCorvane();
    corvane.Throw = true;
    // Corvane's exception passes out of SendToCorvane, and the highlight count stays at 1.
    EXPECT_THROW(SendToCorvane(dm, corvane, data, Row(7, 1), Row(7, 1), data.LineText(Row(7, 1)), false, false),
                 ECorvaneError);
    EXPECT_EQ(dm.GetHighlightIDs(12).size(), 1u);
}

TEST_F(CorvaneTest, AHighlightWhoseSenderDiedBeforeItsFactCameIsRemovedByTheNextSendAndNoOtherIs)
{
    const std::string store = dir.File("facts.cvc");
    // Points the global Corvane setting at this store. It is set back to "" at the end of the
    // test.
    SetCorvaneCaseFile(store);
    TCorvaneStandIn corvane(store);
    dialogs.QueueConfirm(true);
    const int whole = SendToCorvane(dm, corvane, data, Row(7, 1), Row(7, 1), "whole", false, false).HighlightID;
    ASSERT_GT(whole, 0);
    EXPECT_TRUE(dm.AbandonedHighlights(store).empty()) << "a stored fact leaves no note";

    // The holder opens the case as another program. The roster loop then finds its connected slot,
    // the one whose instance ID is not this program's.
    TCaseHolder holder(dm.CaseFileName());
    ASSERT_TRUE(holder.Ready());
    std::string living;
    for (const auto &slot : TCaseFileLock::ReadRoster(dm.CaseFileName()))
        if (slot.Connected && slot.InstanceID != AppInstanceID())
            living = slot.InstanceID;
    ASSERT_FALSE(living.empty());
    // Notes as senders leave them: one died before its fact came, one died
    // after, one is still entering its fact, one sent to another fact store.
    const int lost = dm.AddPendingHighlight(12, 8, 1, 8, 2, store);
    const int inFlight = dm.AddPendingHighlight(12, 8, 3, 8, 3, store);
    const int elsewhere = dm.AddPendingHighlight(12, 8, 4, 8, 4, dir.File("other.cvc"));
    // Rewrites which instance and computer own a pending note.
    auto owner = [&](int id, const std::string &instance, const std::string &computer) {
        TStatement st(dm.Connection(),
                      "Update HighlightPending Set AppInstanceID = :A, ComputerName = :C Where HighlightID = :H");
        st.Bind("A", instance);
        st.Bind("C", computer);
        st.Bind("H", id);
        st.Execute();
    };
    // lost and elsewhere belong to an instance that is not connected, on another computer.
    // inFlight belongs to the connected holder on this computer. whole gets a note through a raw
    // insert even though its fact was stored.
    owner(lost, "{DEAD-SENDER}", "GONE-PC");
    owner(elsewhere, "{DEAD-SENDER}", "GONE-PC");
    owner(inFlight, living, ComputerName());
    TStatement note(dm.Connection(), "Insert Into HighlightPending Values (:H, '{DEAD-SENDER}', 'GONE-PC', :S)");
    note.Bind("H", whole);
    note.Bind("S", store);
    note.Execute();

    // Only lost and whole are abandoned for this store, in ascending order. inFlight is excluded
    // because its owner is connected, and elsewhere because it names other.cvc.
    EXPECT_EQ(dm.AbandonedHighlights(store), (std::vector<int>{std::min(lost, whole), std::max(lost, whole)}));
    // Only lost is removed. whole keeps its highlight because its fact is in the store, yet its
    // note is cleared too.
    EXPECT_EQ(SettleAbandonedHighlights(dm, corvane), 1);
    std::vector<int> ids = dm.GetHighlightIDs(12);
    std::sort(ids.begin(), ids.end());
    std::vector<int> expected = {whole, inFlight, elsewhere};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ids, expected);
    EXPECT_TRUE(dm.AbandonedHighlights(store).empty());
    // The removal is recorded as a deletion, like any other.
    EXPECT_EQ(dm.GetDeletedHighlightIDs(12), std::vector<int>{lost}) << "the removal is synchronised as any other";

    // A fact store that cannot answer proves nothing: the note stays.
    owner(inFlight, "{DEAD-SENDER}", "GONE-PC");
    TCorvaneStandIn missing(dir.File("missing.cvc"));
    // After inFlight is handed to the dead sender, a store that does not exist settles nothing and
    // leaves that note in place.
    EXPECT_EQ(SettleAbandonedHighlights(dm, missing), 0);
    EXPECT_EQ(dm.AbandonedHighlights(store), std::vector<int>{inFlight});
    SetCorvaneCaseFile("");
}

TEST_F(CorvaneTest, ADeletedTranscriptIsReportedAndNothingIsSent)
{
    TRecordingCorvane corvane;
    // Removes the transcript directly in the database, so only the in-memory data still has it.
    dm.ExecSQL("Delete From Transcript Where TranscriptID = 12");
    auto r = SendToCorvane(dm, corvane, data, 0, 1, Rows(0, 1), false, false);
    EXPECT_EQ(r.FactResult, 0);
    // The send stops before any Corvane call, not even the version test.
    EXPECT_TRUE(corvane.Calls.empty());
    EXPECT_EQ(ui.LastMessage(), "The transcript you have selected has been deleted by another user.  This operation "
                                "cannot continue.  The transcript list will now be reloaded.");
}

TEST_F(CorvaneTest, TheMainScriptCarriesTheCaseAndTheLinkBackMacros)
{
    const std::string script = CorvaneMainScript(4711, "/cases/Smith v. Jones.ln2");
    // rfind at position 0 tests that the script starts with this exact header, carrying the case
    // ID and path.
    EXPECT_EQ(script.rfind("Option Explicit\nconst nCaseID=4711\nconst sCasePath = \"/cases/Smith v. Jones.ln2\"\n\n"
                           "Sub Main(LinkedFile)\n\tDIM DDE, Lines\n",
                           0),
              0u);
    EXPECT_NE(script.find("\tLines.Add \"OpenCaseFile id=\" & CStr(nCaseID) & \" fn=\"\"\" & sCasePath & \"\"\n"
                          "\tLines.Add \"SelectPageLines \" & LinkedFile\n"),
              std::string::npos);
    EXPECT_NE(script.find("\t\t\t\"Please make sure you have Lintara 1.5 or higher installed.\", vbExclamation\n"
                          "\tEnd If\nEnd Sub"),
              std::string::npos);
    const std::string browse = CorvaneBrowseScript();
    EXPECT_NE(browse.find("\t   OnBrowse = DoDlg(DDE.RequestData(\"ItemList\"), ID)\n"), std::string::npos);
    EXPECT_NE(browse.find("\t   If DLG.Data(I) = ID Then\n\t      DLG.ItemIndex = I\n"), std::string::npos);
    // The browse script ends its lines with LF only.
    EXPECT_EQ(browse.find('\r'), std::string::npos);
}

TEST_F(CorvaneTest, TheLinkBackShowsTheLinkedFactOrWarns)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    dialogs.QueueConfirm(true);
    auto r = SendToCorvane(dm, corvane, data, Row(7, 5), Row(7, 5), data.LineText(Row(7, 5)), false, false);
    ASSERT_GT(r.HighlightID, 0);

    // The detail dialog shows the linked fact's record. Field 1 pairs the caption with the one
    // line that was sent.
    ShowLinkedRecordDetail(corvane, kCvRecordFact, r.HighlightID, kFactNotFound);
    ASSERT_EQ(dialogs.DetailsShown().size(), 1u);
    EXPECT_EQ(dialogs.DetailsShown()[0].RecordNumber, r.FactResult);
    EXPECT_EQ(dialogs.DetailsShown()[0].Fields[1], (std::pair<std::string, std::string>("Fact Text", "p7 l5 text")));

    // Going to the fact shows its record, brings Corvane to the front once and makes that fact the
    // current one.
    GoToLinkedRecord(corvane, kCvRecordFact, r.HighlightID, kFactNotFound);
    ASSERT_EQ(dialogs.RecordsShown().size(), 1u);
    EXPECT_EQ(dialogs.RecordsShown()[0].RecordNumber, r.FactResult);
    EXPECT_EQ(dialogs.ForegroundCalls(), 1);
    EXPECT_EQ(corvane.CurrentFact(), r.FactResult);

    // The transcript's linked-source record is found by ID 12, and its first field is the
    // transcript name.
    GoToLinkedRecord(corvane, kCvRecordLinkedSource, 12, kTranscriptRecordNotFound);
    ASSERT_EQ(dialogs.RecordsShown().size(), 2u);
    EXPECT_EQ(dialogs.RecordsShown()[1].Fields[0].second, "Smith, John - Deposition");
    EXPECT_TRUE(ui.Messages().empty());

    // Keys with no link show the matching warning and open no record, so the count stays at 2.
    ShowLinkedRecordDetail(corvane, kCvRecordFact, 999, kFactNotFound);
    EXPECT_EQ(ui.LastMessage(), "Lintara could not locate a fact in Corvane linked to this highlight.");
    GoToLinkedRecord(corvane, kCvRecordLinkedSource, 99, kTranscriptRecordNotFound);
    EXPECT_EQ(ui.LastMessage(), "Lintara could not locate a record in Corvane linked to this transcript.\n\nSend a "
                                "fact to Corvane from this transcript to create a link to it.");
    EXPECT_EQ(dialogs.RecordsShown().size(), 2u);
}

TEST_F(CorvaneTest, AnUpdateRewritesTheCurrentFactAndNeedsOne)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    TRecordingCorvane probe;
    // No current fact yet: nothing is stored and the highlight goes again.
    auto r = SendToCorvane(dm, corvane, data, Row(7, 1), Row(7, 1), "a", true, false);
    EXPECT_EQ(r.FactResult, 0);
    EXPECT_TRUE(dialogs.Entries().empty());
    EXPECT_TRUE(dm.GetHighlightIDs(12).empty());

    dialogs.QueueConfirm(true);
    auto first = SendToCorvane(dm, corvane, data, Row(7, 1), Row(7, 1), "first", false, false);
    dialogs.QueueConfirm(true);
    // The update rewrites the fact stored by the first send, so there is still one row. Its text
    // and key now come from the second send.
    auto second = SendToCorvane(dm, corvane, data, Row(7, 2), Row(7, 3), "second", true, false);
    EXPECT_EQ(second.FactResult, first.FactResult);
    EXPECT_TRUE(dialogs.Entries().back().Update);
    auto rows = corvane.FactRows(corvane.LinkEntry(kLinkedApplicationID));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Values[1], "second");
    EXPECT_EQ(rows[0].Key, second.HighlightID);
}

TEST(CorvaneStandIn, WithNoCaseChosenEveryCallFailsAsNotInstalled)
{
    TCorvaneStandIn corvane("");
    const TCvLinkedApplication id = LinkedApplicationIdentity();
    const std::vector<std::function<void()>> calls = {
        [&] { corvane.VersionTest(5, 0, 1); },
        [&] { corvane.InsertFact({}); },
        [&] { corvane.UpdateFact({}); },
        [&] { corvane.LookupLink(id, 0, 1); },
        [&] { corvane.RecordDetailAvailable(); },
        [&] { corvane.LocateRecord(id, 0, 1); },
        [&] { corvane.ShowRecordDetail(); },
        [&] { corvane.IsCaseOpen(); },
        [&] { corvane.Show(); },
        [&] { corvane.BringToForeground(); },
        [&] { corvane.NavigationTest(); },
        [&] { corvane.SelectRecordKind(0); },
        [&] { corvane.GoToRecord(1); },
        [&] { corvane.LinkEntry(kLinkedApplicationID); },
        [&] { corvane.FactRows(1); },
        [&] { corvane.FieldLayout(); },
    };
    // Every call must throw ECorvaneError mentioning "not installed". A call that returns normally
    // records a failure naming its index.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        try {
            calls[i]();
            ADD_FAILURE() << "call " << i << " did not fail";
        } catch (const ECorvaneError &e) {
            EXPECT_NE(std::string(e.what()).find("not installed"), std::string::npos) << i;
        }
    }
    SetCorvaneCaseFile("");
    // With no store set, the object from CreateCorvane also fails.
    EXPECT_THROW(CreateCorvane()->VersionTest(5, 0, 1), ECorvaneError);
}

TEST(CorvaneStandIn, AMissingOrForeignStoreIsNoOpenCaseAndFailsTheCalls)
{
    TTempDir dir;
    TCorvaneStandIn missing(dir.File("none.cvc"));
    EXPECT_FALSE(missing.IsCaseOpen());
    EXPECT_THROW(missing.LookupLink(LinkedApplicationIdentity(), 0, 1), ECorvaneError);
    // A file that is not a database does not count as an open case, and opening it must leave its
    // bytes unchanged.
    WriteFile(dir.File("text.cvc"), "not a database at all, just some text that sqlite refuses\n");
    TCorvaneStandIn foreign(dir.File("text.cvc"));
    EXPECT_FALSE(foreign.IsCaseOpen());
    EXPECT_EQ(ReadFile(dir.File("text.cvc")), "not a database at all, just some text that sqlite refuses\n");
}

TEST(CorvaneCli, CreateMakesAnEmptyStoreAndRefusesAnExistingFile)
{
    TTempDir dir;
    const std::string store = dir.File("new.cvc");
    auto made = RunProgram(CliPath(), {"corvane", "create", store});
    EXPECT_EQ(made.ExitCode, 0) << made.Err;
    EXPECT_EQ(made.Out, "Created Corvane case " + store + "\n");
    TCorvaneStandIn corvane(store);
    EXPECT_TRUE(corvane.IsCaseOpen());
    // A new store accepts version 5.0.1 but not 6.0.0, and it has no link entry until a fact is
    // sent.
    EXPECT_TRUE(corvane.VersionTest(5, 0, 1));
    EXPECT_FALSE(corvane.VersionTest(6, 0, 0));
    EXPECT_LT(corvane.LinkEntry(kLinkedApplicationID), 0);

    // A second create on the same path fails, and the existing store still opens.
    auto again = RunProgram(CliPath(), {"corvane", "create", store});
    EXPECT_NE(again.ExitCode, 0);
    EXPECT_NE(again.Err.find("Cannot create the Corvane case"), std::string::npos) << again.Err;
    EXPECT_TRUE(TCorvaneStandIn(store).IsCaseOpen()) << "the existing store is untouched";
}

TEST_F(CorvaneTest, TheHighlightReportReadsASentFactFromTheCorvaneOfTheSettings)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    dialogs.QueueConfirm(true);
    auto r = SendToCorvane(dm, corvane, data, Row(7, 5), Row(7, 9), Rows(Row(7, 5), Row(7, 9)), false, false);
    ASSERT_GT(r.HighlightID, 0);

    SetCorvaneCaseFile(dir.File("facts.cvc"));
    // The fact source connects to the store named by SetCorvaneCaseFile.
    std::unique_ptr<IHighlightFactSource> source = ConnectHighlightFactSource();
    EXPECT_TRUE(source->IsCaseOpen());
    EXPECT_GE(source->LinkEntry(kLintaraLinkIdentifier), 0);
    const std::vector<std::string> fields = source->FactFieldNames();
    // Only the column-set fields are returned: three of the store's four.
    ASSERT_EQ(fields.size(), 3u) << "the column set only";
    EXPECT_EQ(source->FieldCaption(fields[1]), "Fact Text");
    std::vector<std::string> values;
    // FindFact fills values in the order of the field names given: index 1 is the fact text and
    // index 2 the source.
    ASSERT_TRUE(source->FindFact(kLintaraLinkIdentifier, r.HighlightID, fields, values));
    EXPECT_EQ(values[1], Rows(Row(7, 5), Row(7, 9)));
    EXPECT_EQ(values[2], "Smith Dep. 7:5-9 [id=12 pg=7 ln=5 - ln=9]");
    // No fact is linked to the next highlight ID, so FindFact reports false.
    EXPECT_FALSE(source->FindFact(kLintaraLinkIdentifier, r.HighlightID + 1, fields, values));
    SetCorvaneCaseFile("");
}
