/*
 * Builds a modal font dialog for the transcript viewer and moves a font and colour in and out of
 * it. The caller loads a font with SetFont, runs the dialog, and reads the result back with
 * SelectedFont and SelectedColor, which rebuild it from the current state of the controls. Every
 * control change runs UpdateSample, so the sample label always shows what SelectedFont and
 * SelectedColor would return at that moment.
 */
#include "viewer/UnitForm_ViewerFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lintara {

namespace {

// Each entry supplies an item's translated name and its colour. The colour is stored as the item's
// data, which is what SelectedColor and SetFont's lookup use.
struct TNamedColor {
    const char *Name;
    QRgb Rgb;
};

// The sixteen colours of the classic font dialog.
constexpr TNamedColor kColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};

// The order matches the style items added in the constructor. SetFont's arithmetic also relies on
// stItalic being stRegular + 1 and stBoldItalic being stBold + 1.
enum TStyle { stRegular, stItalic, stBold, stBoldItalic };

} // namespace

TForm_ViewerFont::TForm_ViewerFont(QWidget *parent) : TlnForm(parent)
{
    setObjectName("FontDialog_Viewer");
    setWindowTitle(tr("Font"));
    auto *grid = new QGridLayout(this);

    ComboBox_Font = new QFontComboBox(this);
    ComboBox_Font->setFontFilters(QFontComboBox::MonospacedFonts);
    ComboBox_Font->setEditable(false);
    ComboBox_Style = new QComboBox(this);
    ComboBox_Style->addItems({tr("Regular"), tr("Italic"), tr("Bold"), tr("Bold Italic")});
    ComboBox_Size = new QComboBox(this);
    // Each item carries its size as data. Item i therefore holds size kMinSize + i, which SetFont
    // uses to turn a size into an index.
    for (int size = kMinSize; size <= kMaxSize; ++size)
        ComboBox_Size->addItem(QString::number(size), size);
    auto *fontLabel = new QLabel(tr("&Font:"), this);
    fontLabel->setBuddy(ComboBox_Font);
    auto *styleLabel = new QLabel(tr("Font st&yle:"), this);
    styleLabel->setBuddy(ComboBox_Style);
    auto *sizeLabel = new QLabel(tr("&Size:"), this);
    sizeLabel->setBuddy(ComboBox_Size);
    grid->addWidget(fontLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(ComboBox_Font, 1, 0);
    grid->addWidget(ComboBox_Style, 1, 1);
    grid->addWidget(ComboBox_Size, 1, 2);

    auto *effects = new QGroupBox(tr("Effects"), this);
    auto *effectsLayout = new QVBoxLayout(effects);
    CheckBox_StrikeOut = new QCheckBox(tr("Stri&keout"), effects);
    CheckBox_Underline = new QCheckBox(tr("&Underline"), effects);
    ComboBox_Color = new QComboBox(effects);
    for (const TNamedColor &c : kColors) {
        QPixmap swatch(12, 12);
        swatch.fill(QColor(c.Rgb));
        ComboBox_Color->addItem(QIcon(swatch), tr(c.Name), QColor(c.Rgb));
    }
    auto *colorLabel = new QLabel(tr("&Color:"), effects);
    colorLabel->setBuddy(ComboBox_Color);
    effectsLayout->addWidget(CheckBox_StrikeOut);
    effectsLayout->addWidget(CheckBox_Underline);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(ComboBox_Color);
    grid->addWidget(effects, 2, 0);

    auto *sample = new QGroupBox(tr("Sample"), this);
    auto *sampleLayout = new QVBoxLayout(sample);
    Label_Sample = new QLabel(QStringLiteral("AaBbYyZz"), sample);
    Label_Sample->setAlignment(Qt::AlignCenter);
    Label_Sample->setMinimumSize(160, 50);
    sampleLayout->addWidget(Label_Sample);
    grid->addWidget(sample, 2, 1, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button_OK = new QPushButton(tr("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(ComboBox_Font, &QFontComboBox::currentFontChanged, this, [this] { UpdateSample(); });
    // Updates the sample on any change of style, size or colour, as well as on the font and effect
    // changes nearby.
    for (QComboBox *box : {ComboBox_Style, ComboBox_Size, ComboBox_Color})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateSample(); });
    for (QCheckBox *box : {CheckBox_StrikeOut, CheckBox_Underline})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateSample(); });
    // Renders the sample once for the controls' starting state, because no change signal has fired
    // yet.
    UpdateSample();
}

void TForm_ViewerFont::SetFont(const QFont &font, const QColor &color)
{
    // A family the system does not have leaves the list's own choice.
    const int family = ComboBox_Font->findText(font.family());
    if (family >= 0)
        ComboBox_Font->setCurrentIndex(family);
    // Computes the style index as a sum. Bold and italic gives 2 + 1 = 3 (stBoldItalic), italic
    // alone gives 0 + 1 = 1 (stItalic), and neither gives 0 (stRegular).
    ComboBox_Style->setCurrentIndex((font.bold() ? stBold : stRegular) + (font.italic() ? 1 : 0));
    // A font sized in pixels reports a point size of -1, so 10 is used instead. The result is kept
    // within the list, so 24 becomes 20 at index 12, and 12 gives index 4.
    const int size = std::clamp(font.pointSize() > 0 ? font.pointSize() : 10, kMinSize, kMaxSize);
    ComboBox_Size->setCurrentIndex(size - kMinSize);
    CheckBox_StrikeOut->setChecked(font.strikeOut());
    CheckBox_Underline->setChecked(font.underline());
    // Rebuilds the colour from its RGB value so that it compares as an opaque colour, like the
    // table entries. A colour that is not one of the sixteen falls back to the first item, Black.
    int colorIndex = ComboBox_Color->findData(QColor(color.rgb()));
    ComboBox_Color->setCurrentIndex(colorIndex >= 0 ? colorIndex : 0);
    UpdateSample();
}

QFont TForm_ViewerFont::SelectedFont() const
{
    // Starts a new font from the family alone, so no other attribute of the combo's font carries
    // over. The typewriter hint and fixed pitch make Qt's font matching prefer a monospaced
    // substitute if that family cannot be used.
    QFont f(ComboBox_Font->currentFont().family());
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSize(ComboBox_Size->currentData().toInt());
    const int style = ComboBox_Style->currentIndex();
    f.setBold(style == stBold || style == stBoldItalic);
    f.setItalic(style == stItalic || style == stBoldItalic);
    f.setUnderline(CheckBox_Underline->isChecked());
    f.setStrikeOut(CheckBox_StrikeOut->isChecked());
    return f;
}

QColor TForm_ViewerFont::SelectedColor() const
{
    return ComboBox_Color->currentData().value<QColor>();
}

void TForm_ViewerFont::UpdateSample()
{
    Label_Sample->setFont(SelectedFont());
    QPalette p = Label_Sample->palette();
    p.setColor(QPalette::WindowText, SelectedColor());
    Label_Sample->setPalette(p);
}

} // namespace lintara
