// The modeless Find dialog: it stays on top, hands its text and options to
// the transcript window's Find Next, and moves out of the way of each match.
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lintara {

struct TFindState;

class TForm_Find : public TlnForm {
public:
    // Closing the dialog deletes it.
    explicit TForm_Find(QWidget *parent = nullptr);

    // The last text, all selected, and the options' last values.
    void LoadState(const TFindState &state);

    // "Find Next" with the trimmed text not empty.
    std::function<void(const std::string &text, bool matchCase, bool wholeWord)> OnFindNext;
    // The text was changed by the user.
    std::function<void()> OnTextChanged;

    // Moves the dialog off the match (screen coordinates) within the work area;
    // the mouse pointer follows when it was over the dialog.
    void MoveOutOfTheWay(const QRect &match, const QRect &workArea);

    QLineEdit *Edit_FindWhat;
    QCheckBox *CheckBox_WholeWord;
    QCheckBox *CheckBox_MatchCase;
    QPushButton *Button_FindNext;
    QPushButton *Button_Cancel;

private:
    void UpdateButtons();
    bool m_loading = false;
};

// Where a window of that frame goes so that it no longer covers the match:
// just below the match when it fits above the work area's bottom, else just
// above it when that stays below the work area's top; else where it is.
QPoint PlaceOutOfTheWay(const QRect &frame, const QRect &match, const QRect &workArea);

} // namespace lintara
