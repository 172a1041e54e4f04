/*
 * Exercises transcript import end to end against a newly created case: each test feeds fixture
 * files through ImportTranscripts, UpdateTranscript or the clipboard path and then checks the
 * stored rows with counting queries. The user's answers and preview choices are queued before the
 * call that consumes them; a question with nothing queued gets the default answer, which the
 * duplicate test relies on being Yes. The scripted interface records every message shown, and
 * several tests compare those messages word for word. Some tests also run the command-line program
 * against a second case in the same temporary directory and parse its JSON output.
 */
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::test;

namespace {

class ImportWorkflow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // UseBuildInstallDir runs before the case is created. A failed CreateCase is fatal in
        // SetUp, so the test body never runs without an open case.
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(dir.File("i.ln2")));
    }
    // Fixture paths resolve under the import subfolder of the test fixtures.
    std::string Fixture(const std::string &name) { return FixturePath("import/" + name); }
    // Returns the single integer the SQL selects; used both for row counts and for reading one
    // column of one row.
    int Count(const std::string &sql) { return dm.SelectInteger(sql); }

    TTempDir dir;
    TScriptedUserInterface ui;
    // dialogs is constructed from ui, so ui must stay declared above it, because members are
    // initialised in declaration order.
    TScriptedImportDialogs dialogs{ui};
    TDataModule_Lintara dm;
};

// Keeps only the last path component; used to check the cache file's name prefix.
std::string ExtractFileNameOnly(const std::string &path)
{
    return std::filesystem::path(path).filename().string();
}

} // namespace

TEST_F(ImportWorkflow, ImportStoresIndexesAndUnlocks)
{
    int id = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(id, 0);
    // A single file gets one preview, in the SingleTranscript state.
    EXPECT_EQ(dialogs.PreviewStates(), std::vector{TPreviewState::SingleTranscript})
        << "one file: preview without the box";
    // The stored name is the file's name without its extension.
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "page_image");
    EXPECT_GT(Count("Select Count(*) From TranscriptLine"), 0);
    EXPECT_GT(Count("Select Count(*) From WordIndex"), 0) << "an import ends indexed";
    EXPECT_EQ(Count("Select Count(*) From CaseLock"), 0);
    EXPECT_EQ(Count("Select TranscriptCtr From CaseData"), 1);
    EXPECT_EQ(Count("Select WordListCtr From CaseData"), 1);
}

TEST_F(ImportWorkflow, SameFileTwiceAsksTheDuplicateQuestions)
{
    ASSERT_GT(ImportTranscripts(dm, {Fixture("amicus.txt")}), 0);
    ui.ClearMessages();
    // The second import of the same file asks one duplicate question, continues on the default
    // answer and names the copy "amicus (2)".
    int second = ImportTranscripts(dm, {Fixture("amicus.txt")});
    ASSERT_GT(second, 0) << "Yes is the default answer";
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "There is an existing transcript in this Lintara case that appears to be identical to "
                                "the transcript you are importing.\n\nImporting Transcript Name:  amicus (2)\n\n"
                                "Duplicate Transcript Name:  amicus\n\nDo you want to continue importing this "
                                "transcript?");
    ui.ClearMessages();
    // Answering No on the third import returns -1 and stores nothing, leaving two transcripts.
    ui.QueueAnswer(TMsgResult::No);
    EXPECT_EQ(ImportTranscripts(dm, {Fixture("amicus.txt")}), -1);
    EXPECT_NE(ui.LastMessage().find("There are 2 existing transcripts"), std::string::npos);
    // In ID order, and the IDs are random.
    std::string names = ui.LastMessage();
    // The name with a space is wrapped in quotes, as JoinTranscriptNames does, and either ID order
    // is accepted.
    EXPECT_TRUE(names.find("Duplicate Transcript Names:  amicus,\"amicus (2)\"") != std::string::npos ||
                names.find("Duplicate Transcript Names:  \"amicus (2)\",amicus") != std::string::npos)
        << names;
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 2);
}

TEST_F(ImportWorkflow, RefusedFileIsReportedAndTheOthersStillImport)
{
    std::string binary = dir.File("brief.pdf");
    // The literal is split after \x02 so that the "b" of "binary" is not read as a further hex
    // digit. The explicit length 18 keeps the bytes after the NUL, which a plain char pointer
    // constructor would drop.
    WriteFile(binary, std::string("%PDF-1.4\n\x00\x01\x02"
                                  "binary",
                                  18));
    std::vector<TImportFileResult> results;
    dialogs.QueuePreviewAnswer(true, true); // clear "preview each" on the first file
    // results gets one entry per file in the order given, with the refused file between two good
    // ones.
    int id = ImportTranscripts(dm, {Fixture("page_image.txt"), binary, Fixture("summation.txt")}, {}, &results);
    ASSERT_GT(id, 0);
    EXPECT_EQ(dialogs.PreviewStates(), std::vector{TPreviewState::PreviewEach})
        << "no more previews once the box is cleared";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_GT(results[0].TranscriptID, 0);
    // A refused file has ID -1 and an Error that names it, and the message shown to the user names
    // it too.
    EXPECT_EQ(results[1].TranscriptID, -1);
    EXPECT_NE(results[1].Error.find("brief.pdf"), std::string::npos);
    EXPECT_NE(ui.LastMessage().find("brief.pdf"), std::string::npos);
    EXPECT_GT(results[2].TranscriptID, 0);
    // Not every file came in: the smallest new ID.
    EXPECT_EQ(id, std::min(results[0].TranscriptID, results[2].TranscriptID));
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 2);
}

TEST_F(ImportWorkflow, EveryFileOfABatchKeepsItsOwnNameAndLines)
{
    // The files after the first are parsed ahead while the one before is stored.
    dialogs.QueuePreviewAnswer(true, true);
    const std::vector<std::string> files = {Fixture("page_image.txt"), Fixture("amicus.txt"), Fixture("summation.txt")};
    std::vector<TImportFileResult> results;
    // The names list overrides the file names, matched to the files by position.
    ImportTranscripts(dm, files, {"First", "Second", "Third"}, &results);
    ASSERT_EQ(results.size(), 3u);
    const char *names[] = {"First", "Second", "Third"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i]);
        ASSERT_GT(results[i].TranscriptID, 0);
        EXPECT_EQ(results[i].Name, names[i]);
        // Each stored line count is checked against a separate parse of the same file, so lines
        // taken from a neighbouring parse would change the count.
        auto alone = CreateImporter(files[i]);
        alone->Execute();
        EXPECT_EQ(
            Count(FormatStr("Select Count(*) From TranscriptLine Where TranscriptID = %d", results[i].TranscriptID)),
            alone->Data().LineCount());
    }
}

TEST_F(ImportWorkflow, CancellingAnEarlierPreviewAsksWhetherToGoOn)
{
    // The first preview is accepted and the second cancelled. The queued No then declines the
    // question about the files left, so only the first file is stored.
    dialogs.QueuePreviewAnswer(true);
    dialogs.QueuePreviewAnswer(false);
    ui.QueueAnswer(TMsgResult::No);
    int id = ImportTranscripts(dm, {Fixture("page_image.txt"), Fixture("amicus.txt"), Fixture("summation.txt")});
    // The return is still the ID of the one file that was imported.
    EXPECT_GT(id, 0);
    // One file imported, one cancelled and one not yet reached gives "1 transcript(s)" still to
    // process.
    EXPECT_EQ(ui.LastMessage(), "You have cancelled the import of one transcript.  There are 1 transcript(s) which "
                                "Lintara has not yet processed.\n\nDo you want to continue importing the remaining "
                                "transcripts?");
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 1);
    EXPECT_GT(Count("Select Count(*) From WordIndex"), 0) << "what was imported is still indexed";
}

TEST_F(ImportWorkflow, PageNumbersAreFittedBelow32768)
{
    TTranscriptData data;
    int line = 0;
    // Three pages of two lines each are built, numbered 32766, 32767 and 32768. AddPage receives
    // the index of each page's last line: 1, 3 and 5.
    for (int page = 0; page < 3; ++page) {
        for (int l = 1; l <= 2; ++l)
            data.AddLine("text", std::to_string(l));
        line += 2;
        data.AddPage(line - 1, 32766 + page);
    }
    data.SetTranscriptID(77);
    data.SetName("High pages");
    dm.InsertTranscript(data, nullptr);
    // The range is shifted down by one so that the last page lands on 32767: 32766..32768 is
    // stored as 32765..32767.
    EXPECT_EQ(Count("Select Min(PageNum) From TranscriptLine Where TranscriptID = 77"), 32765);
    EXPECT_EQ(Count("Select Max(PageNum) From TranscriptLine Where TranscriptID = 77"), 32767);
}

TEST_F(ImportWorkflow, PagesPast32767AreRefusedWithTheMaximumPageMessage)
{
    // Four pages numbered 32766 on: the last would be 32769.
    std::string text;
    for (int page = 32766; page < 32770; ++page) {
        // Each page starts with its number indented 60 columns. Then come 25 lines whose numbers
        // are right-aligned to ten columns, with a blank row after every row.
        text += std::string(60, ' ') + std::to_string(page) + "\n\n";
        for (int n = 1; n <= 25; ++n)
            text += std::string(n < 10 ? 9 : 8, ' ') + std::to_string(n) + "          the clerk will call the roll\n\n";
    }
    const std::string file = dir.File("high.txt");
    WriteFile(file, text);
    const std::string message = "The maximum page number a transcript can have in Lintara is 32,767.  This transcript "
                                "has exceeded that number.  Please adjust the first page number so that it does not "
                                "exceed 32,764.";
    // With four pages, the first page may be at most 32767 - 4 + 1 = 32764, which is the figure
    // the message quotes.
    EXPECT_EQ(PageNumberOverflowMessage(4), message);
    std::vector<TImportFileResult> results;
    // The over-range file is refused while amicus is still stored, so the returned ID is amicus's.
    const int id = ImportTranscripts(dm, {file, Fixture("amicus.txt")}, {}, &results);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(id, results[1].TranscriptID);
    EXPECT_EQ(results[0].TranscriptID, -1);
    EXPECT_EQ(results[0].Error, message);
    EXPECT_EQ(ui.LastMessage(), message);
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 1) << "only the other file is stored";
    // The case lock is released even though a file was refused.
    EXPECT_EQ(Count("Select Count(*) From CaseLock"), 0);

    const std::string cliCase = dir.File("cli.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", cliCase}).ExitCode, 0);
    // The command-line import refuses the same file with the same message and exits 1. The empty
    // list that follows shows it stored nothing.
    auto r = RunProgram(CliPath(), {"import", cliCase, file, "--json"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(r.Out)[0]["error"], message);
    auto listed = RunProgram(CliPath(), {"list", cliCase, "--json"});
    EXPECT_EQ(nlohmann::json::parse(listed.Out).size(), 0u) << listed.Out;
}

TEST_F(ImportWorkflow, UpdateAsksAboutHighlightsAndKeepsThem)
{
    int id = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(id, 0);
    int h = dm.AddHighlight(id, 10, 2, 10, 4);
    ui.ClearMessages();
    // Each update consumes two answers. The first No declines moving highlights with their text.
    // The second answers the highlight warning, which is asked last, and a No there makes
    // UpdateTranscript return false.
    ui.QueueAnswer(TMsgResult::No); // not moved with their text
    ui.QueueAnswer(TMsgResult::No);
    EXPECT_FALSE(UpdateTranscript(dm, id, Fixture("page_image_plain.txt")));
    // rfind starting at position 0 can only match at the start, so this checks that the last
    // message begins with the warning.
    EXPECT_EQ(
        ui.LastMessage().rfind("WARNING:  The transcript you are about to update contains one or more highlights.", 0),
        0u);

    ui.QueueAnswer(TMsgResult::No);
    // Yes to the warning lets the update through, and the highlight keeps its ID and position.
    ui.QueueAnswer(TMsgResult::Yes);
    EXPECT_TRUE(UpdateTranscript(dm, id, Fixture("page_image_plain.txt")));
    auto highlights = dm.ReadHighlights(id);
    ASSERT_EQ(highlights.size(), 1u);
    EXPECT_EQ(highlights[0].HighlightID, h);
    EXPECT_EQ(highlights[0].PageStart, 10);
    EXPECT_EQ(highlights[0].LineStart, 2);
    EXPECT_EQ(highlights[0].LineEnd, 4);
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "page_image") << "an update keeps the name";
    // No WordIndex row may point at a line that the update removed.
    EXPECT_EQ(Count("Select Count(*) From WordIndex Where TranscriptLineID Not In (Select TranscriptLineID From "
                    "TranscriptLine)"),
              0);
}

TEST_F(ImportWorkflow, WhatThePreviewCorrectedIsWhatGetsStored)
{
    // The user picks another layout and leaves out a page, which makes a new importer.
    auto correct = [](int leaveOut) {
        return [leaveOut](std::unique_ptr<TTranscriptImportText> &importer) {
            TImportChoices choices = importer->Choices;
            choices.Layout = "TTrancriptImportOld";
            choices.LeftOutPages = {importer->FirstPageNumber + leaveOut};
            auto corrected = CreateImporterOfLayout(*importer, choices.Layout);
            corrected->Choices = choices;
            corrected->Execute();
            importer = std::move(corrected);
        };
    };
    // expected applies the same correction to a standalone parse, giving the importer whose
    // signature the case should hold.
    auto expected = [&](int leaveOut) {
        auto importer = CreateImporter(Fixture("page_image.txt"));
        importer->Execute();
        correct(leaveOut)(importer);
        return importer;
    };
    // stored reads the transcript back from the case by its ID.
    auto stored = [&](int id) {
        TTranscriptData data;
        data.SetTranscriptID(id);
        EXPECT_TRUE(dm.LoadTranscript(data));
        return data;
    };

    // The preview is accepted with the correction that leaves out the second page.
    dialogs.QueuePreviewAnswer(true, false, correct(1));
    const int id = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(id, 0);
    const auto second = expected(1);
    ASSERT_EQ(second->PageCount(), 2);
    EXPECT_EQ(stored(id).Signature(), second->Signature());
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "page_image");

    // An update stores the corrected importer under the transcript's ID.
    dialogs.QueuePreviewAnswer(true, false, correct(0));
    // The update's correction leaves out the first page instead. Its signature therefore differs
    // from the import's, while the ID and the transcript count stay the same.
    ASSERT_TRUE(UpdateTranscript(dm, id, Fixture("page_image.txt")));
    const auto first = expected(0);
    EXPECT_EQ(stored(id).Signature(), first->Signature());
    EXPECT_NE(first->Signature(), second->Signature());
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 1);
}

TEST_F(ImportWorkflow, DeletingTwiceDoesNotFailAndLeavesATombstone)
{
    int id = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(id, 0);
    // The second delete of the same ID does not throw, and exactly one TranscriptDeleted row
    // remains.
    dm.DeleteTranscript(id);
    dm.DeleteTranscript(id);
    EXPECT_EQ(Count("Select Count(*) From Transcript"), 0);
    EXPECT_EQ(Count("Select Count(*) From TranscriptLine"), 0);
    EXPECT_EQ(Count("Select Count(*) From WordIndex"), 0);
    EXPECT_EQ(Count("Select Count(*) From WordList"), 0) << "orphan words go";
    EXPECT_EQ(Count("Select Count(*) From TranscriptDeleted"), 1);
}

TEST_F(ImportWorkflow, IDArraysAreNormalised)
{
    std::vector<int> all{5, 3, 9};
    // An array with no -1 keeps its order unchanged.
    NormalizeIDArray(all);
    EXPECT_EQ(all, (std::vector<int>{5, 3, 9}));
    std::vector<int> some{-1, 9, -1, 3};
    // When -1 entries are present they are dropped and the rest sorted, so {-1, 9, -1, 3} becomes
    // {3, 9}.
    NormalizeIDArray(some);
    EXPECT_EQ(some, (std::vector<int>{3, 9}));
    // Names containing a space or a quote are wrapped in quotes with inner quotes doubled; a plain
    // name stays bare.
    EXPECT_EQ(JoinTranscriptNames({"a", "b c", "say \"x\""}), "a,\"b c\",\"say \"\"x\"\"\"");
}

TEST_F(ImportWorkflow, CliImportReportsEachFile)
{
    std::string file = dir.File("cli.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", file}).ExitCode, 0);
    std::string binary = dir.File("scan.doc");
    // The data is ten bytes including two NULs; the explicit length keeps the literal from being
    // cut at the first NUL.
    WriteFile(binary, std::string("\xD0\xCF\x11\xE0\x00\x00word", 10));
    // The JSON has one entry per file, in order, and a refused file makes the exit code 1.
    auto r = RunProgram(CliPath(), {"import", file, Fixture("amicus.txt"), binary, "--json"});
    EXPECT_EQ(r.ExitCode, 1) << "a refused file fails the command";
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_TRUE(j[0].contains("id"));
    EXPECT_EQ(j[0]["name"], "amicus");
    EXPECT_TRUE(j[1].contains("error"));
    // Importing the same file again exits 0 and reports it as skipped. value returns false when
    // the key is absent.
    auto again = RunProgram(CliPath(), {"import", file, Fixture("amicus.txt"), "--json"});
    EXPECT_EQ(again.ExitCode, 0);
    EXPECT_TRUE(nlohmann::json::parse(again.Out)[0].value("skipped", false));
}

TEST_F(ImportWorkflow, ClipboardDialogNeedsANameAndText)
{
    std::string pasted = ReadFile(Fixture("page_image.txt"));
    // The first entry uses the prompt text itself as the name, which counts as no name.
    dialogs.QueueClipboard(std::make_pair(std::string(kClipboardNamePrompt), pasted));
    // Each whitespace-only text is refused with the no-text message, one message apiece.
    for (const char *blank : {"  \r\n ", "\r\r\f\f", "\xC2\xA0\n"})
        dialogs.QueueClipboard(std::make_pair(std::string("Pasted testimony"), std::string(blank)));
    // The spaces around the name are trimmed before it is stored.
    dialogs.QueueClipboard(std::make_pair(std::string("  Pasted testimony "), pasted));
    int id = ImportFromClipboard(dm);
    ASSERT_GT(id, 0);
    ASSERT_EQ(ui.Messages().size(), 4u);
    EXPECT_EQ(ui.Messages()[0].Text, "Please enter a name for this transcript.");
    for (size_t i = 1; i < 4; ++i)
        EXPECT_EQ(ui.Messages()[i].Text, "The transcript does not have any text.");
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "Pasted testimony");

    // A nullopt entry makes ImportFromClipboard return 0 without storing anything.
    dialogs.QueueClipboard(std::nullopt);
    EXPECT_EQ(ImportFromClipboard(dm), 0);
}

TEST_F(ImportWorkflow, CliExportWritesTheStoredTranscript)
{
    std::string file = dir.File("exp.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", file}).ExitCode, 0);
    ASSERT_EQ(RunProgram(CliPath(), {"import", file, Fixture("amicus.txt"), "--name", "Exhibit Day"}).ExitCode, 0);
    std::string out = dir.File("out.txt");
    // Exports by transcript name in the pageimage format. The output uses CRLF line ends and form
    // feeds.
    auto r = RunProgram(CliPath(), {"export", file, "Exhibit Day", out, "--format", "pageimage"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::string text = ReadFile(out);
    EXPECT_NE(text.find("\r\n"), std::string::npos);
    EXPECT_NE(text.find('\f'), std::string::npos) << "pages end with form feeds";
    // An unknown transcript name gives a nonzero exit.
    EXPECT_NE(RunProgram(CliPath(), {"export", file, "No Such", out}).ExitCode, 0);
}

TEST_F(ImportWorkflow, WordSearchPaneQueriesGroupHitsByTranscript)
{
    int a = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(a, 0);
    dm.WordList().Load();
    int index = -1;
    // FindText sets index to the word's position in the loaded list, and IDs maps that position to
    // the word ID.
    ASSERT_TRUE(dm.WordList().FindText("truck", index));
    int wordID = dm.WordList().IDs(index);
    int count = dm.OnWordSearchGetHitCount(wordID);
    ASSERT_GT(count, 0);
    auto hits = dm.OnWordSearchGetHits(wordID);
    // With one transcript imported there is one group, holding as many hits as the hit count
    // reports.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Transcript->ID, a);
    EXPECT_EQ(static_cast<int>(hits[0].Hits.size()), count);
    for (size_t i = 1; i < hits[0].Hits.size(); ++i)
        EXPECT_LE(hits[0].Hits[i - 1].LineIndex, hits[0].Hits[i].LineIndex) << "word position order";
    const THitItem &h = hits[0].Hits[0];
    EXPECT_GE(h.PageNum, 10) << "the fixture starts at page 10";
    EXPECT_GE(h.LinePos, 1);

    // Every hit as the schema's join of postings to lines reads it, from the
    // line map and, for transcripts off it, from the lines.
    int b = ImportTranscripts(dm, {Fixture("amicus.txt"), Fixture("page_image_no_ff.txt")});
    ASSERT_GT(b, 0);
    dm.TranscriptList().Load();
    dm.WordList().Load();
    ASSERT_TRUE(dm.WordList().FindText("truck", index));
    wordID = dm.WordList().IDs(index);
    auto flatten = [](const std::vector<TWordHitTranscript> &list) {
        std::vector<std::array<int, 5>> out;
        for (const auto &t : list)
            for (const THitItem &i : t.Hits)
                out.push_back({t.Transcript->ID, i.LineIndex, i.PageNum, i.LineNum, i.LinePos});
        return out;
    };
    std::vector<std::array<int, 5>> literal;
    {
        // These reference rows are read straight from TranscriptWordPos, ordered by transcript and
        // then word position, which is the order OnWordSearchGetHits must return.
        TStatement q(dm.Connection(), "SELECT TranscriptID, LineIndex, PageNum, LineNum, LinePos FROM "
                                      "TranscriptWordPos WHERE WordID = :W ORDER BY TranscriptID, WordPos");
        q.Bind("W", wordID);
        while (q.Step())
            literal.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4)});
    }
    // There are more rows than the first count, because the new transcripts add hits.
    ASSERT_GT(literal.size(), static_cast<size_t>(count));
    EXPECT_EQ(flatten(dm.OnWordSearchGetHits(wordID)), literal);
    // After the line map is emptied, the lookup has to read the lines themselves, and it must
    // still return the same hits.
    ASSERT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLineMap"), 3);
    dm.ExecSQL("Delete From TranscriptLineMap");
    EXPECT_EQ(flatten(dm.OnWordSearchGetHits(wordID)), literal);

    // A transcript the list does not know (another user's, not reloaded yet) is skipped.
    dm.TranscriptList().Clear();
    // With the transcript list cleared, every hit belongs to an unknown transcript, so no groups
    // are returned.
    EXPECT_TRUE(dm.OnWordSearchGetHits(wordID).empty());

    std::string hint = dm.OnWordHitHint(a, h.LineIndex);
    // The hint contains the line index followed by a tab.
    EXPECT_NE(hint.find(std::to_string(h.LineIndex) + "\t"), std::string::npos);
}

TEST_F(ImportWorkflow, LoadedTranscriptsAreCachedUntilTheCaseCloses)
{
    int id = ImportTranscripts(dm, {Fixture("page_image.txt")});
    ASSERT_GT(id, 0);
    TTranscriptData first;
    first.SetTranscriptID(id);
    ASSERT_TRUE(dm.LoadTranscript(first));
    // The first load writes a cache file, whose path is recorded for this ID.
    std::string cacheFile = dm.TranscriptCache().FileNameOf(id);
    ASSERT_FALSE(cacheFile.empty());
    // rfind from position 0 checks that the file name starts with txc.
    EXPECT_NE(ExtractFileNameOnly(cacheFile).rfind("txc", 0), std::string::npos);

    // The second load comes from the cache, equal to the first.
    dm.ExecSQLFmt("Update TranscriptLine Set LineText = 'changed behind the cache' Where TranscriptID = %d", id);
    TTranscriptData second;
    second.SetTranscriptID(id);
    ASSERT_TRUE(dm.LoadTranscript(second));
    ASSERT_EQ(second.LineCount(), first.LineCount());
    EXPECT_EQ(second.LineText(0), first.LineText(0));
    EXPECT_EQ(second.Signature(), first.Signature());

    // Closing the case removes the cache file.
    dm.CloseCase();
    EXPECT_FALSE(std::filesystem::exists(cacheFile));

    TTranscriptData missing;
    missing.SetTranscriptID(12345);
    ASSERT_TRUE(dm.OpenCase(dir.File("i.ln2")));
    // After reopening the case, loading an ID not stored in it returns false.
    EXPECT_FALSE(dm.LoadTranscript(missing));
}
