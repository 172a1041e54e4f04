/*
 * Throttles progress painting and handles cancelling. Steps collect in a pending count and move
 * into the position, with a repaint and a message pump, once they reach a hundredth of the maximum
 * or once five seconds have passed since the last refresh. Cancel either sets the flag at once or,
 * when a confirmation text is set, asks first, and it ignores clicks while that question is open.
 */
#include "platform/UnitCode_StatusForm.h"

namespace lintara {

void TStatusFormBase::SetStatusText(const std::string &text)
{
    // Equal text causes no repaint and no message pump.
    if (text == m_statusText)
        return;
    m_statusText = text;
    RepaintText();
    ProcessMessages();
}

void TStatusFormBase::SetMax(int max)
{
    m_max = max;
    // Example: a maximum of 250 gives a threshold of 2; a maximum below 100 gives 0, so every step
    // refreshes.
    m_threshold = max / 100;
}

void TStatusFormBase::SetPosition(int position)
{
    m_position = position;
    m_pending = 0;
    DoRefresh();
}

void TStatusFormBase::StepBy(int n)
{
    m_pending += n;
    if (m_pending >= m_threshold) {
        m_position += m_pending;
        m_pending = 0;
        DoRefresh();
        return;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Now() - m_lastRefresh).count();
    if (elapsed > kRefreshInterval) {
        m_position += m_pending;
        m_pending = 0;
        DoRefresh();
    }
}

void TStatusFormBase::DoRefresh()
{
    ++m_refreshCount;
    Refresh();
    ProcessMessages();
    m_lastRefresh = Now();
}

void TStatusFormBase::CancelClick()
{
    if (m_cancelled || m_asking)
        return;
    if (m_cancelConfirmation.empty()) {
        m_cancelled = true;
        return;
    }
    // m_asking is set for the length of the question, so a second click arriving while messages
    // run cannot open another one.
    ProcessMessages();
    m_asking = true;
    bool yes = AskCancel(m_cancelConfirmation);
    m_asking = false;
    if (yes)
        m_cancelled = true;
}

bool TStatusFormBase::AskCancel(const std::string &text)
{
    return WarningBoxButtons(text, TMsgButtons::YesNo, 0) == TMsgResult::Yes;
}

void TStatusFormBase::ProcessMessages()
{
    UI().ProcessMessages();
}

} // namespace lintara
