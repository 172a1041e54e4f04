/*
 * Parses a page-range text into either a mode (all, odd, even) or a list of inclusive ranges, and
 * answers whether a page is selected; SetText recomputes everything, including the lowest and
 * highest page named.
 */
#include "print/UnitCode_PageRange.h"

#include <algorithm>
#include <cctype>

namespace lintara {

namespace {

// A number of the list, saturated so that a long run of digits stays a large page.
int ParsePage(const std::string &s)
{
    long long n = 0;
    for (char c : s) {
        // Only digits reach here; "3000000000" passes INT_MAX at its tenth digit and yields
        // INT_MAX.
        n = n * 10 + (c - '0');
        if (n > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(n);
}

} // namespace

std::string PageListChars(const std::string &text)
{
    std::string out;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '-')
            out += c;
    return out;
}

void TPageRange::SetText(const std::string &text)
{
    std::string t;
    for (char c : text)
        t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto b = t.find_first_not_of(" \t\r\n");
    const auto e = t.find_last_not_of(" \t\r\n");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    if (t.empty())
        t = "A";
    m_ranges.clear();
    m_firstPage = 1;
    m_lastPage = INT_MAX;
    // Other texts become lists; letters are dropped, so "X" names nothing and selects every page.
    if (t == "A" || t == "O" || t == "E") {
        m_text = t;
        return;
    }
    m_text = PageListChars(t);
    size_t pos = 0;
    // Uses <= so the item after the last comma is read; empty items are skipped below. Example:
    // "1,3,5-12" gives (1,1), (3,3), (5,12), first page 1, last 12.
    while (pos <= m_text.size()) {
        size_t comma = m_text.find(',', pos);
        if (comma == std::string::npos)
            comma = m_text.size();
        const std::string item = m_text.substr(pos, comma - pos);
        pos = comma + 1;
        if (item.find_first_of("0123456789") == std::string::npos)
            continue;
        const auto dash = item.find('-');
        if (dash == std::string::npos) {
            const int p = ParsePage(item);
            m_ranges.emplace_back(p, p);
            continue;
        }
        std::string from = PageListChars(item.substr(0, dash));
        std::string to = item.substr(dash + 1);
        to.erase(std::remove(to.begin(), to.end(), '-'), to.end());
        // A missing start means page 1 and a missing end means open: "-5" is (1,5), "7-" is (7,
        // INT_MAX); further hyphens in the end are dropped.
        const int start = from.empty() ? 1 : ParsePage(from);
        const int end = to.empty() ? INT_MAX : ParsePage(to);
        m_ranges.emplace_back(start, end);
    }
    if (m_ranges.empty())
        return;
    m_firstPage = INT_MAX;
    m_lastPage = 0;
    for (const auto &[start, end] : m_ranges) {
        // Min and max allow a reversed range: "12-5" counts as 5 to 12.
        m_firstPage = std::min(m_firstPage, std::min(start, end));
        m_lastPage = std::max(m_lastPage, std::max(start, end));
    }
}

bool TPageRange::Includes(int page) const
{
    if (m_text == "A")
        return true;
    if (m_text == "O")
        return page % 2 == 1;
    if (m_text == "E")
        return page % 2 == 0;
    for (const auto &[start, end] : m_ranges)
        if (page >= std::min(start, end) && page <= std::max(start, end))
            return true;
    // A list that names no page (only commas or hyphens) selects every page.
    return m_ranges.empty();
}

} // namespace lintara
