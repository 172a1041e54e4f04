/*
 * Shows the program's help manual: a contents tree, a filtered keyword index and a word search
 * beside a QTextBrowser that displays the pages. Every way of choosing a page ends in ShowTarget,
 * which takes a "page#fragment" target, falls back to the first topic page for an unknown one and
 * loads it as a local file; each page change then selects the matching contents entry.
 * ShowHelpWindow picks or creates the window, either the program's own or one owned by the modal
 * dialog in front. An application-wide key filter turns F1 into help for the focused widget's
 * nearest class that has a help target.
 */
#include "app/UnitForm_HelpBrowser.h"

#include "app/UnitCode_Help.h"
#include "app/UnitCode_HelpManual.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_DocumentOpener.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <typeinfo>

namespace lintara {

namespace {

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The item data role that holds a help target on contents, index and search items.
const int kTargetRole = Qt::UserRole;

// QPointer turns these to null when the window is deleted, as WA_DeleteOnClose does on closing, so
// the next request builds a new window.
QPointer<TForm_HelpBrowser> g_window; // the program's help window
QPointer<TForm_HelpBrowser> g_last;   // the one shown last (the program's or a dialog's)

// The class name of a widget's most derived type, without its namespace.
std::string ClassNameOf(const QWidget *widget)
{
    // typeid on the dereferenced widget gives its dynamic type. The ABI demangler returns a
    // malloc'd buffer, freed below, and the mangled name is kept if demangling fails. Cutting at
    // the last "::" turns "lintara::TForm_Customize" into "TForm_Customize".
    const char *mangled = typeid(*widget).name();
    int status = 0;
    char *demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    const size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// F1 and the Help key, wherever the focus is.
class THelpKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Installed on the application, the filter sees every key press for every object; it takes
        // only F1 or Help with no modifier.
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_F1 && key->key() != Qt::Key_Help) || key->modifiers() != Qt::NoModifier)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget)
            return false; // the window's own object: the widget in focus gets the key next
        try {
            // The manual is loaded afresh for each press; a load that throws is shown in an error
            // box, and the key is consumed either way.
            const THelpManual manual(HelpFolder());
            ShowHelpWindow(HelpTargetForWidget(manual, widget));
        } catch (const std::exception &e) {
            ErrorBox(e.what());
        }
        return true;
    }
};

QPointer<THelpKeyFilter> g_keyFilter;

} // namespace

TForm_HelpBrowser::TForm_HelpBrowser(QWidget *parent)
    : QWidget(parent, Qt::Window), m_manual(std::make_unique<THelpManual>(HelpFolder()))
{
    setObjectName("Form_HelpBrowser");
    setWindowTitle(QStringLiteral("Lintara 2 Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 680);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    Tabs = new QTabWidget(splitter);

    Tree_Contents = new QTreeWidget;
    Tree_Contents->setHeaderHidden(true);
    Tabs->addTab(Tree_Contents, QStringLiteral("Contents"));

    auto *indexPage = new QWidget;
    auto *indexLayout = new QVBoxLayout(indexPage);
    Edit_Index = new QLineEdit(indexPage);
    Edit_Index->setPlaceholderText(QStringLiteral("Type a keyword"));
    List_Index = new QListWidget(indexPage);
    indexLayout->addWidget(Edit_Index);
    indexLayout->addWidget(List_Index);
    Tabs->addTab(indexPage, QStringLiteral("Index"));

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    auto *searchRow = new QHBoxLayout;
    Edit_Search = new QLineEdit(searchPage);
    Edit_Search->setPlaceholderText(QStringLiteral("Words to find"));
    Button_Search = new QPushButton(QStringLiteral("&Search"), searchPage);
    searchRow->addWidget(Edit_Search);
    searchRow->addWidget(Button_Search);
    List_Search = new QListWidget(searchPage);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(List_Search);
    Tabs->addTab(searchPage, QStringLiteral("Search"));

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    auto button = [right, bar](const char *text, const char *theme, QStyle::StandardPixmap fallback) {
        auto *b = new QToolButton(right);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(text));
        b->setIcon(QIcon::fromTheme(QString::fromUtf8(theme), right->style()->standardIcon(fallback)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addWidget(b);
        return b;
    };
    Button_Back = button("Back", "go-previous", QStyle::SP_ArrowBack);
    Button_Forward = button("Forward", "go-next", QStyle::SP_ArrowForward);
    Button_Home = button("Contents", "go-home", QStyle::SP_DirHomeIcon);
    bar->addStretch();
    Browser = new QTextBrowser(right);
    // The browser does not follow link clicks itself; LinkClicked sends local links through
    // ShowTarget and hands any other link to OpenDocumentOrSay.
    Browser->setOpenLinks(false);
    Browser->setSearchPaths({Q(m_manual->Folder())});
    rightLayout->addLayout(bar);
    rightLayout->addWidget(Browser);
    splitter->addWidget(Tabs);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 700});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);

    // Back and Forward start disabled, then follow the browser's history through its availability
    // signals.
    Button_Back->setEnabled(false);
    Button_Forward->setEnabled(false);
    connect(Browser, &QTextBrowser::backwardAvailable, Button_Back, &QWidget::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Button_Forward, &QWidget::setEnabled);
    connect(Button_Back, &QToolButton::clicked, Browser, &QTextBrowser::backward);
    connect(Button_Forward, &QToolButton::clicked, Browser, &QTextBrowser::forward);
    connect(Button_Home, &QToolButton::clicked, this, [this] { ShowTarget(HelpTopicPage(0)); });
    connect(Browser, &QTextBrowser::anchorClicked, this, &TForm_HelpBrowser::LinkClicked);
    connect(Browser, &QTextBrowser::sourceChanged, this, &TForm_HelpBrowser::SelectInContents);
    connect(Tree_Contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ShowTarget(item->data(0, kTargetRole).toString().toStdString()); });
    connect(Edit_Index, &QLineEdit::textChanged, this, &TForm_HelpBrowser::FillIndex);
    connect(Edit_Index, &QLineEdit::returnPressed, this, [this] {
        if (List_Index->count() > 0)
            ShowTarget(List_Index->item(0)->data(kTargetRole).toString().toStdString());
    });
    connect(List_Index, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { ShowTarget(item->data(kTargetRole).toString().toStdString()); });
    connect(Edit_Search, &QLineEdit::returnPressed, this, &TForm_HelpBrowser::RunSearch);
    connect(Button_Search, &QPushButton::clicked, this, &TForm_HelpBrowser::RunSearch);
    connect(List_Search, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        ShowTarget(item->data(kTargetRole).toString().toStdString());
        // The first place of the words on the page.
        const QStringList words = Edit_Search->text().split(' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            Browser->find(words.front());
    });

    FillContents();
    FillIndex({});
}

TForm_HelpBrowser::~TForm_HelpBrowser() = default;

void TForm_HelpBrowser::FillContents()
{
    // Held in a std::function captured by reference so the lambda can call itself for each level
    // of children; top-level items go straight into the tree.
    std::function<void(QTreeWidgetItem *, const std::vector<THelpContentsItem> &)> add =
        [&](QTreeWidgetItem *parent, const std::vector<THelpContentsItem> &items) {
            for (const THelpContentsItem &c : items) {
                auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree_Contents);
                item->setText(0, Q(c.Title));
                item->setToolTip(0, Q(c.Title));
                item->setData(0, kTargetRole, Q(c.Target));
                add(item, c.Children);
            }
        };
    add(nullptr, m_manual->Contents());
    Tree_Contents->expandAll();
}

void TForm_HelpBrowser::FillIndex(const QString &filter)
{
    List_Index->clear();
    for (const THelpIndexEntry &e : m_manual->Index()) {
        const QString keyword = Q(e.Keyword);
        // An empty filter lists every keyword; otherwise a keyword stays if it contains the filter
        // in any case, so "ex" would keep both "Export" and "Index".
        if (!filter.isEmpty() && !keyword.contains(filter, Qt::CaseInsensitive))
            continue;
        auto *item = new QListWidgetItem(keyword, List_Index);
        item->setToolTip(keyword);
        item->setData(kTargetRole, Q(e.Target));
    }
}

void TForm_HelpBrowser::RunSearch()
{
    List_Search->clear();
    const auto hits = m_manual->Search(Edit_Search->text().toStdString());
    for (const THelpSearchHit &h : hits) {
        // Each hit is shown as its title with its count, e.g. "Finding text (3)", and keeps its
        // page as the target; when there are no hits, one entry with no target says so.
        auto *item = new QListWidgetItem(QStringLiteral("%1 (%2)").arg(Q(h.Title)).arg(h.Count), List_Search);
        item->setToolTip(Q(h.Title));
        item->setData(kTargetRole, Q(h.Page));
    }
    if (hits.empty())
        new QListWidgetItem(QStringLiteral("No page holds these words."), List_Search);
}

void TForm_HelpBrowser::ShowTarget(const std::string &target)
{
    // Splits at the first "#": "find.html#options" loads the folder plus "find.html" with the
    // fragment "options", and the window title uses the page title of "find.html".
    std::string place = m_manual->HasTarget(target) ? target : HelpTopicPage(0);
    const size_t hash = place.find('#');
    QUrl url = QUrl::fromLocalFile(Q(m_manual->Folder() + place.substr(0, hash)));
    if (hash != std::string::npos)
        url.setFragment(Q(place.substr(hash + 1)));
    Browser->setSource(url);
    setWindowTitle(QStringLiteral("%1 - Lintara 2 Help").arg(Q(m_manual->PageTitle(place.substr(0, hash)))));
}

std::string TForm_HelpBrowser::CurrentTarget() const
{
    // Returns the same "page#fragment" form that ShowTarget takes, keeping only the file name of
    // the current source.
    const QUrl url = Browser->source();
    std::string target = url.fileName().toStdString();
    if (url.hasFragment())
        target += "#" + url.fragment().toStdString();
    return target;
}

void TForm_HelpBrowser::LinkClicked(const QUrl &url)
{
    // Relative and file links are resolved against the page shown, then cut down to file name and
    // fragment, so ShowTarget opens them from the manual's folder.
    if (url.isRelative() || url.isLocalFile()) {
        const QUrl resolved = Browser->source().resolved(url);
        std::string target = resolved.fileName().toStdString();
        if (resolved.hasFragment())
            target += "#" + resolved.fragment().toStdString();
        ShowTarget(target);
        return;
    }
    OpenDocumentOrSay(url.toString().toStdString());
}

void TForm_HelpBrowser::SelectInContents(const QUrl &source)
{
    // Matches on the file name only, ignoring fragments, and takes the first match in tree order;
    // a page missing from the contents leaves the selection unchanged. setCurrentItem does not
    // raise itemClicked, so the page is not loaded again.
    const QString page = source.fileName();
    QTreeWidgetItemIterator it(Tree_Contents);
    for (; *it; ++it)
        if (QUrl((*it)->data(0, kTargetRole).toString()).fileName() == page) {
            Tree_Contents->setCurrentItem(*it);
            return;
        }
}

TForm_HelpBrowser *ShowHelpWindow(const std::string &target)
{
    QWidget *modal = QApplication::activeModalWidget();
    try {
        TForm_HelpBrowser *window = nullptr;
        // Help asked for while a modal dialog is up opens in a window owned by that dialog and is
        // reused for later requests. With no modal up, or when the modal belongs to a help window,
        // the single program window is used.
        if (modal && !qobject_cast<TForm_HelpBrowser *>(modal->window())) {
            // The dialog blocks every other window: the help it asks for is its own.
            window = modal->findChild<TForm_HelpBrowser *>(QString(), Qt::FindDirectChildrenOnly);
            if (!window)
                window = new TForm_HelpBrowser(modal);
        } else {
            if (!g_window)
                g_window = new TForm_HelpBrowser;
            window = g_window;
        }
        window->ShowTarget(target);
        window->show();
        window->raise();
        window->activateWindow();
        g_last = window;
        return window;
    } catch (const std::exception &e) {
        ErrorBox(e.what());
        return nullptr;
    }
}

TForm_HelpBrowser *CurrentHelpWindow()
{
    // Null once the last shown window has been deleted.
    return g_last;
}

std::string HelpTargetForWidget(const THelpManual &manual, const QWidget *widget)
{
    // Walks from the widget up through its parents and returns the first class that has a target,
    // so a control inside a dialog gets the dialog's help unless its own class has some. If no
    // class on the chain has one, it uses the main window's target, then the first topic page.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const std::string target = manual.TargetOf(ClassNameOf(w));
        if (!target.empty())
            return target;
    }
    const std::string main = manual.TargetOf("TForm_Main");
    return main.empty() ? HelpTopicPage(0) : main;
}

void InstallHelp()
{
    SetHelpViewer([](const std::string &target) { ShowHelpWindow(target); });
    // The QPointer makes repeated calls install only one filter; because the filter's parent is
    // the application, it is deleted with it.
    if (!g_keyFilter) {
        g_keyFilter = new THelpKeyFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g_keyFilter);
    }
}

void UninstallHelp()
{
    SetHelpViewer(nullptr);
    delete g_keyFilter;
    // Once g_window is deleted, a g_last that pointed to the same window is already null, so
    // deleting it does nothing.
    delete g_window;
    delete g_last;
}

} // namespace lintara
