#include "corvane/UnitForm_CvDialogs.h"

#include "corvane/UnitForm_CvFactEntry.h"
#include "corvane/UnitForm_CvRecord.h"

#include <QApplication>

namespace lintara {

TQtCorvaneDialogs::TQtCorvaneDialogs() = default;

TQtCorvaneDialogs::~TQtCorvaneDialogs()
{
    delete m_main;
}

bool TQtCorvaneDialogs::ConfirmFact(const TCvFactEntry &entry)
{
    TForm_CvFactEntry form(entry, QApplication::activeWindow());
    return form.exec() == QDialog::Accepted;
}

void TQtCorvaneDialogs::ShowRecordDetail(const TCvRecord &record)
{
    TForm_CvRecord form(QApplication::activeWindow());
    form.ShowRecord(record);
    form.exec();
}

void TQtCorvaneDialogs::ShowRecord(const TCvRecord &record)
{
    // Corvane is another application: its window has no owner here.
    if (!m_main) {
        m_main = new TForm_CvRecord(nullptr);
        m_main->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_main->ShowRecord(record);
    m_main->show();
}

void TQtCorvaneDialogs::BringToForeground()
{
    if (!m_main)
        return;
    m_main->show();
    m_main->raise();
    m_main->activateWindow();
}

} // namespace lintara
