// The page engine of the reports: drawing operations in inches from the page's
// top left, recorded page by page so that the total page count is known before
// any page is played to a printer, a preview or a PDF file.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QImage;

namespace lintara {

enum class TPrintJustify { Left, Center, Right };

// Texts hold these where the page number and the total are to appear; they
// are replaced when a page is played.
inline const QString kMacroPageNum = QStringLiteral("\x01P\x01");
inline const QString kMacroTotalPages = QStringLiteral("\x01T\x01");

// One recorded drawing operation. Text y is the baseline.
struct TPageOp {
    enum class TKind { Text, Line, FillRect, Rect };
    TKind Kind = TKind::Text;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    QString Text;
    QFont Font;
    QColor Color = Qt::black;
    // Texts are placed at play time, when the macros have their values.
    TPrintJustify Justify = TPrintJustify::Left;
};

struct TRecordedPage {
    std::vector<TPageOp> Ops;
};

struct TTabStop {
    double Left = 0, Width = 0;
    TPrintJustify Justify = TPrintJustify::Left;
    double Margin = 0;
    bool BorderLeft = false, BorderRight = false;
    int ShadePercent = 0;
};

class TPageWriter {
public:
    TPageWriter();
    ~TPageWriter();
    TPageWriter(const TPageWriter &) = delete;
    TPageWriter &operator=(const TPageWriter &) = delete;

    // Page: letter, portrait.
    double PageWidth() const { return m_pageWidth; }
    double PageHeight() const { return m_pageHeight; }
    double LeftMargin = 0.5, RightMargin = 0.5, TopMargin = 0.5, BottomMargin = 0.5;
    double SectionLeft() const;
    double SectionRight() const;
    double SectionTop() const { return TopMargin; }
    double SectionBottom() const { return m_pageHeight - BottomMargin; }
    double PageCenterX() const { return (m_pageWidth - RightMargin + LeftMargin) / 2; }
    double PageCenterY() const { return (m_pageHeight - BottomMargin + TopMargin) / 2; }
    double SectionCenterX() const { return (SectionLeft() + SectionRight()) / 2; }
    // Two columns without a gap (n = 2) or one; SelectColumn(1 or 2).
    void SetColumns(int n);
    void SelectColumn(int column);

    // Pages.
    void NewPage();
    int CurrentPage() const { return static_cast<int>(m_pages.size()); }
    const std::vector<TRecordedPage> &Pages() const { return m_pages; }
    std::vector<TRecordedPage> TakePages();

    // Cursor.
    double LineTop = 0;
    double CursorX = 0;
    void NewLine();
    double LineHeight() const;
    // From the font (the default) or fixed.
    void SetLineHeightFromFont() { m_fixedLineHeight = 0; }
    void SetLineHeight(double inches) { m_fixedLineHeight = inches; }
    // Whole lines that still fit between the cursor and the section bottom.
    int LinesLeft() const;
    void GotoHeader();
    void GotoFooter();

    // Text.
    void Print(const QString &text);
    // "Label:  value" with the label bold, then a new line: the report headers' facts.
    void PrintLabelled(const QString &label, const QString &value);
    void PrintLeft(const QString &text, double x);
    void PrintCenter(const QString &text, double x);
    void PrintRight(const QString &text, double x);
    double TextWidth(const QString &text) const;
    double Baseline() const;
    double Ascent() const;

    // Font.
    void SetFont(const QString &name, double points);
    void SetFontSize(double points);
    double FontSize() const { return m_font.pointSizeF(); }
    void SetBold(bool on);
    void SetFixedPitch(bool on);
    const QFont &Font() const { return m_font; }
    void SaveFont(int slot);
    void RestoreFont(int slot);

    // Tabs.
    void SetTab(double left, double width, TPrintJustify justify, double margin, bool borderLeft, bool borderRight,
                int shadePercent);
    void ClearTabs();
    void RestartTabs() { m_tabIndex = -1; }
    double TabStart(int n) const;
    double TabEnd(int n) const;
    // Prints text in the next tab stop, with its borders and shade.
    void PrintTab(const QString &text);

    // Lines and boxes.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Rectangle(double x1, double y1, double x2, double y2);
    void FillRect(double x1, double y1, double x2, double y2, const QColor &color);

    // Plays one recorded page (1-based number of total) on a painter whose
    // device has dpi dots per inch.
    static void PlayPage(QPainter &painter, const TRecordedPage &page, double dpi, int pageNum, int totalPages);
    // Renders one page into an image at dpi, white background.
    static QImage RenderPage(const TRecordedPage &page, double dpi, int pageNum, int totalPages);

private:
    void AddText(const QString &text, double x);
    TRecordedPage &Page();

    double m_pageWidth = 8.5, m_pageHeight = 11;
    int m_columns = 1, m_column = 1;
    double m_fixedLineHeight = 0;
    QFont m_font;
    QColor m_color = Qt::black;
    QPointF m_pen;
    std::array<QFont, 11> m_savedFonts{};
    std::vector<TTabStop> m_tabs;
    int m_tabIndex = -1;
    std::vector<TRecordedPage> m_pages;
};

} // namespace lintara
