// Loading transcript files and the generic page analysis.
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_TranscriptImportPageImage.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace lintara;

namespace {

std::unique_ptr<TTranscriptImportText> Probe(const std::string &text)
{
    auto probe = std::make_unique<TTranscriptImportText>();
    probe->LoadFromBytes(text, "memory.txt");
    return probe;
}

std::unique_ptr<TTranscriptImportText> Parse(const std::string &text)
{
    auto probe = Probe(text);
    auto importer = CreateImporterFor(*probe);
    importer->Execute();
    return importer;
}

// The generic analysis alone, whatever layout detection would choose.
std::unique_ptr<TTranscriptImportText> ParseGeneric(const std::string &text)
{
    auto importer = Probe(text);
    importer->Execute();
    return importer;
}

std::string Repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Lines "%2d   text" numbered from..to.
std::string Numbered(int from, int to, const char *word = "text")
{
    std::string s;
    for (int l = from; l <= to; ++l)
        s += FormatStr("%2d   %s %d\n", l, word, l);
    return s;
}

std::string ExpectRefused(const std::string &path)
{
    try {
        CreateImporter(path);
    } catch (const EImportError &e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        return e.what();
    }
    ADD_FAILURE() << path << " was not refused";
    return {};
}

} // namespace

TEST(ImportLoading, EveryLineEndAndFormFeedShape)
{
    // CR LF, LF and a lone CR all end a line; the last line needs no end.
    auto a = Probe("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(a->RawLines, (std::vector<std::string>{"one", "two", "three", "four"}));

    // Every form feed splits its line, and no form feed is left in the text.
    auto b = Probe("  abc  \fdef\f\n\n  x\n");
    EXPECT_EQ(b->RawLines, (std::vector<std::string>{"  abc", "\f", "def", "\f", "", "  x"}));
    EXPECT_EQ(b->PageBreaks, (std::vector<int>{1, 3}));
    EXPECT_EQ(b->MinIndent, 0);
    EXPECT_EQ(b->EmptyLineCount, 1);
    EXPECT_EQ(b->BlankAfterTextCount, 0) << "the blank line follows a page break";
    EXPECT_EQ(b->MaxLineLength, 5);

    // A run of form feeds is one page break.
    auto r = Probe("p1\f\f\f\fp2\n" + std::string(5000, '\f') + "p3\n");
    EXPECT_EQ(r->RawLines, (std::vector<std::string>{"p1", "\f", "p2", "\f", "p3"}));

    // A form feed followed only by blank lines adds no page.
    auto c = Probe("    a\n    b\n\f\n\n\n");
    EXPECT_EQ(c->RawLines, (std::vector<std::string>{"    a", "    b"}));
    EXPECT_TRUE(c->PageBreaks.empty());
    EXPECT_EQ(c->EmptyLineCount, 0);
    EXPECT_EQ(c->MaxLineLength, 1); // reduced by MinIndent

    // The only page break right after the first line makes two pages.
    auto d = ParseGeneric("first\n\fsecond\n");
    EXPECT_EQ(d->PageCount(), 2);

    // Consecutive form feeds count once.
    EXPECT_EQ(Probe("a\n\f\f\n\fb\n")->PageBreaks.size(), 1u);
}

TEST(ImportLoading, TextEncodings)
{
    const std::string utf8 = "0001\n 1   Caf\xC3\xA9 \xE2\x80\x9Cyes\xE2\x80\x9D\n";
    const std::string cp1252 = "0001\r\n 1   Caf\xE9 \x93yes\x94\r\n";
    auto a = Parse(utf8);
    auto b = Parse(cp1252);
    EXPECT_EQ(a->Data().LineText(0), "Caf\xC3\xA9 \xE2\x80\x9Cyes\xE2\x80\x9D");
    EXPECT_EQ(b->Data().LineText(0), a->Data().LineText(0));
    EXPECT_EQ(a->Signature(), b->Signature());

    // UTF-16 with a byte-order mark, as "Unicode" text editors save it.
    std::string utf16 = "\xFF\xFE";
    for (char ch : std::string("0001\r\n 1   ok\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    EXPECT_EQ(Parse(utf16)->Data().LineText(0), "ok");

    // Non-ASCII text is measured in characters: 70 accented letters do not wrap.
    std::string wide;
    for (int i = 0; i < 70; ++i)
        wide += "\xC3\xA9";
    auto c = ParseGeneric(Repeat(wide + "\n", 3));
    EXPECT_EQ(c->Data().LineText(0), wide);
}

TEST(ImportLoading, BinaryAndUnreadableFilesAreRefused)
{
    test::TTempDir dir;
    const std::string pdf = dir.File("deposition.pdf");
    test::WriteFile(pdf, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog >>\nendobj\n");
    EXPECT_NE(ExpectRefused(pdf).find("PDF"), std::string::npos);

    const std::string doc = dir.File("deposition.doc");
    test::WriteFile(doc, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(512, '\0'));
    EXPECT_NE(ExpectRefused(doc).find("word-processor"), std::string::npos);

    const std::string docx = dir.File("deposition.docx");
    test::WriteFile(docx, std::string("PK\x03\x04\x14\x00\x06\x00", 8) + "[Content_Types].xml");
    ExpectRefused(docx);

    const std::string nul = dir.File("data.txt");
    test::WriteFile(nul, std::string("0001\n 1   text\n\0\0\0", 18));
    EXPECT_NE(ExpectRefused(nul).find("not a text file"), std::string::npos);

    std::string controls;
    for (int i = 0; i < 400; ++i)
        controls += static_cast<char>(1 + i % 8);
    const std::string bin = dir.File("image.bin");
    test::WriteFile(bin, controls);
    ExpectRefused(bin);

    ExpectRefused(dir.File("missing.txt"));
    ExpectRefused(dir.Path().string()); // a folder cannot be read as a file
}

// Stored, a file without text would be a page of blank lines, and every other
// such file its duplicate.
TEST(ImportLoading, FilesWithoutTextAreRefused)
{
    test::TTempDir dir;
    const std::vector<std::string> shapes = {
        "",
        "\r\r\r",
        "\f\f\f",
        "\n\n",
        " \t\r\n\f\v",
        "\x1A",
        "\xC2\xA0\r\n\xE3\x80\x80",
        std::string("\xFF\xFE \0\r\0\n\0\f\0", 10), // UTF-16
    };
    int n = 0;
    for (const std::string &bytes : shapes) {
        SCOPED_TRACE(n);
        const std::string path = dir.File("blank" + std::to_string(n++) + ".txt");
        test::WriteFile(path, bytes);
        EXPECT_NE(ExpectRefused(path).find("holds no text"), std::string::npos);
        TTranscriptImportText probe;
        EXPECT_THROW(probe.LoadFromBytes(bytes, "pasted.txt"), EImportError);
    }
    test::WriteFile(dir.File("one.txt"), "\f\r\n  .\r\n");
    EXPECT_NO_THROW(CreateImporter(dir.File("one.txt"))) << "a single character is text";
}

TEST(ImportParse, InvalidNumberingIsReplacedByPositions)
{
    // A page whose first number is 2 loses its numbers and is numbered by position.
    const std::string page1 = Numbered(1, 25);
    const std::string page2 = Numbered(2, 26);
    auto imp = ParseGeneric(page1 + "\f" + page1 + "\f" + page2);
    const TTranscriptData &d = imp->Data();
    ASSERT_EQ(d.PageCount(), 3);
    const int first = d.FirstLineOfPage(2);
    EXPECT_EQ(d.LineNumText(first), "1");
    EXPECT_EQ(d.LineText(first), " 2   text 2"); // the old number stays in the text
}

TEST(ImportParse, UnnumberedGapsAllowedOnlyOnPageImagePages)
{
    // Two unnumbered lines between lines 5 and 6.
    const std::string text = Numbered(1, 5) + "     gap one\n     gap two\n" + Numbered(6, 25);
    TTranscriptImportText plain;
    plain.LoadFromString(text);
    TTranscriptPage page(plain);
    page.Load(0, plain.RawLineCount() - 1);
    EXPECT_EQ(page.LastLineNumber, -1);
    EXPECT_EQ(page.TextColumn, 0);

    TTranscriptImportPageImage pageImage;
    pageImage.LoadFromString(text);
    auto imagePage = pageImage.NewPage();
    imagePage->Load(0, pageImage.RawLineCount() - 1);
    EXPECT_EQ(imagePage->LastLineNumber, 25);
    EXPECT_EQ(imagePage->TextColumn, 3); // text at column 6
}

TEST(ImportParse, LongUnnumberedPagesAreThinned)
{
    // Three unnumbered pages of 30 text lines, each followed by three blank
    // lines: 25 lines per page by default, and more than twice that per page.
    std::string text;
    for (int p = 1; p <= 3; ++p) {
        if (p > 1)
            text += "\f";
        for (int i = 1; i <= 30; ++i)
            text += FormatStr("Page %d, line %d of the text\n\n\n\n", p, i);
    }
    auto imp = ParseGeneric(text);
    const TTranscriptData &d = imp->Data();
    ASSERT_EQ(d.PageCount(), 3);
    EXPECT_EQ(imp->LinesPerPage(), 25);
    for (int p = 0; p < 3; ++p) {
        const int first = d.FirstLineOfPage(p);
        const int last = d.LastLineOfPage(p);
        // Every text line stays. Double blanks go first, then blanks from the
        // bottom up, leaving 50 lines read as double-spaced: the last ten text
        // lines, no longer apart, alternate between numbered and continuation.
        ASSERT_EQ(last - first + 1, 30);
        EXPECT_EQ(d.LineNumText(first + 19), "20");
        EXPECT_EQ(d.LineNumText(first + 20), "21");
        EXPECT_EQ(d.LineNumText(first + 21), "");
        EXPECT_EQ(d.LineNumText(first + 28), "25");
        EXPECT_EQ(d.LineNumOf(last), 25);
        EXPECT_EQ(d.LineText(last), FormatStr("Page %d, line 30 of the text", p + 1));
    }
}

TEST(ImportParse, LongLinesWrapAtTheTextColumn)
{
    for (const std::string word : {"word", "w\xC3\xA9rd"}) {
        SCOPED_TRACE(word);
        std::string longText;
        for (int i = 0; i < 30; ++i)
            longText += (i ? " " : "") + word + std::to_string(i);
        std::string page = Numbered(1, 25);
        page.replace(0, page.find('\n'), " 1   " + longText);
        auto imp = ParseGeneric(std::string(page).append("\f").append(page));
        const TTranscriptData &d = imp->Data();
        ASSERT_EQ(d.PageCount(), 2);
        // The numbered line keeps its number; its rest follows as continuation
        // lines, none longer than 70 characters, and no text is lost.
        EXPECT_EQ(d.LineNumText(0), "1");
        std::string joined;
        int l = 0;
        for (; l == 0 || d.LineNumText(l).empty(); ++l) {
            EXPECT_LE(Utf8Length(d.LineText(l)), 70u) << d.LineText(l);
            joined += std::string(l ? " " : "") + Trim(d.LineText(l));
        }
        EXPECT_GT(l, 1);
        EXPECT_EQ(joined, longText);
        EXPECT_EQ(d.LineNumText(l), "2");
    }
}

TEST(ImportParse, FirstPageNumberAndOverflow)
{
    const std::string numbered = Numbered(1, 25);
    auto imp = ParseGeneric(numbered + "\f" + numbered);
    EXPECT_EQ(imp->FirstPageNumber, 1);
    EXPECT_FALSE(imp->IsPageNumberOverflow());
    imp->SetFirstPageNumber(0); // ignored
    EXPECT_EQ(imp->FirstPageNumber, 1);
    imp->SetFirstPageNumber(32767);
    EXPECT_TRUE(imp->IsPageNumberOverflow());
    EXPECT_EQ(imp->Data().LastPageNum(), 32768);
    imp->SetFirstPageNumber(32766);
    EXPECT_FALSE(imp->IsPageNumberOverflow());
}

TEST(ImportParse, HostileShapesParseQuickly)
{
    // No line break at all, two megabytes long.
    std::string huge;
    for (int i = 0; i < 200000; ++i)
        huge += "verylongword ";
    auto a = Parse(huge);
    EXPECT_GT(a->PageCount(), 100);

    // A single word longer than the wrap column, on an indented page-image page.
    std::string word;
    for (int i = 0; word.size() < (1u << 20); ++i)
        word += std::to_string(i);
    auto b = Parse("x\n\n\n" + std::string(90, ' ') + word + "\n\n\f\ny\n\n\n");
    int total = 0;
    for (int l = 0; l < b->Data().LineCount(); ++l)
        total += static_cast<int>(b->Data().LineText(l).size());
    EXPECT_GE(total, static_cast<int>(word.size()));

    // Thousands of form feeds: on lines of their own, and all in one line.
    auto c = Parse(Repeat("text\n\f", 5000));
    EXPECT_EQ(c->PageCount(), 5000);
    auto d = Parse(std::string("a") + std::string(10000, '\f') + "b\n" + Repeat("a\fb\f", 2000));
    EXPECT_GE(d->PageCount(), 1);

    // A word, then nothing but blank lines, or blank lines with page breaks.
    EXPECT_EQ(Parse("x" + std::string(100000, '\n'))->PageCount(), 1);
    EXPECT_GE(Parse("x" + Repeat("\n\n\n\n\n\n\f", 3000))->PageCount(), 1);

    // One enormous numbered page.
    std::string big;
    for (int i = 0; i < 60000; ++i)
        big += FormatStr("%2d   text\n", 1 + i % 25);
    EXPECT_GE(Parse(big)->PageCount(), 2000);
}

TEST(ImportParse, RandomTranscriptShapesKeepTheInvariants)
{
    // Pieces of transcript layouts thrown together: whatever the layout chosen,
    // the result has pages, one line-number text per line, ascending page
    // entries, and every layout's parse ends.
    const std::vector<std::string> pieces = {" 1   Q. text",
                                             "12   A. more text",
                                             "  7",
                                             "0001",
                                             "00012",
                                             "\f",
                                             "\n",
                                             "\n\n\n\n\n\n",
                                             "\r",
                                             "   ",
                                             "PAGE 4",
                                             "                              17",
                                             "x",
                                             "\xE9t\xE9",
                                             "\xC3\xA9",
                                             "\t",
                                             "-3 ",
                                             std::string(150, 'w'),
                                             " 25  " + std::string(90, 'y'),
                                             "\x1A"};
    uint64_t state = 12345;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<size_t>(state >> 33);
    };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const size_t count = next() % 400;
        for (size_t k = 0; k < count; ++k) {
            text += pieces[next() % pieces.size()];
            if (next() % 3 == 0)
                text += '\n';
        }
        SCOPED_TRACE(round);
        auto probe = Probe(text);
        for (const auto &layout : ImportDetectionOrder()) {
            auto importer = layout.Create();
            importer->CanImport(*probe);
            TTranscriptImportText copy;
            copy.LoadFromString(std::string_view(text));
            importer->TakeProbe(copy);
            importer->Execute();
            const TTranscriptData &d = importer->Data();
            ASSERT_GE(d.PageCount(), 1) << layout.ClassName;
            ASSERT_EQ(d.Lines.Count(), d.LineNumTexts.Count()) << layout.ClassName;
            for (int p = 1; p < d.PageCount(); ++p)
                ASSERT_LE(d.LastLineOfPage(p - 1), d.LastLineOfPage(p)) << layout.ClassName;
            ASSERT_EQ(d.LastLineOfPage(d.PageCount() - 1), d.LineCount() - 1) << layout.ClassName;
            ASSERT_EQ(d.LastPageNum() - d.FirstPageNum() + 1, d.PageCount()) << layout.ClassName;
            ASSERT_EQ(d.Signature().size(), 38u);
        }
    }
}

TEST(ImportCli, DryRunReportsEachFileAndRefusals)
{
    test::TTempDir dir;
    const std::string pdf = dir.File("scan.pdf");
    test::WriteFile(pdf, "%PDF-1.7\n");
    const std::string amicus = test::FixturePath("import/amicus.txt");
    const std::string image = test::FixturePath("import/page_image.txt");

    auto r = test::RunProgram(test::CliPath(), {"import", "--dry-run", "--json", amicus, image});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), 2u);
    EXPECT_EQ(j[0]["format"], "AMICUS Format");
    EXPECT_EQ(j[0]["linesPerPage"], 25);
    EXPECT_EQ(j[0]["pageCount"], 3);
    EXPECT_EQ(j[0]["lines"].size(), 50u);
    EXPECT_EQ(j[0]["lines"][26]["page"], 2);
    EXPECT_EQ(j[0]["lines"][26]["lineNumText"], "2");
    EXPECT_EQ(j[1]["firstPageNumber"], 10);
    EXPECT_EQ(j[1]["headerLines"].size(), 1u);
    EXPECT_EQ(j[1]["footerLines"].size(), 1u);
    EXPECT_EQ(j[1]["signature"].get<std::string>().size(), 38u);

    auto all = test::RunProgram(test::CliPath(), {"import", "--dry-run", "--json", "--all-lines", amicus});
    EXPECT_EQ(nlohmann::json::parse(all.Out)[0]["lines"].size(), 75u);

    // A refused file has "error" instead, and fails the command.
    auto bad = test::RunProgram(test::CliPath(), {"import", "--dry-run", "--json", amicus, pdf});
    EXPECT_EQ(bad.ExitCode, 1);
    auto jb = nlohmann::json::parse(bad.Out);
    EXPECT_TRUE(jb[1].contains("error"));
    EXPECT_FALSE(jb[0].contains("error"));

    auto text = test::RunProgram(test::CliPath(), {"import", "--dry-run", image});
    EXPECT_EQ(text.ExitCode, 0);
    EXPECT_NE(text.Out.find("Page Image Format - Page Feeds"), std::string::npos);
    EXPECT_NE(text.Out.find("DEPOSITION OF JANE SMITH"), std::string::npos);
}
