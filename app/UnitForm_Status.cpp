/*
 * Draws the progress window for long operations: a page-between-folders animation, a one-line
 * status text, a progress bar and a Cancel button in a fixed-size vertical layout. TForm_Status
 * supplies the hooks that TStatusFormBase calls (SetMax, Refresh, RepaintText) and Show/Hide. Show
 * disables every other visible, enabled top-level window. Hide re-enables exactly those windows,
 * then restores the window that was active and the widget that had focus. The animation runs its
 * own Qt timer, and the text box paints its own text, cut to its width.
 */
#include "app/UnitForm_Status.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace lintara {

// ---------------------------------------------------------------------------

TStatusTextBox::TStatusTextBox(QWidget *parent) : QWidget(parent)
{
    // Stretches across the window but keeps the one-line height from sizeHint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TStatusTextBox::SetText(const QString &text)
{
    m_text = text;
    // repaint() paints immediately instead of waiting for the event loop, so new text shows even
    // while a long operation keeps the thread busy.
    repaint();
}

QString TStatusTextBox::ShownText() const
{
    // Text wider than the widget is cut at the right and ends in an ellipsis.
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

QSize TStatusTextBox::sizeHint() const
{
    // One text line plus 2 pixels high; the width of 300 is only a starting hint because the
    // policy lets it expand.
    return {300, fontMetrics().height() + 2};
}

void TStatusTextBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Plain drawing: no mnemonic handling, so "&" stays as typed.
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

// ---------------------------------------------------------------------------

namespace {
// 24 frames at 60 ms each make one trip of the page about every 1.44 seconds.
constexpr int kFrames = 24;
constexpr int kFrameMs = 60;

void DrawFolder(QPainter &p, const QRectF &r)
{
    QPainterPath tab;
    // The tab sits over the folder's top edge, starting 4 pixels above it, 8 pixels high and 40%
    // of the folder's width.
    tab.addRoundedRect(QRectF(r.left(), r.top() - 4, r.width() * 0.4, 8), 2, 2);
    p.setBrush(QColor(230, 190, 80));
    p.setPen(QColor(150, 110, 30));
    p.drawPath(tab);
    p.drawRoundedRect(r, 2, 2);
}
} // namespace

TStatusAnimation::TStatusAnimation(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TStatusAnimation::sizeHint() const
{
    return {272, 60};
}

void TStatusAnimation::SetActive(bool active)
{
    // A timer id of 0 means no timer, which is also what Active() tests.
    if (active && !m_timer)
        m_timer = startTimer(kFrameMs);
    else if (!active && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void TStatusAnimation::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    // After frame 23 it wraps to 0, so the page jumps back to the first folder and starts again.
    m_frame = (m_frame + 1) % kFrames;
    update();
}

void TStatusAnimation::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    // Both folders are 44 by 30; at the hinted width of 272 the second folder starts at x = 220.
    QRectF from(8, h / 2 - 8, 44, 30);
    QRectF to(width() - 52, h / 2 - 8, 44, 30);
    DrawFolder(p, from);
    DrawFolder(p, to);
    if (!Active())
        return;
    // The page rises out of one folder, arcs over and drops into the other.
    const qreal t = static_cast<qreal>(m_frame) / (kFrames - 1);
    // With folder centres at 30 and 242, the page's centre at t = 0.5 is 136; subtracting 9, half
    // the page width, gives x = 127.
    const qreal x = from.center().x() + (to.center().x() - from.center().x()) * t - 9;
    // 4t(1-t) is 0 at both ends and 1 at t = 0.5, so the page is 24 pixels above its base height
    // of h/2 - 10 halfway across.
    const qreal y = h / 2 - 10 - 24 * 4 * t * (1 - t);
    QRectF page(x, y, 18, 22);
    p.setBrush(Qt::white);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(page);
    p.setPen(QColor(160, 160, 160));
    for (int i = 1; i <= 3; ++i)
        p.drawLine(QPointF(page.left() + 3, page.top() + 5 * i), QPointF(page.right() - 3, page.top() + 5 * i));
}

// ---------------------------------------------------------------------------

TForm_Status::TForm_Status(const std::string &caption, bool cancelEnabled, QWidget *parent)
    : TlnForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("Form_Status");
    // An empty caption gives the title "Status".
    setWindowTitle(caption.empty() ? QStringLiteral("Status") : QString::fromStdString(caption));

    Animate_Status = new TStatusAnimation(this);
    PaintBox_Status = new TStatusTextBox(this);
    ProgressBar_Status = new QProgressBar(this);
    ProgressBar_Status->setRange(0, 100);
    ProgressBar_Status->setValue(0);
    ProgressBar_Status->setTextVisible(false);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // As the default button, Cancel is pressed by Enter.
    Button_Cancel->setDefault(true);
    Button_Cancel->setAutoDefault(true);
    Button_Cancel->setEnabled(cancelEnabled);
    QObject::connect(Button_Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Animate_Status, 0, Qt::AlignHCenter);
    layout->addWidget(PaintBox_Status);
    layout->addWidget(ProgressBar_Status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_Cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The window takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The animation runs from construction on, even before Show.
    Animate_Status->SetActive(true);
}

TForm_Status::~TForm_Status()
{
    // Destroying the window while shown still re-enables the windows Show disabled.
    if (m_shown)
        Hide();
}

void TForm_Status::SetMax(int max)
{
    // The base class records the maximum first; the bar's maximum is at least 1, so a max of 0 or
    // less gives a 0..1 bar.
    TStatusFormBase::SetMax(max);
    ProgressBar_Status->setRange(0, std::max(max, 1));
}

void TForm_Status::Refresh()
{
    // Positions outside the range are clamped: with a bar of 0..1, position 5 shows as full and -3
    // as empty. repaint() shows the change at once.
    ProgressBar_Status->setValue(std::clamp(Position(), 0, ProgressBar_Status->maximum()));
    ProgressBar_Status->repaint();
}

void TForm_Status::RepaintText()
{
    PaintBox_Status->SetText(QString::fromStdString(StatusText()));
}

void TForm_Status::reject()
{
    // Escape or a window-manager close must not hide a running operation's window.
}

void TForm_Status::Show()
{
    if (m_shown)
        return;
    // Saved before anything is disabled, so that Hide can give activation and focus back.
    m_activeWindow = QApplication::activeWindow();
    m_focus = QApplication::focusWidget();
    m_disabled.clear();
    // This window, hidden windows and windows already disabled are skipped, so Hide re-enables
    // only what was disabled here.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || !w->isEnabled())
            continue;
        w->setEnabled(false);
        m_disabled.append(w);
    }
    // Sized to its layout before centring, so the frame geometry used below is final.
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
    m_shown = true;
    // Lets the window appear and paint before the caller's loop goes on.
    QCoreApplication::processEvents();
}

void TForm_Status::Hide()
{
    if (!m_shown)
        return;
    // Cleared first, so a second Hide returns at once.
    m_shown = false;
    // Windows deleted while the status was shown read null through their QPointer and are skipped.
    for (const auto &w : m_disabled)
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    hide();
    if (m_activeWindow)
        m_activeWindow->activateWindow();
    if (m_focus)
        m_focus->setFocus();
}

} // namespace lintara
