// The one interface through which deep operations ask the user. The core never
// shows a window: the application sets a Qt implementation at start-up, the
// command-line tool a console one, and tests a scripted one.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace lintara {

enum class TMsgIcon { Warning, Error, Information, Question };
enum class TMsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class TMsgResult { None, Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// The buttons of a set, in the order they are shown; a default button is an
// index into this list (0 = first).
std::vector<TMsgResult> ButtonsOf(TMsgButtons buttons);

// The progress window of long operations. TStatusFormBase (UnitCode_StatusForm)
// holds the refresh and cancel rules; implementations only paint.
class IStatusForm {
public:
    virtual ~IStatusForm() = default;
    virtual void SetStatusText(const std::string &text) = 0;
    virtual std::string StatusText() const = 0;
    virtual void SetMax(int max) = 0;
    virtual int Max() const = 0;
    virtual void SetPosition(int position) = 0;
    virtual int Position() const = 0;
    virtual void Step() = 0;
    virtual void StepBy(int n) = 0;
    virtual bool Cancelled() const = 0;
    virtual void SetCancelConfirmation(const std::string &text) = 0;
    // The Cancel button was pressed.
    virtual void CancelClick() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

struct TFileDialogOptions {
    std::string FileName;
    std::string Filter; // "Text files (*.txt)|*.txt|All files (*.*)|*.*"
    std::string DefaultExt;
    bool Save = false;
    bool OverwritePrompt = false;
    std::string InitialDir;
    std::string Title;
    bool MultiSelect = false;
    // The caption of the OK button, when not the dialog's own.
    std::string OkButtonText;
    // Set by the dialog: the position of the filter the user chose (-1 unknown).
    mutable int FilterIndex = -1;
};

// A subsystem that opens a dialog in the middle of a core workflow declares a
// small interface for it next to its own code (IImportDialogs, ISearchDialogs);
// the application registers an implementation with the user interface, and a
// workflow with none registered takes the dialog's default answer.
class IUserInterface {
public:
    virtual ~IUserInterface() = default;

    // A message box captioned MessageCaption; defaultButton indexes ButtonsOf(buttons).
    virtual TMsgResult ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons,
                                      int defaultButton) = 0;
    // The query component's own error box: caption "Error", error icon, OK.
    virtual void ShowQueryErrorBox(const std::string &text) = 0;

    virtual std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled) = 0;

    // Empty when the user cancels. With MultiSelect the result may hold several names.
    virtual std::vector<std::string> PromptForFileName(const TFileDialogOptions &options) = 0;
    virtual std::optional<std::string> InputBox(const std::string &caption, const std::string &prompt,
                                                const std::string &value) = 0;
    virtual std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &folder) = 0;

    // Let pending window messages run.
    virtual void ProcessMessages() = 0;
    // The hour-glass cursor on or off (the nesting is kept by BeginWait/EndWait).
    virtual void SetWaitCursor(bool on) = 0;
    virtual void RestoreAndBringToFront() {}
    virtual void CloseSplash(int milliseconds) { (void)milliseconds; }

    // The dialogs of interface T (a subsystem's dialog interface), or null when none is registered.
    template <class T>
    T *Dialogs() const
    {
        auto it = m_dialogs.find(std::type_index(typeid(T)));
        return it == m_dialogs.end() ? nullptr : static_cast<T *>(it->second);
    }
    // Registers the implementation of T; null removes it. The caller keeps ownership.
    template <class T>
    void RegisterDialogs(T *dialogs)
    {
        if (dialogs)
            m_dialogs[std::type_index(typeid(T))] = dialogs;
        else
            m_dialogs.erase(std::type_index(typeid(T)));
    }

private:
    std::unordered_map<std::type_index, void *> m_dialogs;
};

// The interface set at start-up. Without one, a console implementation answers.
IUserInterface &UI();
void SetUserInterface(IUserInterface *ui);
// The interface set, or null when none was.
IUserInterface *CurrentUserInterface();

// Named message boxes.
void ErrorBox(const std::string &text);
void ErrorBoxFmt(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void WarningBox(const std::string &text);
TMsgResult WarningBoxButtons(const std::string &text, TMsgButtons buttons, int defaultButton);
bool WarningOkCancel(const std::string &text);
void InfoBox(const std::string &text);
TMsgResult InfoBoxButtons(const std::string &text, TMsgButtons buttons);
bool ConfirmYesNo(const std::string &text);
TMsgResult ConfirmYesNoCancel(const std::string &text);
bool ConfirmYesNoDefaultNo(const std::string &text);
bool ConfirmYesNoDefaultNoFmt(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Nested wait cursor.
void BeginWait();
void EndWait();
void ResetWait();
int WaitCount();

// RAII form of BeginWait/EndWait.
class TWaitCursor {
public:
    TWaitCursor() { BeginWait(); }
    ~TWaitCursor() { EndWait(); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// A status form from the current interface, shown, and hidden when the holder goes.
std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled);

} // namespace lintara
