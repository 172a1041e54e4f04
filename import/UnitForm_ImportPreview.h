// The import preview: the user checks a parsed transcript (its name, first page
// number, layout, header and footer, signature and the text itself) before it
// is stored, and corrects what the parse got wrong: the layout, the lines per
// page, rows that are header or footer, pages that are no part of it.
#pragma once

#include "import/UnitCode_ImportDialogs.h"
#include "platform/UnitForm_lnForm.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace lintara {

struct TImportChoices;
class TTranscriptImportText;
class TTranscriptViewer;

class TForm_ImportPreview : public TlnForm {
public:
    // The state comes back as NoMorePreviews when the user clears the box. On
    // OK after a correction the importer is replaced by the one shown.
    TForm_ImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state,
                        QWidget *parent = nullptr);
    ~TForm_ImportPreview() override;

    // The importer on show: the one passed in until the first correction, then
    // one made for the corrections, which OK hands back.
    TTranscriptImportText &Importer() const;

    // The list box's lines for an importer: layout, lines per page, page count,
    // header and footer lines, signature.
    static std::vector<std::string> InfoLines(const TTranscriptImportText &importer);
    // The header or footer entries under a label ("Header", "Footer").
    static std::vector<std::string> EdgeLines(const std::string &label, const std::vector<std::string> &lines);
    // The warning shown on OK when the last page would pass the largest page number.
    static std::string OverflowMessage(int pageCount);

    QGroupBox *GroupBox_File;
    QLabel *Label_Source;
    QPushButton *Button_ViewSource;
    QGroupBox *GroupBox_Info;
    QLineEdit *Edit_TranscriptName;
    QSpinBox *Edit_PageNum;
    QListWidget *ListBox_Info;
    // What the importer was unsure of; hidden when it was sure of everything.
    QLabel *Label_Anomalies;
    QListWidget *ListBox_Anomalies;
    QGroupBox *GroupBox_Corrections;
    // "Automatic" (the layout detection chose) and every layout, by format name.
    QComboBox *ComboBox_Layout;
    QSpinBox *Edit_LinesPerPage;
    // A row to keep out as header or footer: the row picked in the viewer, or typed.
    QLineEdit *Edit_EdgeRow;
    QPushButton *Button_AddEdgeRow;
    QListWidget *ListBox_EdgeRows;
    QPushButton *Button_RemoveEdgeRow;
    // A page to leave out: the page under the cursor in the viewer, or typed.
    QSpinBox *Edit_LeaveOutPage;
    QPushButton *Button_LeaveOutPage;
    QListWidget *ListBox_LeftOutPages;
    QPushButton *Button_PutBackPage;
    QGroupBox *GroupBox_Preview;
    TTranscriptViewer *Viewer;
    QCheckBox *CheckBox_ShowPreview;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    void Button_OKClick();
    void Button_CancelClick();
    void Button_ViewSourceClick();
    void Edit_PageNumChange(int pageNum);
    void ComboBox_LayoutChange(int index);
    void Edit_LinesPerPageChange(int linesPerPage);
    void Button_AddEdgeRowClick();
    void Button_RemoveEdgeRowClick();
    void Button_LeaveOutPageClick();
    void Button_PutBackPageClick();
    void ViewerSelChange();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *CreateCorrections();
    void ElideSource();
    void ApplyState();
    // Parses the text again with these choices and shows the result; the
    // transcript on show stays when that fails.
    void ApplyChoices(const TImportChoices &choices);
    // The viewer, the lists and the controls, from the importer on show.
    void ShowImporter();
    void ShowLeftOutPages();
    void UpdateButtons();

    std::unique_ptr<TTranscriptImportText> &m_importer;
    std::unique_ptr<TTranscriptImportText> m_corrected;
    TPreviewState &m_state;
    int m_firstPageNumber;
    // Once the user set the first page number, a new parse keeps it.
    bool m_pageNumSet = false;
    bool m_showing = false;
};

} // namespace lintara
