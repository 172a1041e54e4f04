// The Options dialog: general options, file locations and accessibility.
#pragma once

#include "platform/UnitForm_lnForm.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace lintara {

class TForm_Main;

class TForm_Options : public TlnForm {
public:
    explicit TForm_Options(QWidget *parent = nullptr);

    // On OK, the dialog's values go to the preferences (and the main window's dialogs).
    void Apply(TForm_Main *main);
    // Asks for the selected row's folder and puts the choice in the row.
    void ModifySelected();

    QTabWidget *PageControl;
    QCheckBox *Check_IncludePgLn;
    QCheckBox *Check_EmptyReminder;
    QPushButton *Button_ClearRecent;
    QTreeWidget *List_Locations;
    QPushButton *Button_Modify;
    QCheckBox *Check_Accessibility;
    QCheckBox *Check_StandardMenu;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

private:
    bool m_standardMenuInfoShown = false;
};

// Shows the dialog; true on OK (the values are then stored).
bool ShowOptions(TForm_Main *main);

} // namespace lintara
