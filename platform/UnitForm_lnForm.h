// The common base of the program's dialogs and windows: the system menu face
// at 8 points as the default font, kept when the system fonts change, and no
// "What's this?" mode. F1 is left to the help (app/UnitForm_HelpBrowser),
// which opens the page of the window in focus.
#pragma once

#include <QDialog>
#include <QObject>

namespace lintara {

// The behaviour of TlnForm for windows that cannot derive from it (the main
// window is a QMainWindow). Installs itself as an event filter of the window.
class TlnFormBehaviour : public QObject {
public:
    explicit TlnFormBehaviour(QWidget *window);
    // 8 points, no style, the face of the system menu font.
    static QFont DefaultFont();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyDefaultFont();
    void CopyFaceToChildren();
    QWidget *m_window;
    bool m_applying = false;
};

class TlnForm : public QDialog {
public:
    explicit TlnForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

private:
    TlnFormBehaviour *m_behaviour;
};

} // namespace lintara
