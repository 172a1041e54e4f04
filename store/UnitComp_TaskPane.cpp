/*
 * Keeps one global task pane host and gives panes their shared show, hide and notification
 * behaviour. A pane is built hidden and joins the task-pane listener list. If it has no parent and
 * a host is registered, it is placed under the host's pane parent. All showing and hiding goes
 * through SetPaneShown into the virtual DoShowPane and DoHidePane. Case panes are enabled only
 * while a case is open, and the transcript-list pane steps aside during list changes and can come
 * back afterwards.
 */
#include "store/UnitComp_TaskPane.h"

#include "platform/UnitForm_lnForm.h"

#include <QEvent>

namespace lintara {

namespace {
// Null until RegisterHost runs, so every use below checks it first.
ITaskPaneHost *g_host = nullptr;
}

void RegisterHost(ITaskPaneHost *host)
{
    g_host = host;
}

ITaskPaneHost *TaskPaneHost()
{
    return g_host;
}

TTaskPane::TTaskPane(const QString &caption, QWidget *parent) : QWidget(parent)
{
    setWindowTitle(caption);
    m_lnForm = new TlnFormBehaviour(this);
    // A pane built before the host is registered is not adopted here and stays parentless.
    if (g_host && !parent)
        setParent(g_host->GetPaneParent());
    hide();
    RegisterTaskPane(this);
}

TTaskPane::~TTaskPane()
{
    UnregisterTaskPane(this);
    // When the shown pane is destroyed, the host is asked to show no pane at all.
    if (g_host && g_host->GetActivePane() == this)
        g_host->ShowTaskPane(nullptr);
}

void TTaskPane::SetPaneShown(bool shown)
{
    // Calls that repeat the current state do nothing, so the DoShowPane overrides run only on a
    // real change.
    if (shown == m_shown)
        return;
    if (shown)
        DoShowPane();
    else
        DoHidePane();
}

void TTaskPane::DoShowPane()
{
    m_shown = true;
    show();
}

void TTaskPane::DoHidePane()
{
    m_shown = false;
    hide();
}

void TTaskPane::StepAside()
{
    if (g_host && m_shown)
        g_host->ShowTaskPane(nullptr);
}

bool TTaskPane::event(QEvent *e)
{
    // Help requests sent to a pane are ignored.
    if (e->type() == QEvent::WhatsThis || e->type() == QEvent::QueryWhatsThis) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

TCaseTaskPane::TCaseTaskPane(const QString &caption, QWidget *parent) : TTaskPane(caption, parent)
{
    setEnabled(false);
}

void TCaseTaskPane::TaskPaneNotify(int message)
{
    // Steps aside before disabling and drops any pending reshow, so the pane cannot come back at
    // the next case's update.
    if (message == UM_CASECLOSING) {
        StepAside();
        setEnabled(false);
        m_reshow = false;
    } else if (message == UM_CASEOPENED) {
        setEnabled(true);
    }
}

void TTranscriptListTaskPane::TaskPaneNotify(int message)
{
    switch (message) {
    case UM_TRANSCRIPTSCHANGED:
    case UM_WORDLISTCHANGED:
        // This is checked before StepAside, because StepAside asks the host to show no pane.
        if (PaneShown())
            m_reshow = true;
        StepAside();
        break;
    case UM_CASEUPDATED:
        // The host shows the pane, and the flag is cleared in DoShowPane below, not here.
        if (m_reshow && TaskPaneHost())
            TaskPaneHost()->ShowTaskPane(this);
        break;
    default:
        // Case open and close are handled by the base pane.
        TCaseTaskPane::TaskPaneNotify(message);
    }
}

void TTranscriptListTaskPane::DoShowPane()
{
    TCaseTaskPane::DoShowPane();
    m_reshow = false;
}

std::vector<TTaskPane *> TaskPaneList()
{
    std::vector<TTaskPane *> out;
    // Only the listeners that are task panes are kept, in the order TaskPanes gives them.
    for (ITaskPaneListener *l : TaskPanes())
        if (auto *p = dynamic_cast<TTaskPane *>(l))
            out.push_back(p);
    return out;
}

} // namespace lintara
