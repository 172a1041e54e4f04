// Parsing transcript text: a generated transcript of numbered 25-line pages,
// 2,000,000 lines (large) or 100,000 lines (small), in two layouts: single-
// spaced with form feeds and page numbers, and double-spaced page images with
// a header and a footer. Each run loads the bytes (text check, decoding),
// detects the layout and parses; reports MB/s and lines/s (median of 3 runs),
// the signature time, and the peak resident memory.
// Usage: bench_parse [--size small|large] [--build BUILDDIR]
#include "import/UnitCode_ImportRegister.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_Services.h"
#include "search/UnitCode_Search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace lintara;

namespace {

using TClock = std::chrono::steady_clock;

// A small fixed vocabulary; Sentence picks from it by index.
const char *kWords[] = {"the",    "witness", "stated", "that",    "truck",   "arrived",   "at",     "loading",
                        "dock",   "before",  "noon",   "and",     "invoice", "was",       "signed", "by",
                        "driver", "ledger",  "shows",  "payment", "counsel", "objection", "form",   "exhibit"};

// Advances a 64-bit linear congruential state in place and builds a sentence of 6 to 12 words; the
// length comes from the state before the first step, e.g. state 42 gives 6 + 42 % 7 = 6 words.
std::string Sentence(uint64_t &state)
{
    std::string s;
    const int n = 6 + static_cast<int>(state % 7);
    for (int k = 0; k < n; ++k) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        if (k)
            s += ' ';
        // Uses the high bits of the state to pick each word.
        s += kWords[(state >> 33) % (sizeof kWords / sizeof *kWords)];
    }
    return s;
}

std::string MakeTranscript(long lines, bool pageImage)
{
    std::string out;
    // Reserves an estimate of the bytes per line for the layout so the string seldom reallocates
    // while growing.
    out.reserve(static_cast<size_t>(lines) * (pageImage ? 70 : 60));
    uint64_t state = 42;
    // Only whole pages are written, so 100,000 lines give 4,000 pages of 25 lines.
    const long pages = lines / 25;
    char buf[64];
    for (long p = 1; p <= pages; ++p) {
        // Form feeds go between pages, never before the first one.
        if (p > 1)
            out += '\f';
        if (pageImage) {
            // Page-image layout: the page number right-aligned in 58 columns, a blank line, then a
            // centred title line.
            std::snprintf(buf, sizeof buf, "%58ld\r\n\r\n", p);
            out += buf;
            out += "                      DEPOSITION OF JANE SMITH\r\n\r\n";
        } else {
            std::snprintf(buf, sizeof buf, "%ld\r\n", p);
            out += buf;
        }
        for (int l = 1; l <= 25; ++l) {
            // Each line starts with its number in two columns, then "Q." on odd lines and "A." on
            // even ones.
            std::snprintf(buf, sizeof buf, "%2d   %s  ", l, l % 2 ? "Q." : "A.");
            out += buf;
            out += Sentence(state);
            out += pageImage ? "\r\n\r\n" : "\r\n";
        }
        if (pageImage)
            out += "                  HARBOR COURT REPORTING  (555) 010-4477\r\n";
    }
    return out;
}

struct TResult {
    std::string Format;
    int Pages = 0;
    int Lines = 0;
    double ParseMs = 0;
    double SignatureMs = 0;
};

// Parse time covers loading the bytes, picking an importer for the detected layout and running it;
// the signature is timed on its own afterwards.
TResult RunOnce(const std::string &bytes)
{
    TResult r;
    const auto t0 = TClock::now();
    TTranscriptImportText probe;
    probe.LoadFromBytes(bytes, "bench.txt");
    auto importer = CreateImporterFor(probe);
    importer->Execute();
    const auto t1 = TClock::now();
    const std::string signature = importer->Signature();
    const auto t2 = TClock::now();
    r.Format = importer->GetFormatName();
    r.Pages = importer->PageCount();
    r.Lines = importer->Data().LineCount();
    r.ParseMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    r.SignatureMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    lintara::InstallServices();
    std::string size = "small";
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--size")
            size = argv[i + 1];
    const long lines = size == "large" ? 2000000 : 100000;
    constexpr int Runs = 3;

    std::printf("%-40s %10s %8s %10s %10s %10s %12s\n", "layout", "MB", "pages", "parse ms", "MB/s", "Mlines/s",
                "signature ms");
    for (bool pageImage : {false, true}) {
        const std::string text = MakeTranscript(lines, pageImage);
        std::vector<TResult> runs;
        runs.reserve(Runs);
        for (int i = 0; i < Runs; ++i)
            runs.push_back(RunOnce(text));
        // Sorting the three runs by parse time and taking index 1 gives the median run.
        std::sort(runs.begin(), runs.end(), [](const TResult &a, const TResult &b) { return a.ParseMs < b.ParseMs; });
        const TResult &m = runs[Runs / 2];
        const double mb = static_cast<double>(text.size()) / 1e6;
        // MB is decimal (bytes / 1e6), and throughput divides by parse time converted to seconds.
        std::printf("%-40s %10.1f %8d %10.0f %10.1f %10.2f %12.0f\n", m.Format.c_str(), mb, m.Pages, m.ParseMs,
                    mb / (m.ParseMs / 1000.0), m.Lines / (m.ParseMs / 1000.0) / 1e6, m.SignatureMs);
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is kilobytes on Linux, so dividing by 1024 gives whole megabytes across both
    // layouts.
    std::printf("(median of %d runs of load + detect + parse; %ld transcript lines; peak RSS %ld MB)\n", Runs, lines,
                usage.ru_maxrss / 1024);
    return 0;
}
