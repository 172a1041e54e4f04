#include "import/UnitCode_BriefText.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_TextCodec.h"

#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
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

std::string ReadZipEntry(const std::string &fileName, const char *entry)
{
    int error = 0;
    zip_t *archive = zip_open(fileName.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        throw EImportError("\"" + fileName + "\" is not a Word document (.docx) that can be read.");
    struct TClose {
        zip_t *Archive;
        ~TClose() { zip_discard(Archive); }
    } closer{archive};
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, entry, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        throw EImportError("\"" + fileName + "\" has no document text: it is not a Word document (.docx).");
    // A document part past this is not a brief but a damaged or hostile archive.
    constexpr zip_uint64_t kMaxPart = 256u * 1024 * 1024;
    if (stat.size > kMaxPart)
        throw EImportError("The document text of \"" + fileName + "\" is too large to read.");
    zip_file_t *file = zip_fopen(archive, entry, 0);
    if (!file)
        throw EImportError("The document text of \"" + fileName + "\" cannot be read.");
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
    zip_fclose(file);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
        throw EImportError("The document text of \"" + fileName + "\" cannot be read.");
    return bytes;
}

// The text of a paragraph's runs in order: text, tabs and breaks; deleted
// text of tracked changes is left out, inserted text kept.
void AppendRuns(const pugi::xml_node &node, std::string &out)
{
    for (pugi::xml_node child : node.children()) {
        const char *name = child.name();
        if (std::strcmp(name, "w:t") == 0)
            out += child.text().get();
        else if (std::strcmp(name, "w:tab") == 0)
            out += '\t';
        else if (std::strcmp(name, "w:br") == 0 || std::strcmp(name, "w:cr") == 0)
            out += ' ';
        else if (std::strcmp(name, "w:noBreakHyphen") == 0)
            out += '-';
        else if (std::strcmp(name, "w:del") == 0 || std::strcmp(name, "w:delText") == 0 ||
                 std::strcmp(name, "w:instrText") == 0)
            continue;
        else
            AppendRuns(child, out);
    }
}

void AppendParagraphs(const pugi::xml_node &node, std::string &out)
{
    for (pugi::xml_node child : node.children()) {
        if (std::strcmp(child.name(), "w:p") == 0) {
            AppendRuns(child, out);
            out += '\n';
        } else {
            AppendParagraphs(child, out); // tables, content controls
        }
    }
}

} // namespace

std::string ReadDocxText(const std::string &fileName)
{
    const std::string xml = ReadZipEntry(fileName, "word/document.xml");
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw EImportError("The document text of \"" + fileName + "\" is not well-formed XML: " + parsed.description() +
                           ".");
    const pugi::xml_node body = doc.child("w:document").child("w:body");
    if (!body)
        throw EImportError("\"" + fileName + "\" has no document body: it is not a Word document (.docx).");
    std::string text;
    AppendParagraphs(body, text);
    return text;
}

std::string ReadBriefText(const std::string &fileName)
{
    const std::string ext = LowerExtension(fileName);
    if (ext == "docx")
        return ReadDocxText(fileName);
    if (ext == "pdf")
        throw EImportError("Briefs in PDF cannot be read yet: save the brief as .docx or .txt.");
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw EImportError("Cannot open the brief \"" + fileName + "\".");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string raw = bytes.str();
    if (raw.find('\0') != std::string::npos)
        throw EImportError("\"" + fileName + "\" is not a text file, nor a .docx document.");
    return IsValidUtf8(raw) ? raw : Cp1252ToUtf8(raw);
}

} // namespace lintara
