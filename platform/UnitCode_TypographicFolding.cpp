#include "platform/UnitCode_TypographicFolding.h"

#include "platform/UnitCode_TextCodec.h"

#include <algorithm>

namespace lintara {

bool FoldTypographicChar(char32_t c, std::u32string_view &replacement)
{
    // Below the soft hyphen only the no-break space is replaced.
    if (c < 0xA0 || (c > 0xA0 && c < 0xAD))
        return false;
    // The spaces of typesetting, en quad to hair space.
    if (c >= 0x2000 && c <= 0x200A) {
        replacement = U" ";
        return true;
    }
    switch (c) {
    case 0xAD:   // soft hyphen: a break the typesetter may take
    case 0x200B: // zero-width space
    case 0x200C: // zero-width non-joiner
    case 0x200D: // zero-width joiner
    case 0x2060: // word joiner
    case 0xFEFF: // zero-width no-break space
        replacement = U"";
        return true;
    case 0xA0:
    case 0x202F: // narrow no-break space
    case 0x205F: // medium mathematical space
    case 0x3000: // ideographic space
        replacement = U" ";
        return true;
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212: // minus sign
        replacement = U"-";
        return true;
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032: // prime
        replacement = U"'";
        return true;
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033: // double prime
        replacement = U"\"";
        return true;
    case 0x2026:
        replacement = U"...";
        return true;
    case 0xFB00:
        replacement = U"ff";
        return true;
    case 0xFB01:
        replacement = U"fi";
        return true;
    case 0xFB02:
        replacement = U"fl";
        return true;
    case 0xFB03:
        replacement = U"ffi";
        return true;
    case 0xFB04:
        replacement = U"ffl";
        return true;
    case 0xFB05:
    case 0xFB06:
        replacement = U"st";
        return true;
    default:
        return false;
    }
}

std::string FoldTypographic(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        const size_t at = i;
        std::u32string_view folded;
        if (!FoldTypographicChar(NextCodePoint(text, i), folded)) {
            // Kept byte for byte, so that invalid UTF-8 passes unchanged.
            out.append(text, at, i - at);
            continue;
        }
        for (char32_t f : folded)
            AppendUtf8(out, f);
    }
    return out;
}

std::u32string FoldTypographic(std::u32string_view text, std::vector<int> *origins)
{
    std::u32string out;
    out.reserve(text.size());
    if (origins) {
        origins->clear();
        origins->reserve(text.size() + 1);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        std::u32string_view folded;
        if (!FoldTypographicChar(text[i], folded))
            folded = text.substr(i, 1);
        out += folded;
        if (origins)
            origins->insert(origins->end(), folded.size(), static_cast<int>(i));
    }
    if (origins)
        origins->push_back(static_cast<int>(text.size()));
    return out;
}

int PrintedLength(std::string_view text, int column, int foldedLength)
{
    size_t i = Utf8Offset(text, static_cast<size_t>(std::max(column, 1) - 1));
    int printed = 0;
    int folded = 0;
    while (folded < foldedLength && i < text.size()) {
        std::u32string_view replacement;
        folded += FoldTypographicChar(NextCodePoint(text, i), replacement) ? static_cast<int>(replacement.size()) : 1;
        ++printed;
    }
    return printed;
}

} // namespace lintara
