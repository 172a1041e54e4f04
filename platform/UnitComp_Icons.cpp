/*
 * Draws the command symbols with QPainter on a 32-unit grid and scales them into pixmaps of five
 * sizes, which together form one QIcon. CommandIcon asks the desktop theme for a named symbol
 * first and falls back to the drawn one. The drawing helpers share a small palette and two
 * building blocks, a folded sheet and a magnifier, which the print and search symbols combine.
 */
#include "platform/UnitComp_Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lintara {

namespace {

const QColor kOutline(0x45, 0x4c, 0x55);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBody(0xb8, 0xc0, 0xc8);
const QColor kText(0x7a, 0x86, 0x92);
const QColor kGlass(0xcf, 0xe6, 0xfa);
const QColor kAccent(0x2f, 0x7d, 0xd1);
const QColor kPdfRed(0xc8, 0x26, 0x26);

// A sheet with a folded corner and lines of text, in a 32 × 32 square.
void Sheet(QPainter &p, const QRectF &r, int lines)
{
    QPainterPath path;
    // Example: a sheet 20 wide folds 5 units of its top-right corner.
    const qreal fold = r.width() / 4;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(kText, 1.5));
    for (int i = 0; i < lines; ++i) {
        // Text lines start 3 below the fold, 3.5 apart, and stop 2 above the bottom: the preview
        // sheet (top 2, height 26, fold 4.75) asks for six but gets five, at 9.75 to 23.75, since
        // 27.25 passes 26.
        const qreal y = r.top() + fold + 3 + i * 3.5;
        if (y > r.bottom() - 2)
            break;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

// A magnifying glass whose lens is centred on c.
void Magnifier(QPainter &p, QPointF c, qreal radius)
{
    p.setPen(QPen(kOutline, 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.72 × radius along each axis, about one radius out on the diagonal, near
    // the rim; it is drawn first so the lens is painted over its inner end.
    const QPointF handle = c + QPointF(radius * 0.72, radius * 0.72);
    p.drawLine(handle, handle + QPointF(radius * 0.85, radius * 0.85));
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kGlass);
    p.drawEllipse(c, radius, radius);
}

void DrawPrint(QPainter &p)
{
    // The paper is drawn first so the printer body and output tray cover its lower part.
    Sheet(p, QRectF(9, 2, 14, 13), 2);
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kBody);
    p.drawRoundedRect(QRectF(3, 12, 26, 12), 2.5, 2.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8, 20, 16, 10));
    p.setPen(QPen(kText, 1.5));
    p.drawLine(QPointF(11, 24), QPointF(21, 24));
    p.drawLine(QPointF(11, 27), QPointF(19, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xb3, 0x4a));
    p.drawEllipse(QPointF(25, 16), 1.5, 1.5);
}

void DrawPrintPreview(QPainter &p)
{
    Sheet(p, QRectF(4, 2, 19, 26), 6);
    Magnifier(p, QPointF(20, 19), 6);
}

void DrawPdf(QPainter &p)
{
    // No text lines: the red band carries the label.
    Sheet(p, QRectF(6, 2, 20, 28), 0);
    p.setPen(Qt::NoPen);
    p.setBrush(kPdfRed);
    p.drawRect(QRectF(3, 15, 26, 10));
    QFont f;
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kPaper);
    p.drawText(QRectF(3, 15, 26, 10), Qt::AlignCenter, QStringLiteral("PDF"));
}

void DrawAdvancedSearch(QPainter &p)
{
    Magnifier(p, QPointF(13, 13), 9.5);
    // The plus of a search with more than one criterion.
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 8), QPointF(13, 18));
    p.drawLine(QPointF(8, 13), QPointF(18, 13));
}

void DrawWordSearch(QPainter &p)
{
    // A word list: letters over the rows of words with their counts.
    p.setPen(QPen(kOutline, 1.2));
    p.setBrush(kPaper);
    // The rounded card fills the whole grid but 2 units at each edge.
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 3, 3);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kAccent);
    p.drawText(QRectF(2, 2, 28, 14), Qt::AlignCenter, QStringLiteral("Ab"));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 19 + i * 4;
        p.setPen(QPen(kText, 1.8));
        p.drawLine(QPointF(6, y), QPointF(19, y));
        p.setPen(QPen(kOutline, 1.8));
        p.drawLine(QPointF(23, y), QPointF(26, y));
    }
}

// An outline's node box, "+" or "−", over the rows it folds.
void DrawOutline(QPainter &p, bool expand)
{
    p.setPen(QPen(kText, 2));
    // Expand shows three folded rows at y 8, 16 and 24 and a longer dotted stem; collapse shows
    // one row.
    for (int i = 0; i < (expand ? 3 : 1); ++i) {
        const qreal y = 8 + i * 8;
        p.drawLine(QPointF(18, y), QPointF(30, y));
    }
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    p.setPen(QPen(kAccent, 2.2));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    // The vertical stroke turns the minus into a plus.
    if (expand)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
    p.setPen(QPen(kOutline, 1.2, Qt::DotLine));
    p.drawLine(QPointF(8, 14), QPointF(8, expand ? 24 : 18));
}

const char *ThemeName(TCommandIcon which)
{
    switch (which) {
    case TCommandIcon::Print:
        return "document-print";
    case TCommandIcon::PrintPreview:
        return "document-print-preview";
    case TCommandIcon::Pdf:
        return "application-pdf";
    case TCommandIcon::AdvancedSearch:
        return "system-search";
    case TCommandIcon::WordSearch:
        return "accessories-dictionary";
    case TCommandIcon::CollapseAll:
        return "collapse-all";
    case TCommandIcon::ExpandAll:
        return "expand-all";
    }
    return "";
}

} // namespace

QIcon DrawnCommandIcon(TCommandIcon which)
{
    QIcon icon;
    // Each size is painted separately rather than scaled from one bitmap, so small sizes get their
    // own antialiasing.
    for (int size : {16, 22, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // At 16 pixels the scale is 0.5, so the 32-unit drawing fills the pixmap.
        p.scale(size / 32.0, size / 32.0);
        switch (which) {
        case TCommandIcon::Print:
            DrawPrint(p);
            break;
        case TCommandIcon::PrintPreview:
            DrawPrintPreview(p);
            break;
        case TCommandIcon::Pdf:
            DrawPdf(p);
            break;
        case TCommandIcon::AdvancedSearch:
            DrawAdvancedSearch(p);
            break;
        case TCommandIcon::WordSearch:
            DrawWordSearch(p);
            break;
        case TCommandIcon::CollapseAll:
        case TCommandIcon::ExpandAll:
            DrawOutline(p, which == TCommandIcon::ExpandAll);
            break;
        }
        // The painter is ended before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon CommandIcon(TCommandIcon which)
{
    // The drawn fallback is built on every call, even when the theme supplies the symbol.
    return QIcon::fromTheme(QString::fromLatin1(ThemeName(which)), DrawnCommandIcon(which));
}

} // namespace lintara
