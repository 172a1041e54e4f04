#include "platform/UnitCode_UserInterface.h"

#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_StringUtils.h"

namespace lintara {

namespace {
IUserInterface *g_ui = nullptr;
int g_waitCount = 0;
} // namespace

std::vector<TMsgResult> ButtonsOf(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::Ok:
        return {TMsgResult::Ok};
    case TMsgButtons::OkCancel:
        return {TMsgResult::Ok, TMsgResult::Cancel};
    case TMsgButtons::YesNo:
        return {TMsgResult::Yes, TMsgResult::No};
    case TMsgButtons::YesNoCancel:
        return {TMsgResult::Yes, TMsgResult::No, TMsgResult::Cancel};
    case TMsgButtons::RetryCancel:
        return {TMsgResult::Retry, TMsgResult::Cancel};
    case TMsgButtons::AbortRetryIgnore:
        return {TMsgResult::Abort, TMsgResult::Retry, TMsgResult::Ignore};
    }
    return {TMsgResult::Ok};
}

IUserInterface &UI()
{
    if (!g_ui) {
        static TConsoleUserInterface fallback;
        return fallback;
    }
    return *g_ui;
}

void SetUserInterface(IUserInterface *ui)
{
    g_ui = ui;
}

IUserInterface *CurrentUserInterface()
{
    return g_ui;
}

void ErrorBox(const std::string &text)
{
    UI().ShowMessageBox(text, TMsgIcon::Error, TMsgButtons::Ok, 0);
}

void ErrorBoxFmt(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = FormatStrV(fmt, args);
    va_end(args);
    ErrorBox(text);
}

void WarningBox(const std::string &text)
{
    UI().ShowMessageBox(text, TMsgIcon::Warning, TMsgButtons::Ok, 0);
}

TMsgResult WarningBoxButtons(const std::string &text, TMsgButtons buttons, int defaultButton)
{
    return UI().ShowMessageBox(text, TMsgIcon::Warning, buttons, defaultButton);
}

bool WarningOkCancel(const std::string &text)
{
    return UI().ShowMessageBox(text, TMsgIcon::Warning, TMsgButtons::OkCancel, 0) == TMsgResult::Ok;
}

void InfoBox(const std::string &text)
{
    UI().ShowMessageBox(text, TMsgIcon::Information, TMsgButtons::Ok, 0);
}

TMsgResult InfoBoxButtons(const std::string &text, TMsgButtons buttons)
{
    return UI().ShowMessageBox(text, TMsgIcon::Information, buttons, 0);
}

bool ConfirmYesNo(const std::string &text)
{
    return UI().ShowMessageBox(text, TMsgIcon::Question, TMsgButtons::YesNo, 0) == TMsgResult::Yes;
}

TMsgResult ConfirmYesNoCancel(const std::string &text)
{
    return UI().ShowMessageBox(text, TMsgIcon::Question, TMsgButtons::YesNoCancel, 0);
}

bool ConfirmYesNoDefaultNo(const std::string &text)
{
    return UI().ShowMessageBox(text, TMsgIcon::Question, TMsgButtons::YesNo, 1) == TMsgResult::Yes;
}

bool ConfirmYesNoDefaultNoFmt(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = FormatStrV(fmt, args);
    va_end(args);
    return ConfirmYesNoDefaultNo(text);
}

void BeginWait()
{
    UI().SetWaitCursor(true);
    ++g_waitCount;
}

void EndWait()
{
    if (g_waitCount == 1)
        UI().SetWaitCursor(false);
    if (g_waitCount > 0)
        --g_waitCount;
}

void ResetWait()
{
    g_waitCount = 0;
    UI().SetWaitCursor(false);
}

int WaitCount()
{
    return g_waitCount;
}

std::unique_ptr<IStatusForm> CreateStatusForm(const std::string &caption, bool cancelEnabled)
{
    return UI().CreateStatusForm(caption, cancelEnabled);
}

} // namespace lintara
