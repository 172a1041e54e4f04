// The properties of one transcript: its ID, name and signature, read-only.
#pragma once

#include "platform/UnitForm_lnForm.h"

class QLineEdit;
class QPushButton;

namespace lintara {

class TForm_Properties : public TlnForm {
public:
    // Reads the transcript's row from the open case.
    explicit TForm_Properties(int transcriptID, QWidget *parent = nullptr);

    QLineEdit *Edit_TranscriptID;
    QLineEdit *Edit_Name;
    QLineEdit *Edit_Signature;
    QPushButton *Button_Close;
};

} // namespace lintara
