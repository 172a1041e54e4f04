/*
 * Builds the start pane from TPaneLink lines, labels that run their action on a left-button
 * release inside them or on Return, Enter or Space. The "Open a case" section is a layout whose
 * one fixed item is "More cases..."; RebuildRecent removes every other item and inserts one link
 * per recent case ahead of it. It runs once in the constructor and again through m_recentClient
 * when the preferences' recent list signals a change. Each recent link's tooltip holds its full
 * path, which the section's context menu uses to remove it from the list.
 */
#include "app/UnitForm_RecentCases.h"

#include "app/UnitCode_ExampleCase.h"
#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "platform/UnitCode_FileUtils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace lintara {

namespace {

// Bold heading in a fixed blue, with extra space above to set the sections apart.
QLabel *SectionTitle(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setContentsMargins(0, 10, 0, 2);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0x1f, 0x3a, 0x93));
    l->setPalette(pal);
    return l;
}

} // namespace

// Takes the palette's link colour as its text colour; the hint becomes the tooltip, which recent
// and example links fill with their path.
TPaneLink::TPaneLink(const QString &text, const QString &hint, std::function<void()> onClick, QWidget *parent)
    : QLabel(text, parent), m_onClick(std::move(onClick))
{
    setToolTip(hint);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setContentsMargins(12, 1, 0, 1);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, pal.color(QPalette::Link));
    setPalette(pal);
}

void TPaneLink::Click()
{
    // A link made without an action does nothing when clicked.
    if (m_onClick)
        RunCommand(m_onClick);
}

void TPaneLink::mouseReleaseEvent(QMouseEvent *event)
{
    // Pressing inside and releasing outside the label does not click, so a press can be abandoned
    // by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TPaneLink::keyPressEvent(QKeyEvent *event)
{
    // Every other key goes to QLabel unchanged.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        Click();
    else
        QLabel::keyPressEvent(event);
}

void TPaneLink::contextMenuEvent(QContextMenuEvent *event)
{
    // Only links given OnContextMenu show a menu; here those are "More cases..." and each recent
    // case.
    if (OnContextMenu)
        OnContextMenu(event->globalPos());
}

TForm_RecentCases::TForm_RecentCases(TForm_Main &main, QWidget *parent)
    : TTaskPane(QStringLiteral("New Case"), parent), m_main(main)
{
    setObjectName("Form_RecentCases");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 10);
    layout->setSpacing(2);

    layout->addWidget(SectionTitle(QStringLiteral("Open a case"), this));
    m_recentSection = new QWidget(this);
    m_recentLayout = new QVBoxLayout(m_recentSection);
    m_recentLayout->setContentsMargins(0, 0, 0, 0);
    m_recentLayout->setSpacing(2);
    // Made first in the section, so it ends up last once RebuildRecent inserts the recent cases
    // ahead of it.
    m_moreCases = AddLink(m_recentLayout, QStringLiteral("More cases..."), QString(),
                          [this] { m_main.Act("Action_FileOpen")->trigger(); });
    m_moreCases->OnContextMenu = [this](const QPoint &p) { ShowSectionMenu(m_moreCases, p); };
    m_recentSection->setContextMenuPolicy(Qt::DefaultContextMenu);
    layout->addWidget(m_recentSection);

    layout->addWidget(SectionTitle(QStringLiteral("Open the example case"), this));
    m_example = nullptr;
    // One link per example case; a click runs EnsureExampleCase for its name before opening its
    // path. m_example keeps the first such link and stays null when there is none.
    for (const std::string &name : ExampleCases()) {
        const std::string path = ExampleFolder() + name;
        TPaneLink *link =
            AddLink(layout, QString::fromStdString(name), QString::fromStdString(path), [this, name, path] {
                EnsureExampleCase(name);
                m_main.DoOpenCase(path);
            });
        if (!m_example)
            m_example = link;
    }
    AddLink(layout, QStringLiteral("Refresh Example"), QString(),
            [this] { m_main.Act("Action_HelpExampleCaseRefresh")->trigger(); });

    layout->addWidget(SectionTitle(QStringLiteral("New"), this));
    AddLink(layout, QStringLiteral("Create a new case..."), QStringLiteral("Click to create a new case"),
            [this] { m_main.Act("Action_FileNew")->trigger(); });
    layout->addStretch(1);

    layout->addWidget(SectionTitle(QStringLiteral("Lintara Help"), this));
    AddLink(layout, QStringLiteral("Lintara 101 Tutorial..."), QStringLiteral("Open Lintara 101 Tutorial"),
            [this] { m_main.Act("Action_HelpLintara101")->trigger(); });
    AddLink(layout, QStringLiteral("What's New in Lintara 2..."), QStringLiteral("Open What's New Help Topic"),
            [this] { m_main.Act("Action_HelpLintaraWhatsNew")->trigger(); });
    auto *picture = new TPaneLink(
        QString(), QStringLiteral("Open Lintara 101 Tutorial"),
        [this] { m_main.Act("Action_HelpLintara101")->trigger(); }, this);
    picture->setPixmap(
        QIcon::fromTheme(QStringLiteral("help-browser"), style()->standardIcon(QStyle::SP_DialogHelpButton))
            .pixmap(32, 32));
    layout->addWidget(picture);

    Check_ShowAtStartup = new QCheckBox(QStringLiteral("Show at startup"), this);
    // Starts checked; SetShowAtStartup sets it from outside.
    Check_ShowAtStartup->setChecked(true);
    layout->addWidget(Check_ShowAtStartup);

    m_sectionMenu = new QMenu(this);
    QAction *remove = m_sectionMenu->addAction(QStringLiteral("&Remove From List"));
    QAction *removeAll = m_sectionMenu->addAction(QStringLiteral("Remove &All From List"));
    // Removes by the item's tooltip, which is its path; "More cases..." or no item does nothing.
    connect(remove, &QAction::triggered, this, [this] {
        if (m_menuItem && m_menuItem != m_moreCases)
            Preferences().RemoveRecentCase(m_menuItem->toolTip().toStdString());
    });
    connect(removeAll, &QAction::triggered, this, [] { Preferences().ClearRecentCases(); });

    // The client lives as long as the pane, and each notification rebuilds the section.
    m_recentClient = std::make_unique<TNotifyLinkClient>([this](void *) { RebuildRecent(); });
    Preferences().RecentChanged().AddClient(*m_recentClient);
    RebuildRecent();
}

// Defined here, where TNotifyLinkClient is complete, so the unique_ptr can delete it.
TForm_RecentCases::~TForm_RecentCases() = default;

TPaneLink *TForm_RecentCases::AddLink(QVBoxLayout *layout, const QString &text, const QString &hint,
                                      std::function<void()> onClick)
{
    // Parented to the layout's widget, so links in the section belong to m_recentSection.
    auto *link = new TPaneLink(text, hint, std::move(onClick), layout->parentWidget());
    layout->addWidget(link);
    return link;
}

bool TForm_RecentCases::ShowAtStartup() const
{
    return Check_ShowAtStartup->isChecked();
}

void TForm_RecentCases::SetShowAtStartup(bool on)
{
    Check_ShowAtStartup->setChecked(on);
}

void TForm_RecentCases::RebuildRecent()
{
    // Every item but "More cases..." goes; the recent cases come back before it.
    for (int i = m_recentLayout->count() - 1; i >= 0; --i) {
        // Walking down from the end keeps the indices of items not yet visited valid while items
        // are removed.
        QWidget *w = m_recentLayout->itemAt(i)->widget();
        if (w && w != m_moreCases) {
            m_recentLayout->removeWidget(w);
            delete w;
        }
    }
    const TPreferences &prefs = Preferences();
    // With 8 recent cases and RecentShown 5, the first 5 are shown; a RecentShown of 0 shows none.
    const int count = std::min(prefs.RecentCaseCount(), prefs.RecentShown);
    for (int i = 0; i < count; ++i) {
        const std::string path = prefs.RecentCases(i);
        auto *link = new TPaneLink(
            QString::fromStdString(ExtractFileName(path)), QString::fromStdString(path),
            [this, path] { m_main.DoOpenCase(path); }, m_recentSection);
        link->OnContextMenu = [this, link](const QPoint &p) { ShowSectionMenu(link, p); };
        // Inserting at i keeps list order and places every recent case before "More cases...".
        m_recentLayout->insertWidget(i, link);
    }
}

TPaneLink *TForm_RecentCases::RecentItem(int index) const
{
    QLayoutItem *item = m_recentLayout->itemAt(index);
    // An index past the end gives null.
    return item ? static_cast<TPaneLink *>(item->widget()) : nullptr;
}

QStringList TForm_RecentCases::RecentTexts() const
{
    QStringList out;
    for (int i = 0; i < m_recentLayout->count(); ++i)
        out << RecentItem(i)->text();
    return out;
}

QStringList TForm_RecentCases::RecentHints() const
{
    QStringList out;
    for (int i = 0; i < m_recentLayout->count(); ++i)
        out << RecentItem(i)->toolTip();
    return out;
}

QMenu *TForm_RecentCases::SectionMenu(TPaneLink *item)
{
    // Remembers the item for the Remove action, which runs later.
    m_menuItem = item;
    const QList<QAction *> actions = m_sectionMenu->actions();
    // Remove applies only to a recent case; Remove All needs at least one recent link besides
    // "More cases...".
    actions[0]->setEnabled(item && item != m_moreCases);
    actions[1]->setEnabled(m_recentLayout->count() > 1);
    return m_sectionMenu;
}

void TForm_RecentCases::ShowSectionMenu(TPaneLink *item, const QPoint &globalPos)
{
    SectionMenu(item)->popup(globalPos);
}

} // namespace lintara
