#include "tests/ui/UiTestMain.h"

#include "app/QtUserInterface.h"
#include "tests/support/TestSupport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace lintara {
namespace {

using test::TModalDriver;

class QtUserInterfaceTest : public testing::Test {
protected:
    void SetUp() override { SetUserInterface(&ui); }
    void TearDown() override
    {
        ResetWait();
        SetUserInterface(nullptr);
    }
    TQtUserInterface ui;
};

struct TBoxSeen {
    QString Caption, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> Buttons;
    QMessageBox::StandardButton Default = QMessageBox::NoButton;
    Qt::TextFormat Format = Qt::AutoText;
};

// Answers the next box with its last button and tells what it showed.
TBoxSeen ReadBoxAndClickLast(QWidget *w)
{
    TBoxSeen seen;
    auto *box = qobject_cast<QMessageBox *>(w);
    if (!box)
        return seen;
    seen.Caption = box->windowTitle();
    seen.Text = box->text();
    seen.Icon = box->icon();
    seen.Format = box->textFormat();
    for (auto *b : box->buttons())
        seen.Buttons << box->standardButton(b);
    std::sort(seen.Buttons.begin(), seen.Buttons.end());
    seen.Default = box->standardButton(box->defaultButton());
    box->buttons().last()->click();
    return seen;
}

TEST_F(QtUserInterfaceTest, MessageBoxesShowCaptionIconButtonsAndDefault)
{
    using B = QMessageBox;
    struct TCase {
        const char *Name;
        std::function<TMsgResult(const std::string &)> Show;
        QMessageBox::Icon Icon;
        QList<QMessageBox::StandardButton> Buttons;
        QMessageBox::StandardButton Default;
    };
    const TCase cases[] = {
        {"ErrorBox",
         [](const std::string &t) {
             ErrorBox(t);
             return TMsgResult::None;
         },
         B::Critical,
         {B::Ok},
         B::Ok},
        {"WarningBox",
         [](const std::string &t) {
             WarningBox(t);
             return TMsgResult::None;
         },
         B::Warning,
         {B::Ok},
         B::Ok},
        {"InfoBoxButtons",
         [](const std::string &t) { return InfoBoxButtons(t, TMsgButtons::OkCancel); },
         B::Information,
         {B::Ok, B::Cancel},
         B::Ok},
        {"ConfirmYesNoCancel",
         [](const std::string &t) { return ConfirmYesNoCancel(t); },
         B::Question,
         {B::Yes, B::No, B::Cancel},
         B::Yes},
        {"ConfirmYesNoDefaultNo",
         [](const std::string &t) { return ConfirmYesNoDefaultNo(t) ? TMsgResult::Yes : TMsgResult::No; },
         B::Question,
         {B::Yes, B::No},
         B::No},
        {"WarningBoxButtons",
         [](const std::string &t) { return WarningBoxButtons(t, TMsgButtons::AbortRetryIgnore, 2); },
         B::Warning,
         {B::Abort, B::Retry, B::Ignore},
         B::Ignore},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TBoxSeen seen;
        TModalDriver driver([&seen](QWidget *w) { seen = ReadBoxAndClickLast(w); });
        c.Show("Line one\n<b>not markup</b>");
        ASSERT_TRUE(driver.Done());
        EXPECT_EQ(seen.Caption, "Lintara 2");
        EXPECT_EQ(seen.Text, "Line one\n<b>not markup</b>");
        EXPECT_EQ(seen.Format, Qt::PlainText);
        EXPECT_EQ(seen.Icon, c.Icon);
        auto expected = c.Buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(seen.Buttons, expected);
        EXPECT_EQ(seen.Default, c.Default);
    }
}

TEST_F(QtUserInterfaceTest, MessageBoxReturnsTheButtonPressed)
{
    for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) {
        TModalDriver driver([button](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(button)->click(); });
        TMsgResult r = ConfirmYesNoCancel("Save?");
        EXPECT_EQ(r, button == QMessageBox::Yes  ? TMsgResult::Yes
                     : button == QMessageBox::No ? TMsgResult::No
                                                 : TMsgResult::Cancel);
    }
}

TEST_F(QtUserInterfaceTest, MessageBoxRestoresTheMinimisedMainWindow)
{
    QWidget main;
    ui.SetMainWindow(&main);
    main.showMinimized();
    ASSERT_TRUE(main.isMinimized());
    TModalDriver driver([](QWidget *w) { qobject_cast<QMessageBox *>(w)->buttons().first()->click(); });
    InfoBox("Done.");
    EXPECT_TRUE(driver.Done());
    EXPECT_FALSE(main.isMinimized());
}

TEST_F(QtUserInterfaceTest, QueryErrorBoxIsCaptionedError)
{
    TBoxSeen seen;
    TModalDriver driver([&seen](QWidget *w) { seen = ReadBoxAndClickLast(w); });
    ui.ShowQueryErrorBox("No current record.");
    EXPECT_EQ(seen.Caption, "Error");
    EXPECT_EQ(seen.Text, "No current record.");
    EXPECT_EQ(seen.Icon, QMessageBox::Critical);
    EXPECT_EQ(seen.Buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
}

TEST_F(QtUserInterfaceTest, WaitCursorNestsAndNeverGoesBelowZero)
{
    EndWait();
    EXPECT_EQ(WaitCount(), 0) << "EndWait without BeginWait";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    BeginWait();
    BeginWait();
    EXPECT_EQ(WaitCount(), 2);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndWait();
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the inner EndWait keeps the hour-glass";
    EndWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndWait();
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtNameFiltersTest, ConvertsPipeSeparatedFilters)
{
    struct TCase {
        const char *Filter;
        QStringList Expected;
    } cases[] = {
        {"", {"All files (*.*) (*)"}},
        {"Text|*.txt|All files (*.*)|*.*", {"Text (*.txt)", "All files (*.*) (*)"}},
        {"Lintara Cases|*.ln2;*.lnt|Lintara 2 Cases (*.ln2)|*.ln2",
         {"Lintara Cases (*.ln2 *.lnt)", "Lintara 2 Cases (*.ln2) (*.ln2)"}},
        {"no pairs", {"All files (*.*) (*)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TQtUserInterface::QtNameFilters(c.Filter), c.Expected) << c.Filter;
}

TEST_F(QtUserInterfaceTest, OpenDialogShowsFiltersAsWrittenAndReturnsTheFile)
{
    test::TTempDir dir;
    test::WriteFile(dir.File("a.ln2"), "x");
    TFileDialogOptions o;
    o.Title = "Select Case to Open";
    o.Filter = "Lintara Cases|*.ln2;*.lnt|All Files (*.*)|*.*";
    o.DefaultExt = ".ln2";
    o.InitialDir = dir.Path().string();
    QString title, suffix, directory;
    QStringList shown;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    TModalDriver driver([&](QWidget *w) {
        auto *dlg = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dlg, nullptr);
        title = dlg->windowTitle();
        suffix = dlg->defaultSuffix();
        directory = dlg->directory().absolutePath();
        mode = dlg->fileMode();
        if (auto *combo = dlg->findChild<QComboBox *>("fileTypeCombo"))
            for (int i = 0; i < combo->count(); ++i)
                shown << combo->itemText(i);
        dlg->selectFile(QString::fromStdString(dir.File("a.ln2")));
        static_cast<QDialog *>(dlg)->accept();
    });
    auto files = ui.PromptForFileName(o);
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(title, "Select Case to Open");
    EXPECT_EQ(suffix, "ln2");
    EXPECT_EQ(directory.toStdString(), dir.Path().string());
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
    EXPECT_EQ(shown, (QStringList{"Lintara Cases", "All Files (*.*)"}));
    EXPECT_EQ(files, std::vector<std::string>{dir.File("a.ln2")});
}

TEST_F(QtUserInterfaceTest, SaveDialogRequiresAnExistingFolder)
{
    test::TTempDir dir;
    TFileDialogOptions o;
    o.Title = "Select Name and Location for New Case";
    o.Save = true;
    o.InitialDir = dir.Path().string();
    const std::string missing = dir.File("no such folder/x.ln2");
    QString warning, secondName;
    TModalDriver driver({
        [&](QWidget *w) {
            auto *dlg = qobject_cast<QFileDialog *>(w);
            dlg->selectFile(QString::fromStdString(missing));
            static_cast<QDialog *>(dlg)->accept();
        },
        [&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            warning = box->text();
            box->buttons().first()->click();
        },
        [&](QWidget *w) {
            auto *dlg = qobject_cast<QFileDialog *>(w);
            secondName = dlg->selectedFiles().value(0);
            dlg->reject();
        },
    });
    auto files = ui.PromptForFileName(o);
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(warning.contains("Path does not exist.")) << warning.toStdString();
    EXPECT_EQ(secondName.toStdString(), missing) << "the dialog comes back with the name typed";
}

} // namespace
} // namespace lintara
