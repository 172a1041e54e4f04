// The stand-in's fact entry: shows the fact about to be stored (its text and
// its source) and lets the user save or cancel it.
#pragma once

#include "corvane/UnitCode_CorvaneDialogs.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

namespace lintara {

class TForm_CvFactEntry : public QDialog {
public:
    explicit TForm_CvFactEntry(const TCvFactEntry &entry, QWidget *parent = nullptr);

    QLabel *Label_Object;
    QPlainTextEdit *Memo_FactText;
    QLabel *Label_Source;
    QDialogButtonBox *Buttons;
};

} // namespace lintara
