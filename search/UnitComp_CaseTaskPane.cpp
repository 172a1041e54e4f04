#include "search/UnitComp_CaseTaskPane.h"

namespace lintara {

TCaseTaskPane::TCaseTaskPane(const QString &caption, QWidget *parent) : TTaskPane(caption, parent)
{
    setEnabled(false);
    RegisterTaskPane(this);
}

TCaseTaskPane::~TCaseTaskPane()
{
    UnregisterTaskPane(this);
}

void TCaseTaskPane::TaskPaneNotify(int message)
{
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
        if (PaneShown())
            m_reshow = true;
        StepAside();
        break;
    case UM_CASEUPDATED:
        if (m_reshow && TaskPaneHost())
            TaskPaneHost()->ShowTaskPane(this);
        break;
    default:
        TCaseTaskPane::TaskPaneNotify(message);
    }
}

void TTranscriptListTaskPane::DoShowPane()
{
    TCaseTaskPane::DoShowPane();
    m_reshow = false;
}

} // namespace lintara
