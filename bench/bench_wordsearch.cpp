// The word search pane: one keystroke of filtering with 100,000 words (the
// filter, the row rebuild and the repaint with hit counts), and opening a
// word's hits (the hits query, the items, the hit rows and the paint) for the
// word of the benchmark case whose hit count is nearest 60,000.
// Usage: bench_wordsearch [--size small|large] [--build BUILDDIR]
#include "BenchCase.h"
#include "BenchOptions.h"
#include "BenchStats.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Globals.h"
#include "search/UnitCode_Search.h"
#include "search/UnitForm_WordSearch.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QApplication>
#include <QLineEdit>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Takes a copy of the samples, so sorting does not reorder the caller's vector. For an even count
// it returns the upper middle value: {3, 1, 2, 4} sorts to {1, 2, 3, 4} and gives v[2] = 3. An
// empty vector gives 0.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A word made from a number: the same 100,000 words every run, spread over the alphabet.
std::string SyntheticWord(int n)
{
    // Twenty syllables, so each one stands for a base-20 digit.
    static const char *syllables[] = {"ba", "ce", "di", "fo", "gu", "ha", "ke", "li", "mo", "nu",
                                      "pa", "re", "si", "to", "vu", "wa", "ze", "an", "en", "or"};
    std::string w;
    // Four base-20 digits are written lowest first, then the remaining quotient is added as a
    // number. For n = 21 this gives "ce", "ce", "ba", "ba" and then "0", making "cecebaba0". Below
    // 160,000 the suffix is always 0, and distinct numbers always give distinct words.
    for (int i = 0; i < 4; ++i, n /= 20)
        w += syllables[n % 20];
    return w + std::to_string(n);
}

// Paints the word list and the status box at once, so the time spent painting falls inside each
// timed keystroke or open.
void RepaintNow(TForm_WordSearch &pane)
{
    pane.WordListBox->viewport()->repaint();
    pane.PaintBox_Status->repaint();
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qargc = 1;
    QApplication app(qargc, argv);
    // The console interface is set to quiet and installed before any case is opened or created.
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);
    fs::path benchDir = fs::path(options.Build) / "bench";
    fs::path work = benchDir / "wordsearch";
    // This also creates the bench folder that wordsearch.json is written to at the end.
    fs::create_directories(work);

    // 1. Filtering with 100,000 words (a case with only a word list: no hits to count).
    const std::string wordsCase = (work / "words.ln2").string();
    constexpr int kWords = 100000;
    std::vector<double> keyMs;
    std::vector<std::string> keyNames;
    {
        TDataModule_Lintara dm;
        // An existing words case is reused only if it opens and holds exactly 100,000 words.
        // Because && stops early, the count query runs only on a case that opened.
        bool ready = fs::exists(wordsCase) && dm.OpenCase(wordsCase) &&
                     dm.SelectInteger("Select Count(*) From WordList") == kWords;
        // Anything else is discarded and built again from scratch; if creating the case fails, the
        // bench ends with status 1.
        if (!ready) {
            dm.CloseCase();
            fs::remove(wordsCase);
            if (!dm.CreateCase(wordsCase))
                return 1;
            // All 100,000 inserts go through one transaction and one prepared statement, rebound
            // for each row, with IDs 1 to 100000.
            TTransaction tr(dm.Connection());
            TStatement st(dm.Connection(), "INSERT INTO WordList (WordID, WordText) VALUES (:ID, :Text)");
            for (int i = 0; i < kWords; ++i) {
                st.Bind("ID", i + 1);
                st.Bind("Text", SyntheticWord(i));
                st.Execute();
            }
            tr.Commit();
            // The rows were written straight to the table, so the change counters are bumped and
            // the data module's lists reloaded before the word list is loaded.
            dm.IncrementChangeCounters({true, false});
            dm.ReloadLists();
        }
        dm.WordList().Load();
        TForm_WordSearch pane;
        pane.ConnectSession(dm);
        pane.resize(320, 800);
        pane.show();
        pane.SetPaneShown(true);
        QApplication::processEvents();
        // Typing "moba" one letter at a time and then deleting back to empty times both narrowing
        // and widening of the filter.
        const std::vector<std::string> steps = {"m", "mo", "mob", "moba", "mob", "mo", "m", ""};
        for (int run = 0; run < 5; ++run)
            for (const std::string &text : steps) {
                const auto start = Clock::now();
                pane.Edit_Search->setText(QString::fromStdString(text));
                RepaintNow(pane);
                // Run 0 is a warm-up and is not kept, so 4 runs of 8 steps give 32 samples.
                if (run > 0) {
                    keyMs.push_back(Ms(Clock::now() - start));
                    keyNames.push_back(text);
                }
            }
        dm.CloseCase();
    }
    // The strict > keeps the first of several equal maxima.
    double worstKeyMs = 0;
    std::string worstKey;
    for (size_t i = 0; i < keyMs.size(); ++i)
        if (keyMs[i] > worstKeyMs) {
            worstKeyMs = keyMs[i];
            worstKey = keyNames[i];
        }

    // 2. Opening the hits of the word nearest 60,000 hits on the benchmark case.
    std::string caseFile;
    if (!SessionCase(options, caseFile)) {
        std::fprintf(stderr, "cannot build the benchmark case\n");
        return 1;
    }
    TDataModule_Lintara dm;
    if (!dm.OpenCase(caseFile))
        return 1;
    dm.WordList().Load();
    const TWordList &words = dm.WordList();
    int bestIndex = -1, bestHits = 0;
    // About 3,000 words are sampled, with a stride of Count / 3000 and at least 1; 90,000 words
    // give a stride of 30. bestIndex < 0 makes the first sample the starting choice, and on a tie
    // the earlier word is kept.
    for (int i = 0; i < words.Count(); i += std::max(1, words.Count() / 3000)) {
        const int hits = dm.OnWordSearchGetHitCount(words.IDs(i));
        if (bestIndex < 0 || std::abs(hits - 60000) < std::abs(bestHits - 60000)) {
            bestIndex = i;
            bestHits = hits;
        }
    }
    TForm_WordSearch pane;
    pane.ConnectSession(dm);
    pane.resize(320, 800);
    pane.show();
    pane.SetPaneShown(true);
    QApplication::processEvents();
    const std::string word = words.Texts(bestIndex);
    pane.SetFilterEnabled(false);
    std::vector<double> openMs;
    int rows = 0;
    // Four runs, with the first one's timing dropped.
    for (int run = 0; run < 4; ++run) {
        pane.Edit_Search->setText(QString::fromStdString(word));
        TWordListBox &box = *pane.WordListBox;
        // Typing the word must make it the selected row; if it does not, the bench ends with
        // status 1.
        auto *item = dynamic_cast<TWordItem *>(box.RowAt(box.SelectedRow()));
        if (!item || item->GetText() != word)
            return 1;
        // An open word is collapsed first, so the timed toggle always opens it.
        if (!item->Collapsed)
            box.ToggleRow(box.SelectedRow());
        // Clearing the transcripts and setting the hit count to -1 discards the cached hits, so
        // each timed open runs the hits query again. The rebuild and repaint happen before start,
        // so they are not timed.
        item->Transcripts.clear();
        item->CachedHitCount = -1;
        box.RebuildRows();
        RepaintNow(pane);
        const auto start = Clock::now();
        // Only the toggle that opens the word and its repaint are timed.
        box.ToggleRow(box.SelectedRow());
        RepaintNow(pane);
        if (run > 0)
            openMs.push_back(Ms(Clock::now() - start));
        rows = box.RowCount();
    }
    // The word's items alone (query, transcript and hit items, their order).
    std::vector<double> itemsMs;
    for (int run = 0; run < 3; ++run) {
        // A fresh item on each run, so EnsureHits builds the items from nothing, without the
        // pane's toggle or paint.
        TWordItem probe(words.FindByID(words.IDs(bestIndex)));
        const auto start = Clock::now();
        probe.EnsureHits(*pane.WordListBox);
        itemsMs.push_back(Ms(Clock::now() - start));
    }
    std::vector<double> queryMs;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        (void)dm.OnWordSearchGetHits(words.IDs(bestIndex));
        queryMs.push_back(Ms(Clock::now() - start));
    }
    dm.CloseCase();

    std::printf("%-50s %10s  %s\n", "word search pane", "ms", "what");
    std::printf("%-50s %10.2f  median of %zu keystrokes, %d words\n", "filter keystroke with 100k words", Median(keyMs),
                keyMs.size(), kWords);
    std::printf("%-50s %10.2f  slowest keystroke (text \"%s\")\n", "filter keystroke with 100k words, worst",
                worstKeyMs, worstKey.c_str());
    std::printf("%-50s %10.2f  \"%s\": %d hits, %d rows after opening\n", "open a word's hits", Median(openMs),
                word.c_str(), bestHits, rows);
    std::printf("%-50s %10.2f  the hits query alone\n", "  of which the hits query", Median(queryMs));
    std::printf("%-50s %10.2f  query, transcript and hit items\n", "  of which the word's items", Median(itemsMs));
    nlohmann::json j = {{"size", options.Size},
                        {"hitsQueryMs", Median(queryMs)},
                        {"wordItemsMs", Median(itemsMs)},
                        {"filterKeystrokeMedianMs", Median(keyMs)},
                        {"filterKeystrokeWorstMs", worstKeyMs},
                        {"openWordHitsMs", Median(openMs)},
                        {"openWord", word},
                        {"openWordHits", bestHits}};
    // The JSON goes to the same bench folder that was created at the start.
    std::ofstream(benchDir / "wordsearch.json") << j.dump(2) << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
