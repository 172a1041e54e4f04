// The reports rendered headless: PDFs read back with poppler-utils, the pages
// the engine recorded, the print dialog, the preview and the mail output.
#include "tests/ui/UiTestMain.h"

#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_HighlightFacts.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_Settings.h"
#include "print/UnitComp_HighlightsPrint.h"
#include "print/UnitComp_ListPrint.h"
#include "print/UnitComp_RenderPDF.h"
#include "print/UnitComp_TranscriptPrint.h"
#include "print/UnitForm_PrintDlg.h"
#include "print/UnitForm_PrintPreview.h"
#include "print/UnitForm_PrintStatus.h"
#include "search/UnitCode_SearchResults.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/ReportSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

namespace lintara {
namespace {

using test::PdfPages;
using test::PdfText;
using test::RunProgram;
using test::TFakeMail;
using test::TTempDir;

// A transcript of pages × lines, every line numbered, texts "p<page> l<line> ...".
TTranscriptData MakeTranscript(int pages, int linesPerPage, const std::string &name = "Smith, John - Deposition")
{
    // Each page adds its lines, then AddPage gets the index of its last line and its number: with
    // 25 lines a page, page 1 ends at index 24 and page 2 at 49. ID 11 is the one the hit fixtures
    // use.
    TTranscriptData data;
    data.SetName(name);
    data.SetTranscriptID(11);
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= linesPerPage; ++l)
            data.AddLine("p" + std::to_string(p) + " l" + std::to_string(l) + " Q. Where were you on the night?",
                         std::to_string(l));
        data.AddPage(data.LineCount() - 1, p);
    }
    return data;
}

// The font sizes of the texts drawn on a recorded page, by text.
std::map<QString, double> TextSizes(const TRecordedPage &page)
{
    // Keyed by text: when the same text is drawn more than once on a page, the last size drawn
    // wins.
    std::map<QString, double> sizes;
    for (const auto &op : page.Ops)
        if (op.Kind == TPageOp::TKind::Text)
            sizes[op.Text] = op.Font.pointSizeF();
    return sizes;
}

std::string ReportsDir()
{
    // Under the build directory rather than a temporary one, so the files stay for a person to
    // open; created on every call.
    std::string dir = test::BuildDir() + "/reports";
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(TranscriptPrint, RowFontFollowsRowCountAndFrameHoldsNumbers)
{
    TScriptedUserInterface ui;
    // 25 numbered lines are 50 rows (540 / 50 = 10.8 pt); 30 lines are 60 rows at 9 pt.
    for (const auto &[lines, size] : std::vector<std::pair<int, double>>{{25, 10.8}, {30, 9.0}, {10, 10.8}}) {
        SCOPED_TRACE(lines);
        TTranscriptData data = MakeTranscript(2, lines);
        TTranscriptPrint report(data);
        ASSERT_TRUE(report.Generate());
        // The second page is the one measured.
        const auto &pages = report.LastReport().Pages;
        ASSERT_EQ(pages.size(), 2u);
        const auto sizes = TextSizes(pages[1]);
        EXPECT_DOUBLE_EQ(sizes.at(QStringLiteral("p2 l1 Q. Where were you on the night?")), size);
        // The line number text of the last row, for example "25", shares the row size.
        EXPECT_DOUBLE_EQ(sizes.at(QString::number(lines)), size);
        // The first op of a page is its page number, at a fixed 12 pt and right-justified whatever
        // the row size.
        const TPageOp &pageNumber = pages[1].Ops.front();
        EXPECT_EQ(pageNumber.Text, QStringLiteral("2"));
        EXPECT_DOUBLE_EQ(pageNumber.Font.pointSizeF(), 12);
        EXPECT_EQ(pageNumber.Justify, TPrintJustify::Right);
    }
    // The scripted interface records every message; none may appear.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(TranscriptPrint, PageRangesSelectPagesOfThePdf)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    TTranscriptData data = MakeTranscript(12, 25);
    struct TCase {
        const char *Range;
        std::vector<int> Pages;
    };
    for (const TCase &c : std::vector<TCase>{{"3, 5 - 7", {3, 5, 6, 7}},
                                             {"O", {1, 3, 5, 7, 9, 11}},
                                             {"E", {2, 4, 6, 8, 10, 12}},
                                             {"A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
        SCOPED_TRACE(c.Range);
        // The first character of each range ("3", "O", "E", "A") keeps the files apart.
        const std::string file = dir.File(std::string("range-") + c.Range[0] + ".pdf");
        TTranscriptPrint report(data);
        // No status window, so nothing else opens during the loop.
        report.ShowStatusWindow = false;
        report.PrintPages(TPrintDestination::PdfFile, c.Range, QString::fromStdString(file));
        // One PDF page per listed page: "3, 5 - 7" prints 4, odd and even 6 each, all 12.
        ASSERT_EQ(PdfPages(file), static_cast<int>(c.Pages.size()));
        for (size_t i = 0; i < c.Pages.size(); ++i) {
            const std::string text = PdfText(file, static_cast<int>(i) + 1);
            // PDF page i+1 must hold printed page c.Pages[i], found by its last line: for "3, 5 -
            // 7" the second PDF page contains "p5 l25 Q. Where".
            EXPECT_NE(text.find("p" + std::to_string(c.Pages[i]) + " l25 Q. Where"), std::string::npos) << text;
            // Every page carries the transcript name.
            EXPECT_NE(text.find("Smith, John - Deposition"), std::string::npos);
        }
    }
    EXPECT_TRUE(ui.Messages().empty());

    // 20-30 of 12 pages: the warning, and no file.
    const std::string none = dir.File("none.pdf");
    TTranscriptPrint report(data);
    // Pages 20 to 30 lie beyond the 12 made: the run aborts before writing, and its one message is
    // a warning.
    report.PrintPages(TPrintDestination::PdfFile, "20-30", QString::fromStdString(none));
    EXPECT_TRUE(report.Aborted());
    EXPECT_FALSE(std::filesystem::exists(none));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "The page range you have selected exceeds the number of\npages available to "
                                "print.\n\nPlease adjust this setting, and try again.");
    EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);
}

TEST(TranscriptPrint, CondensedSixPagesMakeThreeSheets)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    TTranscriptData data = MakeTranscript(6, 25);
    const std::string file = dir.File("condensed.pdf");
    // The condensed layout puts page 1 alone on the first sheet and up to four pages on each later
    // sheet: 1, then 2 to 5, then 6.
    TTranscriptPrintCondensed report(data);
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    ASSERT_EQ(PdfPages(file), 3);
    const std::string sheet1 = PdfText(file, 1), sheet2 = PdfText(file, 2), sheet3 = PdfText(file, 3);
    EXPECT_NE(sheet1.find("p1 l25"), std::string::npos);
    // Page 2 must not reach the first sheet.
    EXPECT_EQ(sheet1.find("p2 l1"), std::string::npos);
    for (int p = 2; p <= 5; ++p)
        EXPECT_NE(sheet2.find("Page " + std::to_string(p)), std::string::npos);
    // A sheet of several pages is headed by its first and last page.
    EXPECT_NE(sheet2.find("Page 2 - Page 5"), std::string::npos);
    EXPECT_NE(sheet3.find("Page 6"), std::string::npos);
    // A sheet of one page names it without a range.
    EXPECT_EQ(sheet3.find("Page 6 -"), std::string::npos);
    EXPECT_NE(sheet3.find("p6 l25"), std::string::npos);

    // Page 6 sits alone in the upper left quarter: its texts left of the centre, above the middle.
    const auto &ops = report.LastReport().Pages[2].Ops;
    for (const auto &op : ops)
        if (op.Kind == TPageOp::TKind::Text && op.Text.startsWith(QStringLiteral("p6 "))) {
            // Text ops of page 6 must start below 4.5 across and 5.5 down.
            EXPECT_LT(op.X1, 4.5);
            EXPECT_LT(op.Y1, 5.5);
        }

    // A single page prints one sheet in both layouts.
    TTranscriptData one = MakeTranscript(1, 25);
    TTranscriptPrintCondensed single(one);
    // Generate records the pages without writing a file.
    ASSERT_TRUE(single.Generate());
    EXPECT_EQ(single.LastReport().Pages.size(), 1u);
}

TEST(TranscriptPrint, CondensedQuarterLowersFontUntilLongRowsFit)
{
    TScriptedUserInterface ui;
    // Page 2 (upper left) holds a row too wide for a quarter; page 3 (lower left) has the same height.
    TTranscriptData data = MakeTranscript(3, 25);
    data.Lines.PutString(30, std::string(70, 'W'));
    TTranscriptPrintCondensed report(data);
    ASSERT_TRUE(report.Generate());
    // The second sheet holds pages 2 to 5.
    const auto sizes = TextSizes(report.LastReport().Pages[1]);
    const double wide = sizes.at(QString(70, QChar('W')));
    const double narrowRowSameQuarter = sizes.at(QStringLiteral("p2 l1 Q. Where were you on the night?"));
    const double otherQuarter = sizes.at(QStringLiteral("p3 l1 Q. Where were you on the night?"));
    EXPECT_DOUBLE_EQ(wide, narrowRowSameQuarter) << "the whole quarter shares the lowered size";
    // More than 1 point below a quarter with no long row.
    EXPECT_LT(wide, otherQuarter - 1);
    // The difference counts steps of 0.5: sizes of 10.8 and 9.3 would give exactly 3.
    const double steps = (otherQuarter - wide) / 0.5;
    EXPECT_NEAR(steps, std::round(steps), 1e-9) << "lowered in steps of 0.5";
}

// Hits on the given rows of a transcript, as the search makes them.
struct THitFixture {
    // ID and name match MakeTranscript, so the loaded copy belongs to the transcript of the hits.
    TDBItemData Transcript{11, "Smith, John - Deposition"};
    TDBItemData Word{1, "where"};
    TSearchTranscriptList List;
    explicit THitFixture(const std::vector<int> &rows)
    {
        auto entry = std::make_unique<TSearchTranscript>(&Transcript);
        // One transcript entry gets every hit, in the order of the rows given.
        TSearchTranscript *t = List.Add(std::move(entry));
        for (int row : rows) {
            TSearchHit *h = t->NewHit();
            h->Word = &Word;
            h->LineIndex = row;
            // The 1-based position of "Where" after "p1 l1 Q. " (9 characters), one more from row
            // 9 and two from row 225: row 5, "p1 l6 Q. Where", gives 10; row 40, "p2 l16 Q.
            // Where", gives 11.
            h->LinePos = 1 + static_cast<int>(std::string("p1 l1 Q. ").size()) + (row >= 225 ? 2 : row >= 9 ? 1 : 0);
            t->AppendHit(h);
        }
    }
};

TEST(SearchPrint, HitsFormBlocksOfTwelveRowsAround)
{
    TScriptedUserInterface ui;
    struct TCase {
        int Rows;
        std::vector<int> Hits;
        std::vector<std::pair<int, int>> Blocks;
    };
    // Blocks reach 12 rows before the first hit and after the last, and hits whose reach overlaps
    // share one block: 40 and 60 give 28 to 72, 40 and 90 give 28-52 and 78-102. A block cut at
    // the start or end grows on the other side to 25 rows: hit 5 gives 0-24, hit 28 of 30 rows
    // 5-29, hit 199 gives 175-199.
    const std::vector<TCase> cases = {
        {200, {5}, {{0, 24}}}, {200, {40, 60}, {{28, 72}}}, {200, {40, 90}, {{28, 52}, {78, 102}}},
        {30, {28}, {{5, 29}}}, {200, {199}, {{175, 199}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Hits.front());
        THitFixture hits(c.Hits);
        // Enough pages for the rows, rounded up: 30 rows take 2 pages of 25, then the surplus is
        // cut.
        TTranscriptData source = MakeTranscript(c.Rows / 25 + (c.Rows % 25 ? 1 : 0), 25);
        while (source.LineCount() > c.Rows) {
            // Lines and their number texts are cut together so they stay in step.
            source.Lines.Delete(source.LineCount() - 1);
            source.LineNumTexts.Delete(source.LineNumTexts.Count() - 1);
        }
        // The last page now ends at the last row left.
        source.Pages.PutNumber(source.PageCount() - 1, c.Rows - 1);
        // The loader copies the source into the report's transcript and reports success.
        TSearchPrint report("Tillbrook", "All Words: where", hits.List, [&source](TTranscriptData &t) {
            t = source;
            return true;
        });
        ASSERT_TRUE(report.Generate());
        std::vector<std::pair<int, int>> blocks;
        for (const auto &b : report.Blocks())
            blocks.emplace_back(b.Start, b.End);
        EXPECT_EQ(blocks, c.Blocks);
    }
}

TEST(SearchPrint, PdfBoxesHitsAndContinuesLongBlocks)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    std::vector<int> rows;
    // Hits at rows 5, 25, ..., 185: ten hits 20 rows apart, close enough to join into one block.
    for (int r = 5; r < 200; r += 20)
        rows.push_back(r);
    THitFixture hits(rows);
    TTranscriptData source = MakeTranscript(8, 25);
    TSearchPrint report("Tillbrook", "All Words: where", hits.List, [&source](TTranscriptData &t) {
        t = source;
        return true;
    });
    const std::string file = dir.File("search.pdf");
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    ASSERT_EQ(report.Blocks().size(), 1u);
    // Start 0, since 5 - 12 is cut at the first row.
    EXPECT_EQ(report.Blocks()[0].Start, 0);
    EXPECT_EQ(report.Blocks()[0].End, 197); // the last hit, row 185, and 12 rows
    const int pages = PdfPages(file);
    ASSERT_GE(pages, 2);
    const std::string first = PdfText(file, 1), second = PdfText(file, 2);
    EXPECT_NE(first.find("Lintara Search Report"), std::string::npos);
    EXPECT_NE(first.find("Search: All Words: where"), std::string::npos);
    EXPECT_NE(first.find("pg 1 ln 1 - pg 8 ln 23"), std::string::npos);
    EXPECT_EQ(first.find("continued..."), std::string::npos);
    // The first row printed with its page and line.
    EXPECT_NE(first.find("1: 1"), std::string::npos);
    // A block that runs onto the next page repeats its label there with "continued...".
    EXPECT_NE(second.find("pg 1 ln 1 - pg 8 ln 23 continued..."), std::string::npos);
    EXPECT_NE(second.find("Page 2 of " + std::to_string(pages)), std::string::npos);
    // One grey box per hit row.
    int boxes = 0;
    for (const auto &page : report.LastReport().Pages)
        for (const auto &op : page.Ops)
            boxes += op.Kind == TPageOp::TKind::FillRect;
    EXPECT_EQ(boxes, static_cast<int>(rows.size()));
}

TEST(SearchPrint, OverlappingHitsInOneRowAreBoxedOnce)
{
    TScriptedUserInterface ui;
    TDBItemData transcript{11, "Smith"};
    TDBItemData phrase{1, "where were"}, word{2, "were"};
    TSearchTranscriptList list;
    TSearchTranscript *t = list.Add(std::make_unique<TSearchTranscript>(&transcript));
    // "p1 l3 Q. Where were you": the phrase at 10, and "were" inside it at 16.
    for (auto [w, pos] : {std::pair{&phrase, 10}, std::pair{&word, 16}}) {
        TSearchHit *h = t->NewHit();
        h->Word = w;
        h->LineIndex = 2;
        h->LinePos = pos;
        t->AppendHit(h);
    }
    TTranscriptData source = MakeTranscript(2, 25);
    TSearchPrint report("Tillbrook", "Exact Phrase: where were", list, [&source](TTranscriptData &d) {
        d = source;
        return true;
    });
    ASSERT_TRUE(report.Generate());
    std::vector<QString> boxed;
    const auto &ops = report.LastReport().Pages[0].Ops;
    // Each FillRect is followed by the text op it boxes, so the text right after each fill is the
    // boxed text.
    for (size_t i = 0; i + 1 < ops.size(); ++i)
        if (ops[i].Kind == TPageOp::TKind::FillRect)
            boxed.push_back(ops[i + 1].Text);
    // One box over the phrase; the word inside it adds no second box.
    EXPECT_EQ(boxed, std::vector<QString>{QStringLiteral("Where were")});
}

// Hit positions count the characters of the printed line, and a word the
// index folded ("file" of "ﬁle") is boxed as printed, the text around it cut
// at whole characters.
TEST(SearchPrint, HitsInATypographicLineBoxThePrintedWords)
{
    TScriptedUserInterface ui;
    TDBItemData transcript{11, "Smith"};
    TDBItemData dont{1, "don't"}, file{2, "file"};
    TSearchTranscriptList list;
    TSearchTranscript *t = list.Add(std::make_unique<TSearchTranscript>(&transcript));
    // Positions are 1-based characters of the printed line: the "D" of "Don’t" is the 4th, and the
    // ligature counts as one character, so "ﬁle" starts at the 32nd.
    for (auto [w, pos] : {std::pair{&dont, 4}, std::pair{&file, 32}}) {
        TSearchHit *h = t->NewHit();
        h->Word = w;
        h->LinePos = pos;
        t->AppendHit(h);
    }
    TTranscriptData source;
    source.SetName("Smith");
    source.SetTranscriptID(11);
    // Curly apostrophe, curly quotes and the fi ligature each count as one character.
    source.AddLine("Q. Don’t you know the “quoted” ﬁle?", "1");
    source.AddPage(0, 1);
    TSearchPrint report("Tillbrook", "Any Words: don't file", list, [&source](TTranscriptData &d) {
        d = source;
        return true;
    });
    ASSERT_TRUE(report.Generate());
    std::vector<QString> texts;
    for (const auto &op : report.LastReport().Pages[0].Ops)
        if (op.Kind == TPageOp::TKind::Text)
            texts.push_back(op.Text);
    // The row begins with the unboxed "Q. " text op.
    const auto row = std::find(texts.begin(), texts.end(), QStringLiteral("Q. "));
    ASSERT_NE(row, texts.end());
    // The row is split at the hit edges into five texts, the boxed words kept as printed with
    // their apostrophe and ligature.
    EXPECT_EQ(
        std::vector<QString>(row, std::min(row + 5, texts.end())),
        (std::vector<QString>{QStringLiteral("Q. "), QStringLiteral("Don’t"), QStringLiteral(" you know the “quoted” "),
                              QStringLiteral("ﬁle"), QStringLiteral("?")}));
}

// Corvane as the report sees it, answering from a table.
class TFakeFacts : public IHighlightFactSource {
public:
    // When false, the report is refused with the message about no open case.
    bool CaseOpen = true;
    // LinkEntry's answer; -1 gives the message about missing links.
    int Link = 1;
    // Answers FindFact; a highlight without an entry counts as not found.
    std::map<int, std::vector<std::string>> Facts; // by highlight ID
    bool IsCaseOpen() override { return CaseOpen; }
    // Counts calls of ShowCorvane.
    void ShowCorvane() override { ++Shown; }
    int LinkEntry(const std::string &identifier) override
    {
        // Every lookup must ask with the report's link identifier.
        EXPECT_EQ(identifier, kLintaraLinkIdentifier);
        return Link;
    }
    std::vector<std::string> FactFieldNames() override { return {"DATE", "FACTTEXT"}; }
    // Any name other than "DATE" gets "Fact Text", which covers both names FactFieldNames returns.
    std::string FieldCaption(const std::string &name) override { return name == "DATE" ? "Date & Time" : "Fact Text"; }
    bool FindFact(const std::string &, int id, const std::vector<std::string> &,
                  std::vector<std::string> &values) override
    {
        // The link name and the field list are ignored; values come in the order of the table
        // entry.
        auto it = Facts.find(id);
        if (it == Facts.end())
            return false;
        values = it->second;
        return true;
    }
    int Shown = 0;
};

class HighlightsPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connector copies the fixture's Facts on each call, so a change made to Facts before
        // a report is built shows in the source that report gets.
        RegisterHighlightFactConnector([this] {
            auto f = std::make_unique<TFakeFacts>();
            *f = Facts;
            return std::unique_ptr<IHighlightFactSource>(std::move(f));
        });
    }
    // Removed so no later test meets this connector.
    void TearDown() override { RegisterHighlightFactConnector(nullptr); }

    // Builds a highlight from page and line bounds; the row indexes come from the transcript, with
    // LineIndexOf given true for the first line and false for the last.
    static TFactHighlight Highlight(const TTranscriptData &data, int id, int p1, int l1, int p2, int l2)
    {
        TFactHighlight h;
        h.HighlightID = id;
        h.PageStart = p1, h.LineStart = l1, h.PageEnd = p2, h.LineEnd = l2;
        h.FirstLineIndex = data.LineIndexOf(p1, l1, true);
        h.LastLineIndex = data.LineIndexOf(p2, l2, false);
        return h;
    }

    // Edited by each test before its report is built.
    TFakeFacts Facts;
    TScriptedUserInterface ui;
    TTempDir dir;
};

TEST_F(HighlightsPrint, HighlightAcrossTwoPagesPrintsBothPageNumbersAndTheFactTable)
{
    TTranscriptData data = MakeTranscript(14, 25);
    Facts.Facts[7] = {"04/02/2022", "The reefer unit ran out of fuel before the trailer left the yard."};
    Facts.Facts[8] = {"", "Second fact"};
    // Highlight 8 is passed first but starts later (13:5 against 12:24), so the sorted report
    // prints it second.
    THighlightsPrint report(data, "Tillbrook", {Highlight(data, 8, 13, 5, 13, 5), Highlight(data, 7, 12, 24, 13, 2)});
    const std::string file = dir.File("highlights.pdf");
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    ASSERT_EQ(PdfPages(file), 1);
    EXPECT_TRUE(ui.Messages().empty());
    const std::string text = PdfText(file);
    EXPECT_NE(text.find("Lintara Fact Highlight Report"), std::string::npos);
    EXPECT_NE(text.find("Transcript: Smith, John - Deposition"), std::string::npos);
    // A highlight across pages names both pages; one within a single line names its page once.
    const auto first = text.find("Pg: 12 Ln: 24 - Pg: 13 Ln: 2");
    const auto second = text.find("Pg: 13 Ln: 5");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second) << "sorted by first line";
    // Each row prints as "page: line" followed by its text; the second pattern finds a row of page
    // 13 inside the highlight that starts on page 12.
    EXPECT_TRUE(std::regex_search(text, std::regex("12:\\s*24\\s+p12 l24")));
    EXPECT_TRUE(std::regex_search(text, std::regex("13:\\s*1\\s+p13 l1")));
    EXPECT_NE(text.find("Date & Time"), std::string::npos);
    EXPECT_NE(text.find("ran out of fuel"), std::string::npos);
    // The whole report fits one page.
    EXPECT_NE(text.find("Page 1 of 1"), std::string::npos);
}

// A fact's source that links into the transcript prints as its citation: the
// way back is Corvane's, the reader gets "Smith Dep. 12:24-13:2". A source of
// another transcript prints as Corvane holds it.
TEST_F(HighlightsPrint, AFactSourceLinkedToTheTranscriptPrintsAsItsCitation)
{
    TTranscriptData data = MakeTranscript(14, 25);
    // The bracketed part names transcript ID 11, the one being printed, with its pages and lines;
    // the next fact names ID 12, another transcript.
    Facts.Facts[7] = {"04/02/2022", "Smith, John - Deposition [id=11 pg=12 ln=24 - pg=13 ln=2]"};
    Facts.Facts[8] = {"04/03/2022", "Other, Ann - Deposition [id=12 pg=13 ln=5]"};
    const std::vector<TFactHighlight> list = {Highlight(data, 7, 12, 24, 13, 2), Highlight(data, 8, 13, 5, 13, 5)};
    struct TCase {
        const char *CiteName; // empty: as the report makes it from the name
        const char *Printed;
    };
    // An empty CiteName leaves the citation name the report builds from the transcript name; a set
    // one replaces it in front of the same page and line span.
    for (const TCase &c : {TCase{"", "Smith Dep. 12:24-13:2"}, TCase{"Smith Tr.", "Smith Tr. 12:24-13:2"}}) {
        THighlightsPrint report(data, "Tillbrook", list);
        if (*c.CiteName)
            report.CiteName = c.CiteName;
        // One file name, overwritten by each case.
        const std::string file = dir.File("cited.pdf");
        report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
        const std::string text = PdfText(file);
        EXPECT_NE(text.find(c.Printed), std::string::npos) << text;
        // The raw bracket of this transcript must not remain.
        EXPECT_EQ(text.find("[id=11"), std::string::npos) << text;
        // That of the other transcript is printed unchanged.
        EXPECT_NE(text.find("Other, Ann - Deposition [id=12 pg=13 ln=5]"), std::string::npos) << text;
    }
}

TEST_F(HighlightsPrint, GatheringWarnsAndAsks)
{
    TTranscriptData data = MakeTranscript(3, 25);
    const std::vector<TFactHighlight> two = {Highlight(data, 1, 1, 3, 1, 4), Highlight(data, 2, 2, 3, 2, 4)};
    const std::string file = dir.File("h.pdf");
    const QString qfile = QString::fromStdString(file);

    // An empty highlight list: its message, and nothing written.
    THighlightsPrint none(data, "Tillbrook", {});
    none.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    EXPECT_EQ(ui.LastMessage(), "The selected transcript does not contain any fact highlights.");

    // The case-open check; restored after, so the next step reaches the link check.
    Facts.CaseOpen = false;
    THighlightsPrint closed(data, "Tillbrook", two);
    closed.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    EXPECT_EQ(ui.LastMessage(), "You must have a case open in Corvane to perform this operation.");
    Facts.CaseOpen = true;

    // A link of -1 gives the missing-links message; restored after.
    Facts.Link = -1;
    THighlightsPrint unlinked(data, "Tillbrook", two);
    unlinked.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    EXPECT_EQ(ui.LastMessage().substr(0, 60), "The case you have open in Corvane does not have any links to");
    Facts.Link = 1;
    // None of the three refusals wrote the file.
    EXPECT_FALSE(std::filesystem::exists(file));

    // Every fact gone: the question, No stops, Yes prints the not-found sentence.
    ui.QueueAnswer(TMsgResult::No);
    THighlightsPrint allGoneNo(data, "Tillbrook", two);
    allGoneNo.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    EXPECT_EQ(ui.LastMessage().substr(0, 60), "Lintara could not find any facts in Corvane linked to the hi");
    EXPECT_FALSE(std::filesystem::exists(file));
    ui.QueueAnswer(TMsgResult::Yes);
    THighlightsPrint allGoneYes(data, "Tillbrook", two);
    allGoneYes.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    const std::string text = PdfText(file);
    size_t count = 0;
    // Counts every occurrence: two highlights without facts give two not-found sentences.
    for (size_t at = text.find("did not find a fact"); at != std::string::npos;
         at = text.find("did not find a fact", at + 1))
        ++count;
    EXPECT_EQ(count, 2u);

    // Some found: Yes skips the unfound ones.
    Facts.Facts[1] = {"01/01/2022", "Found fact"};
    ui.QueueAnswer(TMsgResult::Yes);
    THighlightsPrint some(data, "Tillbrook", two);
    some.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    // The question counts found and missing facts; Yes prints only the found ones.
    EXPECT_EQ(ui.LastMessage().substr(0, 70), "Lintara found 1 fact(s) in Corvane linked to the highlights in this tr");
    EXPECT_NE(ui.LastMessage().find("did not find facts for 1 of the highlights"), std::string::npos);
    const std::string skipped = PdfText(file);
    EXPECT_NE(skipped.find("Found fact"), std::string::npos);
    EXPECT_EQ(skipped.find("Pg: 2 Ln: 3 - 4"), std::string::npos);

    // No Corvane case chosen: the Corvane of the settings says it is not installed.
    RegisterHighlightFactConnector(nullptr);
    SetCorvaneCaseFile("");
    THighlightsPrint noCorvane(data, "Tillbrook", two);
    noCorvane.PrintPages(TPrintDestination::PdfFile, "A", qfile);
    EXPECT_EQ(ui.LastMessage(), "Lintara cannot generate the fact highlight report because an error occurred while "
                                "trying to connect to Corvane.  Please make sure you have Corvane 4.5 or higher "
                                "installed on this computer.\n\nError (ECorvaneError):  Corvane is not installed: no "
                                "Corvane case is chosen in the settings.");
}

TEST_F(HighlightsPrint, HighlightWithThreeLinesLeftStartsOnTheNextPageAndLongOnesContinue)
{
    TTranscriptData data = MakeTranscript(20, 25);
    std::vector<TFactHighlight> list;
    for (int i = 0; i < 6; ++i) {
        // Highlight i covers pages 3i+1 to 3i+3 whole, so the first runs from 1:1 to 3:25, 75
        // rows, more than a page holds.
        list.push_back(Highlight(data, 100 + i, 3 * i + 1, 1, 3 * i + 3, 25));
        Facts.Facts[100 + i] = {"01/01/2022", "Fact " + std::to_string(i)};
    }
    THighlightsPrint report(data, "Tillbrook", list);
    const std::string file = dir.File("long.pdf");
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    const int pages = PdfPages(file);
    ASSERT_GT(pages, 6);
    const std::string second = PdfText(file, 2);
    // The first highlight continues on PDF page 2 under its repeated label with "continued...".
    EXPECT_NE(second.find("Pg: 1 Ln: 1 - Pg: 3 Ln: 25 continued..."), std::string::npos) << second;
    // No page ends with a label that has no line under it.
    for (int p = 1; p <= pages; ++p) {
        const std::string text = PdfText(file, p);
        // The last label on each page.
        const auto label = text.rfind("Pg: ");
        ASSERT_NE(label, std::string::npos);
        // After it must come a numbered row such as "4: 1 p4 l1" or the fact table's caption; a
        // page ending on a bare label fails.
        EXPECT_TRUE(std::regex_search(text.substr(label), std::regex("\\d+:\\s+\\d+\\s+p\\d+ l|Fact Text")))
            << "page " << p;
    }
}

TEST_F(HighlightsPrint, ValueLongerThanAPageGoesOnInTheSameCell)
{
    TTranscriptData data = MakeTranscript(3, 25);
    std::string value;
    // 900 words, too long for one page.
    for (int i = 0; i < 900; ++i)
        value += "word" + std::to_string(i) + " ";
    Facts.Facts[1] = {"01/01/2022", value};
    Facts.Facts[2] = {"01/02/2022", "After the long one"};
    // Both highlights stay within one page each, so their labels read "Ln: 2 - 3".
    THighlightsPrint report(data, "Tillbrook", {Highlight(data, 1, 1, 2, 1, 3), Highlight(data, 2, 2, 2, 2, 3)});
    const std::string file = dir.File("longvalue.pdf");
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    const int pages = PdfPages(file);
    ASSERT_GE(pages, 2);
    const std::string second = PdfText(file, 2);
    // The cell runs on to page 2 under the repeated label.
    EXPECT_NE(second.find("Pg: 1 Ln: 2 - 3 continued..."), std::string::npos) << second;
    const std::string all = PdfText(file);
    EXPECT_NE(all.find("word899"), std::string::npos);
    // The next highlight follows only after the whole long value.
    EXPECT_LT(all.find("word899"), all.find("After the long one"));
}

TEST(TranscriptListingPrint, ListsNamesAndIdsUnderItsHeader)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    std::vector<std::pair<std::string, int>> rows;
    rows.reserve(80);
    // Eighty rows with IDs 1000 to 1079, enough for at least two pages.
    for (int i = 0; i < 80; ++i)
        rows.emplace_back("Transcript " + std::to_string(i), 1000 + i);
    TTranscriptListingPrint report("Tillbrook", rows);
    // The title is built from the case name given.
    EXPECT_EQ(report.ReportTitle, QStringLiteral("Transcript Listing - (Tillbrook)"));
    const std::string file = dir.File("listing.pdf");
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    const int pages = PdfPages(file);
    ASSERT_GE(pages, 2);
    const std::string first = PdfText(file, 1), last = PdfText(file, pages);
    EXPECT_TRUE(std::regex_search(first, std::regex("Transcript Name\\s+Transcript ID")));
    EXPECT_TRUE(std::regex_search(first, std::regex("Transcript 0\\s+1000")));
    // This report's footer reads "Page: N of N".
    EXPECT_NE(last.find("Page: " + std::to_string(pages) + " of " + std::to_string(pages)), std::string::npos);
    EXPECT_TRUE(std::regex_search(last, std::regex("Transcript 79\\s+1079")));

    // An empty list still makes one page.
    TTranscriptListingPrint empty("Tillbrook", {});
    ASSERT_TRUE(empty.Generate());
    ASSERT_EQ(empty.LastReport().Pages.size(), 1u);
}

TEST(RenderPDF, DefaultNameBlanksForbiddenCharactersAndCancelEndsTheCommand)
{
    // Each ':', '/', '<', '>' and '?' becomes a space, so neighbouring ones leave double spaces,
    // as in the "draft  .pdf" ending.
    EXPECT_EQ(DefaultPdfFileName("Smith: Vol 1/2 <draft>?"), "Smith  Vol 1 2  draft  .pdf");
    TScriptedUserInterface ui;
    TTranscriptData data = MakeTranscript(2, 25, "Hearing: Day 1");
    TTranscriptPrint report(data);
    report.Print(TPrintDestination::PdfFile, QString()); // no file name queued: the dialog is cancelled
    // The suggested name follows the same rule: "Hearing: Day 1" gives "Hearing  Day 1.pdf".
    EXPECT_EQ(ui.LastFileDialog().FileName, "Hearing  Day 1.pdf");
    EXPECT_EQ(ui.LastFileDialog().Title, "Save As Adobe PDF");
    EXPECT_EQ(ui.LastFileDialog().Filter, "Adobe PDF (*.pdf)|*.pdf");
    // Cancelled before any page was made.
    EXPECT_EQ(report.LastReport().TotalPages, 0) << "no page generated";
    EXPECT_TRUE(ui.Messages().empty());

    // Chosen: written, then the open question (No).
    TTempDir dir;
    // Queued answers: the file name, then No to the open question.
    ui.QueueFileNames({dir.File("out.pdf")});
    ui.QueueAnswer(TMsgResult::No);
    report.Print(TPrintDestination::PdfFile, QString());
    EXPECT_EQ(PdfPages(dir.File("out.pdf")), 2);
    EXPECT_EQ(ui.LastMessage(), "The report has been saved as an Adobe PDF file.\nDo you want to open it now?");
}

TEST(RenderPDF, ACaseChosenInTheSaveDialogIsRefusedAndTheDialogAsksAgain)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    const std::string caseFile = dir.File("case.ln2");
    test::CopyTemplate(caseFile);
    // Kept to show the refused file is left byte for byte.
    const std::string bytes = test::ReadFile(caseFile);
    TTranscriptData data = MakeTranscript(2, 25, "Hearing");
    TTranscriptPrint report(data);
    // The report knows the case file so it can refuse to write over it.
    report.CaseFile = caseFile;
    // The first answer, the case itself, is refused; the second, the PDF, is written.
    ui.QueueFileNames({caseFile});
    ui.QueueFileNames({dir.File("out.pdf")});
    ui.QueueAnswer(TMsgResult::No);
    report.Print(TPrintDestination::PdfFile, QString());
    // Two messages: the refusal and the open question.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].Text,
              "Cannot write \"" + caseFile + "\": it is a case file or one of a case's working files.");
    EXPECT_EQ(ui.LastFileDialog().FileName, caseFile) << "the dialog asks again from the refused name";
    EXPECT_EQ(PdfPages(dir.File("out.pdf")), 2);
    EXPECT_TRUE(test::ReadFile(caseFile) == bytes);
}

TEST(RenderPDF, EmailInvokesTheMailClientWithSubjectBodyAndAttachment)
{
    TScriptedUserInterface ui;
    TTranscriptData data = MakeTranscript(3, 25, "Smith: Day 1");
    {
        TFakeMail mail(0);
        TTranscriptPrint report(data);
        report.Print(TPrintDestination::PdfEmail, QString());
        const auto args = mail.Args();
        // Arguments in pairs: subject, body, attachment.
        ASSERT_EQ(args.size(), 6u);
        EXPECT_EQ(args[0], "--subject");
        // The subject is the transcript name unchanged, while the attached file name has its ':'
        // blanked.
        EXPECT_EQ(args[1], "Smith: Day 1");
        EXPECT_EQ(args[2], "--body");
        EXPECT_EQ(args[3], SEmailBody);
        EXPECT_EQ(args[3].rfind("The attached report is an Adobe\u00ae Acrobat\u00ae PDF file created by Lintara.", 0),
                  0u);
        EXPECT_EQ(args[4], "--attach");
        EXPECT_EQ(std::filesystem::path(args[5]).filename(), "Smith  Day 1.pdf");
        // The attachment is the whole three-page PDF.
        EXPECT_EQ(PdfPages(mail.Attached()), 3);
        EXPECT_TRUE(ui.Messages().empty());
    }
    {
        // A fake made with 4 fails, and that number appears in the error message.
        TFakeMail mail(4);
        TTranscriptPrint report(data);
        report.Print(TPrintDestination::PdfEmail, QString());
        EXPECT_EQ(ui.LastMessage(), "An error occurred while trying to email the file.\n\nError Number: 4");
    }
}

// Without a mail program the report is offered as a file instead: the save
// dialog, then saved. Other failures keep their number (above).
TEST(RenderPDF, EmailWithoutAMailProgramOffersToSaveThePdfAndSavesIt)
{
    TScriptedUserInterface ui;
    TTranscriptData data = MakeTranscript(3, 25, "Smith: Day 1");
    TTempDir dir;
    const std::string noMail = "No e-mail program was found on this computer.\n\nWould you like to save the report as "
                               "an Adobe PDF file instead?";
    for (const bool installed : {true, false}) {
        // Made with 3, the mail command reports no mail program; without it the PATH holds only
        // the empty temporary folder, so no mail command is found. Both lead to the same question.
        SCOPED_TRACE(installed ? "xdg-email finds no mail program" : "no xdg-email");
        std::optional<TFakeMail> mail;
        // The PATH is saved before it may be replaced.
        QByteArray oldPath = qgetenv("PATH");
        if (installed)
            mail.emplace(3);
        else
            qputenv("PATH", QByteArray::fromStdString(dir.Path().string()));
        const std::string saved = dir.File(installed ? "saved.pdf" : "saved again.pdf");
        // Answers in order: Yes to saving instead, the file name, No to opening it.
        ui.QueueAnswer(TMsgResult::Yes);
        ui.QueueFileNames({saved});
        ui.QueueAnswer(TMsgResult::No);
        TTranscriptPrint report(data);
        report.Print(TPrintDestination::PdfEmail, QString());
        // Restored before the assertions, so a failed ASSERT cannot leave the PATH pointing at the
        // temporary folder.
        if (!installed)
            qputenv("PATH", oldPath);
        ASSERT_EQ(ui.Messages().size(), 2u);
        EXPECT_EQ(ui.Messages()[0].Text, noMail);
        EXPECT_EQ(ui.LastFileDialog().FileName, "Smith  Day 1.pdf");
        EXPECT_EQ(ui.LastMessage(), "The report has been saved as an Adobe PDF file.\nDo you want to open it now?");
        EXPECT_EQ(PdfPages(saved), 3);
        // Cleared so each pass counts only its own two messages.
        ui.ClearMessages();
    }
    // Declined: nothing is asked or saved further.
    TFakeMail mail(3);
    // No to the question ends the command after its single message.
    ui.QueueAnswer(TMsgResult::No);
    TTranscriptPrint report(data);
    report.Print(TPrintDestination::PdfEmail, QString());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), noMail);
}

// The save dialog starts where the last PDF was saved, also in the next run
// (the folder is kept in the settings).
TEST(RenderPDF, TheSaveDialogStartsInTheLastFolderUsed)
{
    TScriptedUserInterface ui;
    TMemorySettingsStore settings;
    // Settings go to an in-memory store, set back to none at the end.
    SetSettingsStore(&settings);
    TTempDir dir;
    std::filesystem::create_directories(dir.File("reports"));
    TTranscriptData data = MakeTranscript(1, 25, "Hearing");
    TTranscriptPrint report(data);
    ui.QueueFileNames({dir.File("reports/one.pdf")});
    ui.QueueAnswer(TMsgResult::No);
    report.Print(TPrintDestination::PdfFile, QString());
    ASSERT_EQ(PdfPages(dir.File("reports/one.pdf")), 1);
    // The folder of the saved file is stored under "Defaults"/"DataDirPDF".
    EXPECT_EQ(settings.ReadString("Defaults", "DataDirPDF"), dir.File("reports"));
    // No name queued, so the dialog is cancelled, but the folder it opened in is recorded.
    report.Print(TPrintDestination::PdfFile, QString()); // cancelled
    EXPECT_EQ(ui.LastFileDialog().InitialDir, dir.File("reports"));
    // A folder that is gone is not offered.
    std::filesystem::remove_all(dir.File("reports"));
    report.Print(TPrintDestination::PdfFile, QString());
    // A stored folder that no longer exists gives an empty starting folder.
    EXPECT_EQ(ui.LastFileDialog().InitialDir, "");
    SetSettingsStore(nullptr);
}

// Every "&" of a label marks the key of the control it names: none is shown.
// Choosing a destination moves neither its symbols nor the dialog's size.
TEST(PrintDlg, LabelsNameTheirControlsAndTheDestinationsStayInPlace)
{
    // One printer named, so the printer parts are available.
    TForm_PrintDlg dlg(nullptr, QStringList{QStringLiteral("Office")});
    dlg.show();
    QApplication::processEvents();
    for (QLabel *label : dlg.findChildren<QLabel *>()) {
        // "&&" is a literal ampersand and is removed first; a single '&' left marks a key, and its
        // label must have a buddy.
        if (QString(label->text()).remove(QStringLiteral("&&")).contains('&')) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    }
    auto *name = dlg.findChild<QLabel *>(QStringLiteral("Label_PrinterName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->buddy(), dlg.Combo_Printer);

    QList<QRect> places;
    // Rectangles of the three destinations before any is chosen.
    for (int i = 0; i < 3; ++i)
        places << dlg.List_Destination->visualItemRect(dlg.List_Destination->item(i));
    const QSize size = dlg.size();
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(dlg.grab().save(dir + "/print-dialog.png"));
    // Each destination in turn and back to the last: the dialog size and every item rectangle must
    // stay as recorded.
    for (int destination : {2, 1, 0, 2}) {
        dlg.SetDestinationIndex(destination);
        QApplication::processEvents();
        EXPECT_EQ(dlg.size(), size);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dlg.List_Destination->visualItemRect(dlg.List_Destination->item(i)), places[i])
                << destination << " " << i;
    }
    EXPECT_TRUE(dlg.grab().save(dir + "/print-dialog-pdf.png"));
    // Each destination has a symbol of its own.
    const auto image = [&dlg](int i) { return dlg.List_Destination->item(i)->icon().pixmap(32, 32).toImage(); };
    EXPECT_NE(image(0), image(1));
    EXPECT_NE(image(1), image(2));
}

TEST(PrintDlg, NoPrintersLeavesPreviewAndPdfUsable)
{
    // No printers: the printer parts and OK are off while the printer destination is chosen.
    TForm_PrintDlg dlg(nullptr, QStringList());
    EXPECT_EQ(dlg.Combo_Printer->currentText(), QStringLiteral("No Printers Installed"));
    EXPECT_FALSE(dlg.Group_Printer->isEnabled());
    EXPECT_FALSE(dlg.Group_Copies->isEnabled());
    EXPECT_FALSE(dlg.Button_OK->isEnabled());
    // Index 1 is the preview, which needs no printer, so OK is enabled.
    dlg.SetDestinationIndex(1);
    EXPECT_TRUE(dlg.Button_OK->isEnabled());
    EXPECT_EQ(dlg.Destination(), TPrintDestination::Preview);
    dlg.SetDestinationIndex(2);
    EXPECT_TRUE(dlg.Button_OK->isEnabled());
    // isVisibleTo is used because this dialog is never shown.
    EXPECT_TRUE(dlg.Group_PDF->isVisibleTo(&dlg));
    EXPECT_FALSE(dlg.Group_Printer->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.Destination(), TPrintDestination::PdfFile);
    // The email radio turns the PDF destination into email.
    dlg.Radio_EmailPDF->setChecked(true);
    EXPECT_EQ(dlg.Destination(), TPrintDestination::PdfEmail);
}

TEST(PrintDlg, PagesEditAcceptsOnlyPageCharactersAndChecksItsChoice)
{
    TForm_PrintDlg dlg(nullptr, QStringList{QStringLiteral("Office")});
    dlg.show();
    // Letters are refused as typed, leaving digits, commas, dashes and spaces, and typing checks
    // the Pages radio.
    QTest::keyClicks(dlg.Edit_Pages, "3, 5a - 7x");
    EXPECT_EQ(dlg.Edit_Pages->text(), QStringLiteral("3, 5 - 7"));
    EXPECT_TRUE(dlg.Radio_Pages->isChecked());
    dlg.Edit_Copies->setValue(3);
    dlg.Check_Collate->setChecked(false);
    QTest::mouseClick(dlg.Button_OK, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The range text drops the spaces.
    EXPECT_EQ(dlg.PageRangeText(), QStringLiteral("3,5-7"));
    // OK writes copies and collate to the shared printer settings.
    EXPECT_EQ(PrinterSettings().Copies, 3);
    EXPECT_FALSE(PrinterSettings().Collate);

    TForm_PrintDlg again(nullptr, QStringList{QStringLiteral("Office")});
    again.show();
    QTest::keyClicks(again.Edit_Pages, "4");
    // Choosing Odd clears the edit, and the range becomes "O".
    again.Radio_Odd->click();
    EXPECT_TRUE(again.Edit_Pages->text().isEmpty());
    EXPECT_EQ(again.PageRangeText(), QStringLiteral("O"));
    // A space typed checks Pages again.
    QTest::keyClicks(again.Edit_Pages, " ");
    EXPECT_TRUE(again.Radio_Pages->isChecked());
    QTest::mouseClick(again.Button_Cancel, Qt::LeftButton);
    EXPECT_TRUE(again.Radio_All->isChecked()) << "an edit left empty checks All";
    // Copies are still 3 from the first dialog.
    EXPECT_EQ(PrinterSettings().Copies, 3) << "Cancel writes nothing";
    // The shared printer settings are reset so later tests start from their defaults.
    PrinterSettings() = TPrinterSettings();
}

class TTestHost : public IPrintPreviewHost {
public:
    // The window the preview hides; the test shows it before the preview opens.
    QWidget Main;
    std::vector<std::string> Calls;
    bool MainHiddenWhileOpen = false;
    void PreviewOpened(QWidget *preview) override
    {
        Calls.push_back("opened");
        // The user looks, then closes the window.
        QTimer::singleShot(0, preview, [this, preview] {
            MainHiddenWhileOpen = !Main.isVisible();
            preview->close();
        });
    }
    void PreviewClosed(QWidget *) override { Calls.push_back("closed"); }
    QWidget *GetHostForm() override { return &Main; }
};

TEST(PrintPreview, HostedPreviewHidesAndRestoresTheMainWindow)
{
    TScriptedUserInterface ui;
    TTranscriptData data = MakeTranscript(3, 25);
    TTestHost host;
    host.Main.setGeometry(50, 60, 700, 800);
    host.Main.show();
    TTranscriptPrint report(data);
    report.PreviewHost = &host;
    report.Print(TPrintDestination::Preview, QString());
    // Opened, then closed, once each.
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"opened", "closed"}));
    // Hidden while the preview was open, and visible again afterwards.
    EXPECT_TRUE(host.MainHiddenWhileOpen);
    EXPECT_TRUE(host.Main.isVisible());
}

TEST(PrintPreview, PagesFitModesZoomAndKeys)
{
    TScriptedUserInterface ui;
    TTranscriptData data = MakeTranscript(3, 25);
    TTranscriptPrint report(data);
    ASSERT_TRUE(report.Generate());
    // The preview is built from the pages Generate recorded.
    TForm_PrintPreview preview(report.LastReport(), nullptr);
    preview.resize(800, 900);
    preview.show();
    preview.SetFit(TPreviewFit::WholePage);
    // Three pages, the combo text 1-based, and no prior page from the first.
    ASSERT_EQ(preview.Combo_Page->count(), 3);
    EXPECT_EQ(preview.Combo_Page->itemText(0), QStringLiteral("1 of 3"));
    EXPECT_FALSE(preview.Action_PriorPage->isEnabled());
    EXPECT_TRUE(preview.Action_NextPage->isEnabled());
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Lintara - Print Preview"));

    std::filesystem::create_directories(test::BuildDir() + "/screenshots");
    EXPECT_TRUE(preview.grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/print-preview.png")));

    QTest::keyClick(&preview, Qt::Key_End, Qt::ControlModifier);
    // CurrentPage counts from 0, so the third page is 2.
    EXPECT_EQ(preview.CurrentPage(), 2);
    EXPECT_EQ(preview.Combo_Page->currentText(), QStringLiteral("3 of 3"));
    EXPECT_FALSE(preview.Action_NextPage->isEnabled());
    QTest::keyClick(&preview, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(preview.CurrentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(preview.CurrentPage(), 0);

    // Fit to width stays in force across page changes.
    preview.Action_FitWidth->trigger();
    // The zoom chosen by fit to width.
    const double widthZoom = preview.Zoom();
    preview.Action_NextPage->trigger();
    EXPECT_EQ(preview.Fit(), TPreviewFit::PageWidth);
    EXPECT_DOUBLE_EQ(preview.Zoom(), widthZoom);

    preview.Action_ZoomIn->trigger();
    // Zoom In adds 10 to the fitted zoom.
    EXPECT_DOUBLE_EQ(preview.Zoom(), widthZoom + 10);
    // Zooming out until at most kZoomStep reaches the smallest zoom.
    while (preview.Zoom() > TForm_PrintPreview::kZoomStep)
        preview.Action_ZoomOut->trigger();
    const double smallest = preview.Zoom();
    preview.Action_ZoomOut->trigger();
    EXPECT_DOUBLE_EQ(preview.Zoom(), smallest) << "Zoom Out at the smallest zoom does nothing";
}

// A report whose user presses Cancel in the status window while page 2 is made.
class TCancelledPrint : public TTranscriptPrint {
public:
    using TTranscriptPrint::TTranscriptPrint;
    QString StatusSeen;

protected:
    bool PrintPage(int pageNum) override
    {
        // Only on page 2, and only for a visible status window, is Cancel clicked; the base still
        // makes page 2 afterwards, so the run ends after that.
        if (pageNum == 2)
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *status = qobject_cast<TForm_PrintStatus *>(w); status && status->isVisible()) {
                    // Title and status text joined by '|' for one comparison.
                    StatusSeen = status->windowTitle() + QChar('|') + status->StatusText();
                    status->Button_Cancel->click();
                }
        return TTranscriptPrint::PrintPage(pageNum);
    }
};

TEST(BasePrintControl, StatusCancelEndsTheRunSilently)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    TTranscriptData data = MakeTranscript(5, 25);
    // Another window stays open during the run, to check it is enabled again afterwards.
    QWidget other;
    other.show();
    TCancelledPrint report(data);
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(dir.File("c.pdf")));
    // The status window showed page 2 in progress when Cancel was clicked.
    EXPECT_EQ(report.StatusSeen, QStringLiteral("Print Status|Generating page 2"));
    EXPECT_TRUE(report.Aborted());
    // Cancel is silent: no message and no file.
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.pdf")));
    EXPECT_TRUE(other.isEnabled()) << "the other windows are enabled again";
}

TEST(BasePrintControl, PrintAsksTheDialogForDestinationAndRange)
{
    TScriptedUserInterface ui;
    TTempDir dir;
    TTranscriptData data = MakeTranscript(6, 25);
    // The file dialog answer, queued before the print dialog runs.
    ui.QueueFileNames({dir.File("asked.pdf")});
    ui.QueueAnswer(TMsgResult::No); // do not open the file
    test::TModalDriver driver([](QWidget *w) {
        auto *dlg = qobject_cast<TForm_PrintDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        // Destination 2 is the PDF; then the pages range "2, 4-5" and OK.
        dlg->SetDestinationIndex(2);
        dlg->Radio_Pages->click();
        dlg->Edit_Pages->setText(QStringLiteral("2, 4-5"));
        dlg->Button_OK->click();
    });
    TTranscriptPrint report(data);
    report.Print(TPrintDestination::Ask, QString());
    EXPECT_TRUE(driver.Done());
    // Three pages printed, 2, 4 and 5, so the second PDF page is page 4.
    ASSERT_EQ(PdfPages(dir.File("asked.pdf")), 3);
    EXPECT_NE(PdfText(dir.File("asked.pdf"), 2).find("p4 l1"), std::string::npos);
}

// One PDF of each report kind of the example case, for a person to look at.
TEST(ExampleCaseReports, EachKindRendersThroughTheCommandLine)
{
    const std::string exampleCase = test::BuildDir() + "/Lintara Data/Examples/Tillbrook.ln2";
    // Skipped when the example case is not in the build tree.
    if (!std::filesystem::exists(exampleCase))
        GTEST_SKIP() << "the example case is not built";
    const std::string dir = ReportsDir();
    const std::string transcript = "Abernathy, Wendell - Deposition 2022-09-08";
    struct TCase {
        std::string Kind;
        std::vector<std::string> Extra;
        std::string Expected;
    };
    // Each report kind with the command line options it needs and a text its PDF must contain.
    const std::vector<TCase> cases = {
        {"transcript", {"--transcript", transcript}, "WENDELL ROY ABERNATHY"},
        {"condensed", {"--transcript", transcript}, "Page 2 - Page 5"},
        {"listing", {}, "Lintara Transcript Listing"},
        {"search", {"--all", "trailer"}, "Lintara Search Report"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Kind);
        const std::string file = dir + "/" + c.Kind + ".pdf";
        // Removed first, so a file left by an earlier run cannot pass the check.
        std::filesystem::remove(file);
        // "report", the case, the kind, "--pdf" and the file, then the kind's options.
        std::vector<std::string> args = {"report", exampleCase, c.Kind, "--pdf", file};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const auto r = RunProgram(test::CliPath(), args);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_GT(PdfPages(file), 0);
        EXPECT_NE(PdfText(file).find(c.Expected), std::string::npos);
    }
    // 20-30 of a 15-page transcript: the warning, a failure status and no file.
    const std::string none = dir + "/none.pdf";
    const auto r = RunProgram(test::CliPath(), {"report", exampleCase, "transcript", "--transcript", transcript,
                                                "--pages", "20-30", "--pdf", none});
    // The out-of-range run fails with a nonzero status and prints the warning on standard output
    // or error.
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE((r.Out + r.Err).find("The page range you have selected exceeds"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(none));
}

TEST_F(HighlightsPrint, ExampleCaseHighlightReport)
{
    const std::string exampleCase = test::BuildDir() + "/Lintara Data/Examples/Tillbrook.ln2";
    if (!std::filesystem::exists(exampleCase))
        GTEST_SKIP() << "the example case is not built";
    // An example transcript with two highlights and the facts a Corvane case would hold for them.
    TTranscriptData data;
    data.SetName("Abernathy, Wendell - Deposition 2022-09-08");
    // A separate data module opens the example case to load the transcript, and closes it again
    // before the report is made.
    auto dm = std::make_unique<TDataModule_Lintara>();
    test::UseBuildInstallDir();
    ASSERT_TRUE(dm->OpenCase(exampleCase));
    TTranscriptList &list = dm->TranscriptList();
    // The transcript list is loaded only when it asks for a refresh.
    if (list.NeedsRefresh())
        list.Load();
    int index = 0;
    // The ID is looked up by the transcript's name.
    ASSERT_TRUE(list.FindText(data.Name(), index));
    data.SetTranscriptID(list.IDs(index));
    ASSERT_TRUE(dm->LoadTranscript(data));
    // Read before closing; it heads the report.
    const std::string caseName = dm->GetCaseName();
    dm->CloseCase();
    Facts.Facts[1] = {"09/08/2022", "Abernathy testifies that the reefer unit was checked before the trailer left."};
    Facts.Facts[2] = {"09/08/2022", "Abernathy describes the fuel level at departure and the service records of "
                                    "trailer 5318, which show a fuel system check the week before the trip."};
    // The first highlight crosses from page 4 to page 5; the second stays on page 8.
    THighlightsPrint report(data, caseName, {Highlight(data, 1, 4, 20, 5, 6), Highlight(data, 2, 8, 1, 8, 12)});
    const std::string file = ReportsDir() + "/highlights.pdf";
    report.PrintPages(TPrintDestination::PdfFile, "A", QString::fromStdString(file));
    ASSERT_GE(PdfPages(file), 1);
    const std::string text = PdfText(file);
    EXPECT_NE(text.find("Pg: 4 Ln: 20 - Pg: 5 Ln: 6"), std::string::npos);
    EXPECT_NE(text.find("service records"), std::string::npos);
}

} // namespace
} // namespace lintara
