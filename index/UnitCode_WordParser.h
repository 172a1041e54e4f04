// What a word of a transcript line is. The word index, the search and the
// viewer's hit marks must all cut a line the same way, so the rules live here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// Character class bits. Word characters are start and/or inner characters:
// the ampersand may only start a word, the apostrophe may only continue one.
inline constexpr std::uint8_t kWordCharStart = 1;
inline constexpr std::uint8_t kWordCharInner = 2;

// The class of a character. A typographic one is classed as what it folds to
// (’ as ', ﬁ as f, a no-break space as a blank), one folded away (a soft hyphen)
// as inner; one with a Windows-1252 code is classed by that code; any other
// letter or digit is a word character; anything else separates words.
std::uint8_t WordCharClass(char32_t c);
inline bool IsWordChar(char32_t c)
{
    return WordCharClass(c) != 0;
}
inline bool IsStartChar(char32_t c)
{
    return (WordCharClass(c) & kWordCharStart) != 0;
}
inline bool IsInnerChar(char32_t c)
{
    return (WordCharClass(c) & kWordCharInner) != 0;
}

// Lower case of any character, independent of the user's locale (É→é, Š→š).
char32_t LowerCaseChar(char32_t c);
// Lower case of UTF-8 text, character by character.
std::string LowerCaseWord(std::string_view text);
// What the user typed, made comparable with the indexed words: typographic
// characters folded as the parser folds them, then lower case.
std::string FoldWord(std::string_view text);

// A word as the parser cuts it: folded and lower case, with the 1-based column
// of its first character in the line as printed, counted in characters (what
// the user sees). PrintedLength gives how far it runs there.
struct TParsedWord {
    std::string Text;
    int Column = 0;
    bool operator==(const TParsedWord &) const = default;
};

// Cuts the words from one line, in order.
class TWordParser {
public:
    TWordParser() = default;
    explicit TWordParser(std::string_view line) { SetText(line); }

    void SetText(std::string_view line);
    // The next word; false at the end of the line.
    bool NextWord(std::string &word, int &column);

private:
    // The printed character a folded one comes from.
    int Origin(size_t folded) const { return m_origins.empty() ? static_cast<int>(folded) : m_origins[folded]; }

    // The line folded; m_origins stays empty while folding changed nothing.
    std::vector<char32_t> m_chars;
    std::vector<std::uint8_t> m_classes;
    std::vector<int> m_origins;
    size_t m_pos = 0;
};

std::vector<TParsedWord> ParseWords(std::string_view line);

} // namespace lintara
