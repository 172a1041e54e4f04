// The application's search dialogs, registered with the user interface at
// start-up so that the search engine shows them.
#pragma once

#include "search/UnitCode_SearchDialogs.h"

#include <functional>

class QWidget;

namespace lintara {

class TQtSearchDialogs : public ISearchDialogs {
public:
    // mainWindow answers the dialog's parent; postToMainWindow delivers a
    // message to the main window once the dialog has closed.
    TQtSearchDialogs(std::function<QWidget *()> mainWindow, std::function<void(int message)> postToMainWindow)
        : m_mainWindow(std::move(mainWindow)), m_postToMainWindow(std::move(postToMainWindow))
    {}

    bool ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria) override;

private:
    std::function<QWidget *()> m_mainWindow;
    std::function<void(int message)> m_postToMainWindow;
};

} // namespace lintara
