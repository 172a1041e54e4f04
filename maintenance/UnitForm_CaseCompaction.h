// The case optimizer's window: a small dialog without title-bar buttons that
// stays on screen while the optimizer works. The steps start from a one-shot
// timer so that the window is painted before the engine blocks the program.
#pragma once

#include "maintenance/UnitCode_CaseOptimizer.h"
#include "platform/UnitForm_lnForm.h"

class QLabel;
class QTimer;

namespace lintara {

class TForm_CaseCompaction : public TlnForm, public ICaseOptimizerView {
public:
    TForm_CaseCompaction(TCaseOptimizer &optimizer, QWidget *parent = nullptr);

    QLabel *Label_Compacting;
    QLabel *Label_Updating;
    QTimer *Timer_Start;

    // ICaseOptimizerView.
    void ShowUpdating() override;
    void HideView() override;

    // Escape and the window manager's close cannot end the window: the steps
    // must run to their clean-up.
    void reject() override {}

    // The delay between showing the window and starting the steps.
    static constexpr int kStartDelayMs = 250;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer_StartTimer();

    TCaseOptimizer &m_optimizer;
    bool m_started = false;
};

} // namespace lintara
