// Files of the shapes that damaged or hostile input takes, written by the
// tests that need them instead of being committed: Word documents (.docx)
// made from their parts, with the size the archive states for one chosen
// freely, and PDF documents made from their page contents, compressed once
// or more (a compression bomb is a few KB that expands to many MB).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <zlib.h>

namespace lintara::test {

// prefix, count copies of unit and suffix, zlib-compressed without ever being
// held whole.
inline std::string DeflateRepeated(std::string_view prefix, std::string_view unit, size_t count,
                                   std::string_view suffix = {})
{
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::string out;
    unsigned char buf[1 << 16];
    auto feed = [&](std::string_view data, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        do {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(reinterpret_cast<const char *>(buf), sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(prefix, Z_NO_FLUSH);
    // The unit in blocks of about 1 MB: compressing is far quicker so.
    std::string block;
    size_t perBlock = std::max<size_t>(1, (size_t{1} << 20) / std::max<size_t>(1, unit.size()));
    for (size_t i = 0; i < std::min(perBlock, count); ++i)
        block += unit;
    for (size_t done = 0; done < count; done += perBlock)
        feed(std::string_view(block).substr(0, std::min(perBlock, count - done) * unit.size()), Z_NO_FLUSH);
    feed(suffix, Z_FINISH);
    deflateEnd(&z);
    return out;
}

inline std::string Deflate(std::string_view data)
{
    return DeflateRepeated(data, {}, 0);
}

// A WordprocessingML document around the body's content.
inline std::string DocumentXml(std::string_view body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           std::string(body) + "</w:body></w:document>";
}

// A part of a .docx: its name in the archive, its data deflated by zlib, and
// its size and checksum as the archive states them.
struct TDocxEntry {
    std::string Name, Deflated;
    uint32_t Size = 0, Crc = 0;
};

// A .docx of the given parts.
inline void WriteDocxEntries(const std::string &path, const std::vector<TDocxEntry> &entries)
{
    auto u16 = [](std::string &s, uint32_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::string &s, uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    std::string local, central;
    for (const TDocxEntry &entry : entries) {
        // Raw deflate data: zlib's two header bytes and four checksum bytes off.
        const std::string data = entry.Deflated.substr(2, entry.Deflated.size() - 6);
        const std::string &name = entry.Name;
        const uint32_t offset = static_cast<uint32_t>(local.size());
        local += "PK\x03\x04";
        u16(local, 20);                                 // version needed
        u16(local, 0);                                  // flags
        u16(local, 8);                                  // deflated
        u16(local, 0);                                  // time
        u16(local, 0x21);                               // date
        u32(local, entry.Crc);                          //
        u32(local, static_cast<uint32_t>(data.size())); // compressed size
        u32(local, entry.Size);                         // uncompressed size
        u16(local, static_cast<uint32_t>(name.size()));
        u16(local, 0);
        local += name;
        local += data;
        central += "PK\x01\x02";
        u16(central, 20); // made by
        u16(central, 20); // needed
        u16(central, 0);
        u16(central, 8);
        u16(central, 0);
        u16(central, 0x21);
        u32(central, entry.Crc);
        u32(central, static_cast<uint32_t>(data.size()));
        u32(central, entry.Size);
        u16(central, static_cast<uint32_t>(name.size()));
        u16(central, 0);      // extra
        u16(central, 0);      // comment
        u16(central, 0);      // disk
        u16(central, 0);      // internal attributes
        u32(central, 0);      // external attributes
        u32(central, offset); // offset of the local header
        central += name;
    }
    std::string end = "PK\x05\x06";
    u16(end, 0);
    u16(end, 0);
    u16(end, static_cast<uint32_t>(entries.size()));
    u16(end, static_cast<uint32_t>(entries.size()));
    u32(end, static_cast<uint32_t>(central.size()));
    u32(end, static_cast<uint32_t>(local.size()));
    u16(end, 0);
    std::ofstream out(path, std::ios::binary);
    out << local << central << end;
}

// A .docx holding word/document.xml, deflated; its size and checksum as the
// archive states them are the given ones (a lie, for a hostile archive) or
// else the true ones.
inline void WriteDocxPart(const std::string &path, const std::string &deflated, uint32_t size, uint32_t crc)
{
    WriteDocxEntries(path, {{"word/document.xml", deflated, size, crc}});
}

// A .docx of the given parts (name and XML), with their true sizes.
inline void WriteDocxParts(const std::string &path, const std::vector<std::pair<std::string, std::string>> &parts)
{
    std::vector<TDocxEntry> entries;
    for (const auto &[name, xml] : parts)
        entries.push_back({name, Deflate(xml), static_cast<uint32_t>(xml.size()),
                           static_cast<uint32_t>(
                               crc32(0, reinterpret_cast<const Bytef *>(xml.data()), static_cast<uInt>(xml.size())))});
    WriteDocxEntries(path, entries);
}

inline void WriteDocx(const std::string &path, std::string_view xml)
{
    WriteDocxParts(path, {{"word/document.xml", std::string(xml)}});
}

// A PDF document of one page per content stream, each given compressed once
// by zlib and compressed again flateLayers - 1 more times.
inline void WritePdf(const std::string &path, const std::vector<std::string> &deflatedContents, int flateLayers = 1)
{
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets;
    auto object = [&](const std::string &body) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    const size_t pages = deflatedContents.size();
    std::string kids;
    for (size_t i = 0; i < pages; ++i)
        kids += std::to_string(4 + 2 * i) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    std::string filters;
    for (int l = 0; l < flateLayers; ++l)
        filters += "/FlateDecode ";
    for (size_t i = 0; i < pages; ++i) {
        object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
               "/Contents " +
               std::to_string(5 + 2 * i) + " 0 R >>");
        std::string data = deflatedContents[i];
        for (int l = 1; l < flateLayers; ++l)
            data = Deflate(data);
        object("<< /Length " + std::to_string(data.size()) + " /Filter [" + filters + "] >>\nstream\n" + data +
               "\nendstream");
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    std::ofstream out(path, std::ios::binary);
    out << pdf;
}

// The page contents that show the lines in Courier, from the top of the page.
inline std::string PageContents(const std::vector<std::string> &lines)
{
    std::string c = "BT /F1 12 Tf 14 TL 72 740 Td\n";
    for (const std::string &line : lines)
        c += "(" + line + ") Tj T*\n";
    return c + "ET\n";
}

} // namespace lintara::test
