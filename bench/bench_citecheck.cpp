// Checking a brief's cites: a 60-page brief (about 250 words a page) with 300
// cites, one in three quoting the cited lines, one in six quoting lines
// elsewhere in the transcript (the whole transcript is searched), spread over
// twenty transcripts of the session case named through aliases. Measures the
// check in-process (median of 3) on a copy of the case; the figures also go
// to BUILD/bench/citecheck.json.
// Usage: bench_citecheck [--size small|large] [--build BUILDDIR] [--keep]
#include "BenchCase.h"
#include "BenchOptions.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_CiteCheck.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kCites = 300;
constexpr int kBriefPages = 60;
constexpr int kWordsPerPage = 250;
constexpr int kTranscripts = 20;

// Takes v by value and sorts the copy; with the three runs it returns the middle one. v must not
// be empty.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Word k is words[(k*5 + n) % 14], with a period after every 17th word, so a given n yields the
// same text on every run.
std::string Filler(int n)
{
    static const char *words[] = {"the",   "court", "should", "deny", "motion", "because", "record",
                                  "shows", "that",  "party",  "knew", "of",     "defect",  "before"};
    std::string s;
    for (int k = 0; k < n; ++k)
        s += std::string(words[(k * 5 + n) % 14]) + (k % 17 == 16 ? ". " : " ");
    return s;
}

int Run(int argc, char **argv)
{
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);
    std::string master;
    if (!SessionCase(options, master))
        throw Exception("cannot build the benchmark case");
    // The check runs on a copy in a fresh work folder, so the master case file is left unchanged.
    const fs::path work = fs::path(options.Build) / "bench" / ("citecheck-" + options.Size);
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string caseFile = (work / "case.ln2").string();
    fs::copy_file(master, caseFile);

    TDataModule_Lintara dm;
    if (!dm.OpenCase(caseFile))
        throw Exception("cannot open the benchmark case");
    std::vector<int> ids;
    {
        TStatement st(dm.Connection(), "Select TranscriptID From Transcript Order By TranscriptID");
        // Takes the first kTranscripts transcripts by ID, or all of them if the case has fewer.
        while (st.Step() && static_cast<int>(ids.size()) < kTranscripts)
            ids.push_back(st.Int(0));
    }
    std::map<int, TTranscriptData> data;
    for (size_t t = 0; t < ids.size(); ++t) {
        // Transcript t is cited as "W<t> Dep."; its lines are loaded so cites and quotes can be
        // built from real text.
        SetCiteAlias(dm, FormatStr("W%zu Dep.", t), ids[t]);
        data[ids[t]].SetTranscriptID(ids[t]);
        dm.LoadTranscript(data[ids[t]]);
    }

    // The brief: filler text with the cites spread evenly through it.
    std::string brief;
    // Half the places hold one cite, half two ("; " and "Id."): 200 places.
    const int wordsBetween = kBriefPages * kWordsPerPage / (kCites * 2 / 3);
    long long lines = 0;
    for (const auto &[id, d] : data)
        lines += d.LineCount();
    // Every four places hold 1+1+2+2 = 6 cites, so 300 cites take 200 places, and 60*250/200 = 75
    // filler words come before each place.
    for (int c = 0, placed = 0; placed < kCites; ++c) {
        placed += c % 4 >= 2 ? 2 : 1;
        brief += Filler(wordsBetween);
        // Places cycle through the transcripts in turn.
        const size_t t = static_cast<size_t>(c) % ids.size();
        const TTranscriptData &d = data[ids[t]];
        // The multiplier scatters cited rows through the transcript, and row stays at least three
        // rows from the end; other lies about half a transcript further on. max(1, ...) avoids a
        // modulo by zero on transcripts of three lines or fewer.
        const int row = (c * 7919) % std::max(1, d.LineCount() - 3);
        const int other = (row + d.LineCount() / 2) % std::max(1, d.LineCount() - 3);
        const int page = d.PageNumOfLine(row), line = d.LineNumOf(row);
        // c%3==0 and c%6==1 never coincide, so a place quotes its cited line, a line elsewhere, or
        // nothing.
        if (c % 3 == 0)
            brief += "\"" + d.LineText(row) + "\" ";
        else if (c % 6 == 1)
            brief += "\"" + d.LineText(other) + "\" ";
        // Four cite forms in turn: a range, a parenthesized range with "at", two cites joined by
        // "; ", and a cite followed by "Id.".
        switch (c % 4) {
        case 0:
            brief += FormatStr("W%zu Dep. %d:%d-%d. ", t, page, line, line + 2);
            break;
        case 1:
            brief += FormatStr("(W%zu Dep. at %d:%d\xE2\x80\x93%d). ", t, page, line, line + 1);
            break;
        case 2:
            brief += FormatStr("(W%zu Dep. %d:%d; %d:%d). ", t, page, line, page, line);
            break;
        default:
            brief += FormatStr("W%zu Dep. %d:%d. Id. ", t, page, line);
            break;
        }
        if (c % 10 == 9)
            brief += "\n";
    }
    dm.TranscriptCache().Clear();

    std::vector<double> ms;
    std::map<std::string, int> counts;
    size_t found = 0;
    for (int r = 0; r < 3; ++r) {
        // Cleared before each run so every timed check starts from an empty transcript cache, not
        // the previous run's.
        dm.TranscriptCache().Clear();
        const auto t0 = TClock::now();
        const std::vector<TCiteResult> results = CheckBriefCites(dm, brief);
        ms.push_back(std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
        // found and counts keep only the last run's results.
        found = results.size();
        counts.clear();
        for (const TCiteResult &res : results)
            ++counts[CiteStatusName(res.Status)];
    }
    dm.CloseCase();
    std::printf("brief: %zu KB, %d pages, %zu cites found; %zu transcripts (%lld lines) of a case of %s\n",
                brief.size() / 1024, kBriefPages, found, ids.size(), lines, options.Size.c_str());
    for (const auto &[status, n] : counts)
        std::printf("  %-20s %d\n", status.c_str(), n);
    std::printf("%-44s %10.1f ms\n", "check every cite", Median(ms));
    nlohmann::json j = {{"size", options.Size}, {"briefKB", brief.size() / 1024},
                        {"cites", found},       {"transcriptLines", lines},
                        {"ms", Median(ms)},     {"runs", ms}};
    std::ofstream(fs::path(options.Build) / "bench" / "citecheck.json") << j.dump(2) << "\n";
    // With --keep the work folder and its case copy stay on disk.
    if (!options.Keep)
        fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
