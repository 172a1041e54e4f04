// A second program instance for the tests: opens a case, takes the case lock of
// the given kind, says "LOCKED" and waits to be killed.
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace lintara;

int main(int argc, char **argv)
{
    lintara::RegisterIndexServices();
    lintara::RegisterSearchServices();
    if (argc < 3)
        return 2;
    TConsoleUserInterface ui;
    SetUserInterface(&ui);
    TInstanceChannel::Start();
    TDataModule_Lintara dm;
    if (!dm.OpenCase(argv[1]))
        return 1;
    if (!dm.LockCase(static_cast<TCaseLockKind>(std::atoi(argv[2]))))
        return 1;
    std::printf("LOCKED\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
