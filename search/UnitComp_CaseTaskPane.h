// The task panes that follow the open case: they hear of its changes through
// the task-pane notifications (store/UnitCode_TaskPaneNotify), which they
// subscribe to while they exist.
#pragma once

#include "platform/UnitComp_TaskPane.h"
#include "store/UnitCode_TaskPaneNotify.h"

#include <string>

namespace lintara {

// Disabled while no case is open.
class TCaseTaskPane : public TTaskPane, public ITaskPaneListener {
public:
    explicit TCaseTaskPane(const QString &caption, QWidget *parent = nullptr);
    ~TCaseTaskPane() override;

    std::string PaneCaption() const override { return Caption().toStdString(); }
    void TaskPaneNotify(int message) override;

protected:
    bool m_reshow = false;
};

// Steps aside while the transcript list changes and comes back after the change.
class TTranscriptListTaskPane : public TCaseTaskPane {
public:
    using TCaseTaskPane::TCaseTaskPane;
    void TaskPaneNotify(int message) override;

protected:
    void DoShowPane() override;
};

} // namespace lintara
