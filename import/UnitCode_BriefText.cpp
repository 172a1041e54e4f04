#include "import/UnitCode_BriefText.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_PdfText.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <zip.h>

namespace lintara {

namespace {

std::string LowerExtension(const std::string &fileName)
{
    const size_t dot = fileName.rfind('.');
    const size_t slash = fileName.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = fileName.substr(dot + 1);
    for (char &c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// The uncompressed size of a part that is read at most: a thousand-page
// document has a few MB of text. Parsed, each XML element costs 64 bytes, so a
// part of tiny elements takes about 16 times its size in memory.
constexpr zip_uint64_t kMaxDocxPart = zip_uint64_t{32} << 20;

// A Word document's archive, open over its bytes.
class TDocxArchive {
public:
    TDocxArchive(std::string_view docx, const std::string &fileName) : m_fileName(fileName)
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(docx.data(), docx.size(), 0, &error);
        zip_error_fini(&error);
        if (!source)
            throw NotDocx();
        zip_error_init(&error);
        m_archive = zip_open_from_source(source, ZIP_RDONLY, &error);
        zip_error_fini(&error);
        if (!m_archive) {
            zip_source_free(source);
            throw NotDocx();
        }
    }
    ~TDocxArchive() { zip_discard(m_archive); }
    TDocxArchive(const TDocxArchive &) = delete;
    TDocxArchive &operator=(const TDocxArchive &) = delete;

    // The part's bytes; std::nullopt when the archive has no such part. what
    // names it in messages ("document text", "footnotes").
    std::optional<std::string> Part(const char *entry, const std::string &what)
    {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_archive, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        auto tooLarge = [&] {
            return EImportError(FormatStr("The Word document \"%s\" is too large to read: its %s is larger than %s, "
                                          "the most Lintara reads from one document.",
                                          m_fileName.c_str(), what.c_str(), ByteSizeText(kMaxDocxPart).c_str()));
        };
        auto unreadable = [&] { return EImportError("The " + what + " of \"" + m_fileName + "\" cannot be read."); };
        // The size the archive states is refused before anything is inflated; a
        // false one is caught while reading.
        if (stat.size > kMaxDocxPart)
            throw tooLarge();
        zip_file_t *file = zip_fopen(m_archive, entry, 0);
        if (!file)
            throw unreadable();
        struct TFileClose {
            zip_file_t *File;
            ~TFileClose() { zip_fclose(File); }
        } fileCloser{file};
        std::string bytes;
        bytes.reserve(static_cast<size_t>(stat.size));
        char buf[1 << 16];
        for (;;) {
            const zip_int64_t read = zip_fread(file, buf, sizeof buf);
            if (read < 0)
                throw unreadable();
            if (read == 0)
                break;
            if (bytes.size() + static_cast<zip_uint64_t>(read) > kMaxDocxPart)
                throw tooLarge();
            bytes.append(buf, static_cast<size_t>(read));
        }
        return bytes;
    }

private:
    EImportError NotDocx() const
    {
        return EImportError("\"" + m_fileName + "\" is not a Word document (.docx) that can be read.");
    }

    std::string m_fileName;
    zip_t *m_archive = nullptr;
};

bool IsName(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The notes of a Word document by their id, each its paragraphs, one to a line.
struct TDocxNotes {
    std::map<std::string, std::string> Footnotes, Endnotes;
};

// The paragraphs under root, one to a line, found in tables and content
// controls too. A paragraph's text is its runs in order: text, tabs and
// breaks; deleted text of tracked changes is left out, inserted text kept, and
// a paragraph inside it (a text box) joins its text. With notes, the notes a
// paragraph refers to follow it, each once, in the order of its references:
// a note's cites then come after the paragraph's own and never inside its
// sentences. Walked without recursion, so that no nesting depth can exhaust
// the stack.
std::string ParagraphsText(const pugi::xml_node &root, const TDocxNotes *notes)
{
    std::string out;
    std::vector<const std::string *> referred; // by the paragraph being read
    std::set<const std::string *> emitted;
    pugi::xml_node paragraph; // the outermost paragraph being read
    pugi::xml_node node = root.first_child();
    while (node) {
        bool descend = true;
        if (!paragraph) {
            if (IsName(node, "w:p"))
                paragraph = node;
        } else if (IsName(node, "w:t")) {
            out += node.text().get();
            descend = false;
        } else if (IsName(node, "w:tab")) {
            out += '\t';
            descend = false;
        } else if (IsName(node, "w:br") || IsName(node, "w:cr")) {
            out += ' ';
            descend = false;
        } else if (IsName(node, "w:noBreakHyphen")) {
            out += '-';
            descend = false;
        } else if (IsName(node, "w:del") || IsName(node, "w:delText") || IsName(node, "w:instrText")) {
            descend = false;
        } else if (notes && (IsName(node, "w:footnoteReference") || IsName(node, "w:endnoteReference"))) {
            const auto &byId = IsName(node, "w:footnoteReference") ? notes->Footnotes : notes->Endnotes;
            const auto note = byId.find(node.attribute("w:id").value());
            if (note != byId.end() && emitted.insert(&note->second).second)
                referred.push_back(&note->second);
            descend = false;
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Up to the next node after this one's subtree, ending the paragraphs left.
        for (;;) {
            if (node == paragraph) {
                out += '\n';
                for (const std::string *note : referred)
                    out += *note;
                referred.clear();
                paragraph = pugi::xml_node();
            }
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            node = node.parent();
            if (node == root) {
                node = pugi::xml_node();
                break;
            }
        }
    }
    return out;
}

// The part parsed into doc; what names it in the message when it is not XML.
void ParsePart(pugi::xml_document &doc, std::string &xml, const std::string &fileName, const std::string &what)
{
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(xml.data(), xml.size());
    if (!parsed)
        throw EImportError("The " + what + " of \"" + fileName + (what.back() == 's' ? "\" are" : "\" is") +
                           " not well-formed XML: " + parsed.description() + ".");
}

// The notes of one notes part (word/footnotes.xml, word/endnotes.xml); none
// when the document has no such part. The separators Word keeps among the
// notes are no text, and the blank that follows a note's own number goes.
std::map<std::string, std::string> ReadNotes(TDocxArchive &archive, const char *entry, const char *element,
                                             const std::string &fileName, const std::string &what)
{
    std::map<std::string, std::string> notes;
    std::optional<std::string> xml = archive.Part(entry, what);
    if (!xml)
        return notes;
    pugi::xml_document doc;
    ParsePart(doc, *xml, fileName, what);
    for (const pugi::xml_node &note : doc.document_element().children(element)) {
        const std::string type = note.attribute("w:type").value();
        if (!type.empty() && type != "normal")
            continue;
        const std::string paragraphs = ParagraphsText(note, nullptr);
        std::string text;
        for (size_t at = 0; at < paragraphs.size();) {
            const size_t end = std::min(paragraphs.find('\n', at), paragraphs.size());
            text += TrimLeft(std::string_view(paragraphs).substr(at, end - at)) + '\n';
            at = end + 1;
        }
        notes[note.attribute("w:id").value()] = std::move(text);
    }
    return notes;
}

bool IsAsciiDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsSentence(std::string_view line)
{
    while (!line.empty() && (line.back() == '"' || line.back() == ')' || line.back() == '\''))
        line.remove_suffix(1);
    if (EndsWith(line, "\xE2\x80\x9D") || EndsWith(line, "\xE2\x80\x99"))
        line.remove_suffix(3);
    return !line.empty() && (line.back() == '.' || line.back() == '!' || line.back() == '?');
}

size_t LeadingBlanks(std::string_view line)
{
    size_t n = 0;
    while (n < line.size() && (line[n] == ' ' || line[n] == '\t'))
        ++n;
    return n;
}

size_t FirstWordLength(std::string_view line)
{
    line.remove_prefix(LeadingBlanks(line));
    return Utf8Length(line.substr(0, std::min(line.find_first_of(" \t"), line.size())));
}

bool IsBlankLine(std::string_view line)
{
    return LeadingBlanks(line) == line.size();
}

// A line that opens a list item or a numbered heading: "1.", "12)", "A.",
// "IV.", "(a)", "(iv)", or a bullet, before a blank. A single lower-case
// letter is left out: "v. Jones" goes on a cite.
bool OpensItem(std::string_view line)
{
    line.remove_prefix(LeadingBlanks(line));
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos || blank == 0)
        return false;
    const std::string_view marker = line.substr(0, blank);
    if (marker == "-" || marker == "*" || marker == "\xE2\x80\xA2" || marker == "\xE2\x80\x93")
        return true;
    if (marker.size() >= 3 && marker.front() == '(' && marker.back() == ')')
        return marker.size() <= 6;
    if (marker.size() < 2 || (marker.back() != '.' && marker.back() != ')'))
        return false;
    const std::string_view label = marker.substr(0, marker.size() - 1);
    return (label.size() <= 3 && IsAsciiDigits(label)) || (label.size() == 1 && label[0] >= 'A' && label[0] <= 'Z') ||
           (label.size() <= 5 && label.find_first_not_of("IVX") == std::string_view::npos);
}

// The width a plain text brief is wrapped at, in characters, or 0 when it is
// not hard-wrapped. It is when most lines that a line follows (all but the
// last of a paragraph) end where the next line's first word would not have
// fitted, and hardly any line is longer than that: a brief written one
// paragraph to a line has lines of every length. Lines that mostly end
// sentences are a list, not a paragraph wrapped.
size_t WrapWidth(const std::vector<std::string_view> &lines)
{
    std::vector<size_t> lengths;
    for (std::string_view line : lines)
        if (!IsBlankLine(line))
            lengths.push_back(Utf8Length(line));
    if (lengths.size() < 4)
        return 0;
    std::vector<size_t> sorted = lengths;
    std::sort(sorted.begin(), sorted.end());
    const size_t typical = sorted[sorted.size() * 9 / 10];
    size_t width = 0, longer = 0;
    for (size_t length : lengths) {
        if (length > typical + 8)
            ++longer;
        else
            width = std::max(width, length);
    }
    if (width < 30 || width > 132 || longer * 20 > lengths.size())
        return 0;
    size_t inner = 0, full = 0, sentences = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (!IsBlankLine(lines[i]) && !IsBlankLine(lines[i + 1])) {
            ++inner;
            if (Utf8Length(lines[i]) + 1 + FirstWordLength(lines[i + 1]) > width)
                ++full;
            if (EndsSentence(lines[i]))
                ++sentences;
        }
    return inner >= 3 && full * 10 >= inner * 6 && sentences * 2 < inner ? width : 0;
}

// A hard-wrapped plain text brief with one paragraph to a line; any other
// text as it is. Within a paragraph a line joins the next unless it ends
// short (the next line's first word would have fitted: a heading, a
// paragraph's last line), the next is indented past it (a first line, a
// block quotation) or opens a list item. A word split at a line end is
// joined whole when it is lower-case on both sides; after any other dash
// the lines join without a blank ("Smith-" "Jones", "19-" "25").
std::string UnwrapPlainText(const std::string &text)
{
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line(text.data() + at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    const size_t width = WrapWidth(lines);
    if (width == 0)
        return text;
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool joins = i > 0 && !IsBlankLine(line) && !IsBlankLine(lines[i - 1]) &&
                           Utf8Length(lines[i - 1]) + 1 + FirstWordLength(line) > width &&
                           LeadingBlanks(line) <= LeadingBlanks(lines[i - 1]) && !OpensItem(line);
        if (!joins) {
            if (i > 0)
                out += '\n';
            out += IsBlankLine(line) ? std::string_view() : line;
            continue;
        }
        const std::string_view rest = line.substr(LeadingBlanks(line));
        const size_t n = out.size();
        const bool dash = n >= 2 && out[n - 1] == '-' && out[n - 2] != ' ';
        if (dash && out[n - 2] >= 'a' && out[n - 2] <= 'z' && rest[0] >= 'a' && rest[0] <= 'z')
            out.pop_back();
        else if (!dash && !EndsWith(out, "\xE2\x80\x94"))
            out += ' ';
        out += rest;
    }
    if (!text.empty() && text.back() == '\n')
        out += '\n';
    return out;
}

// A page number as a page foot prints it: "7", "- 7 -", "Page 7", "Page 7 of 9", "iv".
bool IsPageNumberLine(std::string_view line)
{
    auto trim = [&] {
        while (!line.empty() && (line.front() == ' ' || line.front() == '-'))
            line.remove_prefix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '-'))
            line.remove_suffix(1);
    };
    trim();
    if (line.size() > 5 && (line.substr(0, 5) == "Page " || line.substr(0, 5) == "page ")) {
        line.remove_prefix(5);
        const size_t of = line.find(" of ");
        if (of != std::string_view::npos && IsAsciiDigits(line.substr(of + 4)))
            line = line.substr(0, of);
        trim();
    }
    return IsAsciiDigits(line) || (!line.empty() && line.size() <= 5 && line.find_first_not_of("ivxlc") == line.npos);
}

// What a note reference mark may be: a number, a lower-case roman one (as
// endnotes are often numbered) or a symbol.
bool IsNoteMarkText(const std::string &text)
{
    return (text.size() <= 3 && IsAsciiDigits(text)) ||
           (!text.empty() && text.size() <= 4 && text.find_first_not_of("ivx") == std::string::npos) || text == "*" ||
           text == "\xE2\x80\xA0" || text == "\xE2\x80\xA1";
}

// A printed line of a page, in points.
struct TPrintedRow {
    std::vector<const TPdfWord *> Words; // left to right, the note marks left out
    std::vector<const TPdfWord *> Marks; // note reference marks raised in it, left to right
    std::string Number;                  // the number of the note this line begins, when it does
    double Top = 0, Bottom = 0, Left = 0, Right = 0;
    double Size = 0; // the type size of most of its characters

    double Middle() const { return (Top + Bottom) / 2; }
};

// The size of a word's type: its font size when the document tells every
// word's, else the height of its box, which goes with it.
double SizeOf(const TPdfWord &word, bool fontSizes)
{
    return fontSizes ? word.FontSize : word.Bottom - word.Top;
}

// The size of type most characters are set in, to half a point.
double CommonSize(const std::vector<const TPdfWord *> &words, bool fontSizes)
{
    std::map<long, size_t> characters;
    for (const TPdfWord *word : words)
        characters[std::lround(SizeOf(*word, fontSizes) * 2)] += Utf8Length(word->Text);
    long best = 0;
    size_t most = 0;
    for (const auto &[size, count] : characters)
        if (count > most) {
            most = count;
            best = size;
        }
    return static_cast<double>(best) / 2;
}

// Words in rows: taken in order of their middles, a word joins the row before
// when it shares at least half the lower height with it.
std::vector<TPrintedRow> GatherRows(std::vector<const TPdfWord *> words, bool fontSizes)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const TPdfWord *a, const TPdfWord *b) { return a->Top + a->Bottom < b->Top + b->Bottom; });
    std::vector<TPrintedRow> rows;
    for (const TPdfWord *word : words) {
        if (!rows.empty()) {
            TPrintedRow &row = rows.back();
            const double lower = std::max(std::min(word->Bottom - word->Top, row.Bottom - row.Top), 1e-6);
            if ((std::min(word->Bottom, row.Bottom) - std::max(word->Top, row.Top)) / lower >= 0.5) {
                row.Words.push_back(word);
                continue;
            }
        }
        TPrintedRow &row = rows.emplace_back();
        row.Words.push_back(word);
        row.Top = word->Top;
        row.Bottom = word->Bottom;
    }
    for (TPrintedRow &row : rows) {
        std::stable_sort(row.Words.begin(), row.Words.end(),
                         [](const TPdfWord *a, const TPdfWord *b) { return a->Left < b->Left; });
        row.Top = row.Words.front()->Top;
        row.Bottom = row.Words.front()->Bottom;
        row.Left = row.Words.front()->Left;
        row.Right = row.Words.front()->Right;
        for (const TPdfWord *word : row.Words) {
            row.Top = std::min(row.Top, word->Top);
            row.Bottom = std::max(row.Bottom, word->Bottom);
            row.Left = std::min(row.Left, word->Left);
            row.Right = std::max(row.Right, word->Right);
        }
        row.Size = CommonSize(row.Words, fontSizes);
    }
    return rows;
}

// The row a word is a raised note mark of: set in smaller type than the row,
// its foot above the row's foot and within the row's height, and at the row
// or just beside it. Rows are in order of their middles; only those near the
// mark's foot are looked at.
TPrintedRow *RowRaising(std::vector<TPrintedRow> &rows, const TPdfWord &mark, bool fontSizes)
{
    const auto near = std::lower_bound(rows.begin(), rows.end(), mark.Bottom,
                                       [](const TPrintedRow &row, double y) { return row.Middle() < y; });
    const size_t at = static_cast<size_t>(near - rows.begin());
    for (size_t r = at >= 2 ? at - 2 : 0; r < std::min(rows.size(), at + 2); ++r) {
        TPrintedRow &row = rows[r];
        const double height = row.Bottom - row.Top;
        if (SizeOf(mark, fontSizes) <= 0.85 * row.Size && mark.Bottom < row.Bottom - 0.15 * height &&
            mark.Bottom > row.Top && mark.Right > row.Left - 3 * row.Size && mark.Left < row.Right + 3 * row.Size)
            return &row;
    }
    return nullptr;
}

// A page's printed lines from top to bottom, the raised note marks taken out
// of their text: a mark before a line's first word is the number of the note
// the line begins, any other one a reference to a note.
std::vector<TPrintedRow> PageRows(const TPdfPage &page, bool fontSizes)
{
    std::vector<const TPdfWord *> words, marks;
    for (const TPdfWord &word : page.Words)
        (IsNoteMarkText(word.Text) ? marks : words).push_back(&word);
    // A mark is told by the lines of the other words; one that is not raised
    // is text like any other.
    std::vector<TPrintedRow> rows = GatherRows(words, fontSizes);
    std::vector<const TPdfWord *> raised;
    for (const TPdfWord *mark : marks)
        (RowRaising(rows, *mark, fontSizes) ? raised : words).push_back(mark);
    if (raised.size() != marks.size())
        rows = GatherRows(words, fontSizes);
    for (const TPdfWord *mark : raised) {
        TPrintedRow *row = RowRaising(rows, *mark, fontSizes);
        if (!row)
            continue;
        if (mark->Right <= row->Left + 1 && row->Number.empty())
            row->Number = mark->Text;
        else
            row->Marks.push_back(mark);
    }
    for (TPrintedRow &row : rows)
        std::stable_sort(row.Marks.begin(), row.Marks.end(),
                         [](const TPdfWord *a, const TPdfWord *b) { return a->Left < b->Left; });
    return rows;
}

// The words of a row as text: a blank where the text flow puts one or where
// the words stand apart. Where a note mark was taken out, what follows the
// mark counts: "litigate³ later" and "later.”³ Smith" keep their blank,
// "record³." gets none.
std::string RowText(const TPrintedRow &row)
{
    std::string text;
    const TPdfWord *previous = nullptr;
    size_t m = 0;
    for (const TPdfWord *word : row.Words) {
        if (previous) {
            const TPdfWord *before = previous;
            while (m < row.Marks.size() && row.Marks[m]->Left < previous->Right - 1)
                ++m;
            // The last mark between the two words, if any.
            while (m < row.Marks.size() && row.Marks[m]->Right <= word->Left + 1) {
                before = row.Marks[m];
                ++m;
            }
            if (before->SpaceAfter || word->Left - before->Right > 0.2 * row.Size)
                text += ' ';
        }
        text += word->Text;
        previous = word;
    }
    return Trim(text);
}

// A printed line joined to the text before it: a word hyphenated at the line
// end is joined whole, a number range cut after its dash is joined as one.
void JoinPrintedLine(std::string &text, const std::string &line)
{
    if (line.empty())
        return;
    if (!text.empty()) {
        const size_t n = text.size();
        const bool afterDash = n >= 2 && text[n - 1] == '-';
        if (afterDash && std::isalpha(static_cast<unsigned char>(text[n - 2])) && line[0] >= 'a' && line[0] <= 'z')
            text.pop_back();
        else if (!(afterDash && std::isdigit(static_cast<unsigned char>(text[n - 2])) &&
                   std::isdigit(static_cast<unsigned char>(line[0]))))
            text += ' ';
    }
    text += line;
}

// A line's text with its numbers masked: a running head or foot ("Case
// 1:20-cv-42 Document 7 Filed 05/01/20 Page 3 of 9") reads the same on
// every page.
std::string RunningKey(const TPrintedRow &row)
{
    std::string key;
    for (char c : RowText(row))
        if (!std::isdigit(static_cast<unsigned char>(c)))
            key += c;
        else if (key.empty() || key.back() != '#')
            key += '#';
    return key;
}

// Leaves out the lines printed at the head or the foot of most pages (at
// least two): a running head, a filing stamp, a page foot. Up to three lines
// deep at either end.
void DropRunningLines(std::vector<std::vector<TPrintedRow>> &pages)
{
    size_t printed = 0;
    for (const auto &rows : pages)
        printed += rows.empty() ? 0 : 1;
    const size_t most = std::max<size_t>(2, (printed + 1) / 2);
    for (int depth = 0; depth < 3; ++depth) {
        std::map<std::string, size_t> heads, feet;
        for (const auto &rows : pages)
            if (!rows.empty()) {
                ++heads[RunningKey(rows.front())];
                ++feet[RunningKey(rows.back())];
            }
        bool dropped = false;
        for (auto &rows : pages) {
            if (!rows.empty() && heads[RunningKey(rows.front())] >= most) {
                rows.erase(rows.begin());
                dropped = true;
            }
            if (!rows.empty() && feet[RunningKey(rows.back())] >= most) {
                rows.pop_back();
                dropped = true;
            }
        }
        if (!dropped)
            return;
    }
}

// A page of a PDF brief: the lines of its text and those of its footnotes.
struct TBriefPage {
    std::vector<TPrintedRow> Body, Notes;
};

// Splits a page's lines into its text and its footnotes, and leaves out the
// page number at its foot. The footnotes are the lines at the foot set in
// smaller type than the document's text, from the first that begins a note;
// lines of that kind before it, under the page's text, continue the last
// note of the page before (noteOpen). A line begins a note with a raised
// number or with a number standing before its text; notes set in the text's
// size are found by their raised numbers only.
TBriefPage SplitPage(std::vector<TPrintedRow> rows, double bodySize, bool noteOpen)
{
    if (!rows.empty() && rows.back().Marks.empty() && IsPageNumberLine(RowText(rows.back())))
        rows.pop_back();
    size_t small = rows.size();
    while (small > 0 && rows[small - 1].Size < 0.9 * bodySize)
        --small;
    auto beginsNote = [](TPrintedRow &row) {
        if (!row.Number.empty())
            return true;
        if (row.Words.size() < 2)
            return false;
        std::string number = row.Words.front()->Text;
        if (number.size() > 1 && number.back() == '.')
            number.pop_back();
        if (!IsNoteMarkText(number))
            return false;
        row.Number = number;
        row.Words.erase(row.Words.begin());
        return true;
    };
    size_t first = small;
    while (first < rows.size() && !beginsNote(rows[first]))
        ++first;
    // The notes after the first: a raised number, or the next number.
    for (size_t r = first + 1, last = first; r < rows.size(); ++r) {
        const bool next = rows[r].Number.empty() && IsAsciiDigits(rows[last].Number) && rows[r].Words.size() >= 2 &&
                          rows[r].Words.front()->Text == std::to_string(std::stoi(rows[last].Number) + 1);
        if (!rows[r].Number.empty() || (next && beginsNote(rows[r])))
            last = r;
    }
    size_t notes = first;
    if (noteOpen && small > 0 && small < rows.size())
        notes = small;
    // Notes in the text's own type are told by a raised number before their
    // first line: a mark in the text never begins a line.
    if (first == rows.size() && notes == rows.size())
        for (size_t r = 0; r < rows.size(); ++r)
            if (!rows[r].Number.empty()) {
                notes = r;
                break;
            }
    TBriefPage page;
    page.Body.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.begin() + notes));
    page.Notes.assign(std::make_move_iterator(rows.begin() + notes), std::make_move_iterator(rows.end()));
    return page;
}

} // namespace

std::string PdfBriefText(const std::vector<TPdfPage> &pdfPages)
{
    // A paragraph becomes one line, as in a .docx brief: printed lines are
    // joined, and a paragraph ends at a blank line, before a line indented
    // past the one before it (a first line, a block quotation) or set in
    // another size of type, and after a
    // line that ends short of the line before it in its paragraph (or, first
    // in its paragraph, of the line after it) where the next line's first
    // word would have fitted: a heading, a paragraph's last line. It runs on
    // over a page break, past the footnotes, the page number and the lines
    // printed on every page (a running head, a filing stamp). Each
    // footnote becomes a line of its own after the paragraph that holds its
    // reference mark (in the order of the marks), or after the paragraph
    // open at its page's end when no mark on the page names it; a note that
    // runs on to the next page's foot joins its continuation there.
    // The text's type is the one most characters in the top part of the
    // pages are set in: long footnotes can hold more of the document's.
    std::vector<const TPdfWord *> all, top;
    bool fontSizes = true;
    for (const TPdfPage &page : pdfPages)
        for (const TPdfWord &word : page.Words) {
            all.push_back(&word);
            if (word.Bottom < page.Height * 0.4)
                top.push_back(&word);
            fontSizes = fontSizes && word.FontSize > 0;
        }
    const double bodySize = CommonSize(top.empty() ? all : top, fontSizes);
    const double glyph = TypicalGlyphWidth(pdfPages);

    std::vector<std::vector<TPrintedRow>> pageRows;
    pageRows.reserve(pdfPages.size());
    for (const TPdfPage &pdfPage : pdfPages)
        pageRows.push_back(PageRows(pdfPage, fontSizes));
    DropRunningLines(pageRows);
    std::vector<TBriefPage> pages;
    pages.reserve(pdfPages.size());
    std::vector<double> gaps;
    bool noteOpen = false;
    for (std::vector<TPrintedRow> &rows : pageRows) {
        pages.push_back(SplitPage(std::move(rows), bodySize, noteOpen));
        const TBriefPage &page = pages.back();
        noteOpen = !page.Notes.empty();
        for (size_t r = 1; r < page.Body.size(); ++r)
            gaps.push_back(page.Body[r].Middle() - page.Body[r - 1].Middle());
    }
    const double lineSpacing = PositiveMedian(gaps, 12);

    struct TParagraph {
        std::string Text;
        std::vector<size_t> Notes;
    };
    struct TNote {
        std::string Text;
        bool Placed = false;
    };
    std::vector<TParagraph> paragraphs;
    std::vector<TNote> notes;
    bool open = false;                                        // the last paragraph may go on
    const TPrintedRow *last = nullptr, *beforeLast = nullptr; // the last body lines read
    bool lastBegan = false;                                   // the last line began its paragraph
    size_t note = SIZE_MAX;                                   // the note being read
    for (const TBriefPage &page : pages) {
        std::vector<size_t> pageNotes;
        std::multimap<std::string, size_t> unplaced; // the page's notes by number
        for (const TPrintedRow &row : page.Notes) {
            if (!row.Number.empty()) {
                note = notes.size();
                notes.emplace_back();
                pageNotes.push_back(note);
                unplaced.emplace(row.Number, note);
            }
            if (note != SIZE_MAX)
                JoinPrintedLine(notes[note].Text, RowText(row));
        }
        if (page.Notes.empty())
            note = SIZE_MAX;
        for (size_t r = 0; r < page.Body.size(); ++r) {
            const TPrintedRow &row = page.Body[r];
            const std::string text = RowText(row);
            bool starts = !open;
            if (open && last) {
                // Where the last line could have reached: as far as the line
                // before it in its paragraph, else as far as this one.
                const double edge = lastBegan || !beforeLast ? row.Right : beforeLast->Right;
                const double firstWord = row.Words.front()->Right - row.Words.front()->Left;
                const std::string &before = paragraphs.back().Text;
                const bool hyphenated = !before.empty() && before.back() == '-';
                starts = (r > 0 && row.Middle() - last->Middle() >= 1.5 * lineSpacing) ||
                         row.Left > last->Left + 2 * glyph || std::abs(row.Size - last->Size) > 0.1 * last->Size ||
                         (!hyphenated && last->Right + glyph + firstWord < edge - glyph);
            }
            if (starts)
                paragraphs.emplace_back();
            JoinPrintedLine(paragraphs.back().Text, text);
            open = true;
            beforeLast = last;
            lastBegan = starts;
            last = &row;
            for (const auto &mark : row.Marks) {
                const auto named = unplaced.find(mark->Text);
                if (named != unplaced.end()) {
                    notes[named->second].Placed = true;
                    paragraphs.back().Notes.push_back(named->second);
                    unplaced.erase(named);
                }
            }
        }
        for (size_t n : pageNotes)
            if (!notes[n].Placed) {
                if (paragraphs.empty())
                    paragraphs.emplace_back();
                notes[n].Placed = true;
                paragraphs.back().Notes.push_back(n);
            }
    }
    std::string text;
    for (const TParagraph &paragraph : paragraphs) {
        if (!paragraph.Text.empty())
            text += paragraph.Text + '\n';
        for (size_t n : paragraph.Notes)
            if (!notes[n].Text.empty())
                text += notes[n].Text + '\n';
    }
    return text;
}

std::string DocxText(std::string_view docx, const std::string &fileName)
{
    TDocxArchive archive(docx, fileName);
    std::optional<std::string> xml = archive.Part("word/document.xml", "document text");
    if (!xml)
        throw EImportError("\"" + fileName + "\" has no document text: it is not a Word document (.docx).");
    pugi::xml_document doc;
    ParsePart(doc, *xml, fileName, "document text");
    const pugi::xml_node body = doc.child("w:document").child("w:body");
    if (!body)
        throw EImportError("\"" + fileName + "\" has no document body: it is not a Word document (.docx).");
    TDocxNotes notes;
    notes.Footnotes = ReadNotes(archive, "word/footnotes.xml", "w:footnote", fileName, "footnotes");
    notes.Endnotes = ReadNotes(archive, "word/endnotes.xml", "w:endnote", fileName, "endnotes");
    return ParagraphsText(body, &notes);
}

std::string BriefTextOfBytes(std::string_view bytes, const std::string &fileName)
{
    if (LowerExtension(fileName) == "docx")
        return DocxText(bytes, fileName);
    if (LowerExtension(fileName) == "pdf" || IsPdfData(bytes)) {
        std::string text;
        try {
            text = PdfBriefText(ReadPdfWords(bytes));
        } catch (const EPdfText &e) {
            if (e.Fault() == TPdfFault::Encrypted)
                throw EImportError("The brief \"" + fileName +
                                   "\" is protected by a password. Check a copy of it without the protection.");
            if (e.Fault() == TPdfFault::TooLarge)
                throw EImportError("The brief \"" + fileName + "\" is too large to read: " + e.what());
            throw EImportError("The brief \"" + fileName + "\" is damaged or is not a PDF document.");
        }
        if (text.empty())
            throw EImportError("The brief \"" + fileName + "\" has no text to read; it may be a scanned image.");
        return text;
    }
    if (bytes.find('\0') != std::string_view::npos)
        throw EImportError("\"" + fileName + "\" is not a text file, nor a .docx document.");
    return UnwrapPlainText(IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes));
}

std::string ReadBriefText(const std::string &fileName)
{
    std::string bytes;
    try {
        bytes = ReadRegularFile(fileName, kMaxInputFileBytes);
    } catch (const EOSError &e) {
        throw EImportError(e.what());
    }
    return BriefTextOfBytes(bytes, fileName);
}

} // namespace lintara
