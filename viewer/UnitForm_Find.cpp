/*
 * Builds the modeless Find dialog in Qt and passes Find Next on to the OnFindNext callback.
 * LoadState fills the fields while m_loading holds back OnTextChanged, and UpdateButtons keeps
 * Find Next enabled only for text that is not blank. PlaceOutOfTheWay computes a new spot off a
 * match, and MoveOutOfTheWay moves the dialog there, carrying the mouse pointer along.
 */
#include "viewer/UnitForm_Find.h"

#include "viewer/UnitCode_Find.h"

#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lintara {

TForm_Find::TForm_Find(QWidget *parent) : TlnForm(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("Form_Find");
    setWindowTitle(tr("Find"));
    // Closing deletes the dialog, and Cancel closes it, so Cancel destroys the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto *grid = new QGridLayout(this);
    Edit_FindWhat = new QLineEdit(this);
    Edit_FindWhat->setObjectName("Edit_FindWhat");
    Edit_FindWhat->setMinimumWidth(220);
    auto *label = new QLabel(tr("Fi&nd what:"), this);
    label->setBuddy(Edit_FindWhat);
    CheckBox_WholeWord = new QCheckBox(tr("Match &whole word only"), this);
    CheckBox_MatchCase = new QCheckBox(tr("Match &case"), this);
    Button_FindNext = new QPushButton(tr("&Find Next"), this);
    Button_FindNext->setDefault(true);
    Button_Cancel = new QPushButton(tr("Cancel"), this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(Edit_FindWhat, 0, 1);
    grid->addWidget(CheckBox_WholeWord, 1, 0, 1, 2);
    grid->addWidget(CheckBox_MatchCase, 2, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(Button_FindNext);
    buttons->addWidget(Button_Cancel);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    connect(Button_Cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(Button_FindNext, &QPushButton::clicked, this, [this] {
        // The text is sent untrimmed; trimming only decides whether it counts as empty, so "  abc
        // " goes out with its blanks.
        const std::string text = Edit_FindWhat->text().toStdString();
        if (Edit_FindWhat->text().trimmed().isEmpty() || !OnFindNext)
            return;
        OnFindNext(text, CheckBox_MatchCase->isChecked(), CheckBox_WholeWord->isChecked());
    });
    // textChanged also fires for setText in LoadState; m_loading keeps those changes from reaching
    // OnTextChanged while UpdateButtons still runs.
    connect(Edit_FindWhat, &QLineEdit::textChanged, this, [this] {
        UpdateButtons();
        if (!m_loading && OnTextChanged)
            OnTextChanged();
    });
    UpdateButtons();
}

void TForm_Find::LoadState(const TFindState &state)
{
    m_loading = true;
    Edit_FindWhat->setText(QString::fromStdString(state.FindText));
    Edit_FindWhat->selectAll();
    CheckBox_MatchCase->setChecked(state.MatchCase);
    CheckBox_WholeWord->setChecked(state.WholeWord);
    m_loading = false;
    Edit_FindWhat->setFocus();
}

void TForm_Find::UpdateButtons()
{
    Button_FindNext->setEnabled(!Edit_FindWhat->text().trimmed().isEmpty());
}

void TForm_Find::MoveOutOfTheWay(const QRect &match, const QRect &workArea)
{
    const QRect frame = frameGeometry();
    const QPoint to = PlaceOutOfTheWay(frame, match, workArea);
    if (to == frame.topLeft())
        return;
    // Checked before the move, because afterwards the frame is elsewhere.
    const bool pointerOver = frame.contains(QCursor::pos());
    move(to);
    if (pointerOver)
        QCursor::setPos(QCursor::pos() + QPoint(0, to.y() - frame.top()));
}

QPoint PlaceOutOfTheWay(const QRect &frame, const QRect &match, const QRect &workArea)
{
    if (!frame.intersects(match))
        return frame.topLeft();
    // QRect::bottom() is the last pixel row, so bottom() + 1 is the first row below. A match with
    // bottom 119 and a frame 200 high fit above a work area ending at 799, since 120 + 200 ≤ 800;
    // the dialog goes to y 120.
    if (match.bottom() + 1 + frame.height() <= workArea.bottom() + 1)
        return {frame.left(), match.bottom() + 1};
    if (match.top() - frame.height() >= workArea.top())
        return {frame.left(), match.top() - frame.height()};
    return frame.topLeft();
}

} // namespace lintara
