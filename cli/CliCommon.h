// lintara-cli: each command registers itself on the app; a failing command
// prints its message on standard error and exits non-zero.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace lintara::cli {

// Set by every command's callback; main returns it.
extern int g_exitCode;

// Runs a command body, turning exceptions into a message and exit status 1.
void RunCommand(const std::function<void()> &body);

// Prints JSON on standard output.
void PrintJson(const nlohmann::json &j);

} // namespace lintara::cli
namespace lintara {
class TDataModule_Lintara;
}
namespace lintara::cli {

// Opens a case for a command; throws with the message the open showed when it fails.
std::unique_ptr<TDataModule_Lintara> OpenCaseForCommand(const std::string &fileName);

void RegisterCaseCommands(CLI::App &app);  // create, info
void RegisterIndexCommands(CLI::App &app); // words, reindex, ignore
void RegisterSearchCommand(CLI::App &app); // search
void RegisterImportCommand(CLI::App &app); // import (--dry-run)
} // namespace lintara::cli
