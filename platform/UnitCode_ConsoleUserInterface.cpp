/*
 * Implements the command-line tool's user interface without asking anyone anything. Message boxes
 * add their text to Messages, print it unless quiet, and answer from the fixed policy or the
 * default button. Query errors are recorded the same way and printed with an "Error:" prefix.
 * File, input and folder prompts return nothing. Progress forms print one line to the same stream
 * that each refresh overwrites in place, and Hide ends that line.
 */
#include "platform/UnitCode_ConsoleUserInterface.h"

namespace lintara {

namespace {

class TConsoleStatusForm : public TStatusFormBase {
public:
    TConsoleStatusForm(FILE *out, bool show, std::string caption)
        : m_out(out), m_show(show), m_caption(std::move(caption))
    {}
    void Show() override {}
    void Hide() override
    {
        if (m_show && m_printed)
            std::fputc('\n', m_out);
    }

protected:
    void Refresh() override
    {
        if (!m_show)
            return;
        // The product is taken in 64 bits so that 100 times a large position cannot overflow an
        // int; for example position 3 of 8 gives 37. A zero or negative maximum gives 0, and a
        // position past the maximum is capped at 100 below.
        int pct = Max() > 0 ? static_cast<int>(100LL * Position() / Max()) : 0;
        if (pct > 100)
            pct = 100;
        // The line is redrawn only when the percentage or the text changes, so frequent updates
        // with no visible change write nothing.
        if (pct == m_lastPct && StatusText() == m_lastText)
            return;
        m_lastPct = pct;
        m_lastText = StatusText();
        // The carriage return goes back to the start of the line, so each update overwrites the
        // previous one. m_printed lets Hide add the closing newline only when a line was actually
        // started.
        std::fprintf(m_out, "\r%s: %s %3d%%", m_caption.c_str(), StatusText().c_str(), pct);
        std::fflush(m_out);
        m_printed = true;
    }
    bool AskCancel(const std::string &) override { return false; }

private:
    FILE *m_out;
    bool m_show;
    std::string m_caption;
    int m_lastPct = -1;
    std::string m_lastText;
    bool m_printed = false;
};

} // namespace

TMsgResult TConsoleUserInterface::ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons,
                                                 int defaultButton)
{
    (void)icon;
    m_messages.push_back(text);
    if (!m_quiet)
        std::fprintf(m_out, "%s\n", text.c_str());
    auto set = ButtonsOf(buttons);
    auto has = [&](TMsgResult r) {
        for (auto b : set)
            if (b == r)
                return true;
        return false;
    };
    // A policy answer is given only when the box offers that button. For example, the Yes policy
    // on a box without Yes falls through to the default button.
    if (m_policy == TAnswerPolicy::Yes && has(TMsgResult::Yes))
        return TMsgResult::Yes;
    if (m_policy == TAnswerPolicy::No && has(TMsgResult::No))
        return TMsgResult::No;
    // A default index outside the button list falls back to the first button.
    if (defaultButton < 0 || defaultButton >= static_cast<int>(set.size()))
        defaultButton = 0;
    return set[static_cast<size_t>(defaultButton)];
}

void TConsoleUserInterface::ShowQueryErrorBox(const std::string &text)
{
    m_messages.push_back(text);
    if (!m_quiet)
        std::fprintf(m_out, "Error: %s\n", text.c_str());
}

std::unique_ptr<IStatusForm> TConsoleUserInterface::CreateStatusForm(const std::string &caption, bool)
{
    return std::make_unique<TConsoleStatusForm>(m_out, m_showProgress, caption);
}

std::vector<std::string> TConsoleUserInterface::PromptForFileName(const TFileDialogOptions &)
{
    return {};
}

std::optional<std::string> TConsoleUserInterface::InputBox(const std::string &, const std::string &,
                                                           const std::string &)
{
    return std::nullopt;
}

std::optional<std::string> TConsoleUserInterface::BrowseForFolder(const std::string &, const std::string &)
{
    return std::nullopt;
}

} // namespace lintara
