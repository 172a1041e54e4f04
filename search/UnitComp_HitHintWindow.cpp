#include "search/UnitComp_HitHintWindow.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TypographicFolding.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace lintara {

namespace {

int s_hideTimeOut = 15000;

// Characters, not UTF-16 units: LinePos counts characters.
QList<uint> Chars(const QString &s)
{
    return s.toUcs4();
}

QString CharsToString(const QList<uint> &chars, qsizetype from, qsizetype count)
{
    from = std::clamp<qsizetype>(from, 0, chars.size());
    count = std::clamp<qsizetype>(count, 0, chars.size() - from);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()) + from, count);
}

QFont HintFont()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    const QFont tip = QToolTip::font();
    if (tip.pointSizeF() > 0)
        f.setPointSizeF(tip.pointSizeF());
    else if (tip.pixelSize() > 0)
        f.setPixelSize(tip.pixelSize());
    return f;
}

QScreen *NearestScreen(const QPoint &p)
{
    if (QScreen *s = QGuiApplication::screenAt(p))
        return s;
    QScreen *best = QGuiApplication::primaryScreen();
    long long bestDistance = LLONG_MAX;
    for (QScreen *s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const long long dx = p.x() < g.left() ? g.left() - p.x() : (p.x() > g.right() ? p.x() - g.right() : 0);
        const long long dy = p.y() < g.top() ? g.top() - p.y() : (p.y() > g.bottom() ? p.y() - g.bottom() : 0);
        if (dx * dx + dy * dy < bestDistance) {
            bestDistance = dx * dx + dy * dy;
            best = s;
        }
    }
    return best;
}

} // namespace

// ---------------------------------------------------------------------------

TCustomHitHintWindow::TCustomHitHintWindow(QWidget *parent) : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPalette(QToolTip::palette());
    setFont(HintFont());
}

TCustomHitHintWindow::~TCustomHitHintWindow() = default;

int TCustomHitHintWindow::HideTimeOut()
{
    return s_hideTimeOut;
}

void TCustomHitHintWindow::SetHideTimeOut(int milliseconds)
{
    if (milliseconds >= 0)
        s_hideTimeOut = milliseconds;
}

QRect TCustomHitHintWindow::CalcHintRect(int maxWidth, const QString &hint, const std::any &data)
{
    (void)maxWidth;
    SetHitData(data);
    SetHintText(hint);
    const QPoint end = Layout(nullptr, QPoint(0, 0));
    return QRect(0, 0, end.x() + 6, end.y() + 2);
}

void TCustomHitHintWindow::ActivateHintData(const QRect &rect, const QString &hint, const std::any &data)
{
    SetHitData(data);
    SetHintText(hint);
    QRect r = rect;
    const QRect screen = NearestScreen(r.topLeft())->geometry();
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    setGeometry(r);
    show();
    update();
}

void TCustomHitHintWindow::SetHintText(const QString &hint)
{
    m_lineIndexes.clear();
    m_labels.clear();
    m_texts.clear();
    if (hint.isEmpty())
        return;
    for (const QString &line : hint.split(QLatin1Char('\n'))) {
        const qsizetype tab1 = line.indexOf(QLatin1Char('\t'));
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab1 + 1);
        if (tab1 < 0) {
            m_lineIndexes << line;
            m_labels << QString();
            m_texts << QString();
        } else if (tab2 < 0) {
            m_lineIndexes << line.left(tab1);
            m_labels << line.mid(tab1 + 1);
            m_texts << QString();
        } else {
            m_lineIndexes << line.left(tab1);
            m_labels << line.mid(tab1 + 1, tab2 - tab1 - 1);
            m_texts << line.mid(tab2 + 1);
        }
    }
}

QString TCustomHitHintWindow::GetTitle() const
{
    return QString::fromStdString(FormatStr("%s - (%d:%d) %s", HitTranscriptName().toStdString().c_str(), HitPageNum(),
                                            HitLineNum(), HitWordText().toStdString().c_str()));
}

QPoint TCustomHitHintWindow::Layout(QPainter *painter, const QPoint &origin)
{
    const QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);
    const QFontMetrics fmNormal(normal);
    const QFontMetrics fmBold(bold);
    const int rowHeight = fmNormal.height();
    const int rows = static_cast<int>(m_texts.size());
    const QColor ink = palette().color(QPalette::ToolTipText);

    int y = origin.y();
    const QString title = GetTitle();
    const int titleWidth = fmBold.horizontalAdvance(title);
    if (painter) {
        painter->setPen(ink);
        painter->setFont(bold);
        painter->drawText(QRect(origin.x(), y, titleWidth, fmBold.height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    y += fmBold.height() + 1;
    if (painter)
        painter->drawLine(origin.x(), y, width() - 4, y);
    y += 2;

    int labelWidth = 0;
    for (const QString &label : m_labels)
        labelWidth = std::max(labelWidth, fmBold.horizontalAdvance(label));
    if (painter) {
        for (int i = 0; i < rows; ++i)
            painter->drawText(QRect(origin.x(), y + i * rowHeight, labelWidth, rowHeight),
                              Qt::AlignRight | Qt::AlignVCenter, m_labels[i]);
        const int ruleX = origin.x() + labelWidth + 3;
        painter->drawLine(ruleX, y, ruleX, y + rows * rowHeight - 1);
    }

    const int textX = origin.x() + labelWidth + fmNormal.horizontalAdvance(QStringLiteral("WW"));
    int textWidth = 0;
    for (const QString &text : m_texts)
        textWidth = std::max(textWidth, fmNormal.horizontalAdvance(text));
    if (painter) {
        painter->setFont(normal);
        for (int i = 0; i < rows; ++i)
            painter->drawText(QRect(textX, y + i * rowHeight, textWidth + 1, rowHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, m_texts[i]);
        DrawHitMarks(*painter, QPoint(textX, y));
    }
    return QPoint(std::max(origin.x() + titleWidth, textX + textWidth), y + rows * rowHeight);
}

void TCustomHitHintWindow::DrawHitMarks(QPainter &painter, const QPoint &origin)
{
    const QString wanted = QString::number(HitLineIndex());
    const qsizetype row = m_lineIndexes.indexOf(wanted);
    if (row < 0)
        return;
    const QList<uint> line = Chars(m_texts[row]);
    const int linePos = HitLinePos();
    if (linePos < 1 || linePos > line.size())
        return;
    const QFontMetrics fm(font());
    // The characters come from the line, in its own capitalisation.
    const QString prefix = CharsToString(line, 0, linePos - 1);
    // The word as printed, which folding may make shorter or longer ("ﬁle" for file).
    const int length =
        PrintedLength(m_texts[row].toStdString(), linePos, static_cast<int>(Chars(HitWordText()).size()));
    const QString marked = CharsToString(line, linePos - 1, length);
    if (marked.isEmpty())
        return;
    const QRect r(origin.x() + fm.horizontalAdvance(prefix), origin.y() + static_cast<int>(row) * fm.height(),
                  fm.horizontalAdvance(marked), fm.height());
    painter.save();
    painter.setFont(font());
    painter.fillRect(r, palette().color(QPalette::ToolTipText));
    painter.setPen(palette().color(QPalette::ToolTipBase));
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, marked);
    painter.restore();
    m_markRects.push_back(r);
}

void TCustomHitHintWindow::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    p.setPen(palette().color(QPalette::ToolTipText));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    m_markRects.clear();
    Layout(&p, QPoint(3, 2));
}

// ---------------------------------------------------------------------------

void TSearchHitHintWindow::SetHitData(const std::any &data)
{
    const auto *hit = std::any_cast<const TSearchHit *>(&data);
    m_hit = hit ? *hit : nullptr;
}

int TSearchHitHintWindow::HitLineIndex() const
{
    return m_hit ? m_hit->LineIndex : -1;
}

int TSearchHitHintWindow::HitLineNum() const
{
    return m_hit ? m_hit->LineNum : 0;
}

int TSearchHitHintWindow::HitPageNum() const
{
    return m_hit ? m_hit->PageNum : 0;
}

int TSearchHitHintWindow::HitLinePos() const
{
    return m_hit ? m_hit->LinePos : 0;
}

QString TSearchHitHintWindow::HitTranscriptName() const
{
    if (!m_hit || !m_hit->Entry || !m_hit->Entry->Transcript)
        return QString();
    return QString::fromStdString(m_hit->Entry->Transcript->Text);
}

QString TSearchHitHintWindow::HitWordText() const
{
    return m_hit && m_hit->Word ? QString::fromStdString(m_hit->Word->Text) : QString();
}

QString TSearchHitHintWindow::GetTitle() const
{
    QString title = TCustomHitHintWindow::GetTitle();
    if (m_hit)
        for (const TSearchHit *w = m_hit->NextWord; w; w = w->NextWord)
            title += QLatin1Char(' ') + (w->Word ? QString::fromStdString(w->Word->Text) : QString());
    return title;
}

void TSearchHitHintWindow::DrawHitMarks(QPainter &painter, const QPoint &origin)
{
    const TSearchHit *hit = m_hit;
    for (const TSearchHit *w = hit; w; w = w->NextWord) {
        m_hit = w;
        TCustomHitHintWindow::DrawHitMarks(painter, origin);
    }
    m_hit = hit;
}

// ---------------------------------------------------------------------------

QString TWordHitHintWindow::HitTranscriptName() const
{
    return QString::fromStdString(m_data.TranscriptName);
}

QString TWordHitHintWindow::HitWordText() const
{
    return QString::fromStdString(m_data.WordText);
}

void TWordHitHintWindow::SetHitData(const std::any &data)
{
    const auto *d = std::any_cast<TWordHitHintData>(&data);
    m_data = d ? *d : TWordHitHintData{};
}

// ---------------------------------------------------------------------------

THitHintController::THitHintController(QWidget *control, TGetHint getHint, TMakeWindow makeWindow)
    : QObject(control), m_control(control), m_getHint(std::move(getHint)), m_makeWindow(std::move(makeWindow)),
      m_showTimer(new QTimer(this)), m_hideTimer(new QTimer(this))
{
    m_showTimer->setSingleShot(true);
    m_hideTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, [this] { ShowHint(); });
    connect(m_hideTimer, &QTimer::timeout, this, [this] { HideWindow(); });
    control->setMouseTracking(true);
    control->installEventFilter(this);
}

THitHintController::~THitHintController() = default;

bool THitHintController::HintShowing() const
{
    return m_window && m_window->isVisible();
}

bool THitHintController::Waiting() const
{
    return m_showTimer->isActive();
}

int THitHintController::PendingPause() const
{
    return m_showTimer->interval();
}

void THitHintController::ShowPendingNow()
{
    if (!m_showTimer->isActive())
        return;
    m_showTimer->stop();
    ShowHint();
}

void THitHintController::MouseMoved(const QPoint &pos)
{
    if (m_haveCursorRect && m_cursorRect.contains(pos))
        return;
    // Moving on from a hint shown (or from the short wait after one) keeps the short pause.
    const bool quick = HintShowing() || (Waiting() && PendingPause() == kReshowPause);
    HideWindow();
    m_haveCursorRect = false;
    m_pendingPos = pos;
    m_showTimer->start(quick ? kReshowPause : kShowPause);
}

void THitHintController::CancelHint()
{
    m_showTimer->stop();
    HideWindow();
    m_haveCursorRect = false;
}

void THitHintController::HideWindow()
{
    m_hideTimer->stop();
    if (m_window)
        m_window->hide();
}

void THitHintController::ShowHint()
{
    THitHintInfo info;
    bool show = false;
    try {
        show = m_getHint && m_getHint(m_pendingPos, info);
    } catch (...) {
        // A failing context query shows no hint.
        show = false;
    }
    m_cursorRect = info.CursorRect;
    m_haveCursorRect = !info.CursorRect.isEmpty();
    if (!show || info.HintText.empty())
        return;
    if (!m_window) {
        m_window = m_makeWindow ? m_makeWindow(m_control) : nullptr;
        if (!m_window)
            return;
    }
    const QString hint = QString::fromStdString(info.HintText);
    QRect r = m_window->CalcHintRect(INT_MAX, hint, info.Data);
    r.moveTopLeft(m_control->mapToGlobal(m_pendingPos) + QPoint(0, 20));
    m_window->ActivateHintData(r, hint, info.Data);
    m_hideTimer->start(TCustomHitHintWindow::HideTimeOut());
}

bool THitHintController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::MouseMove:
            MouseMoved(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Wheel:
        case QEvent::FocusOut:
        case QEvent::Hide:
            CancelHint();
            break;
        case QEvent::ToolTip:
            // The hit hint takes the place of the toolkit's own tooltip.
            return true;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lintara
