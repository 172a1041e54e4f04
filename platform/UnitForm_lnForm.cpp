/*
 * Gives a window a fixed default font, an 8-point face of the menu font, and keeps it through
 * system font changes via an event filter on that window; font changes on the window are passed on
 * as a new face to children with a font of their own. The same filter swallows What's This events,
 * and TlnForm applies all this to dialogs by owning one behaviour object.
 */
#include "platform/UnitForm_lnForm.h"

#include <QApplication>
#include <QEvent>

namespace lintara {

TlnFormBehaviour::TlnFormBehaviour(QWidget *window) : QObject(window), m_window(window)
{
    // Installed before the font is applied, so the FontChange that follows also reaches
    // eventFilter.
    window->installEventFilter(this);
    ApplyDefaultFont();
}

QFont TlnFormBehaviour::DefaultFont()
{
    QFont menu = QApplication::font("QMenu");
    QFont font;
    font.setFamily(menu.family());
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

void TlnFormBehaviour::ApplyDefaultFont()
{
    m_window->setFont(DefaultFont());
}

void TlnFormBehaviour::CopyFaceToChildren()
{
    // Children that inherit the font follow by themselves; those with a font
    // of their own keep its size and style but take the new face.
    const QString family = m_window->font().family();
    for (QWidget *child : m_window->findChildren<QWidget *>()) {
        if (!child->testAttribute(Qt::WA_SetFont) || child->font().family() == family)
            continue;
        QFont f = child->font();
        f.setFamily(family);
        child->setFont(f);
    }
}

bool TlnFormBehaviour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::ApplicationFontChange:
        // Guard against the font being reapplied while it is being applied.
        if (!m_applying) {
            m_applying = true;
            ApplyDefaultFont();
            m_applying = false;
        }
        break;
    case QEvent::FontChange:
        CopyFaceToChildren();
        break;
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
    case QEvent::EnterWhatsThisMode:
        event->accept();
        return true;
    default:
        break;
    }
    return false;
}

TlnForm::TlnForm(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_behaviour(new TlnFormBehaviour(this))
{
    // No context-help button in the title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

} // namespace lintara
