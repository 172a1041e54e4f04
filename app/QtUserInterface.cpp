/*
 * Implements IUserInterface with Qt widgets: message boxes, the status window, file, folder and
 * text prompts, the wait cursor and the splash. The object owns the import, search and maintenance
 * dialog objects and registers them for their interfaces while it lives. Each gets a callback that
 * reads the main window pointer at call time, so SetMainWindow may come after construction.
 * Dialogs are parented by DialogParent, and message boxes first call RestoreAndBringToFront so
 * they do not open behind a minimized window. m_waitCursor records whether an override cursor is
 * pushed, so at most one is, and the destructor pops it.
 */
#include "app/QtUserInterface.h"

#include "app/UnitForm_Splash.h"
#include "app/UnitForm_Status.h"
#include "import/QtImportDialogs.h"
#include "maintenance/QtMaintenanceDialogs.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/QtSearchDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace lintara {

namespace {

// Values outside the four named cases fall through to NoIcon.
QMessageBox::Icon IconOf(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// None and any unnamed value map to NoButton.
QMessageBox::StandardButton StandardButtonOf(TMsgResult r)
{
    switch (r) {
    case TMsgResult::Ok:
        return QMessageBox::Ok;
    case TMsgResult::Cancel:
        return QMessageBox::Cancel;
    case TMsgResult::Yes:
        return QMessageBox::Yes;
    case TMsgResult::No:
        return QMessageBox::No;
    case TMsgResult::Retry:
        return QMessageBox::Retry;
    case TMsgResult::Abort:
        return QMessageBox::Abort;
    case TMsgResult::Ignore:
        return QMessageBox::Ignore;
    case TMsgResult::None:
        break;
    }
    return QMessageBox::NoButton;
}

// The answer of a box closed without a button: what Escape means in that set.
TMsgResult ClosedAnswer(const std::vector<TMsgResult> &set)
{
    // Cancel is preferred, then No, then Ok; with none of them the last button wins. Yes/No/Cancel
    // gives Cancel, Yes/No gives No, Abort/Retry/Ignore gives Ignore, and an empty set gives None.
    for (TMsgResult r : {TMsgResult::Cancel, TMsgResult::No, TMsgResult::Ok})
        for (TMsgResult s : set)
            if (s == r)
                return r;
    return set.empty() ? TMsgResult::None : set.back();
}

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TQtUserInterface::TQtUserInterface()
    : m_importDialogs(std::make_unique<TQtImportDialogs>([this] { return m_mainWindow.data(); }))
{
    RegisterDialogs<IImportDialogs>(m_importDialogs.get());
    m_searchDialogs = std::make_unique<TQtSearchDialogs>([this] { return m_mainWindow.data(); },
                                                         [this](int message) { PostToMainWindow(message); });
    RegisterDialogs<ISearchDialogs>(m_searchDialogs.get());
    m_maintenanceDialogs = std::make_unique<TQtMaintenanceDialogs>([this] { return m_mainWindow.data(); });
    RegisterDialogs<ICaseOptimizerDialogs>(m_maintenanceDialogs.get());
}

TQtUserInterface::~TQtUserInterface()
{
    // The registrations are cleared before the members' destructors delete the dialog objects, so
    // the registry holds no pointer to them once they are gone.
    RegisterDialogs<IImportDialogs>(nullptr);
    RegisterDialogs<ISearchDialogs>(nullptr);
    RegisterDialogs<ICaseOptimizerDialogs>(nullptr);
    if (m_waitCursor)
        QApplication::restoreOverrideCursor();
}

QWidget *TQtUserInterface::DialogParent() const
{
    // A hidden or disabled widget, as the other windows are while the status window shows, is
    // passed over; nullptr leaves the dialog without a parent.
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow(), m_mainWindow.data()})
        if (w && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

void TQtUserInterface::PostToMainWindow(int message)
{
    // The main window's command for the message runs as if chosen from its menu.
    if (message == UM_REBUILDWORDINDEX && m_mainWindow)
        if (auto *action = m_mainWindow->findChild<QAction *>(QStringLiteral("Action_WordIndexRebuild")))
            if (action->isEnabled())
                action->trigger();
}

void TQtUserInterface::RestoreAndBringToFront()
{
    QWidget *main = m_mainWindow.data();
    if (main && main->isMinimized())
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    QWidget *front = QApplication::activeWindow();
    if (!front)
        front = main;
    if (front && front->isVisible()) {
        front->raise();
        front->activateWindow();
    }
}

TMsgResult TQtUserInterface::ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons,
                                            int defaultButton)
{
    RestoreAndBringToFront();
    QMessageBox box(IconOf(icon), Q(MessageCaption()), Q(text), QMessageBox::NoButton, DialogParent());
    // Plain text, so characters such as '<' in the message are shown as written.
    box.setTextFormat(Qt::PlainText);
    const auto set = ButtonsOf(buttons);
    std::map<QAbstractButton *, TMsgResult> answers;
    std::vector<QPushButton *> order;
    for (TMsgResult r : set) {
        QPushButton *b = box.addButton(StandardButtonOf(r));
        answers[b] = r;
        order.push_back(b);
    }
    // defaultButton indexes the buttons in the order ButtonsOf gives them; an out-of-range index,
    // such as 5 for Yes/No/Cancel, falls back to the first.
    if (defaultButton < 0 || defaultButton >= static_cast<int>(order.size()))
        defaultButton = 0;
    box.setDefaultButton(order[static_cast<size_t>(defaultButton)]);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // A box closed without one of the added buttons has no entry in answers, and ClosedAnswer
    // picks its result.
    auto it = answers.find(box.clickedButton());
    return it != answers.end() ? it->second : ClosedAnswer(set);
}

void TQtUserInterface::ShowQueryErrorBox(const std::string &text)
{
    RestoreAndBringToFront();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), Q(text), QMessageBox::Ok, DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::unique_ptr<IStatusForm> TQtUserInterface::CreateStatusForm(const std::string &caption, bool cancelEnabled)
{
    // No parent: showing it disables the other windows, and a child would go with them.
    return std::make_unique<TForm_Status>(caption, cancelEnabled, nullptr);
}

QStringList TQtUserInterface::QtNameFilters(const std::string &filter)
{
    QStringList result;
    // The filter is read as description and pattern pairs separated by '|'; a last description
    // without patterns is ignored.
    const auto parts = SplitString(filter.empty() ? std::string("All files (*.*)|*.*") : filter, '|');
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &p : Q(parts[i + 1]).split(';', Qt::SkipEmptyParts)) {
            // "*.*" means every file, with or without a dot.
            QString t = p.trimmed();
            patterns << (t == QStringLiteral("*.*") ? QStringLiteral("*") : t);
        }
        // "Text|*.txt;*.log|All files (*.*)|*.*" gives "Text (*.txt *.log)" and "All files (*.*)
        // (*)".
        result << Q(parts[i]).trimmed() + QStringLiteral(" (") + patterns.join(' ') + QStringLiteral(")");
    }
    // When no pair was found the default filter is used; it yields one entry, so this recursion
    // ends.
    if (result.isEmpty())
        return QtNameFilters({});
    return result;
}

std::vector<std::string> TQtUserInterface::PromptForFileName(const TFileDialogOptions &options)
{
    QString name = Q(options.FileName);
    // Each pass builds a fresh dialog; after a rejected choice it opens again with the offending
    // file preselected.
    for (;;) {
        QFileDialog dlg(DialogParent(), Q(options.Title));
        dlg.setOption(QFileDialog::HideNameFilterDetails);
        dlg.setNameFilters(QtNameFilters(options.Filter));
        QString ext = Q(options.DefaultExt);
        // A leading dot is removed, so ".txt" and "txt" both give the suffix "txt".
        if (ext.startsWith('.'))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            dlg.setDefaultSuffix(ext);
        if (options.Save) {
            dlg.setAcceptMode(QFileDialog::AcceptSave);
            dlg.setFileMode(QFileDialog::AnyFile);
            // The overwrite question is asked only when OverwritePrompt is set.
            dlg.setOption(QFileDialog::DontConfirmOverwrite, !options.OverwritePrompt);
        } else {
            dlg.setAcceptMode(QFileDialog::AcceptOpen);
            dlg.setFileMode(options.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        if (!options.InitialDir.empty() && QDir(Q(options.InitialDir)).exists())
            dlg.setDirectory(Q(options.InitialDir));
        if (!name.isEmpty())
            dlg.selectFile(name);
        if (!options.OkButtonText.empty())
            dlg.setLabelText(QFileDialog::Accept, Q(options.OkButtonText));
        // Cancelling gives an empty list.
        if (dlg.exec() != QDialog::Accepted)
            return {};
        // indexOf gives -1 when the chosen filter is not among the ones set.
        options.FilterIndex = static_cast<int>(dlg.nameFilters().indexOf(dlg.selectedNameFilter()));

        // The desktop's own dialog may not enforce these; ask again as the
        // system dialog would.
        std::vector<std::string> files;
        QString problem;
        for (const QString &f : dlg.selectedFiles()) {
            QFileInfo info(f);
            // Saving needs the folder to exist and opening needs the file; the first failing file
            // ends the check, and its warning is shown before the loop repeats.
            if (options.Save && !info.absoluteDir().exists())
                problem = f + QStringLiteral("\nPath does not exist.\nCheck the path and try again.");
            else if (!options.Save && !info.exists())
                problem = f + QStringLiteral("\nFile not found.\nCheck the file name and try again.");
            if (!problem.isEmpty()) {
                name = f;
                break;
            }
            // Accepted names come back absolute, with the platform's separators.
            files.push_back(QDir::toNativeSeparators(info.absoluteFilePath()).toStdString());
        }
        if (problem.isEmpty())
            return files;
        QMessageBox::warning(DialogParent(), dlg.windowTitle(), problem);
    }
}

std::optional<std::string> TQtUserInterface::InputBox(const std::string &caption, const std::string &prompt,
                                                      const std::string &value)
{
    QInputDialog dlg(DialogParent());
    dlg.setWindowTitle(Q(caption));
    dlg.setLabelText(Q(prompt));
    dlg.setTextValue(Q(value));
    // Cancel gives nullopt; an accepted empty text gives an empty string.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue().toStdString();
}

std::optional<std::string> TQtUserInterface::BrowseForFolder(const std::string &title, const std::string &folder)
{
    QString dir = QFileDialog::getExistingDirectory(DialogParent(), Q(title), Q(folder), QFileDialog::ShowDirsOnly);
    // getExistingDirectory answers an empty string when the user cancels.
    if (dir.isEmpty())
        return std::nullopt;
    return dir.trimmed().toStdString();
}

void TQtUserInterface::ProcessMessages()
{
    QCoreApplication::processEvents();
}

void TQtUserInterface::SetWaitCursor(bool on)
{
    // BeginWait calls this at every nesting level; one override cursor is enough.
    if (on == m_waitCursor)
        return;
    m_waitCursor = on;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TQtUserInterface::CloseSplash(int milliseconds)
{
    ::lintara::CloseSplash(milliseconds);
}

} // namespace lintara
