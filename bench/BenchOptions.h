// The options every benchmark program takes from bench/run-bench, and the
// install folder they need to make cases from the template.
#pragma once

#include <string>

namespace lintara::bench {

struct TBenchOptions {
    std::string Size = "small"; // "small" or "large"
    std::string Build;          // the build tree, laid out as an install folder
    bool Keep = false;          // keep the files made
};

// --size SIZE, --build DIR (default: the tree that holds the program), --keep.
// Points the install folder at the build tree and installs the services
// every case needs (InstallServices).
TBenchOptions ParseBenchOptions(int argc, char **argv);

// Runs a benchmark's body; a failure is reported on standard error and gives
// exit status 1 instead of an abort with no word of what went wrong.
int RunBench(int (*run)(int, char **), int argc, char **argv);

} // namespace lintara::bench
