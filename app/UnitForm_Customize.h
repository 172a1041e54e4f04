// Toolbar and keyboard customization: place any command on a toolbar, change
// the order, and edit shortcuts. Stored in "2.0/Toolbar" and "2.0/Shortcuts".
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <map>
#include <string>
#include <vector>

class QComboBox;
class QKeySequenceEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace lintara {

class TForm_Main;

class TForm_Customize : public TlnForm {
public:
    explicit TForm_Customize(TForm_Main &main, QWidget *parent = nullptr);

    // Applies the edited toolbars and shortcuts to the main window.
    void Apply();

    QTabWidget *PageControl;
    QComboBox *Combo_Toolbar;
    QListWidget *List_Commands;
    QListWidget *List_Buttons;
    QPushButton *Button_Add;
    QPushButton *Button_AddSeparator;
    QPushButton *Button_Remove;
    QPushButton *Button_Up;
    QPushButton *Button_Down;
    QPushButton *Button_Reset;
    QTreeWidget *List_Shortcuts;
    QKeySequenceEdit *Edit_Shortcut;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    // The edited items of each toolbar.
    std::map<QToolBar *, std::vector<std::string>> Items;
    // The edited shortcut of each action (object name to portable text).
    std::map<std::string, std::string> Shortcuts;

private:
    void ShowToolbar();
    void StoreButtons();
    TForm_Main &m_main;
};

} // namespace lintara
