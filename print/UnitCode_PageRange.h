// The page range of a report run: "A" (all), "O" (odd), "E" (even) or a list
// of pages and ranges such as 1,3,5-12. No Qt: the CLI and the dialog share it.
#pragma once

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

class TPageRange {
public:
    TPageRange() { SetText("A"); }
    explicit TPageRange(const std::string &text) { SetText(text); }

    // Trims and upper-cases; empty means "A"; a list keeps only digits, commas and hyphens.
    void SetText(const std::string &text);
    const std::string &Text() const { return m_text; }
    int FirstPage() const { return m_firstPage; }
    // INT_MAX for A, O, E, an open range or a list that names nothing.
    int LastPage() const { return m_lastPage; }
    // Whether page (counted from 1) is selected.
    bool Includes(int page) const;

private:
    std::string m_text;
    int m_firstPage = 1;
    int m_lastPage = INT_MAX;
    // Inclusive ranges of the list; INT_MAX as the end of an open range.
    std::vector<std::pair<int, int>> m_ranges;
};

// Keeps only digits, commas and hyphens (what the pages edit holds when left).
std::string PageListChars(const std::string &text);

} // namespace lintara
