#include "platform/UnitCode_TextCodec.h"

namespace lintara {

namespace {

// 0x80..0x9F; the rest of the upper half is Latin-1.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline bool IsCont(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the valid sequence at s[pos], 0 when it is not one.
size_t ValidSequenceLength(std::string_view s, size_t pos)
{
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    const size_t left = s.size() - pos;
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return (left >= 2 && IsCont(s[pos + 1])) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (left < 3 || !IsCont(s[pos + 1]) || !IsCont(s[pos + 2]))
            return 0;
        const unsigned char b1 = static_cast<unsigned char>(s[pos + 1]);
        if (b0 == 0xE0 && b1 < 0xA0)
            return 0; // overlong
        if (b0 == 0xED && b1 >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (left < 4 || !IsCont(s[pos + 1]) || !IsCont(s[pos + 2]) || !IsCont(s[pos + 3]))
            return 0;
        const unsigned char b1 = static_cast<unsigned char>(s[pos + 1]);
        if (b0 == 0xF0 && b1 < 0x90)
            return 0;
        if (b0 == 0xF4 && b1 >= 0x90)
            return 0;
        return 4;
    }
    return 0;
}

} // namespace

bool IsValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = ValidSequenceLength(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

char32_t Cp1252ToUnicode(unsigned char b)
{
    if (b >= 0x80 && b < 0xA0)
        return kCp1252High[b - 0x80];
    return b;
}

int Cp1252Code(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c)
            return 0x80 + i;
    return -1;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string Cp1252ToUtf8(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (char ch : s) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            AppendUtf8(out, Cp1252ToUnicode(b));
    }
    return out;
}

char32_t NextCodePoint(std::string_view s, size_t &pos)
{
    const unsigned char b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    const size_t n = ValidSequenceLength(s, pos);
    if (n == 0) {
        ++pos;
        return 0xFFFD;
    }
    char32_t c = (n == 2) ? (b0 & 0x1F) : (n == 3) ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < n; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
    pos += n;
    return c;
}

std::u32string DecodeUtf8(std::string_view s)
{
    std::u32string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size())
        out += NextCodePoint(s, pos);
    return out;
}

bool IsAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

void AppendUtf8ToCp1252(std::string &out, std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        // Runs of ASCII are copied as they are.
        size_t e = i;
        while (e < s.size() && static_cast<unsigned char>(s[e]) < 0x80)
            ++e;
        if (e > i) {
            out.append(s.data() + i, e - i);
            i = e;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const size_t n = ValidSequenceLength(s, i);
        if (n == 0) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        const size_t start = i;
        const int code = Cp1252Code(NextCodePoint(s, i));
        if (code >= 0)
            out += static_cast<char>(code);
        else
            out.append(s.substr(start, n));
    }
}

std::string Utf8ToCp1252(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    AppendUtf8ToCp1252(out, s);
    return out;
}

std::string DecodeTextBytes(std::string_view bytes)
{
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Cp1252ToUtf8(bytes);
}

size_t Utf8Length(std::string_view s)
{
    size_t n = 0;
    for (char ch : s)
        if (!IsCont(static_cast<unsigned char>(ch)))
            ++n;
    return n;
}

size_t Utf8Offset(std::string_view s, size_t chars)
{
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && IsCont(static_cast<unsigned char>(s[i])))
            ++i;
        --chars;
    }
    return i;
}

std::string_view Utf8Mid(std::string_view s, size_t first, size_t count)
{
    const size_t b = Utf8Offset(s, first);
    if (count == std::string_view::npos)
        return s.substr(b);
    const size_t e = b + Utf8Offset(s.substr(b), count);
    return s.substr(b, e - b);
}

} // namespace lintara
