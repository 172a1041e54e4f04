// The read-only control in which a transcript is read: one transcript line per
// row, a gutter with each row's line-number text in bold, a rule under every
// row and a darker one under the last row of each page, highlighted rows on a
// shaded background and search hits in inverse video. It knows nothing of
// transcripts: the owner answers its questions through the events.
#pragma once

#include "index/UnitCode_TranscriptViewer.h"
#include "store/UnitCode_NotifyLink.h"

#include <QColor>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

class TStringNumberList;
struct TTranscriptViewerCallbacks;

using TGetLineTextEvent = std::function<std::string(int line)>;
using TGetPageBreakEvent = std::function<bool(int line)>;
using TGetPageNumEvent = std::function<int(int lineIndex)>;
using TGetLineHighlightEvent = std::function<bool(int line)>;
// The next hit on the row at or after hitPos (1-based): true with its position
// and length, false when there is none.
using TGetWordHitEvent = std::function<bool(int line, int &hitPos, int &hitLength)>;
using TNotifyEvent = std::function<void()>;

class TTranscriptViewer : public QPlainTextEdit {
    Q_OBJECT

public:
    static constexpr int kInitialGutterWidth = 40;
    static constexpr int kTextMargin = 10;

    explicit TTranscriptViewer(QWidget *parent = nullptr);
    ~TTranscriptViewer() override;

    // Rows from the list, which is then watched: any later change reloads them.
    // Null or empty empties the control.
    void SetLines(const TStringNumberList *lines);
    void ClearMarks();
    // Positions are 0-based over the whole text, two per line break.
    void SelectRange(int start, int end);
    void SelectWholeWords();
    // The match's position, and its length in the printed text (see TTranscriptViewerText::FindText).
    int FindText(const std::string &text, bool matchCase, bool wholeWord, int start, int *length = nullptr) const;
    void ScrollToLine(int row);
    int FirstVisibleLine() const;
    int LastVisibleLine() const;
    int VisibleLineCount() const;
    int LineFromChar(int position) const { return m_text.LineFromChar(position); }
    int LineStart(int row) const { return m_text.LineStart(row); }
    int LineEnd(int row) const { return m_text.LineEnd(row); }
    void CaretPosition(int position, int &row, int &column) const { m_text.CaretPosition(position, row, column); }
    // The rows the selection covers (a selection ending at a row start leaves that row out).
    TRowRange SelectedRows() const;
    int SelStart() const;
    int SelEnd() const;
    std::string SelText() const;
    int RowCount() const { return m_text.RowCount(); }
    const TTranscriptViewerText &Text() const { return m_text; }
    // The area of the characters [start, end) in viewport coordinates: from the
    // top of the first to one line height below the top of the last.
    QRect RangeRect(int start, int end) const;

    QFont ViewerFont() const { return font(); }
    void SetViewerFont(const QFont &font);
    bool ShowPageNumbers() const { return m_showPageNumbers; }
    void SetShowPageNumbers(bool show);
    void RecalcGutter();

    int GutterWidth() const { return m_gutterWidth; }
    QColor GutterColor() const { return m_gutterColor; }
    int TextMargin() const { return kTextMargin; }
    int LineHeight() const { return m_lineHeight; }
    int CharWidth() const { return m_charWidth; }
    int MaxLineLength() const { return m_text.MaxLineLength(); }
    const TMarkedLines &MarkedLines() const { return m_markedLines; }
    bool MarksApplied() const { return m_marksApplied; }
    // The gutter text of a row as painted ("7:1" with page numbers).
    std::string GutterText(int row) const;
    // Where the rules end, in viewport coordinates, for a repaint reaching right.
    int RuleLimit(int right) const;
    // Where a context menu asked for from the keyboard opens (widget coordinates),
    // or none when that point lies outside the client area.
    std::pair<bool, QPoint> KeyboardMenuPosition() const;

    // Recomputes the gutter width at once.
    void SetOnGetPageNum(TGetPageNumEvent e);
    void SetOnGetHighlight(TGetLineHighlightEvent e) { m_onGetHighlight = std::move(e); }
    void SetOnGetWordHit(TGetWordHitEvent e) { m_onGetWordHit = std::move(e); }
    void SetOnScroll(TNotifyEvent e) { m_onScroll = std::move(e); }
    void SetOnSelChange(TNotifyEvent e) { m_onSelChange = std::move(e); }
    // The transcript's own answers for line texts, page breaks and page numbers.
    void SetCallbacks(const TTranscriptViewerCallbacks &callbacks);
    // The owner's context menu; without one the edit control's own is shown.
    void SetPopupMenu(QMenu *menu) { m_popupMenu = menu; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    class TGutter;
    struct TMark {
        int Start = 0; // positions in the row, 0-based
        int Length = 0;
        bool Hit = false;
    };

    void LoadRows(const TStringNumberList *lines);
    void DoScroll();
    void CheckScrolled();
    void ApplyMarks();
    void PaintGutter(QPaintEvent *event);
    void PaintRules(QPaintEvent *event);
    void UpdateGutterGeometry();
    void SetGutterWidth(int width);
    // Rows painted in the viewport now: first and last (partly) visible.
    std::pair<int, int> PaintedRows() const;
    int QtPos(int position) const;
    int SpecPos(int qtPosition) const;
    bool RowIsPageEnd(int row) const;
    int PageNumOf(int row) const;
    QColor FrameColor() const;
    QColor RuleColor() const;

    TTranscriptViewerText m_text;
    TNotifyLinkClient m_linesLink;
    TGutter *m_gutter = nullptr;
    int m_gutterWidth = kInitialGutterWidth;
    QColor m_gutterColor;
    bool m_showPageNumbers = false;
    int m_lineHeight = 0;
    int m_charWidth = 0;
    TMarkedLines m_markedLines;
    bool m_marksApplied = false;
    // The marks found for each marked row; only the painted rows' marks are
    // handed to the edit control, so painting cost does not grow with them.
    std::vector<std::vector<TMark>> m_rowMarks;
    std::pair<int, int> m_shownMarkRows{-1, -1};
    bool m_marksDirty = false;
    int m_topRow = 0;
    std::pair<int, int> m_lastSelection{-1, -1};
    QPointer<QMenu> m_popupMenu;

    TGetLineTextEvent m_onGetLineText;
    TGetPageBreakEvent m_onGetPageBreak;
    TGetPageNumEvent m_onGetPageNum;
    TGetLineHighlightEvent m_onGetHighlight;
    TGetWordHitEvent m_onGetWordHit;
    TNotifyEvent m_onScroll;
    TNotifyEvent m_onSelChange;
};

} // namespace lintara
