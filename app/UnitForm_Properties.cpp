/*
 * Shows one transcript's ID, name and signature in three read-only boxes, read once from the open
 * case while the dialog is built. If no case is open, or no row has that ID, the boxes stay empty.
 */
#include "app/UnitForm_Properties.h"

#include "store/UnitDataModule_Lintara.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintara {

TForm_Properties::TForm_Properties(int transcriptID, QWidget *parent) : TlnForm(parent)
{
    setObjectName("Form_Properties");
    setWindowTitle(QStringLiteral("Properties"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Makes a read-only box, stores it in the member passed by reference and returns it for the
    // form row.
    auto field = [this](QLineEdit *&edit) {
        edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setMinimumWidth(320);
        return edit;
    };
    form->addRow(QStringLiteral("Transcript ID:"), field(Edit_TranscriptID));
    form->addRow(QStringLiteral("Name:"), field(Edit_Name));
    form->addRow(QStringLiteral("Signature:"), field(Edit_Signature));
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_Close = new QPushButton(QStringLiteral("&Close"), this);
    Button_Close->setDefault(true);
    // Close ends the dialog by rejecting it, since there is nothing to accept.
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button_Close);
    layout->addLayout(buttons);

    if (DataModule_Lintara && DataModule_Lintara->IsCaseOpen()) {
        auto query = DataModule_Lintara->NewReadOnlyQuery();
        // The ID is bound as the :TranscriptID parameter instead of being written into the SQL
        // text.
        query->SetSQL(
            {"Select TranscriptID, Name, Signature", "From Transcript", "Where TranscriptID = :TranscriptID"});
        query->SetParam("TranscriptID", transcriptID);
        query->Open();
        // Only the first row is read; no match leaves the boxes empty.
        if (!query->Eof()) {
            Edit_TranscriptID->setText(QString::number(query->FieldByName("TranscriptID").AsInteger()));
            Edit_Name->setText(QString::fromStdString(query->FieldByName("Name").AsString()));
            Edit_Signature->setText(QString::fromStdString(query->FieldByName("Signature").AsString()));
        }
        query->Close();
    }
}

} // namespace lintara
