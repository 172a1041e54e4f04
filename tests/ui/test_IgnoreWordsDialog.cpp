/*
 * Drives the ignore-words dialog through a scripted user interface that answers input boxes,
 * questions and file pickers from queues, then checks the form's sorted word list, its selection
 * and the Added and Deleted sets it keeps. Each test builds its scripted UI before the form and
 * reads the prompts and messages back from it afterwards. TModalDriver stands in for the user when
 * a workflow call such as EditIgnoreWords or EditIgnoreFile opens the dialog modally. The tests
 * cover adding with normalisation, deletion moving the selection, import and export, the question
 * asked on OK, editing a case's list against its word index, and the default list.
 */
#include "tests/ui/UiTestMain.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "index/UnitForm_IgnoreWords.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

#include <filesystem>

namespace lintara {
namespace {

using test::TTempDir;

// Records the value each input box proposed.
class TInputRecordingUI : public TScriptedUserInterface {
public:
    // The value argument of each InputBox call, in call order, so a test can see what the dialog
    // offered before the user answered.
    std::vector<std::string> Proposed;
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &value) override
    {
        Proposed.push_back(value);
        EXPECT_EQ(prompt, "Enter word to add:");
        // Delegating to the base keeps the queued answers flowing; without it every input box
        // would return the base class's empty result.
        return TScriptedUserInterface::InputBox(caption, prompt, value);
    }
};

// Sorted starting list; the tests depend on new words being inserted in order between these.
const std::vector<std::string> kWords = {"a", "and", "the"};

// Gives text only when the current item is also selected, so a current row that has been
// deselected reads as an empty string.
std::string Selected(const TForm_IgnoreWords &form)
{
    auto *item = form.ListBox_Words->currentItem();
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

TEST(IgnoreWordsDialog, AddAsksAgainWithTheNormalisedWordAndSelectsIt)
{
    TInputRecordingUI ui;
    TForm_IgnoreWords form("Ignore Words", kWords);
    // "Hello World" is normalised to "helloworld" and offered back in a second input box, which
    // the second queued answer confirms; hence Proposed is {"", "helloworld"}.
    ui.QueueInput(std::string("Hello World"));
    ui.QueueInput(std::string("helloworld"));
    form.Button_AddClick();
    EXPECT_EQ(ui.Proposed, (std::vector<std::string>{"", "helloworld"}));
    EXPECT_EQ(form.Words(), (std::vector<std::string>{"a", "and", "helloworld", "the"}));
    EXPECT_EQ(Selected(form), "helloworld");
    EXPECT_EQ(form.Added(), std::set<std::string>{"helloworld"});

    // An empty answer asks again; cancel ends without a change.
    ui.QueueInput(std::string("  "));
    // The blank answer makes the dialog ask again, and nullopt then cancels, so the list stays at
    // four words.
    ui.QueueInput(std::nullopt);
    form.Button_AddClick();
    EXPECT_EQ(form.Words().size(), 4u);
}

TEST(IgnoreWordsDialog, AddingAndDeletingAWordCancelOutAndOkThenAsksNothing)
{
    TScriptedUserInterface ui;
    TForm_IgnoreWords form("Ignore Words", kWords);
    form.show();
    ui.QueueInput(std::string("zebra"));
    form.Button_AddClick();
    form.Button_DeleteClick(); // the new word is selected
    EXPECT_TRUE(form.Added().empty());
    EXPECT_TRUE(form.Deleted().empty());
    // With no net change, OK closes the dialog as Rejected without asking anything.
    form.Button_OKClick();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

TEST(IgnoreWordsDialog, DeleteSelectsFirstThenMovesTheSelection)
{
    TScriptedUserInterface ui;
    TForm_IgnoreWords form("Ignore Words", kWords);
    // Clearing both the selection and the current row leaves Delete with nothing to act on.
    form.ListBox_Words->clearSelection();
    form.ListBox_Words->setCurrentRow(-1);
    // With nothing selected, the first Delete only selects "a" and deletes nothing (still three
    // words); the next Delete removes "a" and selects "and".
    form.Button_DeleteClick();
    EXPECT_EQ(Selected(form), "a");
    EXPECT_EQ(form.Words().size(), 3u);
    form.Button_DeleteClick();
    EXPECT_EQ(Selected(form), "and");
    form.ListBox_Words->setCurrentRow(1);
    // Row 1 is now "the", the last word, so after its removal the selection falls back to the new
    // last word, "and".
    form.Button_DeleteClick();
    EXPECT_EQ(Selected(form), "and") << "the last word when the deleted one was last";
    EXPECT_EQ(form.Deleted(), (std::set<std::string>{"a", "the"}));
}

TEST(IgnoreWordsDialog, ImportAddsOnlyNewWordsAndExportWritesTheList)
{
    TTempDir dir;
    TScriptedUserInterface ui;
    const std::string in = dir.File("in.txt");
    // The expected list shows import lowercasing "The", dropping the apostrophe from "Can't" and
    // skipping the blank line.
    test::WriteFile(in, "The\nCan't\n\nzebra\n");
    TForm_IgnoreWords form("Ignore Words", kWords);
    // "the" is on the list: after a delete it comes back as an undo, not an addition.
    form.ListBox_Words->setCurrentRow(2);
    form.Button_DeleteClick();
    ui.QueueFileNames({in});
    form.Button_ImportClick();
    EXPECT_EQ(form.Words(), (std::vector<std::string>{"a", "and", "cant", "the", "zebra"}));
    EXPECT_EQ(form.Added(), (std::set<std::string>{"cant", "zebra"}));
    EXPECT_TRUE(form.Deleted().empty());

    const std::string out = dir.File("out.txt");
    ui.QueueFileNames({out});
    form.Button_ExportClick();
    // Export writes the words in list order, each ended by CRLF.
    EXPECT_EQ(test::ReadFile(out), "a\r\nand\r\ncant\r\nthe\r\nzebra\r\n");
}

TEST(IgnoreWordsDialog, OkAsksOneOfThreeQuestionsAndNoKeepsTheDialogOpen)
{
    struct TCase {
        // How many words to add and delete before OK, and the question OK must then ask.
        int Add, Delete;
        std::string Question;
    };
    const std::vector<TCase> cases = {
        {2, 1,
         "You have added 2 word(s) and deleted 1 word(s) to/from the ignore list.\n\nAre you sure you want to "
         "save your changes?"},
        {1, 0, "You have added 1 word(s) to the ignore list.\n\nAre you sure you want to save your changes?"},
        {0, 2, "You have deleted 2 word(s) from the ignore list.\n\nAre you sure you want to save your changes?"},
    };
    for (const auto &c : cases) {
        TScriptedUserInterface ui;
        TForm_IgnoreWords form("Ignore Words", kWords);
        form.show();
        for (int i = 0; i < c.Add; ++i)
            form.AddWord("new" + std::to_string(i));
        for (int i = 0; i < c.Delete; ++i) {
            // Row 0 is deleted each time, so each pass removes the current first word.
            form.ListBox_Words->setCurrentRow(0);
            form.Button_DeleteClick();
        }
        // No keeps the dialog open after exactly one question; the Yes queued next lets the same
        // form accept.
        ui.QueueAnswer(TMsgResult::No);
        form.Button_OKClick();
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.LastMessage(), c.Question);
        EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);
        EXPECT_TRUE(form.isVisible());
        ui.QueueAnswer(TMsgResult::Yes);
        form.Button_OKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
}

TEST(IgnoreWordsDialog, EditingTheCaseListLeavesTheIndexUntilItIsRebuilt)
{
    test::UseBuildInstallDir();
    TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("case.ln2")));
    TTranscriptData data;
    data.SetTranscriptID(7);
    data.SetName("Hearing");
    // One transcript line on one page, indexed, so WordIndex has rows to count before and after
    // the edit.
    data.AddLine("Q. Zebra crossing and the road", "1");
    data.AddPage(0, 1);
    dm.InsertTranscript(data, nullptr);
    IndexTranscripts(dm, {7}, nullptr);
    const int entries = dm.SelectInteger("Select Count(*) From WordIndex");
    ASSERT_GT(entries, 0);
    const int before = static_cast<int>(LoadIgnoreWords(dm).size());

    // Runs on the modal dialog EditIgnoreWords opens: adds "zebra" and presses OK while no answer
    // is queued.
    test::TModalDriver driver([](QWidget *w) {
        auto *form = dynamic_cast<TForm_IgnoreWords *>(w);
        ASSERT_NE(form, nullptr);
        form->AddWord("zebra");
        form->Button_OKClick(); // Yes is the default answer
    });
    EditIgnoreWords(dm);
    EXPECT_TRUE(driver.Done());
    auto words = LoadIgnoreWords(dm);
    EXPECT_EQ(static_cast<int>(words.size()), before + 1);
    EXPECT_NE(std::find(words.begin(), words.end(), "zebra"), words.end());
    // Saving the list leaves WordIndex untouched; the user is only told to rebuild it.
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From WordIndex"), entries);
    EXPECT_EQ(ui.LastMessage(), "You must rebuild the word index in order for the changes you have made to the ignore "
                                "word list to take effect.\n\nRebuild the word index on the Tools.. Word Index menu.");
    dm.CloseCase();
}

TEST(IgnoreWordsDialog, TheDefaultListWarnsFirstAndAFileIsReplacedOnOk)
{
    TTempDir dir;
    TScriptedUserInterface ui;
    // Cancelling the opening warning ends EditDefaultIgnoreWords; only the start of that warning
    // is checked.
    ui.QueueAnswer(TMsgResult::Cancel);
    EditDefaultIgnoreWords();
    EXPECT_EQ(
        ui.LastMessage().rfind("When you create a new case in Lintara, the default ignore word list is copied", 0), 0u);

    const std::string file = dir.File("ignore.txt");
    test::WriteFile(file, "the\nand\n");
    test::TModalDriver driver([](QWidget *w) {
        auto *form = dynamic_cast<TForm_IgnoreWords *>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Ignore Words - Default");
        form->AddWord("whereas");
        form->Button_OKClick();
    });
    EditIgnoreFile("Ignore Words - Default", file);
    // On OK the file is rewritten as the sorted list, each word ended by CRLF.
    EXPECT_EQ(test::ReadFile(file), "and\r\nthe\r\nwhereas\r\n");
}

TEST(IgnoreWordsDialog, Screenshot)
{
    TScriptedUserInterface ui;
    TForm_IgnoreWords form("Ignore Words", {"a", "an", "and", "are", "as", "at", "be", "by", "for", "from", "the"});
    form.ListBox_Words->setCurrentRow(2);
    form.show();
    const QString folder = QString::fromStdString(test::BuildDir()) + "/screenshots";
    QDir().mkpath(folder);
    const QString file = folder + "/ignore-words.png";
    // The image goes under the build directory so it can be looked at after a run; the width check
    // catches an empty grab.
    ASSERT_TRUE(form.grab().save(file));
    EXPECT_GT(QPixmap(file).width(), 100);
    EXPECT_EQ(form.Button_Add->text(), "&Add...");
}

} // namespace
} // namespace lintara
