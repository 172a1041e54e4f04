// Loading the case dictionaries: a word list of 100,000 words and a transcript
// list of 5,000 transcripts, read from a synthetic case file into memory.
// Usage: bench_dictionaries [--size small|large] [--build BUILDDIR]
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_Services.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lintara;
namespace fs = std::filesystem;

namespace {

constexpr int WordCount = 100000;
constexpr int TranscriptCount = 5000;
constexpr int Runs = 5;

// Builds 3 to 12 random lowercase letters and appends the number n; with a distinct n for each
// call the words cannot repeat, e.g. n = 7 can give "qzrm7".
std::string RandomWord(std::mt19937 &rng, int n)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<int> len(3, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::string w;
    for (int i = len(rng); i > 0; --i)
        w += letters[letter(rng)];
    return w + std::to_string(n); // unique
}

void FillCase(TDatabase &db)
{
    // A fixed seed makes every run fill the case with the same words and names.
    std::mt19937 rng(20240601);
    TTransaction tr(db);
    // The counter queries set in main read from this CaseData row with CaseID 1.
    db.Execute("INSERT INTO CaseData (CaseID, VersionMajor, VersionMinor, VersionBuild) VALUES (1,2,0,8)");
    TStatement w(db, "INSERT INTO WordList (WordText) VALUES (:W)");
    // All inserts run inside the single transaction opened above and are committed once at the
    // end.
    for (int i = 0; i < WordCount; ++i) {
        w.Bind("W", RandomWord(rng, i));
        w.Execute();
    }
    TStatement t(db, "INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (:ID, :Name, '{0}')");
    for (int i = 0; i < TranscriptCount; ++i) {
        // IDs start at 1000 and step by 7, so the 5,000 transcripts get 1000, 1007, … 35993.
        t.Bind("ID", 1000 + i * 7);
        t.Bind("Name", "Deposition of " + RandomWord(rng, i) + " Vol. " + std::to_string(i % 9 + 1));
        t.Execute();
    }
    tr.Commit();
}

struct TResult {
    double MedianMs = 0;
    int NotificationsPerLoad = 0;
    int Count = 0;
};

// Loads the list Runs times, counting the notifier callbacks each load raises, and returns the
// median time with the entry count after the last load.
TResult Measure(TDBItemList &list)
{
    int calls = 0;
    // The callback ignores its argument and only counts; `calls` is reset before every load.
    TNotifyLinkClient client([&](void *) { ++calls; });
    list.Notifier().AddClient(client);
    std::vector<double> times;
    TResult r;
    r.NotificationsPerLoad = -1;
    for (int i = 0; i < Runs; ++i) {
        calls = 0;
        auto t0 = std::chrono::steady_clock::now();
        list.Load();
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        if (r.NotificationsPerLoad == -1 || calls != r.NotificationsPerLoad)
            r.NotificationsPerLoad = calls; // any run that differs shows up
    }
    std::sort(times.begin(), times.end());
    // With Runs = 5 the sorted times give index 2, the middle run.
    r.MedianMs = times[times.size() / 2];
    r.Count = list.Count();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    lintara::InstallServices();
    std::string build;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--build")
            build = argv[i + 1];
    // Without --build, the template is looked for in Bin beside the parent of the directory that
    // holds the running executable.
    fs::path tmpl = build.empty() ? fs::canonical("/proc/self/exe").parent_path().parent_path() / "Bin" / "template.dtx"
                                  : fs::path(build) / "Bin" / "template.dtx";
    if (!fs::exists(tmpl)) {
        std::fprintf(stderr, "Template not found: %s\n", tmpl.c_str());
        return 1;
    }
    // The process ID in the folder name keeps benchmarks running at the same time out of each
    // other's files.
    fs::path dir = fs::temp_directory_path() / ("bench_dictionaries_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path file = dir / "bench.ln2";
    // Each run works on a fresh copy of the template, which already holds the tables FillCase
    // writes to.
    fs::copy_file(tmpl, file);
    int rc = 0;
    try {
        TDatabase db;
        db.Open(file.string());
        FillCase(db);
        TWordList words(db);
        words.SetCounterSQL("SELECT WordListCtr FROM CaseData WHERE CaseID=1");
        TTranscriptList transcripts(db);
        transcripts.SetCounterSQL("SELECT TranscriptCtr FROM CaseData WHERE CaseID=1");
        TResult w = Measure(words);
        TResult t = Measure(transcripts);
        std::printf("%-24s %10s %12s %14s\n", "list", "entries", "median ms", "notifications");
        std::printf("%-24s %10d %12.1f %14d\n", "word list", w.Count, w.MedianMs, w.NotificationsPerLoad);
        std::printf("%-24s %10d %12.1f %14d\n", "transcript list", t.Count, t.MedianMs, t.NotificationsPerLoad);
        std::printf("(median of %d loads; one notification per load expected)\n", Runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // The temporary folder is removed whether or not an exception was caught above.
    fs::remove_all(dir);
    return rc;
}
