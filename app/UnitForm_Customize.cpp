/*
 * Lets the user edit the main window's toolbars and keyboard shortcuts on copies held in Items and
 * Shortcuts; nothing reaches the main window until Apply runs. Commands are identified by action
 * object name, with "-" for a separator, and shown by ItemText as their menu path. Each edit of
 * List_Buttons goes through StoreButtons, so Items already holds it when the combo switches
 * toolbar and ShowToolbar rebuilds the list. Shortcuts are kept as portable text and shown as
 * native text.
 */
#include "app/UnitForm_Customize.h"

#include "app/UnitCode_Help.h"
#include "app/UnitForm_Main.h"
#include "platform/UnitComp_FormSize.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

// Removes mnemonic marks but keeps literal ampersands: "&&" is parked as QChar(1), every other "&"
// is dropped, then the placeholder turns back into "&", so "Save && &Close" becomes "Save &
// Close".
QString Caption(const QString &text)
{
    QString caption = text;
    caption.replace(QStringLiteral("&&"), QString(QChar(1))).remove('&').replace(QChar(1), QChar('&'));
    return caption;
}

// Where the command sits in the menus, "File ▸ Print ▸ Transcript"; empty
// when in none. A submenu named after its parent's name stands for both
// ("File ▸ Print to Adobe PDF (Email) ▸ Transcript").
QString MenuPath(const QList<QAction *> &entries, const QAction *action, const QStringList &above)
{
    for (const QAction *entry : entries) {
        if (entry->isSeparator())
            continue;
        QStringList path = above;
        const QString caption = Caption(entry->text());
        // Searches depth first in menu order, so the first place the action sits wins. Any entry
        // whose caption starts with the last path segment replaces that segment: under File ▸
        // Print, "Print Preview" gives "File ▸ Print Preview".
        if (!path.isEmpty() && caption.startsWith(path.last()))
            path.removeLast();
        path << caption;
        if (entry == action)
            return path.join(QStringLiteral(" \u25b8 "));
        // An empty result means the action is not below this submenu, so the loop goes on with the
        // siblings.
        if (entry->menu())
            if (QString inner = MenuPath(entry->menu()->actions(), action, path); !inner.isEmpty())
                return inner;
    }
    return {};
}

// A command by its menu path, so that the several "Transcript" entries (one
// per print output) can be told apart; a command in no menu is a button.
QString ItemText(TForm_Main &main, const std::string &name)
{
    // A name with no action behind it is shown as it stands, so a stale entry still appears and
    // can be removed.
    if (name == "-")
        return QStringLiteral("——— separator ———");
    QAction *a = main.FindAction(name);
    if (!a)
        return QString::fromStdString(name);
    const QString path = MenuPath(main.menuBar()->actions(), a, {});
    // A command found in no menu keeps its own caption, tagged as a toolbar button.
    return path.isEmpty() ? Caption(a->text()) + QStringLiteral(" (toolbar button)") : path;
}

} // namespace

TForm_Customize::TForm_Customize(TForm_Main &main, QWidget *parent) : TlnForm(parent), m_main(main)
{
    setObjectName("Form_Customize");
    setWindowTitle(QStringLiteral("Customize"));
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);

    // Toolbars page.
    auto *bars = new QWidget(PageControl);
    auto *b = new QVBoxLayout(bars);
    auto *barRow = new QHBoxLayout;
    auto *toolbarLabel = new QLabel(QStringLiteral("&Toolbar:"), bars);
    barRow->addWidget(toolbarLabel);
    Combo_Toolbar = new QComboBox(bars);
    for (QToolBar *bar : main.Toolbars()) {
        Combo_Toolbar->addItem(bar->windowTitle());
        // Items gets every toolbar's entries in the order of Toolbars(), which is also the combo's
        // order, so a combo index picks the same toolbar from Toolbars() later.
        Items[bar] = main.ToolbarItems(bar);
    }
    barRow->addWidget(Combo_Toolbar, 1);
    b->addLayout(barRow);
    auto *lists = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *commandsLabel = new QLabel(QStringLiteral("Co&mmands:"), bars);
    left->addWidget(commandsLabel);
    List_Commands = new QListWidget(bars);
    for (QAction *a : main.AllActions()) {
        auto *item = new QListWidgetItem(a->icon(), ItemText(main, a->objectName().toStdString()), List_Commands);
        item->setToolTip(item->text());
        // The object name is the key that ItemText, StoreButtons and FindAction use; the shown
        // text can repeat between commands.
        item->setData(Qt::UserRole, a->objectName());
    }
    left->addWidget(List_Commands);
    lists->addLayout(left, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    Button_Add = new QPushButton(QStringLiteral("&Add >"), bars);
    Button_AddSeparator = new QPushButton(QStringLiteral("&Separator >"), bars);
    Button_Remove = new QPushButton(QStringLiteral("< &Remove"), bars);
    Button_Up = new QPushButton(QStringLiteral("Move &Up"), bars);
    Button_Down = new QPushButton(QStringLiteral("Move &Down"), bars);
    Button_Reset = new QPushButton(QStringLiteral("R&eset"), bars);
    for (QPushButton *p : {Button_Add, Button_AddSeparator, Button_Remove, Button_Up, Button_Down, Button_Reset})
        middle->addWidget(p);
    middle->addStretch();
    lists->addLayout(middle);
    auto *right = new QVBoxLayout;
    auto *buttonsLabel = new QLabel(QStringLiteral("&Buttons:"), bars);
    right->addWidget(buttonsLabel);
    List_Buttons = new QListWidget(bars);
    right->addWidget(List_Buttons);
    lists->addLayout(right, 1);
    b->addLayout(lists);
    PageControl->addTab(bars, QStringLiteral("Toolbars"));

    auto insert = [this](const QString &name) {
        // Inserts after the selected button, or at the end when none is selected, and selects the
        // new item so repeated adds keep their order.
        const int row = List_Buttons->currentRow() < 0 ? List_Buttons->count() : List_Buttons->currentRow() + 1;
        auto *item = new QListWidgetItem(ItemText(m_main, name.toStdString()));
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, name);
        List_Buttons->insertItem(row, item);
        List_Buttons->setCurrentRow(row);
        // Stored at once because switching toolbars rebuilds the list from Items and would lose
        // anything not yet stored.
        StoreButtons();
    };
    connect(Button_Add, &QPushButton::clicked, this, [this, insert] {
        if (QListWidgetItem *c = List_Commands->currentItem())
            insert(c->data(Qt::UserRole).toString());
    });
    connect(List_Commands, &QListWidget::itemDoubleClicked, this,
            [insert](QListWidgetItem *c) { insert(c->data(Qt::UserRole).toString()); });
    connect(Button_AddSeparator, &QPushButton::clicked, this, [insert] { insert(QStringLiteral("-")); });
    connect(Button_Remove, &QPushButton::clicked, this, [this] {
        delete List_Buttons->takeItem(List_Buttons->currentRow());
        StoreButtons();
    });
    auto move = [this](int by) {
        const int row = List_Buttons->currentRow();
        const int to = row + by;
        // Nothing happens without a selection or when the move would leave the list, e.g. Move Up
        // on row 0 gives to = -1.
        if (row < 0 || to < 0 || to >= List_Buttons->count())
            return;
        QListWidgetItem *item = List_Buttons->takeItem(row);
        List_Buttons->insertItem(to, item);
        List_Buttons->setCurrentRow(to);
        StoreButtons();
    };
    connect(Button_Up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(Button_Down, &QPushButton::clicked, this, [move] { move(1); });
    connect(Button_Reset, &QPushButton::clicked, this, [this] {
        // Resets only the selected toolbar, and only in Items; the main window changes when Apply
        // runs.
        QToolBar *bar = m_main.Toolbars().at(static_cast<size_t>(Combo_Toolbar->currentIndex()));
        Items[bar] = m_main.DefaultToolbarItems(bar);
        ShowToolbar();
    });
    // Connected after the combo is filled and List_Buttons exists, so the index change from the
    // first addItem cannot call ShowToolbar on a list not yet made.
    connect(Combo_Toolbar, &QComboBox::currentIndexChanged, this, [this] { ShowToolbar(); });
    ShowToolbar();

    // Keyboard page.
    auto *keys = new QWidget(PageControl);
    auto *k = new QVBoxLayout(keys);
    List_Shortcuts = new QTreeWidget(keys);
    List_Shortcuts->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Shortcut")});
    List_Shortcuts->setRootIsDecorated(false);
    for (QAction *a : main.AllActions()) {
        const std::string name = a->objectName().toStdString();
        // Portable text is what the QKeySequence string constructor reads back, both in Apply and
        // when a row is selected.
        Shortcuts[name] = a->shortcut().toString(QKeySequence::PortableText).toStdString();
        auto *item = new QTreeWidgetItem(List_Shortcuts,
                                         {ItemText(main, name), a->shortcut().toString(QKeySequence::NativeText)});
        item->setToolTip(0, item->text(0));
        item->setData(0, Qt::UserRole, a->objectName());
    }
    List_Shortcuts->resizeColumnToContents(0);
    k->addWidget(List_Shortcuts);
    auto *keyRow = new QHBoxLayout;
    auto *keyLabel = new QLabel(QStringLiteral("&Press new shortcut:"), keys);
    keyRow->addWidget(keyLabel);
    Edit_Shortcut = new QKeySequenceEdit(keys);
    keyRow->addWidget(Edit_Shortcut, 1);
    auto *clear = new QPushButton(QStringLiteral("C&lear"), keys);
    keyRow->addWidget(clear);
    k->addLayout(keyRow);
    PageControl->addTab(keys, QStringLiteral("Keyboard"));
    connect(List_Shortcuts, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Blocks keySequenceChanged so that showing a row's stored key is not handled by setKey as
        // if it had been typed.
        const QSignalBlocker block(Edit_Shortcut);
        Edit_Shortcut->setKeySequence(
            item ? QKeySequence(QString::fromStdString(Shortcuts[item->data(0, Qt::UserRole).toString().toStdString()]))
                 : QKeySequence());
    });
    // Stores the key under the selected row's object name and updates its shortcut column; with no
    // row selected the key is dropped.
    auto setKey = [this](const QKeySequence &seq) {
        QTreeWidgetItem *item = List_Shortcuts->currentItem();
        if (!item)
            return;
        Shortcuts[item->data(0, Qt::UserRole).toString().toStdString()] =
            seq.toString(QKeySequence::PortableText).toStdString();
        item->setText(1, seq.toString(QKeySequence::NativeText));
    };
    connect(Edit_Shortcut, &QKeySequenceEdit::keySequenceChanged, this, setKey);
    connect(clear, &QPushButton::clicked, this, [this, setKey] {
        Edit_Shortcut->clear();
        // The empty sequence is stored as an empty string, which Apply turns back into no
        // shortcut.
        setKey(QKeySequence());
    });

    auto *buttons = new QHBoxLayout;
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    connect(help, &QPushButton::clicked, this, [] { ShowHelpTopic(htCustomize); });
    buttons->addWidget(help);
    buttons->addStretch();
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    // A label without its control shows its "&".
    toolbarLabel->setBuddy(Combo_Toolbar);
    commandsLabel->setBuddy(List_Commands);
    buttonsLabel->setBuddy(List_Buttons);
    keyLabel->setBuddy(Edit_Shortcut);
    for (QListWidget *list : {List_Commands, List_Buttons}) {
        // Eliding in the middle keeps both the start and the end of a long menu path visible.
        list->setTextElideMode(Qt::ElideMiddle);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setUniformItemSizes(true);
    }
    List_Shortcuts->setTextElideMode(Qt::ElideMiddle);
    resize(760, 500);
    KeepFormSize(this, "TForm_Customize");
}

void TForm_Customize::ShowToolbar()
{
    // With no toolbars the index is -1 and the list stays empty.
    List_Buttons->clear();
    const int index = Combo_Toolbar->currentIndex();
    if (index < 0)
        return;
    QToolBar *bar = m_main.Toolbars().at(static_cast<size_t>(index));
    for (const std::string &name : Items[bar]) {
        QAction *a = m_main.FindAction(name);
        // A name with no action still gets an item holding that name, so StoreButtons writes it
        // back unchanged.
        auto *item = new QListWidgetItem(a ? a->icon() : QIcon(), ItemText(m_main, name), List_Buttons);
        item->setToolTip(item->text());
        item->setData(Qt::UserRole, QString::fromStdString(name));
    }
}

void TForm_Customize::StoreButtons()
{
    // Rebuilds the selected toolbar's entries from the item data in list order; the item text is
    // not used.
    const int index = Combo_Toolbar->currentIndex();
    if (index < 0)
        return;
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(List_Buttons->count()));
    for (int i = 0; i < List_Buttons->count(); ++i)
        items.push_back(List_Buttons->item(i)->data(Qt::UserRole).toString().toStdString());
    Items[m_main.Toolbars().at(static_cast<size_t>(index))] = items;
}

void TForm_Customize::Apply()
{
    // Every toolbar is sent, edited or not, since the constructor filled Items for all of them.
    for (auto &[bar, items] : Items)
        m_main.SetToolbarItems(bar, items);
    for (auto &[name, key] : Shortcuts)
        if (QAction *a = m_main.FindAction(name)) {
            a->setShortcut(QKeySequence(QString::fromStdString(key)));
            RefreshActionTip(a);
        }
}

} // namespace lintara
