// The application's maintenance windows, registered with the user interface at
// start-up so that the core maintenance operations show them.
#pragma once

#include "maintenance/UnitCode_CaseOptimizer.h"

#include <functional>

class QWidget;

namespace lintara {

class TQtMaintenanceDialogs : public ICaseOptimizerDialogs {
public:
    // mainWindow answers the windows' parent when no modal window is up.
    explicit TQtMaintenanceDialogs(std::function<QWidget *()> mainWindow) : m_mainWindow(std::move(mainWindow)) {}

    bool ShowCaseOptimizer(TCaseOptimizer &optimizer) override;

private:
    std::function<QWidget *()> m_mainWindow;
};

} // namespace lintara
