// A resizable dialog comes back at the size the user left it: the size kept
// under "Forms/<class name>" (platform/UnitCode_FormState) is applied when the
// dialog is made and written whenever it is hidden.
#pragma once

#include <QObject>

#include <string>

class QWidget;

namespace lintara {

class TFormSizeKeeper : public QObject {
public:
    // Call once the window has its layout and default size.
    TFormSizeKeeper(QWidget *window, std::string className);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::string m_className;
};

// Keeps the window's size under its class name; the keeper is the window's child.
void KeepFormSize(QWidget *window, const char *className);

} // namespace lintara
