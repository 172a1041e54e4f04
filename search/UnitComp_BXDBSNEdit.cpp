#include "search/UnitComp_BXDBSNEdit.h"

#include "platform/UnitCode_TypographicFolding.h"
#include "search/UnitComp_SNPopupBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include <algorithm>

namespace lintara {

namespace {

bool IsPunctuationNonWord(char16_t c)
{
    switch (c) {
    case '!':
    case '"':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
        return true;
    default:
        return false;
    }
}

// Keys whose release starts the count of typed characters again: the control
// keys, Esc, blank, paging and arrow keys, Insert, Delete and the function keys.
bool IsCountResetKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Pause:
    case Qt::Key_CapsLock:
    case Qt::Key_Escape:
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Select:
    case Qt::Key_Print:
    case Qt::Key_Execute:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_Help:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return key >= Qt::Key_F1 && key <= Qt::Key_F24;
    }
}

bool IsLetterOrDigitKey(int key)
{
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z);
}

bool IsPopupListKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
           key == Qt::Key_Home || key == Qt::Key_End;
}

bool StartsWithFolded(const std::string &text, const std::string &prefix)
{
    if (text.size() < prefix.size())
        return false;
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    for (size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

// A typographic character stands for what it folds to (’ for the apostrophe).
char16_t Folded(QChar c)
{
    std::u32string_view folded;
    if (FoldTypographicChar(c.unicode(), folded) && !folded.empty())
        return static_cast<char16_t>(folded.front());
    return c.unicode();
}

} // namespace

bool IsSNDelimiter(QChar c)
{
    const char16_t u = Folded(c);
    return u == '\n' || u == '\r' || u == ' ' || u == '`' || IsPunctuationNonWord(u);
}

bool IsSNWordChar(QChar c)
{
    const char16_t u = Folded(c);
    return u >= 33 && u <= 126 && !IsPunctuationNonWord(u);
}

TbxDBSNEdit::TbxDBSNEdit(QWidget *parent) : QLineEdit(parent)
{
    m_caretHeight = QFontMetrics(QApplication::font()).height();
}

TbxDBSNEdit::~TbxDBSNEdit()
{
    if (m_popupBox && m_popupBox->Edit() == this) {
        m_popupBox->Hide();
        m_popupBox->SetEdit(nullptr);
    }
}

TSNPopupBox *TbxDBSNEdit::PopupBox() const
{
    return m_popupBox.data();
}

void TbxDBSNEdit::SetPopupBox(TSNPopupBox *box)
{
    if (m_popupBox == box)
        return;
    if (m_popupBox && m_popupBox->Edit() == this) {
        m_popupBox->Hide();
        m_popupBox->SetEdit(nullptr);
    }
    m_popupBox = box;
}

bool TbxDBSNEdit::PopupShowingForMe() const
{
    return m_popupBox && m_popupBox->Edit() == this && m_popupBox->Showing();
}

void TbxDBSNEdit::HidePopup()
{
    if (PopupShowingForMe())
        m_popupBox->Hide();
}

void TbxDBSNEdit::ResetCounting()
{
    m_typedCount = 0;
    m_armed = true;
}

void TbxDBSNEdit::ComputeCurrentWord()
{
    const QString t = text();
    if (t.isEmpty()) {
        m_wordStart = 0;
        m_currentWord.clear();
        m_wordLength = 0;
        return;
    }
    m_wordStart = cursorPosition() + 1;
    while (m_wordStart > 1 && !IsSNDelimiter(t.at(m_wordStart - 2)))
        --m_wordStart;
    int end = m_wordStart - 1;
    while (end < t.size() && !IsSNDelimiter(t.at(end)))
        ++end;
    m_wordLength = end - (m_wordStart - 1);
    QString word = t.mid(m_wordStart - 1, m_wordLength);
    if (word.startsWith(QLatin1Char('~')))
        word.remove(0, 1);
    // Matched against the indexed words, which are folded.
    m_currentWord = FoldTypographic(word.toStdString());
}

void TbxDBSNEdit::ShowPopup(bool recomputeWord, bool filterMode)
{
    if (!m_popupBox)
        return;
    m_filterMode = filterMode;
    m_popupBox->SetEdit(this);
    if (recomputeWord) {
        ComputeCurrentWord();
        RefreshPopup();
    }
    PlacePopup();
    m_popupBox->Show();
}

void TbxDBSNEdit::PlacePopup()
{
    if (!m_popupBox)
        return;
    // The caret's rectangle at the start of the word, without moving the caret for good.
    const int keepPos = cursorPosition();
    const bool hadSelection = hasSelectedText();
    const int selStart = selectionStart();
    const int selLength = selectedText().size();
    const bool blocked = blockSignals(true);
    setCursorPosition(std::max(0, m_wordStart - 1));
    const QRect caret = cursorRect();
    if (hadSelection) {
        if (selStart == keepPos)
            setSelection(selStart + selLength, -selLength);
        else
            setSelection(selStart, selLength);
    } else {
        setCursorPosition(keepPos);
    }
    blockSignals(blocked);

    QWidget *window = m_popupBox->Window();
    QPoint pt = mapToGlobal(QPoint(caret.left(), caret.top()));
    pt.ry() += m_caretHeight;
    QScreen *screen = QGuiApplication::screenAt(pt);
    if (!screen)
        screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        if (pt.x() + window->width() > area.right() + 1)
            pt.rx() -= pt.x() + window->width() - (area.right() + 1);
        if (pt.y() + window->height() > area.bottom() + 1)
            pt.ry() -= pt.y() + window->height() - (area.bottom() + 1);
        pt.rx() = std::max(pt.x(), area.left());
        pt.ry() = std::max(pt.y(), area.top());
    }
    window->move(pt);
}

void TbxDBSNEdit::RefreshPopup()
{
    if (!m_popupBox)
        return;
    TSNDataList *data = m_popupBox->Data();
    if (!data || data->Count() == 0) {
        m_popupBox->ListBox()->SetItemIndex(-1);
        return;
    }
    ComputeCurrentWord();
    int p = 0;
    data->FindText(m_currentWord, p);
    p = std::clamp(p, 0, data->Count() - 1);
    if (m_autoPopped && m_popupBox->Showing() && !StartsWithFolded(data->GetText(p), m_currentWord)) {
        m_popupBox->Hide();
        return;
    }
    m_popupBox->SetFilter(p, m_currentWord);
}

void TbxDBSNEdit::AutoPopupCheck()
{
    m_armed = false;
    if (!m_popupBox)
        return;
    TSNDataList *data = m_popupBox->Data();
    ComputeCurrentWord();
    if (!data || m_currentWord.empty())
        return;
    int p = 0;
    const bool found = data->FindText(m_currentWord, p);
    if (found && (p >= data->Count() - 1 || !StartsWithFolded(data->GetText(p + 1), m_currentWord)))
        return; // no longer word starts with it
    if (p >= data->Count())
        return;
    if (!StartsWithFolded(data->GetText(p), m_currentWord))
        return;
    m_filterMode = true;
    m_popupBox->SetEdit(this);
    m_popupBox->SetFilter(p, m_currentWord);
    m_autoPopped = true;
    ShowPopup(false, true);
}

void TbxDBSNEdit::AcceptCompletion()
{
    if (!m_popupBox)
        return;
    TSNListBox *list = m_popupBox->ListBox();
    if (list->ItemIndex() < 0) {
        m_popupBox->Hide();
        setFocus();
        return;
    }
    const QString completion = m_popupBox->RowText(list->ItemIndex());
    m_popupBox->Hide();
    setFocus();
    ComputeCurrentWord();
    setSelection(std::max(0, m_wordStart - 1), m_wordLength);
    insert(completion);
    setModified(true);
    QKeyEvent blank(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    keyReleaseEvent(&blank);
}

void TbxDBSNEdit::TypeKey(QKeyEvent *event)
{
    const QString t = event->text();
    if (m_lowerCaseOnly && !t.isEmpty() && t != t.toLower() && !(event->modifiers() & Qt::ControlModifier)) {
        QString lowered = t;
        for (QChar &c : lowered)
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = QChar(c.unicode() + 32);
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), lowered, event->isAutoRepeat(),
                       static_cast<ushort>(event->count()));
        QLineEdit::keyPressEvent(&copy);
        event->setAccepted(copy.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TbxDBSNEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QString chars = event->text();
    const QChar ch = chars.size() == 1 ? chars.at(0) : QChar();

    if (event->matches(QKeySequence::Paste))
        HidePopup();

    if (PopupShowingForMe()) {
        if (IsPopupListKey(key) && !(event->modifiers() & Qt::AltModifier)) {
            m_popupBox->ListBox()->NavigateKey(key);
            event->accept();
            return;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AcceptCompletion();
            event->accept(); // never reaches the default button
            return;
        }
        if (key == Qt::Key_Escape) {
            m_popupBox->Hide();
            event->accept();
            return;
        }
        if (key == Qt::Key_S && (event->modifiers() & Qt::AltModifier)) {
            m_popupBox->PopupOptionsMenu();
            event->accept();
            return;
        }
        const bool leftTheWord = (key == Qt::Key_Backspace || key == Qt::Key_Left) && cursorPosition() < m_wordStart;
        const bool rightPastIt =
            key == Qt::Key_Right &&
            (ctrl || (cursorPosition() < text().size() && IsSNDelimiter(text().at(cursorPosition()))));
        if (leftTheWord || rightPastIt)
            m_popupBox->Hide();

        if (!ch.isNull()) {
            if (IsSNDelimiter(ch))
                m_popupBox->Hide();
            else if (IsSNWordChar(ch))
                ++m_typedCount;
            else
                ResetCounting();
        }
        TypeKey(event);
        return;
    }

    if (key == Qt::Key_Space && ctrl) {
        ShowPopup(true, false);
        event->accept();
        return;
    }
    if (key == Qt::Key_Backspace) {
        m_typedCount = std::max(0, m_typedCount - 1);
        m_armed = m_popupBox && m_typedCount < m_popupBox->Sensitivity();
    } else if (!ch.isNull()) {
        if (IsSNWordChar(ch) && !ctrl)
            ++m_typedCount;
        else
            ResetCounting();
    }
    TypeKey(event);
}

void TbxDBSNEdit::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    if (event->isAutoRepeat() || !m_popupBox)
        return;
    const int key = event->key();
    if (PopupShowingForMe()) {
        PlacePopup();
        if (!IsLetterOrDigitKey(key))
            m_autoPopped = false;
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete || IsLetterOrDigitKey(key))
            RefreshPopup();
        return;
    }
    if (IsCountResetKey(key))
        ResetCounting();
    TSNDataList *data = m_popupBox->Data();
    if (m_popupBox->AutoPopup && !m_popupBox->Showing() && data && data->Count() > 0 && m_armed &&
        m_typedCount >= m_popupBox->Sensitivity())
        AutoPopupCheck();
}

void TbxDBSNEdit::focusOutEvent(QFocusEvent *event)
{
    if (PopupShowingForMe()) {
        QWidget *now = QApplication::focusWidget();
        QWidget *popup = m_popupBox->Window();
        const bool toPopup = now && (now == popup || popup->isAncestorOf(now));
        if (!toPopup && QApplication::activeWindow() != popup)
            m_popupBox->Hide();
    }
    QLineEdit::focusOutEvent(event);
}

void TbxDBSNEdit::mousePressEvent(QMouseEvent *event)
{
    HidePopup();
    QLineEdit::mousePressEvent(event);
}

void TbxDBSNEdit::wheelEvent(QWheelEvent *event)
{
    HidePopup();
    QLineEdit::wheelEvent(event);
}

void TbxDBSNEdit::contextMenuEvent(QContextMenuEvent *event)
{
    HidePopup();
    QLineEdit::contextMenuEvent(event);
}

bool TbxDBSNEdit::event(QEvent *event)
{
    // Tab and the shortcut machinery must not take the popup's keys away.
    if (event->type() == QEvent::ShortcutOverride && PopupShowingForMe()) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            (key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

} // namespace lintara
