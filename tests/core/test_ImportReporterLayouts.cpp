// Reporters' files without form feeds whose pages are marked by a
// page-number row, with wide right-aligned line numbers or none at all. Every
// fixture carries the page and line of each of its rows in a .expected file.
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_TranscriptImportPageNumberRows.h"
#include "platform/UnitCode_StringUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>
#include <sstream>

using namespace lintara;

namespace {

struct TExpected {
    int LinesPerPage = 0;
    int PageCount = 0;
    int FirstPageNumber = 0;
    // page, line-number text, text
    std::vector<std::tuple<int, std::string, std::string>> Lines;
};

TExpected ReadExpected(const std::string &path)
{
    TExpected e;
    std::ifstream in(path);
    std::string row;
    auto field = [](const std::string &r, size_t k) {
        size_t b = 0;
        for (size_t i = 0; i < k; ++i)
            b = r.find('\t', b) + 1;
        const size_t t = r.find('\t', b);
        return r.substr(b, t == std::string::npos ? std::string::npos : t - b);
    };
    while (std::getline(in, row)) {
        const std::string key = field(row, 0);
        if (key == "linesPerPage")
            e.LinesPerPage = std::stoi(field(row, 1));
        else if (key == "pageCount")
            e.PageCount = std::stoi(field(row, 1));
        else if (key == "firstPageNumber")
            e.FirstPageNumber = std::stoi(field(row, 1));
        else
            e.Lines.emplace_back(std::stoi(key), field(row, 1), field(row, 2));
    }
    return e;
}

std::string Fixture(const std::string &name)
{
    return test::FixturePath("import/reporters/" + name);
}

class ReporterLayout : public ::testing::TestWithParam<const char *> {};

} // namespace

TEST_P(ReporterLayout, EveryRowLandsOnTheReportersPageAndLine)
{
    const std::string name = GetParam();
    const TExpected expected = ReadExpected(Fixture(name + ".expected"));
    ASSERT_GT(expected.Lines.size(), 0u);
    auto importer = CreateImporter(Fixture(name + ".txt"));
    importer->Execute();
    const TTranscriptData &d = importer->Data();
    EXPECT_STREQ(importer->ClassName(), "TTranscriptImportPageNumberRows");
    EXPECT_EQ(importer->LinesPerPage(), expected.LinesPerPage);
    EXPECT_EQ(importer->PageCount(), expected.PageCount);
    EXPECT_EQ(importer->FirstPageNumber, expected.FirstPageNumber);
    ASSERT_EQ(d.LineCount(), static_cast<int>(expected.Lines.size()));
    for (int l = 0; l < d.LineCount(); ++l) {
        const auto &[page, num, text] = expected.Lines[static_cast<size_t>(l)];
        EXPECT_EQ(d.PageNumOfLine(l), page) << "line " << l << ": " << text;
        EXPECT_EQ(d.LineNumText(l), num) << "line " << l << ": " << text;
        EXPECT_EQ(d.LineText(l), text) << "line " << l;
    }
}

INSTANTIATE_TEST_SUITE_P(Reporters, ReporterLayout,
                         ::testing::Values("wide_field_top_left", "wide_field_bottom_right", "wide_field_top_right",
                                           "overflow_words", "continuation_rows", "no_numbers_top_right",
                                           "no_numbers_stray_mark"));

TEST(ReporterLayoutRows, PageNumberAndLineNumberRowsAreToldApart)
{
    struct TCase {
        const char *Row;
        int PageNumber;
    };
    const TCase cases[] = {
        {"112", 112},
        {"  9", 9},
        {"                                                          41", 41},
        {"                                                   \xE2\x96\xA0 9", 9}, // a stray mark before it
        {"        17", 0},                                                        // a line number's place
        {"   12", 0},
        {"12 angry men", 0},
        {"0", 0},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TTranscriptImportPageNumberRows::PageNumberOfRow(c.Row), c.PageNumber) << c.Row;

    size_t textStart = 0;
    EXPECT_EQ(TTranscriptImportPageNumberRows::LineNumberOfRow("        17          THE CLERK:", 10, textStart), 17);
    EXPECT_EQ(textStart, 20u);
    EXPECT_EQ(TTranscriptImportPageNumberRows::LineNumberOfRow("         3", 10, textStart), 3);
    EXPECT_EQ(TTranscriptImportPageNumberRows::LineNumberOfRow("        17 THE CLERK:", 10, textStart), 0);
    EXPECT_EQ(TTranscriptImportPageNumberRows::LineNumberOfRow("       17", 10, textStart), 0);
}

TEST(ReporterLayoutRows, NarrowNumbersAndPlainProseAreLeftToTheOtherLayouts)
{
    // The layouts that took these files before keep them.
    const std::pair<const char *, const char *> files[] = {
        {"import/page_image_no_ff.txt", "TTranscriptImportPageImageNoPageBreaks"},
        {"import/page_image_no_ff_no_nums.txt", "TTranscriptImportPageImageNoPageBreaksNoLineNums"},
        {"import/fallback.txt", "TTrancriptImportOld"},
        {"import/fallback_numbered.txt", "TTrancriptImportOld"},
    };
    for (const auto &[file, layout] : files) {
        auto importer = CreateImporter(test::FixturePath(file));
        EXPECT_STREQ(importer->ClassName(), layout) << file;
    }
}

TEST(ImportAnomalies, UnsureRowsAndPagesAreListed)
{
    // Rows above the first page number, a page out of sequence, a long page and
    // a line-number jump.
    std::string text = "           SESSION\n\n";
    auto page = [&](int number, int lines, int skip) {
        text += std::string(60, ' ') + std::to_string(number) + "\n\n";
        for (int n = 1; n <= lines; ++n) {
            if (n == skip)
                continue;
            text += FormatStr("%10d          the clerk will call the roll %d\n\n", n, n);
        }
    };
    page(3, 25, 0);
    page(4, 25, 0);
    page(9, 25, 0);
    page(6, 28, 0);
    page(7, 25, 12);
    TTranscriptImportText probe;
    probe.LoadFromBytes(text, "anomalies.txt");
    auto importer = CreateImporterFor(probe);
    ASSERT_STREQ(importer->ClassName(), "TTranscriptImportPageNumberRows");
    importer->Execute();
    EXPECT_EQ(importer->FirstPageNumber, 3);
    std::vector<std::pair<std::string, int>> found;
    for (const TImportAnomaly &a : importer->ImportAnomalies())
        found.emplace_back(AnomalyKindName(a.Kind), a.Page);
    EXPECT_EQ(found, (std::vector<std::pair<std::string, int>>{
                         {"unplacedRow", 3}, {"pageNumber", 5}, {"pageLength", 6}, {"lineNumberJump", 7}}));
}

TEST(ImportAnomalies, DryRunJsonListsThem)
{
    auto r = test::RunProgram(test::CliPath(), {"import", "--dry-run", "--json", Fixture("no_numbers_top_right.txt"),
                                                test::FixturePath("import/amicus.txt")});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), 2u);
    ASSERT_EQ(j[0]["anomalies"].size(), 2u);
    EXPECT_EQ(j[0]["anomalies"][0]["kind"], "unplacedRow");
    EXPECT_EQ(j[0]["anomalies"][0]["page"], 45);
    EXPECT_NE(j[0]["anomalies"][0]["text"].get<std::string>().find("SESSION"), std::string::npos);
    EXPECT_TRUE(j[1]["anomalies"].empty());
}

namespace {

// Single-spaced pages separated by form feeds, numbered 1..25 in the first two
// columns. head: an extra first row per page ("" for none); long: a page whose
// line 5 runs past column 70.
std::unique_ptr<TTranscriptImportText> FormFeedPages(const std::vector<std::string> &heads, int longPage = -1,
                                                     bool emptyLineOne = false)
{
    std::string text;
    for (size_t p = 0; p < heads.size(); ++p) {
        if (p > 0)
            text += "\f\n";
        if (!heads[p].empty())
            text += heads[p] + "\n";
        for (int n = 1; n <= 25; ++n) {
            std::string row = FormatStr("%2d", n);
            if (n == 1 && emptyLineOne) {
                text += row + "\n";
                continue;
            }
            row += FormatStr("  Q. Where was the truck on line %d?", n);
            if (static_cast<int>(p) == longPage && n == 5)
                row += " The driver said it stood at the loading dock until noon that day.";
            text += row + "\n";
        }
    }
    TTranscriptImportText probe;
    probe.LoadFromBytes(text, "pages.txt");
    auto importer = CreateImporterFor(probe);
    importer->Execute();
    return importer;
}

} // namespace

// The three readings of the generic analysis that hurt real files.
TEST(ReporterLayoutReadings, AnEmptyLineOneOnFewPagesIsNotAPageNumber)
{
    auto imp = FormFeedPages({"", "", ""}, -1, true);
    ASSERT_STREQ(imp->ClassName(), "TTranscriptImportASCIICompressed");
    const TTranscriptData &d = imp->Data();
    EXPECT_EQ(imp->PageCount(), 3);
    EXPECT_EQ(imp->LinesPerPage(), 25);
    EXPECT_EQ(imp->FirstPageNumber, 1);
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(d.LastLineOfPage(p) - d.FirstLineOfPage(p) + 1, 25);
        EXPECT_EQ(d.LineNumText(d.FirstLineOfPage(p)), "1");
        EXPECT_EQ(d.LineText(d.FirstLineOfPage(p) + 1), "Q. Where was the truck on line 2?");
    }
}

TEST(ReporterLayoutReadings, ALongLineKeepsTheLineNumbersOutOfTheText)
{
    auto imp = FormFeedPages({"", "", "", ""}, 1);
    const TTranscriptData &d = imp->Data();
    ASSERT_EQ(imp->PageCount(), 4);
    const int first = d.FirstLineOfPage(1);
    EXPECT_EQ(d.LineText(first), "Q. Where was the truck on line 1?");
    EXPECT_EQ(d.LineText(first + 4).substr(0, 34), "Q. Where was the truck on line 5? ");
    EXPECT_EQ(d.LineNumText(first + 5), "") << "the rest of the long line is wrapped under it";
    EXPECT_EQ(d.LineText(first + 6), "Q. Where was the truck on line 6?");
}

TEST(ReporterLayoutReadings, PageNumbersOnTwoOfFivePagesAreStillPageNumbers)
{
    auto imp = FormFeedPages({"", "", "13", "14", ""});
    const TTranscriptData &d = imp->Data();
    EXPECT_EQ(imp->PageNumberPosition, pnpTop);
    EXPECT_EQ(imp->FirstPageNumber, 11);
    ASSERT_EQ(imp->PageCount(), 5);
    for (int p = 0; p < 5; ++p)
        EXPECT_EQ(d.LineText(d.FirstLineOfPage(p)), "Q. Where was the truck on line 1?") << "page " << p;
}

TEST(ReporterLayoutRows, DamagedFilesStillGiveWholePages)
{
    // Rows dropped, doubled or shifted at random: whatever layout takes the
    // result, every line lands on a page and the page table stays whole.
    std::mt19937 random(13);
    for (const char *name : {"wide_field_top_left", "overflow_words", "continuation_rows", "no_numbers_stray_mark"}) {
        const std::vector<std::string> rows = SplitString(test::ReadFile(Fixture(std::string(name) + ".txt")), '\n');
        for (int round = 0; round < 40; ++round) {
            std::string text;
            for (const std::string &row : rows) {
                const unsigned pick = random() % 40;
                if (pick == 0)
                    continue;
                text += (pick == 1 ? "   " : "") + row + "\n";
                if (pick == 2)
                    text += row + "\n";
            }
            TTranscriptImportText probe;
            probe.LoadFromBytes(text, "damaged.txt");
            auto importer = CreateImporterFor(probe);
            ASSERT_NO_THROW(importer->Execute()) << name << " round " << round;
            const TTranscriptData &d = importer->Data();
            ASSERT_GE(d.PageCount(), 1);
            EXPECT_EQ(d.LastLineOfPage(d.PageCount() - 1), d.LineCount() - 1);
            for (int p = 1; p < d.PageCount(); ++p)
                EXPECT_EQ(d.PageNumOfPage(p), d.PageNumOfPage(p - 1) + 1);
            for (const TImportAnomaly &a : importer->ImportAnomalies())
                EXPECT_GE(d.PageIndexOfPageNum(a.Page), 0) << a.Text;
        }
    }
}
