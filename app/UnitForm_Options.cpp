#include "app/UnitForm_Options.h"

#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "platform/UnitCode_UserInterface.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

const char *kStandardMenuInfo =
    "When this option is checked, Lintara will use a standard Windows menu for the main menu bar.  This option is "
    "available for people who are visually impaired and use screen reading software to assist them with reading "
    "menus within applications.  Some screen readers are not able to read the customizable menus in Lintara.\n\nYou "
    "must restart Lintara for changes in this option to take effect.";

QString WithoutSlash(const std::string &folder)
{
    QString s = QString::fromStdString(folder);
    while (s.size() > 1 && s.endsWith('/'))
        s.chop(1);
    return s;
}

std::string WithSlash(const QString &folder)
{
    std::string s = folder.toStdString();
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

QLabel *PageTitle(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TForm_Options::TForm_Options(QWidget *parent) : TlnForm(parent)
{
    setObjectName("Form_Options");
    setWindowTitle(QStringLiteral("Options"));
    const TPreferences &prefs = Preferences();
    auto *layout = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    layout->addWidget(PageControl);

    auto *general = new QWidget(PageControl);
    auto *g = new QVBoxLayout(general);
    g->addWidget(PageTitle(QStringLiteral("General Options:"), general));
    Check_IncludePgLn = new QCheckBox(QStringLiteral("&Include page:line #s in Send To CV text selection"), general);
    Check_IncludePgLn->setChecked(prefs.IncludePgLn);
    g->addWidget(Check_IncludePgLn);
    Check_EmptyReminder = new QCheckBox(QStringLiteral("&Display \"No Transcripts\" reminder on open case"), general);
    Check_EmptyReminder->setChecked(prefs.EmptyReminder);
    g->addWidget(Check_EmptyReminder);
    auto *clearRow = new QHBoxLayout;
    Button_ClearRecent = new QPushButton(QStringLiteral("&Clear Recent File List"), general);
    connect(Button_ClearRecent, &QPushButton::clicked, this, [this] { Button_ClearRecent->setEnabled(false); });
    clearRow->addWidget(Button_ClearRecent);
    clearRow->addStretch();
    g->addLayout(clearRow);
    g->addStretch();
    PageControl->addTab(general, QStringLiteral("General"));

    auto *locations = new QWidget(PageControl);
    auto *l = new QVBoxLayout(locations);
    List_Locations = new QTreeWidget(locations);
    List_Locations->setColumnCount(2);
    List_Locations->setHeaderLabels({QStringLiteral("File Type"), QStringLiteral("Location")});
    List_Locations->setRootIsDecorated(false);
    List_Locations->header()->setStretchLastSection(true);
    const std::pair<const char *, std::string> rows[] = {
        {"Case Files", prefs.DataDir}, {"Export Files", prefs.DataDirExport}, {"Import Files", prefs.DataDirImport}};
    for (const auto &[type, folder] : rows)
        new QTreeWidgetItem(List_Locations, {QString::fromUtf8(type), WithoutSlash(folder)});
    List_Locations->resizeColumnToContents(0);
    List_Locations->setColumnWidth(0, List_Locations->columnWidth(0) + 16);
    List_Locations->setCurrentItem(List_Locations->topLevelItem(0));
    connect(List_Locations, &QTreeWidget::itemDoubleClicked, this, [this] { ModifySelected(); });
    l->addWidget(List_Locations);
    auto *modifyRow = new QHBoxLayout;
    modifyRow->addStretch();
    Button_Modify = new QPushButton(QStringLiteral("&Modify..."), locations);
    connect(Button_Modify, &QPushButton::clicked, this, [this] { ModifySelected(); });
    modifyRow->addWidget(Button_Modify);
    l->addLayout(modifyRow);
    PageControl->addTab(locations, QStringLiteral("File Locations"));

    auto *access = new QWidget(PageControl);
    auto *a = new QVBoxLayout(access);
    a->addWidget(PageTitle(QStringLiteral("Accessibility Options:"), access));
    Check_Accessibility = new QCheckBox(QStringLiteral("&Provide accessibility support for custom menus"), access);
    Check_Accessibility->setChecked(prefs.AccessibilitySupport());
    a->addWidget(Check_Accessibility);
    Check_StandardMenu = new QCheckBox(QStringLiteral("&Use standard Windows menu for main menu bar"), access);
    Check_StandardMenu->setChecked(prefs.StandardMainMenu);
    connect(Check_StandardMenu, &QCheckBox::clicked, this, [this] {
        if (!m_standardMenuInfoShown) {
            m_standardMenuInfoShown = true;
            InfoBox(kStandardMenuInfo);
        }
    });
    a->addWidget(Check_StandardMenu);
    a->addStretch();
    PageControl->addTab(access, QStringLiteral("Accessibility"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(Button_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);
    layout->addLayout(buttons);
    PageControl->setCurrentIndex(0);
    resize(460, 320);
}

void TForm_Options::ModifySelected()
{
    QTreeWidgetItem *row = List_Locations->currentItem();
    if (!row)
        return;
    auto chosen = UI().BrowseForFolder("Modify Location", row->text(1).toStdString());
    if (chosen && !chosen->empty())
        row->setText(1, WithoutSlash(*chosen));
}

void TForm_Options::Apply(TForm_Main *main)
{
    TPreferences &prefs = Preferences();
    if (!Button_ClearRecent->isEnabled())
        prefs.ClearRecentCases();
    prefs.IncludePgLn = Check_IncludePgLn->isChecked();
    prefs.EmptyReminder = Check_EmptyReminder->isChecked();
    prefs.SetAccessibilitySupport(Check_Accessibility->isChecked());
    prefs.StandardMainMenu = Check_StandardMenu->isChecked();
    for (int i = 0; i < List_Locations->topLevelItemCount(); ++i) {
        const std::string folder = WithSlash(List_Locations->topLevelItem(i)->text(1));
        switch (i) {
        case 0:
            if (folder != prefs.DataDir) {
                prefs.DataDir = folder;
                if (main) {
                    main->SetOpenDialogDir(folder);
                    main->SetNewDialogDir(folder);
                }
            }
            break;
        case 1:
            if (folder != prefs.DataDirExport) {
                prefs.DataDirExport = folder;
                if (main)
                    main->SetExportDialogDir(folder);
            }
            break;
        default:
            if (folder != prefs.DataDirImport) {
                prefs.DataDirImport = folder;
                if (main)
                    main->SetImportDialogDir(folder);
            }
            break;
        }
    }
}

bool ShowOptions(TForm_Main *main)
{
    TForm_Options dialog(main);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(main);
    return true;
}

} // namespace lintara
