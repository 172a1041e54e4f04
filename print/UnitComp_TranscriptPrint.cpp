/*
 * Lays out transcript pages for the report engine. TTranscriptPrint prints one transcript page per
 * sheet: the page number at the top, each line with its number right-aligned in the wide left
 * margin, a frame, and the transcript name as the footer. TTranscriptPrintCondensed prints sheet 1
 * the same way and puts up to four pages on each later sheet in a two-by-two grid. PrintPage takes
 * 1-based sheet numbers and returns whether another sheet follows. m_currentPage, a 0-based
 * transcript page index, tells the drawing helpers which page to draw.
 */
#include "print/UnitComp_TranscriptPrint.h"

#include "store/UnitCode_IntegerList.h"
#include "store/UnitCode_TranscriptData.h"

#include <algorithm>

namespace lintara {

namespace {

const QString kCourier = QStringLiteral("Courier New");
const QString kArial = QStringLiteral("Arial");

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TTranscriptPrint::TTranscriptPrint(const TTranscriptData &data) : m_data(data)
{
    ReportTitle = Q(data.Name());
    FontName = kCourier;
}

void TTranscriptPrint::BeginReport()
{
    // The margins are reset for each run. The condensed report narrows the left margin for its
    // grid sheets.
    m_currentPage = 0;
    TPageWriter &w = Writer();
    w.LeftMargin = 1.375;
    w.TopMargin = 0.5;
    w.RightMargin = 0.25;
    w.BottomMargin = 0.75;
}

void TTranscriptPrint::PrintFullPage()
{
    TPageWriter &w = Writer();
    w.SetFont(kCourier, 12);
    w.SetFixedPitch(true);
    w.SetLineHeightFromFont();
    w.LineTop = w.TopMargin + 0.125;
    // The printed page number sits 1/8 below the top margin and half an inch in from the section's
    // right edge.
    w.PrintRight(QString::number(m_data.PageNumOfPage(m_currentPage)), w.SectionRight() - 0.5);

    const auto rows = m_data.PageLines(m_currentPage, false);
    // The line font shrinks only past 50 rows: 50 or fewer rows print at 10.8, and 60 rows print
    // at 9.
    w.SetFont(kCourier, 540.0 / std::max(50, rows->Count()));
    w.SetFixedPitch(true);
    w.SetLineHeightFromFont();
    w.LineTop = w.TopMargin + 0.5;
    for (const auto &row : rows->Items()) {
        // Rows with a number of zero or less print their text with no number.
        if (row.Number > 0)
            w.PrintRight(QString::number(row.Number), w.LeftMargin - 0.125);
        w.PrintLeft(Q(row.Text), w.LeftMargin + 0.25);
        w.NewLine();
    }
    DrawPageFrame();
}

// PageCount() of zero prints nothing. With 3 pages, sheet 3 prints index 2 and returns false.
bool TTranscriptPrint::PrintPage(int pageNum)
{
    m_currentPage = pageNum - 1;
    if (m_data.PageCount() == 0)
        return false;
    PrintFullPage();
    return pageNum < m_data.PageCount();
}

void TTranscriptPrint::DrawPageFrame()
{
    TPageWriter &w = Writer();
    w.Rectangle(w.LeftMargin, w.TopMargin, w.SectionRight(), w.SectionBottom());
}

void TTranscriptPrint::PrintFooter()
{
    TPageWriter &w = Writer();
    w.SetFont(kCourier, 12);
    w.SetFixedPitch(true);
    w.SetLineHeightFromFont();
    // The baseline one line below the section.
    w.LineTop = w.PageHeight() - w.BottomMargin + w.LineHeight() - w.Ascent();
    w.PrintCenter(Q(m_data.Name()), w.PageCenterX());
}

TTranscriptPrintCondensed::TTranscriptPrintCondensed(const TTranscriptData &data) : TTranscriptPrint(data) {}

bool TTranscriptPrintCondensed::PrintPage(int pageNum)
{
    // The sheet number is kept so that PrintFooter and DrawPageFrame can tell sheet 1 from the
    // grid sheets.
    m_sheet = pageNum;
    if (m_data.PageCount() == 0)
        return false;
    if (pageNum == 1) {
        m_currentPage = 0;
        m_firstPageOnSheet = m_lastPageOnSheet = 0;
        PrintFullPage();
        return m_data.PageCount() > 1;
    }
    TPageWriter &w = Writer();
    w.LeftMargin = 0.75;
    w.SetColumns(2);
    // Sheet n holds indices 4n-7 to 4n-4, capped at the last page. With 6 pages, sheet 2 holds
    // 1..4 and sheet 3 holds only 5, then returns 5 < 5, which is false.
    m_firstPageOnSheet = 4 * pageNum - 7;
    m_lastPageOnSheet = std::min(4 * pageNum - 4, m_data.PageCount() - 1);
    for (int index = m_firstPageOnSheet, k = 0; index <= m_lastPageOnSheet; ++index, ++k)
        PrintQuarter(index, k);
    // Going back to one column lets the frame and the footer span the whole section.
    w.SetColumns(1);
    DrawPageFrame();
    return m_lastPageOnSheet < m_data.PageCount() - 1;
}

void TTranscriptPrintCondensed::PrintQuarter(int pageIndex, int k)
{
    TPageWriter &w = Writer();
    m_currentPage = pageIndex;
    // k maps to the quarters as 0 upper left, 1 lower left, 2 upper right and 3 lower right.
    w.SelectColumn(k < 2 ? 1 : 2);
    const bool upper = k % 2 == 0;
    const double halfTop = upper ? w.SectionTop() : w.PageCenterY();
    const double halfBottom = upper ? w.PageCenterY() : w.SectionBottom();
    m_boxLeft = w.SectionLeft() + 0.05;
    m_boxRight = w.SectionRight() - 0.05;
    m_boxTop = halfTop + 0.05;
    m_boxBottom = halfBottom - 0.05;

    w.SetFont(kArial, 8);
    w.SetLineHeightFromFont();
    w.LineTop = m_boxTop;
    w.PrintRight(QStringLiteral("Page ") + QString::number(m_data.PageNumOfPage(pageIndex)), m_boxRight);
    w.NewLine();

    const auto rows = m_data.PageLines(pageIndex, true);
    // At least 1 row, so an empty page does not divide by zero.
    const int count = std::max(1, rows->Count());
    const double fitTop = w.LineTop;
    const double available = m_boxBottom - fitTop;
    // This is the starting size: 4 inches of room and 25 rows start at 9.6.
    double size = available * 60 / count;
    double numberPos = m_boxLeft, textPos = m_boxLeft;
    w.SetFont(kArial, size);
    // The size drops by 0.5 until every row fits right of the number column. The number column is
    // measured as "99", and the text starts after "99" and two blanks. The loop stops at size 1
    // even if a row is still too wide.
    while (size > 1) {
        w.SetFontSize(size);
        numberPos = m_boxLeft + w.TextWidth(QStringLiteral("99"));
        textPos = m_boxLeft + w.TextWidth(QStringLiteral("99  "));
        const double room = m_boxRight - textPos;
        const bool tooWide = std::any_of(rows->Items().begin(), rows->Items().end(),
                                         [&](const auto &row) { return w.TextWidth(Q(row.Text)) >= room; });
        if (!tooWide)
            break;
        size -= 0.5;
    }
    // Row spacing comes from the room left, not from the font, so the rows fill the box evenly: 4
    // inches over 25 rows is 0.16.
    w.SetLineHeight(available / count);
    w.LineTop = fitTop;
    for (const auto &row : rows->Items()) {
        if (row.Number > 0)
            w.PrintRight(QString::number(row.Number), numberPos);
        w.PrintLeft(Q(row.Text), textPos);
        w.NewLine();
    }
    w.SetLineHeightFromFont();
}

void TTranscriptPrintCondensed::DrawPageFrame()
{
    TTranscriptPrint::DrawPageFrame();
    // Sheet 1 is a single page and gets no dividers.
    if (m_sheet < 2)
        return;
    TPageWriter &w = Writer();
    w.MoveTo(w.PageCenterX(), w.TopMargin);
    w.LineTo(w.PageCenterX(), w.SectionBottom());
    w.MoveTo(w.LeftMargin, w.PageCenterY());
    w.LineTo(w.SectionRight(), w.PageCenterY());
}

// A grid sheet's footer sits just below the section, with the name on the left and the printed
// page range on the right, for example "Page 2 - Page 5", or only "Page 6" when the sheet holds
// one page.
void TTranscriptPrintCondensed::PrintFooter()
{
    if (m_sheet < 2) {
        TTranscriptPrint::PrintFooter();
        return;
    }
    TPageWriter &w = Writer();
    w.SetFont(kArial, 10);
    w.SetLineHeightFromFont();
    w.LineTop = w.SectionBottom() + 0.05;
    w.PrintLeft(Q(m_data.Name()), w.SectionLeft());
    QString pages = QStringLiteral("Page ") + QString::number(m_data.PageNumOfPage(m_firstPageOnSheet));
    if (m_lastPageOnSheet > m_firstPageOnSheet)
        pages += QStringLiteral(" - Page ") + QString::number(m_data.PageNumOfPage(m_lastPageOnSheet));
    w.PrintRight(pages, w.SectionRight());
}

} // namespace lintara
