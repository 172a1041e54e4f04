// Occurrences spilled to a temporary file in sorted runs and read back merged
// into one sorted stream: what keeps the index pass within a memory budget
// whatever the size of the batch.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

// One occurrence. Kept to 16 bytes: a large case has tens of millions of them,
// so the word is a number into the list's word table. LinePos is the 1-based
// column of the word's first character in the line, counted in characters:
// lines are stored at any length.
struct TWordData {
    std::uint32_t WordNo = 0;
    std::int32_t TranscriptLineID = 0;
    std::int32_t WordPos = 0;
    std::uint32_t LinePos = 0;
};
static_assert(sizeof(TWordData) == 16);

class TOccurrenceRuns {
public:
    // The file is made in the folder (the system's temporary folder when empty)
    // at the first run, and removed when the runs are cleared or destroyed.
    explicit TOccurrenceRuns(std::string folder);
    ~TOccurrenceRuns();
    TOccurrenceRuns(const TOccurrenceRuns &) = delete;
    TOccurrenceRuns &operator=(const TOccurrenceRuns &) = delete;

    // Appends one run: items[order[0]], items[order[1]], ... which must come
    // in word order, each word's occurrences by line and position. A run is
    // written whole or the call throws EOSError.
    void Write(const std::vector<TWordData> &items, const std::vector<std::uint32_t> &order);
    int RunCount() const { return static_cast<int>(m_runs.size()); }
    long long OccurrenceCount() const { return m_occurrences; }
    const std::string &FileName() const { return m_fileName; }

    // Reads every run merged in key order, each word number given anew by
    // wordOrder (a word's number at writing -> its number in the stream),
    // which must keep the order the runs were written in.
    void StartMerge(std::vector<std::uint32_t> wordOrder);
    // The merge again from its start.
    void Restart();
    bool Next(TWordData &item);

    // Forgets the runs and removes the file.
    void Clear();

private:
    struct TRun {
        long long Offset = 0;
        long long Bytes = 0;
    };
    class TReader;
    void Fail() const;
    void FlushOut();

    std::string m_folder;
    std::string m_fileName;
    std::FILE *m_out = nullptr;
    std::string m_buffer;
    long long m_written = 0;
    long long m_occurrences = 0;
    std::vector<TRun> m_runs;
    std::vector<std::uint32_t> m_wordOrder;
    std::vector<std::unique_ptr<TReader>> m_readers;
    std::vector<TReader *> m_heap;
};

} // namespace lintara
