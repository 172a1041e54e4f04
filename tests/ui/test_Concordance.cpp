// The concordance: every indexed word of a transcript with its page:line
// references, checked against a hand-made one, then read back from its PDF.
#include "tests/ui/UiTestMain.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_Concordance.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "print/UnitComp_ConcordancePrint.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ReportSupport.h"

#include <sstream>

namespace lintara {
namespace {

using test::TTempDir;

// Two pages of three numbered lines; "2a" is an unnumbered line after 2:2.
TTranscriptData Hearing()
{
    // AddPage follows each page's lines. It gets the index of the page's last line and the printed
    // page number, 11 or 12, so the references read 11:x and 12:x.
    TTranscriptData data;
    data.SetName("Hearing");
    const std::vector<std::pair<std::string, std::string>> page1 = {
        {"1", "Q. Did the accident happen on May 5, 1998?"},
        {"2", "A. Yes, the accident happened at 5 o'clock."},
        {"3", "Q. Where was the truck?"}};
    const std::vector<std::pair<std::string, std::string>> page2 = {
        {"1", "A. The truck's driver -- Mr. O'Neil -- saw the accident."},
        {"2", "Q. Accident? Accident."},
        {"", "   (continued) accident"},
        {"3", "A. 1998, yes. 007"}};
    for (const auto &[number, text] : page1)
        data.AddLine(text, number);
    data.AddPage(data.LineCount() - 1, 11);
    for (const auto &[number, text] : page2)
        data.AddLine(text, number);
    data.AddPage(data.LineCount() - 1, 12);
    return data;
}

// Made by hand from the lines above, with "the", "a" and "q" ignored.
const std::vector<std::string> kHearingConcordance = {
    "accident 11:1, 11:2, 12:1, 12:2", // twice on 12:2, and the unnumbered line cites 12:2 again
    "at 11:2",
    "continued 12:2",
    "did 11:1",
    "driver 12:1",
    "happen 11:1",
    "happened 11:2",
    "may 11:1",
    "mr 12:1",
    "o'clock 11:2",
    "o'neil 12:1",
    "on 11:1",
    "saw 12:1",
    "truck 11:3",
    "truck's 12:1",
    "was 11:3",
    "where 11:3",
    "yes 11:2, 12:3",
    "5 11:1, 11:2",
    "007 12:3",
    "1998 11:1, 12:3",
};

std::vector<std::string> Lines(const std::string &text)
{
    // Splits pdftotext output into lines and strips trailing blanks and form feeds, which
    // pdftotext writes at page breaks. Empty lines are then dropped, so the result compares line
    // for line with the expected strings.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f'))
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The lines of the PDF from the first that equals first, as many as count.
std::vector<std::string> PdfLinesFrom(const std::string &pdf, const std::string &first, size_t count)
{
    const std::vector<std::string> all = Lines(test::RunProgram("/usr/bin/pdftotext", {pdf, "-"}).Out);
    auto at = std::find(all.begin(), all.end(), first);
    // Gives an empty result when first is not found. Otherwise the count is cut to the lines that
    // remain, so the end iterator never passes all.end().
    if (at == all.end())
        return {};
    return {at, at + static_cast<std::ptrdiff_t>(std::min(count, static_cast<size_t>(all.end() - at)))};
}

void PrintToPdf(TConcordancePrint &report, const std::string &file)
{
    report.ShowStatusWindow = false;
    report.PrintPages(TPrintDestination::PdfFile, QStringLiteral("A"), QString::fromStdString(file));
}

TEST(Concordance, MatchesTheHandMadeOne)
{
    // The capital "A" in the ignore list still removes the "A." speaker labels, and the expected
    // list has no "a" and holds lower-cased "mr". So words are matched and listed regardless of
    // case.
    const TConcordance c = BuildConcordance(Hearing(), {"the", "A", "q"});
    EXPECT_EQ(c.TranscriptName, "Hearing");
    std::vector<std::string> lines;
    for (const TConcordanceEntry &e : c.Entries)
        lines.push_back(e.Word + " " + FormatConcordanceRefs(e.Refs));
    EXPECT_EQ(lines, kHearingConcordance);
}

TEST(Concordance, NumbersComeAfterWordsInTheirOrderOfValue)
{
    std::vector<std::string> words = {"10", "9", "b", "010", "2nd", "a", "100", "zebra", "9a", "0", "00"};
    std::sort(words.begin(), words.end(), ConcordanceWordLess);
    // Words starting with a letter come first, in plain order. Those starting with a digit follow,
    // ordered by their leading number, so 2nd counts as 2. Equal values such as 0 and 00, 9 and
    // 9a, or 010 and 10 fall back to plain string order.
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "zebra", "0", "00", "2nd", "9", "9a", "010", "10", "100"}));
}

TEST(ConcordancePrint, PdfReadsBackAsTheHandMadeConcordance)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    const std::string pdf = dir.File("concordance.pdf");
    TConcordancePrint report("Tillbrook v. Harbor", {BuildConcordance(Hearing(), {"the", "a", "q"})});
    PrintToPdf(report, pdf);
    // The short Hearing concordance fits on one page, which also carries the header text and "Page
    // 1 of 1".
    ASSERT_EQ(test::PdfPages(pdf), 1);
    EXPECT_EQ(PdfLinesFrom(pdf, kHearingConcordance.front(), kHearingConcordance.size()), kHearingConcordance);
    const std::string text = test::PdfText(pdf);
    EXPECT_NE(text.find("Lintara Concordance"), std::string::npos);
    EXPECT_NE(text.find("Transcript: Hearing"), std::string::npos);
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
}

TEST(ConcordancePrint, ColumnsRunDownThePageAndEachTranscriptStartsAPage)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    // 400 words, each on its own line: more than three columns hold.
    TTranscriptData data;
    data.SetName("Long");
    std::vector<std::string> expected;
    // Word i goes on line i % 25 + 1 of page i / 25 + 1. So w000 is 1:1, w024 is 1:25, w025 is 2:1
    // and w399 is 16:25, and AddPage closes each page at every 25th line.
    for (int i = 0; i < 400; ++i) {
        char word[16];
        std::snprintf(word, sizeof word, "w%03d", i);
        data.AddLine(word, std::to_string(i % 25 + 1));
        if (i % 25 == 24)
            data.AddPage(data.LineCount() - 1, i / 25 + 1);
        expected.push_back(std::string(word) + " " + std::to_string(i / 25 + 1) + ":" + std::to_string(i % 25 + 1));
    }
    const std::string pdf = dir.File("long.pdf");
    // An empty ignore list keeps every w-word. Hearing follows and is expected to start a page of
    // its own.
    TConcordancePrint report("Case", {BuildConcordance(data, {}), BuildConcordance(Hearing(), {"the", "a", "q"})});
    PrintToPdf(report, pdf);
    const int pages = test::PdfPages(pdf);
    ASSERT_GE(pages, 3);
    // In reading order, column after column: the words come back in order, page after page.
    std::vector<std::string> plain;
    // Reads each page on its own and stops before the last one. Only lines starting with "w" are
    // kept, and the last page is skipped because Hearing's "was" and "where" also start with w.
    for (int p = 1; p < pages; ++p) {
        const auto lines = Lines(
            test::RunProgram("/usr/bin/pdftotext", {"-f", std::to_string(p), "-l", std::to_string(p), pdf, "-"}).Out);
        for (const std::string &line : lines)
            if (line.size() > 1 && line[0] == 'w')
                plain.push_back(line);
    }
    EXPECT_EQ(plain, expected);
    const std::string last = test::PdfText(pdf, pages);
    EXPECT_NE(last.find("Transcript: Hearing"), std::string::npos);
    // The last page holds only Hearing: no entry of the long transcript, not even w399, reaches
    // it.
    EXPECT_EQ(last.find("w399"), std::string::npos);
}

TEST(ConcordancePrint, CliWritesTheConcordanceOfATranscriptOrOfTheCase)
{
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TTempDir dir;
    test::UseBuildInstallDir();
    const std::string caseFile = dir.File("c.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(caseFile));
        // Queues the answers for the import preview prompt before the two fixture files are
        // imported.
        dialogs.QueuePreviewAnswer(true, true);
        ASSERT_GT(
            ImportTranscripts(dm, {test::FixturePath("import/page_image.txt"), test::FixturePath("import/amicus.txt")}),
            0);
        dm.CloseCase();
    }
    const std::string one = dir.File("one.pdf");
    // --transcript limits the report to amicus. Without it, the second run covers both transcripts
    // in the case.
    auto r = test::RunProgram(test::CliPath(),
                              {"report", caseFile, "concordance", "--transcript", "amicus", "--pdf", one, "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string oneText = test::PdfText(one);
    EXPECT_NE(oneText.find("Transcript: amicus"), std::string::npos);
    EXPECT_EQ(oneText.find("Transcript: page_image"), std::string::npos);

    const std::string all = dir.File("all.pdf");
    r = test::RunProgram(test::CliPath(), {"report", caseFile, "concordance", "--pdf", all});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string allText = test::PdfText(all);
    EXPECT_NE(allText.find("Transcript: amicus"), std::string::npos);
    EXPECT_NE(allText.find("Transcript: page_image"), std::string::npos);

    r = test::RunProgram(test::CliPath(),
                         {"report", caseFile, "concordance", "--transcript", "nobody", "--pdf", dir.File("x.pdf")});
    // An unknown transcript name gives a nonzero exit and a message on stderr naming it.
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("There is no transcript named \"nobody\""), std::string::npos) << r.Err;
}

} // namespace
} // namespace lintara
