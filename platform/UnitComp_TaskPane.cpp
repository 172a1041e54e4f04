/*
 * Keeps a registry of every existing task pane, sorted by caption, and a single host pointer
 * through which panes ask to be shown or hidden. Each pane adds itself to the registry when built
 * and removes itself when destroyed, telling the host to show none if it was the active one.
 */
#include "platform/UnitComp_TaskPane.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitForm_lnForm.h"

#include <QEvent>

#include <algorithm>

namespace lintara {

namespace {

ITaskPaneHost *g_host = nullptr;

// Every pane, sorted by caption as each is made.
std::vector<TTaskPane *> &Panes()
{
    static std::vector<TTaskPane *> panes;
    return panes;
}

} // namespace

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
    // Without a parent of its own, the pane goes into the host's pane area; one made before
    // RegisterHost stays parentless.
    if (g_host && !parent)
        setParent(g_host->GetPaneParent());
    hide();
    auto &panes = Panes();
    panes.push_back(this);
    // Stable, so panes with equal captions keep the order they were made in.
    std::stable_sort(panes.begin(), panes.end(), [](TTaskPane *a, TTaskPane *b) {
        return CompareTextAscii(a->Caption().toStdString(), b->Caption().toStdString()) < 0;
    });
}

TTaskPane::~TTaskPane()
{
    auto &panes = Panes();
    panes.erase(std::remove(panes.begin(), panes.end(), this), panes.end());
    if (g_host && g_host->GetActivePane() == this)
        g_host->ShowTaskPane(nullptr);
}

void TTaskPane::SetPaneShown(bool shown)
{
    // Repeating the current state calls neither hook.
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

std::vector<TTaskPane *> TaskPaneList()
{
    // Returned as a copy.
    return Panes();
}

} // namespace lintara
