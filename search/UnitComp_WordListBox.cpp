/*
 * Shows a word list as a three-level tree: each word row opens to its transcript rows, and each
 * transcript row opens to rows of hit labels packed to the viewport width. The visible tree is
 * flattened into m_rows by the items' AddRows and painted one row per scroll-bar step; each event
 * is routed to the item under the cursor or the selection for drawing, hit testing, keys and
 * clicks. A word's transcripts and hits are loaded lazily through OnWordSearchGetHits when an
 * expanded word is first drawn, and WordHitsLoaded then splices its rows in place. A rebuild asked
 * for while painting is put off by a timer, and hit rows are repacked whenever the width or the
 * font changes.
 */
#include "search/UnitComp_WordListBox.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <charconv>

namespace lintara {

namespace {

// Indent per tree level: a transcript row starts at 2 + 15 = 17 pixels, a hit row at 2 + 30 = 32,
// which HitRowsWidth subtracts again.
constexpr int kLevelIndent = 15;
// Side of the square expand box; the row text starts kBoxGap pixels to its right.
constexpr int kBoxSize = 9;
constexpr int kBoxGap = 4;
// A rebuild asked for while a row paints waits this long.
constexpr int kDeferredRebuildMs = 50;

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

// Left edge of a collapsable row's text.
int TextLeft(const TItemBase &item)
{
    // Relative to the row's left edge: for a transcript row 17 + 9 + 4 = 30 pixels.
    return item.Indent() + kBoxSize + kBoxGap;
}

QRect ExpandBoxRect(const TItemBase &item, const QRect &rowRect)
{
    // Centred vertically: with a 17-pixel row the box top is row top + (17 - 9) / 2 = row top + 4.
    return {rowRect.left() + item.Indent(), rowRect.top() + (rowRect.height() - kBoxSize) / 2, kBoxSize, kBoxSize};
}

} // namespace

// --- TItemBase ------------------------------------------------------------------------

void TItemBase::SelectNextParent(TWordListBox &box, int row)
{
    // Takes the first later row that IsParentItem accepts; when there is none the selection stays
    // where it is.
    for (int r = row + 1; r < box.RowCount(); ++r)
        if (IsParentItem(box.RowAt(r))) {
            box.SetSelected(r);
            return;
        }
}

void TItemBase::SelectPriorParent(TWordListBox &box, int row)
{
    // The same search as SelectNextParent, walking back towards row 0.
    for (int r = row - 1; r >= 0; --r)
        if (IsParentItem(box.RowAt(r))) {
            box.SetSelected(r);
            return;
        }
}

// Only hit rows override this; word and transcript rows react to clicks through MouseDown instead.
void TItemBase::Click(TWordListBox &, int, int) {}

Qt::CursorShape TItemBase::GetCursor(THitPart) const
{
    return Qt::ArrowCursor;
}

bool TItemBase::GetHint(TWordListBox &, int, int, THitHintInfo &)
{
    return false;
}

// Arrow keys return true even when the selection could not move, so the box does not pass them on
// to the scroll area.
bool TItemBase::KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        if (ctrl) {
            // Ctrl+Up jumps to the previous row of this row's kind, e.g. from a word straight to
            // the word above, skipping transcript and hit rows.
            int r = box.FindRowOfKind(row, Kind(), -1);
            if (r >= 0)
                box.SetSelected(r);
        } else if (row > 0)
            box.SetSelected(row - 1);
        return true;
    case Qt::Key_Down:
        if (ctrl) {
            int r = box.FindRowOfKind(row, Kind(), 1);
            if (r >= 0)
                box.SetSelected(r);
        } else if (row + 1 < box.RowCount())
            box.SetSelected(row + 1);
        return true;
    case Qt::Key_Left:
        if (ctrl)
            SelectPriorParent(box, row);
        else if (row > 0)
            box.SetSelected(row - 1);
        return true;
    // Right without Ctrl is consumed but moves nothing at this level.
    case Qt::Key_Right:
        if (ctrl)
            SelectNextParent(box, row);
        return true;
    default:
        return false;
    }
}

// Any press on the row selects it, whatever part was hit.
void TItemBase::MouseDown(TWordListBox &box, int row, THitPart, int, bool)
{
    box.SetSelected(row);
}

// --- TCollapsableItem -----------------------------------------------------------------

QFont TCollapsableItem::SetFont(const QFont &font) const
{
    // Word rows are bold; transcript rows override this to add italic.
    QFont f(font);
    f.setBold(true);
    return f;
}

void TCollapsableItem::Draw(TWordListBox &box, TItemDrawContext &c)
{
    QPainter &p = c.Painter;
    const QPalette &pal = box.palette();
    const QRect box9 = ExpandBoxRect(*this, c.Rect);
    p.setPen(pal.color(QPalette::Text));
    p.setBrush(pal.color(QPalette::Base));
    // The rectangle is shrunk by one pixel because a pen-drawn rectangle covers one pixel more
    // than its size.
    p.drawRect(box9.adjusted(0, 0, -1, -1));
    const int midY = box9.top() + kBoxSize / 2;
    const int midX = box9.left() + kBoxSize / 2;
    // The horizontal bar is always drawn; the vertical bar added when collapsed turns the minus
    // into a plus.
    p.drawLine(box9.left() + 2, midY, box9.right() - 2, midY);
    if (Collapsed)
        p.drawLine(midX, box9.top() + 2, midX, box9.bottom() - 2);

    p.setFont(SetFont(box.font()));
    QFontMetrics fm(p.font());
    const QString text = Q(GetText());
    QString count;
    // For a word row HitCount may call the hit-count callback, so the count is asked for only when
    // counts are shown.
    if (box.ShowHitCounts())
        count = QString::number(HitCount());
    // Room kept for the right-aligned count: its width plus 6 pixels, or nothing when counts are
    // hidden.
    const int countWidth = count.isEmpty() ? 0 : fm.horizontalAdvance(count) + 6;
    const int left = c.Rect.left() + TextLeft(*this);
    // Clamped at 0 so a very narrow row elides to nothing instead of passing a negative width.
    const int avail = std::max(0, c.Rect.right() - left - countWidth - 2);
    const QString shown = fm.elidedText(text, Qt::ElideRight, avail);
    // The highlight covers only the shown text plus 4 pixels, not the whole row.
    QRect textRect(left, c.Rect.top(), fm.horizontalAdvance(shown) + 4, c.Rect.height());
    if (c.Selected) {
        p.fillRect(textRect, c.Focused ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        p.setPen(c.Focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
    } else
        p.setPen(pal.color(QPalette::Text));
    p.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, shown);
    // The focus frame is drawn only on the selected row while the box has focus.
    if (c.Selected && c.Focused) {
        QStyleOptionFocusRect o;
        o.initFrom(&box);
        o.rect = textRect;
        box.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, &box);
    }
    if (!count.isEmpty()) {
        p.setPen(pal.color(QPalette::Text));
        // The count sits 4 pixels in from the row's right edge.
        p.drawText(c.Rect.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, count);
    }
}

THitPart TCollapsableItem::HitTest(TWordListBox &box, const QRect &rowRect, const QPoint &pos, int &hitIndex)
{
    hitIndex = -1;
    // The expand box answers clicks 2 pixels beyond its drawn edge on each side.
    if (ExpandBoxRect(*this, rowRect).adjusted(-2, -2, 2, 2).contains(pos))
        return THitPart::hpExpandBox;
    QFontMetrics fm(SetFont(box.font()));
    const int left = rowRect.left() + TextLeft(*this);
    // The text area is measured with the same bold font Draw uses, plus the 4-pixel highlight
    // margin.
    if (pos.x() >= left && pos.x() < left + fm.horizontalAdvance(Q(GetText())) + 4)
        return THitPart::hpText;
    return THitPart::hpNone;
}

bool TCollapsableItem::KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers)
{
    // Space toggles this row; Ctrl+Space sets every row of this kind to the opposite of this row's
    // state, through ToggleAllOfKind.
    if (key == Qt::Key_Space) {
        if (modifiers & Qt::ControlModifier)
            box.ToggleAllOfKind(row);
        else
            box.ToggleRow(row);
        return true;
    }
    return TItemBase::KeyDown(box, row, key, modifiers);
}

void TCollapsableItem::MouseDown(TWordListBox &box, int row, THitPart part, int hitIndex, bool doubleClick)
{
    TItemBase::MouseDown(box, row, part, hitIndex, doubleClick);
    // A single click on the box toggles, as does a double click on the text; the row is selected
    // first either way.
    if (part == THitPart::hpExpandBox || (doubleClick && part == THitPart::hpText))
        box.ToggleRow(row);
}

// --- TWordItem ------------------------------------------------------------------------

void TWordItem::SelectNextParent(TWordListBox &box, int row)
{
    // For a word, moving to a parent means moving to the next word row.
    int r = box.FindRowOfKind(row, TItemKind::ikWord, 1);
    if (r >= 0)
        box.SetSelected(r);
}

void TWordItem::SelectPriorParent(TWordListBox &box, int row)
{
    int r = box.FindRowOfKind(row, TItemKind::ikWord, -1);
    if (r >= 0)
        box.SetSelected(r);
}

// CachedHitCount holds -2 once the hit query has given nothing, -1 while the count is unknown, and
// the count otherwise.
int TWordItem::HitCount()
{
    if (CachedHitCount == -2)
        return 0;
    // The callback writes the count straight into CachedHitCount.
    if (CachedHitCount == -1 && Box && Box->OnWordSearchGetHitCount && m_data) {
        try {
            Box->OnWordSearchGetHitCount(*Box, m_data->ID, CachedHitCount);
        } catch (...) {
            // Asked once: a failing count is not asked again at every paint.
            CachedHitCount = 0;
            throw;
        }
    }
    // A count still unknown or zero is summed from the loaded transcripts, e.g. transcripts with 3
    // and 5 hits give 8; a cached 0 is summed again at each call.
    if (CachedHitCount == -1 || CachedHitCount == 0) {
        int sum = 0;
        for (auto &t : Transcripts)
            sum += t->HitCount();
        CachedHitCount = sum;
    }
    return CachedHitCount;
}

void TWordItem::AddRows(TItemBaseList &rows)
{
    // The word's row goes first, then each transcript's own rows, only while the word is expanded.
    rows.Add(this);
    if (!Collapsed)
        for (auto &t : Transcripts)
            t->AddRows(rows);
}

void TWordItem::InsertChildren(int &position, TItemBaseList &rows)
{
    // One insertion for all children: row by row costs a shift of the whole
    // tail per row, seconds for a word with 60,000 hits in a long list.
    TItemBaseList children(rows.ListBox());
    for (auto &t : Transcripts)
        t->AddRows(children);
    // position is the index just after the word's row; advancing it tells the caller how many rows
    // went in.
    rows.InsertRange(position, children.Vector());
    position += children.Count();
}

void TWordItem::EnsureHits(TWordListBox &box)
{
    // Hits are loaded at most once per word: not when transcripts exist already, nor after an
    // empty result.
    if (!Transcripts.empty() || CachedHitCount == -2)
        return;
    if (box.OnWordSearchGetHits) {
        try {
            // The callback is expected to fill word.Transcripts.
            box.OnWordSearchGetHits(box, *this);
        } catch (...) {
            // Closed again, so that the failing query does not run at every paint.
            Transcripts.clear();
            Collapsed = true;
            throw;
        }
    }
    // An empty result marks the word with -2, so neither Draw nor HitCount asks again.
    if (Transcripts.empty()) {
        CachedHitCount = -2;
        return;
    }
    // Transcripts are shown in ASCII text order.
    std::sort(Transcripts.begin(), Transcripts.end(),
              [](const auto &a, const auto &b) { return CompareTextAscii(a->GetText(), b->GetText()) < 0; });
}

void TWordItem::Draw(TWordListBox &box, TItemDrawContext &context)
{
    // Lazy load on first paint of an expanded word; Draw runs inside paintEvent, so the new rows
    // are spliced in by WordHitsLoaded rather than by a rebuild, which would be put off while
    // painting.
    if (!Collapsed && Transcripts.empty() && CachedHitCount != -2) {
        EnsureHits(box);
        if (!Transcripts.empty())
            box.WordHitsLoaded(*this);
    }
    TCollapsableItem::Draw(box, context);
}

const TDBItemData *TWordItem::TranscriptItemData(int index) const
{
    // at() throws std::out_of_range for an index outside the transcripts.
    return Transcripts.at(static_cast<size_t>(index))->Data();
}

int TWordItem::HitItemCount(int transcriptIndex) const
{
    return static_cast<int>(Transcripts.at(static_cast<size_t>(transcriptIndex))->Hits.size());
}

void TWordItem::HitItem(int transcriptIndex, int hitIndex, int &lineIndex, int &pageNum, int &lineNum,
                        int &linePos) const
{
    // Both indexes are checked by at(); the four position fields are copied out to the caller.
    const THitItem &h = Transcripts.at(static_cast<size_t>(transcriptIndex))->Hits.at(static_cast<size_t>(hitIndex));
    lineIndex = h.LineIndex;
    pageNum = h.PageNum;
    lineNum = h.LineNum;
    linePos = h.LinePos;
}

// --- TTranscriptItem ------------------------------------------------------------------

int TTranscriptItem::Indent() const
{
    // One level below words.
    return 2 + kLevelIndent;
}

QFont TTranscriptItem::SetFont(const QFont &font) const
{
    QFont f(font);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

void TTranscriptItem::BuildHitRows(TWordListBox &box)
{
    // Packed rows depend only on the width, so they are kept while the width is unchanged; a
    // transcript with no hits is rebuilt each time, at no real cost.
    const int width = box.HitRowsWidth();
    if (width == m_builtWidth && !HitRows.empty())
        return;
    m_builtWidth = width;
    HitRows.clear();
    // Labels are formatted into a stack buffer: a word may have tens of
    // thousands of hits, and a string per label doubled the build time.
    char label[32];
    // Writes "page:line" or just "line" into label and returns its length; two ints and a colon
    // take at most 23 of the 32 chars.
    auto format = [&label](const THitItem &h, bool withPage) {
        char *end = label + sizeof label;
        char *p = label;
        if (withPage) {
            p = std::to_chars(p, end, h.PageNum).ptr;
            *p++ = ':';
        }
        p = std::to_chars(p, end, h.LineNum).ptr;
        return static_cast<size_t>(p - label);
    };
    size_t i = 0;
    // Each pass starts a new row whose first label always carries the page; e.g. hits (12,3),
    // (12,7), (13,1) give "12:3,7, 13:1" with spans {0,4}, {5,1}, {8,4}.
    while (i < Hits.size()) {
        // The row is made with the index of its first hit in Hits, which RowHits adds to a
        // row-local index.
        auto row = std::make_unique<THitListItem>(*this, static_cast<int>(i));
        std::string &text = row->RowText;
        size_t n = format(Hits[i], true);
        text.assign(label, n);
        row->Spans.push_back({0, static_cast<int>(n)});
        // TextWidth uses the byte width table, the same measure Draw and HitTest use to place the
        // spans.
        int textWidth = box.TextWidth(text);
        int lastPage = Hits[i].PageNum;
        ++i;
        while (i < Hits.size()) {
            const THitItem &h = Hits[i];
            // A hit on the page of the label before it is joined with "," and shows only its line;
            // a new page is joined with ", " and shows "page:line".
            const bool samePage = h.PageNum == lastPage;
            const char *sep = samePage ? "," : ", ";
            n = format(h, !samePage);
            const int add = box.TextWidth(sep) + box.TextWidth(std::string_view(label, n));
            // A row always takes its first hit even when that alone is wider than width; later
            // hits stop the row once it would reach width.
            if (textWidth + add >= width)
                break;
            textWidth += add;
            text += sep;
            // The span is recorded after the separator is appended, so Start points at the label,
            // not the separator.
            row->Spans.push_back({static_cast<int>(text.size()), static_cast<int>(n)});
            text.append(label, n);
            lastPage = h.PageNum;
            ++i;
        }
        HitRows.push_back(std::move(row));
    }
}

void TTranscriptItem::AddRows(TItemBaseList &rows)
{
    // The transcript's row, then its packed hit rows only while it is expanded.
    rows.Add(this);
    if (!Collapsed) {
        BuildHitRows(rows.ListBox());
        for (auto &r : HitRows)
            rows.Add(r.get());
    }
}

void TTranscriptItem::InsertChildren(int &position, TItemBaseList &rows)
{
    if (Collapsed)
        return;
    // Called as the word splices its children in, so a transcript's hit rows are packed before
    // they are inserted.
    BuildHitRows(rows.ListBox());
    std::vector<TItemBase *> children;
    children.reserve(HitRows.size());
    for (auto &r : HitRows)
        children.push_back(r.get());
    rows.InsertRange(position, children);
    position += static_cast<int>(children.size());
}

// --- THitListItem ---------------------------------------------------------------------

int THitListItem::Indent() const
{
    return 2 + 2 * kLevelIndent;
}

const THitItem &THitListItem::RowHits(int index) const
{
    // index counts hits within this row; FirstHit turns it into an index into the transcript's
    // Hits, checked by at().
    return m_owner.Hits.at(static_cast<size_t>(FirstHit) + static_cast<size_t>(index));
}

void THitListItem::AddRows(TItemBaseList &rows)
{
    rows.Add(this);
}

void THitListItem::Click(TWordListBox &box, int row, int hitIndex)
{
    (void)row;
    // Enter passes SelectedHit here, so the index is checked against this row's hits.
    if (hitIndex < 0 || hitIndex >= RowHitCount())
        return;
    const THitItem &hit = RowHits(hitIndex);
    TWordItem &word = m_owner.Word();
    // A transcript without data reports ID 0 to the callback.
    const int transcriptID = m_owner.Data() ? m_owner.Data()->ID : 0;
    if (box.OnWordHitClick)
        box.OnWordHitClick(box, word.GetText(), transcriptID, hit.PageNum, hit.LineNum, hit.LinePos);
    // The clicked hit's word becomes the active word, which fires the changing and changed
    // notifications when it differs.
    box.SetActiveWordItem(&word);
}

void THitListItem::Draw(TWordListBox &box, TItemDrawContext &c)
{
    QPainter &p = c.Painter;
    const QPalette &pal = box.palette();
    p.setFont(box.font());
    QFontMetrics fm(box.font());
    const int left = c.Rect.left() + Indent();
    p.setPen(pal.color(QPalette::Text));
    // The whole row is drawn plainly first; the hot and the selected span are then painted over
    // it.
    p.drawText(QRect(left, c.Rect.top(), c.Rect.right() - left, c.Rect.height()), Qt::AlignVCenter | Qt::AlignLeft,
               Q(RowText));
    auto spanRect = [&](int i) {
        const TSpan &s = Spans[static_cast<size_t>(i)];
        // A span's x is the width of the text before it, the same measure BuildHitRows and HitTest
        // use.
        const int x = left + box.TextWidth(std::string_view(RowText).substr(0, static_cast<size_t>(s.Start)));
        const int w = box.TextWidth(
            std::string_view(RowText).substr(static_cast<size_t>(s.Start), static_cast<size_t>(s.Length)));
        return QRect(x, c.Rect.top(), w, c.Rect.height());
    };
    auto spanText = [&](int i) {
        const TSpan &s = Spans[static_cast<size_t>(i)];
        return Q(RowText.substr(static_cast<size_t>(s.Start), static_cast<size_t>(s.Length)));
    };
    // The hit under the mouse is redrawn underlined in the link colour over a Base fill that hides
    // the plain label.
    if (box.HotRow() == c.Row && box.HotHit() >= 0 && box.HotHit() < RowHitCount()) {
        QFont f(box.font());
        f.setUnderline(true);
        p.setFont(f);
        const QRect r = spanRect(box.HotHit());
        p.fillRect(r, pal.color(QPalette::Base));
        p.setPen(pal.color(QPalette::Link));
        p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, spanText(box.HotHit()));
        p.setFont(box.font());
    }
    // A selected hit row highlights one span; SelectedHit is clamped to this row's hits before
    // use.
    if (c.Selected && RowHitCount() > 0) {
        const int sel = std::clamp(box.SelectedHit(), 0, RowHitCount() - 1);
        // The highlight reaches one pixel past each side of the label.
        const QRect r = spanRect(sel).adjusted(-1, 0, 1, 0);
        p.fillRect(r, c.Focused ? pal.color(QPalette::Highlight) : pal.color(QPalette::Button));
        p.setPen(c.Focused ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::ButtonText));
        p.drawText(r.adjusted(1, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, spanText(sel));
        if (c.Focused) {
            QStyleOptionFocusRect o;
            o.initFrom(&box);
            o.rect = r;
            box.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, &box);
        }
    }
}

Qt::CursorShape THitListItem::GetCursor(THitPart part) const
{
    // A pointing hand over a hit's text, the arrow elsewhere.
    return part == THitPart::hpText ? Qt::PointingHandCursor : Qt::ArrowCursor;
}

bool THitListItem::GetHint(TWordListBox &box, int row, int hitIndex, THitHintInfo &info)
{
    // No hint without a hint callback or for an index outside this row's hits.
    if (!box.OnWordHitHint || hitIndex < 0 || hitIndex >= RowHitCount())
        return false;
    const THitItem &hit = RowHits(hitIndex);
    const TSpan &s = Spans[static_cast<size_t>(hitIndex)];
    const QRect r = box.RowRect(row);
    const int x =
        r.left() + Indent() + box.TextWidth(std::string_view(RowText).substr(0, static_cast<size_t>(s.Start)));
    // The hint's cursor rectangle is the span of this hit, placed as in Draw.
    info.CursorRect = QRect(
        x, r.top(),
        box.TextWidth(std::string_view(RowText).substr(static_cast<size_t>(s.Start), static_cast<size_t>(s.Length))),
        r.height());
    // The callback fills HintText from the transcript ID and the hit's line index.
    box.OnWordHitHint(box, m_owner.Data() ? m_owner.Data()->ID : 0, info.HintText, hit.LineIndex);
    info.Data = TWordHitHintData{m_owner.GetText(), m_owner.Word().GetText(), hit.LineIndex, hit.PageNum, hit.LineNum,
                                 hit.LinePos};
    // info.Data is filled either way, but the hint shows only when the callback gave text.
    return !info.HintText.empty();
}

THitPart THitListItem::HitTest(TWordListBox &box, const QRect &rowRect, const QPoint &pos, int &hitIndex)
{
    // Spans are scanned in order; the separators between them give hpNone with hitIndex -1.
    hitIndex = -1;
    const int left = rowRect.left() + Indent();
    for (int i = 0; i < RowHitCount(); ++i) {
        const TSpan &s = Spans[static_cast<size_t>(i)];
        const int x = left + box.TextWidth(std::string_view(RowText).substr(0, static_cast<size_t>(s.Start)));
        const int w = box.TextWidth(
            std::string_view(RowText).substr(static_cast<size_t>(s.Start), static_cast<size_t>(s.Length)));
        if (pos.x() >= x && pos.x() < x + w) {
            hitIndex = i;
            return THitPart::hpText;
        }
    }
    return THitPart::hpNone;
}

bool THitListItem::KeyDown(TWordListBox &box, int row, int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // Plain Left goes to the previous hit, or from the first hit to the row above: its last hit if
    // that is a hit row, otherwise hit 0.
    if (!ctrl && key == Qt::Key_Left) {
        if (box.SelectedHit() > 0)
            box.SetSelected(row, box.SelectedHit() - 1);
        else if (row > 0) {
            TItemBase *prev = box.RowAt(row - 1);
            int last = 0;
            if (prev->Kind() == TItemKind::ikHitRow)
                last = static_cast<THitListItem *>(prev)->RowHitCount() - 1;
            box.SetSelected(row - 1, last);
        }
        return true;
    }
    // Plain Right goes to the next hit, or from the last hit to the first hit of the next row.
    if (!ctrl && key == Qt::Key_Right) {
        if (box.SelectedHit() + 1 < RowHitCount())
            box.SetSelected(row, box.SelectedHit() + 1);
        else if (row + 1 < box.RowCount())
            box.SetSelected(row + 1, 0);
        return true;
    }
    // Enter acts as a click on the selected hit.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Click(box, row, box.SelectedHit());
        return true;
    }
    return TItemBase::KeyDown(box, row, key, modifiers);
}

void THitListItem::MouseDown(TWordListBox &box, int row, THitPart part, int hitIndex, bool doubleClick)
{
    (void)part;
    (void)doubleClick;
    // A press between spans keeps the current hit column.
    box.SetSelected(row, hitIndex >= 0 ? hitIndex : box.SelectedHit());
}

// --- TWordListBox ---------------------------------------------------------------------

TWordListBox::TWordListBox(QWidget *parent) : QAbstractScrollArea(parent), m_rows(*this)
{
    setObjectName("WordListBox");
    setFocusPolicy(Qt::StrongFocus);
    // Hit rows are packed to the viewport width, so there is no horizontal scrolling.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tracking lets mouseMoveEvent mark the hot hit without a button held.
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    // The scroll bar counts rows: its value is the top row and one step is one row.
    verticalScrollBar()->setSingleStep(1);
    m_rebuildTimer = new QTimer(this);
    m_rebuildTimer->setSingleShot(true);
    m_rebuildTimer->setInterval(kDeferredRebuildMs);
    // The timer rebuilds keeping the selection; it serves rebuilds put off during a paint and the
    // rebuild after a paint error.
    connect(m_rebuildTimer, &QTimer::timeout, this, [this] { RebuildRows(true); });
    // The hint machinery watches the viewport; the hint is the word-search kind.
    m_hintController = new THitHintController(
        viewport(), [this](const QPoint &pos, THitHintInfo &info) { return GetHintAt(pos, info); },
        [](QWidget *parent) -> TCustomHitHintWindow * { return new TWordHitHintWindow(parent); });
    // Row height is the font's line height plus 2; changeEvent recomputes it on a font change.
    m_rowHeight = QFontMetrics(font()).height() + 2;
}

TWordListBox::~TWordListBox()
{
    m_activeWordItem = nullptr;
    // The change callback is dropped first, so clearing the rows does not call back into a box
    // being destroyed.
    m_rows.OnChanged = nullptr;
    m_rows.Clear();
    m_filteredWordItems.Clear();
    m_allWordItems.Clear();
}

void TWordListBox::LoadWords(const TWordList *wordList)
{
    // One word item per word-list entry, in the list's order; Box is set so HitCount can reach the
    // box's callback.
    m_wordList = wordList;
    m_allWordItems.BeginUpdate();
    // Clear also drops the filter and the selection and calls OnChange.
    Clear();
    if (wordList) {
        std::vector<TWordItem *> items;
        items.reserve(static_cast<size_t>(wordList->Count()));
        for (int i = 0; i < wordList->Count(); ++i) {
            auto *item = new TWordItem(wordList->Items(i));
            item->Box = this;
            items.push_back(item);
        }
        m_allWordItems.Assign(std::move(items));
    }
    m_allWordItems.EndUpdate();
    // Without keeping the selection the list scrolls to the top and selects the first row.
    RebuildRows(false);
}

void TWordListBox::Clear()
{
    // Hot hit, hint, active word and selection all refer to rows that are about to go.
    ClearHot();
    m_hintController->CancelHint();
    SetActiveWordItem(nullptr);
    m_rows.Clear();
    m_filteredWordItems.Clear();
    m_filtered = false;
    m_autoExpanded = false;
    m_allWordItems.Clear();
    m_selectedRow = -1;
    m_selectedHit = 0;
    UpdateScrollRange();
    viewport()->update();
    if (OnChange)
        OnChange();
}

void TWordListBox::SetFilter(const std::string &filterText)
{
    // A word opened only because it was the single filter match is closed again before the filter
    // changes.
    if (m_autoExpanded && CurrentWordItems().Count() == 1)
        CurrentWordItems().Items(0)->Collapsed = true;
    m_autoExpanded = false;
    // The filter is trimmed and lowercased; an empty one clears the filter.
    const std::string text = LowerCaseAscii(Trim(filterText));
    if (text.empty()) {
        ClearFilter();
        return;
    }
    const std::vector<TWordItem *> &all = m_allWordItems.Vector();
    // lower_bound needs the word items sorted by CompareTextAscii; the run from there that starts
    // with the filter is taken, e.g. "ab" over "aa", "ab", "abc", "ac" gives "ab" and "abc".
    auto it = std::lower_bound(all.begin(), all.end(), text, [](const TWordItem *w, const std::string &t) {
        return CompareTextAscii(w->GetText(), t) < 0;
    });
    std::vector<TWordItem *> matches;
    for (; it != all.end(); ++it) {
        const std::string &w = (*it)->Data()->Text;
        if (w.size() < text.size() || CompareTextAscii(std::string_view(w).substr(0, text.size()), text) != 0)
            break;
        matches.push_back(*it);
    }
    m_filteredWordItems.Assign(std::move(matches));
    m_filtered = true;
    // A single collapsed match is opened with all its transcripts and marked, so the next filter
    // change closes the word again.
    if (m_filteredWordItems.Count() == 1 && m_filteredWordItems.Items(0)->Collapsed) {
        TWordItem *w = m_filteredWordItems.Items(0);
        w->Collapsed = false;
        for (auto &t : w->Transcripts)
            t->Collapsed = false;
        m_autoExpanded = true;
    }
    // A new filter selects the first row and scrolls to the top.
    RebuildRows(false);
    if (OnChange)
        OnChange();
}

void TWordListBox::ClearFilter()
{
    if (m_autoExpanded && CurrentWordItems().Count() == 1)
        CurrentWordItems().Items(0)->Collapsed = true;
    m_autoExpanded = false;
    // Nothing more to do when no filter is set.
    if (!m_filtered)
        return;
    m_filteredWordItems.Clear();
    m_filtered = false;
    // Leaving the filter keeps the selected item and its screen offset where it is still shown.
    RebuildRows(true);
    if (OnChange)
        OnChange();
}

// Returns the first word row at or after startRow whose text is not below text; past every word it
// returns the last word row, e.g. "dog" over "bat", "cat" gives cat's row; -1 when there are no
// word rows.
int TWordListBox::FindWord(const std::string &text, int startRow) const
{
    int lastWord = -1;
    for (int r = std::max(0, startRow); r < m_rows.Count(); ++r) {
        const TItemBase *item = m_rows.Items(r);
        if (item->Kind() != TItemKind::ikWord)
            continue;
        if (CompareTextAscii(item->GetText(), text) >= 0)
            return r;
        lastWord = r;
    }
    return lastWord;
}

void TWordListBox::SelectWord(const std::string &text)
{
    // The text is trimmed and lowercased as in SetFilter; the found row is selected and scrolled
    // to the top.
    int r = FindWord(LowerCaseAscii(Trim(text)), 0);
    if (r < 0)
        return;
    SetSelected(r);
    SetTopRow(r);
}

void TWordListBox::SetActiveWordItem(TWordItem *item)
{
    // Notifications fire only on a real change: the changing one before the pointer moves, the
    // changed one after.
    if (item == m_activeWordItem)
        return;
    m_activeChanging.Notify();
    m_activeWordItem = item;
    m_activeChanged.Notify();
}

void TWordListBox::ExpandAllWords()
{
    // Acts on the filtered words while filtered, otherwise on all words; expanding also opens
    // their transcripts.
    for (TWordItem *w : CurrentWordItems().Vector()) {
        w->Collapsed = false;
        for (auto &t : w->Transcripts)
            t->Collapsed = false;
    }
    RebuildRows(true);
}

void TWordListBox::CollapseAllWords()
{
    // Only the words close; their transcripts keep their state, and a pending auto-expansion is
    // forgotten.
    for (TWordItem *w : CurrentWordItems().Vector())
        w->Collapsed = true;
    m_autoExpanded = false;
    RebuildRows(true);
}

void TWordListBox::ExpandAllTranscripts()
{
    for (TWordItem *w : CurrentWordItems().Vector())
        for (auto &t : w->Transcripts)
            t->Collapsed = false;
    RebuildRows(true);
}

void TWordListBox::CollapseAllTranscripts()
{
    for (TWordItem *w : CurrentWordItems().Vector())
        for (auto &t : w->Transcripts)
            t->Collapsed = true;
    RebuildRows(true);
}

std::vector<std::string> TWordListBox::RowTexts() const
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(m_rows.Count()));
    // Texts of the shown rows in display order, hit rows included.
    for (TItemBase *item : m_rows.Vector())
        out.push_back(item->GetText());
    return out;
}

void TWordListBox::SetShowHitCounts(bool show)
{
    m_showHitCounts = show;
    viewport()->update();
}

void TWordListBox::SetSelected(int row, int hit)
{
    // Row -1 clears the selection; any other row out of range is ignored.
    if (row < -1 || row >= m_rows.Count())
        return;
    // On a hit row the hit is clamped to its hits, e.g. 7 on a row of 3 hits becomes 2; other rows
    // always take hit 0.
    if (row >= 0 && m_rows.Items(row)->Kind() == TItemKind::ikHitRow) {
        const int n = static_cast<THitListItem *>(m_rows.Items(row))->RowHitCount();
        hit = std::clamp(hit, 0, std::max(0, n - 1));
    } else
        hit = 0;
    m_selectedRow = row;
    m_selectedHit = hit;
    if (row >= 0)
        MakeRowVisible(row);
    viewport()->update();
}

int TWordListBox::TopRow() const
{
    // One scroll step is one row, so the scroll value is the top row.
    return verticalScrollBar()->value();
}

void TWordListBox::SetTopRow(int row)
{
    verticalScrollBar()->setValue(std::max(0, row));
}

QRect TWordListBox::RowRect(int row) const
{
    // Rows above the top row get a negative y.
    return {0, (row - TopRow()) * m_rowHeight, viewport()->width(), m_rowHeight};
}

void TWordListBox::MakeRowVisible(int row)
{
    // At least one row counts as visible; e.g. height 100 with 17-pixel rows gives 5, so row 12
    // under top row 3 makes row 8 the top.
    const int visible = std::max(1, viewport()->height() / m_rowHeight);
    if (row < TopRow())
        SetTopRow(row);
    else if (row >= TopRow() + visible)
        SetTopRow(row - visible + 1);
}

void TWordListBox::UpdateScrollRange()
{
    const int visible = std::max(1, viewport()->height() / m_rowHeight);
    verticalScrollBar()->setPageStep(visible);
    // The range ends where the last page is full: 20 rows with 5 visible scroll from 0 to 15.
    verticalScrollBar()->setRange(0, std::max(0, m_rows.Count() - visible));
}

void TWordListBox::RebuildRows(bool keepSelection)
{
    // The paint loop is walking m_rows, so a rebuild asked for from Draw is put off to the timer.
    if (m_painting) {
        m_rebuildPending = true;
        m_rebuildTimer->start();
        return;
    }
    m_rebuildPending = false;
    // The selection is kept by its item; a hit row's rows change with the width,
    // so its transcript row stands for it.
    TItemBase *anchor = nullptr;
    int distance = 0;
    // The selection is kept by item: a hit row climbs to its transcript row, and distance keeps
    // that row at the same offset from the top.
    if (keepSelection && m_selectedRow >= 0 && m_selectedRow < m_rows.Count()) {
        int r = m_selectedRow;
        while (r > 0 && m_rows.Items(r)->Kind() == TItemKind::ikHitRow)
            --r;
        anchor = m_rows.Items(r);
        distance = r - TopRow();
    }
    ClearHot();
    m_hintController->CancelHint();
    std::vector<TItemBase *> none;
    m_rows.BeginUpdate();
    // The rows are emptied and refilled from the current word items in one update.
    m_rows.Assign(std::move(none));
    for (TWordItem *w : CurrentWordItems().Vector())
        w->AddRows(m_rows);
    m_rows.EndUpdate();
    // The selection is cleared and restored only if the anchor item is still shown.
    m_selectedRow = -1;
    m_selectedHit = 0;
    UpdateScrollRange();
    if (anchor) {
        int index = m_rows.IndexOf(anchor);
        if (index >= 0) {
            m_selectedRow = index;
            SetTopRow(index - distance);
        }
    } else if (!keepSelection) {
        SetTopRow(0);
        if (m_rows.Count() > 0)
            m_selectedRow = 0;
    }
    viewport()->update();
}

// Puts a word's newly loaded rows right after its row without a full rebuild, which Draw needs
// while painting.
void TWordListBox::WordHitsLoaded(TWordItem &word)
{
    int position = m_rows.IndexOf(&word);
    if (position < 0)
        return;
    ++position;
    const int first = position;
    word.InsertChildren(position, m_rows);
    // A selection below the word moves down by the rows inserted: word at 4, selection 9, 6 rows
    // in gives 15.
    if (m_selectedRow >= first)
        m_selectedRow += position - first;
    UpdateScrollRange();
    viewport()->update();
}

void TWordListBox::ToggleRow(int row)
{
    // Only word and transcript rows can be toggled.
    auto *item = dynamic_cast<TCollapsableItem *>(RowAt(row));
    if (!item)
        return;
    item->Collapsed = !item->Collapsed;
    // The toggled row is selected first so the rebuild keeps it as the anchor.
    m_selectedRow = row;
    m_selectedHit = 0;
    RebuildRows(true);
}

void TWordListBox::ToggleAllOfKind(int row)
{
    auto *item = dynamic_cast<TCollapsableItem *>(RowAt(row));
    if (!item)
        return;
    // The clicked row's state decides: a collapsed row expands every row of its kind, an expanded
    // one collapses them.
    const bool expand = item->Collapsed;
    if (item->Kind() == TItemKind::ikWord)
        expand ? ExpandAllWords() : CollapseAllWords();
    else
        expand ? ExpandAllTranscripts() : CollapseAllTranscripts();
}

int TWordListBox::FindRowOfKind(int row, TItemKind kind, int step) const
{
    // step is 1 or -1; the search starts next to row and gives -1 when it reaches either end.
    for (int r = row + step; r >= 0 && r < m_rows.Count(); r += step)
        if (m_rows.Items(r)->Kind() == kind)
            return r;
    return -1;
}

int TWordListBox::TextWidth(std::string_view text)
{
    // A width table for the 256 byte values is built once per font; changeEvent invalidates it.
    if (!m_charWidthsValid) {
        QFontMetrics fm(font());
        for (int c = 0; c < 256; ++c)
            m_charWidths[static_cast<size_t>(c)] = fm.horizontalAdvance(QChar(static_cast<char16_t>(c)));
        m_charWidthsValid = true;
    }
    int w = 0;
    // Each byte is measured as the character with that code, one at a time, so a width is a sum of
    // single characters.
    for (unsigned char c : text)
        w += m_charWidths[c];
    return w;
}

int TWordListBox::HitRowsWidth() const
{
    // The hit-row indent of 32 pixels is taken off the viewport width.
    return viewport()->width() - (2 + 2 * kLevelIndent);
}

void TWordListBox::ClearHot()
{
    // Nothing to reset, so no repaint.
    if (m_hotRow < 0 && m_hotHit < 0)
        return;
    m_hotRow = -1;
    m_hotHit = -1;
    viewport()->unsetCursor();
    viewport()->update();
}

int TWordListBox::RowAtPos(const QPoint &pos) const
{
    // Above the viewport or below the last row gives -1.
    if (pos.y() < 0)
        return -1;
    const int row = TopRow() + pos.y() / m_rowHeight;
    return row < m_rows.Count() ? row : -1;
}

bool TWordListBox::viewportEvent(QEvent *event)
{
    // A word or transcript row cuts a long name: its tooltip gives it whole.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Word and transcript rows may be elided, so their tooltip shows the whole name; other
        // rows hide any tooltip, and the event is taken either way.
        const auto *item = dynamic_cast<const TCollapsableItem *>(RowAt(RowAtPos(help->pos())));
        if (item)
            QToolTip::showText(help->globalPos(), Q(item->GetText()), viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void TWordListBox::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    if (m_rows.Count() == 0) {
        PaintEmpty(p);
        return;
    }
    // Set for the whole loop so that rebuilds asked for from Draw are put off.
    m_painting = true;
    const bool focused = hasFocus();
    // The count is read at each row, so rows spliced in by WordHitsLoaded during this pass are
    // painted too.
    for (int row = TopRow(); row < m_rows.Count(); ++row) {
        const QRect rect = RowRect(row);
        if (rect.top() >= viewport()->height())
            break;
        TItemDrawContext c{p, rect, row, row == m_selectedRow, focused};
        try {
            m_rows.Items(row)->Draw(*this, c);
        } catch (const EAbort &) {
            // EAbort stops painting without a message.
            break;
        } catch (const std::exception &e) {
            // An error may not leave a paint event: it is shown once the paint is over.
            QTimer::singleShot(0, this, [message = std::string(e.what())] { ErrorBox(message); });
            m_rebuildTimer->start();
            break;
        }
    }
    m_painting = false;
}

std::string TWordListBox::EmptyText() const
{
    // Words exist but none pass the filter, then no transcript list, then transcripts but no word
    // index, then no transcripts at all.
    if (m_allWordItems.Count() > 0)
        return "No words match the search you have entered.\n\nPress the Backspace key to widen your search.";
    if (!m_transcriptList)
        return "The Word List is empty.";
    if (m_transcriptList->Count() > 0)
        return "The Word List is empty.\n\nThe transcripts in this case have not been indexed.\n\nRebuild the word "
               "index on the Tools.. Word Index menu.";
    return "The Word List is empty.\n\nThere are no transcripts in this case.";
}

void TWordListBox::PaintEmpty(QPainter &p)
{
    const std::string text = EmptyText();
    QFont f(font());
    // The message font grows by 2 points, or by 3 pixels when the font is sized in pixels.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() + 2);
    else
        f.setPixelSize(f.pixelSize() + 3);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Q(text));
}

void TWordListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll range follows the new height, and the rebuild repacks hit rows for the new width.
    UpdateScrollRange();
    RebuildRows(true);
}

void TWordListBox::keyPressEvent(QKeyEvent *event)
{
    ClearHot();
    m_hintController->CancelHint();
    const int key = event->key();
    if (m_rows.Count() == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    int row = m_selectedRow;
    // A page is one row less than the visible rows, at least 1: 6 visible rows page by 5.
    const int page = std::max(1, viewport()->height() / m_rowHeight - 1);
    switch (key) {
    case Qt::Key_PageUp:
        SetSelected(std::max(0, row - page));
        return;
    case Qt::Key_PageDown:
        SetSelected(std::min(m_rows.Count() - 1, row + page));
        return;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            SetSelected(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            SetSelected(m_rows.Count() - 1);
            return;
        }
        break;
    default:
        break;
    }
    // With nothing selected, Up or Down selects the first row; other keys go to the scroll area.
    if (row < 0) {
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            SetSelected(0);
            return;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Plain Up or Down from a hit row may land on another hit row, where the hit column is carried
    // over.
    const bool betweenHitRows = (key == Qt::Key_Up || key == Qt::Key_Down) &&
                                !(event->modifiers() & Qt::ControlModifier) &&
                                m_rows.Items(row)->Kind() == TItemKind::ikHitRow;
    // Saved before KeyDown, whose SetSelected resets the hit for the new row.
    const int hit = m_selectedHit;
    if (m_rows.Items(row)->KeyDown(*this, row, key, event->modifiers())) {
        // Between two hit rows the hit column is kept.
        if (betweenHitRows && m_selectedRow != row && m_selectedRow >= 0 &&
            m_rows.Items(m_selectedRow)->Kind() == TItemKind::ikHitRow)
            SetSelected(m_selectedRow, hit);
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TWordListBox::MouseAt(const QPoint &pos, bool doubleClick, bool press)
{
    const int row = RowAtPos(pos);
    if (row < 0)
        return;
    int hit = -1;
    const THitPart part = m_rows.Items(row)->HitTest(*this, RowRect(row), pos, hit);
    if (press) {
        m_pressedRow = row;
        // A press arms a click only on a hit's text; a double click never arms one.
        m_pressedHit = doubleClick ? -1 : (part == THitPart::hpText ? hit : -1);
    }
    m_rows.Items(row)->MouseDown(*this, row, part, hit, doubleClick);
}

void TWordListBox::mousePressEvent(QMouseEvent *event)
{
    // Any button takes the focus, but only the left one goes on.
    setFocus();
    m_pressedRow = -1;
    m_pressedHit = -1;
    if (event->button() != Qt::LeftButton)
        return;
    MouseAt(event->position().toPoint(), false, true);
}

void TWordListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    m_pressedHit = -1;
    if (event->button() != Qt::LeftButton)
        return;
    MouseAt(event->position().toPoint(), true, false);
}

void TWordListBox::mouseReleaseEvent(QMouseEvent *event)
{
    const int pressedRow = m_pressedRow;
    const int pressedHit = m_pressedHit;
    m_pressedRow = -1;
    m_pressedHit = -1;
    // The click is made only when the left button is released over the same row and the same hit
    // that the press armed.
    if (event->button() != Qt::LeftButton || pressedRow < 0 || pressedHit < 0)
        return;
    const QPoint pos = event->position().toPoint();
    const int row = RowAtPos(pos);
    if (row != pressedRow)
        return;
    int hit = -1;
    if (m_rows.Items(row)->HitTest(*this, RowRect(row), pos, hit) == THitPart::hpText && hit == pressedHit)
        m_rows.Items(row)->Click(*this, row, hit);
}

void TWordListBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const int row = RowAtPos(pos);
    int hit = -1;
    THitPart part = THitPart::hpNone;
    if (row >= 0)
        part = m_rows.Items(row)->HitTest(*this, RowRect(row), pos, hit);
    // Only a hit's text on a hit row becomes hot; anywhere else clears it.
    if (part != THitPart::hpText || row < 0 || m_rows.Items(row)->Kind() != TItemKind::ikHitRow) {
        ClearHot();
        return;
    }
    // Same hit as before: no repaint.
    if (row == m_hotRow && hit == m_hotHit)
        return;
    ClearHot();
    m_hotRow = row;
    m_hotHit = hit;
    // The cursor comes from the item, a pointing hand over a hit.
    viewport()->setCursor(m_rows.Items(row)->GetCursor(part));
    viewport()->update();
}

bool TWordListBox::GetHintAt(const QPoint &pos, THitHintInfo &info)
{
    const int row = RowAtPos(pos);
    if (row < 0)
        return false;
    int hit = -1;
    // A hint is asked for only over a hit's text.
    if (m_rows.Items(row)->HitTest(*this, RowRect(row), pos, hit) != THitPart::hpText || hit < 0)
        return false;
    return m_rows.Items(row)->GetHint(*this, row, hit, info);
}

void TWordListBox::leaveEvent(QEvent *event)
{
    ClearHot();
    QAbstractScrollArea::leaveEvent(event);
}

void TWordListBox::scrollContentsBy(int, int)
{
    // Rows move by whole rows, so the hot hit and hint are stale and the whole viewport repaints.
    ClearHot();
    m_hintController->CancelHint();
    viewport()->update();
}

void TWordListBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A new font invalidates the byte widths, the row height and the packed hit rows of every
        // word, not just the filtered ones.
        m_charWidthsValid = false;
        m_rowHeight = QFontMetrics(font()).height() + 2;
        for (TWordItem *w : m_allWordItems.Vector())
            for (auto &t : w->Transcripts)
                t->HitRows.clear();
        RebuildRows(true);
    }
    QAbstractScrollArea::changeEvent(event);
}

} // namespace lintara
