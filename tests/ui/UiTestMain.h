// The main of a widget test executable, and helpers to answer modal dialogs.
// Include it from exactly one file of the executable.
#pragma once

#include "maintenance/UnitCode_Services.h"

#include <QApplication>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

namespace lintara::test {

// Runs each action on the next modal dialog that comes up, in order, while
// the driver lives (polled from the event loop, so it also works inside the
// dialog's own exec()). Each action must close its dialog.
class TModalDriver {
public:
    using TAction = std::function<void(QWidget *)>;
    explicit TModalDriver(TAction action) : TModalDriver(std::vector<TAction>{std::move(action)}) {}
    explicit TModalDriver(std::vector<TAction> actions) : m_actions(std::move(actions))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w || !w->isVisible() || w == m_last.data())
                return;
            m_last = w;
            size_t i = m_next++;
            if (m_next == m_actions.size())
                m_timer.stop();
            m_actions[i](w);
        });
        m_timer.start(5);
    }
    TModalDriver(const TModalDriver &) = delete;
    TModalDriver &operator=(const TModalDriver &) = delete;
    bool Done() const { return m_next == m_actions.size(); }
    int Handled() const { return static_cast<int>(m_next); }

private:
    std::vector<TAction> m_actions;
    QTimer m_timer;
    QPointer<QWidget> m_last;
    size_t m_next = 0;
};

} // namespace lintara::test

int main(int argc, char **argv)
{
    // Discovery runs the executable outside ctest's environment too.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    lintara::InstallServices();
    ::testing::InitGoogleTest(&argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // ctest runs test processes side by side: each keeps its settings apart.
    char settingsDir[] = "/tmp/lintara-uitest-XXXXXX";
    const bool ownSettings = mkdtemp(settingsDir) != nullptr;
    if (ownSettings)
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, QString::fromLocal8Bit(settingsDir));
    int result;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (ownSettings)
        std::filesystem::remove_all(settingsDir);
    return result;
}
