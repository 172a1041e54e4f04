// Runs a program as a child process and measures it: wall time, peak resident
// memory (the child's own ru_maxrss) and exit status, with a time limit.
#pragma once

#include <string>
#include <vector>

namespace lintara::bench {

struct TChildResult {
    int ExitCode = -1; // -1 when it did not exit normally
    bool TimedOut = false;
    bool StartFailed = false;
    double Ms = 0;
    long MaxRssKb = 0;
    std::string Out;
    std::string Err;
};

// A child's ru_maxrss counts the memory of the process it was forked from
// (Linux keeps the high-water mark across exec), so children are forked by a
// small launcher process made at start-up, before the caller grows. Call once,
// first thing; without it children are forked directly.
void StartChildLauncher();

// Standard output and error go to outFile and outFile + ".err" (files rather
// than pipes, so a large --json answer cannot stall the child), and are read
// back into the result.
TChildResult RunChild(const std::vector<std::string> &argv, const std::string &outFile, double timeoutSeconds);

} // namespace lintara::bench
