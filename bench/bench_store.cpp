// Storing a transcript: InsertTranscript of a 10,000-page transcript (250,000
// lines) into a new case, lines written in batched transactions.
// Usage: bench_store [--size small|large] [--build BUILDDIR]
#include "BenchOptions.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Globals.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace lintara;
namespace fs = std::filesystem;

// Times how long InsertTranscript takes to store one synthetic transcript in a newly created case,
// then prints the median time, the throughput and the process's peak memory. The transcript is
// built once in memory: 1,000 pages, or 10,000 with --size large, of 25 lines each. Each run gets
// its own case file and its own transcript ID. Only the InsertTranscript call is inside the timed
// span.
int main(int argc, char **argv)
{
    const std::string size = bench::ParseBenchOptions(argc, argv).Size;
    TConsoleUserInterface ui;
    SetUserInterface(&ui);

    // The page count fixes the line count: 25 lines per page gives 25,000 lines for small and
    // 250,000 for large.
    const int pages = size == "large" ? 10000 : 1000;
    const int runs = size == "large" ? 3 : 5;
    TTranscriptData data;
    const char *words[] = {
        "the", "witness", "stated", "that",   "truck", "arrived",           "at",     "loading", "dock",
        "on",  "March",   "3.5",    "U.S.A.", "don't", "cross-examination", "exhibit"};
    int line = 0;
    // Each line starts with "Q.  " on odd line numbers and "A.  " on even ones, followed by 9
    // words. Word w of line l on page p is words[(p*7 + l*3 + w) % 16]. For p=1, l=1, w=0 that is
    // index 10, "March".
    for (int p = 1; p <= pages; ++p) {
        for (int l = 1; l <= 25; ++l) {
            std::string text = (l % 2 ? "Q.  " : "A.  ");
            for (int w = 0; w < 9; ++w)
                text += std::string(words[(p * 7 + l * 3 + w) % 16]) + " ";
            data.AddLine(text, std::to_string(l));
            ++line;
        }
        // After a page's 25 lines, line - 1 is the 0-based index of the page's last line, so page
        // 1 passes 24 and page 2 passes 49.
        data.AddPage(line - 1, p);
    }
    data.SetName("Bench");

    std::vector<double> seconds;
    fs::path dir = fs::temp_directory_path() / (std::string("lintara-bench-store-") + std::to_string(getpid()));
    fs::create_directories(dir);
    // Every run opens a fresh case, so no run inserts into a case that a previous run filled.
    for (int r = 0; r < runs; ++r) {
        std::string file = (dir / (std::string("s") + std::to_string(r) + ".ln2")).string();
        TDataModule_Lintara dm;
        if (!dm.CreateCase(file)) {
            std::fprintf(stderr, "cannot create the case\n");
            return 1;
        }
        // The ID differs on each run (1000, 1001, …), while the same data object is reused.
        data.SetTranscriptID(1000 + r);
        auto start = std::chrono::steady_clock::now();
        dm.InsertTranscript(data, nullptr);
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        dm.CloseCase();
    }
    fs::remove_all(dir);
    // After sorting, seconds[size / 2] is the middle run: index 2 of 5 runs, or index 1 of 3.
    std::sort(seconds.begin(), seconds.end());
    double median = seconds[seconds.size() / 2];
    struct rusage ru;
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB. It is the peak for the
    // whole process, including building the transcript.
    getrusage(RUSAGE_SELF, &ru);
    std::printf("InsertTranscript, %d pages (%d lines): median %.2f s, %.0f lines/s, peak RSS %.0f MB\n", pages,
                data.LineCount(), median, data.LineCount() / median, ru.ru_maxrss / 1024.0);
    return 0;
}
