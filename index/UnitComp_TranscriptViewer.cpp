#include "index/UnitComp_TranscriptViewer.h"

#include "store/UnitCode_IntegerList.h"
#include "store/UnitCode_TranscriptData.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <memory>

namespace lintara {

// The number gutter and the blank margin left of the text. It is a widget of
// its own so that scrolling repaints only the rows that came into view.
class TTranscriptViewer::TGutter : public QWidget {
public:
    explicit TGutter(TTranscriptViewer *viewer) : QWidget(viewer), m_viewer(viewer) {}

protected:
    void paintEvent(QPaintEvent *event) override { m_viewer->PaintGutter(event); }

private:
    TTranscriptViewer *m_viewer;
};

TTranscriptViewer::TTranscriptViewer(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(0);
    m_gutterColor = palette().color(QPalette::ToolTipBase);
    m_gutter = new TGutter(this);
    m_gutter->setAttribute(Qt::WA_OpaquePaintEvent);

    m_linesLink.SetOnNotify([this](void *sender) { LoadRows(static_cast<const TStringNumberList *>(sender)); });
    // QPlainTextEdit connected its own handler first, so the first visible row
    // has already moved when this runs. Its own scrolling (keyboard, caret)
    // moves the bar with signals blocked and is seen through updateRequest.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { CheckScrolled(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0) {
            m_gutter->update();
            CheckScrolled();
        } else
            m_gutter->update(0, rect.y(), m_gutter->width(), rect.height());
    });
    auto selectionMoved = [this] {
        const QTextCursor c = textCursor();
        const std::pair<int, int> now{c.anchor(), c.position()};
        if (now == m_lastSelection)
            return;
        m_lastSelection = now;
        if (m_onSelChange)
            m_onSelChange();
    };
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, selectionMoved);
    UpdateGutterGeometry();
}

TTranscriptViewer::~TTranscriptViewer() = default;

// ---------------------------------------------------------------------------
// Rows

void TTranscriptViewer::SetLines(const TStringNumberList *lines)
{
    if (m_linesLink.Server())
        m_linesLink.Server()->RemoveClient(m_linesLink);
    LoadRows(lines);
    if (lines)
        lines->ChangeLink().AddClient(m_linesLink);
}

void TTranscriptViewer::LoadRows(const TStringNumberList *lines)
{
    if (lines && !lines->Empty())
        m_text.Load(*lines);
    else
        m_text.Clear();

    // One load of the whole text: the document lays out lazily, row by row as
    // rows come into view.
    QString all;
    size_t total = 0;
    for (int r = 0; r < m_text.RowCount(); ++r)
        total += static_cast<size_t>(m_text.RowLength(r)) + 1;
    all.reserve(static_cast<qsizetype>(total));
    for (int r = 0; r < m_text.RowCount(); ++r) {
        if (r)
            all += QChar('\n');
        const std::u32string &row = m_text.Row(r);
        all += QString::fromUcs4(row.data(), static_cast<qsizetype>(row.size()));
    }
    setPlainText(all);

    m_markedLines.Clear();
    m_marksApplied = false;
    m_rowMarks.clear();
    m_shownMarkRows = {-1, -1};
    m_marksDirty = false;
    setExtraSelections({});
    SelectRange(0, 0);
    DoScroll();
    RecalcGutter();
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Positions: the document counts one character per line break, the viewer two.

int TTranscriptViewer::QtPos(int position) const
{
    const int row = m_text.LineFromChar(position);
    if (row < 0)
        return 0;
    const int column = std::clamp(position - m_text.LineStart(row), 0, m_text.RowLength(row));
    const QTextBlock block = document()->findBlockByNumber(row);
    int units = 0;
    const std::u32string &text = m_text.Row(row);
    for (int i = 0; i < column; ++i)
        units += text[static_cast<size_t>(i)] > 0xFFFF ? 2 : 1;
    return block.position() + units;
}

int TTranscriptViewer::SpecPos(int qtPosition) const
{
    if (m_text.RowCount() == 0)
        return 0;
    const QTextBlock block = document()->findBlock(qtPosition);
    const int row = block.blockNumber();
    if (!block.isValid() || row >= m_text.RowCount())
        return m_text.TextLength();
    const QString text = block.text();
    const int units = std::min(qtPosition - block.position(), static_cast<int>(text.size()));
    int column = 0;
    for (int i = 0; i < units; ++i)
        if (!text.at(i).isLowSurrogate())
            ++column;
    return m_text.LineStart(row) + column;
}

int TTranscriptViewer::SelStart() const
{
    return SpecPos(textCursor().selectionStart());
}

int TTranscriptViewer::SelEnd() const
{
    return SpecPos(textCursor().selectionEnd());
}

std::string TTranscriptViewer::SelText() const
{
    return m_text.TextRange(SelStart(), SelEnd());
}

TRowRange TTranscriptViewer::SelectedRows() const
{
    return m_text.SelectionRows(SelStart(), SelEnd());
}

void TTranscriptViewer::SelectRange(int start, int end)
{
    QTextCursor c(document());
    c.setPosition(QtPos(start));
    c.setPosition(QtPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
    ensureCursorVisible();
    const int a = m_text.LineFromChar(std::min(start, end));
    const int b = m_text.LineFromChar(std::max(start, end));
    ScrollToLine(TTranscriptViewerText::CenteredFirstRow(a, b, VisibleLineCount()));
}

QRect TTranscriptViewer::RangeRect(int start, int end) const
{
    QTextCursor a(document());
    a.setPosition(QtPos(start));
    QTextCursor b(document());
    b.setPosition(QtPos(std::max(start, end - 1)));
    QTextCursor e(document());
    e.setPosition(QtPos(std::max(start, end)));
    const QRect first = cursorRect(a);
    const QRect last = cursorRect(b);
    const int right = std::max(cursorRect(e).left(), last.left() + m_charWidth);
    return QRect(QPoint(std::min(first.left(), last.left()), first.top()), QPoint(right, last.top() + m_lineHeight - 1))
        .normalized();
}

void TTranscriptViewer::SelectWholeWords()
{
    int s = SelStart();
    int e = SelEnd();
    m_text.WholeWords(s, e);
    QTextCursor c(document());
    c.setPosition(QtPos(s));
    c.setPosition(QtPos(e), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int TTranscriptViewer::FindText(const std::string &text, bool matchCase, bool wholeWord, int start, int *length) const
{
    return m_text.FindText(text, matchCase, wholeWord, start, length);
}

// ---------------------------------------------------------------------------
// Geometry

void TTranscriptViewer::ScrollToLine(int row)
{
    verticalScrollBar()->setValue(std::max(row, 0));
}

int TTranscriptViewer::FirstVisibleLine() const
{
    return m_text.RowCount() ? firstVisibleBlock().blockNumber() : 0;
}

int TTranscriptViewer::VisibleLineCount() const
{
    return m_lineHeight > 0 ? viewport()->height() / m_lineHeight : 0;
}

int TTranscriptViewer::LastVisibleLine() const
{
    return std::min(FirstVisibleLine() + VisibleLineCount() - 1, m_text.RowCount() - 1);
}

std::pair<int, int> TTranscriptViewer::PaintedRows() const
{
    if (m_text.RowCount() == 0)
        return {0, -1};
    QTextBlock block = firstVisibleBlock();
    const int first = block.blockNumber();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    int last = first;
    const int height = viewport()->height();
    while (block.isValid() && top < height && last < m_text.RowCount()) {
        top += blockBoundingRect(block).height();
        block = block.next();
        ++last;
    }
    return {first, std::min(last - 1, m_text.RowCount() - 1)};
}

void TTranscriptViewer::UpdateGutterGeometry()
{
    setViewportMargins(m_gutterWidth + kTextMargin, 0, 0, 0);
    const QRect cr = contentsRect();
    m_gutter->setGeometry(cr.left(), cr.top(), m_gutterWidth + kTextMargin, viewport()->height());
}

void TTranscriptViewer::SetGutterWidth(int width)
{
    if (width < 0 || width == m_gutterWidth)
        return;
    m_gutterWidth = width;
    UpdateGutterGeometry();
}

void TTranscriptViewer::RecalcGutter()
{
    int width;
    if (m_showPageNumbers) {
        const int rows = m_text.RowCount();
        const int digits = rows ? static_cast<int>(std::to_string(PageNumOf(rows - 1)).size()) : 1;
        width = (digits + 3) * m_charWidth;
    } else {
        width = 3 * m_charWidth;
    }
    SetGutterWidth(width);
    m_gutter->update();
}

void TTranscriptViewer::SetShowPageNumbers(bool show)
{
    if (show == m_showPageNumbers)
        return;
    m_showPageNumbers = show;
    RecalcGutter();
}

void TTranscriptViewer::SetOnGetPageNum(TGetPageNumEvent e)
{
    m_onGetPageNum = std::move(e);
    RecalcGutter();
}

void TTranscriptViewer::SetCallbacks(const TTranscriptViewerCallbacks &callbacks)
{
    m_onGetLineText = callbacks.GetLineNumText;
    m_onGetPageBreak = callbacks.IsLastLineOfPage;
    SetOnGetPageNum(callbacks.GetPageNum);
}

void TTranscriptViewer::SetViewerFont(const QFont &font)
{
    setFont(font);
}

void TTranscriptViewer::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    const QFont f = font();
    m_charWidth = QFontMetrics(f).horizontalAdvance(QChar('W'));
    // The height of a row holding "W", measured as the document lays rows out
    // (leading included), so that gutter and text rows keep in step.
    QTextLayout layout(QStringLiteral("W"), f);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLeadingIncluded(true);
    line.setLineWidth(1e6);
    layout.endLayout();
    qreal h = line.height();
    if (line.leading() < 0)
        h += std::ceil(line.leading());
    m_lineHeight = static_cast<int>(std::lround(h));
    RecalcGutter();
}

void TTranscriptViewer::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    UpdateGutterGeometry();
}

// ---------------------------------------------------------------------------
// Events and their defaults

bool TTranscriptViewer::RowIsPageEnd(int row) const
{
    return m_onGetPageBreak ? m_onGetPageBreak(row) : row % 25 == 24;
}

int TTranscriptViewer::PageNumOf(int row) const
{
    return m_onGetPageNum ? m_onGetPageNum(row) : row / 25 + 1;
}

std::string TTranscriptViewer::GutterText(int row) const
{
    std::string text = m_onGetLineText ? m_onGetLineText(row) : std::to_string(row % 25 + 1);
    if (m_showPageNumbers && text == "1")
        text = std::to_string(PageNumOf(row)) + ":1";
    return text;
}

// ---------------------------------------------------------------------------
// Scrolling, marks

void TTranscriptViewer::CheckScrolled()
{
    const int top = FirstVisibleLine();
    if (top == m_topRow)
        return;
    m_topRow = top;
    DoScroll();
}

void TTranscriptViewer::DoScroll()
{
    m_topRow = FirstVisibleLine();
    // A grab or an open menu would act on rows that are no longer where they were.
    if (QWidget *grabber = QWidget::mouseGrabber(); grabber == this || grabber == viewport())
        grabber->releaseMouse();
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        menu->close();
    ApplyMarks();
    m_gutter->update();
    if (m_onScroll)
        m_onScroll();
}

void TTranscriptViewer::ClearMarks()
{
    if (m_marksApplied) {
        m_markedLines.Clear();
        m_marksApplied = false;
        m_rowMarks.clear();
        m_shownMarkRows = {-1, -1};
        setExtraSelections({});
    } else {
        m_markedLines.Clear();
        m_rowMarks.clear();
    }
    viewport()->update();
}

void TTranscriptViewer::ApplyMarks()
{
    const int rows = m_text.RowCount();
    if (rows == 0)
        return;
    const auto [first, last] = PaintedRows();
    if (m_markedLines.Size() == 0) {
        m_markedLines.EnsureSize(rows);
        m_rowMarks.assign(static_cast<size_t>(rows), {});
    }
    bool found = false;
    for (int r = first; r <= last; ++r) {
        if (m_markedLines.Test(r))
            continue;
        m_markedLines.Set(r);
        std::vector<TMark> &marks = m_rowMarks[static_cast<size_t>(r)];
        if (m_onGetHighlight && m_onGetHighlight(r))
            marks.push_back({0, m_text.RowLength(r), false});
        if (m_onGetWordHit) {
            int pos = 0;
            int length = 0;
            while (m_onGetWordHit(r, pos, length)) {
                marks.push_back({pos - 1, length, true});
                // A hit that does not advance would be asked for forever.
                if (length <= 0)
                    break;
                pos += length;
            }
        }
        if (!marks.empty())
            found = true;
    }
    if (found)
        m_marksApplied = true;

    // The edit control gets the marks of the painted rows only.
    const std::pair<int, int> range{first, last};
    if (!found && range == m_shownMarkRows)
        return;
    bool any = false;
    for (int r = first; r <= last && !any; ++r)
        any = !m_rowMarks[static_cast<size_t>(r)].empty();
    if (!any && extraSelections().isEmpty()) {
        m_shownMarkRows = range;
        return;
    }
    QList<QTextEdit::ExtraSelection> selections;
    const QPalette pal = palette();
    for (int r = first; r <= last; ++r) {
        for (const TMark &mark : m_rowMarks[static_cast<size_t>(r)]) {
            const int start = m_text.LineStart(r) + std::clamp(mark.Start, 0, m_text.RowLength(r));
            const int end = std::min(start + mark.Length, m_text.LineEnd(r));
            QTextEdit::ExtraSelection sel;
            sel.cursor = QTextCursor(document());
            sel.cursor.setPosition(QtPos(start));
            sel.cursor.setPosition(QtPos(end), QTextCursor::KeepAnchor);
            if (mark.Hit) {
                sel.format.setForeground(pal.color(QPalette::Base));
                sel.format.setBackground(pal.color(QPalette::Text));
            } else {
                sel.format.setForeground(pal.color(QPalette::Text));
                sel.format.setBackground(pal.color(QPalette::Midlight));
            }
            selections.append(sel);
        }
    }
    m_shownMarkRows = range;
    setExtraSelections(selections);
}

// ---------------------------------------------------------------------------
// Painting

QColor TTranscriptViewer::FrameColor() const
{
    return palette().color(QPalette::Shadow);
}

QColor TTranscriptViewer::RuleColor() const
{
    return palette().color(QPalette::Midlight);
}

int TTranscriptViewer::RuleLimit(int right) const
{
    if (MaxLineLength() <= 0)
        return right;
    const int limit = (MaxLineLength() + 1) * m_charWidth - horizontalScrollBar()->value();
    return limit > right ? right : limit;
}

void TTranscriptViewer::paintEvent(QPaintEvent *event)
{
    ApplyMarks();
    QPlainTextEdit::paintEvent(event);
    PaintRules(event);
}

void TTranscriptViewer::PaintRules(QPaintEvent *event)
{
    const QRect ur = event->rect();
    QPainter p(viewport());
    const int limit = RuleLimit(ur.right());
    if (m_lineHeight > 0 && m_text.RowCount() > 0) {
        QTextBlock block = firstVisibleBlock();
        int row = block.blockNumber();
        qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
        while (block.isValid() && row < m_text.RowCount() && top <= ur.bottom()) {
            const qreal bottom = top + blockBoundingRect(block).height();
            if (bottom >= ur.top()) {
                const int y = static_cast<int>(std::lround(bottom)) - 1;
                p.setPen(RowIsPageEnd(row) ? FrameColor() : RuleColor());
                p.drawLine(ur.left(), y, limit, y);
            }
            top = bottom;
            block = block.next();
            ++row;
        }
    }
    if (limit < ur.right()) {
        p.setPen(FrameColor());
        p.drawLine(limit, ur.top(), limit, ur.bottom());
    }
}

void TTranscriptViewer::PaintGutter(QPaintEvent *event)
{
    const QRect ur = event->rect();
    QPainter p(m_gutter);
    const int gw = m_gutterWidth;
    if (gw > 0) {
        p.fillRect(QRect(0, ur.top(), gw, ur.height()), m_gutterColor);
        p.setPen(FrameColor());
        p.drawLine(gw, ur.top(), gw, ur.bottom());
    }
    if (kTextMargin > 0)
        p.fillRect(QRect(gw + 1, ur.top(), kTextMargin - 1, ur.height()), palette().color(QPalette::Base));
    if (m_lineHeight <= 0 || m_text.RowCount() == 0)
        return;

    QFont bold = font();
    bold.setBold(true);
    p.setFont(bold);
    const int right = m_gutter->width() - 1;
    QTextBlock block = firstVisibleBlock();
    int row = block.blockNumber();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && row < m_text.RowCount() && top <= ur.bottom()) {
        const qreal height = blockBoundingRect(block).height();
        const qreal bottom = top + height;
        if (bottom >= ur.top()) {
            const int y = static_cast<int>(std::lround(bottom)) - 1;
            if (gw > 0) {
                p.setPen(palette().color(QPalette::ToolTipText));
                const QRect box(0, static_cast<int>(std::lround(top)), gw - 2, static_cast<int>(std::lround(height)));
                p.drawText(box, Qt::AlignRight | Qt::AlignTop, QString::fromStdString(GutterText(row)));
            }
            if (RowIsPageEnd(row)) {
                p.setPen(FrameColor());
                p.drawLine(ur.left(), y, right, y);
            } else {
                p.setPen(RuleColor());
                p.drawLine(gw + 1, y, right, y);
            }
        }
        top = bottom;
        block = block.next();
        ++row;
    }
}

// ---------------------------------------------------------------------------
// Context menu

std::pair<bool, QPoint> TTranscriptViewer::KeyboardMenuPosition() const
{
    QTextCursor c(document());
    c.setPosition(QtPos(SelStart()));
    const QRect r = cursorRect(c);
    const QPoint p = viewport()->mapTo(this, QPoint(r.left(), r.top() + m_lineHeight));
    const QRect cr = contentsRect();
    const QRect client(cr.left(), cr.top(), m_gutter->width() + viewport()->width(), viewport()->height());
    return {client.contains(p), p};
}

void TTranscriptViewer::contextMenuEvent(QContextMenuEvent *event)
{
    QPoint global = event->globalPos();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        const auto [inside, p] = KeyboardMenuPosition();
        if (inside)
            global = mapToGlobal(p);
    }
    if (m_popupMenu) {
        m_popupMenu->popup(global);
        return;
    }
    std::unique_ptr<QMenu> menu(createStandardContextMenu(viewport()->mapFromGlobal(global)));
    menu->exec(global);
}

} // namespace lintara
