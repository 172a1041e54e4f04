#include "index/UnitCode_WordParser.h"

#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"

#include <array>
#include <locale.h>
#include <wctype.h>

namespace lintara {

namespace {

constexpr std::uint8_t kWord = kWordCharStart | kWordCharInner;

// The classes of the Windows-1252 codes.
constexpr std::array<std::uint8_t, 256> MakeCp1252Classes()
{
    std::array<std::uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c)
        t[c] = kWord;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = kWord;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = kWord;
    for (int c = 0xC0; c <= 0xFF; ++c)
        t[c] = kWord;
    for (int c : {0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0x92, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2, 0xA3,
                  0xA5, 0xA6, 0xA8, 0xAC, 0xAF, 0xB1, 0xB2, 0xB3, 0xB6, 0xB8, 0xB9, 0xBC, 0xBF})
        t[c] = kWord;
    t['&'] = kWordCharStart;
    t['\''] = kWordCharInner;
    return t;
}

constexpr std::array<std::uint8_t, 256> kCp1252Classes = MakeCp1252Classes();

// Character classes and case mapping of the whole Unicode repertoire, taken
// from the C library's built-in UTF-8 locale so that the user's own locale
// cannot change how a case is indexed.
locale_t UnicodeLocale()
{
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

} // namespace

std::uint8_t WordCharClass(char32_t c)
{
    if (c < 0x80)
        return kCp1252Classes[c];
    if (std::u32string_view folded; FoldTypographicChar(c, folded))
        return folded.empty() ? kWordCharInner : WordCharClass(folded.front());
    int code = Cp1252Code(c);
    if (code >= 0)
        return kCp1252Classes[static_cast<unsigned>(code)];
    // Without the locale, characters beyond Windows-1252 separate words.
    locale_t loc = UnicodeLocale();
    return loc && iswalnum_l(static_cast<wint_t>(c), loc) ? kWord : 0;
}

char32_t LowerCaseChar(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (locale_t loc = UnicodeLocale())
        return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
    // Latin-1 capitals and the Windows-1252 ones beyond it.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    switch (c) {
    case 0x160:
        return 0x161;
    case 0x152:
        return 0x153;
    case 0x17D:
        return 0x17E;
    case 0x178:
        return 0xFF;
    default:
        return c;
    }
}

std::string LowerCaseWord(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
            ++i;
            continue;
        }
        AppendUtf8(out, LowerCaseChar(NextCodePoint(text, i)));
    }
    return out;
}

std::string FoldWord(std::string_view text)
{
    return LowerCaseWord(FoldTypographic(text));
}

void TWordParser::SetText(std::string_view line)
{
    m_chars.clear();
    m_classes.clear();
    m_origins.clear();
    m_pos = 0;
    // The map is made only from the first folded character on: most lines have none.
    bool mapped = false;
    int printed = 0;
    size_t i = 0;
    while (i < line.size()) {
        auto b = static_cast<unsigned char>(line[i]);
        char32_t c;
        if (b < 0x80) {
            c = b;
            ++i;
        } else {
            c = NextCodePoint(line, i);
            if (std::u32string_view folded; FoldTypographicChar(c, folded)) {
                if (!mapped)
                    for (size_t k = 0; k < m_chars.size(); ++k)
                        m_origins.push_back(static_cast<int>(k));
                mapped = true;
                for (char32_t f : folded) {
                    m_chars.push_back(f);
                    m_classes.push_back(WordCharClass(f));
                    m_origins.push_back(printed);
                }
                ++printed;
                continue;
            }
        }
        m_chars.push_back(c);
        m_classes.push_back(WordCharClass(c));
        if (mapped)
            m_origins.push_back(printed);
        ++printed;
    }
}

bool TWordParser::NextWord(std::string &word, int &column)
{
    const size_t n = m_chars.size();
    while (m_pos < n && !(m_classes[m_pos] & kWordCharStart))
        ++m_pos;
    if (m_pos >= n)
        return false;
    const size_t start = m_pos++;
    int periods = 0;
    while (m_pos < n) {
        if (m_classes[m_pos] & kWordCharInner) {
            ++m_pos;
        } else if (m_chars[m_pos] == '.' &&
                   (periods > 0 || (m_pos + 1 < n && (m_classes[m_pos + 1] & kWordCharInner)))) {
            ++periods;
            ++m_pos;
        } else {
            break;
        }
    }
    // From the second period on a period joins only because the word already
    // holds one (U.S.A.): then trailing periods belong to the word.
    const bool keepPeriods = periods >= 2;
    size_t end = m_pos;
    while (end > start) {
        char32_t c = m_chars[end - 1];
        if (c == '\'' || c == '"' || (c == '.' && !keepPeriods))
            --end;
        else
            break;
    }
    m_pos = end;
    word.clear();
    for (size_t k = start; k < end; ++k) {
        char32_t c = m_chars[k];
        if (c < 0x80)
            word += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        else
            AppendUtf8(word, LowerCaseChar(c));
    }
    column = Origin(start) + 1;
    return true;
}

std::vector<TParsedWord> ParseWords(std::string_view line)
{
    std::vector<TParsedWord> words;
    TWordParser parser(line);
    TParsedWord w;
    while (parser.NextWord(w.Text, w.Column))
        words.push_back(w);
    return words;
}

} // namespace lintara
