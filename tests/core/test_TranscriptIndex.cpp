#include "app/UnitCode_WordIndexCommands.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StatusForm.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace lintara;
using namespace lintara::test;

namespace {

// One occurrence as the user knows it: the word and where it is.
using TRow = std::tuple<std::string, int, int, int, int>; // word, transcript, line index, WordPos, LinePos

// A status form that lets a test act when a step of the work begins.
class THookedStatusForm : public TStatusFormBase {
public:
    std::function<void(const std::string &)> OnText;
    void Show() override {}
    void Hide() override {}

protected:
    void Refresh() override {}
    void RepaintText() override
    {
        if (OnText)
            OnText(StatusText());
    }
};

class TranscriptIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        file = dir.File("case.ln2");
        ASSERT_TRUE(dm.CreateCase(file));
        dm.ExecSQL("Delete From IgnoreList");
        dm.ExecSQL("Insert Into IgnoreList (WordText) Values ('the'), ('dont')");
    }
    void TearDown() override
    {
        RegisterSortedWordsHook(nullptr);
        IndexMemory() = {};
    }

    void AddTranscript(int id, const std::vector<std::string> &lines)
    {
        TStatement t(dm.Connection(),
                     "Insert Into Transcript (TranscriptID, Name, Signature) Values (:ID, :Name, '{0}')");
        t.Bind("ID", id);
        t.Bind("Name", "T" + std::to_string(id));
        t.Execute();
        TStatement l(dm.Connection(),
                     "Insert Into TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, LineText) "
                     "Values (:ID, :LineIndex, 1, :LineNum, :LineText)");
        for (size_t i = 0; i < lines.size(); ++i) {
            l.Bind("ID", id);
            l.Bind("LineIndex", static_cast<int>(i));
            l.Bind("LineNum", static_cast<int>(i % 25 + 1));
            l.Bind("LineText", lines[i]);
            l.Execute();
        }
    }

    std::vector<TRow> Rows()
    {
        std::vector<TRow> rows;
        TStatement q(dm.Connection(),
                     "Select WordList.WordText, TranscriptLine.TranscriptID, TranscriptLine.LineIndex, "
                     "WordIndex.WordPos, WordIndex.LinePos From WordIndex "
                     "Inner Join WordList On WordList.WordID = WordIndex.WordID "
                     "Inner Join TranscriptLine On TranscriptLine.TranscriptLineID = WordIndex.TranscriptLineID "
                     "Order By 2, 3, 4");
        while (q.Step())
            rows.emplace_back(q.Text(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4));
        return rows;
    }
    std::set<std::string> Words()
    {
        std::set<std::string> words;
        TStatement q(dm.Connection(), "Select WordText From WordList");
        while (q.Step())
            words.insert(q.Text(0));
        return words;
    }
    int Count(const std::string &table) { return dm.SelectInteger("Select Count(*) From " + table); }

    TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    std::string file;
};

} // namespace

TEST(TextNumbers, FindsWhatWasInsertedThroughGrowthAndNothingElse)
{
    TTextNumbers numbers;
    EXPECT_EQ(numbers.Find("any"), nullptr);
    for (std::uint32_t i = 0; i < 5000; ++i)
        numbers.Insert("w" + std::to_string(i), i);
    numbers.Insert("", 7777);
    for (std::uint32_t i = 0; i < 5000; ++i) {
        const std::uint32_t *n = numbers.Find("w" + std::to_string(i));
        ASSERT_NE(n, nullptr) << i;
        EXPECT_EQ(*n, i);
    }
    EXPECT_EQ(*numbers.Find(""), 7777u);
    EXPECT_EQ(numbers.Find("w5000"), nullptr);
    EXPECT_EQ(numbers.Find("w1 "), nullptr);
    numbers.Clear();
    EXPECT_EQ(numbers.Find("w1"), nullptr);
}

// Occurrences as a budgeted list gives them back: word text, line, WordPos, LinePos.
using TOccurrence = std::tuple<std::string, int, int, unsigned>;

std::vector<TOccurrence> SortedOccurrences(TWordDataList &list)
{
    list.Sort();
    list.Rewind();
    std::vector<TOccurrence> out;
    TWordData d;
    while (list.Next(d)) {
        out.emplace_back(list.Words(d.WordNo), d.TranscriptLineID, d.WordPos, d.LinePos);
        // The word's number is the one its text has after the sort.
        EXPECT_EQ(list.WordNoOf(list.Words(d.WordNo)), d.WordNo);
    }
    return out;
}

size_t FilesIn(const std::filesystem::path &folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(WordDataList, RunsSpilledUnderATinyBudgetMergeToTheInMemoryOrder)
{
    // Words in and out of line order, case variants, large line ids and
    // positions, lines given twice (two transcripts read by line index).
    std::mt19937 random(35);
    const std::vector<std::string> vocabulary = {"zeta", "Alpha", "alpha", "beta", "b", "ärger", "q", "x-ray", "3.5"};
    std::vector<std::tuple<std::string, int, int, int>> added;
    for (int i = 0; i < 3000; ++i) {
        const int line = i % 7 == 0 ? static_cast<int>(random() % 50000) : 1000000 + i / 5;
        added.emplace_back(vocabulary[random() % vocabulary.size()], line, i, static_cast<int>(random() % 400));
    }
    TTempDir folder;
    TWordDataList inMemory, bounded, budgetedInMemory;
    bounded.SetMemoryBudget(20 * 37, folder.Path().string());
    budgetedInMemory.SetMemoryBudget(20 * 5000, folder.Path().string());
    for (auto &[word, line, pos, column] : added)
        for (TWordDataList *list : {&inMemory, &bounded, &budgetedInMemory})
            list->Add(word, line, pos, column);
    EXPECT_EQ(inMemory.RunCount(), 0);
    EXPECT_EQ(budgetedInMemory.RunCount(), 0);
    EXPECT_EQ(bounded.RunCount(), 3000 / 37);
    EXPECT_EQ(FilesIn(folder.Path()), 1u);

    std::vector<TOccurrence> expected;
    inMemory.Sort();
    for (int i = 0; i < inMemory.Count(); ++i)
        expected.emplace_back(inMemory.WordText(i), inMemory.Items(i).TranscriptLineID, inMemory.Items(i).WordPos,
                              inMemory.Items(i).LinePos);
    ASSERT_EQ(expected.size(), 3000u);
    EXPECT_EQ(SortedOccurrences(bounded), expected);
    EXPECT_EQ(bounded.Count(), 3000);
    EXPECT_EQ(SortedOccurrences(budgetedInMemory), expected);
    // Read again from the start, as a second pass would.
    bounded.Rewind();
    TWordData first;
    ASSERT_TRUE(bounded.Next(first));
    EXPECT_EQ(bounded.Words(first.WordNo), std::get<0>(expected.front()));
    for (std::uint32_t w = 0; w < static_cast<std::uint32_t>(inMemory.WordCount()); ++w)
        EXPECT_EQ(bounded.Occurrences(w), inMemory.Occurrences(w)) << inMemory.Words(w);

    bounded.Clear();
    EXPECT_EQ(FilesIn(folder.Path()), 0u);
}

TEST(TranscriptFilter, NoneOneOrSeveralIDs)
{
    EXPECT_EQ(BuildTranscriptFilter({}), "");
    EXPECT_EQ(BuildTranscriptFilter({42}), "WHERE TranscriptID = 42");
    EXPECT_EQ(BuildTranscriptFilter({3, 1, 2}), "WHERE TranscriptID In (3, 1, 2)");
}

TEST_F(TranscriptIndex, IndexesEachTranscriptWithItsOwnWordPositions)
{
    const std::string longWord(40, 'q');
    AddTranscript(10, {"The witness SAID:", "the the", "Café " + longWord});
    AddTranscript(20, {"CAFÉ don't stop", "said"});
    IndexTranscripts(dm, {}, nullptr);

    const std::string cut(30, 'q');
    const std::vector<TRow> expected = {
        {"witness", 10, 0, 0, 5}, {"said", 10, 0, 1, 13}, // the ignored line adds nothing
        {"café", 10, 2, 2, 1},    {cut, 10, 2, 3, 6},
        {"café", 20, 0, 0, 1},    {"stop", 20, 0, 1, 12}, // don't is ignored as dont
        {"said", 20, 1, 2, 1},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Words(), (std::set<std::string>{"café", cut, "said", "stop", "witness"}));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(ui.StatusTexts(),
              (std::vector<std::string>{"Preparing to index transcripts", "Extracting words from transcripts",
                                        "Sorting word index", "Loading existing word index", "Updating word list",
                                        "Updating word index, 7 entries"}));
    // The session's word list knows the new words without reloading.
    int index = 0;
    EXPECT_TRUE(dm.WordList().FindText("witness", index));
    EXPECT_FALSE(dm.WordList().NeedsRefresh());
}

TEST_F(TranscriptIndex, IncrementalIndexEqualsRebuiltIndex)
{
    AddTranscript(7, {"Q. Where were you on May 3.5?", "A. At the U.S.A. office, A&B Corp.", "Q. And then?"});
    AddTranscript(3, {"Objection, form.", "A. I don't recall the office."});
    IndexTranscripts(dm, {7}, nullptr);
    AddTranscript(5, {"Re-direct: office hours", "MR. SMITH: Objection."});
    IndexTranscripts(dm, {3, 5}, nullptr);
    DeleteOrphanWords(dm);
    const std::vector<TRow> incremental = Rows();
    const std::set<std::string> words = Words();
    ASSERT_FALSE(incremental.empty());

    auto status = ui.CreateStatusForm("Rebuild", true);
    RebuildWordIndex(dm, *status);
    EXPECT_EQ(Rows(), incremental);
    EXPECT_EQ(Words(), words);
    EXPECT_TRUE(words.count("u.s.a."));
    EXPECT_TRUE(words.count("&b"));
}

TEST_F(TranscriptIndex, ATinyBudgetBuildsTheSameIndexFromManyRuns)
{
    AddTranscript(7, {"Q. Where were you on May 3.5?", "A. At the U.S.A. office, A&B Corp.", "Q. And then?"});
    AddTranscript(3, {"Objection, form.", "A. I don't recall the office.", "Q. Which office? The office."});
    AddTranscript(5, {"Re-direct: office hours", "MR. SMITH: Objection.", "", "A. Yes, the office."});
    IndexTranscripts(dm, {}, nullptr);
    const std::vector<TRow> inMemory = Rows();
    const std::set<std::string> words = Words();
    ASSERT_GT(inMemory.size(), 20u);

    TTempDir runs;
    IndexMemory().BudgetBytes = 20 * 3;
    IndexMemory().TempFolder = runs.Path().string();
    size_t filesWhileWriting = 0;
    THookedStatusForm status;
    status.OnText = [&](const std::string &text) {
        if (text.rfind("Updating word index", 0) == 0)
            filesWhileWriting = FilesIn(runs.Path());
    };
    RebuildWordIndex(dm, status);
    EXPECT_EQ(filesWhileWriting, 1u);
    EXPECT_EQ(FilesIn(runs.Path()), 0u);
    EXPECT_EQ(Rows(), inMemory);
    EXPECT_EQ(Words(), words);
    EXPECT_FALSE(dm.IsWordIndexIncomplete());
}

TEST_F(TranscriptIndex, ARunThatCannotBeWrittenLeavesTheCaseAsItWas)
{
    AddTranscript(1, {"alpha beta gamma", "delta epsilon"});
    IndexTranscripts(dm, {}, nullptr);
    const std::vector<TRow> before = Rows();
    const std::set<std::string> words = Words();
    const int version = dm.SelectInteger("PRAGMA user_version");
    ASSERT_FALSE(dm.IsWordIndexIncomplete());
    AddTranscript(2, {"zeta eta theta iota", "kappa lambda mu", "nu xi omicron"});

    IndexMemory().BudgetBytes = 20 * 4;
    IndexMemory().TempFolder = dir.File("no such folder");
    try {
        IndexTranscripts(dm, {2}, nullptr);
        FAIL() << "the run was written";
    } catch (const EOSError &e) {
        EXPECT_NE(std::string(e.what()).find("no such folder"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Words(), words);
    EXPECT_EQ(dm.SelectInteger("PRAGMA user_version"), version);
    EXPECT_FALSE(dm.IsWordIndexIncomplete());

    // The same pass with room for its runs indexes the transcript.
    IndexMemory().TempFolder.clear();
    IndexTranscripts(dm, {2}, nullptr);
    EXPECT_EQ(Rows().size(), before.size() + 10);
}

TEST_F(TranscriptIndex, WordEnteredByAnotherUserMeanwhileIsTakenOver)
{
    AddTranscript(1, {"zebra crossing", "zebra"});
    dm.WordList().Load();
    TDatabase other;
    other.Open(file);
    int otherID = 0;
    THookedStatusForm status;
    status.OnText = [&](const std::string &text) {
        if (text != "Updating word list")
            return;
        TStatement st(other, "Insert Into WordList (WordText) Values ('zebra')");
        st.Execute();
        otherID = static_cast<int>(other.LastInsertRowId());
    };
    IndexTranscripts(dm, {1}, &status);

    ASSERT_GT(otherID, 0);
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From WordList Where WordText = 'zebra'"), 1);
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From WordIndex Where WordID = " + std::to_string(otherID)), 2);
    EXPECT_EQ(Count("WordIndex"), 3);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(TranscriptIndex, CancelKeepsCommittedRowsSilently)
{
    AddTranscript(1, {"alpha beta gamma", "delta epsilon", "zeta eta theta iota"});
    const int lines = 3, occurrences = 9, written = 4;
    ui.SetCancelAfterSteps(lines + occurrences + written);
    auto status = ui.CreateStatusForm("Indexing", true);
    EXPECT_THROW(IndexTranscripts(dm, {}, status.get()), EAbort);

    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(Count("WordList"), occurrences);
    EXPECT_EQ(Count("WordIndex"), written);
    EXPECT_EQ(dm.WordList().Count(), occurrences);
}

TEST_F(TranscriptIndex, DeletingATranscriptTakesItsOccurrencesOnly)
{
    // 1 and 2 with their lines interleaved (no run of line ids), 3 after them.
    {
        TTransaction tr(dm.Connection());
        AddTranscript(1, {});
        AddTranscript(2, {});
        TStatement l(dm.Connection(), "Insert Into TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, "
                                      "LineText) Values (:ID, :LineIndex, 1, :LineIndex, :LineText)");
        for (int i = 0; i < 6; ++i)
            for (int id : {1, 2}) {
                l.Bind("ID", id);
                l.Bind("LineIndex", i);
                l.Bind("LineText", "shared word" + std::to_string(id) + " line" + std::to_string(i));
                l.Execute();
            }
        AddTranscript(3, {"shared word3", "line0 line1 shared"});
        tr.Commit();
    }
    IndexTranscripts(dm, {}, nullptr);
    std::vector<TRow> kept;
    for (const TRow &row : Rows())
        if (std::get<1>(row) != 2)
            kept.push_back(row);

    dm.ExecSQL("Delete From Transcript Where TranscriptID = 2");
    EXPECT_EQ(Rows(), kept);
    EXPECT_EQ(Count("WordIndex Where TranscriptLineID Not In (Select TranscriptLineID From TranscriptLine)"), 0);
    dm.ExecSQL("Delete From Transcript Where TranscriptID = 3");
    EXPECT_EQ(Count("WordIndex"), 6 * 3);
}

TEST_F(TranscriptIndex, AnOlderCasesIndexLosesItsLineKeyWhenTheCaseIsOpened)
{
    AddTranscript(1, {"alpha beta", "gamma"});
    AddTranscript(2, {"alpha delta"});
    IndexTranscripts(dm, {}, nullptr);
    const std::vector<TRow> rows = Rows();
    MakeLegacyWordIndex(dm.Connection());
    // A key an older build's index pass left out is not needed for the move.
    dm.ExecSQL("Drop Index WI_LINE");
    auto lineCascade = [&] { return Count("pragma_foreign_key_list('WordIndex') Where \"table\" = 'TranscriptLine'"); };
    ASSERT_EQ(lineCascade(), 1);
    dm.CloseCase();

    // The table takes the current form with the same rows.
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Count("sqlite_master Where type = 'index' And tbl_name = 'WordIndex'"), 0);
    EXPECT_EQ(lineCascade(), 0);
    EXPECT_EQ(Count("sqlite_master Where type = 'trigger' And name = 'WI_TRANSCRIPTDELETE'"), 1);
    // Postings go with their transcript, and new ones go in beside them.
    dm.ExecSQL("Delete From Transcript Where TranscriptID = 2");
    EXPECT_EQ(Count("WordIndex"), 3);
    AddTranscript(3, {"epsilon alpha"});
    IndexTranscripts(dm, {3}, nullptr);
    EXPECT_EQ(Count("WordIndex"), 5);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
}

TEST_F(TranscriptIndex, WordListChangesAreAnnouncedOnce)
{
    AddTranscript(1, {"one two three", "four five six"});
    dm.WordList().Load();
    int notified = 0;
    TNotifyLinkClient client([&](void *) { ++notified; });
    dm.WordList().Notifier().AddClient(client);
    IndexTranscripts(dm, {}, nullptr);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(dm.WordList().Count(), 6);
}

TEST_F(TranscriptIndex, OrphanWordsGoWithTheirLastTranscript)
{
    AddTranscript(1, {"shared only1"});
    AddTranscript(2, {"shared only2"});
    IndexTranscripts(dm, {}, nullptr);
    dm.ExecSQL("Delete From Transcript Where TranscriptID = 2");
    DeleteOrphanWords(dm);
    EXPECT_EQ(Words(), (std::set<std::string>{"only1", "shared"}));
    EXPECT_EQ(dm.WordList().Count(), 0); // to be reloaded on next use
}

TEST_F(TranscriptIndex, DeleteWordIndexAsksLocksAndCountsTheWordList)
{
    AddTranscript(1, {"some words here"});
    IndexTranscripts(dm, {}, nullptr);
    const int transcriptCtr = dm.SelectInteger("Select TranscriptCtr From CaseData");
    const int wordListCtr = dm.SelectInteger("Select WordListCtr From CaseData");

    ui.QueueAnswer(TMsgResult::No);
    EXPECT_FALSE(DeleteWordIndex(dm));
    EXPECT_EQ(Count("WordIndex"), 3);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(),
              "Are you sure you want to delete the word index for this case?\n\nWARNING:  Deleting the word index will "
              "greatly reduce the size of this case file, making easier to e-mail.  You will have to rebuild the word "
              "index in order to search the transcripts in this case.");

    int optimizerRuns = 0;
    const auto optimizer = [&] { ++optimizerRuns; };
    ui.QueueAnswer(TMsgResult::Yes);
    DeleteWordIndexCommand(dm, optimizer);
    EXPECT_EQ(Count("WordList"), 0);
    EXPECT_EQ(Count("WordIndex"), 0);
    EXPECT_EQ(Count("CaseLock"), 0);
    EXPECT_EQ(optimizerRuns, 1);
    EXPECT_EQ(dm.SelectInteger("Select TranscriptCtr From CaseData"), transcriptCtr);
    EXPECT_EQ(dm.SelectInteger("Select WordListCtr From CaseData"), wordListCtr + 1);

    // With another user connected the optimizer cannot run.
    TDatabase other;
    other.Open(file);
    ui.QueueAnswer(TMsgResult::Yes);
    DeleteWordIndexCommand(dm, optimizer);
    EXPECT_EQ(optimizerRuns, 1);
    EXPECT_EQ(ui.LastMessage(),
              "Lintara is unable to compress this case file with the Case Optimizer utility because one or more other "
              "users are currently connected to this case.  You should manually run the Case Optimizer when no one is "
              "using this case file.");
}

TEST_F(TranscriptIndex, WordListExportWritesEachWordOnceInOrder)
{
    AddTranscript(1, {"beta alpha beta", "Gamma ALPHA"});
    RegisterSortedWordsHook(OfferWordListExport);
    const std::string out = dir.File("words.txt");
    ui.QueueAnswer(TMsgResult::Yes);
    ui.QueueFileNames({out});
    IndexTranscripts(dm, {}, nullptr);
    EXPECT_EQ(ui.LastMessage(), "Would you like to save the word index to a text file?");
    EXPECT_EQ(ReadFile(out), "alpha\r\nbeta\r\ngamma\r\n");
    EXPECT_EQ(Count("WordIndex"), 5);
}

TEST_F(TranscriptIndex, CommandLineListsRebuildsAndEditsTheIgnoreList)
{
    AddTranscript(1, {"Apple apricot banana", "apple"});
    dm.CloseCase();

    TRunResult r = RunProgram(CliPath(), {"reindex", file});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Err.find("Updating word index"), std::string::npos);

    r = RunProgram(CliPath(), {"words", file, "AP", "--counts", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["word"], "apple");
    EXPECT_EQ(j[0]["hitCount"], 2);
    EXPECT_EQ(j[1]["word"], "apricot");
    EXPECT_GT(j[1]["id"].get<int>(), 0);

    r = RunProgram(CliPath(), {"ignore", file, "add", "Banana", "don't"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    r = RunProgram(CliPath(), {"ignore", file, "list", "--json"});
    EXPECT_EQ(nlohmann::json::parse(r.Out), nlohmann::json({"banana", "dont", "the"}));
    r = RunProgram(CliPath(), {"reindex", file});
    r = RunProgram(CliPath(), {"words", file});
    EXPECT_EQ(r.Out, "apple\napricot\n");

    r = RunProgram(CliPath(), {"words", dir.File("missing.ln2")});
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("cannot find"), std::string::npos);
}

TEST_F(TranscriptIndex, WordsPastColumn255KeepTheirTrueColumn)
{
    // Lines are stored at any length (a page's last line is never wrapped).
    AddTranscript(5, {std::string(299, ' ') + "orchard " + std::string(700, ' ') + "ledger"});
    IndexTranscripts(dm, {}, nullptr);
    EXPECT_EQ(Rows(), (std::vector<TRow>{{"orchard", 5, 0, 0, 300}, {"ledger", 5, 0, 1, 1008}}));

    // A case made before kept LinePos in a byte: opened, its table takes the
    // current form with its rows, and new rows keep their true column.
    dm.ExecSQL("PRAGMA writable_schema = ON");
    dm.ExecSQL("Update sqlite_master Set sql = replace(sql, 'CHECK (LinePos >= 0)', "
               "'CHECK (LinePos BETWEEN 0 AND 255)') Where name = 'WordIndex'");
    dm.ExecSQL("PRAGMA writable_schema = OFF");
    dm.CloseCase();
    {
        TDatabase db;
        db.Open(file);
        MarkAsEarlierBuild(db);
    }
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_EQ(Count("sqlite_master Where name = 'WordIndex' And sql Like '%LinePos BETWEEN 0 AND 255%'"), 0);
    AddTranscript(6, {std::string(299, ' ') + "harvest"});
    IndexTranscripts(dm, {6}, nullptr);
    EXPECT_EQ(Rows(),
              (std::vector<TRow>{{"orchard", 5, 0, 0, 300}, {"ledger", 5, 0, 1, 1008}, {"harvest", 6, 0, 0, 300}}));
}
