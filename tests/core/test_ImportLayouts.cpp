// Each court-reporter layout, detected and parsed from a small fixture file.
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_TranscriptImportAmicus.h"
#include "import/UnitCode_TranscriptImportCompressFormatted.h"
#include "import/UnitCode_TranscriptImportSummation.h"
#include "import/UnitCode_TranscriptImportSummationWithPF.h"
#include "platform/UnitCode_StringUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lintara;

namespace {

std::string Fixture(const std::string &name)
{
    return test::FixturePath("import/" + name);
}

std::unique_ptr<TTranscriptImportText> ParseFixture(const std::string &name)
{
    auto importer = CreateImporter(Fixture(name));
    importer->Execute();
    return importer;
}

std::unique_ptr<TTranscriptImportText> ProbeOf(const std::string &text)
{
    auto probe = std::make_unique<TTranscriptImportText>();
    probe->LoadFromBytes(text, "memory.txt");
    return probe;
}

std::unique_ptr<TTranscriptImportText> LoadProbe(const std::string &name)
{
    auto probe = std::make_unique<TTranscriptImportText>();
    probe->LoadFromFile(Fixture(name));
    return probe;
}

// The page number and line-number text of every line of a page, checked to run 1..n.
void ExpectPageNumbered(const TTranscriptData &d, int page, int lines)
{
    const int first = d.FirstLineOfPage(page);
    ASSERT_EQ(d.LastLineOfPage(page) - first + 1, lines) << "page " << page;
    for (int l = 0; l < lines; ++l)
        EXPECT_EQ(d.LineNumText(first + l), std::to_string(l + 1)) << "page " << page << " line " << l;
}

std::string Sentence(int p, int l)
{
    static const char *words[] = {"the",     "witness", "said",   "that",   "truck", "arrived", "at",
                                  "loading", "dock",    "before", "noon",   "and",   "invoice", "was",
                                  "signed",  "by",      "driver", "ledger", "shows", "payment"};
    std::string s;
    for (int k = 0; k < 5 + (p + l) % 6; ++k) {
        if (k)
            s += ' ';
        s += words[(p * 7 + l * 3 + k) % 20];
    }
    s[0] = UpCaseAscii(s[0]);
    return std::string(l % 2 ? "Q. " : "A. ") + s + ".";
}

} // namespace

TEST(ImportRegister, DetectionOrderIsByPriorityThenClassName)
{
    std::vector<std::string> names;
    for (const auto &layout : ImportDetectionOrder())
        names.push_back(layout.ClassName);
    EXPECT_EQ(names,
              (std::vector<std::string>{"TTranscriptImportAmicus", "TTranscriptImportSummation",
                                        "TTranscriptImportSummationWithPF", "TTranscriptImportASCIICompressed",
                                        "TTranscriptImportCompressFormatted", "TTranscriptImportPageImage",
                                        "TTranscriptImportPageNumberRows", "TTranscriptImportPageImageNoPageBreaks",
                                        "TTranscriptImportPageImageNoPageBreaksNoLineNums", "TTrancriptImportOld"}));
}

TEST(ImportLayouts, EachFixtureIsDetectedAndParsed)
{
    struct {
        const char *file;
        const char *format;
        int linesPerPage, pages, firstPage, lines;
    } cases[] = {
        {"amicus.txt", "AMICUS Format", 25, 3, 1, 75},
        {"amicus_one_blank_field.txt", "AMICUS Format", 25, 2, 1, 51},
        {"summation.txt", "Summation Format", 25, 3, 1, 75},
        {"summation_pf.txt", "Summation Format - Form Feeds", 25, 3, 1, 75},
        {"ascii_compressed.txt", "ASCII Compressed Format - Form Feeds", 25, 3, 41, 75},
        {"compress_formatted.txt", "ASCII Compressed Format - No Form Feeds", 25, 3, 99, 75},
        {"page_image.txt", "Page Image Format - Page Feeds", 25, 3, 10, 75},
        {"page_image_7_3_4.txt", "Page Image Format - Page Feeds", 25, 3, 2, 75},
        {"page_image_plain.txt", "Page Image Format - Page Feeds", 25, 3, 1, 75},
        {"page_image_no_ff.txt", "Page Image Format - No Page Feeds", 25, 4, 21, 100},
        {"page_image_no_ff_no_nums.txt", "Page Image Format - No Page Feeds, No Line Numbers", 28, 4, 1, 112},
        {"fallback.txt", "Unrecognized Format", 25, 3, 1, 75},
        {"fallback_numbered.txt", "Unrecognized Format", 25, 3, 1, 75},
        // Detection answers no for these, and they fall through to the fallback.
        // Line 5 is not printed: the printed numbers hold rather than being renumbered by position.
        {"amicus_jump_4_to_6.txt", "Inferred from the pages", 25, 2, 1, 49},
        // Its printed line numbers hold, with unnumbered rows between them.
        {"amicus_two_blank_fields.txt", "Inferred from the pages", 25, 2, 1, 52},
        {"amicus_long_pages.txt", "Unrecognized Format", 25, 4, 1, 100},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        auto imp = ParseFixture(c.file);
        EXPECT_EQ(imp->GetFormatName(), c.format);
        EXPECT_EQ(imp->LinesPerPage(), c.linesPerPage);
        EXPECT_EQ(imp->PageCount(), c.pages);
        EXPECT_EQ(imp->FirstPageNumber, c.firstPage);
        EXPECT_EQ(imp->Data().FirstPageNum(), c.firstPage);
        EXPECT_EQ(imp->Data().LineCount(), c.lines);
        EXPECT_EQ(imp->Data().LastPageNum(), c.firstPage + c.pages - 1);
    }
}

TEST(ImportLayouts, FormattedLayoutsGiveTheReportersPagesAndLines)
{
    for (const char *file :
         {"amicus.txt", "summation.txt", "summation_pf.txt", "compress_formatted.txt", "ascii_compressed.txt"}) {
        SCOPED_TRACE(file);
        auto imp = ParseFixture(file);
        const TTranscriptData &d = imp->Data();
        for (int p = 0; p < 3; ++p)
            ExpectPageNumbered(d, p, 25);
        // The page-number line is not text, and the text starts after the number field.
        const int pageNum = d.FirstPageNum();
        EXPECT_EQ(d.LineText(0), Sentence(pageNum, 1));
        EXPECT_EQ(d.LineText(26), Sentence(pageNum + 1, 2));
    }

    // A line with a blank number field stays as a continuation line.
    auto imp = ParseFixture("amicus_one_blank_field.txt");
    EXPECT_EQ(imp->Data().LineText(5), "continued text");
    EXPECT_EQ(imp->Data().LineNumText(5), "");
    EXPECT_EQ(imp->Data().LineNumText(6), "6");
}

TEST(ImportLayouts, FormattedDetectionRejectsGapsJumpsAndLongPages)
{
    TTranscriptImportAmicus amicus;
    EXPECT_TRUE(amicus.CanImport(*LoadProbe("amicus.txt")));
    EXPECT_FALSE(amicus.CanImport(*LoadProbe("amicus_jump_4_to_6.txt")));
    EXPECT_TRUE(amicus.CanImport(*LoadProbe("amicus_one_blank_field.txt")));
    EXPECT_FALSE(amicus.CanImport(*LoadProbe("amicus_two_blank_fields.txt")));
    EXPECT_FALSE(amicus.CanImport(*LoadProbe("summation.txt")));
    TTranscriptImportSummation summation;
    EXPECT_FALSE(summation.CanImport(*LoadProbe("amicus.txt")));

    // Page-number lines each followed by 95 numbered lines: too long a page for
    // each of the four formatted layouts.
    auto longPage = [](const char *pageLine, bool leadingBlank, bool formFeed) {
        std::string s;
        for (int page = 1; page <= 2; ++page) {
            s += std::string(formFeed && page > 1 ? "\f" : "") + FormatStr(pageLine, page) + "\n";
            for (int l = 1; l <= 95; ++l)
                s += FormatStr("%s%2d   %s\n", leadingBlank ? " " : "", l, Sentence(page, l).c_str());
        }
        return s;
    };
    EXPECT_FALSE(TTranscriptImportAmicus().CanImport(*ProbeOf(longPage("%04d", false, false))));
    EXPECT_FALSE(TTranscriptImportSummation().CanImport(*ProbeOf(longPage("%05d", true, false))));
    EXPECT_FALSE(TTranscriptImportCompressFormatted().CanImport(*ProbeOf(longPage("%d", true, false))));
    // With form feeds the segment is too long for the form-feed layout's precondition too.
    EXPECT_FALSE(TTranscriptImportSummationWithPF().CanImport(*ProbeOf(longPage("%05d", true, true))));
    // The same shapes with 25-line pages are taken.
    auto normal = [](const char *pageLine, bool leadingBlank) {
        std::string s;
        for (int page = 1; page <= 3; ++page) {
            s += FormatStr(pageLine, page) + "\n";
            for (int l = 1; l <= 25; ++l)
                s += FormatStr("%s%2d   %s\n", leadingBlank ? " " : "", l, Sentence(page, l).c_str());
        }
        return s;
    };
    EXPECT_TRUE(TTranscriptImportSummation().CanImport(*ProbeOf(normal("%05d", true))));
    EXPECT_TRUE(TTranscriptImportCompressFormatted().CanImport(*ProbeOf(normal("%d", true))));
}

TEST(ImportLayouts, PageNumbersGiveTheFirstPageNumber)
{
    // 10, 11, 12 give 10; 7, 3, 4 give 2 (the pair 3, 4 stands at index 1).
    EXPECT_EQ(ParseFixture("page_image.txt")->FirstPageNumber, 10);
    EXPECT_EQ(ParseFixture("page_image_7_3_4.txt")->FirstPageNumber, 2);

    // Page numbers that run out of order give 1.
    auto imp = ParseFixture("page_image_7_3_4.txt");
    EXPECT_EQ(imp->PageNumberPosition, 1);
}

TEST(ImportLayouts, RepeatedHeaderAndFooterAreRemoved)
{
    auto imp = ParseFixture("page_image.txt");
    ASSERT_EQ(imp->HeaderLines.size(), 1u);
    EXPECT_EQ(Trim(imp->HeaderLines[0]), "DEPOSITION OF JANE SMITH");
    ASSERT_EQ(imp->FooterLines.size(), 1u);
    EXPECT_EQ(Trim(imp->FooterLines[0]), "HARBOR COURT REPORTING  (555) 010-4477");
    const TTranscriptData &d = imp->Data();
    for (int l = 0; l < d.LineCount(); ++l) {
        EXPECT_EQ(d.LineText(l).find("JANE SMITH"), std::string::npos) << l;
        EXPECT_EQ(d.LineText(l).find("HARBOR"), std::string::npos) << l;
    }
    for (int p = 0; p < 3; ++p)
        ExpectPageNumbered(d, p, 25);
    EXPECT_EQ(d.LineText(25), Sentence(11, 1));
}

TEST(ImportLayouts, DoubleSpacedPageImagesKeepTheirNumbering)
{
    // Form feeds every 50 lines and nothing else: half the page length per page.
    auto plain = ParseFixture("page_image_plain.txt");
    for (int p = 0; p < 3; ++p)
        ExpectPageNumbered(plain->Data(), p, 25);
    EXPECT_EQ(plain->Data().LineText(0), Sentence(1, 1));
    EXPECT_EQ(plain->Data().LineText(24), Sentence(1, 25));

    // Without form feeds: a page starts above each line 1, at its page number.
    auto noFF = ParseFixture("page_image_no_ff.txt");
    const TTranscriptData &d = noFF->Data();
    for (int p = 0; p < 4; ++p) {
        ExpectPageNumbered(d, p, 25);
        EXPECT_EQ(d.PageNumOfPage(p), 21 + p);
        EXPECT_EQ(d.LineText(d.FirstLineOfPage(p)), Sentence(p + 1, 1));
    }
}

TEST(ImportLayouts, BlankRunsSplitPagesWithoutFormFeedsOrNumbers)
{
    auto imp = ParseFixture("page_image_no_ff_no_nums.txt");
    const TTranscriptData &d = imp->Data();
    ASSERT_EQ(d.PageCount(), 4);
    for (int p = 0; p < 4; ++p) {
        // Each page starts with its first sentence and ends with its last one.
        EXPECT_EQ(d.LineText(d.FirstLineOfPage(p)), Sentence(p + 1, 1));
        bool lastFound = false;
        for (int l = d.FirstLineOfPage(p); l <= d.LastLineOfPage(p); ++l)
            lastFound = lastFound || d.LineText(l) == Sentence(p + 1, 25);
        EXPECT_TRUE(lastFound) << "page " << p;
    }
}

TEST(ImportLayouts, FallbackMakesPagesOf25Lines)
{
    // Prose: empty lines dropped, 60 lines become pages of 25, 25 and 10 (padded).
    auto prose = ParseFixture("fallback.txt");
    const TTranscriptData &d = prose->Data();
    for (int p = 0; p < 3; ++p)
        ExpectPageNumbered(d, p, 25);
    EXPECT_EQ(d.LineText(0), Sentence(3, 1));
    EXPECT_EQ(d.LineText(10), Sentence(3, 11)); // the empty line after line 10 is gone
    EXPECT_EQ(d.LineText(59), Sentence(3, 60));
    EXPECT_EQ(d.LineText(60), "");

    // Numbers that already run 1 to 25 are kept and cut from the text; the
    // "Q. " of the prose above is not taken for a number area.
    auto numbered = ParseFixture("fallback_numbered.txt");
    const TTranscriptData &n = numbered->Data();
    for (int p = 0; p < 3; ++p)
        ExpectPageNumbered(n, p, 25);
    EXPECT_EQ(n.LineText(30), Sentence(2, 6));
}

TEST(ImportLayouts, SameFileGivesTheSameSignature)
{
    for (const char *file : {"amicus.txt", "page_image.txt", "fallback.txt"}) {
        SCOPED_TRACE(file);
        auto a = ParseFixture(file);
        auto b = ParseFixture(file);
        EXPECT_EQ(a->Signature(), b->Signature());
        const std::string before = b->Signature();
        b->SetFirstPageNumber(b->FirstPageNumber + 5);
        EXPECT_NE(b->Signature(), before);
        EXPECT_EQ(b->Data().FirstPageNum(), a->FirstPageNumber + 5);
    }
}
