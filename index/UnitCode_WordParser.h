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

// The class of a character. One with a Windows-1252 code is classed by that
// code; any other letter or digit is a word character; anything else separates words.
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

// A word as the parser cuts it: lower case, with the 1-based column of its
// first character in the line, counted in characters (what the user sees).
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
    // Characters of the line.
    int Length() const { return static_cast<int>(m_chars.size()); }

private:
    std::vector<char32_t> m_chars;
    std::vector<std::uint8_t> m_classes;
    size_t m_pos = 0;
};

std::vector<TParsedWord> ParseWords(std::string_view line);

} // namespace lintara
