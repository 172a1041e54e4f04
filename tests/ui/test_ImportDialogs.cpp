/*
 * Tests the import preview dialog, the clipboard import dialog and the reanchor report window,
 * both as standalone forms and as the application's user interface shows them during a real
 * import. ImportPreviewTest parses a fixture into an importer in SetUp and passes the unique_ptr
 * to each form, which corrects its own importer (form.Importer()) and replaces the caller's only
 * on OK, so tests compare the pointer and signature before and after. ImportClipboardTest installs
 * an in-memory settings store to check the saved window size and puts known text on the clipboard.
 * TModalDriver answers each modal dialog a workflow call opens, in order.
 */
#include "tests/ui/UiTestMain.h"

#include "app/QtUserInterface.h"
#include "import/QtImportDialogs.h"
#include "import/UnitCode_ImportDialogs.h"
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitForm_ImportClipboard.h"
#include "import/UnitForm_ImportPreview.h"
#include "import/UnitForm_ReanchorReport.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSize>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <set>

namespace lintara {
namespace {

// Row texts of the list widget, top to bottom.
std::vector<std::string> Items(QListWidget *list)
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

// A number of 1,000 to 999,999 with its thousands separator.
std::string Grouped(int n)
{
    char buf[16];
    // %03d pads the remainder, so 1005 gives "1,005" and 32760 gives "32,760"; numbers outside
    // 1,000 to 999,999 are not grouped correctly.
    std::snprintf(buf, sizeof buf, "%d,%03d", n / 1000, n % 1000);
    return buf;
}

void SaveScreenshot(QWidget &w, const QString &name)
{
    const QString dir = QString::fromStdString(test::BuildDir()) + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    // The ASSERT ends only this helper on failure, not the calling test.
    ASSERT_TRUE(w.grab().save(dir + "/" + name + ".png"));
}

class ImportPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests leave out pages and renumber them, so the fixture must parse into more than
        // one page.
        importer = CreateImporter(test::FixturePath("import/page_image.txt"));
        importer->Execute();
        ASSERT_GT(importer->PageCount(), 1);
    }
    // Held as a unique_ptr because an accepted form puts its corrected importer in its place.
    std::unique_ptr<TTranscriptImportText> importer;
    TScriptedUserInterface ui;
};

TEST_F(ImportPreviewTest, ListBoxShowsLayoutHeaderFooterAndSignature)
{
    struct Case {
        std::vector<std::string> Header;
        std::vector<std::string> Want;
    };
    // No header lines show as "(none)", one line is trimmed and shown unnumbered, and several get
    // a numbered row each.
    const Case cases[] = {
        {{}, {"Header:  (none)"}},
        {{"   DEPOSITION OF JANE SMITH  "}, {"Header:  DEPOSITION OF JANE SMITH"}},
        {{" IN THE SUPERIOR COURT", "COUNTY OF MARIN "},
         {"Header Line 1:  IN THE SUPERIOR COURT", "Header Line 2:  COUNTY OF MARIN"}},
    };
    importer->FooterLines = {"Harbor Reporting Services"};
    for (const Case &c : cases) {
        importer->HeaderLines = c.Header;
        TPreviewState state = TPreviewState::SingleTranscript;
        TForm_ImportPreview form(importer, state);
        // The info list order: format, lines per page, page count, header rows, footer, then
        // signature.
        std::vector<std::string> want{"File Format:  " + importer->GetFormatName(),
                                      "Lines Per Page:  " + std::to_string(importer->LinesPerPage()),
                                      "Page Count:  " + std::to_string(importer->PageCount())};
        want.insert(want.end(), c.Want.begin(), c.Want.end());
        want.push_back("Footer:  Harbor Reporting Services");
        want.push_back("Signature:  " + importer->Signature());
        EXPECT_EQ(Items(form.ListBox_Info), want);
    }
    EXPECT_EQ(TForm_ImportPreview::EdgeLines("Footer", {"a", "b", "c"}),
              (std::vector<std::string>{"Footer Line 1:  a", "Footer Line 2:  b", "Footer Line 3:  c"}));
}

TEST_F(ImportPreviewTest, AnomaliesAreListedOnlyWhenTheImporterWasUnsure)
{
    TPreviewState state = TPreviewState::SingleTranscript;
    // This fixture parses with no anomalies, so the list is both empty and hidden.
    TForm_ImportPreview sure(importer, state);
    EXPECT_EQ(sure.ListBox_Anomalies->count(), 0);
    EXPECT_TRUE(sure.ListBox_Anomalies->isHidden());

    // A fixture whose printed page numbers disagree with their order, so the importer reports
    // anomalies.
    auto unsure = CreateImporter(test::FixturePath("import/page_image_7_3_4.txt"));
    unsure->Execute();
    ASSERT_FALSE(unsure->ImportAnomalies().empty());
    TForm_ImportPreview form(unsure, state);
    std::vector<std::string> want;
    for (const TImportAnomaly &a : unsure->ImportAnomalies())
        want.push_back(a.Text);
    EXPECT_EQ(Items(form.ListBox_Anomalies), want);
    EXPECT_NE(std::find(want.begin(), want.end(), "Page 2 is numbered 7 by the reporter."), want.end());
    EXPECT_FALSE(form.ListBox_Anomalies->isHidden());
    SaveScreenshot(form, QStringLiteral("import-preview-anomalies"));
}

TEST_F(ImportPreviewTest, FirstPageNumberResignsLiveAndCancelRestoresIt)
{
    const int first = importer->FirstPageNumber;
    const std::string signature = importer->Signature();
    TPreviewState state = TPreviewState::SingleTranscript;
    TForm_ImportPreview form(importer, state);
    form.show();
    EXPECT_EQ(form.Edit_PageNum->value(), first);
    EXPECT_EQ(form.Viewer->RowCount(), importer->Data().LineCount());

    // Changing the spin box updates the importer, its signature and the info list's last row
    // straight away.
    form.Edit_PageNum->setValue(first + 100);
    EXPECT_EQ(importer->FirstPageNumber, first + 100);
    EXPECT_NE(importer->Signature(), signature);
    EXPECT_EQ(Items(form.ListBox_Info).back(), "Signature:  " + importer->Signature());
    // The viewer's gutter shows the new page numbers.
    int firstNumbered = 0;
    // Finds the first row whose line number reads "1"; the loop relies on such a row existing.
    while (importer->Data().LineNumText(firstNumbered) != "1")
        ++firstNumbered;
    // The gutter shows page and line as "page:line".
    EXPECT_EQ(form.Viewer->GutterText(firstNumbered), std::to_string(first + 100) + ":1");

    // Cancel puts back the first page number and signature the importer had before the form
    // opened.
    form.Button_Cancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(importer->FirstPageNumber, first);
    EXPECT_EQ(importer->Signature(), signature);
}

TEST_F(ImportPreviewTest, OverflowWarningKeepsTheDialogOpen)
{
    const int pages = importer->PageCount();
    TPreviewState state = TPreviewState::SingleTranscript;
    TForm_ImportPreview form(importer, state);
    form.show();
    // With P pages starting at F, the last page is F+P-1; F = 32767-P+2 puts it at 32768, so the
    // message suggests 32767-P+1. For P = 3: 32766 is refused and 32765 suggested.
    form.Edit_PageNum->setValue(32767 - pages + 2);
    form.Button_OK->click();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(),
              "The maximum page number a transcript can have in Lintara is 32,767.  This transcript has exceeded that "
              "number.  Please adjust the first page number so that it does not exceed " +
                  Grouped(32767 - pages + 1) + ".");
    EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);

    // The largest number that fits is taken.
    form.Edit_PageNum->setValue(32767 - pages + 1);
    form.Button_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(ImportPreviewTest, NameIsTrimmedAndAnEmptyOneFallsBackToTheFile)
{
    TPreviewState state = TPreviewState::SingleTranscript;
    {
        TForm_ImportPreview form(importer, state);
        EXPECT_EQ(form.Edit_TranscriptName->maxLength(), 255);
        form.Edit_TranscriptName->setText("  Smith, Jane  ");
        form.Button_OK->click();
        // OK trims the typed name before it becomes the transcript name.
        EXPECT_EQ(importer->Data().Name(), "Smith, Jane");
    }
    // A second form on the same importer: a blank name falls back to the fixture's file name
    // without extension.
    TForm_ImportPreview form(importer, state);
    form.Edit_TranscriptName->setText("   ");
    form.Button_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(importer->Data().Name(), "page_image");
}

TEST_F(ImportPreviewTest, CheckBoxFollowsThePreviewState)
{
    // The state is passed by reference; with SingleTranscript the box is hidden and the state
    // unchanged.
    TPreviewState single = TPreviewState::SingleTranscript;
    TForm_ImportPreview one(importer, single);
    one.show();
    EXPECT_FALSE(one.CheckBox_ShowPreview->isVisible());
    one.Button_OK->click();
    EXPECT_EQ(single, TPreviewState::SingleTranscript);

    TPreviewState each = TPreviewState::PreviewEach;
    TForm_ImportPreview kept(importer, each);
    kept.show();
    EXPECT_TRUE(kept.CheckBox_ShowPreview->isVisible());
    EXPECT_TRUE(kept.CheckBox_ShowPreview->isChecked());
    kept.Button_OK->click();
    EXPECT_EQ(each, TPreviewState::PreviewEach);

    TForm_ImportPreview cleared(importer, each);
    cleared.show();
    cleared.CheckBox_ShowPreview->setChecked(false);
    cleared.Button_OK->click();
    // Clearing the box and pressing OK writes NoMorePreviews back to the caller's state.
    EXPECT_EQ(each, TPreviewState::NoMorePreviews);
}

TEST_F(ImportPreviewTest, LayoutAndScreenshot)
{
    TPreviewState state = TPreviewState::PreviewEach;
    TForm_ImportPreview form(importer, state);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Transcript Import Preview"));
    // Waiting for exposure lets focus settle; the check also allows no focused widget at all.
    EXPECT_TRUE(form.Edit_TranscriptName->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_EQ(form.Label_Source->toolTip().toStdString(), importer->FileName());
    EXPECT_TRUE(form.Button_OK->isDefault());
    // A fixed dialog: it cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    SaveScreenshot(form, QStringLiteral("import-preview"));
}

TEST_F(ImportPreviewTest, TheApplicationRegistersTheDialogs)
{
    // Installing the Qt user interface registers its import dialogs; the previous interface is put
    // back at the end.
    TQtUserInterface qt;
    IUserInterface *previous = CurrentUserInterface();
    SetUserInterface(&qt);
    ASSERT_NE(qt.Dialogs<IImportDialogs>(), nullptr);
    // The workflow's call shows the real preview; OK takes the transcript.
    test::TModalDriver driver([](QWidget *w) {
        auto *form = dynamic_cast<TForm_ImportPreview *>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->CheckBox_ShowPreview->isVisible());
        form->Edit_TranscriptName->setText("Jane Smith, Vol. 1");
        form->Button_OK->click();
    });
    TPreviewState state = TPreviewState::SingleTranscript;
    // Returns true once the preview is accepted with OK.
    EXPECT_TRUE(ShowImportPreview(importer, state));
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(importer->Data().Name(), "Jane Smith, Vol. 1");
    SetUserInterface(previous);
}

// Clicks a row of the viewer, as the user picks it.
void ClickRow(TTranscriptViewer *viewer, int row)
{
    viewer->ScrollToLine(row);
    // Clicks two pixels inside the row's left edge at its vertical centre, then asserts the caret
    // landed on that row.
    const QRect r = viewer->RangeRect(viewer->LineStart(row), viewer->LineEnd(row));
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 2, r.center().y()));
    ASSERT_EQ(viewer->LineFromChar(viewer->SelStart()), row);
}

// The first line holding the text, or -1.
int LineHolding(const TTranscriptData &d, const std::string &part)
{
    for (int l = 0; l < d.LineCount(); ++l)
        if (d.LineText(l).find(part) != std::string::npos)
            return l;
    return -1;
}

std::vector<int> PageNumbers(const TTranscriptData &d)
{
    std::vector<int> out;
    for (int p = 0; p < d.PageCount(); ++p)
        out.push_back(d.PageNumOfPage(p));
    return out;
}

// The info list, the anomalies and the viewer all show the importer on show.
void ExpectShown(TForm_ImportPreview &form)
{
    // Checks against the form's own importer, which is the corrected one, sampling the first,
    // middle and last rows with whitespace trimmed.
    const TTranscriptImportText &shown = form.Importer();
    EXPECT_EQ(Items(form.ListBox_Info), TForm_ImportPreview::InfoLines(shown));
    std::vector<std::string> anomalies;
    for (const TImportAnomaly &a : shown.ImportAnomalies())
        anomalies.push_back(a.Text);
    EXPECT_EQ(Items(form.ListBox_Anomalies), anomalies);
    EXPECT_EQ(form.Viewer->RowCount(), shown.Data().LineCount());
    for (int row : {0, shown.Data().LineCount() / 2, shown.Data().LineCount() - 1})
        EXPECT_EQ(Trim(form.Viewer->Text().RowUtf8(row)), Trim(shown.Data().LineText(row)));
    EXPECT_EQ(form.Edit_LinesPerPage->value(), shown.LinesPerPage());
    EXPECT_EQ(form.Edit_PageNum->value(), shown.FirstPageNumber);
}

TEST_F(ImportPreviewTest, CorrectionsShowAtOnceAndOkHandsBackWhatWasCorrected)
{
    TTranscriptImportText *original = importer.get();
    const std::string signature = importer->Signature();
    TPreviewState state = TPreviewState::SingleTranscript;
    TForm_ImportPreview form(importer, state);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // "Automatic" plus one entry per layout choice.
    EXPECT_EQ(form.ComboBox_Layout->currentText(), QStringLiteral("Automatic"));
    EXPECT_EQ(form.ComboBox_Layout->count(), static_cast<int>(ImportLayoutChoices().size()) + 1);
    // The fixture parses at 25 lines per page.
    EXPECT_EQ(form.Edit_LinesPerPage->value(), 25);

    // Lines per page: the pages are filled up to 30 lines.
    form.Edit_LinesPerPage->setValue(30);
    EXPECT_EQ(form.Importer().LinesPerPage(), 30);
    EXPECT_EQ(Items(form.ListBox_Info)[1], "Lines Per Page:  30");
    // Page 0 now ends at its 30th line.
    EXPECT_EQ(form.Viewer->GutterText(form.Importer().Data().LastLineOfPage(0)), "30");
    ExpectShown(form);

    // Another layout, which takes the header into the text; the lines per page stay.
    form.ComboBox_Layout->setCurrentIndex(form.ComboBox_Layout->findText(QStringLiteral("Unrecognized Format")));
    EXPECT_EQ(Items(form.ListBox_Info)[0], "File Format:  Unrecognized Format");
    EXPECT_EQ(form.Importer().LinesPerPage(), 30);
    ExpectShown(form);
    // Re-read after every correction instead of keeping this pointer.
    const TTranscriptData *shown = &form.Importer().Data();
    const int header = LineHolding(*shown, "DEPOSITION OF JANE SMITH");
    ASSERT_GE(header, 0);

    // The header row, picked in the viewer, goes from every page.
    ClickRow(form.Viewer, header);
    EXPECT_EQ(form.Edit_EdgeRow->text(), QStringLiteral("DEPOSITION OF JANE SMITH"));
    form.Button_AddEdgeRow->click();
    shown = &form.Importer().Data();
    EXPECT_EQ(LineHolding(*shown, "DEPOSITION"), -1);
    EXPECT_EQ(Items(form.ListBox_EdgeRows), std::vector<std::string>{"DEPOSITION OF JANE SMITH"});
    ExpectShown(form);

    // The page under the cursor is left out; the others keep their numbers.
    const int onPage11 = shown->FirstLineOfPage(1) + 3;
    ClickRow(form.Viewer, onPage11);
    EXPECT_EQ(form.Edit_LeaveOutPage->value(), 11);
    form.Button_LeaveOutPage->click();
    shown = &form.Importer().Data();
    // The remaining pages keep their printed numbers rather than being renumbered.
    EXPECT_EQ(PageNumbers(*shown), (std::vector<int>{10, 12}));
    EXPECT_EQ(Items(form.ListBox_LeftOutPages), std::vector<std::string>{"Page 11"});
    EXPECT_EQ(Items(form.ListBox_Info)[2], "Page Count:  2");
    ExpectShown(form);

    // Put back, and the row taken out comes back, each at once.
    form.ListBox_LeftOutPages->setCurrentRow(0);
    form.Button_PutBackPage->click();
    EXPECT_EQ(PageNumbers(form.Importer().Data()), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(form.ListBox_LeftOutPages->count(), 0);
    form.ListBox_EdgeRows->setCurrentRow(0);
    form.Button_RemoveEdgeRow->click();
    EXPECT_GE(LineHolding(form.Importer().Data(), "DEPOSITION OF JANE SMITH"), 0);
    EXPECT_EQ(form.ListBox_EdgeRows->count(), 0);

    // A typed row: the footer stamp with other digits, then page 12 typed.
    form.Edit_EdgeRow->setText(QStringLiteral("  HARBOR COURT REPORTING (555) 999-0000 "));
    form.Button_AddEdgeRow->click();
    EXPECT_EQ(LineHolding(form.Importer().Data(), "HARBOR COURT"), -1);
    form.Edit_LeaveOutPage->setValue(12);
    form.Button_LeaveOutPage->click();
    EXPECT_EQ(PageNumbers(form.Importer().Data()), (std::vector<int>{10, 11}));
    ExpectShown(form);
    SaveScreenshot(form, QStringLiteral("import-preview-corrections"));

    // Until OK every correction lives on the form's importer; the caller's is untouched.
    EXPECT_EQ(importer.get(), original) << "corrections are made on another importer";
    EXPECT_EQ(importer->Signature(), signature);
    const std::string corrected = form.Importer().Signature();
    form.Button_OK->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // OK swaps in the corrected importer; only page 12 is left out because page 11 was put back,
    // and with no name typed the file name is used.
    ASSERT_NE(importer.get(), original);
    EXPECT_EQ(importer->GetFormatName(), "Unrecognized Format");
    EXPECT_EQ(importer->LinesPerPage(), 30);
    EXPECT_EQ(importer->Choices.LeftOutPages, std::vector<int>{12});
    EXPECT_EQ(importer->Signature(), corrected);
    EXPECT_EQ(importer->Data().Name(), "page_image");
}

TEST_F(ImportPreviewTest, CancelLeavesTheImporterAsItCame)
{
    TTranscriptImportText *original = importer.get();
    const std::string signature = importer->Signature();
    const int first = importer->FirstPageNumber;
    TPreviewState state = TPreviewState::SingleTranscript;
    TForm_ImportPreview form(importer, state);
    form.show();
    form.Edit_PageNum->setValue(first + 5);
    form.Edit_LinesPerPage->setValue(20);
    form.ComboBox_Layout->setCurrentIndex(form.ComboBox_Layout->findText(QStringLiteral("Unrecognized Format")));
    form.Edit_EdgeRow->setText(QStringLiteral("DEPOSITION OF JANE SMITH"));
    form.Button_AddEdgeRow->click();
    // After the first page number becomes first+5, this is the second page.
    form.Edit_LeaveOutPage->setValue(first + 6);
    form.Button_LeaveOutPage->click();
    ASSERT_EQ(form.Importer().Data().PageCount(), 2);
    EXPECT_EQ(form.Importer().FirstPageNumber, first + 5) << "a first page number set stays over a new parse";

    form.Button_Cancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(importer.get(), original);
    EXPECT_EQ(importer->FirstPageNumber, first);
    EXPECT_EQ(importer->Signature(), signature);
    // Even the lines-per-page change is undone on Cancel.
    EXPECT_EQ(importer->LinesPerPage(), 25);
    EXPECT_TRUE(importer->Choices.EdgeRows.empty());
    EXPECT_TRUE(importer->Choices.LeftOutPages.empty());
}

TEST_F(ImportPreviewTest, EnterInACorrectionAppliesItAndKeepsTheDialogOpen)
{
    TPreviewState state = TPreviewState::SingleTranscript;
    TForm_ImportPreview form(importer, state);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Edit_EdgeRow->setFocus();
    form.Edit_EdgeRow->setText(QStringLiteral("Q. Was signed by driver ledger shows payment the witness said."));
    // Return in a correction box applies that correction instead of accepting the dialog.
    QTest::keyClick(form.Edit_EdgeRow, Qt::Key_Return);
    EXPECT_EQ(form.ListBox_EdgeRows->count(), 1);
    form.Edit_LeaveOutPage->setFocus();
    form.Edit_LeaveOutPage->selectAll();
    // Typing replaces the selected spin-box text with 11 before Return applies it.
    QTest::keyClicks(form.Edit_LeaveOutPage, "11");
    QTest::keyClick(form.Edit_LeaveOutPage, Qt::Key_Return);
    EXPECT_EQ(Items(form.ListBox_LeftOutPages), std::vector<std::string>{"Page 11"});
    EXPECT_EQ(form.ListBox_LeftOutPages->count(), 1);
    form.Edit_LinesPerPage->setFocus();
    form.Edit_LinesPerPage->selectAll();
    QTest::keyClicks(form.Edit_LinesPerPage, "28");
    EXPECT_EQ(form.Importer().LinesPerPage(), 25) << "no parse at each digit";
    QTest::keyClick(form.Edit_LinesPerPage, Qt::Key_Return);
    EXPECT_EQ(form.Importer().LinesPerPage(), 28);
    EXPECT_TRUE(form.isVisible());
    EXPECT_NE(form.result(), QDialog::Accepted);
    // A blank row and the last page cannot be taken out.
    form.Edit_EdgeRow->setText(QStringLiteral("   "));
    EXPECT_FALSE(form.Button_AddEdgeRow->isEnabled());
    form.Edit_LeaveOutPage->setValue(10);
    form.Button_LeaveOutPage->click();
    EXPECT_EQ(form.Importer().Data().PageCount(), 1);
    EXPECT_FALSE(form.Button_LeaveOutPage->isEnabled());
}

TEST_F(ImportPreviewTest, AcceleratorsDoNotClashAndTabFollowsTheGroups)
{
    TPreviewState state = TPreviewState::PreviewEach;
    TForm_ImportPreview form(importer, state);
    std::vector<QString> texts;
    for (QLabel *l : form.findChildren<QLabel *>())
        texts.push_back(l->text());
    for (QAbstractButton *b : form.findChildren<QAbstractButton *>())
        texts.push_back(b->text());
    std::multiset<QChar> keys;
    for (const QString &text : texts) {
        // The first '&' not followed by another '&' marks the accelerator; "&&" is a literal
        // ampersand.
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        if (at >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('&'))
            keys.insert(text[at + 1].toLower());
    }
    for (QChar key : keys)
        EXPECT_EQ(keys.count(key), 1u) << "&" << QString(key).toStdString();
    // Each key must be used once, and at least twelve labels and buttons must have one.
    EXPECT_GE(keys.size(), 12u);
    // Tab goes from the information to the corrections, then to the text.
    auto nextTabStop = [](QWidget *w) {
        // Skips widgets inside w, such as a spin box's editor, and any without tab focus; stops if
        // the chain comes back to w.
        QWidget *n = w->nextInFocusChain();
        while (n != w && (w->isAncestorOf(n) || !(n->focusPolicy() & Qt::TabFocus)))
            n = n->nextInFocusChain();
        return n;
    };
    EXPECT_EQ(nextTabStop(form.Edit_PageNum), form.ComboBox_Layout);
    EXPECT_EQ(nextTabStop(form.Button_PutBackPage), form.Viewer);
}

class ImportClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The form reads and writes its size through this store; TearDown detaches it.
        SetSettingsStore(&settings);
        // The form pastes the clipboard when opened, so the tests know what text to expect.
        QGuiApplication::clipboard()->setText(QStringLiteral("1  Q. Where were you?\n2  A. At the dock."));
    }
    void TearDown() override { SetSettingsStore(nullptr); }
    test::TTempDir dir;
    TScriptedUserInterface ui;
    TMemorySettingsStore settings;
};

TEST_F(ImportClipboardTest, TheSizeTheUserGaveItComesBackInTheSettingsFile)
{
    {
        TForm_ImportClipboard form;
        // Leaving the scope destroys the form, which is when the size is written under
        // "Forms/TForm_ImportClipboard".
        form.resize(640, 410);
    }
    EXPECT_EQ(settings.ReadInteger("Forms/TForm_ImportClipboard", "Width"), 640);
    EXPECT_EQ(settings.ReadInteger("Forms/TForm_ImportClipboard", "Height"), 410);
    TForm_ImportClipboard again;
    EXPECT_EQ(again.size(), QSize(640, 410));
}

TEST_F(ImportClipboardTest, PastesOnOpenAndRefusesAMissingNameOrText)
{
    TForm_ImportClipboard form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import from Clipboard"));
    EXPECT_EQ(form.Name(), "Enter Transcript Name Here");
    EXPECT_EQ(form.Edit_Name->maxLength(), 255);
    form.show();
    EXPECT_EQ(form.Text(), "1  Q. Where were you?\n2  A. At the dock.");
    SaveScreenshot(form, QStringLiteral("import-clipboard"));

    // The untouched prompt is no name.
    form.Button_OK->click();
    EXPECT_EQ(ui.LastMessage(), "Please enter a name for this transcript.");
    EXPECT_EQ(ui.Messages().back().Icon, TMsgIcon::Error);
    EXPECT_TRUE(form.isVisible());
    // After the refusal the whole name is selected, ready to be typed over.
    EXPECT_EQ(form.Edit_Name->selectedText(), form.Edit_Name->text());

    form.Edit_Name->setText("   ");
    form.Button_OK->click();
    EXPECT_EQ(ui.Messages().size(), 2u);

    form.Edit_Name->setText("Hollis");
    // Text of only spaces and line breaks counts as no text.
    form.RichEdit_Paste->setPlainText(" \n \n");
    form.Button_OK->click();
    EXPECT_EQ(ui.LastMessage(), "The transcript does not have any text.");
    EXPECT_TRUE(form.isVisible());

    // The Paste command pastes again, at the caret.
    form.Button_Paste->click();
    // The pasted text makes the form valid, so OK accepts without a third refusal message.
    form.Button_OK->click();
    EXPECT_EQ(ui.Messages().size(), 3u);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_NE(form.Text().find("At the dock."), std::string::npos);
}

TEST_F(ImportClipboardTest, WordWrapAndSavedSize)
{
    {
        TForm_ImportClipboard form;
        form.show();
        // Unwrapped text keeps a horizontal scroll bar; turning wrap on swaps it off.
        EXPECT_EQ(form.RichEdit_Paste->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(form.RichEdit_Paste->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        form.CheckBox_WordWrap->click();
        EXPECT_EQ(form.RichEdit_Paste->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        EXPECT_EQ(form.RichEdit_Paste->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(form.RichEdit_Paste->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_GE(form.minimumWidth(), 280);
        EXPECT_GE(form.minimumHeight(), 120);
        form.resize(520, 410);
    }
    TForm_ImportClipboard again;
    EXPECT_EQ(again.size(), QSize(520, 410));
}

TEST_F(ImportClipboardTest, TheWorkflowGetsNameAndText)
{
    TQtImportDialogs dialogs;
    test::TModalDriver driver([](QWidget *w) {
        auto *form = dynamic_cast<TForm_ImportClipboard *>(w);
        ASSERT_NE(form, nullptr);
        form->Edit_Name->setText("Hollis deposition");
        form->Button_OK->click();
    });
    // The name goes in holding the prompt text, and both strings are outputs of the dialog.
    std::string name = "Enter Transcript Name Here", text;
    EXPECT_TRUE(dialogs.ShowImportClipboard(name, text));
    EXPECT_EQ(name, "Hollis deposition");
    EXPECT_EQ(text, "1  Q. Where were you?\n2  A. At the dock.");
}

// The application's user interface runs the whole import: progress window,
// preview dialogs and clipboard dialog, into a real case.
class ImportInTheApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The interface and settings store are swapped in before the case is created, and TearDown
        // restores both.
        test::UseBuildInstallDir();
        SetSettingsStore(&settings);
        previous = CurrentUserInterface();
        SetUserInterface(&qt);
        ASSERT_TRUE(dm.CreateCase(dir.File("c.ln2")));
    }
    void TearDown() override
    {
        SetUserInterface(previous);
        SetSettingsStore(nullptr);
    }

    test::TTempDir dir;
    TMemorySettingsStore settings;
    TQtUserInterface qt;
    IUserInterface *previous = nullptr;
    TDataModule_Lintara dm;
};

TEST_F(ImportInTheApplicationTest, PreviewsEachFileUntilTheBoxIsCleared)
{
    int previews = 0;
    // The first preview clears its box, so the second file is imported without opening the dialog.
    test::TModalDriver driver([&](QWidget *w) {
        auto *form = dynamic_cast<TForm_ImportPreview *>(w);
        ASSERT_NE(form, nullptr);
        ++previews;
        EXPECT_TRUE(form->CheckBox_ShowPreview->isChecked());
        form->Edit_TranscriptName->setText("Smith deposition");
        form->CheckBox_ShowPreview->setChecked(false);
        form->Button_OK->click();
    });
    const int id =
        ImportTranscripts(dm, {test::FixturePath("import/page_image.txt"), test::FixturePath("import/amicus.txt")});
    ASSERT_GT(id, 0);
    EXPECT_EQ(previews, 1) << "the second file goes in without a preview";
    // The returned id is the previewed transcript's, which took the typed name.
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "Smith deposition");
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From Transcript"), 2);
}

TEST_F(ImportInTheApplicationTest, ImportsPastedText)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("Q.   Where were you?\nA.   At the loading dock.\n"));
    // Actions run in the order the dialogs open: the clipboard form, then the preview of the
    // pasted transcript.
    test::TModalDriver driver(std::vector<test::TModalDriver::TAction>{
        [](QWidget *w) {
            auto *clip = dynamic_cast<TForm_ImportClipboard *>(w);
            ASSERT_NE(clip, nullptr);
            // The name reaches the preview trimmed.
            clip->Edit_Name->setText("  Hollis notes ");
            clip->Button_OK->click();
        },
        [](QWidget *w) {
            // The one transcript is previewed, without the box.
            auto *preview = dynamic_cast<TForm_ImportPreview *>(w);
            ASSERT_NE(preview, nullptr);
            EXPECT_FALSE(preview->CheckBox_ShowPreview->isVisible());
            EXPECT_EQ(preview->Edit_TranscriptName->text(), QStringLiteral("Hollis notes"));
            preview->Button_OK->click();
        }});
    const int id = ImportFromClipboard(dm);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(dm.TranscriptList().TextOf(id), "Hollis notes");
    EXPECT_EQ(dm.SelectInteger("Select Count(*) From TranscriptLine Where LineText Like '%loading dock%'"), 1);
}

TEST(ReanchorReportWindow, GroupsTheHighlightsAndShowsBothTextsOfAChangedOne)
{
    TReanchorReport report;
    // In each row the first range is the old place and the second the new one, as page, line, end
    // page, end line; Moved 11's new range {2,2,2,3} is shown as "pg=2 ln=2 - ln=3".
    report.Highlights = {
        {11, TReanchorOutcome::Moved, {1, 2, 1, 3}, {2, 2, 2, 3}, "Q. Did you go?", "Q. Did you go?", true},
        {12,
         TReanchorOutcome::Changed,
         {3, 7, 3, 9},
         {4, 9, 4, 10},
         "A. Yes. Q. Why? A. I had to.",
         "A. Yes. Q. Why?",
         true},
        {13, TReanchorOutcome::Lost, {3, 9, 3, 9}, {3, 9, 3, 9}, "A. I had to.", "", false},
        {14, TReanchorOutcome::Moved, {5, 1, 5, 1}, {6, 1, 6, 1}, "Q. When?", "Q. When?", true},
    };
    report.FactError = "Corvane is not installed: no Corvane case is chosen in the settings.";
    // The fact error is shown in a label named Label_FactError.
    TForm_ReanchorReport form(report);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget *list = form.List();
    // Groups appear in the order Moved, Changed, Lost, each titled with its count.
    ASSERT_EQ(list->topLevelItemCount(), 3) << "no group for an outcome that did not happen";
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Moved (2)"));
    EXPECT_EQ(list->topLevelItem(0)->child(0)->text(1), QStringLiteral("pg=2 ln=2 - ln=3"));
    QTreeWidgetItem *changed = list->topLevelItem(1)->child(0);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("Changed in text (1)"));
    EXPECT_EQ(changed->text(2), QStringLiteral("A. Yes. Q. Why? A. I had to."));
    EXPECT_EQ(changed->text(3), QStringLiteral("A. Yes. Q. Why?"));
    QTreeWidgetItem *lost = list->topLevelItem(2)->child(0);
    EXPECT_EQ(lost->text(0), QStringLiteral("pg=3 ln=9"));
    // A lost highlight keeps its old place in column 0 while the new-place column stays empty.
    EXPECT_TRUE(lost->text(1).isEmpty()) << "a lost highlight has no new place";
    auto *note = form.findChild<QLabel *>(QStringLiteral("Label_FactError"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QStringLiteral("Corvane is not installed")));
    SaveScreenshot(form, QStringLiteral("reanchor-report"));
}

} // namespace
} // namespace lintara
