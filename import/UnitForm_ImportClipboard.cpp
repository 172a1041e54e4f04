/*
 * Builds the clipboard import dialog: a name field, an unwrapped text area filled from the
 * clipboard the first time the dialog shows, and buttons to paste again, toggle wrapping, accept
 * or cancel. OK checks the trimmed name and text before accepting, and callers read the result
 * through Name and Text. The dialog's size is read from the per-user settings when it is built and
 * written back when it is destroyed.
 */
#include "import/UnitForm_ImportClipboard.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <string>

namespace lintara {

namespace {

// The dialog's size lives with the other per-user settings.
const std::string kSizeKey = std::string(kKeyForms) + "/TForm_ImportClipboard";

} // namespace

TForm_ImportClipboard::TForm_ImportClipboard(QWidget *parent) : TlnForm(parent)
{
    setWindowTitle(QStringLiteral("Import from Clipboard"));
    setObjectName(QStringLiteral("TForm_ImportClipboard"));
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);

    Edit_Name = new QLineEdit(this);
    Edit_Name->setMaxLength(255);
    // The prompt starts in the field, and OK treats it as no name, so the user must replace it.
    Edit_Name->setText(QString::fromLatin1(kClipboardNamePrompt));
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    nameLabel->setBuddy(Edit_Name);

    RichEdit_Paste = new QPlainTextEdit(this);
    RichEdit_Paste->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit_Paste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit_Paste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit_Paste->setUndoRedoEnabled(false);
    // A pasted transcript is taken whole (QPlainTextEdit sets no length limit).
    RichEdit_Paste->setMaximumBlockCount(0);

    Action_Paste = new QAction(QStringLiteral("&Paste"), this);
    Action_Paste->setShortcut(QKeySequence::Paste);
    // The shortcut fires only while focus is in this dialog or one of its children.
    Action_Paste->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(Action_Paste);
    // The context menu shows the widget's added actions, so its Paste runs the same handler as the
    // button.
    RichEdit_Paste->setContextMenuPolicy(Qt::ActionsContextMenu);
    RichEdit_Paste->addAction(Action_Paste);

    CheckBox_WordWrap = new QCheckBox(QStringLiteral("&Word Wrap"), this);
    Button_Paste = new QPushButton(QStringLiteral("&Paste"), this);
    Button_OK = new QPushButton(QStringLiteral("&OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(Edit_Name, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox_WordWrap);
    buttons->addStretch(1);
    buttons->addWidget(Button_Paste);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(nameRow);
    main->addWidget(RichEdit_Paste, 1);
    main->addLayout(buttons);

    connect(Action_Paste, &QAction::triggered, this, [this] { Action_PasteExecute(); });
    connect(Button_Paste, &QPushButton::clicked, this, [this] { Action_PasteExecute(); });
    connect(CheckBox_WordWrap, &QCheckBox::toggled, this, [this] { CheckBox_WordWrapClick(); });
    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A default size comes first, and a stored size replaces it only when both stored values are
    // positive, so a missing or zero entry keeps 480 by 360.
    resize(480, 360);
    const int width = Settings().ReadInteger(kSizeKey, "Width").value_or(0);
    const int height = Settings().ReadInteger(kSizeKey, "Height").value_or(0);
    if (width > 0 && height > 0)
        resize(width, height);
}

TForm_ImportClipboard::~TForm_ImportClipboard()
{
    Settings().WriteInteger(kSizeKey, "Width", width());
    Settings().WriteInteger(kSizeKey, "Height", height());
}

std::string TForm_ImportClipboard::Name() const
{
    return Edit_Name->text().toStdString();
}

void TForm_ImportClipboard::SetName(const std::string &name)
{
    Edit_Name->setText(QString::fromStdString(name));
}

std::string TForm_ImportClipboard::Text() const
{
    return RichEdit_Paste->toPlainText().toStdString();
}

void TForm_ImportClipboard::Action_PasteExecute()
{
    // QPlainTextEdit takes only the clipboard's plain text.
    RichEdit_Paste->paste();
}

void TForm_ImportClipboard::CheckBox_WordWrapClick()
{
    const bool wrap = CheckBox_WordWrap->isChecked();
    // Wrapping at the widget's width leaves nothing to scroll sideways, so the horizontal bar is
    // hidden then and forced back on when wrapping is off.
    RichEdit_Paste->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    RichEdit_Paste->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void TForm_ImportClipboard::Button_OKClick()
{
    // A name that is blank after trimming, or is still the prompt, is refused; the field gets
    // focus and a full selection so that typing replaces it.
    const std::string name = Trim(Name());
    if (name.empty() || name == kClipboardNamePrompt) {
        ErrorBox("Please enter a name for this transcript.");
        Edit_Name->setFocus();
        Edit_Name->selectAll();
        return;
    }
    // Text of whitespace only counts as empty.
    if (Trim(Text()).empty()) {
        ErrorBox("The transcript does not have any text.");
        return;
    }
    accept();
}

void TForm_ImportClipboard::showEvent(QShowEvent *event)
{
    TlnForm::showEvent(event);
    // m_pasted limits the automatic paste to the first show, so hiding and showing again keeps
    // what the user edited.
    if (!m_pasted) {
        m_pasted = true;
        Action_PasteExecute();
    }
}

} // namespace lintara
