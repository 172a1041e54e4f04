// The application's top-level window: the menus, the commands, and opening and
// closing cases on behalf of the user.
#pragma once

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QSplitter;
class QTimer;

namespace lintara {

class TlnFormBehaviour;
class TNotifyLinkClient;

class TForm_Main : public QMainWindow {
public:
    // startParameter: the program's first command-line argument ("/quick", a
    // case file, or empty); acted on when the window is first shown.
    explicit TForm_Main(std::string startParameter = {}, QWidget *parent = nullptr);
    ~TForm_Main() override;

    bool DoOpenCase(const std::string &fileName);
    void DoCloseCase();
    void AfterCaseOpen();
    void ShowStartPane(bool force);
    // The title rule: the text given, else "Lintara 2 - <case name>" with a case open, else "Lintara 2".
    void SetTitle(const std::string &text = {});
    void UpdateActions();

    void Action_FileNewExecute();
    void Action_FileOpenExecute();
    void Action_FileCloseExecute();
    void Action_FileExitExecute();

    QAction *Action_FileNew;
    QAction *Action_FileOpen;
    QAction *Action_FileClose;
    QAction *Action_FileExit;
    QMenu *Menu_File;
    QWidget *Panel_Main;
    QWidget *Panel_Top;
    QWidget *Panel_Bottom;
    QSplitter *Splitter_Main;
    QListWidget *List_Transcripts;
    QLabel *StatusPanel_Transcript;
    QLabel *StatusPanel_Caret;

    // The folders the open-case and new-case dialogs start in.
    const std::string &OpenDialogDir() const { return m_openDialogDir; }
    const std::string &NewDialogDir() const { return m_newDialogDir; }
    // True once the start-up work of the first show has run.
    bool FirstShowDone() const { return m_firstShowDone; }
    // Whether an empty case reminds the user how to add transcripts.
    void SetEmptyReminder(bool on) { m_emptyReminder = on; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreatePanels();
    void FormFirstShow();
    void FillTranscriptList();
    void ShowEmptyReminder();

    TlnFormBehaviour *m_lnForm;
    std::string m_startParameter;
    bool m_firstShow = true;
    bool m_firstShowDone = false;
    bool m_emptyReminder = true;
    std::string m_openDialogDir;
    std::string m_newDialogDir;
    QTimer *m_emptyReminderTimer;
    std::unique_ptr<TNotifyLinkClient> m_transcriptListClient;
};

} // namespace lintara
