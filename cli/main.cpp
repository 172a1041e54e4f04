#include "cli/CliCommon.h"
#include "maintenance/UnitCode_Services.h"

#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_UserInterface.h"

#include <cstdio>
#include <iostream>

namespace lintara::cli {

namespace {
int g_exitStatus = 0;
int g_waitSeconds = 0;
} // namespace

void RunCommand(const std::function<int()> &body)
{
    SetLockWaitSeconds(g_waitSeconds);
    try {
        g_exitStatus = body();
    } catch (const EAbort &) {
        g_exitStatus = 1;
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        g_exitStatus = 1;
    }
}

int ExitStatus()
{
    return g_exitStatus;
}

void PrintJson(const nlohmann::json &j)
{
    // Stored text that is not valid UTF-8 is shown with replacement characters, never fails the output.
    std::cout << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

int Run(int argc, char **argv)
{
    lintara::InstallServices({.Synchronize = true});
    // A killed run leaves its temporary copies of cases behind: the next run removes them.
    lintara::RemoveStaleTempFiles();
    lintara::TConsoleUserInterface ui;
    lintara::SetUserInterface(&ui);

    CLI::App app{"lintara-cli: the batch companion of Lintara 2"};
    app.set_version_flag("--version", lintara::kVersionText);
    // A subcommand, unless --version was asked for.
    app.require_subcommand(0, 1);
    // Given before or after the command's name: batch jobs wait their turn.
    app.fallthrough();
    app.add_option("--wait", g_waitSeconds,
                   "Wait up to SECONDS for another user's lock on the case instead of giving up at once")
        ->option_text("SECONDS")
        ->check(CLI::Range(0, 86400));
    lintara::cli::RegisterCaseCommands(app);
    lintara::cli::RegisterIndexCommands(app);
    lintara::cli::RegisterSearchCommand(app);
    lintara::cli::RegisterImportCommand(app);
    lintara::cli::RegisterCorvaneCommands(app);
    lintara::cli::RegisterCiteCommands(app);
#ifdef LINTARA_CLI_REPORT
    lintara::cli::RegisterReportCommand(app);
#endif
    lintara::cli::RegisterMaintenanceCommands(app);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError &e) {
        return app.exit(e);
    }
    if (app.get_subcommands().empty())
        return app.exit(CLI::RequiredError("A subcommand"));
    return ExitStatus();
}

} // namespace lintara::cli

int main(int argc, char **argv)
{
    // A failure no command caught still ends with its message and status 1, not an abort.
    try {
        return lintara::cli::Run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "lintara-cli: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "lintara-cli: failed\n");
    }
    return 1;
}
