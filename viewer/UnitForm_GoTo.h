// The Go To dialog (a page and a line) and the Qt answer to the transcript
// window's dialogs.
#pragma once

#include "platform/UnitForm_lnForm.h"
#include "viewer/UnitCode_ViewerDialogs.h"

class QLineEdit;
class QPushButton;

namespace lintara {

class TForm_GoTo : public TlnForm {
public:
    explicit TForm_GoTo(QWidget *parent = nullptr);

    void SetPageLine(int pageNum, int lineNum);
    // False while a field is empty or out of range.
    bool GetPageLine(int &pageNum, int &lineNum) const;

    QLineEdit *Edit_Page;
    QLineEdit *Edit_Line;
    QPushButton *Button_GoTo;
    QPushButton *Button_Cancel;

private:
    void UpdateButtons();
};

class TQtViewerDialogs : public IViewerDialogs {
public:
    bool ShowGoTo(int &pageNum, int &lineNum) override;
};

} // namespace lintara
