// Deterministic synthetic case: court-reporter transcripts in the page-image
// layout (with and without form feeds), plus the same lines as a flat table for
// engines that load text without parsing it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lintara::bench {

// splitmix64: a fixed, portable sequence (the standard distributions are not
// specified bit-for-bit, so they would make the corpus differ between libraries).
class TRandom {
public:
    explicit TRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    double Unit();             // [0, 1)
    int Range(int lo, int hi); // lo..hi inclusive
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    const T &Pick(const std::vector<T> &v)
    {
        return v[Range(0, int(v.size()) - 1)];
    }

private:
    uint64_t m_state;
};

// The words the query set asks for. None is on the default ignore list, none
// holds an apostrophe or a period, so every engine's tokenizer sees them alike.
struct TQueryWords {
    std::string Frequent = "truck";
    std::string Rare = "tarpaulin";
    std::vector<std::string> All2 = {"shipment", "reefer"};
    std::vector<std::string> All4 = {"truck", "invoice", "ledger", "harvest"};
    std::vector<std::string> Any3 = {"subrogation", "longshoreman", "escrow"};
    std::vector<std::string> Phrase2 = {"loading", "dock"};
    std::vector<std::string> Phrase3 = {"cold", "storage", "warehouse"};
    std::string WithoutBase = "truck";
    std::string Without = "payroll";
    // The most frequent indexed word (the examination's "Q.") and a phrase of it
    // with a far rarer word; not reserved, so the corpus stays as it was.
    std::string MostFrequent = "q";
    std::vector<std::string> PhraseFrequent = {"q", "document"};
};

struct TCorpusTranscript {
    int Index = 0;
    std::string Name; // also the file name without ".txt"
    std::string File; // full path
    int Pages = 0;
    long Lines = 0;
    bool FormFeeds = false;
};

struct TCorpusSummary {
    std::vector<TCorpusTranscript> Transcripts;
    long Lines = 0;
    long Pages = 0;
    uint64_t FileBytes = 0;
    std::string LinesTable; // TSV: transcript index, page, line, text
};

class TCorpusGenerator {
public:
    explicit TCorpusGenerator(uint64_t seed);

    // Writes transcripts into folder until about targetLines transcript lines
    // exist; pages per transcript are drawn from minPages..maxPages.
    TCorpusSummary Generate(const std::string &folder, long targetLines, int minPages, int maxPages);

    // Reads back the summary written by Generate (folder/corpus.tsv); false when
    // it is missing or was made by another generator version or seed.
    static bool LoadSummary(const std::string &folder, uint64_t seed, long targetLines, TCorpusSummary &summary);

    static const TQueryWords &QueryWords();
    static constexpr int kLinesPerPage = 25;
    static constexpr uint64_t kSeed = 20240611;
    // The corpus of a benchmark size ("small" or "large") in folder, read back when
    // it is there and made otherwise; reused tells which.
    static TCorpusSummary ForSize(const std::string &size, const std::string &folder, bool &reused);
    static constexpr int kVersion = 5; // bump when the output changes

private:
    struct TTranscriptPlan;
    std::vector<std::string> MakePages(TTranscriptPlan &plan);
    std::string Sentence(TTranscriptPlan &plan, int minWords, int maxWords, bool question);
    std::string Word(TTranscriptPlan &plan);
    std::string Special();

    TRandom m_rand;
    uint64_t m_seed;
    std::vector<std::string> m_ranked; // general vocabulary, most frequent first
    std::vector<double> m_cumulative;  // Zipf weights over m_ranked
    std::vector<std::vector<std::string>> m_topics;
};

} // namespace lintara::bench
