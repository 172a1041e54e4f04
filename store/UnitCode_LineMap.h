// Where the lines of the case lie, without reading the line table. The lines
// of a transcript are written in one run of row ids, in line order; the run
// and each line's page and line number are kept per transcript in
// TranscriptLineMap, so that a posting's line id alone tells its transcript,
// line index, page and line. A transcript without such a row (lines written
// by an older version, or interleaved with another user's) is read from
// TranscriptLine line by line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace lintara {

class TDatabase;
class TStatement;

struct TLineAddress {
    int TranscriptID = 0;
    int LineIndex = 0;
    int PageNum = 0;
    int LineNum = 0;
};

class TLineMap {
public:
    struct TRun {
        long long FirstLineID = 0;
        int LineCount = 0;
        int TranscriptID = 0;
    };

    // Reads the runs (not yet the addresses).
    explicit TLineMap(TDatabase &db);
    ~TLineMap();
    TLineMap(const TLineMap &) = delete;
    TLineMap &operator=(const TLineMap &) = delete;

    // The run holding a line id, or nullptr.
    const TRun *RunOf(long long lineID) const;
    // The run of a transcript, or nullptr.
    const TRun *RunOfTranscript(int transcriptID) const;
    const std::vector<TRun> &Runs() const { return m_runs; }

    // The transcript of a line: from its run, else read from the line table (0
    // when the line does not exist).
    int TranscriptOf(long long lineID);
    // The whole address of a line; false when the line does not exist.
    bool Locate(long long lineID, TLineAddress &address);
    // Reads the page runs of these transcripts (sorted ids) in one pass over
    // the table when they are many, as a hit list over them will ask.
    void ReadAddresses(const std::vector<int> &transcriptIDs);

    // A run of one page's lines as stored: from line index Start on, line
    // numbers FirstLine, FirstLine + Step, ...
    struct TPageRun {
        std::int32_t Start = 0;
        std::int16_t PageNum = 0;
        std::uint8_t FirstLine = 0;
        std::uint8_t Step = 0;
    };

private:
    // A transcript's page runs in m_pageRuns; Count 0: read its lines.
    struct TSpan {
        std::uint32_t First = 0;
        std::uint32_t Count = 0;
    };
    TSpan AddressesOf(const TRun &run);
    TSpan Decode(const std::uint8_t *bytes, size_t size, const TRun &run);
    // Decodes the rows not yet decoded (of these sorted transcripts only).
    void DecodeRows(const std::vector<int> *only);

    TDatabase &m_db;
    std::vector<TRun> m_runs; // by FirstLineID
    // Postings come in key order: most lookups hit the run of the one before.
    const TRun *m_lastRun = nullptr;
    TSpan m_lastSpan;
    std::unique_ptr<TStatement> m_addressQuery; // prepared once: a hit list reads many transcripts
    std::unique_ptr<TStatement> m_lineQuery;
    std::unordered_map<int, size_t> m_byTranscript;
    // The decoded rows, one list for all: a hit list over many transcripts
    // decodes hundreds of them.
    std::vector<TPageRun> m_pageRuns;
    std::unordered_map<int, TSpan> m_addresses;
    bool m_readAll = false; // past a few transcripts, every row at once
};

// Records the run of a transcript's lines just written (pages and line numbers
// by line index), or removes its row when its lines do not form one run. A
// writer that saw its rows get the ids firstLineID, firstLineID + 1, ... in
// line order passes the first; without it the lines are looked up.
void WriteLineMap(TDatabase &db, int transcriptID, const std::vector<int> &pageNums, const std::vector<int> &lineNums,
                  long long firstLineID = 0);

// Rebuilds the rows of every transcript from the line table (the index rebuild).
void RebuildLineMap(TDatabase &db);

} // namespace lintara
