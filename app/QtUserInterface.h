// The user interface of the application: real message boxes, the progress
// window and the system's file dialogs.
#pragma once

#include "platform/UnitCode_UserInterface.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace lintara {

class TQtImportDialogs;
class TQtMaintenanceDialogs;
class TQtSearchDialogs;

class TQtUserInterface : public IUserInterface {
public:
    TQtUserInterface();
    ~TQtUserInterface() override;
    TQtUserInterface(const TQtUserInterface &) = delete;
    TQtUserInterface &operator=(const TQtUserInterface &) = delete;

    // The window restored and brought to the front before a message.
    void SetMainWindow(QWidget *window) { m_mainWindow = window; }
    QWidget *MainWindow() const { return m_mainWindow; }

    TMsgResult ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons, int defaultButton) override;
    void ShowQueryErrorBox(const std::string &text) override;
    std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled) override;
    std::vector<std::string> PromptForFileName(const TFileDialogOptions &options) override;
    std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                        const std::string &value) override;
    std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &folder) override;
    void ProcessMessages() override;
    void SetWaitCursor(bool on) override;
    void RestoreAndBringToFront() override;
    void CloseSplash(int milliseconds) override;

    // "Text|*.txt|All files (*.*)|*.*" as Qt name filters: each description
    // followed by its patterns in parentheses ("Text (*.txt)"); the dialog hides
    // the parentheses, so the user sees the descriptions as written.
    static QStringList QtNameFilters(const std::string &filter);

protected:
    // The parent of a dialog: the active window when it takes input.
    QWidget *DialogParent() const;
    // A message posted to the main window (UM_REBUILDWORDINDEX).
    void PostToMainWindow(int message);

private:
    QPointer<QWidget> m_mainWindow;
    bool m_waitCursor = false;
    std::unique_ptr<TQtImportDialogs> m_importDialogs;
    std::unique_ptr<TQtSearchDialogs> m_searchDialogs;
    std::unique_ptr<TQtMaintenanceDialogs> m_maintenanceDialogs;
};

} // namespace lintara
