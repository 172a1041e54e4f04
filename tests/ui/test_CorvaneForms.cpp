/*
 * Tests the fact-entry, record-detail and navigation forms against a TCorvaneStandIn store that is
 * created fresh in a temp directory for each test. The fixture registers TQtCorvaneDialogs with
 * the scripted interface in SetUp and unregisters it in TearDown. Each modal form is answered by a
 * TModalDriver callback, which reads the shown fields and then saves, cancels or rejects. That
 * lets the test check what was stored. Highlight keys 501, 502 and 600 are how LookupLink and the
 * record calls find each fact.
 */
#include "tests/ui/UiTestMain.h"

#include "corvane/UnitCode_CorvaneStandIn.h"
#include "corvane/UnitForm_CvDialogs.h"
#include "corvane/UnitForm_CvFactEntry.h"
#include "corvane/UnitForm_CvRecord.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "tests/support/TestSupport.h"
#include "viewer/UnitCode_Highlights.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lintara {
namespace {

// The form is expected to show the source as Name followed by LinkText and the citation's page and
// line part, as in "[id=44 pg=3 ln=4 - ln=5]". The CRLF in the fact text is expected to show as a
// single newline.
TCvSourcedFact MakeFact(int highlightID)
{
    TCvSourcedFact fact;
    fact.LinkedObject.Name = "Pruitt, Dale - Deposition";
    fact.LinkedObject.LinkText = "id=44";
    fact.LinkedObject.Identity = LinkedApplicationIdentity();
    fact.LinkedObject.Key = 44;
    fact.FactText = "Q. Where were you?\r\nA. At the mill.";
    fact.Citation = "%SN% [%LF% pg=3 ln=4 - ln=5]";
    fact.Key = highlightID;
    return fact;
}

class CorvaneForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.RegisterDialogs<ICorvaneDialogs>(&dialogs);
        TCorvaneStandIn::CreateStore(dir.File("facts.cvc"));
    }
    void TearDown() override { ui.RegisterDialogs<ICorvaneDialogs>(nullptr); }

    test::TTempDir dir;
    TScriptedUserInterface ui;
    TQtCorvaneDialogs dialogs;
};

TEST_F(CorvaneForms, TheFactEntryStoresTheFactOnlyWhenSaved)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    QString shownSource, shownText;
    {
        test::TModalDriver driver([&](QWidget *w) {
            auto *form = dynamic_cast<TForm_CvFactEntry *>(w);
            ASSERT_NE(form, nullptr);
            shownSource = form->Label_Source->text();
            shownText = form->Memo_FactText->toPlainText();
            form->Buttons->button(QDialogButtonBox::Cancel)->click();
        });
        // Cancel stores nothing: InsertFact returns 0, and below no link is found for highlight
        // 501.
        EXPECT_EQ(corvane.InsertFact(MakeFact(501)), 0);
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(shownSource.toStdString(), "Pruitt, Dale - Deposition [id=44 pg=3 ln=4 - ln=5]");
    EXPECT_EQ(shownText.toStdString(), "Q. Where were you?\nA. At the mill.");
    EXPECT_FALSE(corvane.LookupLink(LinkedApplicationIdentity(), kCvRecordFact, 501).Found);

    int record = 0;
    {
        test::TModalDriver driver(
            [](QWidget *w) { dynamic_cast<TForm_CvFactEntry *>(w)->Buttons->button(QDialogButtonBox::Save)->click(); });
        // Save returns a positive record number, and the link for highlight 502 leads back to that
        // record.
        record = corvane.InsertFact(MakeFact(502));
    }
    EXPECT_GT(record, 0);
    EXPECT_EQ(corvane.LookupLink(LinkedApplicationIdentity(), kCvRecordFact, 502).RecordNumber, record);
}

TEST_F(CorvaneForms, TheDetailAndTheNavigationShowTheLinkedFact)
{
    TCorvaneStandIn corvane(dir.File("facts.cvc"));
    {
        test::TModalDriver driver(
            [](QWidget *w) { dynamic_cast<TForm_CvFactEntry *>(w)->Buttons->button(QDialogButtonBox::Save)->click(); });
        ASSERT_GT(corvane.InsertFact(MakeFact(600)), 0);
    }
    QString detailText, detailSource;
    {
        test::TModalDriver driver([&](QWidget *w) {
            auto *form = dynamic_cast<TForm_CvRecord *>(w);
            ASSERT_NE(form, nullptr);
            detailText = form->FieldText("Fact Text");
            detailSource = form->FieldText("Source(s)");
            form->reject();
        });
        ShowLinkedRecordDetail(corvane, kCvRecordFact, 600, kFactNotFound);
        EXPECT_TRUE(driver.Done());
    }
    EXPECT_EQ(detailText.toStdString(), "Q. Where were you?\nA. At the mill.");
    EXPECT_EQ(detailSource.toStdString(), "Pruitt, Dale - Deposition [id=44 pg=3 ln=4 - ln=5]");

    // Navigation opens the main record window on the same fact, and no message reaches the
    // interface.
    GoToLinkedRecord(corvane, kCvRecordFact, 600, kFactNotFound);
    ASSERT_NE(dialogs.MainWindow(), nullptr);
    EXPECT_TRUE(dialogs.MainWindow()->isVisible());
    EXPECT_EQ(dialogs.MainWindow()->FieldText("Source(s)"), detailSource);
    EXPECT_TRUE(ui.Messages().empty());
    dialogs.MainWindow()->close();
}

} // namespace
} // namespace lintara
