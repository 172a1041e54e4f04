/*
 * Maps a line's row id to its transcript, line index, page and line number, using the
 * per-transcript rows of TranscriptLineMap and falling back to TranscriptLine. The constructor
 * loads each transcript's run of row ids, sorted by first id, for binary search in RunOf. Locate
 * finds the run (reusing the previous one when it still fits) and then the transcript's page runs.
 * AddressesOf decodes those page runs from the Addresses blob on first use, into one shared
 * vector; after 16 transcripts it reads every row at once. WriteLineMap and RebuildLineMap produce
 * the blobs in the 6-byte format that Decode reads.
 */
#include "store/UnitCode_LineMap.h"

#include "store/UnitCode_Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <string>

namespace lintara {

namespace {

// The lines go in runs of one page whose line numbers stay the same or
// count up by one: the number of lines (two bytes), the page number (two,
// signed), the first line number and the step (one each), little-endian. A
// page is one run, so a transcript's row stays small enough to need no
// overflow pages.
constexpr size_t kRunSize = 6;

} // namespace

TLineMap::TLineMap(TDatabase &db) : m_db(db)
{
    TStatement q(db, "SELECT TranscriptID, FirstLineID, LineCount FROM TranscriptLineMap");
    std::vector<TRun> runs;
    while (q.Step()) {
        TRun run;
        run.TranscriptID = q.Int(0);
        run.FirstLineID = q.Int64(1);
        run.LineCount = q.Int(2);
        // A run with no lines could never contain a line id, so it is left out.
        if (run.LineCount > 0)
            runs.push_back(run);
    }
    // Sorting by first id lets RunOf binary-search and lets the overlap test compare only
    // neighbours.
    std::sort(runs.begin(), runs.end(), [](const TRun &a, const TRun &b) { return a.FirstLineID < b.FirstLineID; });
    for (const TRun &run : runs) {
        // Overlapping runs cannot both be right: neither is trusted.
        if (!m_runs.empty() && m_runs.back().FirstLineID + m_runs.back().LineCount > run.FirstLineID) {
            // Example: runs 100 (10 lines) and 105: 100 + 10 > 105, so the first is dropped and
            // the second skipped.
            m_runs.pop_back();
            continue;
        }
        m_runs.push_back(run);
    }
    // Built after the pruning, because popping shifts the positions the map stores.
    for (size_t i = 0; i < m_runs.size(); ++i)
        m_byTranscript[m_runs[i].TranscriptID] = i;
}

TLineMap::~TLineMap() = default;

const TLineMap::TRun *TLineMap::RunOf(long long lineID) const
{
    // Finds the first run starting after lineID; only the run before it can hold the line. Runs
    // 100 (10 lines) and 200, lineID 150: run 100 is found, 150 >= 110, so nullptr.
    auto it = std::upper_bound(m_runs.begin(), m_runs.end(), lineID,
                               [](long long id, const TRun &r) { return id < r.FirstLineID; });
    if (it == m_runs.begin())
        return nullptr;
    --it;
    return lineID < it->FirstLineID + it->LineCount ? &*it : nullptr;
}

const TLineMap::TRun *TLineMap::RunOfTranscript(int transcriptID) const
{
    auto it = m_byTranscript.find(transcriptID);
    return it == m_byTranscript.end() ? nullptr : &m_runs[it->second];
}

int TLineMap::TranscriptOf(long long lineID)
{
    if (const TRun *run = RunOf(lineID))
        return run->TranscriptID;
    // No run: the line table decides, and it gives 0 when the row is absent.
    TLineAddress a;
    return Locate(lineID, a) ? a.TranscriptID : 0;
}

// The runs of pages of a transcript's lines from its row (the last column),
// appended to the shared list; none when they do not add up to its lines, so
// that the lines are read instead.
TLineMap::TSpan TLineMap::Decode(const std::uint8_t *p, size_t n, const TRun &run)
{
    // New page runs are appended from here; on failure the vector is cut back to this size.
    const size_t first = m_pageRuns.size();
    long long start = 0;
    bool ok = n % kRunSize == 0;
    for (size_t i = 0; ok && p && i + kRunSize <= n; i += kRunSize) {
        TPageRun r;
        r.Start = static_cast<std::int32_t>(start);
        // The page is two's complement: bytes FF FF give -1.
        r.PageNum = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[i + 2] | (p[i + 3] << 8)));
        r.FirstLine = p[i + 4];
        r.Step = p[i + 5];
        const int lines = p[i] | (p[i + 1] << 8);
        // Each run needs at least one line, a step of 0 or 1, and a last line number within a
        // byte. FirstLine 250, step 1, 10 lines reaches 259 and fails.
        ok = lines > 0 && r.Step <= 1 && r.FirstLine + r.Step * (lines - 1) <= 255;
        m_pageRuns.push_back(r);
        start += lines;
    }
    // The lines must total the run's LineCount. An empty span makes Locate query TranscriptLine.
    if (!ok || start != run.LineCount || m_pageRuns.size() == first) {
        m_pageRuns.resize(first);
        return {};
    }
    return {static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(m_pageRuns.size() - first)};
}

TLineMap::TSpan TLineMap::AddressesOf(const TRun &run)
{
    // Spans are cached even when empty, so a bad row is decoded only once.
    auto it = m_addresses.find(run.TranscriptID);
    if (it != m_addresses.end())
        return it->second;
    // A hit list over many transcripts reads every row at once.
    if (!m_readAll && m_addresses.size() == 16) {
        m_readAll = true;
        DecodeRows(nullptr);
        it = m_addresses.find(run.TranscriptID);
        if (it != m_addresses.end())
            return it->second;
    }
    TSpan span;
    // Once every row has been read, a transcript still missing gets an empty span without another
    // query.
    if (!m_readAll) {
        if (!m_addressQuery)
            m_addressQuery = std::make_unique<TStatement>(
                m_db, "SELECT Addresses FROM TranscriptLineMap WHERE TranscriptID = :TranscriptID");
        TStatement &q = *m_addressQuery;
        q.Bind("TranscriptID", run.TranscriptID);
        if (q.Step())
            span = Decode(static_cast<const std::uint8_t *>(sqlite3_column_blob(q.Handle(), 0)),
                          static_cast<size_t>(sqlite3_column_bytes(q.Handle(), 0)), run);
        // Reset lets the prepared statement be bound again on the next call.
        q.Reset();
    }
    return m_addresses.emplace(run.TranscriptID, span).first->second;
}

void TLineMap::ReadAddresses(const std::vector<int> &transcriptIDs)
{
    // Small lists are left to the per-transcript query in AddressesOf.
    if (!m_readAll && transcriptIDs.size() > 16)
        DecodeRows(&transcriptIDs);
}

void TLineMap::DecodeRows(const std::vector<int> *only)
{
    // Searched below: the callers pass the ids sorted.
    assert(!only || std::is_sorted(only->begin(), only->end()));
    TStatement all(m_db, "SELECT TranscriptID, Addresses FROM TranscriptLineMap");
    while (all.Step()) {
        const int id = all.Int(0);
        // Skips transcripts not asked for and those already decoded, whose spans must stay as they
        // are.
        if ((only && !std::binary_search(only->begin(), only->end(), id)) || m_addresses.count(id))
            continue;
        // Rows without a kept run, such as runs dropped for overlapping, are never decoded.
        if (const TRun *run = RunOfTranscript(id))
            m_addresses.emplace(id, Decode(static_cast<const std::uint8_t *>(sqlite3_column_blob(all.Handle(), 1)),
                                           static_cast<size_t>(sqlite3_column_bytes(all.Handle(), 1)), *run));
    }
}

bool TLineMap::Locate(long long lineID, TLineAddress &address)
{
    const TRun *run = m_lastRun;
    // Postings arrive in key order, so the previous run usually still holds the line and RunOf is
    // skipped.
    if (!run || lineID < run->FirstLineID || lineID >= run->FirstLineID + run->LineCount) {
        run = RunOf(lineID);
        if (run) {
            m_lastRun = run;
            m_lastSpan = AddressesOf(*run);
        }
    }
    if (run && m_lastSpan.Count > 0) {
        // Pointers into m_pageRuns are taken only after AddressesOf, because a Decode append may
        // reallocate the vector.
        const TPageRun *first = m_pageRuns.data() + m_lastSpan.First;
        const TPageRun *last = first + m_lastSpan.Count;
        const auto index = static_cast<std::int32_t>(lineID - run->FirstLineID);
        const TPageRun *page =
            std::upper_bound(first, last, index, [](std::int32_t i, const TPageRun &r) { return i < r.Start; });
        --page; // the first run starts at 0
        address.TranscriptID = run->TranscriptID;
        address.LineIndex = index;
        address.PageNum = page->PageNum;
        address.LineNum = page->FirstLine + page->Step * (index - page->Start);
        return true;
    }
    if (!m_lineQuery)
        m_lineQuery = std::make_unique<TStatement>(m_db, "SELECT TranscriptID, LineIndex, PageNum, LineNum FROM "
                                                         "TranscriptLine WHERE TranscriptLineID = :TranscriptLineID");
    TStatement &q = *m_lineQuery;
    q.Bind("TranscriptLineID", lineID);
    const bool found = q.Step();
    if (found)
        address = {q.Int(0), q.Int(1), q.Int(2), q.Int(3)};
    q.Reset();
    return found;
}

void WriteLineMap(TDatabase &db, int transcriptID, const std::vector<int> &pageNums, const std::vector<int> &lineNums,
                  long long firstLineID)
{
    long long count = static_cast<long long>(pageNums.size());
    long long first = firstLineID;
    // A caller-given first id is trusted when there are lines and both vectors match.
    bool oneRun = first > 0 && count > 0 && pageNums.size() == lineNums.size();
    if (first <= 0) {
        // The lines form one run when every row id less its line index is the same
        // number and the line indexes are 0 to the number of lines less one.
        TStatement q(db, "SELECT Count(*), Min(TranscriptLineID - LineIndex), Max(TranscriptLineID - LineIndex), "
                         "Min(LineIndex), Max(LineIndex) FROM TranscriptLine WHERE TranscriptID = :TranscriptID");
        q.Bind("TranscriptID", transcriptID);
        q.Step();
        count = q.Int64(0);
        first = q.Int64(1);
        // Ids 500, 501, 502 at indexes 0, 1, 2 give min = max = 500 and indexes 0 to 2, so they
        // form one run.
        oneRun = count > 0 && count == static_cast<long long>(pageNums.size()) && pageNums.size() == lineNums.size() &&
                 first == q.Int64(2) && q.Int64(3) == 0 && q.Int64(4) == count - 1;
        q.Reset();
    }
    if (!oneRun) {
        // Without a row, Locate reads this transcript from TranscriptLine. A stale row would give
        // wrong addresses.
        TStatement del(db, "DELETE FROM TranscriptLineMap WHERE TranscriptID = :TranscriptID");
        del.Bind("TranscriptID", transcriptID);
        del.Execute();
        return;
    }
    std::vector<std::uint8_t> bytes;
    const size_t n = pageNums.size();
    for (size_t i = 0; i < n;) {
        const int step = i + 1 < n && pageNums[i + 1] == pageNums[i] && lineNums[i + 1] == lineNums[i] + 1 ? 1 : 0;
        size_t j = i + 1;
        // The 0xffff cap keeps the count within its two bytes.
        while (j < n && j - i < 0xffff && pageNums[j] == pageNums[i] &&
               lineNums[j] == lineNums[i] + step * static_cast<int>(j - i))
            ++j;
        const auto lines = static_cast<std::uint16_t>(j - i);
        // Going through int16 keeps negative pages as their two's complement bits.
        const auto page = static_cast<std::uint16_t>(static_cast<std::int16_t>(pageNums[i]));
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(lines & 0xff), static_cast<std::uint8_t>(lines >> 8),
                                   static_cast<std::uint8_t>(page & 0xff), static_cast<std::uint8_t>(page >> 8),
                                   static_cast<std::uint8_t>(lineNums[i]), static_cast<std::uint8_t>(step)});
        i = j;
    }
    TStatement ins(db, "INSERT OR REPLACE INTO TranscriptLineMap (TranscriptID, FirstLineID, LineCount, Addresses) "
                       "VALUES (:TranscriptID, :FirstLineID, :LineCount, :Addresses)");
    ins.Bind("TranscriptID", transcriptID);
    ins.Bind("FirstLineID", first);
    ins.Bind("LineCount", static_cast<long long>(count));
    // Parameter 4 is :Addresses. SQLITE_TRANSIENT makes SQLite copy the bytes before the local
    // vector goes away.
    sqlite3_bind_blob(ins.Handle(), 4, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    ins.Execute();
}

void RebuildLineMap(TDatabase &db)
{
    // One transcript's lines at a time, in line order from the table's key: a
    // case of 12 million lines held whole took 300 MB.
    db.Execute("DELETE FROM TranscriptLineMap");
    // Ordering by transcript keeps each transcript's lines together, so one flush per change of id
    // covers them.
    TStatement q(db, "SELECT TranscriptID, PageNum, LineNum FROM TranscriptLine ORDER BY TranscriptID, LineIndex");
    std::vector<int> pages;
    std::vector<int> lineNums;
    int transcriptID = 0;
    auto flush = [&] {
        if (!pages.empty())
            WriteLineMap(db, transcriptID, pages, lineNums);
        pages.clear();
        lineNums.clear();
    };
    while (q.Step()) {
        // The initial id 0 makes the first row flush nothing, since the vectors are still empty.
        if (q.Int(0) != transcriptID) {
            flush();
            transcriptID = q.Int(0);
        }
        pages.push_back(q.Int(1));
        lineNums.push_back(q.Int(2));
    }
    // Writes the last transcript, which no change of id flushed.
    flush();
}

} // namespace lintara
