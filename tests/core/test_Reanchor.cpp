// Highlights that follow their text when a rough draft is replaced by the final:
// the fixture pair differs by three inserted lines, a re-wrapped answer, pages
// numbered from 2 instead of 1, and one deleted answer.
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_Reanchor.h"
#include "search/UnitCode_Citation.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "viewer/UnitCode_Highlights.h"
#include "viewer/UnitCode_SendToCorvane.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::test;

namespace {

// One row per passage highlighted in the rough draft: where it is, the expected outcome and where
// it should end up. A lost passage keeps its rough range as Final.
struct TMove {
    const char *What;
    TPageLineRange Rough;
    TReanchorOutcome Outcome;
    TPageLineRange Final;
};

// Where each passage highlighted in the rough draft is in the final.
const TMove kMoves[] = {
    {"before every change: only the page number differs", {1, 2, 1, 3}, TReanchorOutcome::Moved, {2, 2, 2, 3}},
    {"after the three inserted lines", {1, 11, 1, 12}, TReanchorOutcome::Moved, {2, 14, 2, 15}},
    {"the whole re-wrapped answer", {2, 16, 2, 20}, TReanchorOutcome::Moved, {3, 19, 3, 22}},
    {"two lines inside the re-wrapped answer", {2, 17, 2, 18}, TReanchorOutcome::Moved, {3, 19, 3, 21}},
    {"over a page break that moved", {2, 25, 3, 1}, TReanchorOutcome::Moved, {4, 2, 4, 3}},
    {"around the deleted answer", {3, 7, 3, 9}, TReanchorOutcome::Changed, {4, 9, 4, 10}},
    {"the deleted answer", {3, 9, 3, 9}, TReanchorOutcome::Lost, {3, 9, 3, 9}},
    {"the last line, now alone on the last page", {3, 25, 3, 25}, TReanchorOutcome::Moved, {5, 1, 5, 1}},
};

// Ranges are compared as citation text, such as "pg=1 ln=11 - ln=12", so a failure shows readable
// numbers.
std::string RangeText(const TPageLineRange &r)
{
    return PageLineCitation(r);
}

// Each test starts from a new case holding the imported rough draft, plus an empty Corvane store
// file, facts.cvc.
class Reanchor : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(dir.File("r.ln2")));
        id = ImportTranscripts(dm, {Fixture("rough.txt")});
        ASSERT_GT(id, 0);
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
    }
    static std::string Fixture(const std::string &name) { return FixturePath("reanchor/" + name); }

    // The cached copy is removed first so the load reads the transcript as stored in the case.
    TTranscriptData Stored()
    {
        TTranscriptData data;
        data.SetTranscriptID(id);
        dm.TranscriptCache().Remove(id);
        EXPECT_TRUE(dm.LoadTranscript(data));
        return data;
    }

    // Sends each rough passage to Corvane as a fact; the highlight IDs in table order.
    std::vector<int> SendFacts(ICorvane &corvane)
    {
        TTranscriptData data = Stored();
        std::vector<int> ids;
        for (const TMove &m : kMoves) {
            // The passage's page and line numbers become line indexes in the loaded transcript.
            // Start and end are looked up with different flags.
            const int first = data.LineIndexOf(m.Rough.PageStart, m.Rough.LineStart, true);
            const int last = data.LineIndexOf(m.Rough.PageEnd, m.Rough.LineEnd, false);
            // Each send asks for confirmation, so one yes is queued per passage.
            corvaneDialogs.QueueConfirm(true);
            auto r = SendToCorvane(dm, corvane, data, first, last, data.LineText(first), false, false);
            EXPECT_GT(r.HighlightID, 0) << m.What;
            ids.push_back(r.HighlightID);
        }
        return ids;
    }

    // Keyed by highlight ID, so a test can look up the IDs SendFacts returned.
    std::map<int, TFactHighlight> StoredHighlights()
    {
        std::map<int, TFactHighlight> byID;
        for (const TFactHighlight &h : dm.ReadHighlights(id))
            byID[h.HighlightID] = h;
        return byID;
    }

    TTempDir dir;
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TScriptedCorvaneDialogs corvaneDialogs{ui};
    TDataModule_Lintara dm;
    int id = 0;
};

} // namespace

TEST_F(Reanchor, UpdateMovesEveryHighlightToItsTextAndTheFactsFollow)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    const std::vector<int> ids = SendFacts(corvane);
    ui.ClearMessages();
    // Ask mode puts kReanchorQuestion to the user, and Yes means move the highlights.
    ui.QueueAnswer(TMsgResult::Yes); // move them
    TReanchorReport report;
    ASSERT_TRUE(UpdateTranscript(dm, id, Fixture("final.txt"), TUpdateHighlights::Ask, &report, &corvane));
    EXPECT_EQ(ui.Messages().front().Text, kReanchorQuestion);
    EXPECT_EQ(ui.Messages().size(), 1u) << "no warning once the user chose to move them";
    EXPECT_TRUE(report.FactError.empty()) << report.FactError;

    std::map<int, TFactHighlight> stored = StoredHighlights();
    ASSERT_EQ(report.Highlights.size(), std::size(kMoves));
    TDatabase facts;
    facts.Open(dir.File("facts.cvc"), TConnectMode::Shared);
    for (size_t i = 0; i < std::size(kMoves); ++i) {
        const TMove &m = kMoves[i];
        SCOPED_TRACE(m.What);
        // The report's order is not relied on, so each highlight is found by its ID.
        auto it = std::find_if(report.Highlights.begin(), report.Highlights.end(),
                               [&](const TReanchoredHighlight &h) { return h.HighlightID == ids[i]; });
        ASSERT_NE(it, report.Highlights.end());
        EXPECT_EQ(ReanchorOutcomeName(it->Outcome), std::string(ReanchorOutcomeName(m.Outcome)));
        EXPECT_EQ(RangeText(it->New), RangeText(m.Final));
        const TFactHighlight &h = stored.at(ids[i]);
        EXPECT_EQ(RangeText({h.PageStart, h.LineStart, h.PageEnd, h.LineEnd}), RangeText(m.Final))
            << "the stored highlight follows its text";
        EXPECT_EQ(h.TextLost, m.Outcome == TReanchorOutcome::Lost) << "only a lost one is marked in the case";
        EXPECT_EQ(HighlightSourceLabel(h).find(kHighlightTextLostMark) != std::string::npos,
                  m.Outcome == TReanchorOutcome::Lost);

        TStatement fact(facts, "Select Source, Citation From Fact Where LinkKey = :Key");
        fact.Bind("Key", ids[i]);
        ASSERT_TRUE(fact.Step());
        // A lost passage's fact keeps its rough citation, while every other fact is rewritten to
        // cite the final range.
        const TPageLineRange &cited = m.Outcome == TReanchorOutcome::Lost ? m.Rough : m.Final;
        EXPECT_EQ(fact.Text(0),
                  SourceCitation("rough", cited) + " [id=" + std::to_string(id) + " " + RangeText(cited) + "]");
        EXPECT_EQ(fact.Text(1), FactCitation("rough", cited));
        EXPECT_EQ(it->FactUpdated, m.Outcome != TReanchorOutcome::Lost);
    }
    EXPECT_EQ(report.Count(TReanchorOutcome::Lost), 1);
    EXPECT_EQ(report.Count(TReanchorOutcome::Changed), 1);
    // The mark goes with its highlight.
    const auto lost = std::find_if(report.Highlights.begin(), report.Highlights.end(),
                                   [](const auto &h) { return h.Outcome == TReanchorOutcome::Lost; });
    dm.DeleteHighlight(lost->HighlightID);
    // The lost mark sits in its own table, and deleting the highlight removes its row there too.
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From HighlightTextLost"), 0);

    // The changed one shows both texts: the deleted answer only in the old.
    auto changed = std::find_if(report.Highlights.begin(), report.Highlights.end(),
                                [](const auto &h) { return h.Outcome == TReanchorOutcome::Changed; });
    // The changed range shows the deleted answer only in its old text and the following question
    // in its new text.
    EXPECT_NE(changed->OldText.find("on day 53."), std::string::npos);
    EXPECT_EQ(changed->NewText.find("on day 53."), std::string::npos);
    EXPECT_NE(changed->NewText.find("on day 52?"), std::string::npos);
}

TEST_F(Reanchor, TheSameTextLeavesEveryHighlightUnchanged)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    SendFacts(corvane);
    TReanchorReport report;
    // The rough draft is loaded over itself in Reanchor mode, which asks nothing and reports every
    // highlight Unchanged.
    ASSERT_TRUE(UpdateTranscript(dm, id, Fixture("rough.txt"), TUpdateHighlights::Reanchor, &report, &corvane));
    EXPECT_TRUE(ui.Messages().empty()) << "moving was chosen beforehand: nothing is asked";
    EXPECT_EQ(report.Count(TReanchorOutcome::Unchanged), static_cast<int>(std::size(kMoves)));
}

TEST_F(Reanchor, DecliningKeepsTheWarningAndTheOldNumbers)
{
    const int h = dm.AddHighlight(id, 1, 11, 1, 12);
    // No declines moving. The second answer confirms the update after the warning.
    ui.QueueAnswer(TMsgResult::No);  // do not move them
    ui.QueueAnswer(TMsgResult::Yes); // update all the same
    TReanchorReport report;
    ASSERT_TRUE(UpdateTranscript(dm, id, Fixture("final.txt"), TUpdateHighlights::Ask, &report));
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1].Text.rfind(
                  "WARNING:  The transcript you are about to update contains one or more highlights.", 0),
              0u);
    EXPECT_TRUE(report.Highlights.empty());
    const TFactHighlight stored = StoredHighlights().at(h);
    // The declined highlight keeps its rough numbers, and the report lists nothing.
    EXPECT_EQ(RangeText({stored.PageStart, stored.LineStart, stored.PageEnd, stored.LineEnd}), "pg=1 ln=11 - ln=12");

    ui.QueueAnswer(TMsgResult::Cancel);
    // The Cancel answers the first question, and the update is refused. Page 2 on the first line
    // shows the final draft, whose pages start at 2, is still stored.
    EXPECT_FALSE(UpdateTranscript(dm, id, Fixture("rough.txt")));
    EXPECT_EQ(Stored().PageNumOfLine(0), 2) << "Cancel leaves the transcript as it was";
}

TEST_F(Reanchor, WithoutCorvaneTheHighlightsStillMoveAndTheReportSaysWhy)
{
    const int h = dm.AddHighlight(id, 2, 25, 3, 1);
    // A Corvane with an empty path: the update still moves the highlights, and the report says why
    // no facts were updated.
    TCorvaneStandIn none{std::string()};
    TReanchorReport report;
    ASSERT_TRUE(UpdateTranscript(dm, id, Fixture("final.txt"), TUpdateHighlights::Reanchor, &report, &none));
    EXPECT_NE(report.FactError.find("Corvane is not installed"), std::string::npos) << report.FactError;
    const TFactHighlight stored = StoredHighlights().at(h);
    // The same move as in kMoves: 2:25-3:1 becomes 4:2-4:3.
    EXPECT_EQ(RangeText({stored.PageStart, stored.LineStart, stored.PageEnd, stored.LineEnd}), "pg=4 ln=2 - ln=3");
}

TEST_F(Reanchor, CliUpdateReanchorsAndReportsAsJson)
{
    const std::string caseFile = dir.File("cli.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", caseFile}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"import", caseFile, Fixture("rough.txt")}).ExitCode, 0);
    int transcript = 0, lost = 0, moved = 0;
    {
        TDataModule_Lintara cli;
        ASSERT_TRUE(cli.OpenCase(caseFile));
        transcript = cli.SelectInteger("Select TranscriptID From Transcript");
        lost = cli.AddHighlight(transcript, 3, 9, 3, 9);
        moved = cli.AddHighlight(transcript, 2, 16, 2, 20);
    }
    // "rough" names the transcript to update.
    auto r = RunProgram(CliPath(), {"update", caseFile, "rough", Fixture("final.txt"), "--reanchor", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["transcript"], transcript);
    std::map<int, nlohmann::json> byID;
    for (const auto &h : j["highlights"])
        byID[h["highlightID"].get<int>()] = h;
    EXPECT_EQ(byID.at(moved)["outcome"], "moved");
    EXPECT_EQ(byID.at(moved)["new"], "pg=3 ln=19 - ln=22");
    EXPECT_EQ(byID.at(lost)["outcome"], "lost");
    // A lost highlight reports its unchanged rough range as its new one.
    EXPECT_EQ(byID.at(lost)["new"], "pg=3 ln=9");

    // A transcript name not in the case makes the command fail and print an error.
    auto missing = RunProgram(CliPath(), {"update", caseFile, "no such", Fixture("final.txt"), "--reanchor"});
    EXPECT_NE(missing.ExitCode, 0);
    EXPECT_FALSE(missing.Err.empty());
}
