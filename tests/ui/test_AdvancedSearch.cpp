// The advanced search dialog: validation in its order with every message,
// the limits, the preview list and total, the notices at show time, and the
// dialog run by the advanced search command on the example case.
#include "tests/ui/UiTestMain.h"

#include "app/QtUserInterface.h"
#include "app/UnitCode_SearchCommands.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/QtSearchDialogs.h"
#include "search/UnitCode_Search.h"
#include "search/UnitComp_SNPopupBox.h"
#include "search/UnitForm_AdvancedSearch.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>

namespace lintara {
namespace {

using test::TTempDir;

// Expected text of the message shown when none of the top three edits holds a word.
const char *const kNoWords = "You must enter at least one word in any of the top three search edits.";

// Each test gets a case made from the template with transcripts 11 to 13, the seven words below
// plus w1 to w20, both lists loaded, and a setup whose callbacks count criteria changes and record
// every preview.
class AdvancedSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MakeCaseFile leaves m_db open on the new case, and the inserts below use that
        // connection.
        test::MakeCaseFile(m_dir.File("case.ln2"), m_db);
        AddTranscript(11, "Pruitt");
        AddTranscript(12, "Abernathy");
        AddTranscript(13, "Castellane");
        for (const char *w : {"court", "judge", "counsel", "summary", "judgment", "orchard", "freight"})
            AddWord(w);
        for (int i = 1; i <= 20; ++i)
            AddWord("w" + std::to_string(i));
        // The lists are built and loaded after every insert, so they hold exactly these rows; a
        // test that changes the tables calls Load again.
        m_transcripts = std::make_unique<TTranscriptList>(m_db);
        m_words = std::make_unique<TWordList>(m_db);
        m_transcripts->Load();
        m_words->Load();
        m_setup.TranscriptList = m_transcripts.get();
        m_setup.WordList = m_words.get();
        m_setup.OnCriteriaChanged = [this] { ++m_changes; };
        // Records the criteria of each preview and answers with whatever m_previewRows holds at
        // that moment, so a test sets the rows before it clicks Preview.
        m_setup.OnPreview = [this](const TSearchCriteria &c) {
            m_previewed.push_back(c);
            return m_previewRows;
        };
    }

    void AddTranscript(int id, const std::string &name)
    {
        m_db.Execute("INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (" + std::to_string(id) + ", '" +
                     name + "', '{0}')");
    }
    void AddWord(const std::string &w) { m_db.Execute("INSERT INTO WordList (WordText) VALUES ('" + w + "')"); }
    // Looks up the word in the loaded list and returns its WordID; an unknown word fails the
    // current test and names the word.
    int ID(const std::string &w) const
    {
        int i = 0;
        EXPECT_TRUE(m_words->FindText(w, i)) << w;
        return m_words->IDs(i);
    }

    std::unique_ptr<TForm_AdvancedSearch> Show()
    {
        // Built anew on each call from the current m_setup, so changes a test makes to m_setup
        // before Show take effect.
        auto form = std::make_unique<TForm_AdvancedSearch>(nullptr, m_setup);
        form->show();
        // Lets the events queued by show run, which is where the notices about missing transcripts
        // or a missing index appear.
        QApplication::processEvents();
        return form;
    }

    TScriptedUserInterface m_ui;
    TTempDir m_dir;
    TDatabase m_db;
    std::unique_ptr<TTranscriptList> m_transcripts;
    std::unique_ptr<TWordList> m_words;
    TAdvancedSearchSetup m_setup;
    int m_changes = 0;
    std::vector<TSearchCriteria> m_previewed;
    std::vector<TSearchPreviewEntry> m_previewRows;
};

TEST_F(AdvancedSearchTest, ShowsTheTranscriptsAllCheckedAndSearchesWithCapitals)
{
    auto form = Show();
    // Rows are sorted by name, not by ID: Abernathy (12), Castellane (13), Pruitt (11).
    ASSERT_EQ(form->ListBox_Transcripts->count(), 3);
    EXPECT_EQ(form->ListBox_Transcripts->item(0)->text().toStdString(), "Abernathy");
    EXPECT_TRUE(form->CheckBox_SearchAll->isChecked());
    // Search and Preview stay disabled while every edit is empty.
    EXPECT_FALSE(form->Button_Search->isEnabled());
    EXPECT_FALSE(form->Button_Preview->isEnabled());
    EXPECT_EQ(form->windowTitle().toStdString(), "Advanced Search");
    EXPECT_TRUE(m_ui.Messages().empty());

    form->Edit_All->setText(" COURT Judge ");
    EXPECT_TRUE(form->Button_Search->isEnabled());
    EXPECT_TRUE(form->Button_Preview->isEnabled());
    // Leaving an edit trims it and lower-cases A-Z.
    form->Edit_Not->setText("  FREIGHT ");
    // The focus-out event is sent directly, so normalizing runs without moving real focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(form->Edit_Not, &out);
    EXPECT_EQ(form->Edit_Not->text().toStdString(), "freight");
    form->Button_SearchClick();
    EXPECT_TRUE(m_ui.Messages().empty()) << m_ui.LastMessage();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The padding and capitals typed do not stop the lookup of court and judge.
    EXPECT_EQ(form->Lists().AllWords, (std::vector<int>{ID("court"), ID("judge")}));
    EXPECT_EQ(form->Lists().NotWords, (std::vector<int>{ID("freight")}));
    EXPECT_TRUE(form->Lists().Transcripts.empty()) << "all transcripts checked: no restriction";
    // The search also writes the normalized text back into the edit.
    EXPECT_EQ(form->Edit_All->text().toStdString(), "court judge");
}

// Names of one witness's volumes differ only at their end: each row shows its
// name whole or cut in the middle, with the whole name as its tooltip. The
// dialog can be made larger and comes back at the size it was left.
TEST_F(AdvancedSearchTest, LongTranscriptNamesCanBeToldApartAndTheSizeIsKept)
{
    const std::string stem = "Castellane, Marguerite Eloise - Videotaped Deposition of the Witness - Volume ";
    AddTranscript(21, stem + "I");
    AddTranscript(22, stem + "II");
    m_transcripts->Load();
    // One preview row per long name, with its hit count.
    m_previewRows = {{stem + "I", 12}, {stem + "II", 3}};
    TMemorySettingsStore settings;
    // An in-memory store, so the size the dialog saves can be read back below.
    SetSettingsStore(&settings);
    {
        auto form = Show();
        EXPECT_GT(form->maximumWidth(), form->width()) << "resizable";
        form->Edit_All->setText("court");
        form->Button_PreviewClick();
        for (QListWidget *list : {form->ListBox_Transcripts, form->ListBox_Preview}) {
            SCOPED_TRACE(list->objectName().toStdString());
            EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
            EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            QStringList shown;
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem *item = list->item(i);
                // A row keeps its full name in UserRole when that is set, as preview rows do, and
                // otherwise in its text.
                const QString name =
                    item->data(Qt::UserRole).isValid() ? item->data(Qt::UserRole).toString() : item->text();
                EXPECT_EQ(item->toolTip(), name);
                // Subtracting 40 pixels leaves out the check box and the count; the elided names
                // must still differ at that width.
                const int room = list->visualItemRect(item).width() - 40; // the check box, the count
                shown << list->fontMetrics().elidedText(name, Qt::ElideMiddle, room);
            }
            // removeDuplicates returns how many entries it removed, so 0 means every row reads
            // differently.
            EXPECT_EQ(shown.removeDuplicates(), 0) << shown.join(" | ").toStdString();
        }
        QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
        EXPECT_TRUE(form->grab().save(
            QString::fromStdString(test::BuildDir() + "/screenshots/advanced-search-long-names.png")));
        form->resize(720, 520);
        // Lets the resize lay out the widgets before the list width is measured.
        QApplication::processEvents();
        const int wider = form->ListBox_Transcripts->width();
        EXPECT_GT(wider, 300) << "the lists take the room";
        form->reject();
    }
    // Read after the form has been destroyed at the end of the block, so the size has been stored
    // by then.
    EXPECT_EQ(settings.ReadInteger("Forms/TForm_AdvancedSearch", "Width"), 720);
    EXPECT_EQ(settings.ReadInteger("Forms/TForm_AdvancedSearch", "Height"), 520);
    {
        auto form = Show();
        EXPECT_EQ(form->size(), QSize(720, 520));
        form->reject();
    }
    // settings is a local that dies with the test, so the store is detached before that.
    SetSettingsStore(nullptr);
}

TEST_F(AdvancedSearchTest, NineteenAllWordsAskToRemoveOneWithTheWholeEditSelected)
{
    auto form = Show();
    // court plus w1 to w18 makes 19 words, one over the limit of 18.
    QString text = "court";
    for (int i = 1; i <= 18; ++i)
        text += " w" + QString::number(i);
    form->Edit_All->setText(text);
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "The maximum number of words you can have in an \"all words\" search is 18.\n\n"
                                  "Please remove 1 word(s) from your \"all words\" search.");
    EXPECT_EQ(form->Edit_All->selectedText(), text);
    EXPECT_NE(form->result(), QDialog::Accepted);

    // Eighteen pass; five phrase words are one too many.
    form->Edit_All->setText(text.section(' ', 0, 17));
    // Six words against a limit of four: the message asks for 2 to be removed.
    form->Edit_Exact->setText("w1 w2 w3 w4 w5 w6");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "The maximum number of words you can have in an \"exact phrase\" search is 4.\n\n"
                                  "Please remove 2 word(s) from your \"exact phrase\" search.");
    EXPECT_EQ(form->Edit_Exact->selectedText().toStdString(), "w1 w2 w3 w4 w5 w6");
}

TEST_F(AdvancedSearchTest, AWordNotInTheIndexIsSelectedAfterTheMessage)
{
    auto form = Show();
    form->Edit_All->setText("court");
    // The all-words edit is valid, yet the at-least edit is still checked, and zebra is reported.
    form->Edit_AtLeast->setText("judge zebra counsel");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(),
              "The word \"zebra\" is not in the index word list for this case.\n\nPlease remove this word from the "
              "search.  Valid words are displayed as you type in the edits.  Many common words, i.e. if, they, and "
              "the, are not included in the index word list.");
    EXPECT_EQ(form->Edit_AtLeast->selectedText().toStdString(), "zebra");
    // "judge " is six characters long, so zebra starts at offset 6.
    EXPECT_EQ(form->Edit_AtLeast->selectionStart(), 6);
    EXPECT_NE(form->result(), QDialog::Accepted);
}

// An exact phrase holds words on the ignore list as typed; elsewhere such a
// word is refused, named with what it reads as.
TEST_F(AdvancedSearchTest, IgnoredWordsCountInAPhraseOnly)
{
    // Set before Show, because the form takes m_setup when it is built.
    m_setup.IgnoreWords = {"the", "of", "its"};
    auto form = Show();
    form->Edit_Exact->setText("judge of the court");
    form->Button_SearchClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // PhraseWords holds IDs of indexed words only, while PhraseTexts keeps every typed word in
    // order, ignored ones included.
    EXPECT_EQ(form->Lists().PhraseWords, (std::vector<int>{ID("judge"), ID("court")}));
    EXPECT_EQ(form->Lists().PhraseTexts, (std::vector<std::string>{"judge", "of", "the", "court"}));

    // Assigning a new form destroys the previous one.
    form = Show();
    form->Edit_All->setText("court it's");
    form->Button_SearchClick();
    // it's reads as its, which is on the ignore list; the message names both forms.
    EXPECT_EQ(m_ui.LastMessage(), FormatStr(SWordIgnored, "it's", "its"));
    EXPECT_EQ(form->Edit_All->selectedText().toStdString(), "it's");
    EXPECT_NE(form->result(), QDialog::Accepted);

    form->Edit_All->clear();
    form->Edit_Exact->setText("of the");
    form->Button_SearchClick();
    // A phrase made only of ignored words is refused.
    EXPECT_EQ(m_ui.LastMessage(), FormatStr(SPhraseOnlyIgnored, "of the"));
    EXPECT_NE(form->result(), QDialog::Accepted);
    // The distance counts every printed word, and the dialog says so.
    EXPECT_EQ(form->Label_WithinWords->text().toStdString(), "printed words");
    EXPECT_NE(form->Edit_NearDistance->toolTip().indexOf("Every printed word"), -1);
}

TEST_F(AdvancedSearchTest, PunctuationIsRewrittenAfterConfirmation)
{
    auto form = Show();
    form->Edit_All->setText("court, (judge).");
    form->Edit_Not->setText("w1;w2");
    // The queued Cancel answers the confirmation question.
    m_ui.QueueAnswer(TMsgResult::Cancel);
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "Lintara modified the search string in one or more of the edits.  Lintara removed "
                                  "invalid characters.");
    EXPECT_EQ(m_ui.Messages().back().Buttons, TMsgButtons::OkCancel);
    // The edits are rewritten even though the user chose Cancel.
    EXPECT_EQ(form->Edit_All->text().toStdString(), "court judge");
    EXPECT_EQ(form->Edit_Not->text().toStdString(), "w1 w2");
    EXPECT_NE(form->result(), QDialog::Accepted) << "Cancel keeps the dialog open";

    // The texts now stand as the index cuts them: no question the second time.
    m_ui.ClearMessages();
    form->Button_SearchClick();
    EXPECT_TRUE(m_ui.Messages().empty());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Lists().NotWords, (std::vector<int>{ID("w1"), ID("w2")}));
}

TEST_F(AdvancedSearchTest, ValidationRunsInItsOrder)
{
    auto form = Show();
    // No transcript checked comes before the words.
    form->CheckBox_SearchAll->click();
    EXPECT_EQ(form->ListBox_Transcripts->item(0)->checkState(), Qt::Unchecked);
    // zebra is not in the index, but the missing transcript is reported first.
    form->Edit_Not->setText("zebra");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "You must select at least one transcript to search.");

    // Only the without edit filled.
    form->ListBox_Transcripts->item(2)->setCheckState(Qt::Checked); // Pruitt
    form->ListBox_Transcripts->item(0)->setCheckState(Qt::Checked); // Abernathy
    EXPECT_FALSE(form->CheckBox_SearchAll->isChecked());
    // A word in the without edit alone does not count as a search word.
    form->Edit_Not->setText("judge");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), kNoWords);

    form->Edit_Exact->setText("summary judgment");
    form->Button_SearchClick();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Lists().Transcripts, (std::vector<int>{12, 11})) << "checked rows in row order";
    EXPECT_EQ(form->Lists().PhraseWords, (std::vector<int>{ID("summary"), ID("judgment")}));
    EXPECT_EQ(form->Lists().NotWords, (std::vector<int>{ID("judge")}));

    // Checking the last row checks "search all" again.
    form->ListBox_Transcripts->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(form->CheckBox_SearchAll->isChecked());
}

TEST_F(AdvancedSearchTest, PreviewFillsTheListAndAnyChangeEmptiesIt)
{
    // The hit counts add up to 1234 + 7 = 1241, which the label shows with a digit group.
    m_previewRows = {{"Abernathy", 1234, 12}, {"Pruitt", 7, 11}};
    auto form = Show();
    form->Edit_All->setText("court");
    // Running a preview must not count as a criteria change.
    const int changesBefore = m_changes;
    form->Button_PreviewClick();
    ASSERT_EQ(m_previewed.size(), 1u);
    EXPECT_EQ(m_previewed[0].AllWords, (std::vector<int>{ID("court")}));
    EXPECT_EQ(form->ListBox_Preview->count(), 2);
    EXPECT_EQ(form->Label_Hits->text().toStdString(), "Total Hits:  1,241");
    EXPECT_TRUE(form->Label_Hits->isEnabled());
    // Preview stays disabled until the criteria change.
    EXPECT_FALSE(form->Button_Preview->isEnabled());
    EXPECT_EQ(m_changes, changesBefore);

    // Any edit change empties the preview, resets the total to 0, counts a change and clears the
    // stored lists.
    form->Edit_All->setText("court judge");
    EXPECT_EQ(form->ListBox_Preview->count(), 0);
    EXPECT_TRUE(form->Button_Preview->isEnabled());
    EXPECT_FALSE(form->Label_Hits->isEnabled());
    EXPECT_EQ(form->Label_Hits->text().toStdString(), "Total Hits:  0");
    EXPECT_GT(m_changes, changesBefore);
    EXPECT_TRUE(form->Lists().AllWords.empty());

    // A preview without rows shows "No Hits".
    m_previewRows.clear();
    // An empty preview gives one "No Hits" row with a count of 0 in UserRole + 1.
    form->Button_PreviewClick();
    ASSERT_EQ(form->ListBox_Preview->count(), 1);
    EXPECT_EQ(form->ListBox_Preview->item(0)->data(Qt::UserRole).toString().toStdString(), "No Hits");
    EXPECT_EQ(form->ListBox_Preview->item(0)->data(Qt::UserRole + 1).toInt(), 0);
}

TEST_F(AdvancedSearchTest, EditSearchShowsTheGivenCriteria)
{
    // Built without Show, so the lists can be filled before show fills the edits from them.
    auto form = std::make_unique<TForm_AdvancedSearch>(nullptr, m_setup);
    form->Lists().AllWords = {ID("court"), ID("judge")};
    form->Lists().PhraseWords = {ID("summary"), ID("judgment")};
    form->Lists().NotWords = {ID("freight")};
    form->Lists().Transcripts = {13};
    form->show();
    EXPECT_EQ(form->Edit_All->text().toStdString(), "court judge");
    EXPECT_EQ(form->Edit_Exact->text().toStdString(), "summary judgment");
    EXPECT_EQ(form->Edit_AtLeast->text().toStdString(), "");
    EXPECT_EQ(form->Edit_Not->text().toStdString(), "freight");
    EXPECT_FALSE(form->CheckBox_SearchAll->isChecked());
    // Row 1 is Castellane, ID 13, the only transcript in the criteria.
    EXPECT_EQ(form->ListBox_Transcripts->item(1)->checkState(), Qt::Checked); // Castellane
    EXPECT_EQ(form->ListBox_Transcripts->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form->Lists().Transcripts, (std::vector<int>{13}));
    form->Button_SearchClick();
    // Searching again keeps the restriction to transcript 13.
    EXPECT_EQ(form->Lists().Transcripts, (std::vector<int>{13}));
    EXPECT_EQ(form->Lists().AllWords, (std::vector<int>{ID("court"), ID("judge")}));
}

TEST_F(AdvancedSearchTest, NoticeWithoutTranscriptsLetsTheUserCancelTheDialog)
{
    // With no transcripts left and the list reloaded, the show-time notice comes up.
    m_db.Execute("DELETE FROM Transcript");
    m_transcripts->Load();
    // Queued before Show, because the notice is asked during Show.
    m_ui.QueueAnswer(TMsgResult::Cancel);
    auto form = Show();
    ASSERT_EQ(m_ui.Messages().size(), 1u);
    EXPECT_EQ(m_ui.LastMessage(), "You do not have any transcripts loaded into this case.  Therefore you cannot "
                                  "perform a transcript search.");
    EXPECT_EQ(m_ui.Messages()[0].Buttons, TMsgButtons::OkCancel);
    // Cancel rejects the dialog and hides it.
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_FALSE(form->isVisible());

    // OK leaves it open; searching then names the same fault.
    m_ui.ClearMessages();
    auto again = Show();
    EXPECT_TRUE(again->isVisible());
    again->Edit_All->setText("court");
    again->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "You do not have any transcripts loaded into this case.  Therefore you cannot "
                                  "perform a transcript search.");
}

TEST_F(AdvancedSearchTest, NoticeWithoutIndexOffersTheRebuild)
{
    // An empty word list stands for a case without an index.
    m_db.Execute("DELETE FROM WordList");
    m_words->Load();
    std::vector<int> posted;
    m_ui.QueueAnswer(TMsgResult::Yes);
    auto form = std::make_unique<TForm_AdvancedSearch>(nullptr, m_setup);
    // Captures the message the form would post to the main window instead of sending it anywhere.
    form->PostToMainWindow = [&posted](int message) { posted.push_back(message); };
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(m_ui.LastMessage(), "You cannot perform a search because the transcripts in this case are not "
                                  "indexed.\n\nWould you like to rebuild the word index now?");
    EXPECT_EQ(m_ui.Messages().back().Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(m_ui.Messages().back().DefaultButton, 0);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    // Yes rejects the dialog and posts the rebuild message exactly once.
    EXPECT_EQ(posted, (std::vector<int>{UM_REBUILDWORDINDEX}));

    // No: the dialog stays; searching says how to rebuild.
    m_ui.QueueAnswer(TMsgResult::No);
    auto again = Show();
    EXPECT_TRUE(again->isVisible());
    again->Edit_All->setText("court");
    again->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "You cannot perform a search because the transcripts in this case are not "
                                  "indexed.\n\nYou can rebuild the word index for this case by selecting \"Word "
                                  "Index\" on the Tools menu.");
}

TEST_F(AdvancedSearchTest, EnterSearchesUnlessTheCompletionListIsUp)
{
    auto form = Show();
    // The window is activated and the edit focused, so the key clicks reach it and the completion
    // list can show.
    form->activateWindow();
    form->Edit_All->setFocus();
    // judg is a prefix of both judge and judgment, so the completion list comes up.
    QTest::keyClicks(form->Edit_All, "judg");
    TSNPopupBox &box = TSNPopupBox::OfWordList(*m_words);
    ASSERT_TRUE(box.Showing());
    // With the list up, Return takes the completion "judge" instead of searching.
    QTest::keyClick(form->Edit_All, Qt::Key_Return);
    EXPECT_FALSE(box.Showing());
    EXPECT_EQ(form->Edit_All->text().toStdString(), "judge");
    EXPECT_NE(form->result(), QDialog::Accepted);
    // With the list closed, the same key searches.
    QTest::keyClick(form->Edit_All, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Lists().AllWords, (std::vector<int>{ID("judge")}));
}

TEST_F(AdvancedSearchTest, WithinSearchChecksItsWordsAndDistance)
{
    auto form = Show();
    form->Edit_Near->setText("court");
    // A within edit alone is enough to enable Search.
    EXPECT_TRUE(form->Button_Search->isEnabled());
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "You must enter at least two words in a \"within\" search.");
    EXPECT_EQ(form->Edit_Near->selectedText().toStdString(), "court");

    form->Edit_Near->setText("court judge counsel summary judgment");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.LastMessage(), "The maximum number of words you can have in a \"within\" search is 4.\n\n"
                                  "Please remove 1 word(s) from your \"within\" search.");

    form->Edit_Near->setText("court judge");
    // 0 and 101 lie outside 1 to 100, x is not a number and the empty text has none; each gives
    // the same message and selects the distance text.
    for (const char *distance : {"0", "101", "x", ""}) {
        form->Edit_NearDistance->setText(distance);
        form->Button_SearchClick();
        EXPECT_EQ(m_ui.LastMessage(),
                  "The number of words in a \"within\" search must be a whole number from 1 to 100.")
            << distance;
        EXPECT_EQ(form->Edit_NearDistance->selectedText().toStdString(), distance);
        EXPECT_NE(form->result(), QDialog::Accepted);
    }
    // Success is checked as no new message since this count.
    const size_t messages = m_ui.Messages().size();
    form->Edit_NearDistance->setText("12");
    form->Button_SearchClick();
    EXPECT_EQ(m_ui.Messages().size(), messages) << m_ui.LastMessage();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(form->Lists().NearWords, (std::vector<int>{ID("court"), ID("judge")}));
    EXPECT_EQ(form->Lists().NearDistance, 12);
    // Within words go into NearWords only, not into AllWords.
    EXPECT_TRUE(form->Lists().AllWords.empty());

    // Shown again for editing, the group and its distance come back.
    m_setup.OnPreview = nullptr;
    TForm_AdvancedSearch again(nullptr, m_setup);
    // The first form's lists are copied into the new form before show, as when a search is edited.
    again.Lists() = form->Lists();
    again.show();
    QApplication::processEvents();
    EXPECT_EQ(again.Edit_Near->text().toStdString(), "court judge");
    EXPECT_EQ(again.Edit_NearDistance->text().toStdString(), "12");
}

TEST(AdvancedSearchDialog, FormatsTheTotalWithDigitGroups)
{
    // Zero gets no separator; larger totals are grouped by thousands.
    EXPECT_EQ(TForm_AdvancedSearch::FormatTotal(0), "Total Hits:  0");
    EXPECT_EQ(TForm_AdvancedSearch::FormatTotal(1234567), "Total Hits:  1,234,567");
}

// The new search command runs the registered dialog on the example case: the
// preview the user ran is shown, and the search starts from it.
TEST(AdvancedSearchDialog, NewSearchRunsTheDialogOnTheExampleCase)
{
    TScriptedUserInterface ui;
    TQtSearchDialogs dialogs([] { return nullptr; }, [](int) {});
    // Registered as the search dialogs, so NewSearch shows the real form.
    ui.RegisterDialogs<ISearchDialogs>(&dialogs);
    TTempDir dir;
    const std::string file = dir.File("Tillbrook.ln2");
    // Works on a copy, so the example case in the build tree is left unchanged.
    std::filesystem::copy_file(test::BuildDir() + "/Lintara Data/Examples/Tillbrook.ln2", file);
    TDatabase db;
    db.Open(file);
    TTranscriptList transcripts(db);
    TWordList words(db);
    TIndexSearch search(transcripts, words);

    int previewRows = 0;
    // Runs while NewSearch waits in the dialog: fills the edits, previews, saves a screenshot and
    // clicks Search, which closes the dialog.
    test::TModalDriver driver([&](QWidget *w) {
        auto *form = dynamic_cast<TForm_AdvancedSearch *>(w);
        ASSERT_NE(form, nullptr);
        form->Edit_All->setText("orchards");
        form->Edit_AtLeast->setText("judgment freight");
        form->Button_PreviewClick();
        previewRows = form->ListBox_Preview->count();
        QDir().mkpath(QString::fromStdString(test::BuildDir() + "/screenshots"));
        form->Edit_All->setFocus();
        EXPECT_TRUE(form->grab().save(QString::fromStdString(test::BuildDir() + "/screenshots/advanced-search.png")));
        form->Button_Search->click();
    });
    ASSERT_TRUE(NewSearch(search));
    EXPECT_TRUE(driver.Done());
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage();
    EXPECT_GT(previewRows, 0);
    EXPECT_TRUE(search.IsDone());
    // The search's result count matches the number of preview rows.
    EXPECT_EQ(search.Results().Count(), previewRows);
    // All-words terms are joined with AND, and the at-least words form an OR group.
    EXPECT_EQ(search.GetDescription(), "orchards AND (judgment OR freight)");
    // dialogs is a local, so it is unregistered before it goes.
    ui.RegisterDialogs<ISearchDialogs>(nullptr);
}

// "Yes" to the rebuild question closes the dialog and then runs the main
// window's "Rebuild Word Index" command.
TEST(AdvancedSearchDialog, RebuildAnswerRunsTheMainWindowsCommandAfterTheDialog)
{
    TQtUserInterface ui;
    SetUserInterface(&ui);
    QMainWindow main;
    // Only its object name and its parent tie this action to the main window.
    auto *rebuild = new QAction(QStringLiteral("Rebuild Word Index"), &main);
    rebuild->setObjectName(QStringLiteral("Action_WordIndexRebuild"));
    int runs = 0;
    QObject::connect(rebuild, &QAction::triggered, [&runs] { ++runs; });
    ui.SetMainWindow(&main);
    main.show();

    TTempDir dir;
    TDatabase db;
    test::MakeCaseFile(dir.File("case.ln2"), db);
    // A transcript but no words, so the no-index question comes up.
    db.Execute("INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (5, 'Pruitt', '{0}')");
    TTranscriptList transcripts(db);
    TWordList words(db);
    TAdvancedSearchSetup setup;
    setup.TranscriptList = &transcripts;
    setup.WordList = &words;

    QString asked;
    auto answer = [&asked](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        }
    };
    // The driver uses up one action for each modal widget it sees, and a widget that is not a
    // QMessageBox uses its action without a click, hence two copies.
    test::TModalDriver driver(std::vector<test::TModalDriver::TAction>{answer, answer});
    TSearchCriteria criteria;
    ASSERT_NE(ui.Dialogs<ISearchDialogs>(), nullptr);
    // false: the dialog was rejected after the answer.
    EXPECT_FALSE(ui.Dialogs<ISearchDialogs>()->ShowAdvancedSearch(setup, criteria));
    EXPECT_EQ(asked.toStdString(), "You cannot perform a search because the transcripts in this case are not "
                                   "indexed.\n\nWould you like to rebuild the word index now?");
    EXPECT_EQ(runs, 0) << "posted: it runs once the dialog has returned";
    // Waits up to 200 × 5 ms for the posted command to run.
    for (int i = 0; i < 200 && runs == 0; ++i)
        QTest::qWait(5);
    EXPECT_EQ(runs, 1);
    SetUserInterface(nullptr);
}

} // namespace
} // namespace lintara
