// Hit hints: a hint window that shows a hit in its context (a title, the
// context lines in two columns, the hit's word or phrase in inverse colours),
// and the hint machinery a pane attaches to the widget that shows hits.
#pragma once

#include "search/UnitCode_SearchResults.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <any>
#include <functional>
#include <memory>
#include <string>

class QPainter;
class QTimer;

namespace lintara {

// The callbacks the main window gives the search panes: the case session's
// context lines of a hit, and the case window's handlers that show a hit or a
// transcript in the transcript window.
using TWordHitHintEvent = std::function<std::string(int transcriptID, int lineIndex)>;
using TWordHitClickEvent =
    std::function<void(const std::string &wordText, int transcriptID, int pageNum, int lineNum, int linePos)>;
using TTranscriptClickEvent = std::function<void(const std::string &wordText, int transcriptID)>;

class TCustomHitHintWindow : public QWidget {
public:
    explicit TCustomHitHintWindow(QWidget *parent = nullptr);
    ~TCustomHitHintWindow() override;

    // Milliseconds a hit hint stays up, for every hit hint.
    static int HideTimeOut();
    // Negative values are refused.
    static void SetHideTimeOut(int milliseconds);

    // The size the hint needs, from (0, 0); maxWidth is not used: the
    // context lines are never wrapped.
    virtual QRect CalcHintRect(int maxWidth, const QString &hint, const std::any &data);
    // Shows the hint in rect, kept on the screen nearest its top-left corner.
    virtual void ActivateHintData(const QRect &rect, const QString &hint, const std::any &data);

    // One entry per context line.
    const QStringList &LineIndexes() const { return m_lineIndexes; }
    const QStringList &Labels() const { return m_labels; }
    const QStringList &Texts() const { return m_texts; }
    QString Title() const { return GetTitle(); }
    // Where the marked characters of the last paint were, in widget coordinates.
    const std::vector<QRect> &MarkRects() const { return m_markRects; }

protected:
    virtual void DrawHitMarks(QPainter &painter, const QPoint &origin);
    virtual int HitLineIndex() const = 0;
    virtual int HitLineNum() const = 0;
    virtual int HitPageNum() const = 0;
    virtual int HitLinePos() const = 0;
    virtual QString HitTranscriptName() const = 0;
    virtual QString HitWordText() const = 0;
    virtual void SetHitData(const std::any &data) = 0;
    virtual QString GetTitle() const;

    void paintEvent(QPaintEvent *event) override;

private:
    void SetHintText(const QString &hint);
    // Lays the hint out from origin; paints when a painter is given. Returns
    // the bottom-right corner reached.
    QPoint Layout(QPainter *painter, const QPoint &origin);

    QStringList m_lineIndexes;
    QStringList m_labels;
    QStringList m_texts;
    std::vector<QRect> m_markRects;
};

// The search results' kind: the data is a const TSearchHit *; a phrase is
// titled and marked with all its words.
class TSearchHitHintWindow : public TCustomHitHintWindow {
public:
    using TCustomHitHintWindow::TCustomHitHintWindow;

protected:
    void DrawHitMarks(QPainter &painter, const QPoint &origin) override;
    int HitLineIndex() const override;
    int HitLineNum() const override;
    int HitPageNum() const override;
    int HitLinePos() const override;
    QString HitTranscriptName() const override;
    QString HitWordText() const override;
    void SetHitData(const std::any &data) override;
    QString GetTitle() const override;

private:
    const TSearchHit *m_hit = nullptr;
};

// A hit of the word search pane as its hint shows it: the hit item with the
// names of its transcript item and word item.
struct TWordHitHintData {
    std::string TranscriptName;
    std::string WordText;
    int LineIndex = 0;
    int PageNum = 0;
    int LineNum = 0;
    int LinePos = 0;
};

// The word search pane's kind: the data is a TWordHitHintData.
class TWordHitHintWindow : public TCustomHitHintWindow {
public:
    using TCustomHitHintWindow::TCustomHitHintWindow;

protected:
    int HitLineIndex() const override { return m_data.LineIndex; }
    int HitLineNum() const override { return m_data.LineNum; }
    int HitPageNum() const override { return m_data.PageNum; }
    int HitLinePos() const override { return m_data.LinePos; }
    QString HitTranscriptName() const override;
    QString HitWordText() const override;
    void SetHitData(const std::any &data) override;

private:
    TWordHitHintData m_data;
};

// What a control answers when asked for the hint at a point.
struct THitHintInfo {
    // The area the hint belongs to, in the control's coordinates: moving
    // inside it keeps the hint (or the wait for it); leaving it hides it.
    QRect CursorRect;
    // The context lines (the case session's OnWordHitHint); empty: no hint.
    std::string HintText;
    // The hit, as the window kind expects it.
    std::any Data;
};

// The hint machinery of one control: waits 800 ms with the mouse still on a
// hit (400 ms when a hint is already up), asks the control for the hint,
// shows it in a window of the control's kind and hides it after HideTimeOut,
// or when the mouse leaves the hit, a key or button is pressed, or the
// control scrolls or loses focus.
class THitHintController : public QObject {
public:
    static constexpr int kShowPause = 800;
    static constexpr int kReshowPause = 400;

    // Fills the info for a point of the control; false: no hint there. A
    // failing query (an exception) shows no hint.
    using TGetHint = std::function<bool(const QPoint &pos, THitHintInfo &info)>;
    using TMakeWindow = std::function<TCustomHitHintWindow *(QWidget *parent)>;

    // control receives the mouse (a scroll area's viewport).
    THitHintController(QWidget *control, TGetHint getHint, TMakeWindow makeWindow);
    ~THitHintController() override;

    // The mouse is at pos of the control (what the control's mouse moves report).
    void MouseMoved(const QPoint &pos);
    // Hides the hint and stops waiting.
    void CancelHint();

    bool HintShowing() const;
    bool Waiting() const;
    // The pause of the current wait.
    int PendingPause() const;
    // Ends the current wait at once (tests).
    void ShowPendingNow();
    TCustomHitHintWindow *Window() const { return m_window; }
    QWidget *Control() const { return m_control; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowHint();
    void HideWindow();

    QWidget *m_control;
    TGetHint m_getHint;
    TMakeWindow m_makeWindow;
    TCustomHitHintWindow *m_window = nullptr;
    QTimer *m_showTimer;
    QTimer *m_hideTimer;
    QPoint m_pendingPos;
    QRect m_cursorRect; // of the hint shown or asked for
    bool m_haveCursorRect = false;
};

} // namespace lintara
