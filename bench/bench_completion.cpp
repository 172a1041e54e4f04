// The word-completion popup over a word list of 100,000 words: one keystroke
// in the edit while the popup is up (the list narrowed to the words starting
// with what was typed, the selection placed and centred, and the list
// repainted), and the keystroke that opens it by itself. Target: under 50 ms.
// Usage: bench_completion [--size small|large] [--build BUILDDIR]
#include "BenchOptions.h"
#include "BenchStats.h"

#include "search/UnitComp_BXDBSNEdit.h"
#include "search/UnitComp_SNPopupBox.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"

#include <QApplication>
#include <QKeyEvent>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace lintara;
using namespace lintara::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Count of distinct words in the list; MakeWords keeps drawing until its set holds exactly this
// many.
constexpr int WordCount = 100000;

// Words of 3 to 10 letters with English-like first letters, all distinct.
std::vector<std::string> MakeWords()
{
    // A fixed seed gives the same word list on every run, so timings from different runs compare
    // like for like.
    std::mt19937 rng(16);
    // Picking a uniform index into this string weights each first letter by how often it appears,
    // so 'a' (three copies) is three times as likely as 'f' (one copy); q, x and z never start a
    // word.
    const std::string firsts = "aaabbcccddeefgghiijklmmnoopprrsssttuvwy";
    std::uniform_int_distribution<int> len(3, 10), letter(0, 25), first(0, static_cast<int>(firsts.size()) - 1);
    // A set drops duplicate draws and keeps the words sorted, so the returned vector is ordered
    // and free of repeats.
    std::set<std::string> words;
    while (static_cast<int>(words.size()) < WordCount) {
        std::string w(1, firsts[static_cast<size_t>(first(rng))]);
        // The first letter counts towards the length n, and n lies between 3 and 10, so n = 3
        // means two random letters follow the first.
        const int n = len(rng);
        while (static_cast<int>(w.size()) < n)
            w += static_cast<char>('a' + letter(rng));
        words.insert(w);
    }
    return {words.begin(), words.end()};
}

// Sends a press and then a release to the widget; sendEvent delivers each one before it returns,
// so the edit has handled the key by the time Key returns.
void Key(QWidget *w, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    // Uses the offscreen platform so the benchmark runs without a display, unless the caller has
    // already chosen a platform.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bench::TBenchOptions options = bench::ParseBenchOptions(argc, argv);
    QApplication app(argc, argv);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lintara-bench-completion";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "words.db").string();
    // Deletes any file left from an earlier run and writes an empty file in its place, so the
    // database starts with no tables.
    std::filesystem::remove(file);
    std::ofstream(file).close();
    std::vector<std::string> words = MakeWords();
    TDatabase db;
    db.Open(file);
    db.Execute("CREATE TABLE WordList (WordID INTEGER PRIMARY KEY, WordText TEXT)");
    {
        // One transaction around all 100,000 inserts, committed once at the end.
        TTransaction tr(db);
        TStatement insert(db, "INSERT INTO WordList (WordText) VALUES (:W)");
        for (const std::string &w : words) {
            insert.Bind("W", w);
            insert.Execute();
        }
        tr.Commit();
    }
    TWordList wordList(db);
    // Reads the word list into memory; the popup is then built over this loaded list.
    wordList.Load();

    TSNPopupBox &box = TSNPopupBox::OfWordList(wordList);
    QWidget window;
    window.resize(300, 40);
    TbxDBSNEdit edit(&window);
    edit.setGeometry(5, 5, 280, 22);
    edit.SetPopupBox(&box);
    window.show();
    // Processes pending events so the window is shown and laid out before any keystroke is timed.
    QApplication::processEvents();

    // Prefixes of random words: the first letter opens the popup, each further
    // letter refreshes it.
    std::mt19937 rng(4);
    std::vector<double> opens, refreshes;
    // 300 random words, typed up to five letters each; the first letter is timed as an opening
    // keystroke and each later letter as a refresh.
    for (int i = 0; i < 300; ++i) {
        const std::string &w = words[static_cast<size_t>(rng() % words.size())];
        // Clearing the edit and hiding the popup makes the first letter of the next word open the
        // popup afresh.
        edit.clear();
        box.Hide();
        for (size_t k = 0; k < std::min<size_t>(w.size(), 5); ++k) {
            const char c = w[k];
            const auto t0 = Clock::now();
            Key(&edit, static_cast<Qt::Key>(Qt::Key_A + (c - 'a')), QString(QChar(c)));
            // Forces an immediate paint of the list so the repaint cost falls inside the timed
            // span.
            box.ListBox()->viewport()->repaint();
            const double ms = Ms(Clock::now() - t0);
            (k == 0 ? opens : refreshes).push_back(ms);
            // Stops typing this word once the popup is no longer up, so later letters of the word
            // are not timed.
            if (!box.Showing())
                break;
        }
    }
    box.Hide();

    std::printf("completion popup, %d words\n", wordList.Count());
    std::printf("  keystroke that opens the popup  median %6.2f ms   p95 %6.2f ms   max %6.2f ms   (%zu)\n",
                Percentile(opens, 0.5), Percentile(opens, 0.95), Percentile(opens, 1), opens.size());
    std::printf("  keystroke refreshing the popup  median %6.2f ms   p95 %6.2f ms   max %6.2f ms   (%zu)\n",
                Percentile(refreshes, 0.5), Percentile(refreshes, 0.95), Percentile(refreshes, 1), refreshes.size());
    nlohmann::json out = {{"words", wordList.Count()},
                          {"openMedianMs", Percentile(opens, 0.5)},
                          {"openP95Ms", Percentile(opens, 0.95)},
                          {"refreshMedianMs", Percentile(refreshes, 0.5)},
                          {"refreshP95Ms", Percentile(refreshes, 0.95)},
                          {"refreshMaxMs", Percentile(refreshes, 1)}};
    // The same figures go to BUILDDIR/bench/completion.json, indented by two spaces.
    std::ofstream(options.Build + "/bench/completion.json") << out.dump(2) << "\n";
    if (!options.Keep)
        std::filesystem::remove_all(dir);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
