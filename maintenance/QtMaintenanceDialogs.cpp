#include "maintenance/QtMaintenanceDialogs.h"

#include "maintenance/UnitForm_CaseCompaction.h"

#include <QApplication>

namespace lintara {

bool TQtMaintenanceDialogs::ShowCaseOptimizer(TCaseOptimizer &optimizer)
{
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent && m_mainWindow)
        parent = m_mainWindow();
    // Centred on its parent, which is the main window when the command came from it.
    TForm_CaseCompaction form(optimizer, parent);
    return form.exec() == QDialog::Accepted;
}

} // namespace lintara
