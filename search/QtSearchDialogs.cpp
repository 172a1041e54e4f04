#include "search/QtSearchDialogs.h"

#include "search/UnitForm_AdvancedSearch.h"

#include <QApplication>
#include <QTimer>

namespace lintara {

bool TQtSearchDialogs::ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria)
{
    QWidget *parent = QApplication::activeModalWidget();
    if (!parent && m_mainWindow)
        parent = m_mainWindow();
    TForm_AdvancedSearch form(parent, setup);
    form.Lists() = criteria;
    // A posted message: it runs after the dialog has closed and the command returned.
    auto post = m_postToMainWindow;
    form.PostToMainWindow = [post](int message) {
        if (post)
            QTimer::singleShot(0, QApplication::instance(), [post, message] { post(message); });
    };
    if (form.exec() != QDialog::Accepted)
        return false;
    criteria = form.Lists();
    return true;
}

} // namespace lintara
