// The clipboard import dialog: the user pastes a transcript's text and names it.
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <string>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace lintara {

class TForm_ImportClipboard : public TlnForm {
public:
    static constexpr int kMinWidth = 280;
    static constexpr int kMinHeight = 120;

    explicit TForm_ImportClipboard(QWidget *parent = nullptr);
    // Its size is kept for the next time.
    ~TForm_ImportClipboard() override;

    std::string Name() const;
    void SetName(const std::string &name);
    std::string Text() const;

    QLineEdit *Edit_Name;
    QPlainTextEdit *RichEdit_Paste;
    QCheckBox *CheckBox_WordWrap;
    QPushButton *Button_Paste;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;
    QAction *Action_Paste;

    void Action_PasteExecute();
    void CheckBox_WordWrapClick();
    // Refuses a missing name or an empty text with a message and stays open.
    void Button_OKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_pasted = false;
};

} // namespace lintara
