// Moving highlights with their text on an update: a 500-page rough draft with
// 1,000 highlights is replaced by a final that has three lines inserted every
// ten pages, one answer deleted every seven pages and one answer re-wrapped
// every five. Measures the alignment alone (in memory), and the whole update
// of a case with the highlights moved against the same update leaving them
// where they are. The figures also go to BUILD/bench/reanchor.json.
// Usage: bench_reanchor [--build BUILDDIR] [--keep]
#include "BenchOptions.h"

#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_Reanchor.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

constexpr int kPages = 500;
constexpr int kHighlights = 1000;

const char *kWords[] = {"truck",  "dock",    "ledger", "invoice", "driver", "payment", "manifest", "crane",
                        "gate",   "warrant", "seal",   "pallet",  "clerk",  "radio",   "camera",   "yard",
                        "permit", "audit",   "fuel",   "trailer", "shift",  "freight", "customs",  "receipt"};

// A question or answer with words that make lines distinct, as testimony's are.
std::string Utterance(int i)
{
    std::string s = i % 2 ? "A. Yes, the " : "Q. Did you see the ";
    for (int k = 0; k < 4; ++k)
        s += std::string(kWords[(i * 7 + k * 5) % 24]) + ' ';
    return s + "on item " + std::to_string(i) + (i % 2 ? "." : "?");
}

std::vector<std::string> Wrap(const std::string &text, size_t width)
{
    std::vector<std::string> lines(1);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(at, end - at);
        if (!lines.back().empty() && lines.back().size() + 1 + word.size() > width)
            lines.emplace_back();
        lines.back() += (lines.back().empty() ? "" : " ") + word;
        at = end + 1;
    }
    return lines;
}

void WritePages(const std::string &file, const std::vector<std::string> &lines)
{
    std::ofstream out(file, std::ios::binary);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 25 == 0) {
            char page[32];
            std::snprintf(page, sizeof page, "%04zu\r\n", i / 25 + 1);
            out << page;
        }
        char num[8];
        std::snprintf(num, sizeof num, "%2zu   ", i % 25 + 1);
        out << num << lines[i] << "\r\n";
    }
}

// The rough draft and the final, as files in dir.
void MakePair(const fs::path &dir)
{
    std::vector<std::string> rough, final;
    int n = 0;
    const std::string story = "A. The driver parked by the fence, walked past the booth, handed me the keys and said "
                              "the load had gone to the cold room before anyone else came in that morning.";
    while (static_cast<int>(rough.size()) < kPages * 25) {
        const int page = static_cast<int>(rough.size()) / 25;
        if (n % 125 == 60) { // about every five pages: a long answer, wrapped anew in the final
            for (const std::string &l : Wrap(story + " (" + std::to_string(n) + ")", 48))
                rough.push_back(l);
            for (const std::string &l : Wrap(story + " (" + std::to_string(n) + ")", 62))
                final.push_back(l);
            ++n;
            continue;
        }
        const std::string line = Utterance(n);
        rough.push_back(line);
        if (!(n % 175 == 101 && n % 2)) // about every seven pages an answer is gone
            final.push_back(line);
        if (n % 250 == 3 && page % 10 == 0) {
            final.push_back("MR. HALE: Objection, form.");
            final.push_back("MS. ORTIZ: You may answer.");
            final.push_back("THE WITNESS: I understand.");
        }
        ++n;
    }
    rough.resize(kPages * 25);
    WritePages((dir / "rough.txt").string(), rough);
    WritePages((dir / "final.txt").string(), final);
}

TTranscriptData Parse(const std::string &file)
{
    auto importer = CreateImporter(file);
    importer->Execute();
    TTranscriptData data;
    data = importer->Data();
    return data;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int Run(int argc, char **argv)
{
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    ui.SetAnswerPolicy(TConsoleUserInterface::TAnswerPolicy::Yes);
    SetUserInterface(&ui);
    const fs::path work = fs::path(options.Build) / "bench" / "reanchor";
    fs::remove_all(work);
    fs::create_directories(work);
    MakePair(work);

    // Highlights of 1 to 6 lines spread over the draft.
    const TTranscriptData rough = Parse((work / "rough.txt").string());
    const TTranscriptData final = Parse((work / "final.txt").string());
    std::vector<TFactHighlight> highlights;
    for (int i = 0; i < kHighlights; ++i) {
        const int first = (i * 12497) % (rough.LineCount() - 6);
        const int last = first + i % 6;
        highlights.push_back({i + 1, 1, "", rough.PageNumOfLine(first), rough.LineNumOf(first),
                              rough.PageNumOfLine(last), rough.LineNumOf(last), 0, -1, ""});
    }
    std::vector<double> alignMs;
    TReanchorReport report;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = TClock::now();
        report.Highlights = ReanchorHighlights(rough, final, highlights);
        alignMs.push_back(std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
    }

    // The whole update, on copies of one case: moved against left in place.
    const std::string master = (work / "master.ln2").string();
    {
        TDataModule_Lintara dm;
        if (!dm.CreateCase(master))
            throw Exception("cannot create the benchmark case");
        const int id = ImportTranscripts(dm, {(work / "rough.txt").string()});
        TTransaction tr(dm.Connection());
        for (const TFactHighlight &h : highlights)
            dm.AddHighlight(id, h.PageStart, h.LineStart, h.PageEnd, h.LineEnd);
        tr.Commit();
        dm.CloseCase();
    }
    auto timeUpdate = [&](TUpdateHighlights how) {
        std::vector<double> ms;
        for (int r = 0; r < 3; ++r) {
            const std::string copy = (work / "copy.ln2").string();
            fs::copy_file(master, copy, fs::copy_options::overwrite_existing);
            TDataModule_Lintara dm;
            if (!dm.OpenCase(copy))
                throw Exception("cannot open the benchmark case");
            const int id = dm.SelectInteger("Select TranscriptID From Transcript");
            const auto t0 = TClock::now();
            if (!UpdateTranscript(dm, id, (work / "final.txt").string(), how))
                throw Exception("the update failed");
            ms.push_back(std::chrono::duration<double, std::milli>(TClock::now() - t0).count());
            dm.CloseCase();
        }
        return Median(ms);
    };
    const double keepMs = timeUpdate(TUpdateHighlights::Keep);
    const double moveMs = timeUpdate(TUpdateHighlights::Reanchor);

    std::printf("%d pages (%d lines) -> %d lines, %d highlights\n", kPages, rough.LineCount(), final.LineCount(),
                kHighlights);
    std::printf("moved %d, unchanged %d, changed %d, lost %d\n", report.Count(TReanchorOutcome::Moved),
                report.Count(TReanchorOutcome::Unchanged), report.Count(TReanchorOutcome::Changed),
                report.Count(TReanchorOutcome::Lost));
    std::printf("%-44s %10.1f ms\n", "align and place 1,000 highlights (memory)", Median(alignMs));
    std::printf("%-44s %10.1f ms\n", "update, highlights left in place", keepMs);
    std::printf("%-44s %10.1f ms\n", "update, highlights moved with their text", moveMs);
    nlohmann::json j = {{"pages", kPages},
                        {"highlights", kHighlights},
                        {"alignMs", Median(alignMs)},
                        {"updateKeepMs", keepMs},
                        {"updateReanchorMs", moveMs},
                        {"moved", report.Count(TReanchorOutcome::Moved)},
                        {"unchanged", report.Count(TReanchorOutcome::Unchanged)},
                        {"changed", report.Count(TReanchorOutcome::Changed)},
                        {"lost", report.Count(TReanchorOutcome::Lost)}};
    std::ofstream(fs::path(options.Build) / "bench" / "reanchor.json") << j.dump(2) << "\n";
    if (!options.Keep)
        fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
