// The user interface of the tests: records every message and answers from a
// queue, so a test can assert the exact text a workflow showed.
#pragma once

#include "platform/UnitCode_StatusForm.h"

#include <deque>
#include <functional>

namespace lintara {

struct TRecordedMessage {
    std::string Text;
    TMsgIcon Icon;
    TMsgButtons Buttons;
    int DefaultButton;
    bool QueryErrorBox = false; // the query component's "Error" box
};

class TScriptedUserInterface : public IUserInterface {
public:
    TScriptedUserInterface();
    ~TScriptedUserInterface() override;

    // Answers for the next message boxes, in order; when empty, the default button answers.
    void QueueAnswer(TMsgResult answer) { m_answers.push_back(answer); }
    void QueueFileNames(std::vector<std::string> names) { m_fileNames.push_back(std::move(names)); }
    void QueueInput(std::optional<std::string> value) { m_inputs.push_back(std::move(value)); }
    // The status forms made from now on press Cancel after this many steps (-1: never).
    void SetCancelAfterSteps(int steps) { m_cancelAfterSteps = steps; }

    const std::vector<TRecordedMessage> &Messages() const { return m_messages; }
    // The options of the last file dialog asked for.
    const TFileDialogOptions &LastFileDialog() const { return m_lastFileDialog; }
    std::string LastMessage() const { return m_messages.empty() ? std::string() : m_messages.back().Text; }
    void ClearMessages() { m_messages.clear(); }
    // Every status text any status form showed, in order.
    const std::vector<std::string> &StatusTexts() const { return m_statusTexts; }
    int StatusFormsCreated() const { return m_statusForms; }

    TMsgResult ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons, int defaultButton) override;
    void ShowQueryErrorBox(const std::string &text) override;
    std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled) override;
    std::vector<std::string> PromptForFileName(const TFileDialogOptions &options) override;
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &value) override;
    std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &folder) override;
    void ProcessMessages() override { ++m_processMessages; }

    void SetWaitCursor(bool on) override { m_waitCursor = on; }

    void RecordStatusText(const std::string &text) { m_statusTexts.push_back(text); }

private:
    IUserInterface *m_previous;
    std::deque<TMsgResult> m_answers;
    std::deque<std::vector<std::string>> m_fileNames;
    std::deque<std::optional<std::string>> m_inputs;
    std::vector<TRecordedMessage> m_messages;
    TFileDialogOptions m_lastFileDialog;
    std::vector<std::string> m_statusTexts;
    int m_cancelAfterSteps = -1;
    int m_statusForms = 0;
    int m_processMessages = 0;
    bool m_waitCursor = false;
};

} // namespace lintara
