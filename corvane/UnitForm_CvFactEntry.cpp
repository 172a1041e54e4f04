#include "corvane/UnitForm_CvFactEntry.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintara {

TForm_CvFactEntry::TForm_CvFactEntry(const TCvFactEntry &entry, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_CvFactEntry"));
    setWindowTitle(entry.Update ? tr("Corvane - Update Fact") : tr("Corvane - New Fact"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    Label_Object = new QLabel(QString::fromStdString(entry.LinkedObjectName), this);
    form->addRow(tr("Linked to:"), Label_Object);
    Memo_FactText = new QPlainTextEdit(QString::fromStdString(entry.FactText), this);
    Memo_FactText->setReadOnly(true);
    Memo_FactText->setLineWrapMode(QPlainTextEdit::NoWrap);
    form->addRow(tr("Fact text:"), Memo_FactText);
    Label_Source = new QLabel(QString::fromStdString(entry.Source), this);
    Label_Source->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(tr("Source(s):"), Label_Source);
    layout->addLayout(form);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Save)->setText(entry.Update ? tr("Update Fact") : tr("Save Fact"));
    Buttons->button(QDialogButtonBox::Save)->setDefault(true);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);
    resize(560, 320);
}

} // namespace lintara
