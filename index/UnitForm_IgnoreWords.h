// The ignore-words dialog: edits a case's ignore list or the default list file.
// The changes are kept as two sets (added, deleted) so that an add and a delete
// of one word cancel out.
#pragma once

#include <QDialog>

#include <set>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;

namespace lintara {

class TDataModule_Lintara;

class TForm_IgnoreWords : public QDialog {
public:
    TForm_IgnoreWords(const std::string &caption, const std::vector<std::string> &words, QWidget *parent = nullptr);

    QListWidget *ListBox_Words;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;
    QPushButton *Button_Add;
    QPushButton *Button_Delete;
    QPushButton *Button_Import;
    QPushButton *Button_Export;

    void Button_AddClick();
    void Button_DeleteClick();
    void Button_ImportClick();
    void Button_ExportClick();
    void Button_OKClick();

    // Adds a word (from Add or Import) unless the box has it; returns its row.
    int AddWord(const std::string &word);
    std::vector<std::string> Words() const;
    const std::set<std::string> &Added() const { return m_added; }
    const std::set<std::string> &Deleted() const { return m_deleted; }

private:
    int RowOf(const std::string &word) const;
    std::set<std::string> m_added;
    std::set<std::string> m_deleted;
};

// "Ignore Words - Case...": edits the open case's list; the index is unchanged.
void EditIgnoreWords(TDataModule_Lintara &dm, QWidget *parent = nullptr);
// "Ignore Words - Default...": the warning, then Bin/ignore.txt.
void EditDefaultIgnoreWords(QWidget *parent = nullptr);
// The dialog on a word-list file; on OK the file is replaced by the box's words.
void EditIgnoreFile(const std::string &caption, const std::string &fileName, QWidget *parent = nullptr);

} // namespace lintara
