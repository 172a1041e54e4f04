/*
 * Builds the modal Qt Go To dialog and TQtViewerDialogs::ShowGoTo, the Qt form of
 * IViewerDialogs::ShowGoTo. The validator limits each field to 1 to 10 digits, and ParseField also
 * rejects 0 and anything above INT_MAX. The Go To button is enabled only while both fields parse,
 * and ShowGoTo reads them back only after the dialog is accepted.
 */
#include "viewer/UnitForm_GoTo.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <climits>

namespace lintara {

namespace {

// A whole number from 1 to 2147483647.
bool ParseField(const QLineEdit *edit, int &value)
{
    bool ok = false;
    // Parsed as a 64-bit number because ten digits can exceed int: "9999999999" parses but is then
    // rejected as larger than INT_MAX.
    const qlonglong v = edit->text().trimmed().toLongLong(&ok);
    if (!ok || v < 1 || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

TForm_GoTo::TForm_GoTo(QWidget *parent) : TlnForm(parent)
{
    setObjectName("Form_GoTo");
    setWindowTitle(tr("Go To"));
    auto *grid = new QGridLayout(this);
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,10}")), this);
    Edit_Page = new QLineEdit(this);
    Edit_Page->setObjectName("Edit_Page");
    Edit_Page->setValidator(digits);
    Edit_Line = new QLineEdit(this);
    Edit_Line->setObjectName("Edit_Line");
    Edit_Line->setValidator(digits);
    auto *pageLabel = new QLabel(tr("&Page #:"), this);
    pageLabel->setBuddy(Edit_Page);
    auto *lineLabel = new QLabel(tr("&Line #:"), this);
    lineLabel->setBuddy(Edit_Line);
    grid->addWidget(pageLabel, 0, 0);
    grid->addWidget(Edit_Page, 0, 1);
    grid->addWidget(lineLabel, 1, 0);
    grid->addWidget(Edit_Line, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_GoTo = new QPushButton(tr("&Go To"), this);
    Button_GoTo->setDefault(true);
    Button_Cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(Button_GoTo);
    buttons->addWidget(Button_Cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(Button_GoTo, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit_Page, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(Edit_Line, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    UpdateButtons();
}

void TForm_GoTo::SetPageLine(int pageNum, int lineNum)
{
    // Values below 1 are shown as 1, so the dialog opens with numbers ParseField accepts.
    Edit_Page->setText(QString::number(std::max(pageNum, 1)));
    Edit_Line->setText(QString::number(std::max(lineNum, 1)));
    Edit_Page->selectAll();
    Edit_Page->setFocus();
}

bool TForm_GoTo::GetPageLine(int &pageNum, int &lineNum) const
{
    int p = 0;
    int l = 0;
    if (!ParseField(Edit_Page, p) || !ParseField(Edit_Line, l))
        return false;
    pageNum = p;
    lineNum = l;
    return true;
}

void TForm_GoTo::UpdateButtons()
{
    int p = 0;
    int l = 0;
    // GetPageLine serves here as the validity check; the values it fills are thrown away.
    Button_GoTo->setEnabled(GetPageLine(p, l));
}

bool TQtViewerDialogs::ShowGoTo(int &pageNum, int &lineNum)
{
    TForm_GoTo form(QApplication::activeWindow());
    form.SetPageLine(pageNum, lineNum);
    // pageNum and lineNum keep their values unless the dialog was accepted and both fields parse.
    return form.exec() == QDialog::Accepted && form.GetPageLine(pageNum, lineNum);
}

} // namespace lintara
