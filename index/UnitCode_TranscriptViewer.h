// The text model behind the transcript viewer, free of any toolkit: the rows,
// character positions over the whole text (every row but the last followed by a
// two-character line break, whatever the widget holds internally), the mapping
// of positions to rows, word boundaries, find, and the marks bookkeeping.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

class TStringNumberList;

// First and last row of a selection.
struct TRowRange {
    int First = -1;
    int Last = -1;
    bool operator==(const TRowRange &) const = default;
};

class TTranscriptViewerText {
public:
    // The line break every row but the last is followed by, in positions.
    static constexpr int kBreakLength = 2;

    // Loads the rows as the widget shows them: an empty last row becomes a
    // single blank, so the text never ends in an empty row. Positions count
    // characters (code points), as the word index counts hit columns.
    void Load(const std::vector<std::string> &rows);
    void Load(const TStringNumberList &rows);
    void Clear();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::u32string &Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // The row as UTF-8 (the blank of an empty last row included).
    std::string RowUtf8(int row) const;
    int RowLength(int row) const { return static_cast<int>(m_rows[static_cast<size_t>(row)].size()); }
    // Longest row loaded, its line break counted (all rows but the last); 0 when empty.
    int MaxLineLength() const { return m_maxLineLength; }
    // Characters of the whole text, line breaks included.
    int TextLength() const;

    // The row holding the position; a position inside a line break belongs to
    // the row before it; positions past the end to the last row. -1 when empty.
    int LineFromChar(int position) const;
    // -1 for a row that does not exist.
    int LineStart(int row) const;
    int LineEnd(int row) const;
    // Row of the position (-1 when there is none) and the column in it.
    void CaretPosition(int position, int &row, int &column) const;

    // The rows a selection covers: one that ends exactly at the start of a row
    // does not include that row; a caret covers its own row. Capped at the last row.
    TRowRange SelectionRows(int selStart, int selEnd) const;
    // The first visible row that centres rows a..b (of the selection's ends) in
    // visibleCount rows.
    static int CenteredFirstRow(int startRow, int endRow, int visibleCount);
    // The selection widened to whole words, never past its first and last row.
    void WholeWords(int &selStart, int &selEnd) const;
    // First match at or after start, or -1, with the length of the printed
    // text it covers. Letter case and typographic characters fold like the
    // word index ("don't" finds "don’t"); a whole word has no word character
    // on either side.
    int FindText(std::string_view text, bool matchCase, bool wholeWord, int start, int *length = nullptr) const;

    // Character at a position: '\r' and '\n' stand for the line break; 0 past the end.
    char32_t CharAt(int position) const;
    bool IsDelimiter(int position) const;
    // Word breaks: the start of the word at or before the position, and the end
    // of the word at or after it.
    int WordBreakLeft(int position) const;
    int WordBreakRight(int position) const;
    // The text of [start, end) as UTF-8, rows joined by CR LF.
    std::string TextRange(int start, int end) const;

private:
    void Finish();

    std::vector<std::u32string> m_rows;
    std::vector<int> m_starts; // LineStart of each row
    int m_maxLineLength = 0;
};

// Rows whose marks were applied since the last clear; size 0 means not sized
// yet (it is sized to the row count on first use).
class TMarkedLines {
public:
    void Clear() { m_bits.clear(); }
    int Size() const { return static_cast<int>(m_bits.size()); }
    void EnsureSize(int rowCount)
    {
        if (m_bits.empty())
            m_bits.assign(static_cast<size_t>(rowCount), false);
    }
    bool Test(int row) const { return row >= 0 && row < Size() && m_bits[static_cast<size_t>(row)]; }
    void Set(int row)
    {
        if (row >= 0 && row < Size())
            m_bits[static_cast<size_t>(row)] = true;
    }

private:
    std::vector<bool> m_bits;
};

} // namespace lintara
