#include "index/UnitCode_TranscriptViewer.h"

#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "store/UnitCode_IntegerList.h"

#include <algorithm>

namespace lintara {

void TTranscriptViewerText::Load(const std::vector<std::string> &rows)
{
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const std::string &row : rows)
        m_rows.push_back(DecodeUtf8(row));
    Finish();
}

void TTranscriptViewerText::Load(const TStringNumberList &rows)
{
    m_rows.clear();
    m_rows.reserve(rows.Items().size());
    for (const auto &item : rows.Items())
        m_rows.push_back(DecodeUtf8(item.Text));
    Finish();
}

void TTranscriptViewerText::Clear()
{
    m_rows.clear();
    Finish();
}

void TTranscriptViewerText::Finish()
{
    if (!m_rows.empty() && m_rows.back().empty())
        m_rows.back() = U" ";
    m_starts.resize(m_rows.size());
    m_maxLineLength = 0;
    int position = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_starts[i] = position;
        const int sent = static_cast<int>(m_rows[i].size()) + (i + 1 < m_rows.size() ? kBreakLength : 0);
        m_maxLineLength = std::max(m_maxLineLength, sent);
        position += sent;
    }
}

std::string TTranscriptViewerText::RowUtf8(int row) const
{
    std::string out;
    for (char32_t c : Row(row))
        AppendUtf8(out, c);
    return out;
}

int TTranscriptViewerText::TextLength() const
{
    return m_rows.empty() ? 0 : m_starts.back() + RowLength(RowCount() - 1);
}

int TTranscriptViewerText::LineFromChar(int position) const
{
    if (m_rows.empty())
        return -1;
    auto it = std::upper_bound(m_starts.begin(), m_starts.end(), std::max(position, 0));
    return static_cast<int>(it - m_starts.begin()) - 1;
}

int TTranscriptViewerText::LineStart(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return m_starts[static_cast<size_t>(row)];
}

int TTranscriptViewerText::LineEnd(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    return m_starts[static_cast<size_t>(row)] + RowLength(row);
}

void TTranscriptViewerText::CaretPosition(int position, int &row, int &column) const
{
    if (position < 0 || position > TextLength() || m_rows.empty()) {
        row = -1;
        column = 0;
        return;
    }
    row = LineFromChar(position);
    column = position - LineStart(row);
}

TRowRange TTranscriptViewerText::SelectionRows(int selStart, int selEnd) const
{
    if (m_rows.empty())
        return {};
    if (selEnd < selStart)
        std::swap(selStart, selEnd);
    TRowRange r{LineFromChar(selStart), LineFromChar(selEnd)};
    if (LineStart(r.Last) >= selEnd)
        --r.Last;
    if (r.Last < r.First)
        r.Last = r.First;
    r.First = std::min(r.First, RowCount() - 1);
    r.Last = std::min(r.Last, RowCount() - 1);
    return r;
}

int TTranscriptViewerText::CenteredFirstRow(int startRow, int endRow, int visibleCount)
{
    const int a = std::max(0, startRow);
    const int b = std::max(0, endRow);
    const int spare = visibleCount + a - b - 1;
    // C++ division truncates toward zero, as the centring wants.
    return std::max(0, a - std::max(spare / 2, 0));
}

char32_t TTranscriptViewerText::CharAt(int position) const
{
    const int row = LineFromChar(position);
    if (row < 0 || position < 0)
        return 0;
    const int column = position - LineStart(row);
    if (column < RowLength(row))
        return Row(row)[static_cast<size_t>(column)];
    if (row + 1 >= RowCount())
        return 0;
    return column == RowLength(row) ? U'\r' : U'\n';
}

bool TTranscriptViewerText::IsDelimiter(int position) const
{
    return !IsWordChar(CharAt(position));
}

int TTranscriptViewerText::WordBreakLeft(int position) const
{
    while (position > 0 && !IsDelimiter(position - 1))
        --position;
    return position;
}

int TTranscriptViewerText::WordBreakRight(int position) const
{
    const int length = TextLength();
    while (position < length && !IsDelimiter(position))
        ++position;
    return position;
}

void TTranscriptViewerText::WholeWords(int &selStart, int &selEnd) const
{
    if (m_rows.empty())
        return;
    int s = std::min(selStart, selEnd);
    int e = std::max(selStart, selEnd);
    const int startRow = LineFromChar(s);
    if (e > s && e == LineStart(LineFromChar(e)))
        --e;
    const int endRow = LineFromChar(e);
    // The start moves only when it cuts into a word: from inside one to its start.
    if (!IsDelimiter(s) && WordBreakLeft(s + 1) != s)
        s = WordBreakLeft(s);
    if (!IsDelimiter(e))
        e = WordBreakRight(e);
    if (LineFromChar(s) != startRow)
        s = LineStart(startRow);
    if (LineFromChar(e) != endRow || e > LineEnd(endRow))
        e = LineEnd(endRow);
    selStart = s;
    selEnd = std::max(s, e);
}

int TTranscriptViewerText::FindText(std::string_view text, bool matchCase, bool wholeWord, int start, int *length) const
{
    const std::u32string needle = FoldTypographic(DecodeUtf8(text));
    if (needle.empty() || m_rows.empty() || start > TextLength())
        return -1;
    start = std::max(start, 0);
    auto same = [matchCase](char32_t a, char32_t b) {
        return a == b || (!matchCase && LowerCaseChar(a) == LowerCaseChar(b));
    };
    const int startRow = LineFromChar(start);
    const size_t n = needle.size();
    // Matched in the folded row; origins lead back to the printed characters.
    std::vector<int> origins;
    for (int row = startRow; row < RowCount(); ++row) {
        const std::u32string line = FoldTypographic(Row(row), &origins);
        size_t from = 0;
        if (row == startRow)
            from = static_cast<size_t>(std::lower_bound(origins.begin(), origins.end() - 1, start - LineStart(row)) -
                                       origins.begin());
        for (size_t col = from; col + n <= line.size(); ++col) {
            if (!std::equal(needle.begin(), needle.end(), line.begin() + static_cast<std::ptrdiff_t>(col), same))
                continue;
            if (wholeWord &&
                ((col > 0 && IsWordChar(line[col - 1])) || (col + n < line.size() && IsWordChar(line[col + n]))))
                continue;
            const int first = origins[col];
            if (length)
                *length = origins[col + n - 1] + 1 - first;
            return LineStart(row) + first;
        }
    }
    return -1;
}

std::string TTranscriptViewerText::TextRange(int start, int end) const
{
    std::string out;
    start = std::max(start, 0);
    end = std::min(end, TextLength());
    for (int p = start; p < end; ++p)
        AppendUtf8(out, CharAt(p));
    return out;
}

} // namespace lintara
