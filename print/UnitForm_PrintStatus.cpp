/*
 * A modeless tool window with a bold, centred status line and a Cancel button for a report run,
 * which the caller polls through Cancelled(). Open disables every other visible, enabled top-level
 * window by hand and remembers the active window and focus widget. Close re-enables those windows
 * and restores the focus. The destructor also calls Close, so the other windows come back however
 * this window goes away.
 */
#include "print/UnitForm_PrintStatus.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lintara {

// CustomizeWindowHint drops the default decorations and keeps only the title bar, so the window
// has no close button and Cancel is its only control.
TForm_PrintStatus::TForm_PrintStatus(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(StatusTitle());
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    m_label->setMinimumWidth(240);
    layout->addWidget(m_label);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    layout->addWidget(Button_Cancel, 0, Qt::AlignCenter);
    // Cancel only sets the flag; nothing closes the window or stops the work until the caller
    // checks Cancelled().
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

TForm_PrintStatus::~TForm_PrintStatus()
{
    Close();
}

// Every "%p" is replaced in a copy of text: "Printing page %p" with 3 shows "Printing page 3".
void TForm_PrintStatus::SetStatus(const QString &text, int pageNum)
{
    QString t = text;
    m_label->setText(t.replace(QStringLiteral("%p"), QString::number(pageNum)));
}

QString TForm_PrintStatus::StatusText() const
{
    return m_label->text();
}

void TForm_PrintStatus::Open() // NOLINT(bugprone-virtual-near-miss)
{
    // These are taken before any window is disabled, since disabling can move the focus.
    m_previousActive = QApplication::activeWindow();
    m_previousFocus = QApplication::focusWidget();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Windows that are already disabled are left out, so Close never enables a window that
        // someone else disabled.
        if (w != this && w->isVisible() && w->isEnabled()) {
            w->setEnabled(false);
            m_disabled.append(w);
        }
    }
    adjustSize();
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
}

void TForm_PrintStatus::Close()
{
    hide();
    // QPointer is null for a window destroyed meanwhile, which is skipped.
    for (const auto &w : m_disabled)
        if (w)
            w->setEnabled(true);
    m_disabled.clear();
    if (m_previousActive)
        m_previousActive->activateWindow();
    if (m_previousFocus)
        m_previousFocus->setFocus();
}

} // namespace lintara
