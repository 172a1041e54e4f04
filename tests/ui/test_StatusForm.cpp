/*
 * Drives the progress window's refresh timing and cancel handling. A subclass replaces the clock
 * and the cancel question, so each test sets the time and the answers itself. The refresh cases
 * check that the bar moves only when pending steps reach one hundredth of the maximum or when more
 * than five seconds have passed since the last refresh. Other tests use the real Qt message box
 * through a modal driver and check the window's text and eliding. The last test checks that
 * showing disables visible windows and hiding gives focus back.
 */
#include "tests/ui/UiTestMain.h"

#include "app/QtUserInterface.h"
#include "app/UnitForm_Status.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <deque>

namespace lintara {
namespace {

using namespace std::chrono;
using test::TModalDriver;

// The real window with a clock and a cancel question the test controls.
class TTestStatusForm : public TForm_Status {
public:
    // Builds the real window titled "Status"; the clock and answers below replace its own.
    TTestStatusForm() : TForm_Status("Status", true) {}
    // The fake time starts one hour in and moves only when a test adds to it.
    steady_clock::time_point Clock = steady_clock::time_point(hours(1));
    // Each question takes and removes the front answer, where true means Yes.
    std::deque<bool> Answers;
    int Asked = 0;
    // Runs inside the question before the answer is taken, so a test can click again while the
    // question is up.
    std::function<void()> DuringAsk;

protected:
    steady_clock::time_point Now() const override { return Clock; }
    bool AskCancel(const std::string &) override
    {
        ++Asked;
        if (DuringAsk)
            DuringAsk();
        bool yes = Answers.front();
        Answers.pop_front();
        return yes;
    }
};

// One refresh scenario: the bar maximum, the number of steps, the clock advance before each step,
// and the refresh count and shown position expected.
struct TRefreshCase {
    int Max;
    int Steps;
    int MsPerStep;
    int Refreshes;
    int Position;
};

TEST(StatusFormTest, RefreshesAtThresholdOrAfterFiveSeconds)
{
    // The threshold is one hundredth of the maximum. A maximum of 50 gives 0, so every step
    // refreshes; 100000 gives 1000, so 5000 quick steps refresh 5 times. In the last case the
    // second step comes 6000 ms after the last refresh, so one refresh shows both steps.
    const TRefreshCase cases[] = {
        {50, 50, 0, 50, 50},        // threshold 0: every step
        {100000, 999, 0, 0, 0},     // below the threshold: nothing shown
        {100000, 1000, 0, 1, 1000}, // the threshold: one refresh with all pending steps
        {100000, 5000, 0, 5, 5000}, // every 1000 steps
        {100000, 3, 5001, 3, 3},    // slow steps: each one after more than 5000 ms
        {100000, 1, 5000, 0, 0},    // exactly 5000 ms is not more
        {100000, 2, 3000, 1, 2},    // the time counts from the last refresh, not the last step
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.Max << ", " << c.Steps << " steps of " << c.MsPerStep << " ms");
        TTestStatusForm form;
        form.SetMax(c.Max);
        form.SetPosition(0);
        // SetMax and SetPosition may refresh on their own, so only the refreshes made by Step are
        // counted.
        const int before = form.RefreshCount();
        for (int i = 0; i < c.Steps; ++i) {
            form.Clock += milliseconds(c.MsPerStep);
            form.Step();
        }
        EXPECT_EQ(form.RefreshCount() - before, c.Refreshes);
        // Position reports what was last shown: after 999 quick steps it is still 0.
        EXPECT_EQ(form.Position(), c.Position);
        EXPECT_EQ(form.ProgressBar_Status->value(), c.Position);
        EXPECT_EQ(form.ProgressBar_Status->maximum(), c.Max);
    }
}

TEST(StatusFormTest, CancelAsksOnceAndAgainAfterNo)
{
    {
        TTestStatusForm form;
        form.Button_Cancel->click();
        EXPECT_TRUE(form.Cancelled()) << "without a confirmation text Cancel counts at once";
        EXPECT_EQ(form.Asked, 0);
    }
    {
        TTestStatusForm form;
        form.SetCancelConfirmation("Stop?");
        form.Answers = {true};
        form.Button_Cancel->click();
        form.Button_Cancel->click();
        EXPECT_TRUE(form.Cancelled());
        EXPECT_EQ(form.Asked, 1) << "a second Cancel after Yes asks nothing";
    }
    {
        TTestStatusForm form;
        form.SetCancelConfirmation("Stop?");
        form.Answers = {false, true};
        form.Button_Cancel->click();
        EXPECT_FALSE(form.Cancelled());
        form.Button_Cancel->click();
        EXPECT_EQ(form.Asked, 2) << "after No, Cancel asks again";
        EXPECT_TRUE(form.Cancelled());
    }
    {
        TTestStatusForm form;
        form.SetCancelConfirmation("Stop?");
        form.Answers = {false};
        // The nested click runs while the first question is open and must neither ask again nor
        // cancel.
        form.DuringAsk = [&form] { form.Button_Cancel->click(); };
        form.Button_Cancel->click();
        EXPECT_EQ(form.Asked, 1) << "a Cancel while the question is up is ignored";
        EXPECT_FALSE(form.Cancelled());
    }
}

TEST(StatusFormTest, CancelQuestionIsAWarningWithYesAndNo)
{
    TQtUserInterface ui;
    // The form asks its question through the interface set here.
    SetUserInterface(&ui);
    TForm_Status form("Status", true);
    form.SetCancelConfirmation("Are you sure you want to cancel?");
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    for (auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        // The driver handles the next modal window: it records the box and clicks this pass's
        // answer, No first and then Yes.
        TModalDriver driver([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(answer)->click();
        });
        form.Button_Cancel->click();
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(form.Cancelled(), answer == QMessageBox::Yes);
    }
    EXPECT_EQ(caption, "Lintara 2");
    EXPECT_EQ(text, "Are you sure you want to cancel?");
    EXPECT_EQ(icon, QMessageBox::Warning);
    // Cleared before ui goes out of scope so no later test reaches it.
    SetUserInterface(nullptr);
}

TEST(StatusFormTest, WindowLayoutAndText)
{
    TQtUserInterface ui;
    // Made through the interface's factory, which must hand back a status form.
    auto created = ui.CreateStatusForm("Import", false);
    auto *form = dynamic_cast<TForm_Status *>(created.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Import");
    EXPECT_EQ(form->Button_Cancel->text(), "Cancel");
    EXPECT_TRUE(form->Button_Cancel->isDefault());
    // Cancel is off before Show; the showing test below finds it on afterwards.
    EXPECT_FALSE(form->Button_Cancel->isEnabled());
    EXPECT_EQ(form->ProgressBar_Status->minimum(), 0);
    EXPECT_EQ(form->ProgressBar_Status->maximum(), 100);
    EXPECT_TRUE(form->Animate_Status->Active());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);

    // An empty title falls back to "Status".
    TForm_Status plain("", true);
    EXPECT_EQ(plain.windowTitle(), "Status");

    // The fixed width makes 300 characters too wide, so the shown text is shorter and ends with an
    // ellipsis (U+2026).
    form->PaintBox_Status->setFixedWidth(400);
    // The ampersand must be shown exactly as written.
    form->SetStatusText("Smith & Jones");
    EXPECT_EQ(form->PaintBox_Status->ShownText(), "Smith & Jones");
    form->SetStatusText(std::string(300, 'x'));
    EXPECT_TRUE(form->PaintBox_Status->ShownText().endsWith(QChar(0x2026)));
    EXPECT_LT(form->PaintBox_Status->ShownText().size(), 300);
}

TEST(StatusFormTest, ShowDisablesOtherWindowsAndHideRestoresFocus)
{
    QWidget main;
    auto *edit1 = new QLineEdit(&main);
    auto *edit2 = new QLineEdit(&main);
    edit2->move(0, 40);
    // Never shown, so the status form must leave it enabled.
    QWidget hiddenWindow;
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    edit2->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit2);
    (void)edit1;

    {
        TForm_Status form("Status", true);
        form.Show();
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(main.isEnabled());
        EXPECT_TRUE(hiddenWindow.isEnabled()) << "hidden windows are left alone";
        EXPECT_TRUE(form.Button_Cancel->isEnabled());
        EXPECT_NE(main.focusWidget(), edit2) << "a disabled window gives up its focus";
        form.Hide();
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(main.isEnabled());
        EXPECT_EQ(main.focusWidget(), edit2);
        // Waits for the main window to be active again before asking the application which widget
        // has focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        EXPECT_EQ(QApplication::focusWidget(), edit2);

        // Shown again and left shown; leaving the scope destroys it, which must enable main again.
        form.Show();
        EXPECT_FALSE(main.isEnabled());
    }
    EXPECT_TRUE(main.isEnabled()) << "destroying a shown window enables the others again";
}

} // namespace
} // namespace lintara
