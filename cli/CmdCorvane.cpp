// The Corvane stand-in's commands: create an empty fact store.
#include "cli/CliCommon.h"

#include "corvane/UnitCode_CorvaneStandIn.h"

#include <iostream>

namespace lintara::cli {

namespace {

struct TCorvaneCreateOptions {
    std::string Store;
    bool Json = false;
};

int RunCorvaneCreate(const TCorvaneCreateOptions &o)
{
    TCorvaneStandIn::CreateStore(o.Store);
    if (o.Json)
        PrintJson({{"created", o.Store}});
    else
        std::cout << "Created Corvane case " << o.Store << "\n";
    return 0;
}

} // namespace

void RegisterCorvaneCommands(CLI::App &app)
{
    CLI::App *corvane = app.add_subcommand("corvane", "The stand-in for Corvane: its case files (fact stores)");
    corvane->require_subcommand(1);
    static TCorvaneCreateOptions create;
    CLI::App *cmd =
        corvane->add_subcommand("create", "Create an empty Corvane case (fact store); fails if the file exists");
    cmd->add_option("STORE", create.Store, "The new fact store's file")->required();
    cmd->add_flag("--json", create.Json, "Print the result as JSON");
    SetRun(cmd, create, RunCorvaneCreate);
}

} // namespace lintara::cli
