// The Create Replica wizard: an overview page and the output page; Finish
// makes and delivers the replica through TCaseReplica.
#pragma once

#include "maintenance/UnitCode_CaseReplica.h"

#include <QWizard>

class QButtonGroup;
class QCheckBox;
class QRadioButton;

namespace lintara {

class TForm_CreateReplica : public QWizard {
public:
    // The wizard over a replica that already holds its case file.
    TForm_CreateReplica(TCaseReplica &replica, QWidget *parent = nullptr);

    QRadioButton *RadioButton_Options[4];
    QButtonGroup *RadioGroup_Options;
    QCheckBox *CheckBox_DeleteWordIndex;

    // The chosen option, 0 when none is.
    int SelectedOption() const;

protected:
    bool validateCurrentPage() override;

private:
    TCaseReplica &m_replica;
};

// "Create Replica...": holds the case file, then shows the wizard.
void CreateReplica(const std::string &caseFile, QWidget *parent = nullptr);

} // namespace lintara
