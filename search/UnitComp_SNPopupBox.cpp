#include "search/UnitComp_SNPopupBox.h"

#include "search/UnitComp_BXDBSNEdit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace lintara {

namespace {

constexpr int kOptionsPanelHeight = 19;
constexpr int kWindowWidth = 160;

char FoldAZ(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-insensitive in the word lists' sense: only a-z fold.
bool StartsWithFolded(const std::string &text, const std::string &prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (FoldAZ(text[i]) != FoldAZ(prefix[i]))
            return false;
    return true;
}

// The first position from `first` whose entry does not start with word. The
// entries that do are contiguous in text order, so a binary search finds the
// end; unlike a "word~" key it also ends after entries with bytes above '~'.
int PrefixEnd(const TSNDataList &data, int first, const std::string &word)
{
    int lo = first, hi = data.Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (StartsWithFolded(data.GetText(mid), word))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

} // namespace

// ---------------------------------------------------------------------------

TSNListBox::TSNListBox(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    m_itemHeight = std::max(1, qRound(13 * logicalDpiY() / 96.0));
    viewport()->setMouseTracking(false);
}

bool TSNListBox::SetCount(int count)
{
    if (count < 0 || count > INT_MAX / m_itemHeight)
        return false;
    m_count = count;
    if (m_itemIndex >= m_count)
        m_itemIndex = -1;
    SetTopIndex(m_topIndex);
    UpdateScrollBar();
    viewport()->update();
    return true;
}

void TSNListBox::SetItemIndex(int index)
{
    m_itemIndex = (index >= 0 && index < m_count) ? index : -1;
    if (m_itemIndex >= 0)
        MakeVisible(m_itemIndex);
    viewport()->update();
}

int TSNListBox::PageRows() const
{
    // From the widget's own height: a hidden window's viewport is laid out late.
    return std::max(1, height() / m_itemHeight);
}

void TSNListBox::SetTopIndex(int index)
{
    m_topIndex = std::clamp(index, 0, std::max(0, m_count - PageRows()));
    m_syncing = true;
    verticalScrollBar()->setValue(m_topIndex);
    m_syncing = false;
    viewport()->update();
}

void TSNListBox::MakeVisible(int row)
{
    if (row < m_topIndex)
        SetTopIndex(row);
    else if (row >= m_topIndex + PageRows())
        SetTopIndex(row - PageRows() + 1);
}

void TSNListBox::UpdateScrollBar()
{
    m_syncing = true;
    verticalScrollBar()->setRange(0, std::max(0, m_count - PageRows()));
    verticalScrollBar()->setPageStep(PageRows());
    verticalScrollBar()->setValue(m_topIndex);
    m_syncing = false;
}

void TSNListBox::Relayout()
{
    UpdateScrollBar();
    SetTopIndex(m_topIndex);
}

void TSNListBox::scrollContentsBy(int, int)
{
    if (!m_syncing)
        m_topIndex = verticalScrollBar()->value();
    viewport()->update();
}

void TSNListBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBar();
    SetTopIndex(m_topIndex);
}

bool TSNListBox::NavigateKey(int key)
{
    if (m_count == 0)
        return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
               key == Qt::Key_Home || key == Qt::Key_End;
    int i = m_itemIndex;
    switch (key) {
    case Qt::Key_Up:
        i = i < 0 ? 0 : i - 1;
        break;
    case Qt::Key_Down:
        i = i + 1;
        break;
    case Qt::Key_PageUp:
        i = (i < 0 ? 0 : i) - (PageRows() - 1);
        break;
    case Qt::Key_PageDown:
        i = (i < 0 ? 0 : i) + (PageRows() - 1);
        break;
    case Qt::Key_Home:
        i = 0;
        break;
    case Qt::Key_End:
        i = m_count - 1;
        break;
    default:
        return false;
    }
    SetItemIndex(std::clamp(i, 0, m_count - 1));
    return true;
}

int TSNListBox::RowAt(int y) const
{
    if (y < 0)
        return -1;
    const int row = m_topIndex + y / m_itemHeight;
    return row < m_count ? row : -1;
}

void TSNListBox::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    const QPalette &pal = palette();
    const QRect area = viewport()->rect();
    if (m_count == 0) {
        p.fillRect(area, pal.color(QPalette::Button));
        p.setPen(pal.color(QPalette::ButtonText));
        p.drawText(area, Qt::AlignCenter, QStringLiteral("- Nothing Matches -"));
        return;
    }
    p.fillRect(area, pal.color(QPalette::Base));
    const int rows = area.height() / m_itemHeight + 1;
    for (int r = 0; r < rows && m_topIndex + r < m_count; ++r) {
        const int index = m_topIndex + r;
        const QRect rect(0, r * m_itemHeight, area.width(), m_itemHeight);
        const bool selected = index == m_itemIndex;
        p.fillRect(rect, pal.color(selected ? QPalette::Button : QPalette::Base));
        p.setPen(pal.color(selected ? QPalette::ButtonText : QPalette::Text));
        const QString text = OnGetText ? OnGetText(index) : QString();
        const QRect textRect = rect.adjusted(2, 0, 0, 0);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
}

void TSNListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (OnAccept)
            OnAccept();
    } else if (event->key() == Qt::Key_Escape) {
        if (OnCancel)
            OnCancel();
    } else if (!NavigateKey(event->key())) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TSNListBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint().y());
        if (row >= 0)
            SetItemIndex(row);
    }
    if (OnClick)
        OnClick();
    event->accept();
}

void TSNListBox::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint().y());
        if (row >= 0)
            SetItemIndex(row);
    }
    event->accept();
}

void TSNListBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (viewport()->rect().contains(event->position().toPoint())) {
        if (OnAccept)
            OnAccept();
    } else if (OnCancel) {
        OnCancel();
    }
    event->accept();
}

// ---------------------------------------------------------------------------

TForm_SNPopupBox::TForm_SNPopupBox(TSNPopupBox &box)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_box(box)
{
    setObjectName(QStringLiteral("Form_SNPopupBox"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    ListBox_Items = new TSNListBox(this);
    ListBox_Items->setObjectName(QStringLiteral("ListBox_Items"));
    Panel_Options = new QWidget(this);
    Panel_Options->setObjectName(QStringLiteral("Panel_Options"));
    Panel_Options->hide();
    Button_Options = new QToolButton(Panel_Options);
    Button_Options->setObjectName(QStringLiteral("Button_Options"));
    Button_Options->setText(QStringLiteral("Option&s"));
    Button_Options->setAutoRaise(true);
    Button_Options->setPopupMode(QToolButton::InstantPopup);
    Button_Options->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Button_Options->setLayoutDirection(Qt::RightToLeft); // the drop-down glyph on the right
    Button_Options->setFocusPolicy(Qt::NoFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
    setAutoFillBackground(true); // the 1-pixel border around the list
    resize(kWindowWidth, 13 * 5 + 2);
}

void TForm_SNPopupBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int panel = Panel_Options->isVisible() ? kOptionsPanelHeight : 0;
    ListBox_Items->setGeometry(1, 1, width() - 2, height() - 2 - panel);
    Panel_Options->setGeometry(1, height() - 1 - panel, width() - 2, panel);
    Button_Options->setGeometry(Panel_Options->rect());
}

void TForm_SNPopupBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        TbxDBSNEdit *edit = m_box.Edit();
        if (!edit || !edit->hasFocus())
            m_box.Hide();
    }
}

// ---------------------------------------------------------------------------

TSNPopupBox::TSNPopupBox(TSNDataList &data, QObject *parent) : QObject(parent), m_window(nullptr), m_menu(nullptr)
{
    data.AddChangeLink(m_dataLink);
    data.SetPopupBox(this);
    m_window = new TForm_SNPopupBox(*this);
    ListBox()->OnGetText = [this](int row) { return RowText(row); };
    ListBox()->OnAccept = [this] { Accept(); };
    ListBox()->OnCancel = [this] { Cancel(); };
    ListBox()->OnClick = [this] {
        if (m_edit)
            m_edit->setFocus();
    };
    BuildOptionsMenu();
    SetRowCount(data.Count());
    ResizeWindow();
}

TSNPopupBox::~TSNPopupBox()
{
    if (TSNDataList *data = Data(); data && data->PopupBox() == this)
        data->SetPopupBox(nullptr);
    if (m_edit && m_edit->PopupBox() == this)
        m_edit->SetPopupBox(nullptr);
    delete m_menu;
    delete m_window;
}

TSNPopupBox &TSNPopupBox::OfWordList(TWordList &wordList)
{
    if (auto *box = dynamic_cast<TSNPopupBox *>(wordList.PopupBox()))
        return *box;
    // Freed with the application, before it takes the window system down.
    static std::vector<QPointer<TSNPopupBox>> made;
    if (made.empty())
        qAddPostRoutine([] {
            for (auto &b : made)
                delete b.data();
            made.clear();
        });
    auto *box = new TSNPopupBox(wordList.Data());
    made.emplace_back(box);
    box->SetSensitivity(1);
    box->SetVisibleItems(10);
    return *box;
}

void TSNPopupBox::SetSensitivity(int value)
{
    m_sensitivity = std::clamp(value, 1, 6);
}

void TSNPopupBox::SetVisibleItems(int value)
{
    m_visibleItems = value > 2 ? value : 3;
    ResizeWindow();
}

void TSNPopupBox::SetEdit(TbxDBSNEdit *edit)
{
    if (m_edit == edit)
        return;
    if (Showing())
        Hide();
    m_edit = edit;
    // A window of the edit's window, so that a modal dialog does not block its mouse input.
    QWidget *owner = edit ? edit->window() : nullptr;
    if (m_window->parentWidget() != owner)
        m_window->setParent(owner, m_window->windowFlags());
}

void TSNPopupBox::Show()
{
    m_window->show();
    if (m_edit)
        m_edit->ResetCounting();
}

void TSNPopupBox::Hide()
{
    const bool was = m_window->isVisible();
    m_window->hide();
    if (m_edit && was) {
        m_edit->ResetCounting();
        m_edit->SetAutoPopped(false);
    }
}

bool TSNPopupBox::Showing() const
{
    return m_window->isVisible();
}

QString TSNPopupBox::RowText(int row) const
{
    TSNDataList *data = Data();
    if (!data)
        return {};
    const int index = data->FirstVisible + row;
    if (index < 0 || index >= data->Count())
        return {};
    return QString::fromStdString(data->GetText(index));
}

bool TSNPopupBox::SetRowCount(int count)
{
    return ListBox()->SetCount(count);
}

void TSNPopupBox::SetFilter(int p, const std::string &word)
{
    TSNDataList *data = Data();
    if (!data)
        return;
    int first = 0, end = data->Count();
    if (!m_edit || m_edit->FilterMode()) {
        data->FindText(word, first);
        first = std::clamp(first, 0, data->Count());
        end = PrefixEnd(*data, first, word);
    }
    data->FirstVisible = first;
    if (!ListBox()->SetCount(end - first))
        ListBox()->SetCount(32767);
    const int rows = ListBox()->Count();
    const int selected = rows > 0 ? std::clamp(p - first, 0, rows - 1) : -1;

    m_visibleRows = std::max(1, std::min(m_visibleItems, rows));
    ResizeWindow();
    ListBox()->SetTopIndex(0);
    ListBox()->SetItemIndex(selected);
    // Centre the selection: half the rows, halves rounded to even.
    const int a = static_cast<int>(std::nearbyint(m_visibleRows / 2.0));
    if (selected >= a)
        ListBox()->SetTopIndex(selected - a);
    ListBox()->viewport()->update();
}

void TSNPopupBox::ResizeWindow()
{
    const int height =
        ListBox()->ItemHeight() * m_visibleRows + 2 + (m_window->Panel_Options->isVisible() ? kOptionsPanelHeight : 0);
    m_window->resize(kWindowWidth, height);
    // Lay the list out now: a hidden window gets its resize event only when shown.
    m_window->ListBox_Items->setGeometry(1, 1, kWindowWidth - 2, ListBox()->ItemHeight() * m_visibleRows);
    m_window->ListBox_Items->Relayout();
}

void TSNPopupBox::Accept()
{
    if (m_edit)
        m_edit->AcceptCompletion();
    else
        Hide();
}

void TSNPopupBox::Cancel()
{
    Hide();
    if (!m_edit)
        return;
    m_edit->setFocus();
    m_edit->setCursorPosition(std::max(0, m_edit->WordStart() - 1));
    m_edit->deselect();
}

void TSNPopupBox::BuildOptionsMenu()
{
    m_menu = new QMenu();
    m_menu->setObjectName(QStringLiteral("PopupMenu_Options"));
    auto item = [this](QMenu *menu, const QString &caption, int tag) {
        QAction *a = menu->addAction(caption);
        a->setData(tag);
        if (tag % 10 != 0)
            a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, tag] { MenuItemClick(tag); });
        return a;
    };
    item(m_menu, QStringLiteral("&Replace Word\tEnter"), 10);
    item(m_menu, QStringLiteral("&Cancel\tESC"), 20);
    m_menu->addSeparator()->setData(0);

    QMenu *autoPopup = m_menu->addMenu(QStringLiteral("&Auto-Popup\t[On]"));
    autoPopup->menuAction()->setData(30);
    auto *autoGroup = new QActionGroup(autoPopup);
    autoGroup->addAction(item(autoPopup, QStringLiteral("&On"), 31));
    autoGroup->addAction(item(autoPopup, QStringLiteral("O&ff"), 32));

    QMenu *sensitivity = m_menu->addMenu(QStringLiteral("&Sensitivity\t[3]"));
    sensitivity->menuAction()->setData(40);
    auto *sensGroup = new QActionGroup(sensitivity);
    for (int tag = 41; tag <= 45; ++tag)
        sensGroup->addAction(item(sensitivity, QStringLiteral("&%1 Chars").arg(tag - 39), tag));

    m_menu->addSeparator()->setData(60);
    item(m_menu, QString(), 60)->setObjectName(QStringLiteral("MenuItem_Add"));
    item(m_menu, QStringLiteral("Object &Dictionary..."), 70);
    connect(m_menu, &QMenu::aboutToShow, this, [this] { UpdateOptionsMenu(); });
    m_window->Button_Options->setMenu(m_menu);
    UpdateOptionsMenu();
}

void TSNPopupBox::UpdateOptionsMenu()
{
    const bool hasAdd = m_edit && m_edit->OnAddItem;
    const bool hasDictionary = m_edit && m_edit->OnDictionary;
    for (QAction *a : m_menu->actions()) {
        const int tag = a->data().toInt();
        if (tag == 30) {
            a->setText(AutoPopup ? QStringLiteral("&Auto-Popup\t[On]") : QStringLiteral("&Auto-Popup\t[Off]"));
            for (QAction *sub : a->menu()->actions())
                sub->setChecked(sub->data().toInt() == (AutoPopup ? 31 : 32));
        } else if (tag == 40) {
            a->setText(QStringLiteral("&Sensitivity\t[%1]").arg(m_sensitivity));
            for (QAction *sub : a->menu()->actions())
                sub->setChecked(sub->data().toInt() - 39 == m_sensitivity);
        } else if (tag == 60 && a->isSeparator()) {
            a->setVisible(hasAdd || hasDictionary);
        } else if (tag == 60) {
            a->setText(QString::fromStdString(AddCaption) + QStringLiteral("\tCtrl+A"));
            a->setVisible(hasAdd);
        } else if (tag == 70) {
            a->setVisible(hasDictionary);
        }
    }
}

void TSNPopupBox::PopupOptionsMenu()
{
    UpdateOptionsMenu();
    m_menu->popup(m_window->mapToGlobal(QPoint(0, m_window->height())));
}

void TSNPopupBox::MenuItemClick(int tag)
{
    switch (tag) {
    case 10:
        Accept();
        break;
    case 20:
        Cancel();
        break;
    case 31:
    case 32:
        AutoPopup = tag == 31;
        break;
    case 60:
        if (TbxDBSNEdit *edit = m_edit.data(); edit && edit->OnAddItem) {
            Cancel();
            edit->OnAddItem(*edit);
        }
        break;
    case 70:
        if (TbxDBSNEdit *edit = m_edit.data(); edit && edit->OnDictionary) {
            Cancel();
            edit->OnDictionary(*edit);
        }
        break;
    default:
        if (tag >= 41 && tag <= 45)
            SetSensitivity(tag - 39);
        break;
    }
    UpdateOptionsMenu();
}

} // namespace lintara
