// The word-completion popup: a small borderless window with a virtual list of
// the entries of a data list, shown under the word being typed in a
// completion edit (TbxDBSNEdit). One popup box serves one edit at a time.
#pragma once

#include "store/UnitCode_WordList.h"

#include <QAbstractScrollArea>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QMenu;
class QToolButton;

namespace lintara {

class TbxDBSNEdit;
class TSNPopupBox;

// The popup's list: owner-drawn, virtual (rows are asked for by index), one
// selection, never takes the focus.
class TSNListBox : public QAbstractScrollArea {
public:
    explicit TSNListBox(QWidget *parent = nullptr);

    // False when the list cannot hold that many rows.
    bool SetCount(int count);
    int Count() const { return m_count; }
    int ItemIndex() const { return m_itemIndex; }
    void SetItemIndex(int index);
    int TopIndex() const { return m_topIndex; }
    void SetTopIndex(int index);
    int ItemHeight() const { return m_itemHeight; }
    // Rows that fit in the client area.
    int PageRows() const;
    // Scroll range and top row after a change of height.
    void Relayout();
    // Moves the selection as the navigation keys do; false for other keys.
    bool NavigateKey(int key);

    std::function<QString(int row)> OnGetText;
    std::function<void()> OnAccept;
    std::function<void()> OnCancel;
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int RowAt(int y) const;
    void MakeVisible(int row);
    void UpdateScrollBar();

    int m_count = 0;
    int m_itemIndex = -1;
    int m_topIndex = 0;
    int m_itemHeight = 13;
    bool m_syncing = false;
};

// The popup window: the list above a hidden options panel.
class TForm_SNPopupBox : public QWidget {
public:
    explicit TForm_SNPopupBox(TSNPopupBox &box);

    TSNListBox *ListBox_Items;
    QWidget *Panel_Options;
    QToolButton *Button_Options;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TSNPopupBox &m_box;
};

class TSNPopupBox : public QObject, public ISNPopupDisplay {
public:
    // data: the entries the popup shows (for the case's words, the word list's
    // own data list). The popup lets go of it when the data list goes first.
    explicit TSNPopupBox(TSNDataList &data, QObject *parent = nullptr);
    ~TSNPopupBox() override;

    // The popup of a word list, made on first use with sensitivity 1 and ten
    // visible rows; it lives as long as the application.
    static TSNPopupBox &OfWordList(TWordList &wordList);

    std::string AddCaption = "Add &Object...";
    bool AutoPopup = true;
    int Sensitivity() const { return m_sensitivity; }
    // Clamped to 1...6.
    void SetSensitivity(int value);
    int VisibleItems() const { return m_visibleItems; }
    // Below 3 gives 3; resizes the window.
    void SetVisibleItems(int value);
    int VisibleRows() const { return m_visibleRows; }

    // Null once the data list is gone.
    TSNDataList *Data() const { return m_dataLink.DataList(); }
    TbxDBSNEdit *Edit() const { return m_edit.data(); }
    void SetEdit(TbxDBSNEdit *edit);

    void Show();
    void Hide();
    bool Showing() const;
    // Rows for the word at text-order position p: only the entries starting
    // with word in filter mode, every entry otherwise; p selected and centred.
    void SetFilter(int p, const std::string &word);
    void Accept();
    void Cancel();
    // The row text of the list (entry FirstVisible + row).
    QString RowText(int row) const;

    // ISNPopupDisplay
    bool SetRowCount(int count) override;

    TForm_SNPopupBox *Window() const { return m_window; }
    TSNListBox *ListBox() const { return m_window->ListBox_Items; }
    QMenu *OptionsMenu() const { return m_menu; }
    // Opens the options menu under the list (Alt+S in the edit).
    void PopupOptionsMenu();
    // Brings captions and checks of the options menu up to date.
    void UpdateOptionsMenu();

private:
    void BuildOptionsMenu();
    void ResizeWindow();
    void MenuItemClick(int tag);

    TSNDataChangeLink m_dataLink;
    QPointer<TbxDBSNEdit> m_edit;
    int m_sensitivity = 3;
    int m_visibleItems = 5;
    int m_visibleRows = 1;
    TForm_SNPopupBox *m_window;
    QMenu *m_menu;
};

} // namespace lintara
