#include "app/UnitComp_DdeMainHost.h"

#include "app/UnitForm_Main.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QCoreApplication>

namespace lintara {

void TDdeMainHost::RestoreAndBringToFront()
{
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
    return IsCaseOpen() ? DataModule_Lintara->CaseID() : 0;
}

void TDdeMainHost::DoOpenCase(const std::string &fileName)
{
    m_mainForm.DoOpenCase(fileName);
}

bool TDdeMainHost::SelectTranscript(int transcriptID)
{
    if (OnSelectTranscript)
        return OnSelectTranscript(transcriptID);
    return IsCaseOpen() && DataModule_Lintara->TranscriptList().FindByID(transcriptID) != nullptr;
}

void TDdeMainHost::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TDdeMainHost::SelectPageLines(int pageStart, int lineStart, int lineEnd, int pageEnd)
{
    if (OnSelectPageLines)
        OnSelectPageLines(pageStart, lineStart, lineEnd, pageEnd);
}

std::vector<std::string> TDdeMainHost::ItemList() const
{
    if (!IsCaseOpen())
        return {};
    // Another user may have changed the transcripts since the list was loaded.
    if (DataModule_Lintara->TranscriptList().NeedsRefresh())
        DataModule_Lintara->ReloadLists();
    return BuildItemList(DataModule_Lintara->TranscriptList());
}

} // namespace lintara
