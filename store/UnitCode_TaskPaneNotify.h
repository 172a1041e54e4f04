// Task-pane notifications: a broadcast registry in the core that the panes of
// the application subscribe to. Sent synchronously, in pane-list order (sorted
// by caption, ignoring case).
#pragma once

#include <string>
#include <vector>

namespace lintara {

inline constexpr int WM_USER_BASE = 1024;
inline constexpr int UM_CASECLOSING = WM_USER_BASE + 1;
inline constexpr int UM_CASECLOSED = WM_USER_BASE + 2;
inline constexpr int UM_CASEOPENING = WM_USER_BASE + 3;
inline constexpr int UM_CASEOPENED = WM_USER_BASE + 4;
inline constexpr int UM_TRANSCRIPTSCHANGED = WM_USER_BASE + 5; // 1029
inline constexpr int UM_WORDLISTCHANGED = WM_USER_BASE + 6;    // 1030
inline constexpr int UM_CASEUPDATED = WM_USER_BASE + 10;       // 1034

class ITaskPaneListener {
public:
    virtual ~ITaskPaneListener() = default;
    virtual std::string PaneCaption() const = 0;
    virtual void TaskPaneNotify(int message) = 0;
};

void RegisterTaskPane(ITaskPaneListener *pane);
void UnregisterTaskPane(ITaskPaneListener *pane);
void NotifyTaskPanes(int message);
int TaskPaneCount();
// The registered panes in list order.
std::vector<ITaskPaneListener *> TaskPanes();

} // namespace lintara
