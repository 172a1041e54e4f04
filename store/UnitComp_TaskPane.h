// Task panes: windows shown one at a time in the main window's task pane area
// (the start pane, the word search pane, the search results pane). They learn
// of case changes through the task-pane notifications and are shown and hidden
// only through the one task pane host. Kept beside the notifications so that
// each subsystem's pane can derive from it.
#pragma once

#include "store/UnitCode_TaskPaneNotify.h"

#include <QWidget>

#include <string>

namespace lintara {

class TTaskPane;
class TlnFormBehaviour;

class ITaskPaneHost {
public:
    virtual ~ITaskPaneHost() = default;
    virtual TTaskPane *GetActivePane() = 0;
    // None hides the task pane area.
    virtual void ShowTaskPane(TTaskPane *pane) = 0;
    virtual QWidget *GetPaneParent() = 0;
};

// The one host (the main window), or none.
void RegisterHost(ITaskPaneHost *host);
ITaskPaneHost *TaskPaneHost();

class TTaskPane : public QWidget, public ITaskPaneListener {
public:
    explicit TTaskPane(const QString &caption, QWidget *parent = nullptr);
    ~TTaskPane() override;

    QString Caption() const { return windowTitle(); }
    std::string PaneCaption() const override { return windowTitle().toStdString(); }
    void TaskPaneNotify(int message) override { (void)message; }

    bool PaneShown() const { return m_shown; }
    void SetPaneShown(bool shown);
    // Asks the host to show no pane, when this is the pane shown.
    void StepAside();

    // Runs when the pane is shown again while already current, and after showing.
    virtual void Activate() {}

    // The caption the task header takes while this pane is shown.
    static QString HeaderCaption(const QString &caption) { return ' ' + caption; }

protected:
    virtual void DoShowPane();
    virtual void DoHidePane();
    bool event(QEvent *e) override;

private:
    bool m_shown = false;
    TlnFormBehaviour *m_lnForm;
};

// Disabled while no case is open.
class TCaseTaskPane : public TTaskPane {
public:
    explicit TCaseTaskPane(const QString &caption, QWidget *parent = nullptr);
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

// The registered panes, in list order (by caption, ignoring case).
std::vector<TTaskPane *> TaskPaneList();

} // namespace lintara
