/*
 * Builds the Options dialog as four tabs whose controls are filled from the preferences and the
 * current Corvane case. Checked values and folders go back to the preferences only through Apply,
 * which ShowOptions calls after OK. The Corvane buttons act at once instead: a chosen case is
 * checked, or a new one made, and then put into the setting, whichever button later ends the
 * dialog. Clicking the Clear button only disables it, as a mark that Apply reads. Folders are
 * shown without a trailing slash and stored with one.
 */
#include "app/UnitForm_Options.h"

#include "app/UnitCode_Preferences.h"
#include "app/UnitForm_Main.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_UserInterface.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

// File-dialog filter written as description and pattern pairs, all separated by '|'.
const char *kCorvaneFilter = "Corvane cases (*.cvc)|*.cvc|All files (*)|*";

// Folder part of a path, keeping its slash: "/cases/Facts.cvc" gives "/cases/", and a name with no
// slash gives an empty string, which the callers pass as the starting folder.
std::string FolderOf(const std::string &fileName)
{
    const std::size_t slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

QLabel *Hint(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Drops trailing slashes for display but keeps a lone root: "/data//" shows as "/data", while "/"
// stays "/".
QString WithoutSlash(const std::string &folder)
{
    QString s = QString::fromStdString(folder);
    while (s.size() > 1 && s.endsWith('/'))
        s.chop(1);
    return s;
}

// Adds exactly one slash unless the text is empty or already ends in one: "/data" becomes
// "/data/", and an empty folder stays empty.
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

TForm_Options::TForm_Options(QWidget *parent, TOptionsPage page) : TlnForm(parent)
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
    // The click only disables the button; Apply clears the recent list when it finds the button
    // disabled, so Cancel keeps the list as it was.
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
    // This row order is the one Apply maps back by index to DataDir, DataDirExport and
    // DataDirImport.
    const std::pair<const char *, std::string> rows[] = {
        {"Case Files", prefs.DataDir}, {"Export Files", prefs.DataDirExport}, {"Import Files", prefs.DataDirImport}};
    for (const auto &[type, folder] : rows)
        new QTreeWidgetItem(List_Locations, {QString::fromUtf8(type), WithoutSlash(folder)});
    List_Locations->resizeColumnToContents(0);
    // Adds 16 pixels of room to the fitted width of the type column.
    List_Locations->setColumnWidth(0, List_Locations->columnWidth(0) + 16);
    // The first row starts selected, so Modify has a row to act on at once.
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

    auto *corvane = new QWidget(PageControl);
    auto *c = new QVBoxLayout(corvane);
    c->addWidget(PageTitle(QStringLiteral("Corvane Options:"), corvane));
    c->addWidget(Hint(QStringLiteral("Facts sent to Corvane (Send to CV) are stored in this Corvane case; the fact "
                                     "highlights lead back to them."),
                      corvane));
    auto *caseLabel = new QLabel(QStringLiteral("Corvane &case:"), corvane);
    c->addWidget(caseLabel);
    // Read-only, so the case changes only through the two buttons below; the tooltip repeats the
    // full path for long names.
    Edit_CorvaneCase = new QLineEdit(QString::fromStdString(CorvaneCaseFile()), corvane);
    Edit_CorvaneCase->setReadOnly(true);
    Edit_CorvaneCase->setPlaceholderText(QStringLiteral("None chosen"));
    Edit_CorvaneCase->setToolTip(Edit_CorvaneCase->text());
    caseLabel->setBuddy(Edit_CorvaneCase);
    c->addWidget(Edit_CorvaneCase);
    auto *caseRow = new QHBoxLayout;
    caseRow->addStretch();
    Button_CorvaneChoose = new QPushButton(QStringLiteral("C&hoose Existing..."), corvane);
    connect(Button_CorvaneChoose, &QPushButton::clicked, this, [this] { ChooseCorvaneCase(); });
    caseRow->addWidget(Button_CorvaneChoose);
    Button_CorvaneCreate = new QPushButton(QStringLiteral("Create &New..."), corvane);
    connect(Button_CorvaneCreate, &QPushButton::clicked, this, [this] { CreateCorvaneCase(); });
    caseRow->addWidget(Button_CorvaneCreate);
    c->addLayout(caseRow);
    c->addWidget(Hint(QStringLiteral("A case chosen or created here is used at once."), corvane));
    c->addStretch();
    PageControl->addTab(corvane, QStringLiteral("Corvane"));

    auto *access = new QWidget(PageControl);
    auto *a = new QVBoxLayout(access);
    a->addWidget(PageTitle(QStringLiteral("Accessibility Options:"), access));
    Check_Accessibility = new QCheckBox(QStringLiteral("&Provide accessibility support for toolbars"), access);
    Check_Accessibility->setChecked(prefs.AccessibilitySupport());
    a->addWidget(Check_Accessibility);
    a->addWidget(
        Hint(QStringLiteral("The Tab key reaches the toolbar buttons, and screen readers read their names."), access));
    Label_MenuBar = Hint(QStringLiteral("The main menu bar is the desktop's standard menu bar, which screen readers "
                                        "can read."),
                         access);
    a->addWidget(Label_MenuBar);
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
    // Works because TOptionsPage lists its values in the same order as the tabs were added here.
    PageControl->setCurrentIndex(static_cast<int>(page));
    resize(520, 340);
}

void TForm_Options::ModifySelected()
{
    // With no current row there is nothing to modify.
    QTreeWidgetItem *row = List_Locations->currentItem();
    if (!row)
        return;
    // A cancelled or empty choice leaves the row's folder as it was.
    auto chosen = UI().BrowseForFolder("Modify Location", row->text(1).toStdString());
    if (chosen && !chosen->empty())
        row->setText(1, WithoutSlash(*chosen));
}

void TForm_Options::ChooseCorvaneCase()
{
    TFileDialogOptions o;
    o.Title = "Choose Corvane Case";
    o.Filter = kCorvaneFilter;
    // Starts in the current case's folder, or in the documents folder while no case is set.
    o.InitialDir = CorvaneCaseFile().empty() ? DocumentsFolder() : FolderOf(CorvaneCaseFile());
    const std::vector<std::string> chosen = UI().PromptForFileName(o);
    // Only the first returned name is used; an empty list or empty name leaves everything
    // unchanged.
    if (chosen.empty() || chosen.front().empty())
        return;
    try {
        // A file that CheckStore rejects is reported with the exception's text and is not taken.
        TCorvaneStandIn::CheckStore(chosen.front());
    } catch (const Exception &e) {
        ErrorBox(e.what());
        return;
    }
    TakeCorvaneCase(chosen.front());
}

void TForm_Options::CreateCorvaneCase()
{
    TFileDialogOptions o;
    o.Title = "Create Corvane Case";
    o.Filter = kCorvaneFilter;
    o.DefaultExt = "cvc";
    o.Save = true;
    // Offered as the default name of the new store.
    o.FileName = "Facts.cvc";
    o.InitialDir = CorvaneCaseFile().empty() ? DocumentsFolder() : FolderOf(CorvaneCaseFile());
    const std::vector<std::string> chosen = UI().PromptForFileName(o);
    if (chosen.empty() || chosen.front().empty())
        return;
    try {
        // A store that CreateStore cannot make is reported with the exception's text and is not
        // taken.
        TCorvaneStandIn::CreateStore(chosen.front());
    } catch (const Exception &e) {
        ErrorBox(e.what());
        return;
    }
    TakeCorvaneCase(chosen.front());
}

void TForm_Options::TakeCorvaneCase(const std::string &fileName)
{
    // A false return only brings a warning; the box below still shows the new case.
    if (!SetCorvaneCaseSetting(fileName))
        WarningBox("The Corvane case is used now, but the settings file could not keep it for the next start.");
    Edit_CorvaneCase->setText(QString::fromStdString(fileName));
    Edit_CorvaneCase->setToolTip(Edit_CorvaneCase->text());
}

void TForm_Options::Apply(TForm_Main *main)
{
    TPreferences &prefs = Preferences();
    // The disabled Clear button is the mark left by clicking it.
    if (!Button_ClearRecent->isEnabled())
        prefs.ClearRecentCases();
    prefs.IncludePgLn = Check_IncludePgLn->isChecked();
    prefs.EmptyReminder = Check_EmptyReminder->isChecked();
    prefs.SetAccessibilitySupport(Check_Accessibility->isChecked());
    // With no main window only the preferences change, for toolbars here and for folders below.
    if (main)
        ApplyAccessibilitySupport(main->Toolbars(), prefs.AccessibilitySupport());
    // The row index picks the preference: 0 case files, 1 export, any other index import. A folder
    // equal to the stored one changes nothing, so the main window's dialog folders move only for
    // rows that changed.
    for (int i = 0; i < List_Locations->topLevelItemCount(); ++i) {
        const std::string folder = WithSlash(List_Locations->topLevelItem(i)->text(1));
        switch (i) {
        case 0:
            // The case-files folder feeds both the open dialog and the new-case dialog.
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

bool ShowOptions(TForm_Main *main, TOptionsPage page)
{
    // The dialog lives on the stack with main as parent; values are applied only after OK, and
    // Cancel leaves the preferences untouched apart from a Corvane case already taken.
    TForm_Options dialog(main, page);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.Apply(main);
    return true;
}

void ApplyAccessibilitySupport(const std::vector<QToolBar *> &bars, bool on)
{
    // Changes every tool button of every bar in both directions: on gives Tab focus and names the
    // button after its action's text with '&' removed, so "&Open" reads "Open"; off gives no focus
    // and an empty name, as does a button without an action even when on.
    for (QToolBar *bar : bars)
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            button->setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
            QAction *action = button->defaultAction();
            button->setAccessibleName(on && action ? QString(action->text()).remove('&') : QString());
        }
}

} // namespace lintara
