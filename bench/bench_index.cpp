// Building the word index from scratch: a generated case of 2,000,000 lines
// (large) or 50,000 lines (small) in transcripts of 2,500 lines, indexed by
// IndexTranscripts. Reports lines/s, occurrences/s, the time of each step and
// the peak resident memory of the process.
// Usage: bench_index [--size small|large] [--build BUILDDIR] [--keep]
#include "BenchOptions.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StatusForm.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace lintara;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

// splitmix64: the same corpus on every machine.
class TRandom {
public:
    explicit TRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        // Each call moves the state forward by a fixed step and then mixes it, so the sequence
        // depends only on the seed.
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits of Next(), the full precision of a double, and scales them into [0,
    // 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform integer from lo to hi, both ends included; e.g. Range(1, 5000) takes Next() modulo
    // 5000 and adds 1.
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1)); }

private:
    uint64_t m_state;
};

// Testimony-like lines: Zipf-distributed vocabulary, a third of the tokens
// common words, some numbers, names, contractions, hyphens and abbreviations.
class TLineGenerator {
public:
    explicit TLineGenerator(uint64_t seed) : m_rand(seed)
    {
        static const char *syllables[] = {"an", "ber", "cal", "dor", "en",  "fa",  "gri",  "hol",  "in",  "jo",
                                          "ka", "lum", "mer", "no",  "or",  "pra", "qui",  "ros",  "sta", "ter",
                                          "ul", "ven", "wes", "xi",  "yor", "zan", "tion", "ment", "ing", "ly"};
        // 60,000 vocabulary words of 1 to 4 syllables drawn from the 30 above; two draws can
        // produce the same word.
        for (int i = 0; i < 60000; ++i) {
            std::string w;
            int n = 1 + static_cast<int>(m_rand.Next() % 4);
            for (int k = 0; k < n; ++k)
                w += syllables[m_rand.Next() % 30];
            m_vocabulary.push_back(w);
        }
        double sum = 0;
        // Rank r gets weight 1/(r+1)^1.05, so the first word is about 2.07 times as likely as the
        // second; after dividing by the sum, the running totals end near 1 and form a cumulative
        // distribution over ranks.
        for (size_t r = 0; r < m_vocabulary.size(); ++r) {
            sum += 1.0 / std::pow(static_cast<double>(r + 1), 1.05);
            m_cumulative.push_back(sum);
        }
        for (double &c : m_cumulative)
            c /= sum;
    }

    std::string Line()
    {
        std::string line;
        // About 30% of lines start with a question or answer mark, split evenly between "Q. " and
        // "A. ".
        if (m_rand.Unit() < 0.3)
            line = m_rand.Unit() < 0.5 ? "Q. " : "A. ";
        bool startSentence = true;
        // Adds tokens until the line reaches at least 52 characters, so the last token can run
        // past that length.
        while (line.size() < 52) {
            std::string w = Token();
            // Capitalises the first letter of a sentence only when it is an ASCII lowercase
            // letter; names and numbers are left as they are.
            if (startSentence && !w.empty() && w[0] >= 'a' && w[0] <= 'z')
                w[0] = static_cast<char>(w[0] - 32);
            startSentence = false;
            line += w;
            // After each token, 6% of the time comes ". " and a new sentence, 4% ", ", 1% a hyphen
            // joining the next token, and otherwise a space.
            double p = m_rand.Unit();
            if (p < 0.06) {
                line += ". ";
                startSentence = true;
            } else if (p < 0.10) {
                line += ", ";
            } else if (p < 0.11) {
                line += "-";
            } else {
                line += ' ';
            }
        }
        return line;
    }

private:
    // Token mix: 34% common words, 4% names and abbreviations, 4% numbers from 1 to 5000, and the
    // remaining 58% vocabulary words drawn by Zipf rank.
    std::string Token()
    {
        static const char *common[] = {"the", "and",   "to",   "of",    "a",      "that", "i",    "you",
                                       "it",  "in",    "was",  "is",    "did",    "what", "do",   "he",
                                       "on",  "with",  "at",   "for",   "had",    "have", "this", "not",
                                       "be",  "there", "they", "don't", "didn't", "yes",  "no",   "sir"};
        static const char *names[] = {"Smith",  "Johnson", "O'Brien", "McAllister", "Okafor", "Nguyen", "Müller",
                                      "García", "Exhibit", "Mr.",     "Ms.",        "Dr.",    "U.S.",   "Inc."};
        double p = m_rand.Unit();
        if (p < 0.34)
            return common[m_rand.Next() % 32];
        if (p < 0.38)
            return names[m_rand.Next() % 14];
        if (p < 0.42)
            return std::to_string(m_rand.Range(1, 5000));
        double u = m_rand.Unit();
        // lower_bound finds the first rank whose running total reaches u, so u = 0.001 gives rank
        // 0, the most frequent word.
        auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u);
        // Clamps to the last word if rounding leaves the final running total below u.
        size_t r = std::min(static_cast<size_t>(it - m_cumulative.begin()), m_vocabulary.size() - 1);
        return m_vocabulary[r];
    }

    TRandom m_rand;
    std::vector<std::string> m_vocabulary;
    std::vector<double> m_cumulative;
};

// Seconds of processor time the process used so far; other work on the
// machine does not count, as it does for the wall clock.
double CpuSeconds()
{
    // getrusage for the process itself; user and system time are added together.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto secs = [](const timeval &t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return secs(u.ru_utime) + secs(u.ru_stime);
}

double PeakMegabytes()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes; it is the peak so
    // far, never the current size.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// A snapshot taken when a status text is shown; a step's duration runs from its snapshot to the
// next one.
struct TStep {
    std::string Text;
    TClock::time_point Wall;
    double Cpu;
    double PeakMB;
};

// Records when each step of the work begins.
class TTimedStatusForm : public TStatusFormBase {
public:
    std::vector<TStep> Steps;
    void Show() override {}
    void Hide() override {}

protected:
    void Refresh() override {}
    // Every status text that IndexTranscripts shows is recorded with the wall clock, CPU time and
    // peak memory at that moment, which marks the start of a step.
    void RepaintText() override { Steps.push_back({StatusText(), TClock::now(), CpuSeconds(), PeakMegabytes()}); }
};

// Adds transcripts of generated lines; returns their IDs.
std::vector<int> FillCase(TDataModule_Lintara &dm, long lines, int linesPerTranscript, uint64_t seed = 20240601,
                          int firstTranscript = 0)
{
    TLineGenerator gen(seed);
    std::vector<int> ids;
    TDatabase &db = dm.Connection();
    TTransaction tr(db);
    TStatement t(db, "INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (:ID, :Name, '{0}')");
    TStatement l(db, "INSERT INTO TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, LineNumText, LineText) "
                     "VALUES (:ID, :LineIndex, :PageNum, :LineNum, :LineNumText, :LineText)");
    long done = 0;
    // Transcripts are filled in turn until `lines` lines exist, so the last one can be short; e.g.
    // 50,000 lines at 2,500 per transcript gives exactly 20 transcripts.
    for (int transcript = firstTranscript; done < lines; ++transcript) {
        // Transcript IDs out of line order, as random IDs are.
        const int id = 1 + static_cast<int>((static_cast<uint64_t>(transcript) * 2654435761u) % 2000000000u);
        t.Bind("ID", id);
        t.Bind("Name", "Deposition " + std::to_string(transcript + 1));
        t.Execute();
        ids.push_back(id);
        for (int i = 0; i < linesPerTranscript && done < lines; ++i, ++done) {
            l.Bind("ID", id);
            l.Bind("LineIndex", i);
            l.Bind("PageNum", i / 25 + 1);
            l.Bind("LineNum", i % 25 + 1);
            l.Bind("LineNumText", std::to_string(i % 25 + 1));
            l.Bind("LineText", gen.Line());
            l.Execute();
        }
    }
    // All transcripts and lines are committed once, after the last insert.
    tr.Commit();
    return ids;
}

} // namespace

int main(int argc, char **argv)
{
    const bench::TBenchOptions options = bench::ParseBenchOptions(argc, argv);
    const std::string &size = options.Size;
    const bool keep = options.Keep;
    const long lines = size == "large" ? 2000000 : 50000;

    fs::path dir = fs::temp_directory_path() / ("bench_index_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "bench.ln2").string();
    int rc = 0;
    try {
        TScriptedUserInterface ui;
        TDataModule_Lintara dm;
        if (!dm.CreateCase(file))
            throw std::runtime_error("Cannot create the case: " + ui.LastMessage());
        auto g0 = TClock::now();
        FillCase(dm, lines, 2500);
        auto g1 = TClock::now();
        // Peak memory after filling, printed later so the indexing share can be told apart.
        const double fillMB = PeakMegabytes();

        TTimedStatusForm status;
        auto t0 = TClock::now();
        const double c0 = CpuSeconds();
        // The empty list asks for the whole case to be indexed; the status form collects the step
        // timings.
        IndexTranscripts(dm, {}, &status);
        auto t1 = TClock::now();
        const double c1 = CpuSeconds();
        const double seconds = std::chrono::duration<double>(t1 - t0).count();
        const long occurrences = dm.SelectInteger("SELECT Count(*) FROM WordIndex");
        const int words = dm.SelectInteger("SELECT Count(*) FROM WordList");

        std::printf("case: %ld lines in %d transcripts, generated in %.1f s\n", lines,
                    dm.SelectInteger("SELECT Count(*) FROM Transcript"),
                    std::chrono::duration<double>(g1 - g0).count());
        std::printf("%-44s %10s %10s %14s\n", "step", "seconds", "cpu s", "peak MB after");
        for (size_t i = 0; i < status.Steps.size(); ++i) {
            // A step ends where the next one starts; the last step ends at t1, when
            // IndexTranscripts returned.
            auto end = i + 1 < status.Steps.size() ? status.Steps[i + 1].Wall : t1;
            double cpuEnd = i + 1 < status.Steps.size() ? status.Steps[i + 1].Cpu : c1;
            double peakEnd = i + 1 < status.Steps.size() ? status.Steps[i + 1].PeakMB : PeakMegabytes();
            std::printf("%-44s %10.2f %10.2f %14.0f\n", status.Steps[i].Text.c_str(),
                        std::chrono::duration<double>(end - status.Steps[i].Wall).count(), cpuEnd - status.Steps[i].Cpu,
                        peakEnd);
        }
        std::printf("%-44s %10.2f %10.2f\n", "total", seconds, c1 - c0);
        std::printf("\n%-14s %12s %14s %12s %14s %12s %12s\n", "lines", "words", "occurrences", "lines/s",
                    "occurrences/s", "peak MB", "file MB");
        std::printf("%-14ld %12d %14ld %12.0f %14.0f %12.0f %12.0f\n", lines, words, occurrences, lines / seconds,
                    occurrences / seconds, PeakMegabytes(),
                    static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0));
        std::printf("(peak MB is the process's ru_maxrss; %.0f MB of it before indexing)\n", fillMB);

        // The everyday case: one more transcript imported into the indexed case.
        std::vector<int> added = FillCase(dm, 2500, 2500, 77, 1000000);
        auto i0 = TClock::now();
        const double ic0 = CpuSeconds();
        // Indexes only the transcript just added; no status form is passed, so no steps are
        // recorded.
        IndexTranscripts(dm, added, nullptr);
        std::printf("\nindexing one more transcript of 2,500 lines: %.2f s (cpu %.2f s), %d occurrences\n",
                    std::chrono::duration<double>(TClock::now() - i0).count(), CpuSeconds() - ic0,
                    dm.SelectInteger("SELECT Count(*) FROM WordIndex") - static_cast<int>(occurrences));
        dm.CloseCase();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    if (keep)
        std::printf("case kept: %s\n", file.c_str());
    else
        fs::remove_all(dir);
    return rc;
}
