// The corrections the user makes in the import preview: every parse applies
// them, and an importer parses again from the text as it was loaded.
#include "import/UnitCode_ImportRegister.h"
#include "platform/UnitCode_StringUtils.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace lintara;

namespace {

std::unique_ptr<TTranscriptImportText> Importer(const std::string &text)
{
    TTranscriptImportText probe;
    probe.LoadFromBytes(text, "memory.txt");
    return CreateImporterFor(probe);
}

TTranscriptData Parsed(const std::string &text)
{
    auto imp = Importer(text);
    imp->Execute();
    return imp->Data();
}

// Pages of numbered lines "%2d   page P line L", a stamp row standing at
// stampRow (0: above line 1) holding the page number and page count.
std::string StampedPages(int pages, int stampRow = 0)
{
    std::string s;
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            s += "\f";
        for (int l = 0; l <= 25; ++l) {
            if (l == stampRow)
                s += FormatStr("   CONFIDENTIAL    Page %d of %d\n", p, pages);
            if (l > 0)
                s += FormatStr("%2d   page %d line %d\n", l, p, l);
        }
    }
    return s;
}

std::vector<std::string> LinesHolding(const TTranscriptData &d, const std::string &part)
{
    std::vector<std::string> out;
    for (int l = 0; l < d.LineCount(); ++l)
        if (d.LineText(l).find(part) != std::string::npos)
            out.push_back(d.LineText(l));
    return out;
}

std::vector<int> PageNumbers(const TTranscriptData &d)
{
    std::vector<int> out;
    for (int p = 0; p < d.PageCount(); ++p)
        out.push_back(d.PageNumOfPage(p));
    return out;
}

struct TParseResult {
    std::string ClassName;
    std::string Signature;
    int LinesPerPage = 0;
    int FirstPageNumber = 0;
    std::vector<std::string> Header;
    std::vector<std::string> Footer;
    std::vector<std::string> Anomalies;
    bool operator==(const TParseResult &) const = default;
};

TParseResult ResultOf(const TTranscriptImportText &imp)
{
    TParseResult r{imp.ClassName(),
                   imp.Signature(),
                   imp.LinesPerPage(),
                   imp.FirstPageNumber,
                   imp.HeaderLines,
                   imp.FooterLines,
                   {}};
    for (const TImportAnomaly &a : imp.ImportAnomalies())
        r.Anomalies.push_back(a.Text);
    return r;
}

std::vector<std::string> ImportFixtures()
{
    std::vector<std::string> files;
    for (const auto &dir : {"import", "import/reporters"})
        for (const auto &entry : std::filesystem::directory_iterator(test::FixturePath(dir)))
            if (entry.path().extension() == ".txt")
                files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(ImportChoices, EdgeRowKeyTreatsDigitRunsAndBlanksAlike)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Page 3 of 40", "Page # of #"},
        {"  Page  12   of\t40  ", "Page # of #"},
        {"A1B22-007", "A#B#-#"},
        {"CONFIDENTIAL", "CONFIDENTIAL"},
        {"confidential", "confidential"},
        {"", ""},
        {" \t ", ""},
    };
    for (const auto &[row, key] : cases)
        EXPECT_EQ(EdgeRowKey(row), key) << '"' << row << '"';

    const TEdgeRowMatcher matcher({"Page 1 of 9", "   ", ""});
    EXPECT_TRUE(matcher.Matches("      Page 14 of 120"));
    EXPECT_FALSE(matcher.Matches("Page 14 of 120 (sealed)"));
    EXPECT_FALSE(matcher.Matches("")) << "a blank edge row matches nothing";
    EXPECT_TRUE(TEdgeRowMatcher({" ", ""}).Empty());
}

// Every layout, parsed twice, gives the same transcript; an importer of the
// detected layout made from an executed one parses the text as loaded.
TEST(ImportChoices, EveryLayoutParsesAgainFromTheTextAsLoaded)
{
    std::set<std::string> layouts;
    for (const std::string &file : ImportFixtures()) {
        SCOPED_TRACE(file);
        auto imp = CreateImporter(file);
        imp->Execute();
        const TParseResult first = ResultOf(*imp);
        layouts.insert(first.ClassName);
        imp->Execute();
        EXPECT_EQ(ResultOf(*imp), first);

        auto again = CreateImporterOfLayout(*imp, "");
        again->Execute();
        EXPECT_EQ(ResultOf(*again), first);
        EXPECT_EQ(again->FileName(), imp->FileName());
        EXPECT_EQ(again->Data().Name(), imp->Data().Name());
    }
    EXPECT_EQ(layouts.size(), ImportLayoutChoices().size()) << "a fixture for every layout";
}

TEST(ImportChoices, EdgeRowsAreKeptOutOfEveryPageWhereverTheyStand)
{
    struct Case {
        const char *Name;
        int StampRow;
        std::vector<std::string> EdgeRows;
        size_t StampsLeft;
    };
    const Case cases[] = {
        {"the stamp above line 1, as printed on page 2", 0, {"CONFIDENTIAL    Page 2 of 3"}, 0},
        {"the stamp in the page, as typed", 12, {"  confidential page 1 of 3", "CONFIDENTIAL Page 7 of 7 "}, 0},
        {"no edge rows", 12, {}, 3},
        {"a blank edge row", 12, {"   "}, 3},
        {"another stamp", 12, {"SEALED Page 2 of 3"}, 3},
    };
    // Detection keeps a stamp repeated on every page out by itself.
    EXPECT_TRUE(LinesHolding(Parsed(StampedPages(3, 12)), "CONFIDENTIAL").empty());
    // One importer for each text, of a layout that keeps every row it does not
    // recognise, parsed again for each case: a row taken out comes back when
    // the choice no longer holds it.
    std::map<int, std::unique_ptr<TTranscriptImportText>> importers;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto &imp = importers[c.StampRow];
        if (!imp)
            imp = CreateImporterOfLayout(*Importer(StampedPages(3, c.StampRow)), "TTranscriptImportPageImage");
        imp->Choices.EdgeRows = c.EdgeRows;
        imp->Execute();
        const TTranscriptData &d = imp->Data();
        EXPECT_EQ(d.PageCount(), 3);
        EXPECT_EQ(LinesHolding(d, "CONFIDENTIAL").size(), c.StampsLeft);
        EXPECT_EQ(LinesHolding(d, "line").size(), 75u) << "no other row goes";
        if (c.StampsLeft == 0) {
            // Out of the lines, the rows above and below it close up.
            EXPECT_EQ(d.LineText(d.LineIndexOf(2, 12, true)), "page 2 line 12");
            EXPECT_EQ(d.LineText(d.LineIndexOf(2, 12, true) + 1), "page 2 line 13");
        }
    }
}

TEST(ImportChoices, ChosenLinesPerPageHoldsForEveryLayout)
{
    for (const std::string &file : ImportFixtures()) {
        SCOPED_TRACE(file);
        auto imp = CreateImporter(file);
        imp->Execute();
        const int found = imp->LinesPerPage();
        const int chosen = found + 5;
        imp->Choices.LinesPerPage = chosen;
        imp->Execute();
        EXPECT_EQ(imp->LinesPerPage(), chosen);
        // Pages are filled up to the chosen length; a layout read from the
        // printed numbers keeps the lines the page prints.
        const TTranscriptData &d = imp->Data();
        if (std::string(imp->ClassName()) != "TTranscriptImportInferred") {
            EXPECT_EQ(d.LineNumOf(d.LastLineOfPage(0)), chosen) << imp->ClassName();
        }
        imp->Choices.LinesPerPage = 0;
        imp->Execute();
        EXPECT_EQ(imp->LinesPerPage(), found);
    }
}

TEST(ImportChoices, ChosenLinesPerPageNumbersUnnumberedPagesByIt)
{
    // Unnumbered pages of 20 rows: the generic parse takes them as 25-line pages unless told.
    std::string text;
    for (int p = 1; p <= 3; ++p)
        for (int l = 1; l <= 20; ++l)
            text += FormatStr("%sPage %d row %d\n", p > 1 && l == 1 ? "\f" : "", p, l);
    auto imp = std::make_unique<TTranscriptImportText>();
    imp->LoadFromString(text);
    imp->Execute();
    EXPECT_EQ(imp->Data().LineNumOf(imp->Data().LastLineOfPage(0)), 25);
    imp->Choices.LinesPerPage = 20;
    imp->Execute();
    const TTranscriptData &d = imp->Data();
    ASSERT_EQ(d.PageCount(), 3);
    EXPECT_EQ(d.LastLineOfPage(0) - d.FirstLineOfPage(0) + 1, 20) << "no empty lines added";
    EXPECT_EQ(d.LineText(d.LineIndexOf(2, 20, true)), "Page 2 row 20");
}

TEST(ImportChoices, LeftOutPagesGoAndTheOthersKeepTheirNumbers)
{
    auto imp = Importer(StampedPages(4));
    imp->Choices.LeftOutPages = {1, 3};
    imp->Execute();
    const TTranscriptData &d = imp->Data();
    EXPECT_EQ(PageNumbers(d), (std::vector<int>{2, 4}));
    EXPECT_EQ(LinesHolding(d, "page 1 ").size(), 0u);
    EXPECT_EQ(LinesHolding(d, "page 3 ").size(), 0u);
    EXPECT_EQ(LinesHolding(d, "page 4 ").size(), 25u);
    EXPECT_EQ(imp->FirstPageNumber, 1);
    EXPECT_EQ(imp->PageSpan(), 4);

    // Renumbering moves the left-out pages with the others; a new parse, which
    // numbers the pages afresh, leaves out the same pages of the text.
    imp->SetFirstPageNumber(10);
    EXPECT_EQ(PageNumbers(d), (std::vector<int>{11, 13}));
    EXPECT_EQ(imp->Choices.LeftOutPages, (std::vector<int>{10, 12}));
    imp->Execute();
    EXPECT_EQ(imp->FirstPageNumber, 1);
    EXPECT_EQ(PageNumbers(d), (std::vector<int>{2, 4}));
    EXPECT_EQ(imp->Choices.LeftOutPages, (std::vector<int>{1, 3}));

    // The largest page number counts the gaps.
    imp->SetFirstPageNumber(32767 - 3);
    EXPECT_FALSE(imp->IsPageNumberOverflow());
    imp->SetFirstPageNumber(32767 - 2);
    EXPECT_TRUE(imp->IsPageNumberOverflow());

    // A page the parse no longer makes is dropped from the choice.
    imp->Choices.LeftOutPages.push_back(32767 + 10);
    imp->Execute();
    EXPECT_EQ(imp->Choices.LeftOutPages, (std::vector<int>{1, 3}));
}

TEST(ImportChoices, LeftOutPagesTakeTheirAnomaliesWithThem)
{
    auto imp = CreateImporter(test::FixturePath("import/page_image_7_3_4.txt"));
    imp->Execute();
    const int pageCount = imp->PageCount();
    std::set<int> pages;
    for (const TImportAnomaly &a : imp->ImportAnomalies())
        pages.insert(a.Page);
    ASSERT_FALSE(pages.empty());
    imp->Choices.LeftOutPages.assign(pages.begin(), pages.end());
    imp->Execute();
    EXPECT_TRUE(imp->ImportAnomalies().empty());
    EXPECT_EQ(imp->PageCount(), pageCount - static_cast<int>(pages.size()));
}

TEST(ImportChoices, AnImporterOfAnotherLayoutCarriesTheTextNameAndChoices)
{
    auto imp = Importer(StampedPages(3));
    imp->Data().SetName("Smith, Vol. 2");
    imp->Data().SetTranscriptID(77);
    imp->Choices.LeftOutPages = {2};
    imp->Choices.EdgeRows = {"CONFIDENTIAL Page 1 of 3"};
    imp->Execute();
    const std::string signature = imp->Signature();
    imp->SetFirstPageNumber(5);

    auto old = CreateImporterOfLayout(*imp, "TTrancriptImportOld");
    EXPECT_STREQ(old->ClassName(), "TTrancriptImportOld");
    EXPECT_EQ(old->Choices.Layout, "TTrancriptImportOld");
    EXPECT_EQ(old->Choices.EdgeRows, imp->Choices.EdgeRows);
    old->Execute();
    EXPECT_EQ(old->GetFormatName(), "Unrecognized Format");
    EXPECT_EQ(old->Data().Name(), "Smith, Vol. 2");
    EXPECT_EQ(old->Data().TranscriptID(), 77);
    EXPECT_EQ(old->PageCount(), 2) << "the second page left out";
    EXPECT_TRUE(LinesHolding(old->Data(), "CONFIDENTIAL").empty());

    // Back to the layout detection chose, as it first was; the first importer is untouched.
    auto automatic = CreateImporterOfLayout(*old, "");
    EXPECT_EQ(automatic->ClassName(), std::string(imp->ClassName()));
    EXPECT_EQ(automatic->Choices.Layout, "");
    automatic->Execute();
    automatic->SetFirstPageNumber(5);
    EXPECT_EQ(automatic->Signature(), imp->Signature());
    imp->SetFirstPageNumber(1);
    EXPECT_EQ(imp->Signature(), signature);

    try {
        CreateImporterOfLayout(*imp, "TNoSuchLayout");
        ADD_FAILURE() << "an unknown layout was made";
    } catch (const EImportError &e) {
        EXPECT_EQ(std::string(e.what()), "There is no import layout named \"TNoSuchLayout\".");
    }
}

TEST(ImportChoices, LayoutChoicesAreTheRegisteredLayoutsByFormatName)
{
    const std::vector<TImportLayout> choices = ImportLayoutChoices();
    // The registered layouts, then the one inferred from the pages.
    ASSERT_EQ(choices.size(), ImportLayouts().size() + 1);
    EXPECT_EQ(choices.back().ClassName, "TTranscriptImportInferred");
    std::set<std::string> names;
    for (const TImportLayout &layout : choices) {
        EXPECT_EQ(layout.Create()->GetFormatName(), layout.FormatName);
        EXPECT_FALSE(layout.FormatName.empty());
        names.insert(layout.FormatName);
    }
    EXPECT_EQ(names.size(), choices.size()) << "each told apart by its name";
}
