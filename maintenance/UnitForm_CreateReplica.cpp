/*
 * Builds a two-page wizard and hands its final choice to TCaseReplica. The output page finds the
 * button group through a reference to the form's pointer. A click on any option re-emits
 * completeChanged, so Finish enables only once an option is chosen. On the last page, validation
 * passes the option and the checkbox state to Finish, and a false result keeps the wizard open.
 * CreateReplica shows the wizard only after the replica's Start succeeds.
 */
#include "maintenance/UnitForm_CreateReplica.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizardPage>

namespace lintara {

namespace {

// The output page is complete only with an option chosen.
class TOutputPage : public QWizardPage {
public:
    // The page keeps a reference to the form's pointer, not its value: RadioGroup_Options is still
    // null when this page is built and is only set afterwards.
    explicit TOutputPage(QButtonGroup *&group) : m_group(group) {}
    // With no button checked, checkedId() is -1; the ids are 1 to 4, so a value above 0 means an
    // option is chosen.
    bool isComplete() const override { return m_group && m_group->checkedId() > 0; }
    void Changed() { emit completeChanged(); }

private:
    QButtonGroup *&m_group;
};

} // namespace

TForm_CreateReplica::TForm_CreateReplica(TCaseReplica &replica, QWidget *parent)
    : QWizard(parent), RadioGroup_Options(nullptr), m_replica(replica)
{
    setWindowTitle("Create Replica Wizard");
    setWizardStyle(QWizard::ClassicStyle);

    auto *start = new QWizardPage;
    start->setTitle("Lintara Synchronization Overview");
    auto *text = new QLabel(
        "Synchronization in Lintara differs from Corvane.  In Lintara, a replica is just a normal copy of a Lintara "
        "case file.  Lintara can synchronize any two cases.  This wizard will assist you in creating a replica file.  "
        "It provides options to save the new replica to a file or email it.  It can also reduce the size of the "
        "replica file by deleting the word index and/or compressing (zipping) the file.  If you choose to delete the "
        "word index, you will be able to rebuild it within Lintara.");
    text->setWordWrap(true);
    (new QVBoxLayout(start))->addWidget(text);
    addPage(start);

    auto *output = new TOutputPage(RadioGroup_Options);
    output->setTitle("Select Replica Output Options");
    auto *box = new QGroupBox("Options:");
    auto *grid = new QGridLayout(box);
    RadioGroup_Options = new QButtonGroup(this);
    const char *captions[4] = {"&1.  Save to a file", "&2.  Save to a file (zipped)", "&3.  Attach to an email",
                               "&4.  Attach to an email (zipped)"};
    for (int i = 0; i < 4; ++i) {
        RadioButton_Options[i] = new QRadioButton(captions[i]);
        // The ids start at 1, so 0 stays free for "none" in SelectedOption.
        RadioGroup_Options->addButton(RadioButton_Options[i], i + 1);
        // Row i % 2 and column i / 2 put options 1 and 2 in the first column and options 3 and 4
        // in the second; for example, i = 3 lands at row 1, column 1.
        grid->addWidget(RadioButton_Options[i], i % 2, i / 2);
    }
    CheckBox_DeleteWordIndex = new QCheckBox("&Delete word index in order to reduce the replica's file size");
    CheckBox_DeleteWordIndex->setChecked(true);
    auto *layout = new QVBoxLayout(output);
    layout->addWidget(box);
    layout->addWidget(CheckBox_DeleteWordIndex);
    addPage(output);

    connect(RadioGroup_Options, &QButtonGroup::idClicked, output, [output] { output->Changed(); });
    connect(CheckBox_DeleteWordIndex, &QCheckBox::clicked, this, [this] { m_replica.DeleteWordIndexClicked(); });
}

int TForm_CreateReplica::SelectedOption() const
{
    // checkedId() of -1 with nothing checked becomes 0.
    return std::max(0, RadioGroup_Options->checkedId());
}

bool TForm_CreateReplica::validateCurrentPage()
{
    // Finish runs the work; a failure keeps the wizard open for another choice.
    if (currentId() == pageIds().last())
        return m_replica.Finish(static_cast<TReplicaOutput>(SelectedOption()), CheckBox_DeleteWordIndex->isChecked());
    return QWizard::validateCurrentPage();
}

void CreateReplica(const std::string &caseFile, QWidget *parent)
{
    TCaseReplica replica(caseFile);
    // When Start fails, the wizard is never shown.
    if (!replica.Start())
        return;
    TForm_CreateReplica wizard(replica, parent);
    wizard.exec();
}

} // namespace lintara
