#include "import/UnitCode_BriefText.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_PdfText.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <pugixml.hpp>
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

// The uncompressed size of the document part that is read at most: a
// thousand-page document has a few MB of it. Parsed, each XML element costs 64
// bytes, so a part of tiny elements takes about 16 times its size in memory.
constexpr zip_uint64_t kMaxDocxPart = zip_uint64_t{32} << 20;

std::string ReadZipEntry(std::string_view docx, const std::string &fileName, const char *entry)
{
    auto notDocx = [&] {
        return EImportError("\"" + fileName + "\" is not a Word document (.docx) that can be read.");
    };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(docx.data(), docx.size(), 0, &error);
    zip_error_fini(&error);
    if (!source)
        throw notDocx();
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        throw notDocx();
    }
    struct TClose {
        zip_t *Archive;
        ~TClose() { zip_discard(Archive); }
    } closer{archive};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw EImportError("\"" + fileName + "\" has no document text: it is not a Word document (.docx).");
    auto tooLarge = [&] {
        return EImportError(FormatStr("The Word document \"%s\" is too large to read: its document text is larger "
                                      "than %s, the most Lintara reads from one document.",
                                      fileName.c_str(), ByteSizeText(kMaxDocxPart).c_str()));
    };
    // The size the archive states is refused before anything is inflated; a
    // false one is caught while reading.
    if (stat.size > kMaxDocxPart)
        throw tooLarge();
    zip_file_t *file = zip_fopen(archive, entry, 0);
    if (!file)
        throw EImportError("The document text of \"" + fileName + "\" cannot be read.");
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
            throw EImportError("The document text of \"" + fileName + "\" cannot be read.");
        if (read == 0)
            break;
        if (bytes.size() + static_cast<zip_uint64_t>(read) > kMaxDocxPart)
            throw tooLarge();
        bytes.append(buf, static_cast<size_t>(read));
    }
    return bytes;
}

bool IsName(const pugi::xml_node &node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The body's paragraphs, one to a line, found in tables and content controls
// too. A paragraph's text is its runs in order: text, tabs and breaks; deleted
// text of tracked changes is left out, inserted text kept, and a paragraph
// inside it (a text box) joins its text. Walked without recursion, so that no
// nesting depth can exhaust the stack.
std::string BodyText(const pugi::xml_node &body)
{
    std::string out;
    pugi::xml_node paragraph; // the outermost paragraph being read
    pugi::xml_node node = body.first_child();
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
        }
        if (descend && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Up to the next node after this one's subtree, ending the paragraphs left.
        for (;;) {
            if (node == paragraph) {
                out += '\n';
                paragraph = pugi::xml_node();
            }
            if (node.next_sibling()) {
                node = node.next_sibling();
                break;
            }
            node = node.parent();
            if (node == body) {
                node = pugi::xml_node();
                break;
            }
        }
    }
    return out;
}

bool IsPageNumberLine(const std::string &line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsSentence(const std::string &text)
{
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '"' || text[end - 1] == ')' || text[end - 1] == '\''))
        --end;
    return end > 0 && (text[end - 1] == '.' || text[end - 1] == '!' || text[end - 1] == '?');
}

} // namespace

std::string PdfBriefText(const std::vector<TPdfPageLines> &pages)
{
    // A paragraph becomes one line, as in a .docx brief: printed lines are
    // joined, a word hyphenated at a line end is joined whole, and a blank
    // line ends the paragraph. A page break ends it only between sentences,
    // and the page number at the foot of a page is no part of the text.
    std::string text;
    bool open = false; // a paragraph is being joined
    for (const TPdfPageLines &page : pages) {
        std::vector<std::string> lines;
        for (const std::string &line : page)
            lines.push_back(Trim(line));
        auto dropTrailingBlanks = [&] {
            while (!lines.empty() && lines.back().empty())
                lines.pop_back();
        };
        dropTrailingBlanks();
        if (!lines.empty() && IsPageNumberLine(lines.back()))
            lines.pop_back();
        dropTrailingBlanks();
        size_t first = 0;
        while (first < lines.size() && lines[first].empty())
            ++first;
        if (open && first < lines.size() && EndsSentence(text) &&
            std::isupper(static_cast<unsigned char>(lines[first][0]))) {
            text += '\n';
            open = false;
        }
        for (size_t i = first; i < lines.size(); ++i) {
            const std::string &line = lines[i];
            if (line.empty()) {
                if (open)
                    text += '\n';
                open = false;
                continue;
            }
            if (open) {
                const bool hyphenated = text.size() >= 2 && text.back() == '-' &&
                                        std::isalpha(static_cast<unsigned char>(text[text.size() - 2])) &&
                                        line[0] >= 'a' && line[0] <= 'z';
                if (hyphenated)
                    text.pop_back();
                else
                    text += ' ';
            }
            text += line;
            open = true;
        }
    }
    if (open)
        text += '\n';
    return text;
}

std::string DocxText(std::string_view docx, const std::string &fileName)
{
    std::string xml = ReadZipEntry(docx, fileName, "word/document.xml");
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer_inplace(xml.data(), xml.size());
    if (!parsed)
        throw EImportError("The document text of \"" + fileName + "\" is not well-formed XML: " + parsed.description() +
                           ".");
    const pugi::xml_node body = doc.child("w:document").child("w:body");
    if (!body)
        throw EImportError("\"" + fileName + "\" has no document body: it is not a Word document (.docx).");
    return BodyText(body);
}

std::string BriefTextOfBytes(std::string_view bytes, const std::string &fileName)
{
    if (LowerExtension(fileName) == "docx")
        return DocxText(bytes, fileName);
    if (LowerExtension(fileName) == "pdf" || IsPdfData(bytes)) {
        std::string text;
        try {
            text = PdfBriefText(ReadPdfTextPages(bytes));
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
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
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
