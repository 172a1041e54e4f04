// A second program instance for the tests, run as its own process (possibly as
// another OS user, on another host name or in another environment).
//   lintara-lockholder CASE KIND
// opens the case and, when KIND is a lock kind (0-4), takes the case lock of that
// kind; KIND -1 only opens the case. It then prints "LOCKED" or "OPEN" and waits
// to be killed. A refused lock prints "REFUSED" and a failed open "FAILED",
// each followed by the messages the user was shown, and exits non-zero. KIND -2
// only checks the file as a window does before it closes its case: "CHECKED",
// or "REFUSED" and the messages. KIND -3 ID NAME renames a transcript as
// another copy of the program would and exits: "RENAMED", or "REFUSED".
#include "maintenance/UnitCode_Services.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "store/UnitDataModule_Lintara.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace lintara;

namespace {

int Report(const TConsoleUserInterface &ui, const char *status, int exitCode)
{
    std::printf("%s\n", status);
    for (const auto &m : ui.Messages())
        std::printf("%s\n", m.c_str());
    std::fflush(stdout);
    return exitCode;
}

} // namespace

int main(int argc, char **argv)
{
    lintara::InstallServices();
    if (argc < 3)
        return 2;
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);
    TInstanceChannel::Start();
    if (std::atoi(argv[2]) == -2)
        return TDataModule_Lintara::CheckCaseFile(argv[1]) ? Report(ui, "CHECKED", 0) : Report(ui, "REFUSED", 3);
    TDataModule_Lintara dm;
    if (!dm.OpenCase(argv[1]))
        return Report(ui, "FAILED", 1);
    int kind = std::atoi(argv[2]);
    if (kind == -3)
        return argc > 4 && dm.RenameTranscript(std::atoi(argv[3]), argv[4]) ? Report(ui, "RENAMED", 0)
                                                                            : Report(ui, "REFUSED", 3);
    if (kind >= 0) {
        try {
            if (!dm.LockCase(static_cast<TCaseLockKind>(kind)))
                return Report(ui, "REFUSED", 3);
        } catch (const std::exception &e) {
            std::printf("FAILED\n%s\n", e.what());
            return 1;
        }
        std::printf("LOCKED\n");
    } else {
        std::printf("OPEN\n");
    }
    std::fflush(stdout);
    for (;;)
        pause();
}
