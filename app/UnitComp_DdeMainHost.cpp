/*
 * Answers outside requests through the main window and the open case: bringing the window forward,
 * opening a case, choosing a transcript and its lines, and listing items. IsCaseOpen guards each
 * case query, so these calls work with no data module or no case.
 */
#include "app/UnitComp_DdeMainHost.h"

#include "app/UnitForm_Main.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_Text.h"

#include <QCoreApplication>
#include <QTreeWidget>

namespace lintara {

void TDdeMainHost::RestoreAndBringToFront()
{
    // Only a minimized window is restored, so a maximized one stays maximized.
    if (m_mainForm.isMinimized())
        m_mainForm.showNormal();
    m_mainForm.raise();
    m_mainForm.activateWindow();
}

bool TDdeMainHost::IsCaseOpen() const
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen();
}

int TDdeMainHost::OpenCaseID() const
{
    // 0 stands for no open case.
    return IsCaseOpen() ? DataModule_Lintara->CaseID() : 0;
}

void TDdeMainHost::DoOpenCase(const std::string &fileName)
{
    m_mainForm.DoOpenCase(fileName);
}

bool TDdeMainHost::SelectTranscript(int transcriptID)
{
    if (!IsCaseOpen())
        return false;
    TForm_Case *caseWindow = m_mainForm.Form_Case;
    QTreeWidgetItem *node = caseWindow->FindTranscriptNode(transcriptID);
    if (!node)
        return false;
    // Selecting the node that is already shown would not load it again.
    if (caseWindow->Tree_Transcripts->currentItem() != node || !node->isSelected() ||
        caseWindow->ShownTranscriptID() != transcriptID)
        caseWindow->SelectTranscriptNode(node);
    return true;
}

void TDdeMainHost::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TDdeMainHost::SelectPageLines(int pageStart, int lineStart, int lineEnd, int pageEnd)
{
    TForm_Text *text = m_mainForm.Form_Text;
    // No text form means nothing is selected, and the call returns quietly.
    if (!text)
        return;
    text->SelectPageLines(pageStart, lineStart, pageEnd, lineEnd);
    text->FocusViewer();
}

std::vector<std::string> TDdeMainHost::ItemList() const
{
    if (!IsCaseOpen())
        return {};
    // Another user may have changed the transcripts since the list was loaded.
    if (DataModule_Lintara->TranscriptList().NeedsRefresh())
        DataModule_Lintara->ReloadLists();
    // Returns an empty list when no case is open.
    return m_mainForm.ItemList();
}

} // namespace lintara
