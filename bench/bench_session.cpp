// The case session on the benchmark corpus: opening a case (connect and load
// both dictionaries), hit counts of 1,000 words, and loading a 10,000-line
// transcript from the database and from the transcript cache.
// Usage: bench_session [--size small|large] [--build BUILDDIR]
#include "BenchOptions.h"
#include "CorpusGenerator.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "search/UnitCode_Search.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Globals.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;

namespace {

double MedianMs(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

long PeakRssKb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    const std::string &size = options.Size;
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);

    fs::path benchDir = fs::path(options.Build) / "bench";
    bool reused = false;
    TCorpusSummary corpus = TCorpusGenerator::ForSize(size, (benchDir / ("corpus-" + size)).string(), reused);
    fs::path work = benchDir / ("session-" + size);
    fs::create_directories(work);
    std::string caseFile = (work / "case.ln2").string();

    // The case: every corpus file imported, made once and reused.
    std::vector<std::string> files;
    for (auto &t : corpus.Transcripts)
        files.push_back(t.File);
    {
        TDataModule_Lintara dm;
        bool ready = fs::exists(caseFile) && dm.OpenCase(caseFile) &&
                     dm.SelectInteger("Select Count(*) From Transcript") >= static_cast<int>(files.size());
        dm.CloseCase();
        if (!ready) {
            fs::remove(caseFile);
            if (!dm.CreateCase(caseFile) || ImportTranscripts(dm, files) <= 0) {
                std::fprintf(stderr, "cannot build the benchmark case: %s\n",
                             ui.Messages().empty() ? "" : ui.Messages().back().c_str());
                return 1;
            }
            dm.CloseCase();
        }
    }

    const int runs = size == "large" ? 3 : 5;
    TDataModule_Lintara dm;
    int words = 0, transcripts = 0;
    double openMs = MedianMs(runs, [&] {
        dm.CloseCase();
        if (!dm.OpenCase(caseFile))
            std::exit(1);
        dm.WordList().Load();
        words = dm.WordList().Count();
        transcripts = dm.TranscriptList().Count();
    });

    // 1,000 words spread over the word list, as a user scrolls it.
    std::vector<int> ids;
    for (int i = 0; i < 1000 && words > 0; ++i)
        ids.push_back(dm.WordList().IDs(static_cast<int>(static_cast<long long>(i) * words / 1000)));
    long long hits = 0;
    double countsMs = MedianMs(runs, [&] {
        hits = 0;
        for (int id : ids)
            hits += dm.OnWordSearchGetHitCount(id);
    });

    // A transcript of 10,000 lines (400 pages), longer than any of the corpus.
    const std::string longName = "Bench 10,000 lines";
    int index = -1;
    if (!dm.TranscriptList().FindText(longName, index)) {
        TTranscriptData data;
        const TCorpusTranscript &source = corpus.Transcripts.front();
        TTranscriptData sourceData;
        int sourceIndex = -1;
        dm.TranscriptList().FindText(source.Name, sourceIndex);
        sourceData.SetTranscriptID(dm.TranscriptList().IDs(sourceIndex));
        dm.LoadTranscript(sourceData);
        for (int page = 1, line = 0; page <= 400; ++page) {
            for (int l = 1; l <= 25; ++l, ++line)
                data.AddLine(sourceData.LineText(line % sourceData.LineCount()), std::to_string(l));
            data.AddPage(line - 1, page);
        }
        data.SetName(longName);
        data.SetTranscriptID(dm.NewRandomID());
        dm.InsertTranscript(data, nullptr);
        dm.ReloadLists();
        dm.TranscriptList().FindText(longName, index);
    }
    const int transcriptID = index >= 0 ? dm.TranscriptList().IDs(index) : 0;
    int lines = 0;
    double fromDbMs = MedianMs(runs, [&] {
        dm.TranscriptCache().Clear();
        TTranscriptData data;
        data.SetTranscriptID(transcriptID);
        dm.LoadTranscript(data);
        lines = data.LineCount();
    });
    double fromCacheMs = MedianMs(runs, [&] {
        TTranscriptData data;
        data.SetTranscriptID(transcriptID);
        dm.LoadTranscript(data);
    });
    dm.CloseCase();
    const double caseMb = static_cast<double>(fs::file_size(caseFile)) / 1048576.0;

    std::printf("%-50s %10s  %s\n", "case session", "median ms", "what");
    std::printf("%-50s %10.1f  %d words, %d transcripts\n", "open case and load both dictionaries", openMs, words,
                transcripts);
    std::printf("%-50s %10.1f  %lld hits in all\n", "hit counts of 1,000 words", countsMs, hits);
    std::printf("%-50s %10.1f  %d lines\n", "load a 10,000-line transcript from the database", fromDbMs, lines);
    std::printf("%-50s %10.1f  %d lines\n", "load it again from the transcript cache", fromCacheMs, lines);
    std::printf("case file %.1f MB; peak RSS %.0f MB\n", caseMb, PeakRssKb() / 1024.0);

    nlohmann::json j = {{"size", size},
                        {"openCaseMs", openMs},
                        {"words", words},
                        {"transcripts", transcripts},
                        {"hitCounts1000Ms", countsMs},
                        {"loadTranscriptFromDatabaseMs", fromDbMs},
                        {"loadTranscriptFromCacheMs", fromCacheMs},
                        {"transcriptLines", lines},
                        {"caseFileMB", caseMb},
                        {"peakRssMB", PeakRssKb() / 1024.0}};
    std::ofstream(benchDir / "session.json") << j.dump(2) << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
