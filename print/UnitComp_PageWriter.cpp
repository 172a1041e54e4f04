#include "print/UnitComp_PageWriter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace lintara {

namespace {

constexpr double kMeasureDpi = 1200;

// Fonts are measured on a fixed high-resolution device, so that the layout
// does not depend on the screen or on the destination.
const QImage &MeasureDevice()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_Mono);
        img.setDotsPerMeterX(static_cast<int>(std::lround(kMeasureDpi / 0.0254)));
        img.setDotsPerMeterY(static_cast<int>(std::lround(kMeasureDpi / 0.0254)));
        return img;
    }();
    return image;
}

QFontMetricsF Metrics(const QFont &font)
{
    return QFontMetricsF(font, &MeasureDevice());
}

QString ExpandMacros(QString text, int pageNum, int totalPages)
{
    if (text.contains(QChar(1))) {
        text.replace(kMacroPageNum, QString::number(pageNum));
        text.replace(kMacroTotalPages, QString::number(totalPages));
    }
    return text;
}

} // namespace

TPageWriter::TPageWriter()
{
    SetFont(QStringLiteral("Arial"), 10);
    for (auto &f : m_savedFonts)
        f = m_font;
}

TPageWriter::~TPageWriter() = default;

double TPageWriter::SectionLeft() const
{
    if (m_columns == 2 && m_column == 2)
        return (LeftMargin + m_pageWidth - RightMargin) / 2;
    return LeftMargin;
}

double TPageWriter::SectionRight() const
{
    if (m_columns == 2 && m_column == 1)
        return (LeftMargin + m_pageWidth - RightMargin) / 2;
    return m_pageWidth - RightMargin;
}

void TPageWriter::SetColumns(int n)
{
    m_columns = n == 2 ? 2 : 1;
    m_column = 1;
}

void TPageWriter::SelectColumn(int column)
{
    m_column = column == 2 && m_columns == 2 ? 2 : 1;
}

void TPageWriter::NewPage()
{
    m_pages.emplace_back();
    m_columns = 1;
    m_column = 1;
    LineTop = SectionTop();
    CursorX = SectionLeft();
    m_tabIndex = -1;
}

std::vector<TRecordedPage> TPageWriter::TakePages()
{
    return std::exchange(m_pages, {});
}

TRecordedPage &TPageWriter::Page()
{
    assert(!m_pages.empty() && "drawing before the first page");
    return m_pages.back();
}

double TPageWriter::LineHeight() const
{
    return m_fixedLineHeight > 0 ? m_fixedLineHeight : Metrics(m_font).lineSpacing() / kMeasureDpi;
}

void TPageWriter::NewLine()
{
    LineTop += LineHeight();
    CursorX = SectionLeft();
    m_tabIndex = -1;
}

int TPageWriter::LinesLeft() const
{
    const double h = LineHeight();
    // A hair of tolerance keeps a line that fits exactly from being lost to rounding.
    return std::max(0, static_cast<int>(std::floor((SectionBottom() - LineTop) / h + 1e-6)));
}

void TPageWriter::GotoHeader()
{
    LineTop = SectionTop();
    CursorX = SectionLeft();
}

void TPageWriter::GotoFooter()
{
    LineTop = SectionBottom();
    CursorX = SectionLeft();
}

double TPageWriter::Ascent() const
{
    return Metrics(m_font).ascent() / kMeasureDpi;
}

double TPageWriter::Baseline() const
{
    // The text sits at the top of the line; a fixed line height taller than
    // the font leaves the space below it.
    return LineTop + Ascent();
}

double TPageWriter::TextWidth(const QString &text) const
{
    return Metrics(m_font).horizontalAdvance(text) / kMeasureDpi;
}

void TPageWriter::AddText(const QString &text, double x)
{
    TPageOp op;
    op.Kind = TPageOp::TKind::Text;
    op.X1 = x;
    op.Y1 = Baseline();
    op.Text = text;
    op.Font = m_font;
    op.Color = m_color;
    Page().Ops.push_back(std::move(op));
}

void TPageWriter::Print(const QString &text)
{
    const auto parts = text.split(QChar('\t'));
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            ++m_tabIndex;
            if (m_tabIndex < static_cast<int>(m_tabs.size()))
                CursorX = m_tabs[static_cast<size_t>(m_tabIndex)].Left + m_tabs[static_cast<size_t>(m_tabIndex)].Margin;
        }
        if (parts[i].isEmpty())
            continue;
        AddText(parts[i], CursorX);
        CursorX += TextWidth(parts[i]);
    }
}

void TPageWriter::PrintLabelled(const QString &label, const QString &value)
{
    SetBold(true);
    Print(label);
    SetBold(false);
    Print(value);
    NewLine();
}

void TPageWriter::PrintLeft(const QString &text, double x)
{
    AddText(text, x);
    CursorX = x + TextWidth(text);
}

void TPageWriter::PrintCenter(const QString &text, double x)
{
    AddText(text, x);
    Page().Ops.back().Justify = TPrintJustify::Center;
    CursorX = x + TextWidth(text) / 2;
}

void TPageWriter::PrintRight(const QString &text, double x)
{
    AddText(text, x);
    Page().Ops.back().Justify = TPrintJustify::Right;
    CursorX = x;
}

void TPageWriter::SetFont(const QString &name, double points)
{
    m_font = QFont(name);
    m_font.setPointSizeF(points);
    m_font.setStyleHint(name.contains(QStringLiteral("Courier")) ? QFont::TypeWriter : QFont::SansSerif);
}

void TPageWriter::SetFontSize(double points)
{
    m_font.setPointSizeF(points);
}

void TPageWriter::SetBold(bool on)
{
    m_font.setBold(on);
}

void TPageWriter::SetFixedPitch(bool on)
{
    m_font.setFixedPitch(on);
}

void TPageWriter::SaveFont(int slot)
{
    m_savedFonts.at(static_cast<size_t>(slot)) = m_font;
}

void TPageWriter::RestoreFont(int slot)
{
    m_font = m_savedFonts.at(static_cast<size_t>(slot));
}

void TPageWriter::SetTab(double left, double width, TPrintJustify justify, double margin, bool borderLeft,
                         bool borderRight, int shadePercent)
{
    m_tabs.push_back({left, width, justify, margin, borderLeft, borderRight, shadePercent});
}

void TPageWriter::ClearTabs()
{
    m_tabs.clear();
    m_tabIndex = -1;
}

double TPageWriter::TabStart(int n) const
{
    return m_tabs.at(static_cast<size_t>(n - 1)).Left;
}

double TPageWriter::TabEnd(int n) const
{
    const auto &t = m_tabs.at(static_cast<size_t>(n - 1));
    return t.Left + t.Width;
}

void TPageWriter::PrintTab(const QString &text)
{
    ++m_tabIndex;
    if (m_tabIndex >= static_cast<int>(m_tabs.size())) {
        Print(text);
        return;
    }
    const TTabStop &t = m_tabs[static_cast<size_t>(m_tabIndex)];
    const double top = LineTop, bottom = LineTop + LineHeight();
    if (t.ShadePercent > 0) {
        const int v = 255 - 255 * t.ShadePercent / 100;
        FillRect(t.Left, top, t.Left + t.Width, bottom, QColor(v, v, v));
    }
    if (t.BorderLeft) {
        MoveTo(t.Left, top);
        LineTo(t.Left, bottom);
    }
    if (t.BorderRight) {
        MoveTo(t.Left + t.Width, top);
        LineTo(t.Left + t.Width, bottom);
    }
    if (!text.isEmpty()) {
        switch (t.Justify) {
        case TPrintJustify::Left:
            AddText(text, t.Left + t.Margin);
            break;
        case TPrintJustify::Center:
            AddText(text, t.Left + t.Width / 2);
            Page().Ops.back().Justify = TPrintJustify::Center;
            break;
        case TPrintJustify::Right:
            AddText(text, t.Left + t.Width - t.Margin);
            Page().Ops.back().Justify = TPrintJustify::Right;
            break;
        }
    }
    CursorX = t.Left + t.Width;
}

void TPageWriter::MoveTo(double x, double y)
{
    m_pen = QPointF(x, y);
}

void TPageWriter::LineTo(double x, double y)
{
    TPageOp op;
    op.Kind = TPageOp::TKind::Line;
    op.X1 = m_pen.x();
    op.Y1 = m_pen.y();
    op.X2 = x;
    op.Y2 = y;
    Page().Ops.push_back(std::move(op));
    m_pen = QPointF(x, y);
}

void TPageWriter::Rectangle(double x1, double y1, double x2, double y2)
{
    TPageOp op;
    op.Kind = TPageOp::TKind::Rect;
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    Page().Ops.push_back(std::move(op));
}

void TPageWriter::FillRect(double x1, double y1, double x2, double y2, const QColor &color)
{
    TPageOp op;
    op.Kind = TPageOp::TKind::FillRect;
    op.X1 = x1;
    op.Y1 = y1;
    op.X2 = x2;
    op.Y2 = y2;
    op.Color = color;
    Page().Ops.push_back(std::move(op));
}

void TPageWriter::PlayPage(QPainter &painter, const TRecordedPage &page, double dpi, int pageNum, int totalPages)
{
    // Hairlines on paper are too thin to see; Rave's default pen is one point.
    QPen pen(Qt::black);
    pen.setWidthF(dpi / 144.0);
    for (const TPageOp &op : page.Ops) {
        switch (op.Kind) {
        case TPageOp::TKind::Text: {
            const QString text = ExpandMacros(op.Text, pageNum, totalPages);
            painter.setFont(op.Font);
            painter.setPen(op.Color);
            double x = op.X1 * dpi;
            if (op.Justify != TPrintJustify::Left) {
                const double w = QFontMetricsF(op.Font, painter.device()).horizontalAdvance(text);
                x -= op.Justify == TPrintJustify::Right ? w : w / 2;
            }
            painter.drawText(QPointF(x, op.Y1 * dpi), text);
            break;
        }
        case TPageOp::TKind::Line:
            painter.setPen(pen);
            painter.drawLine(QPointF(op.X1 * dpi, op.Y1 * dpi), QPointF(op.X2 * dpi, op.Y2 * dpi));
            break;
        case TPageOp::TKind::Rect:
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(QPointF(op.X1 * dpi, op.Y1 * dpi), QPointF(op.X2 * dpi, op.Y2 * dpi)));
            break;
        case TPageOp::TKind::FillRect:
            painter.fillRect(QRectF(QPointF(op.X1 * dpi, op.Y1 * dpi), QPointF(op.X2 * dpi, op.Y2 * dpi)), op.Color);
            break;
        }
    }
}

QImage TPageWriter::RenderPage(const TRecordedPage &page, double dpi, int pageNum, int totalPages)
{
    QImage image(static_cast<int>(std::lround(8.5 * dpi)), static_cast<int>(std::lround(11 * dpi)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PlayPage(painter, page, dpi, pageNum, totalPages);
    return image;
}

} // namespace lintara
