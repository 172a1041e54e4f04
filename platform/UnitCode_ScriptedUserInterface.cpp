/*
 * Implements the test user interface, which takes over as the current interface for as long as it
 * lives. The constructor installs it and the destructor puts back the one it replaced, so
 * instances must be destroyed in the reverse order of their creation. Message boxes are recorded
 * and answered from the queued answers, or else by their default button. File names and inputs
 * come from their own queues. Status forms paint nothing: they send each status text back to this
 * recorder and can press Cancel after a set number of steps.
 */
#include "platform/UnitCode_ScriptedUserInterface.h"

namespace lintara {

namespace {

// A status form with no window. Text changes go to the owning interface, and it presses Cancel
// once its counted steps reach the number it was made with.
class TScriptedStatusForm : public TStatusFormBase {
public:
    TScriptedStatusForm(TScriptedUserInterface &ui, int cancelAfterSteps)
        : m_ui(ui), m_cancelAfterSteps(cancelAfterSteps)
    {}
    void Show() override {}
    void Hide() override {}
    void StepBy(int n) override
    {
        // The base rules run first, so position and refresh count behave as for a real form.
        // Example: made with 3, StepBy(2) then StepBy(1) reaches 3 and clicks Cancel; made with
        // -1, it never does.
        TStatusFormBase::StepBy(n);
        m_steps += n;
        if (m_cancelAfterSteps >= 0 && m_steps >= m_cancelAfterSteps)
            CancelClick();
    }

protected:
    void Refresh() override {}
    // Called only when the text really changed, because SetStatusText returns early on equal text,
    // so one form never records the same text twice in a row.
    void RepaintText() override { m_ui.RecordStatusText(StatusText()); }

private:
    TScriptedUserInterface &m_ui;
    int m_cancelAfterSteps;
    int m_steps = 0;
};

} // namespace

// The current interface is captured before this one replaces it, so the destructor can restore it.
TScriptedUserInterface::TScriptedUserInterface() : m_previous(CurrentUserInterface())
{
    SetUserInterface(this);
}

TScriptedUserInterface::~TScriptedUserInterface()
{
    SetUserInterface(m_previous);
}

TMsgResult TScriptedUserInterface::ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons,
                                                  int defaultButton)
{
    m_messages.push_back({text, icon, buttons, defaultButton, false});
    if (!m_answers.empty()) {
        TMsgResult r = m_answers.front();
        m_answers.pop_front();
        return r;
    }
    auto set = ButtonsOf(buttons);
    // A default button that is out of range answers with the first entry of ButtonsOf instead.
    // Example: two buttons with defaultButton 5 give the first of the two.
    if (defaultButton < 0 || defaultButton >= static_cast<int>(set.size()))
        defaultButton = 0;
    return set[static_cast<size_t>(defaultButton)];
}

void TScriptedUserInterface::ShowQueryErrorBox(const std::string &text)
{
    // Recorded as an Error message with Ok and flagged as the query box; it takes no queued
    // answer.
    m_messages.push_back({text, TMsgIcon::Error, TMsgButtons::Ok, 0, true});
}

std::unique_ptr<IStatusForm> TScriptedUserInterface::CreateStatusForm(const std::string &, bool)
{
    ++m_statusForms;
    return std::make_unique<TScriptedStatusForm>(*this, m_cancelAfterSteps);
}

std::vector<std::string> TScriptedUserInterface::PromptForFileName(const TFileDialogOptions &options)
{
    // The options are recorded even when nothing is queued, in which case the result is an empty
    // list.
    m_lastFileDialog = options;
    if (m_fileNames.empty())
        return {};
    auto r = m_fileNames.front();
    m_fileNames.pop_front();
    return r;
}

std::optional<std::string> TScriptedUserInterface::InputBox(const std::string &, const std::string &,
                                                            const std::string &)
{
    if (m_inputs.empty())
        return std::nullopt;
    auto r = m_inputs.front();
    m_inputs.pop_front();
    return r;
}

std::optional<std::string> TScriptedUserInterface::BrowseForFolder(const std::string &, const std::string &)
{
    // Nothing is queued for folders, so this always answers with no folder.
    return std::nullopt;
}

} // namespace lintara
