// The import preview: the user checks a parsed transcript (its name, first page
// number, layout, header and footer, signature and the text itself) before it
// is stored.
#pragma once

#include "import/UnitCode_ImportDialogs.h"
#include "platform/UnitForm_lnForm.h"

#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace lintara {

class TTranscriptImportText;
class TTranscriptViewer;

class TForm_ImportPreview : public TlnForm {
public:
    // The state comes back as NoMorePreviews when the user clears the box.
    TForm_ImportPreview(TTranscriptImportText &importer, TPreviewState &state, QWidget *parent = nullptr);
    ~TForm_ImportPreview() override;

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
    QGroupBox *GroupBox_Preview;
    TTranscriptViewer *Viewer;
    QCheckBox *CheckBox_ShowPreview;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

    void Button_OKClick();
    void Button_CancelClick();
    void Button_ViewSourceClick();
    void Edit_PageNumChange(int pageNum);

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void ElideSource();
    void ApplyState();

    TTranscriptImportText &m_importer;
    TPreviewState &m_state;
    int m_firstPageNumber;
};

} // namespace lintara
