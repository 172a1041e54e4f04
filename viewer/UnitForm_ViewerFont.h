// The viewer's font dialog: fixed-pitch fonts the system has, sizes 8 to 20,
// style, and the effects colour, underline and strike-out.
#pragma once

#include "platform/UnitForm_lnForm.h"

#include <QColor>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QPushButton;

namespace lintara {

class TForm_ViewerFont : public TlnForm {
public:
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 20;

    explicit TForm_ViewerFont(QWidget *parent = nullptr);

    void SetFont(const QFont &font, const QColor &color);
    QFont SelectedFont() const;
    QColor SelectedColor() const;

    QFontComboBox *ComboBox_Font;
    QComboBox *ComboBox_Style;
    QComboBox *ComboBox_Size;
    QCheckBox *CheckBox_StrikeOut;
    QCheckBox *CheckBox_Underline;
    QComboBox *ComboBox_Color;
    QLabel *Label_Sample;
    QPushButton *Button_OK;
    QPushButton *Button_Cancel;

private:
    void UpdateSample();
};

} // namespace lintara
