/*
 * Restores a window's kept size when the keeper is built and writes it back each time the window
 * is hidden, through an event filter on that window whose owner is the window itself.
 */
#include "platform/UnitComp_FormSize.h"

#include "platform/UnitCode_FormState.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lintara {

TFormSizeKeeper::TFormSizeKeeper(QWidget *window, std::string className)
    : QObject(window), m_window(window), m_className(std::move(className))
{
    if (const auto kept = ReadFormSize(m_className)) {
        QSize size(kept->Width, kept->Height);
        // A size kept on a larger screen is cut to this one.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableSize());
        // Never smaller than the layout's minimum, even if the kept size is.
        m_window->resize(size.expandedTo(m_window->minimumSizeHint()));
    }
    window->installEventFilter(this);
}

bool TFormSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    // Skipped while minimized; returning false lets the hide go on.
    if (watched == m_window && event->type() == QEvent::Hide && !m_window->isMinimized())
        WriteFormSize(m_className, {m_window->width(), m_window->height()});
    return false;
}

void KeepFormSize(QWidget *window, const char *className)
{
    new TFormSizeKeeper(window, className);
}

} // namespace lintara
