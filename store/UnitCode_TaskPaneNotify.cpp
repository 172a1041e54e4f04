/*
 * Keeps one process-wide list of task-pane listeners, re-sorted by caption on each registration,
 * and sends integer messages to them in that order. NotifyTaskPanes walks a snapshot but re-checks
 * the live list before each call, so a pane removed by an earlier pane's handler is skipped.
 */
#include "store/UnitCode_TaskPaneNotify.h"

#include "platform/UnitCode_StringUtils.h"

#include <algorithm>
#include <vector>

namespace lintara {

namespace {
std::vector<ITaskPaneListener *> &Panes()
{
    static std::vector<ITaskPaneListener *> panes;
    return panes;
}
} // namespace

void RegisterTaskPane(ITaskPaneListener *pane)
{
    auto &panes = Panes();
    panes.push_back(pane);
    // stable_sort keeps panes with equal captions in the order they registered.
    std::stable_sort(panes.begin(), panes.end(), [](ITaskPaneListener *a, ITaskPaneListener *b) {
        return CompareTextAscii(a->PaneCaption(), b->PaneCaption()) < 0;
    });
}

void UnregisterTaskPane(ITaskPaneListener *pane)
{
    auto &panes = Panes();
    panes.erase(std::remove(panes.begin(), panes.end(), pane), panes.end());
}

void NotifyTaskPanes(int message)
{
    // A pane may unregister while being notified: walk a copy.
    auto panes = Panes();
    for (auto *p : panes) {
        auto &live = Panes();
        if (std::find(live.begin(), live.end(), p) != live.end())
            p->TaskPaneNotify(message);
    }
}

std::vector<ITaskPaneListener *> TaskPanes()
{
    return Panes();
}

int TaskPaneCount()
{
    return static_cast<int>(Panes().size());
}

} // namespace lintara
