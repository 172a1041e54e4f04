// The request channel's view of the application: cases open through the main
// window's DoOpenCase, the case window selects the transcript, the transcript
// window selects the lines, and the item list is the main window's.
#pragma once

#include "app/UnitCode_DdeService.h"

namespace lintara {

class TForm_Main;

class TDdeMainHost : public IDdeServiceHost {
public:
    explicit TDdeMainHost(TForm_Main &mainForm) : m_mainForm(mainForm) {}

    void RestoreAndBringToFront() override;
    bool IsCaseOpen() const override;
    int OpenCaseID() const override;
    void DoOpenCase(const std::string &fileName) override;
    bool SelectTranscript(int transcriptID) override;
    void ProcessMessages() override;
    void SelectPageLines(int pageStart, int lineStart, int lineEnd, int pageEnd) override;
    std::vector<std::string> ItemList() const override;

private:
    TForm_Main &m_mainForm;
};

} // namespace lintara
