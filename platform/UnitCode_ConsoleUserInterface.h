// The command-line tool's user interface: messages go to standard error,
// questions are answered from a fixed policy, progress is printed when asked.
#pragma once

#include "platform/UnitCode_StatusForm.h"

#include <cstdio>
#include <map>

namespace lintara {

class TConsoleUserInterface : public IUserInterface {
public:
    enum class TAnswerPolicy { DefaultButton, Yes, No };

    TConsoleUserInterface() = default;

    void SetAnswerPolicy(TAnswerPolicy policy) { m_policy = policy; }
    void SetShowProgress(bool show) { m_showProgress = show; }
    // When set, messages are collected instead of printed (the tool prints them itself).
    void SetQuiet(bool quiet) { m_quiet = quiet; }
    const std::vector<std::string> &Messages() const { return m_messages; }

    TMsgResult ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons, int defaultButton) override;
    void ShowQueryErrorBox(const std::string &text) override;
    std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled) override;
    std::vector<std::string> PromptForFileName(const TFileDialogOptions &options) override;
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &value) override;
    std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &folder) override;
    void ProcessMessages() override {}
    void SetWaitCursor(bool) override {}

private:
    TAnswerPolicy m_policy = TAnswerPolicy::DefaultButton;
    bool m_showProgress = false;
    bool m_quiet = false;
    FILE *m_out = stderr;
    std::vector<std::string> m_messages;
};

} // namespace lintara
