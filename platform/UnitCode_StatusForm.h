// The refresh and cancel rules of the progress window, shared by every
// implementation of IStatusForm. Implementations paint in Refresh() and
// ask the cancel question in AskCancel().
#pragma once

#include "platform/UnitCode_UserInterface.h"

#include <chrono>

namespace lintara {

class TStatusFormBase : public IStatusForm {
public:
    TStatusFormBase() = default;

    void SetStatusText(const std::string &text) override;
    std::string StatusText() const override { return m_statusText; }
    void SetMax(int max) override;
    int Max() const override { return m_max; }
    void SetPosition(int position) override;
    int Position() const override { return m_position; }
    void Step() override { StepBy(1); }
    void StepBy(int n) override;
    bool Cancelled() const override { return m_cancelled; }
    void SetCancelConfirmation(const std::string &text) override { m_cancelConfirmation = text; }
    std::string CancelConfirmation() const { return m_cancelConfirmation; }
    void CancelClick() override;
    // Lets a run go on after a cancel that ended only one of its parts.
    void ClearCancelled() { m_cancelled = false; }

    int RefreshCount() const { return m_refreshCount; }

    // Milliseconds after which a step refreshes although the threshold is not reached.
    static constexpr int kRefreshInterval = 5000;

protected:
    // Paint the current state and let pending messages run.
    virtual void Refresh() = 0;
    // Paint the status text only (no progress change).
    virtual void RepaintText() { Refresh(); }
    // The cancel question: a warning with Yes and No; true on Yes.
    virtual bool AskCancel(const std::string &text);
    virtual void ProcessMessages();
    // The clock, replaceable by tests.
    virtual std::chrono::steady_clock::time_point Now() const { return std::chrono::steady_clock::now(); }

    void DoRefresh();

private:
    std::string m_statusText;
    std::string m_cancelConfirmation;
    bool m_cancelled = false;
    bool m_asking = false;
    int m_max = 100;
    int m_position = 0;
    int m_pending = 0;
    int m_threshold = 1;
    int m_refreshCount = 0;
    std::chrono::steady_clock::time_point m_lastRefresh{};
};

} // namespace lintara
