// lintara-cli: each command is an options struct filled by the parser and a Run
// function over it that returns the exit status. A command fails by returning
// non-zero, by throwing (its message is printed on standard error) or by the
// silent abort once the core has already told the user why.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lintara {
class TDataModule_Lintara;
struct TSearchCriteria;
} // namespace lintara

namespace lintara::cli {

// Runs a command body and keeps its exit status for main; an exception becomes
// its message and status 1.
void RunCommand(const std::function<int()> &body);
int ExitStatus();

// Lets the parsed command run its options through run.
template <typename TOptions>
void SetRun(CLI::App *command, const TOptions &options, int (*run)(const TOptions &))
{
    command->callback([&options, run] { RunCommand([&options, run] { return run(options); }); });
}

// Prints JSON on standard output.
void PrintJson(const nlohmann::json &j);

// Opens a case for a command. A case that does not open has been explained by
// the open itself, so the command ends with the silent abort.
std::unique_ptr<TDataModule_Lintara> OpenCaseForCommand(const std::string &fileName);

// The criteria options of the search, shared by the search report.
struct TSearchCriteriaOptions {
    std::vector<std::string> All, Any, Phrase, Not;
    std::vector<int> Transcripts;
    // --near N W1 W2 ...: the distance, then the words.
    std::vector<std::string> Near;
};
void AddSearchCriteriaOptions(CLI::App *command, TSearchCriteriaOptions &options);
// The criteria as the advanced search dialog makes them; throws the dialog's messages.
TSearchCriteria SearchCriteriaFromOptions(TDataModule_Lintara &dm, const TSearchCriteriaOptions &options);

void RegisterCaseCommands(CLI::App &app);        // create, info, list, export
void RegisterIndexCommands(CLI::App &app);       // words, reindex, ignore
void RegisterSearchCommand(CLI::App &app);       // search
void RegisterImportCommand(CLI::App &app);       // import (--dry-run), update
void RegisterReportCommand(CLI::App &app);       // report (starts Qt, offscreen)
void RegisterCorvaneCommands(CLI::App &app);     // corvane create
void RegisterCiteCommands(CLI::App &app);        // cite-check, cite-alias
void RegisterMaintenanceCommands(CLI::App &app); // optimize, replica, synchronize, convert, rebuild-index

} // namespace lintara::cli
