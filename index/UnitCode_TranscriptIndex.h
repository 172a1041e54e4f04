// The case's word index: every word of every transcript line except the ignored
// ones, in WordList (one row per distinct word) and WordIndex (one row per
// occurrence). Indexing collects the occurrences, sorts them, then writes new
// words and occurrences in two passes of batched transactions. Within its
// memory budget the pass keeps the occurrences in memory; past it, it spills
// them in sorted runs to a temporary file and merges the runs as it writes.
#pragma once

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_OccurrenceRuns.h"
#include "index/UnitCode_WordParser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lintara {

class TDataModule_Lintara;
class TDatabase;
class IStatusForm;

// Longest word the index stores; longer words are cut.
inline constexpr int kMaxWordLength = 30;

// A string hash that also finds std::string keys by std::string_view.
struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What the index pass may hold in memory for its occurrences (16 bytes each
// and 4 for sorting them) before it spills them to a run: 128 MB, about 6.7
// million occurrences. The rest of an import (the engine's
// page cache of 64 MB, the word tables, the program) stays well below as much.
inline constexpr size_t kIndexMemoryBudget = size_t{128} << 20;

// The budget and the folder of the run file (the system's temporary folder
// when empty) that IndexTranscripts uses; tests set them.
struct TIndexMemory {
    size_t BudgetBytes = kIndexMemoryBudget;
    std::string TempFolder;
};
TIndexMemory &IndexMemory();

// The occurrences with their word table. Each distinct word text has one word
// number and one WordID (-1 until the word-list pass sets it).
class TWordDataList {
public:
    TWordDataList() = default;
    TWordDataList(const TWordDataList &) = delete;
    TWordDataList &operator=(const TWordDataList &) = delete;

    // Holds at most budgetBytes of occurrences in memory (0: no limit); past
    // that they go in sorted runs to a temporary file in the folder. Set
    // before the first Add.
    void SetMemoryBudget(size_t budgetBytes, const std::string &tempFolder = {});
    // Every occurrence added, in memory or in runs.
    int Count() const { return static_cast<int>(m_total); }
    // The occurrences in memory: all of them while RunCount() is 0.
    const TWordData &Items(int index) const { return m_items[static_cast<size_t>(index)]; }
    const std::vector<TWordData> &ItemVector() const { return m_items; }
    int RunCount() const { return m_runs ? m_runs->RunCount() : 0; }
    // The occurrences of a word number.
    std::uint32_t Occurrences(std::uint32_t wordNo) const { return m_counts[wordNo]; }

    // The word number of a text, made when the text is new.
    std::uint32_t WordNoOf(std::string_view wordText);
    void Add(std::uint32_t wordNo, int transcriptLineID, int wordPos, int linePos);
    void Add(std::string_view wordText, int transcriptLineID, int wordPos, int linePos)
    {
        Add(WordNoOf(wordText), transcriptLineID, wordPos, linePos);
    }

    int WordCount() const { return static_cast<int>(m_words.size()); }
    const std::string &Words(std::uint32_t wordNo) const { return m_words[wordNo]; }
    const std::string &WordText(int index) const { return m_words[Items(index).WordNo]; }
    int WordIDs(std::uint32_t wordNo) const { return m_wordIDs[wordNo]; }
    void SetWordID(std::uint32_t wordNo, int wordID) { m_wordIDs[wordNo] = wordID; }
    int WordID(int index) const { return m_wordIDs[Items(index).WordNo]; }

    // Orders the occurrences by word (a-z folded), then TranscriptLineID, then
    // WordPos: the key order of WordIndex, so that its pages fill up when the
    // rows go in; word numbers then follow the same word order. With runs,
    // the last occurrences go to a run and the order is the runs' merge.
    void Sort();
    bool Sorted() const { return m_sorted; }
    // Changes whenever word numbers are given anew (Sort, Clear).
    int Numbering() const { return m_numbering; }
    void Clear();
    void Reserve(size_t occurrences) { m_items.reserve(occurrences); }

    // Every occurrence in the order of Sort, from memory or merged from the
    // runs: Rewind after Sort, then Next until it returns false.
    void Rewind();
    bool Next(TWordData &item);

private:
    // The occurrences in memory ordered by word in the order of their texts
    // (per word by line and position), as indexes into m_items.
    void OrderItems(std::vector<std::uint32_t> &order) const;
    void SpillRun();
    std::vector<std::uint32_t> WordOrder() const;

    std::vector<TWordData> m_items;
    std::vector<std::string> m_words;
    std::vector<int> m_wordIDs;
    std::vector<std::uint32_t> m_counts;
    std::unordered_map<std::string, std::uint32_t, TTextHash, std::equal_to<>> m_wordNos;
    bool m_sorted = true;
    int m_numbering = 0;
    long long m_total = 0;
    size_t m_limit = 0; // occurrences in memory before a spill; 0: no limit
    std::string m_tempFolder;
    std::unique_ptr<TOccurrenceRuns> m_runs;
    std::vector<std::uint32_t> m_order;
    size_t m_next = 0;
};

// Cuts the words from lines into a word-data list, leaving out ignored words.
// Texts to numbers, for a lookup of every word of every line: open addressing
// over one buffer of texts, without a node or a division per lookup.
class TTextNumbers {
public:
    // The number of a text, or nullptr.
    const std::uint32_t *Find(std::string_view text) const;
    // A text not yet held.
    void Insert(std::string_view text, std::uint32_t number);
    void Clear();

private:
    struct TSlot {
        std::uint64_t Hash = 0;
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
        std::uint32_t Number = 0;
        bool Used = false;
    };
    static std::uint64_t HashOf(std::string_view text);
    void Grow();

    std::vector<TSlot> m_slots;
    std::string m_texts;
    size_t m_count = 0;
};

class TTranscriptIndexer {
public:
    TTranscriptIndexer() = default;
    TTranscriptIndexer(const TTranscriptIndexer &) = delete;
    TTranscriptIndexer &operator=(const TTranscriptIndexer &) = delete;

    // The ignore list; compared in lower case.
    void SetIgnoreWords(const std::vector<std::string> &words);
    const std::vector<std::string> &IgnoreWords() const { return m_ignoreWords.Words(); }
    // On the list as it is, or once its apostrophes are removed.
    bool IsIgnoredWord(const std::string &word) const { return m_ignoreWords.Contains(word); }

    // Appends each word of the line that is not ignored, cut to 30 characters,
    // with wordCounter as its WordPos, and raises the counter once for each.
    void ExtractWords(std::string_view lineText, int transcriptLineID, int &wordCounter);
    // Where the last line ExtractWords cut held ignored words: kIgnoredAtStart
    // (before its first indexed word), kIgnoredAtEnd (after its last).
    std::uint8_t LastLineEdges() const { return m_lastEdges; }

    TWordDataList &WordDataList() { return m_list; }

private:
    static constexpr std::uint32_t kIgnored = 0xFFFFFFFFu;
    TWordDataList m_list;
    TWordParser m_parser;
    std::string m_word;
    TIgnoreList m_ignoreWords;
    std::uint8_t m_lastEdges = 0;
    // Each distinct word as the parser gives it, checked and cut once: its word number or kIgnored.
    TTextNumbers m_seen;
    int m_seenNumbering = 0;
};

// "" for no IDs, "WHERE TranscriptID = n" for one, "WHERE TranscriptID In (a, b)" for several.
std::string BuildTranscriptFilter(const std::vector<int> &transcriptIDs);

// Indexes the lines of the transcripts (all when the list is empty), which must
// have no index rows yet. The case records that the pass is under way until
// its last transaction. Without a status form one is made ("Indexing
// Transcripts", no Cancel). A cancel raises EAbort; rows committed by then stay.
void IndexTranscripts(TDataModule_Lintara &dm, const std::vector<int> &transcriptIDs, IStatusForm *status);

// Writes the occurrences: new words into WordList, then every occurrence into
// WordIndex. WordList's change notifications are held until it ends.
void StoreWordIndex(TDataModule_Lintara &dm, TWordDataList &list, IStatusForm &status);

// Deletes a transcript's occurrences, as deleting the transcript does; for
// replacing its lines. Inside the caller's transaction.
void DeleteTranscriptWordIndex(TDatabase &db, int transcriptID);

// Gives the data module what it needs of the word index (the default ignore
// list of a new case, the clean-up of orphan words). Called once at start-up.
void RegisterIndexServices();

// Empties the index and indexes every transcript again.
void RebuildWordIndex(TDataModule_Lintara &dm, IStatusForm &status);
// Empties WordList and with it WordIndex.
void DeleteWordList(TDataModule_Lintara &dm);
// Removes words that no longer occur.
void DeleteOrphanWords(TDataModule_Lintara &dm);

// Runs, when registered, once an index pass has sorted its words and before
// it stores them (the application offers the word list as a file there).
// caseFile: the case the pass indexes.
using TSortedWordsHook = std::function<void(const TWordDataList &list, const std::string &caseFile)>;
void RegisterSortedWordsHook(TSortedWordsHook hook);
// Each distinct word of the sorted list, one per line; never over the case (caseFile).
void SaveWordListExportFile(const std::string &fileName, const TWordDataList &list, const std::string &caseFile = {});

} // namespace lintara
