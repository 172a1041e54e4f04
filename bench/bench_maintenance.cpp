// Case maintenance on the benchmark case, each command as its own process
// against a plain file copy of the same case: optimize, replica (with and
// without the word index) and rebuild-index on a copy. The case is the one
// bench_session builds (BUILD/bench/session-SIZE/case.ln2), made here when
// missing; every run works on a fresh copy of it. Figures go to
// BUILD/bench/maintenance.json.
#include "BenchOptions.h"
#include "ChildProcess.h"
#include "CorpusGenerator.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;

namespace {

struct TRow {
    std::string Name;
    std::vector<std::string> Args; // after lintara-cli; @COPY@ and @OUT@ are replaced
    bool Cli = true;
};

// Takes its argument by value so sorting leaves the caller's vector alone; returns 0 for an empty
// vector and the upper middle value for an even count.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    StartChildLauncher();
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    const std::string &size = options.Size;
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);

    const fs::path benchDir = fs::path(options.Build) / "bench";
    const std::string caseFile = (benchDir / ("session-" + size) / "case.ln2").string();
    // Builds the case only when it is missing: generates (or reuses) the corpus for this size,
    // imports every transcript file, and gives up if the case cannot be created or nothing is
    // imported.
    if (!fs::exists(caseFile)) {
        bool reused = false;
        TCorpusSummary corpus = TCorpusGenerator::ForSize(size, (benchDir / ("corpus-" + size)).string(), reused);
        fs::create_directories(fs::path(caseFile).parent_path());
        std::vector<std::string> files;
        for (auto &t : corpus.Transcripts)
            files.push_back(t.File);
        TDataModule_Lintara dm;
        if (!dm.CreateCase(caseFile) || ImportTranscripts(dm, files) <= 0) {
            std::fprintf(stderr, "cannot build the benchmark case\n");
            return 1;
        }
        dm.CloseCase();
    }

    // Temporary files on the same file system as the case, as in an office's case folder.
    const fs::path work = benchDir / ("maintenance-" + size);
    // Starts each benchmark from an empty work folder.
    fs::remove_all(work);
    fs::create_directories(work / "tmp");
    // Child processes inherit TMPDIR, so their temporary files land in work/tmp, on the same file
    // system as the case.
    setenv("TMPDIR", (work / "tmp").c_str(), 1);
    const std::string cli = options.Build + "/bin/lintara-cli";
    const std::string copy = (work / "case.ln2").string();
    const std::string out = (work / "replica.ln2").string();

    // The plain copy must come first: its median becomes copyMs, the divisor of the "x copy"
    // column for every later row.
    const std::vector<TRow> rows = {
        {"plain file copy", {"/bin/cp", caseFile, out}, false},
        {"optimize", {"optimize", copy}},
        {"replica, word index deleted", {"replica", copy, out}},
        {"replica, word index kept", {"replica", copy, out, "--keep-index"}},
        {"replica zipped, index deleted", {"replica", copy, out, "--zip", (work / "replica.zip").string()}},
        {"rebuild-index on a copy", {"rebuild-index", copy}},
    };
    // A large case runs each command once and a small case three times.
    const int runs = size == "large" ? 1 : 3;
    nlohmann::json results = nlohmann::json::array();
    std::printf("case file %s: %.1f MB\n\n", caseFile.c_str(), static_cast<double>(fs::file_size(caseFile)) / 1e6);
    std::printf("%-32s %10s %9s %10s %10s\n", "", "ms", "x copy", "peak MB", "result MB");
    double copyMs = 0;
    int failures = 0;
    for (const auto &row : rows) {
        std::vector<double> times;
        long rss = 0;
        double resultMb = 0;
        bool ok = true;
        for (int r = 0; r < runs; ++r) {
            fs::remove(out);
            fs::remove(work / "replica.zip");
            // Every run starts from a fresh copy of the case, so commands that change the copy in
            // place do not affect later runs.
            fs::copy_file(caseFile, copy, fs::copy_options::overwrite_existing);
            std::vector<std::string> argv = row.Args;
            if (row.Cli)
                argv.insert(argv.begin(), cli);
            TChildResult res = RunChild(argv, (work / "child.out").string(), 3600);
            // One failed run marks the whole row as failed.
            ok = ok && res.ExitCode == 0;
            if (res.ExitCode != 0)
                std::fprintf(stderr, "%s failed: %s\n", row.Name.c_str(), res.Err.c_str());
            times.push_back(res.Ms);
            rss = std::max(rss, res.MaxRssKb);
            // The measured result is the zip when one was written, else the replica, else the copy
            // that was changed in place; e.g. optimize writes neither, so its size is the copy's.
            std::string produced = fs::exists(work / "replica.zip") ? (work / "replica.zip").string()
                                   : fs::exists(out)                ? out
                                                                    : copy;
            // Only the size from the last run is kept.
            resultMb = static_cast<double>(fs::file_size(produced)) / 1e6;
        }
        const double ms = Median(times);
        if (!row.Cli)
            copyMs = ms;
        failures += ok ? 0 : 1;
        // The ratio is 0 until copyMs is known, which holds only for the plain copy row itself,
        // since it runs first.
        std::printf("%-32s %10.0f %9.2f %10.1f %10.1f%s\n", row.Name.c_str(), ms, copyMs > 0 ? ms / copyMs : 0.0,
                    static_cast<double>(rss) / 1024.0, resultMb, ok ? "" : "  FAILED");
        results.push_back({{"row", row.Name},
                           {"ms", ms},
                           {"runs", times},
                           {"peakMB", rss / 1024.0},
                           {"resultMB", resultMb},
                           {"ok", ok}});
    }
    std::ofstream(benchDir / "maintenance.json") << results.dump(2) << "\n";
    if (!options.Keep)
        fs::remove_all(work);
    // The exit code is 0 only when every row succeeded.
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
