// Task panes: windows shown one at a time in the main window's task pane area
// (the start pane, the word search pane, the search results pane), shown and
// hidden only through the one task pane host. Kept beside the dialog base so
// that each subsystem's pane can derive from it; the panes that follow the
// open case are search/UnitComp_CaseTaskPane.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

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

class TTaskPane : public QWidget {
public:
    explicit TTaskPane(const QString &caption, QWidget *parent = nullptr);
    ~TTaskPane() override;

    QString Caption() const { return windowTitle(); }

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

// The panes that exist, in list order (by caption, ignoring case).
std::vector<TTaskPane *> TaskPaneList();

} // namespace lintara
