// The text of a brief as the cite check reads it, one paragraph to a line:
// a Word document's footnotes and endnotes after the paragraph that refers
// to them, a PDF document's paragraphs whole across page breaks and footnote
// blocks with its notes after them and no reference marks, and a plain text
// brief hard-wrapped at 72 columns joined back into its paragraphs.
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lintara;
using namespace lintara::test;

namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string Repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// brief.docx and brief.pdf, made from one source (tests/fixtures/brieftext/).
std::vector<std::string> ExpectedBrief()
{
    const std::string fill = "The parties have briefed this point at length and the record on it is long, so the "
                             "court may read it whole before it rules. ";
    auto trimmed = [](std::string s) {
        s.pop_back();
        return s;
    };
    return {
        "ARGUMENT",
        "Smith conceded that he \xE2\x80\x9C"
        "did inspect the loading dock on day 1.\xE2\x80\x9D Smith Dep. 1:2. The defense chose to litigate later. " +
            trimmed(Repeat(fill, 2)),
        "See also Smith Dep. 1:3 (\xE2\x80\x9CI went there twice.\xE2\x80\x9D).",
        "The motion came late. Jones Dep. 4:5.",
        Repeat(fill, 9) +
            "No party disputes any of it in any brief it has filed. He said that \xE2\x80\x9C"
            "the crew was told, at the end of a long day, that the driver parked beside the fence on the north side "
            "of the lot and then, after a long wait in the rain, handed me an envelope\xE2\x80\x9D Smith Dep. "
            "2:16-18. " +
            trimmed(fill),
        "The crew is named in the log. Smith Dep. 2:1-3. " + Repeat(fill, 14) +
            "The log was kept by the foreman. Smith Dep. 2:4.",
        "Counsel objected: \xE2\x80\x9CObjection, form.\xE2\x80\x9D Hr\xE2\x80\x99g Tr. 2:11\xE2\x80\x93"
        "2:13. The point was kept.",
        "Hr\xE2\x80\x99g Tr. 2:11-13.",
        "As an endnote. Smith Dep. 3:1.",
    };
}

} // namespace

// The Word document has its notes in word/footnotes.xml and
// word/endnotes.xml, behind separator notes, each note's number followed by
// a tab.
TEST(BriefText, WordNotesFollowTheParagraphThatRefersToThem)
{
    EXPECT_EQ(Lines(ReadBriefText(FixturePath("brieftext/brief.docx"))), ExpectedBrief());
}

// Printed with the notes at the page feet in 10-point type under 12-point
// text, raised note marks in the text ("litigate²", "it.³ He", "kept.ⁱ"), a
// quotation cut by the page break with the footnote block, the page number
// and the next page's filing stamp between, footnote 3 running on to the
// next page's foot, the endnote on a page of its own.
TEST(BriefText, PdfFootnotesComeOutOfTheTextAfterTheirParagraph)
{
    EXPECT_EQ(Lines(ReadBriefText(FixturePath("brieftext/brief.pdf"))), ExpectedBrief());
}

// Word boxes set by hand: a mark between a word and its full stop, note
// numbers standing level with their text, a note no mark in the text names
// (it follows the paragraph open at its page's end) running on to the next
// page's foot, and a note in the text's own size told by its raised number.
TEST(BriefText, PdfNotesByTheirPlaceWhereNoMarkNamesThem)
{
    struct TRow {
        double Top, Size;
        std::vector<std::pair<double, std::string>> Words; // left, text; "^" before a raised mark
    };
    auto page = [](const std::vector<TRow> &rows) {
        TPdfPage page;
        page.Width = 612;
        page.Height = 792;
        for (const TRow &row : rows)
            for (const auto &[left, text] : row.Words) {
                const bool raised = text[0] == '^';
                const std::string t = raised ? text.substr(1) : text;
                const double size = raised ? row.Size * 0.6 : row.Size;
                const double top = raised ? row.Top - 2 : row.Top;
                page.Words.push_back(
                    {t, left, top, left + 0.5 * size * static_cast<double>(t.size()), top + size, false, size});
            }
        // The text flow's blanks: wherever the next word stands apart.
        for (size_t w = 0; w + 1 < page.Words.size(); ++w)
            page.Words[w].SpaceAfter = page.Words[w + 1].Left - page.Words[w].Right > 2;
        return page;
    };
    const std::vector<TPdfPage> pages = {
        page({
            {100,
             12,
             {{72, "He"}, {90, "said"}, {120, "the"}, {142, "record"}, {178, "^1"}, {180.1, "."}, {190, "The"}}},
            {128, 12, {{72, "end."}}},
            {156, 12, {{108, "Next"}, {140, "runs"}, {170, "on"}}},
            {600, 10, {{72, "1"}, {86, "First"}, {115, "note."}}},
            {612, 10, {{72, "2"}, {86, "Second"}, {125, "note"}, {150, "runs"}}},
            {740, 12, {{300, "1"}}},
        }),
        page({
            {100, 12, {{72, "over."}}},
            {600, 10, {{86, "on."}}},
            {740, 12, {{300, "2"}}},
        }),
        page({
            {100, 12, {{108, "Last"}, {135, "words"}, {165, "^3"}, {175, "here."}}},
            {170, 12, {{108, "Final."}}},
            {600, 12, {{72, "^3"}, {80, "Same"}, {110, "size."}}},
            {740, 12, {{300, "3"}}},
        }),
    };
    EXPECT_EQ(PdfBriefText(pages), "He said the record. The end.\nFirst note.\nNext runs on over.\nSecond note runs "
                                   "on.\nLast words here.\nSame size.\nFinal.\n");
}

TEST(BriefText, WordNotesInReferenceOrderOnceEach)
{
    TTempDir dir;
    auto notes = [](const char *part, const std::string &body) {
        return std::string("<w:") + part +
               " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" + body + "</w:" + part +
               ">";
    };
    const std::string document = DocumentXml(
        "<w:p><w:r><w:t>First.</w:t></w:r><w:r><w:endnoteReference w:id=\"1\"/></w:r>"
        "<w:r><w:t xml:space=\"preserve\"> Then more.</w:t></w:r><w:r><w:footnoteReference w:id=\"3\"/></w:r>"
        "<w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:footnoteReference w:id=\"9\"/></w:r></w:p>"
        "<w:p><w:r><w:t>Second.</w:t></w:r><w:r><w:footnoteReference w:id=\"3\"/></w:r></w:p>");
    const std::string footnotes =
        notes("footnotes",
              "<w:footnote w:type=\"separator\" w:id=\"0\"><w:p><w:r><w:t>SEPARATOR</w:t></w:r></w:p></w:footnote>"
              "<w:footnote w:id=\"2\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> Note "
              "two.</w:t></w:r></w:p><w:p><w:r><w:t>Its second paragraph.</w:t></w:r></w:p></w:footnote>"
              "<w:footnote w:id=\"3\"><w:p><w:r><w:footnoteRef/><w:tab/><w:t>Note three.</w:t></w:r></w:p>"
              "</w:footnote>");
    const std::string endnotes = notes("endnotes", "<w:endnote w:id=\"1\"><w:p><w:r><w:t>Endnote one.</w:t></w:r></w:p>"
                                                   "</w:endnote>");
    WriteDocxParts(
        dir.File("notes.docx"),
        {{"word/document.xml", document}, {"word/footnotes.xml", footnotes}, {"word/endnotes.xml", endnotes}});
    EXPECT_EQ(ReadBriefText(dir.File("notes.docx")),
              "First. Then more.\nEndnote one.\nNote three.\nNote two.\nIts second paragraph.\nSecond.\n")
        << "a note referred to twice follows its first reference only; an unknown one is nothing";

    const std::pair<const char *, std::vector<std::pair<std::string, std::string>>> broken[] = {
        {"The footnotes of", {{"word/document.xml", document}, {"word/footnotes.xml", "<w:footnotes><w:footnote>"}}},
        {"The endnotes of", {{"word/document.xml", document}, {"word/endnotes.xml", "<w:endnotes></w:endnote>"}}},
    };
    for (const auto &[message, parts] : broken) {
        SCOPED_TRACE(message);
        WriteDocxParts(dir.File("broken.docx"), parts);
        try {
            ReadBriefText(dir.File("broken.docx"));
            ADD_FAILURE() << "not refused";
        } catch (const EImportError &e) {
            EXPECT_NE(std::string(e.what()).find(std::string(message) + " \"" + dir.File("broken.docx") +
                                                 "\" are not well-formed XML"),
                      std::string::npos)
                << e.what();
        }
    }
}

// Wrapped at 72 columns: a quotation and an "Id. at" cite cut by line
// breaks, a word hyphenated at a line end, an indented first line, a
// numbered list, headings and short lines that end their paragraphs.
TEST(BriefText, AHardWrappedTextBriefIsJoinedIntoItsParagraphs)
{
    const std::vector<std::string> expected = {
        "ARGUMENT",
        "",
        "I. THE WITNESS SAW THE DOCK",
        "",
        "Smith conceded that he \"did inspect the loading dock on day 1.\" Smith Dep. 1:2. He then said that \"the "
        "driver parked beside the fence and then handed me an envelope\" Smith Dep. 2:16-18. The defense, which had "
        "considered the point, chose to litigate all of it on some much later day. Id. at 1514:19-25.",
        "",
        "    The record shows three things about the envelope, each of which the defense concedes in its brief and "
        "none of which it disputes at trial:",
        "1. The envelope was sealed when Smith took it from the driver at the gate. Smith Dep. 2:19.",
        "2. It was opened later.",
        "",
        "Counsel objected: \"Objection, form.\" Hr'g Tr. 2:11-2:13. The court kept the ruling.",
        "Conclusion",
        "The motion should be denied for each of the reasons given above, and the case should go to trial.",
    };
    EXPECT_EQ(Lines(ReadBriefText(FixturePath("brieftext/wrapped.txt"))), expected);
    const std::string crlf = [] {
        std::string out;
        for (char c : ReadFile(FixturePath("brieftext/wrapped.txt")))
            out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    }();
    EXPECT_EQ(Lines(BriefTextOfBytes(crlf, "wrapped.txt")), expected) << "with Windows line ends";
}

TEST(BriefText, TextWrittenOneParagraphToALineStaysAsItIs)
{
    const std::string text = ReadFile(FixturePath("brieftext/paragraphs.txt"));
    EXPECT_EQ(ReadBriefText(FixturePath("brieftext/paragraphs.txt")), text);
    // Lines of about one length, none of them wrapped: each ends short of the
    // next one's first word.
    const std::string list = "Smith Dep. 1:2 is the first cite of this list.\n"
                             "Smith Dep. 1:3 is the second cite of it here.\n"
                             "Smith Dep. 1:4 is the third cite of this list.\n"
                             "Smith Dep. 1:5 is the last cite of this list.\n";
    EXPECT_EQ(BriefTextOfBytes(list, "list.txt"), list);
}
