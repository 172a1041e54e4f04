#include "cli/CliCommon.h"

namespace lintara::cli {

void RegisterCaseCommands(CLI::App &app)
{
    (void)app;
}

} // namespace lintara::cli
