#include "corvane/UnitForm_CvRecord.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lintara {

TForm_CvRecord::TForm_CvRecord(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_CvRecord"));
    auto *layout = new QVBoxLayout(this);
    m_fields = new QFormLayout;
    layout->addLayout(m_fields);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, 300);
}

void TForm_CvRecord::ShowRecord(const TCvRecord &record)
{
    setWindowTitle(record.RecordKind == kCvRecordFact ? tr("Corvane - Fact %1").arg(record.RecordNumber)
                                                      : tr("Corvane - Source %1").arg(record.RecordNumber));
    while (m_fields->rowCount() > 0)
        m_fields->removeRow(0);
    for (const auto &[caption, value] : record.Fields) {
        auto *text = new QPlainTextEdit(QString::fromStdString(value), this);
        text->setReadOnly(true);
        text->setObjectName(QString::fromStdString(caption));
        text->setMaximumHeight(value.find('\n') == std::string::npos ? 32 : 120);
        m_fields->addRow(QString::fromStdString(caption) + QLatin1Char(':'), text);
    }
}

QString TForm_CvRecord::FieldText(const QString &caption) const
{
    for (int row = 0; row < m_fields->rowCount(); ++row) {
        auto *label = qobject_cast<QLabel *>(m_fields->itemAt(row, QFormLayout::LabelRole)->widget());
        auto *text = qobject_cast<QPlainTextEdit *>(m_fields->itemAt(row, QFormLayout::FieldRole)->widget());
        if (label && text && label->text() == caption + QLatin1Char(':'))
            return text->toPlainText();
    }
    return {};
}

} // namespace lintara
