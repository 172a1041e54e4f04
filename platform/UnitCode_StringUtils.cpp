#include "platform/UnitCode_StringUtils.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace lintara {

std::string FormatStrV(const char *fmt, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0)
        return {};
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string FormatStr(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string s = FormatStrV(fmt, args);
    va_end(args);
    return s;
}

static bool IsTrimmed(char c)
{
    // Delphi-style trimming: every control character and the space.
    return static_cast<unsigned char>(c) <= ' ';
}

std::string TrimLeft(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && IsTrimmed(s[b]))
        ++b;
    return std::string(s.substr(b));
}

std::string TrimRight(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

std::string CollapseBlanks(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

double PositiveMedian(std::vector<double> values, double fallback)
{
    if (values.empty())
        return fallback;
    auto mid = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid > 0 ? *mid : fallback;
}

std::string Trim(std::string_view s)
{
    return TrimLeft(TrimRight(s));
}

char UpCaseAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char LowCaseAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string UpperCaseAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = UpCaseAscii(c);
    return r;
}

std::string LowerCaseAscii(std::string_view s)
{
    std::string r(s);
    for (char &c : r)
        c = LowCaseAscii(c);
    return r;
}

namespace {

// The base letters of U+00C0..U+017F, lower case; "" for a character that is
// not a letter; two letters for a ligature.
// clang-format off
const char *const kLatinBase[] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00C0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",  // U+00D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // U+00E0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",  // U+00F0
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",  // U+0100
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",  // U+0110
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",  // U+0120
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",  // U+0130
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",  // U+0140
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",  // U+0150
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",  // U+0160
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s",  // U+0170
};
// clang-format on

// The next character of UTF-8 text (a byte that is not valid UTF-8 stands for itself).
char32_t NextChar(std::string_view s, size_t &i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + static_cast<size_t>(extra) >= s.size() || c >= 0xF8) {
        ++i;
        return c;
    }
    char32_t v = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((d & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        v = v << 6 | (d & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return v;
}

// Level 0: base letters without case; level 1: with accents, without case; level 2: as written.
std::u32string CollationKey(std::string_view s, int level)
{
    std::u32string key;
    key.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        char32_t c = NextChar(s, i);
        if (level < 2 && c >= 'A' && c <= 'Z')
            c = c - 'A' + 'a';
        if (c >= 0xC0 && c <= 0x17F) {
            const char *base = kLatinBase[c - 0xC0];
            if (level == 0 && *base) {
                for (; *base; ++base)
                    key += static_cast<char32_t>(*base);
                continue;
            }
            // Without case: the small letter of a pair.
            if (level == 1 && *base) {
                if (c == 0x178)
                    c = 0xFF;
                else if (c < 0x100 && c <= 0xDE && c != 0xD7)
                    c += 0x20;
                else if (c >= 0x100 && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F &&
                         ((c < 0x139 || (c >= 0x14A && c < 0x179)) ? (c % 2 == 0) : (c % 2 == 1)))
                    c += 1;
            }
        }
        key += c;
    }
    return key;
}

} // namespace

int CompareTextLocale(std::string_view a, std::string_view b)
{
    for (int level = 0; level < 3; ++level) {
        const int c = CollationKey(a, level).compare(CollationKey(b, level));
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

int CompareTextAscii(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(UpCaseAscii(a[i]));
        auto cb = static_cast<unsigned char>(UpCaseAscii(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

std::string FormatNumberGrouped(long long n)
{
    bool neg = n < 0;
    unsigned long long v = neg ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    std::string digits = std::to_string(v);
    std::string out;
    int count = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        out.insert(out.begin(), digits[i]);
        if (++count % 3 == 0 && i > 0)
            out.insert(out.begin(), ',');
    }
    return neg ? "-" + out : out;
}

std::string ByteSizeText(uint64_t bytes)
{
    static const char *const kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
    if (bytes < 1024)
        return FormatStr("%llu bytes", static_cast<unsigned long long>(bytes));
    double value = static_cast<double>(bytes) / 1024;
    size_t unit = 0;
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    if (value == static_cast<double>(static_cast<uint64_t>(value)))
        return FormatStr("%llu %s", static_cast<unsigned long long>(value), kUnits[unit]);
    return FormatStr("%.1f %s", value, kUnits[unit]);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view s, std::string_view suffix)
{
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string JoinTexts(const std::vector<std::string> &texts, std::string_view sep)
{
    std::string s;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            s += sep;
        s += texts[i];
    }
    return s;
}

std::vector<std::string> SplitString(std::string_view s, char sep)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(s.substr(start));
            return out;
        }
        out.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

} // namespace lintara
