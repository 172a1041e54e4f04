// The Options dialog: general options, file locations, the Corvane case and
// accessibility.
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace lintara {

class TForm_Main;

// The dialog's pages, in their order.
enum class TOptionsPage { General, FileLocations, Corvane, Accessibility };

class TForm_Options : public TlnForm {
public:
    explicit TForm_Options(QWidget *parent = nullptr, TOptionsPage page = TOptionsPage::General);

    // On OK, the dialog's values go to the preferences (and the main window's dialogs).
    void Apply(TForm_Main *main);
    // Asks for the selected row's folder and puts the choice in the row.
    void ModifySelected();
    // An existing Corvane case, or a new one made: it takes effect at once and
    // is stored, whatever button ends the dialog. A file that is no Corvane
    // case, or that cannot be made, is refused with the reason.
    void ChooseCorvaneCase();
    void CreateCorvaneCase();

    QTabWidget *PageControl;
    QCheckBox *Check_IncludePgLn;
    QCheckBox *Check_EmptyReminder;
    QPushButton *Button_ClearRecent;
    QTreeWidget *List_Locations;
    QPushButton *Button_Modify;
    QLineEdit *Edit_CorvaneCase;
    QPushButton *Button_CorvaneChoose;
    QPushButton *Button_CorvaneCreate;
    QCheckBox *Check_Accessibility;
    QLabel *Label_MenuBar;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

private:
    void TakeCorvaneCase(const std::string &fileName);
};

// Shows the dialog on the page; true on OK (the values are then stored).
bool ShowOptions(TForm_Main *main, TOptionsPage page = TOptionsPage::General);
// Toolbar buttons reachable with Tab and named for screen readers, or not.
void ApplyAccessibilitySupport(const std::vector<QToolBar *> &bars, bool on);

} // namespace lintara
