/*
 * Builds and drives the optimizer's dialog. The constructor stacks two labels in one grid cell and
 * arms a single-shot timer. The first show processes pending events and starts the timer. The
 * timer's handler runs the optimizer with this form as its view, then ends the dialog as Accepted
 * or Rejected from the optimizer's result. Close requests are ignored, so only that handler ends
 * the dialog.
 */
#include "maintenance/UnitForm_CaseCompaction.h"

#include "platform/UnitCode_UserInterface.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace lintara {

TForm_CaseCompaction::TForm_CaseCompaction(TCaseOptimizer &optimizer, QWidget *parent)
    : TlnForm(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_optimizer(optimizer)
{
    setObjectName("Form_CaseCompaction");
    setWindowTitle("Case Optimizer");
    setModal(true);
    setCursor(Qt::WaitCursor);

    Label_Compacting = new QLabel(kCompactingCaseText, this);
    Label_Updating = new QLabel(kUpdatingCaseText, this);
    Label_Updating->hide();
    // One place for both texts: the second replaces the first.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    for (QLabel *label : {Label_Compacting, Label_Updating}) {
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label, 0, 0);
    }
    // The width is at least 300 pixels, or wider when the longer text needs it; the height is
    // fixed at 80.
    setFixedSize(qMax(300, layout->sizeHint().width()), 80);

    Timer_Start = new QTimer(this);
    Timer_Start->setSingleShot(true);
    Timer_Start->setInterval(kStartDelayMs);
    connect(Timer_Start, &QTimer::timeout, this, [this] { Timer_StartTimer(); });
}

void TForm_CaseCompaction::showEvent(QShowEvent *event)
{
    TlnForm::showEvent(event);
    // A later show, such as after HideView, must not start the optimizer a second time.
    if (m_started)
        return;
    m_started = true;
    // Pending events are handled first, so the window is drawn before the timer can fire.
    UI().ProcessMessages();
    Timer_Start->start();
}

void TForm_CaseCompaction::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

void TForm_CaseCompaction::Timer_StartTimer()
{
    Timer_Start->stop();
    const bool ok = m_optimizer.Run(*this);
    // done() is the one way this modal dialog ends, since closeEvent and reject do nothing.
    done(ok ? Accepted : Rejected);
}

void TForm_CaseCompaction::ShowUpdating()
{
    Label_Compacting->hide();
    Label_Updating->show();
}

void TForm_CaseCompaction::HideView()
{
    hide();
}

} // namespace lintara
