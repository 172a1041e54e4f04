/*
 * Starts the program. It answers --version and --help, acts as the command-line client of the
 * request channel for --dde, and lets the shell hook handle its arguments, all before any window
 * or display is needed. Otherwise it starts the instance channel and creates the Qt application.
 * It then installs the user interface (a scripted one when a test script is set), the settings
 * store, help and the dialog sets. Next it shows the splash, opens the data module and runs the
 * main window and request server until the event loop ends. Teardown runs in reverse order and
 * stops the instance channel last.
 */
#include "app/QtSettingsStore.h"
#include "app/QtUserInterface.h"
#include "app/UnitCode_DdeService.h"
#include "app/UnitCode_FileAssociation.h"
#include "app/UnitCode_Preferences.h"
#include "app/UnitComp_DdeMainHost.h"
#include "app/UnitComp_DdeServer.h"
#include "app/UnitComp_ScriptPlayer.h"
#include "app/UnitForm_HelpBrowser.h"
#include "app/UnitForm_Main.h"
#include "app/UnitForm_Splash.h"
#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitForm_CvDialogs.h"
#include "maintenance/UnitCode_Services.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_GoTo.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace lintara;

namespace {

// Shown in a warning box when the install folder is empty; the program then exits with 1.
const char *kInstallDirMissing =
    "Entries in the Windows Registry for Lintara are missing.\n\nPlease reinstall Lintara on this computer.  If this "
    "error continues,\ncontact our Technical Support team and reference error code AS-1.";

std::string ExecutablePath(const char *argv0)
{
    std::error_code ec;
    // On Linux /proc/self/exe links to the running executable; when it cannot be read, argv[0]
    // made absolute against the current folder is used instead.
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::absolute(argv0, ec).string() : p.string();
}

// `lintara --dde execute MACRO` and `lintara --dde request ITEM`: the request
// channel's client, as Corvane's scripts use it.
int RunDdeClient(const std::vector<std::string> &args, const std::string &self)
{
    const char *usage = "usage: lintara --dde execute MACRO | lintara --dde request ITEM\n";
    // Exactly three arguments are accepted: "--dde", the verb and its payload; anything else
    // prints the usage and exits with 2.
    if (args.size() != 3 || (args[1] != "execute" && args[1] != "request")) {
        std::cerr << usage;
        return 2;
    }
    TLocalRequest request;
    request.Kind = args[1] == "execute" ? TRequestKind::Execute : TRequestKind::Request;
    request.Topic = kDdeTopic;
    request.Payload = args[2];
    // A macro may stop on a message box until the user answers it.
    const int replyTimeoutMs = request.Kind == TRequestKind::Execute ? 10 * 60 * 1000 : 30000;
    TLocalRequestResult result = SendServiceRequest(kDdeServiceName, request, self, 30000, replyTimeoutMs);
    // A failure prints the reply's message and exits with 1; on success the payload is printed as
    // is, with no newline added.
    if (!result.Ok) {
        std::cerr << "lintara --dde: " << result.Payload << "\n";
        return 1;
    }
    std::cout << result.Payload;
    return 0;
}

const char *kHelpText = "Usage: lintara [CASE-FILE | /quick]\n"
                        "       lintara --dde execute MACRO | lintara --dde request ITEM\n"
                        "       lintara REGSERVER | UNREGSERVER\n"
                        "\n"
                        "Lintara keeps the transcripts of a lawsuit in a case file (.ln2), searches\n"
                        "them and cites them by page and line.\n"
                        "\n"
                        "Options:\n"
                        "  CASE-FILE              open this case file at start\n"
                        "  /quick                 start without the start pane and open no case\n"
                        "  REGSERVER              register the case file type (.ln2) for this user and exit\n"
                        "  UNREGSERVER            remove that registration and exit\n"
                        "  --dde execute MACRO    run a command in the running Lintara (started if none runs)\n"
                        "  --dde request ITEM     print an item of the running Lintara, such as ItemList\n"
                        "  --help                 print this help and exit\n"
                        "  --version              print the version and exit\n"
                        "\n"
                        "The batch commands are those of lintara-cli(1).\n";

} // namespace

int main(int argc, char **argv)
{
    // Services are installed before any other step, including the stale-file cleanup.
    InstallServices({.Synchronize = true, .ConvertVersion1 = true});
    // A killed run leaves its temporary copies of cases behind: the next run removes them.
    lintara::RemoveStaleTempFiles();
    // The shell's hook runs before any window can exist, so that the
    // association switches also work without a display.
    std::vector<std::string> args(argv + 1, argv + argc);
    // Answered before anything needs a display.
    if (args.size() == 1 && (args[0] == "--version" || args[0] == "--help")) {
        // Only when that switch is the sole argument; otherwise it falls through to the other
        // handlers.
        std::cout << (args[0] == "--version" ? std::string(kVersionText) + "\n" : kHelpText);
        return 0;
    }
    // --dde runs as a client only and never creates an application object or window.
    if (!args.empty() && args[0] == "--dde")
        return RunDdeClient(args, ExecutablePath(argv[0]));
    // A true result means the hook handled the run, and the program exits with 0.
    if (ShellStartupHook(args, ExecutablePath(argv[0])))
        return 0;
    ComputerName();
    AppInstanceID();
    // Then neither the other instances nor Corvane's scripts can reach this one.
    if (std::string problem; TInstanceChannel::SocketFolder(&problem).empty())
        std::cerr << "lintara: " << problem << "\n";
    // Started even when the socket folder check reported a problem.
    TInstanceChannel::Start();

    // Created only after every display-free path above has returned.
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brennix"));
    QCoreApplication::setApplicationName(QStringLiteral("Lintara"));
    // A test's script answers the dialogs itself (LINTARA_TEST_SCRIPT, see HACKING.md).
    const std::string testScript = TestScriptFromEnvironment();
    // A non-empty test script selects the scripted interface; ui refers into uiOwner, which lives
    // until main returns.
    std::unique_ptr<TQtUserInterface> uiOwner =
        testScript.empty() ? std::make_unique<TQtUserInterface>() : CreateScriptUserInterface();
    TQtUserInterface &ui = *uiOwner;
    SetUserInterface(&ui);
    TQtSettingsStore settings;
    settings.TakeOverSecondFile();
    SetSettingsStore(&settings);
    InstallHelp();
    TQtCorvaneDialogs corvaneDialogs;
    // The fact-store dialogs are registered only without a test script, and the same condition
    // guards their removal at the end.
    if (testScript.empty())
        ui.RegisterDialogs<ICorvaneDialogs>(&corvaneDialogs);
    TQtViewerDialogs viewerDialogs;
    ui.RegisterDialogs<IViewerDialogs>(&viewerDialogs);
    // The Corvane case (fact store) the stand-in works on; none: Corvane is not installed.
    LoadCorvaneCaseSetting();
    // The test fact store is honoured only with a test script and a non-empty value.
    if (const char *facts = std::getenv("LINTARA_TEST_FACT_STORE"); facts && *facts && !testScript.empty())
        SetCorvaneCaseFile(facts);

    // Stays 1 unless the event loop runs, so a missing install folder or a failed data module ends
    // with exit code 1.
    int result = 1;
    if (InstallDir().empty()) {
        WarningBox(kInstallDirMissing);
    } else {
        ShowSplash();
        if (CreateDataModule()) {
            const QStringList qargs = QCoreApplication::arguments();
            // The first argument after the program name is the case file to open; an empty string
            // opens none.
            auto mainForm = std::make_unique<TForm_Main>(qargs.size() > 1 ? qargs.at(1).toStdString() : std::string());
            ui.SetMainWindow(mainForm.get());
            auto ddeHost = std::make_unique<TDdeMainHost>(*mainForm);
            auto ddeServer = std::make_unique<TDdeServer>(*ddeHost);
            // Listens only after the host and the main window it serves exist.
            ddeServer->Listen();
            // The stored placement is applied when the window is first shown.
            mainForm->show();
            if (!testScript.empty()) {
                mainForm->SetEmptyReminder(false);
                const char *seed = std::getenv("LINTARA_TEST_SEED");
                // Without LINTARA_TEST_SEED the seed is 1; a non-numeric value gives 0 through
                // atoi.
                PlayTestScript(*mainForm, testScript, seed ? static_cast<unsigned>(std::atoi(seed)) : 1u);
            }
            result = app.exec();
            // Freed in reverse: the server before the host it uses, the host before the main
            // window, and the data module last.
            ddeServer.reset();
            ddeHost.reset();
            mainForm.reset();
            DestroyDataModule();
        }
        // Destroys the splash at once if it is still up; when it is gone already this does
        // nothing.
        CloseSplash(0);
    }
    UninstallHelp();
    if (testScript.empty())
        ui.RegisterDialogs<ICorvaneDialogs>(nullptr);
    ui.RegisterDialogs<IViewerDialogs>(nullptr);
    FreePreferences();
    SetSettingsStore(nullptr);
    SetUserInterface(nullptr);
    // Stopped last, pairing the start that came before the application object.
    TInstanceChannel::Stop();
    return result;
}
