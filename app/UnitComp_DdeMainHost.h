// The request channel's view of the application until the case window and the
// transcript window take over their parts: cases open through the main
// window's DoOpenCase, the item list comes from the open case's transcript
// list, and selecting lines goes to a handler the transcript window installs.
#pragma once

#include "app/UnitCode_DdeService.h"

#include <functional>

namespace lintara {

class TForm_Main;

class TDdeMainHost : public IDdeServiceHost {
public:
    explicit TDdeMainHost(TForm_Main &mainForm) : m_mainForm(mainForm) {}

    // Installed by the windows that show transcripts; without them a known
    // transcript is accepted and nothing is selected.
    std::function<bool(int transcriptID)> OnSelectTranscript;
    std::function<void(int pageStart, int lineStart, int lineEnd, int pageEnd)> OnSelectPageLines;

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
