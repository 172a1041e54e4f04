// The advanced search dialog: all words, an exact phrase, any words, words
// that must not occur, words within a number of words of each other, and the
// transcripts to search. It checks every word
// against the case's word list and the engine's limits, can preview the hit
// count per transcript, and hands the five ID lists back to the search engine.
#pragma once

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitForm_lnForm.h"
#include "search/UnitCode_SearchDialogs.h"
#include "search/UnitComp_BXDBSNEdit.h"

#include <QLabel>

#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace lintara {

// A validation failure shown in a message box with OK, then a silent abort.
class EAbortError : public EAbort {
public:
    explicit EAbortError(std::string text) : m_text(std::move(text)) {}
    const std::string &Text() const { return m_text; }
    const char *ClassName() const override { return "EAbortError"; }
    // Shows the message (and, for an edit's error, selects the offending text).
    virtual void Handle() const;

private:
    std::string m_text;
};

// A failure in one edit: the range (start, end) is selected before and after
// the message and the edit gets the focus; (0, -1) is the whole text.
class EEditAbortError : public EAbortError {
public:
    EEditAbortError(std::string text, QLineEdit *edit, int start, int end)
        : EAbortError(std::move(text)), Edit(edit), SelStart(start), SelEnd(end)
    {}
    const char *ClassName() const override { return "EEditAbortError"; }
    void Handle() const override;

    QLineEdit *Edit;
    int SelStart;
    int SelEnd;

private:
    void SelectRange() const;
};

// A label whose caption is three parts split at its first two dots, the
// middle one bold ("with .&all. of the words"); the dots are not drawn.
class TBoldedLabel : public QLabel {
public:
    TBoldedLabel(const QString &caption, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The completion edit made single-line, lower case, flat and without border.
class TSearchEdit : public TbxDBSNEdit {
public:
    explicit TSearchEdit(QWidget *parent = nullptr);
};

class TForm_AdvancedSearch : public TlnForm {
public:
    TForm_AdvancedSearch(QWidget *parent, const TAdvancedSearchSetup &setup);
    ~TForm_AdvancedSearch() override;

    // The five lists: read and written by the search engine around the dialog.
    TSearchCriteria &Lists() { return m_lists; }
    const TSearchCriteria &Lists() const { return m_lists; }
    int MaxPreviewCount() const { return m_maxPreviewCount; }

    // Posts a message to the main window (UM_REBUILDWORDINDEX).
    std::function<void(int message)> PostToMainWindow;

    QGroupBox *GroupBox_Find;
    TBoldedLabel *Label_All;
    TBoldedLabel *Label_Exact;
    TBoldedLabel *Label_AtLeast;
    TBoldedLabel *Label_Not;
    TSearchEdit *Edit_All;
    TSearchEdit *Edit_Exact;
    TSearchEdit *Edit_AtLeast;
    TSearchEdit *Edit_Not;
    TBoldedLabel *Label_Near;
    TSearchEdit *Edit_Near;
    QLabel *Label_Within;
    QLineEdit *Edit_NearDistance;
    QLabel *Label_WithinWords;
    QGroupBox *GroupBox_Preview;
    QListWidget *ListBox_Preview;
    QLabel *Label_Hits;
    QGroupBox *GroupBox_SelectTranscripts;
    QListWidget *ListBox_Transcripts;
    QCheckBox *CheckBox_SearchAll;
    QPushButton *Button_Preview;
    QPushButton *Button_Search;
    QPushButton *Button_Cancel;

    void Button_SearchClick();
    void Button_PreviewClick();
    void CheckBox_SearchAllClick();
    // Throws EAbortError/EEditAbortError (or EAbort when the user declines
    // the rewritten text); fills the five lists on success.
    void Validate();
    // The notices posted at show time; run from the event loop after showing.
    void ShowPostedNotice();
    // The preview rows' sum, as the total label shows it.
    static std::string FormatTotal(long long total);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void LoadCriteria();
    void ResetCriteria();
    void UpdateButtons();
    void UpdateTotal();
    void EditChange();
    void EditExit(TSearchEdit *edit);
    void TranscriptItemChanged(QListWidgetItem *item);
    void SetAllTranscriptChecks(bool checked);
    bool AllTranscriptsChecked() const;
    int CheckedTranscriptCount() const;
    void RunGuarded(const std::function<void()> &action);
    TSearchEdit *MakeEdit(const char *name);

    TAdvancedSearchSetup m_setup;
    TSearchCriteria m_lists;
    int m_maxPreviewCount = -1;
    int m_loading = 0;
    bool m_shownOnce = false;
    friend class TPreviewItemDelegate;
};

} // namespace lintara
