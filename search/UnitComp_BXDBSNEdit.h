// A single-line edit that offers the words of a data list while the user
// types: the list pops up by itself once enough word characters are typed and
// longer words start with them, or on Ctrl+Space.
#pragma once

#include <QLineEdit>
#include <QPointer>

#include <functional>
#include <string>

namespace lintara {

class TSNPopupBox;

// Line feed, carriage return, blank and ! " ' ( ) , . : ; ? `
bool IsSNDelimiter(QChar c);
// Printable ASCII except ! " ' ( ) , . : ; ? (the grave accent counts).
bool IsSNWordChar(QChar c);

class TbxDBSNEdit : public QLineEdit {
public:
    explicit TbxDBSNEdit(QWidget *parent = nullptr);
    ~TbxDBSNEdit() override;

    TSNPopupBox *PopupBox() const;
    void SetPopupBox(TSNPopupBox *box);

    void ShowPopup(bool recomputeWord, bool filterMode);
    void RefreshPopup();
    void AcceptCompletion();
    void AutoPopupCheck();
    void ResetCounting();
    // Puts the popup under the start of the current word, inside the monitor.
    void PlacePopup();
    // WordStart, CurrentWord and WordLength from the caret.
    void ComputeCurrentWord();

    // 1-based start of the current word (0 for an empty text).
    int WordStart() const { return m_wordStart; }
    const std::string &CurrentWord() const { return m_currentWord; }
    int WordLength() const { return m_wordLength; }
    int TypedCount() const { return m_typedCount; }
    bool Armed() const { return m_armed; }
    bool AutoPopped() const { return m_autoPopped; }
    void SetAutoPopped(bool value) { m_autoPopped = value; }
    bool FilterMode() const { return m_filterMode; }

    // Typed letters A-Z become a-z.
    void SetLowerCaseOnly(bool value) { m_lowerCaseOnly = value; }

    std::function<void(TbxDBSNEdit &)> OnAddItem;
    std::function<void(TbxDBSNEdit &)> OnDictionary;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool PopupShowingForMe() const;
    void HidePopup();
    void TypeKey(QKeyEvent *event);

    QPointer<TSNPopupBox> m_popupBox;
    int m_wordStart = 0;
    std::string m_currentWord;
    int m_wordLength = 0;
    int m_typedCount = 0;
    bool m_armed = true;
    bool m_autoPopped = false;
    bool m_filterMode = false;
    bool m_lowerCaseOnly = false;
    int m_caretHeight;
};

} // namespace lintara
