/*
 * A dialog that edits a word list held in a sorted list box that has no duplicates. Add and Import
 * both go through AddWord, and Delete removes the selected row. Both keep the added and deleted
 * sets so that adding and then deleting one word leaves it in neither set. OK confirms only when
 * those sets are non-empty; otherwise it acts as Cancel. EditIgnoreWords passes the two sets to
 * the case, while EditIgnoreFile rewrites the whole file from the box.
 */
#include "index/UnitForm_IgnoreWords.h"

#include "index/UnitCode_IgnoreWords.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_FormSize.h"
#include "store/UnitDataModule_Lintara.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lintara {

namespace {

// One filter shared by the Import and Export file prompts.
const char *kTextFilter = "Text Files (*.txt)|*.txt|All Files (*.*)|*.*";

} // namespace

TForm_IgnoreWords::TForm_IgnoreWords(const std::string &caption, const std::vector<std::string> &words, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QString::fromStdString(caption));
    ListBox_Words = new QListWidget(this);
    ListBox_Words->setSortingEnabled(true);
    // Sorting is switched on before any item is added, so rows stay sorted. Duplicate input words
    // are dropped, each checked by a linear RowOf scan.
    for (const auto &w : words)
        if (RowOf(w) < 0)
            ListBox_Words->addItem(QString::fromStdString(w));
    Button_OK = new QPushButton("OK", this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton("Cancel", this);
    Button_Add = new QPushButton("&Add...", this);
    Button_Delete = new QPushButton("&Delete", this);
    Button_Import = new QPushButton("&Import...", this);
    Button_Export = new QPushButton("&Export...", this);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {Button_OK, Button_Cancel})
        buttons->addWidget(b);
    buttons->addSpacing(16);
    for (QPushButton *b : {Button_Add, Button_Delete, Button_Import, Button_Export})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(ListBox_Words);
    layout->addLayout(buttons);

    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Add, &QPushButton::clicked, this, [this] { Button_AddClick(); });
    connect(Button_Delete, &QPushButton::clicked, this, [this] { Button_DeleteClick(); });
    connect(Button_Import, &QPushButton::clicked, this, [this] { Button_ImportClick(); });
    connect(Button_Export, &QPushButton::clicked, this, [this] { Button_ExportClick(); });
    setSizeGripEnabled(true);
    // Starts at the layout's preferred size, but never smaller than 360 by 320, before
    // KeepFormSize, which is keyed by the class name.
    resize(sizeHint().expandedTo(QSize(360, 320)));
    KeepFormSize(this, "TForm_IgnoreWords");
}

// Exact, case-sensitive text comparison over every row; -1 when the word is absent.
int TForm_IgnoreWords::RowOf(const std::string &word) const
{
    const QString w = QString::fromStdString(word);
    for (int i = 0; i < ListBox_Words->count(); ++i)
        if (ListBox_Words->item(i)->text() == w)
            return i;
    return -1;
}

// Returned in row order, which is sorted order because sorting is on.
std::vector<std::string> TForm_IgnoreWords::Words() const
{
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(ListBox_Words->count()));
    for (int i = 0; i < ListBox_Words->count(); ++i)
        words.push_back(ListBox_Words->item(i)->text().toStdString());
    return words;
}

int TForm_IgnoreWords::AddWord(const std::string &word)
{
    if (RowOf(word) < 0) {
        ListBox_Words->addItem(QString::fromStdString(word));
        // An add after a delete of the same word undoes the delete.
        if (m_deleted.erase(word) == 0)
            m_added.insert(word);
    }
    // The row is looked up again because the sorted box places a new item by its text: adding "b"
    // to ["a", "c"] puts it at row 1. An existing word changes neither set and returns its current
    // row.
    return RowOf(word);
}

void TForm_IgnoreWords::Button_AddClick()
{
    const std::string caption = windowTitle().toStdString();
    std::string proposal;
    // Each answer is normalized, and it is taken only when normalizing leaves it unchanged and
    // non-empty. Otherwise the normalized form is offered back as the next proposal, so the user
    // sees what would be stored. Cancel ends the loop.
    for (;;) {
        auto answer = UI().InputBox(caption, "Enter word to add:", proposal);
        if (!answer)
            return;
        std::string word = NormalizeIgnoreWord(*answer);
        if (!word.empty() && word == *answer) {
            ListBox_Words->setCurrentRow(AddWord(word));
            return;
        }
        proposal = word;
    }
}

void TForm_IgnoreWords::Button_DeleteClick()
{
    if (ListBox_Words->count() == 0)
        return;
    int row = ListBox_Words->currentRow();
    // With no selected current row, a click only selects row 0 and deletes nothing.
    if (row < 0 || !ListBox_Words->item(row)->isSelected()) {
        ListBox_Words->setCurrentRow(0);
        return;
    }
    const std::string word = ListBox_Words->item(row)->text().toStdString();
    delete ListBox_Words->takeItem(row);
    // Deleting a word that was added in this session only forgets the add.
    if (m_added.erase(word) == 0)
        m_deleted.insert(word);
    if (ListBox_Words->count() > 0)
        ListBox_Words->setCurrentRow(std::min(row, ListBox_Words->count() - 1));
}

void TForm_IgnoreWords::Button_ImportClick()
{
    TFileDialogOptions o;
    o.Title = "Import Ignore Words";
    o.Filter = kTextFilter;
    o.DefaultExt = "*.txt";
    auto names = UI().PromptForFileName(o);
    if (names.empty())
        return;
    std::vector<std::string> words;
    try {
        // The whole file is read before anything is added, so a read error adds no words.
        words = LoadWordListFile(names.front());
    } catch (const std::exception &e) {
        ErrorBox(e.what());
        return;
    }
    // Imported words go in as read, skipping any already present, and each new one is counted in
    // the added set.
    for (const auto &word : words)
        AddWord(word);
}

void TForm_IgnoreWords::Button_ExportClick()
{
    TFileDialogOptions o;
    o.Title = "Export Ignore Words";
    o.Filter = kTextFilter;
    o.DefaultExt = "*.txt";
    o.FileName = "ignore.txt";
    o.Save = true;
    o.OverwritePrompt = true;
    auto names = UI().PromptForFileName(o);
    if (names.empty())
        return;
    try {
        // The third argument is the open case's file name, or empty when there is no data module
        // or no open case.
        SaveWordListFile(names.front(), Words(),
                         DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara->CaseFileName()
                                                                                : std::string());
    } catch (const std::exception &e) {
        ErrorBox(e.what());
    }
}

void TForm_IgnoreWords::Button_OKClick()
{
    const int added = static_cast<int>(m_added.size());
    const int deleted = static_cast<int>(m_deleted.size());
    // With no net change the dialog is rejected, so callers save nothing.
    if (added == 0 && deleted == 0) {
        reject();
        return;
    }
    std::string text;
    if (added > 0 && deleted > 0)
        text = FormatStr("You have added %d word(s) and deleted %d word(s) to/from the ignore list.\n\nAre you sure "
                         "you want to save your changes?",
                         added, deleted);
    else if (added > 0)
        text = FormatStr("You have added %d word(s) to the ignore list.\n\nAre you sure you want to save your changes?",
                         added);
    else
        text = FormatStr("You have deleted %d word(s) from the ignore list.\n\nAre you sure you want to save your "
                         "changes?",
                         deleted);
    // Only Yes accepts; No leaves the dialog open with its changes.
    if (WarningBoxButtons(text, TMsgButtons::YesNo, 0) == TMsgResult::Yes)
        accept();
}

void EditIgnoreWords(TDataModule_Lintara &dm, QWidget *parent)
{
    TForm_IgnoreWords form("Ignore Words", LoadIgnoreWords(dm), parent);
    if (form.exec() != QDialog::Accepted)
        return;
    // The sets are copied into vectors in sorted order.
    const std::vector<std::string> added(form.Added().begin(), form.Added().end());
    const std::vector<std::string> deleted(form.Deleted().begin(), form.Deleted().end());
    // Only the differences are applied to the case; the word index is left as it was.
    SaveIgnoreWordChanges(dm, added, deleted);
    WarningBox("You must rebuild the word index in order for the changes you have made to the ignore word list to "
               "take effect.\n\nRebuild the word index on the Tools.. Word Index menu.");
}

void EditDefaultIgnoreWords(QWidget *parent)
{
    if (!WarningOkCancel("When you create a new case in Lintara, the default ignore word list is copied into the new "
                         "case's ignore word list.  Therefore, the changes you make to the default ignore word list "
                         "will not effect any existing Lintara cases."))
        return;
    EditIgnoreFile("Ignore Words - Default", DefaultIgnoreFileName(), parent);
}

void EditIgnoreFile(const std::string &caption, const std::string &fileName, QWidget *parent)
{
    std::vector<std::string> words;
    try {
        // A missing or unreadable file opens the dialog with an empty list, and OK then replaces
        // the file with the box's words.
        words = LoadWordListFile(fileName);
    } catch (const std::exception &) {
        words.clear();
    }
    TForm_IgnoreWords form(caption, words, parent);
    if (form.exec() != QDialog::Accepted)
        return;
    // Errors from saving are not caught here and reach the caller.
    SaveWordListFile(fileName, form.Words());
}

} // namespace lintara
