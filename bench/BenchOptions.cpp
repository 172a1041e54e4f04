/*
 * Reads the benchmark command line into options, then points the install folder at the build tree
 * and installs the services before any case is made. RunBench wraps a benchmark body so that an
 * exception becomes a message on standard error and exit status 1, instead of an abort.
 */
#include "BenchOptions.h"

#include "maintenance/UnitCode_Services.h"
#include "platform/UnitCode_Globals.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;

namespace lintara::bench {

TBenchOptions ParseBenchOptions(int argc, char **argv)
{
    TBenchOptions o;
    // Unknown arguments are skipped. A --size or --build given as the last argument, with no value
    // after it, is ignored.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc)
            o.Size = argv[++i];
        else if (a == "--build" && i + 1 < argc)
            o.Build = argv[++i];
        else if (a == "--keep")
            o.Keep = true;
    }
    // The programs live in BUILD/bench/.
    if (o.Build.empty())
        o.Build = fs::canonical("/proc/self/exe").parent_path().parent_path().string();
    // A relative --build is made absolute against the current directory before it is exported.
    o.Build = fs::absolute(o.Build).string();
    // The third argument 1 overwrites any value inherited from the environment. The variable is
    // set before ResolveInstallDir and InstallServices run.
    setenv("LINTARA_INSTALL_DIR", o.Build.c_str(), 1);
    ResolveInstallDir();
    // A case opened without them refuses its first index pass or search.
    InstallServices();
    return o;
}

int RunBench(int (*run)(int, char **), int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "bench", e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: failed\n", argc > 0 ? argv[0] : "bench");
    }
    return 1;
}

} // namespace lintara::bench
