/*
 * Collects every non-ignored word of the chosen transcript lines, sorts the occurrences into
 * WordIndex key order and writes WordList and WordIndex rows. IndexTranscripts reads lines in
 * line-id order through TTranscriptIndexer::ExtractWords into a TWordDataList. That list holds
 * occurrences in memory or, past its budget, hands sorted runs to TOccurrenceRuns and reads them
 * back merged. StoreWordIndex then calls Sort, which renumbers words in text order and so
 * invalidates the indexer's TTextNumbers cache. It then runs the word-list pass, which sets each
 * word's WordID, before the occurrence pass, which writes rows only for words with an ID.
 */
#include "index/UnitCode_TranscriptIndex.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_LineEdges.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_LineMap.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <numeric>
#include <thread>

namespace lintara {

namespace {

// Empty until RegisterSortedWordsHook sets it; StoreWordIndex calls it only when set.
TSortedWordsHook g_sortedWordsHook;

// Occurrences per INSERT statement: stepping the engine once per row is a
// good part of the index pass.
constexpr int kRowsPerInsert = 64;

// Parameters are numbered 1 to 4*rows in row order, which bind relies on when it starts row r at
// r*4; for rows = 2 the text ends in "VALUES (?, ?, ?, ?), (?, ?, ?, ?)".
std::string InsertOccurrencesSql(int rows)
{
    std::string sql = "INSERT INTO WordIndex (WordID, TranscriptLineID, WordPos, LinePos) VALUES ";
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
    return sql;
}

// The word-list pass: the WordID of every word, inserting the new ones.
// New words enter the in-memory word list once their rows are committed.
void StoreWordList(TDataModule_Lintara &dm, TWordDataList &list, IStatusForm &status,
                   std::vector<std::pair<int, std::string>> &committed)
{
    TDatabase &conn = dm.Connection();
    TWordList &wordList = dm.WordList();
    status.SetStatusText("Updating word list");
    TStatement insert(conn, "INSERT INTO WordList (WordText) VALUES (:WordText)");
    TBatchTransaction batch(conn);
    // Words inserted since the last commit. OnCommit moves them into committed, so only words
    // whose rows were committed reach the in-memory list through TAddWordsAtEnd.
    std::vector<std::pair<int, std::string>> pending;
    batch.OnCommit = [&] {
        committed.insert(committed.end(), std::make_move_iterator(pending.begin()),
                         std::make_move_iterator(pending.end()));
        pending.clear();
    };
    try {
        // Word numbers are walked in order, which after Sort is the folded text order. A number
        // with no occurrences gets no row and keeps WordID -1.
        for (std::uint32_t wordNo = 0; wordNo < static_cast<std::uint32_t>(list.WordCount()); ++wordNo) {
            const std::uint32_t occurrences = list.Occurrences(wordNo);
            if (occurrences == 0)
                continue;
            const std::string &text = list.Words(wordNo);
            int index = 0;
            int wordID;
            // A word already in the loaded list reuses its ID and writes nothing.
            if (wordList.FindText(text, index)) {
                wordID = wordList.IDs(index);
            } else {
                batch.Begin();
                try {
                    insert.BindIndex(1, TValue(text));
                    insert.Execute();
                    // The new row's ID is the WordID; the pair waits in pending until its batch
                    // commits.
                    wordID = static_cast<int>(conn.LastInsertRowId());
                    pending.emplace_back(wordID, text);
                    batch.Written();
                } catch (const EDatabaseError &e) {
                    // Another user entered the word since the list was loaded.
                    if (e.ErrorNumber() != engine_error::DuplicateKey)
                        throw;
                    // Takes the WordID of the row the other user stored.
                    wordID = wordList.LoadText(text);
                }
            }
            // Every word with occurrences leaves this point with an ID, whether found, inserted or
            // loaded; the occurrence pass writes only words whose ID is above 0.
            list.SetWordID(wordNo, wordID);
            // Stepping by the word's occurrence count makes the pass total list.Count(), the
            // maximum StoreWordIndex set; a word with 5 occurrences moves the bar by 5.
            status.StepBy(static_cast<int>(occurrences));
            if (status.Cancelled()) {
                // Committed before the abort so the words stored so far, and their pending
                // entries, are kept.
                batch.Commit();
                Abort();
            }
        }
        batch.Commit();
    } catch (...) {
        // Reached by any failure, the cancel's abort included, before the exception goes on.
        batch.CommitAfterFailure();
        throw;
    }
}

// The index pass: one WordIndex row per occurrence whose word has an ID.
void StoreOccurrences(TDataModule_Lintara &dm, TWordDataList &list, IStatusForm &status)
{
    TDatabase &conn = dm.Connection();
    // Counts spilled occurrences too, so the bar covers the merged stream.
    const int count = list.Count();
    status.SetStatusText(FormatStr("Updating word index, %s entries", FormatNumberGrouped(count).c_str()));
    status.SetPosition(0);
    status.SetMax(count);
    // Every row names a line this pass read and a word it just looked up or stored,
    // all under the case lock, which keeps other users from deleting either: the key
    // checks (a third of the insert time) cannot fail here.
    TForeignKeysOff keyChecksOff(conn);
    TBatchTransaction batch(conn);
    try {
        batch.Begin();
        // The 64-row statement serves full blocks; the one-row statement serves the remainder at
        // the end or on a cancel.
        TStatement insertMany(conn, InsertOccurrencesSql(kRowsPerInsert));
        TStatement insertOne(conn, InsertOccurrencesSql(1));
        std::vector<TWordData> rows;
        rows.reserve(kRowsPerInsert);
        // Binds one occurrence's four columns starting after parameter first, turning its word
        // number into the WordID set by the word-list pass.
        auto bind = [&](TStatement &insert, int first, const TWordData &row) {
            insert.BindInt64(first + 1, list.WordIDs(row.WordNo));
            insert.BindInt64(first + 2, row.TranscriptLineID);
            insert.BindInt64(first + 3, row.WordPos);
            insert.BindInt64(first + 4, row.LinePos);
        };
        auto flush = [&] {
            // For 130 kept occurrences, two full blocks go out as 64-row inserts inside the loop,
            // and the final flush writes the last 2 with the one-row statement. An empty rows
            // vector writes nothing.
            if (rows.size() == size_t(kRowsPerInsert)) {
                for (int r = 0; r < kRowsPerInsert; ++r)
                    bind(insertMany, r * 4, rows[size_t(r)]);
                batch.Begin();
                insertMany.Execute();
                batch.Written(kRowsPerInsert);
            } else {
                for (const TWordData &row : rows) {
                    bind(insertOne, 0, row);
                    batch.Begin();
                    insertOne.Execute();
                    batch.Written();
                }
            }
            rows.clear();
        };
        // Must follow Sort: Next then yields occurrences in key order, from memory or merged from
        // the runs.
        list.Rewind();
        TWordData item;
        while (list.Next(item)) {
            // An occurrence whose word has no ID is counted on the bar but not written.
            if (list.WordIDs(item.WordNo) > 0) {
                rows.push_back(item);
                if (rows.size() == size_t(kRowsPerInsert))
                    flush();
            }
            // Stepped for every occurrence read, written or not, so the bar ends at count.
            status.Step();
            if (status.Cancelled()) {
                flush();
                batch.Commit();
                Abort();
            }
        }
        // Writes the rows left over after the last full block.
        flush();
        // The pass ends in one transaction with its last rows and the record
        // that it is no longer under way.
        batch.Begin();
        dm.SetWordIndexIncomplete(false);
        batch.Commit();
    } catch (...) {
        batch.CommitAfterFailure();
        throw;
    }
}

// Enters committed new words into the word list in one bulk update.
class TAddWordsAtEnd {
public:
    // Keeps a reference to the caller's vector. The destructor runs when StoreWordIndex leaves,
    // after success or an exception, and adds whatever words were committed by then.
    TAddWordsAtEnd(TWordList &wordList, std::vector<std::pair<int, std::string>> &words)
        : m_wordList(wordList), m_words(words)
    {}
    ~TAddWordsAtEnd()
    {
        // No words: no update pair is opened on the list.
        if (m_words.empty())
            return;
        m_wordList.Data().BeginUpdate();
        for (auto &[id, text] : m_words)
            m_wordList.Add(id, text);
        m_wordList.Data().EndUpdate();
    }
    TAddWordsAtEnd(const TAddWordsAtEnd &) = delete;
    TAddWordsAtEnd &operator=(const TAddWordsAtEnd &) = delete;

private:
    TWordList &m_wordList;
    std::vector<std::pair<int, std::string>> &m_words;
};

} // namespace

// ---------------------------------------------------------------------------

TIndexMemory &IndexMemory()
{
    // Made at the first call and shared by every caller, so a test's settings reach every later
    // IndexTranscripts.
    static TIndexMemory memory;
    return memory;
}

// Each occurrence costs 20 bytes here, so the default 128 MB gives a limit of 6,710,886. A nonzero
// budget under 20 bytes still allows one occurrence, and 0 turns spilling off.
void TWordDataList::SetMemoryBudget(size_t budgetBytes, const std::string &tempFolder)
{
    // Each occurrence in memory costs its 16 bytes and 4 for its place in the order.
    m_limit = budgetBytes == 0 ? 0 : std::max<size_t>(budgetBytes / (sizeof(TWordData) + sizeof(std::uint32_t)), 1);
    m_tempFolder = tempFolder;
}

// New numbers are dense: the number is the count of words so far. The four word tables grow
// together, the ID at -1 and the count at 0. The transparent hash finds existing texts without
// building a string.
std::uint32_t TWordDataList::WordNoOf(std::string_view wordText)
{
    auto it = m_wordNos.find(wordText);
    if (it != m_wordNos.end())
        return it->second;
    auto wordNo = static_cast<std::uint32_t>(m_words.size());
    m_words.emplace_back(wordText);
    m_wordIDs.push_back(-1);
    m_counts.push_back(0);
    m_wordNos.emplace(std::string(wordText), wordNo);
    // A new number is not in text order, so the list needs sorting again.
    m_sorted = false;
    return wordNo;
}

// Spilling before the push means memory never holds more than m_limit occurrences. The counts and
// m_total include spilled occurrences, so Count and Occurrences cover every run. wordNo must come
// from WordNoOf.
void TWordDataList::Add(std::uint32_t wordNo, int transcriptLineID, int wordPos, int linePos)
{
    if (m_limit > 0) {
        if (m_items.size() == m_limit)
            SpillRun();
        // Grown to the limit at once: doubling would hold the old buffer and the new together.
        if (m_items.capacity() < m_limit)
            m_items.reserve(m_limit);
    }
    TWordData d;
    d.WordNo = wordNo;
    d.TranscriptLineID = transcriptLineID;
    d.WordPos = wordPos;
    // A negative column is stored as 0, since LinePos is unsigned.
    d.LinePos = static_cast<std::uint32_t>(std::max(linePos, 0));
    m_items.push_back(d);
    ++m_counts[wordNo];
    ++m_total;
    m_sorted = false;
}

// Word numbers sorted by the folded text comparison. Texts that compare equal there are ordered by
// their bytes, so the order is strict and the same at every spill and at Sort.
std::vector<std::uint32_t> TWordDataList::WordOrder() const
{
    std::vector<std::uint32_t> order(m_words.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        int c = CompareTextAscii(m_words[a], m_words[b]);
        return c != 0 ? c < 0 : m_words[a] < m_words[b];
    });
    return order;
}

// rank gives each word its place in text order, and start holds the prefix sums of occurrences per
// rank. Counts 2, 0, 3 give start 0, 2, 2, 5, so rank 2's occurrences fill positions 2 to 4.
// Placing items through next[rank]++ keeps extraction order within a word.
void TWordDataList::OrderItems(std::vector<std::uint32_t> &order) const
{
    // By word, keeping the order of extraction within each word (a counting
    // sort); a word whose occurrences did not come in line order is sorted.
    const std::vector<std::uint32_t> words = WordOrder();
    std::vector<std::uint32_t> rank(m_words.size());
    for (std::uint32_t r = 0; r < words.size(); ++r)
        rank[words[r]] = r;
    std::vector<size_t> start(m_words.size() + 1, 0);
    for (const TWordData &d : m_items)
        ++start[rank[d.WordNo] + 1];
    for (size_t w = 1; w < start.size(); ++w)
        start[w] += start[w - 1];
    order.resize(m_items.size());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < m_items.size(); ++i)
            order[next[rank[m_items[i].WordNo]]++] = static_cast<std::uint32_t>(i);
    }
    auto before = [this](std::uint32_t a, std::uint32_t b) {
        const TWordData &x = m_items[a], &y = m_items[b];
        if (x.TranscriptLineID != y.TranscriptLineID)
            return x.TranscriptLineID < y.TranscriptLineID;
        return x.WordPos < y.WordPos;
    };
    // Each word's slice is checked and sorted only when its lines did not come in order; reading
    // lines in id order usually leaves nothing to sort.
    for (size_t w = 0; w + 1 < start.size(); ++w) {
        auto first = order.begin() + static_cast<std::ptrdiff_t>(start[w]);
        auto last = order.begin() + static_cast<std::ptrdiff_t>(start[w + 1]);
        if (!std::is_sorted(first, last, before))
            std::sort(first, last, before);
    }
}

// The run file is made only at the first spill, so a pass within its budget never creates one.
// Clearing keeps m_items' capacity, and m_order keeps its buffer, for the next spill.
void TWordDataList::SpillRun()
{
    if (!m_runs)
        m_runs = std::make_unique<TOccurrenceRuns>(m_tempFolder);
    OrderItems(m_order);
    m_runs->Write(m_items, m_order);
    m_items.clear();
}

void TWordDataList::Sort()
{
    if (m_sorted)
        return;
    // With runs already written, the occurrences still in memory become the last run, so the merge
    // covers every occurrence.
    if (m_limit > 0 && RunCount() > 0 && !m_items.empty())
        SpillRun();
    // m_order[j] names the item that belongs at j. Setting m_order[j] = j marks a place done, so
    // later k skip it. For order 2, 0, 1 the items end as item 2, item 0, item 1, with item 0 held
    // until its cycle closes.
    if (m_limit > 0 && RunCount() == 0) {
        // Within the budget: the order as indexes, then the items moved into
        // it in place, a cycle at a time, with no second buffer.
        OrderItems(m_order);
        for (size_t k = 0; k < m_order.size(); ++k) {
            if (m_order[k] == k)
                continue;
            const TWordData held = m_items[k];
            size_t j = k;
            for (;;) {
                const size_t from = m_order[j];
                m_order[j] = static_cast<std::uint32_t>(j);
                if (from == k) {
                    m_items[j] = held;
                    break;
                }
                m_items[j] = m_items[from];
                j = from;
            }
        }
        m_order = {};
    }
    // Renumbers words so that number equals rank in text order. The tables are moved into rank
    // positions, and the moved-from strings go with the old m_words.
    std::vector<std::uint32_t> words = WordOrder();
    std::vector<std::uint32_t> rank(m_words.size());
    std::vector<std::string> texts(m_words.size());
    std::vector<int> ids(m_words.size());
    std::vector<std::uint32_t> counts(m_words.size());
    for (std::uint32_t r = 0; r < words.size(); ++r) {
        rank[words[r]] = r;
        texts[r] = std::move(m_words[words[r]]);
        ids[r] = m_wordIDs[words[r]];
        counts[r] = m_counts[words[r]];
    }
    words = {};
    m_words = std::move(texts);
    m_wordIDs = std::move(ids);
    m_counts = std::move(counts);
    for (auto &entry : m_wordNos)
        entry.second = rank[entry.second];
    // Within the budget, the items already in text order stay in order, since rank follows the
    // same order OrderItems used. With runs, m_items is empty here.
    for (TWordData &d : m_items)
        d.WordNo = rank[d.WordNo];
    // Tells TTranscriptIndexer that its cached word numbers are stale.
    ++m_numbering;
    if (RunCount() > 0) {
        m_order = {};
        // The merge maps each spilled old number through rank; rank rises with text order, so it
        // keeps the runs' order as StartMerge requires.
        m_runs->StartMerge(std::move(rank));
        m_sorted = true;
        return;
    }
    // Without a budget the counting sort copies into a second buffer, so two copies are held at
    // peak; the new numbers are already ranks.
    if (m_limit == 0) {
        // By word, keeping the order of extraction within each word (a counting
        // sort); a word whose occurrences did not come in line order is sorted.
        std::vector<size_t> start(m_words.size() + 1, 0);
        for (const TWordData &d : m_items)
            ++start[d.WordNo + 1];
        for (size_t w = 1; w < start.size(); ++w)
            start[w] += start[w - 1];
        std::vector<TWordData> sorted(m_items.size());
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (const TWordData &d : m_items)
            sorted[next[d.WordNo]++] = d;
        m_items = std::move(sorted);
        auto before = [](const TWordData &a, const TWordData &b) {
            if (a.TranscriptLineID != b.TranscriptLineID)
                return a.TranscriptLineID < b.TranscriptLineID;
            return a.WordPos < b.WordPos;
        };
        for (size_t w = 0; w + 1 < start.size(); ++w) {
            auto first = m_items.begin() + static_cast<std::ptrdiff_t>(start[w]);
            auto last = m_items.begin() + static_cast<std::ptrdiff_t>(start[w + 1]);
            if (!std::is_sorted(first, last, before))
                std::sort(first, last, before);
        }
    }
    m_sorted = true;
    m_next = 0;
}

void TWordDataList::Rewind()
{
    // Before Sort the runs are not being merged, so there is nothing to restart.
    if (RunCount() > 0 && m_sorted)
        m_runs->Restart();
    m_next = 0;
}

bool TWordDataList::Next(TWordData &item)
{
    // After Sort with runs, every occurrence is in a run, so only the merge is read.
    if (RunCount() > 0)
        return m_runs->Next(item);
    if (m_next >= m_items.size())
        return false;
    item = m_items[m_next++];
    return true;
}

void TWordDataList::Clear()
{
    m_items.clear();
    m_words.clear();
    m_wordIDs.clear();
    m_counts.clear();
    m_wordNos.clear();
    // Destroying the runs removes their file; the budget and folder stay for the next pass.
    m_runs.reset();
    // Assigning an empty vector frees its buffer, which clear() would keep.
    m_order = {};
    m_total = 0;
    m_next = 0;
    // An empty list counts as sorted.
    m_sorted = true;
    ++m_numbering;
}

// ---------------------------------------------------------------------------

std::uint64_t TTextNumbers::HashOf(std::string_view text)
{
    // FNV-1a: words are a few bytes long.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Slot counts are powers of two, so a mask replaces the modulo. Probing stops at the first unused
// slot, and Insert keeps at most half the slots used, so such a slot is always reached.
const std::uint32_t *TTextNumbers::Find(std::string_view text) const
{
    if (m_slots.empty())
        return nullptr;
    const std::uint64_t hash = HashOf(text);
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot &slot = m_slots[i];
        if (!slot.Used)
            return nullptr;
        if (slot.Hash == hash && slot.Length == text.size() &&
            std::memcmp(m_texts.data() + slot.Offset, text.data(), text.size()) == 0)
            return &slot.Number;
    }
}

// Growth keeps used slots at no more than half. At 1024 slots the 513th text gives (512+1)*2 =
// 1026 > 1024 and doubles the table to 2048, and the first Insert into an empty table makes 1024.
// The text's bytes go to the shared buffer, and the slot records its offset and length.
void TTextNumbers::Insert(std::string_view text, std::uint32_t number)
{
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    const std::uint64_t hash = HashOf(text);
    const size_t mask = m_slots.size() - 1;
    size_t i = hash & mask;
    while (m_slots[i].Used)
        i = (i + 1) & mask;
    m_slots[i] = {hash, static_cast<std::uint32_t>(m_texts.size()), static_cast<std::uint32_t>(text.size()), number,
                  true};
    m_texts.append(text);
    ++m_count;
}

// Rehashes from the stored hashes; m_texts is untouched, so offsets stay valid.
void TTextNumbers::Grow()
{
    std::vector<TSlot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 1024 : old.size() * 2, TSlot{});
    const size_t mask = m_slots.size() - 1;
    for (const TSlot &slot : old) {
        if (!slot.Used)
            continue;
        size_t i = slot.Hash & mask;
        while (m_slots[i].Used)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void TTextNumbers::Clear()
{
    // The slots are freed, so the next Insert starts again at 1024.
    m_slots.clear();
    m_texts.clear();
    m_count = 0;
}

void TTranscriptIndexer::SetIgnoreWords(const std::vector<std::string> &words)
{
    m_ignoreWords = TIgnoreList(words);
    // Cached entries record ignore decisions made under the old list.
    m_seen.Clear();
}

void TTranscriptIndexer::ExtractWords(std::string_view lineText, int transcriptLineID, int &wordCounter)
{
    // m_seen holds numbers from the list's current numbering, so a Sort or Clear since the last
    // line empties it.
    if (m_seenNumbering != m_list.Numbering()) {
        m_seen.Clear();
        m_seenNumbering = m_list.Numbering();
    }
    m_parser.SetText(lineText);
    m_lastEdges = 0;
    bool indexed = false;
    int column = 0;
    while (m_parser.NextWord(m_word, column)) {
        std::uint32_t wordNo;
        if (const std::uint32_t *seen = m_seen.Find(m_word)) {
            wordNo = *seen;
        } else {
            // The cache key is the uncut word, so two long words sharing their first 30 characters
            // each get one entry with the same word number.
            wordNo = IsIgnoredWord(m_word) ? kIgnored : m_list.WordNoOf(Utf8Mid(m_word, 0, kMaxWordLength));
            m_seen.Insert(m_word, wordNo);
        }
        if (wordNo == kIgnored) {
            // An ignored word before any indexed word sets both bits, and one after an indexed
            // word sets only kIgnoredAtEnd. For "uh hello um": "uh" sets both, "hello" clears
            // kIgnoredAtEnd, and "um" sets it again. A line with no words ends at 0.
            m_lastEdges |= indexed ? kIgnoredAtEnd : kIgnoredAtStart | kIgnoredAtEnd;
            continue;
        }
        // An ignored word before this one is not after the line's last indexed word.
        m_lastEdges &= static_cast<std::uint8_t>(~kIgnoredAtEnd);
        indexed = true;
        m_list.Add(wordNo, transcriptLineID, wordCounter, column);
        // The counter runs across a transcript's lines, so WordPos numbers words within the
        // transcript.
        ++wordCounter;
    }
}

// ---------------------------------------------------------------------------

std::string BuildTranscriptFilter(const std::vector<int> &transcriptIDs)
{
    if (transcriptIDs.empty())
        return {};
    if (transcriptIDs.size() == 1)
        return "WHERE TranscriptID = " + std::to_string(transcriptIDs[0]);
    std::string filter = "WHERE TranscriptID In (";
    for (size_t i = 0; i < transcriptIDs.size(); ++i) {
        if (i > 0)
            filter += ", ";
        filter += std::to_string(transcriptIDs[i]);
    }
    return filter + ")";
}

void IndexTranscripts(TDataModule_Lintara &dm, const std::vector<int> &transcriptIDs, IStatusForm *status)
{
    // Owns the status form made here until return; a caller's form is not owned.
    std::unique_ptr<IStatusForm> ownStatus;
    if (!status) {
        ownStatus = CreateStatusForm("Indexing Transcripts", false);
        status = ownStatus.get();
    }
    status->Show();
    status->SetStatusText("Preparing to index transcripts");
    status->SetPosition(0);
    const std::string filter = BuildTranscriptFilter(transcriptIDs);
    // Counted with the same filter as the lines read, so the bar ends at its maximum.
    const int lineCount = dm.SelectInteger("SELECT Count(*) FROM TranscriptLine " + filter);
    status->SetMax(lineCount);

    TTranscriptIndexer indexer;
    indexer.SetIgnoreWords(LoadIgnoreWords(dm));
    // Set before the first Add, as SetMemoryBudget requires.
    indexer.WordDataList().SetMemoryBudget(IndexMemory().BudgetBytes, IndexMemory().TempFolder);

    status->SetStatusText("Extracting words from transcripts");
    std::vector<std::pair<int, TLineEdges>> runEdges;
    {
        // Transcripts in the order their lines were written, a run of line ids
        // read in id order: the occurrences of each word then come out in key
        // order, and the sort has little left to do.
        TDatabase &db = dm.Connection();
        struct TSource {
            int TranscriptID = 0;
            long long FirstLineID = 0;
            long long LineCount = 0; // 0: lines not in one run
        };
        std::vector<TSource> sources;
        {
            std::vector<int> ids = transcriptIDs;
            if (ids.empty()) {
                TStatement all(db, "SELECT TranscriptID FROM Transcript");
                while (all.Step())
                    ids.push_back(all.Int(0));
            }
            std::sort(ids.begin(), ids.end());
            // Sorting and dropping duplicates reads each transcript once.
            ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
            TLineMap map(db);
            TStatement firstLine(db, "SELECT Min(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = :ID");
            for (int id : ids) {
                // Lines in one run of the line map are read by id range. Otherwise only the
                // transcript's first line id is taken, for ordering, and a transcript with no
                // lines gets no source, so its edges are neither written nor deleted.
                if (const TLineMap::TRun *run = map.RunOfTranscript(id)) {
                    sources.push_back({id, run->FirstLineID, run->LineCount});
                    continue;
                }
                firstLine.Bind("ID", id);
                if (firstLine.Step() && !firstLine.IsNull(0))
                    sources.push_back({id, firstLine.Int64(0), 0});
                firstLine.Reset();
            }
            // By first line id, so lines come in id order across transcripts and each word's
            // occurrences arrive in key order.
            std::sort(sources.begin(), sources.end(),
                      [](const TSource &a, const TSource &b) { return a.FirstLineID < b.FirstLineID; });
        }
        TStatement runLines(db, "SELECT TranscriptLineID, LineText FROM TranscriptLine WHERE TranscriptLineID "
                                "BETWEEN :First AND :Last ORDER BY TranscriptLineID");
        TStatement transcriptLines(db, "SELECT TranscriptLineID, LineText FROM TranscriptLine WHERE TranscriptID = "
                                       ":ID ORDER BY LineIndex");
        for (const TSource &source : sources) {
            TStatement &lines = source.LineCount > 0 ? runLines : transcriptLines;
            if (source.LineCount > 0) {
                lines.BindInt64(1, source.FirstLineID);
                lines.BindInt64(2, source.FirstLineID + source.LineCount - 1);
            } else {
                lines.BindInt64(1, source.TranscriptID);
            }
            // WordPos starts again at 0 for each transcript.
            int wordCounter = 0;
            // Where each line of a run holds ignored words; a line not read has them everywhere.
            std::vector<std::uint8_t> flags(static_cast<size_t>(source.LineCount), kIgnoredAtStart | kIgnoredAtEnd);
            while (lines.Step()) {
                indexer.ExtractWords(lines.TextView(1), lines.Int(0), wordCounter);
                if (source.LineCount > 0)
                    flags[static_cast<size_t>(lines.Int64(0) - source.FirstLineID)] = indexer.LastLineEdges();
                status->Step();
                if (status->Cancelled())
                    Abort();
            }
            lines.Reset();
            runEdges.emplace_back(source.TranscriptID, TLineEdges::Pack(source.FirstLineID, flags));
        }
    }
    // Nothing is written before the words are extracted (and spilled): a
    // failure until here leaves the case as it was. Recorded before the first
    // write; the pass's last transaction clears it.
    dm.SetWordIndexIncomplete(true);
    dm.NoteTranscriptsIndexed(transcriptIDs);
    {
        // With the postings, for the same lines and the same ignore list.
        TDatabase &db = dm.Connection();
        // Joins a caller's transaction when one is open, otherwise uses its own.
        std::unique_ptr<TTransaction> tr;
        if (!db.InTransaction())
            tr = std::make_unique<TTransaction>(db);
        // A transcript whose packed edges cover no lines has its stored edges deleted rather than
        // written.
        for (const auto &[transcriptID, edges] : runEdges)
            if (edges.LineCount == 0)
                DeleteLineEdges(db, transcriptID);
            else
                WriteLineEdges(db, transcriptID, edges);
        if (tr)
            tr->Commit();
    }
    StoreWordIndex(dm, indexer.WordDataList(), *status);
}

// Sort must come first: the word-list pass walks word numbers in text order, and the occurrence
// pass reads the sorted stream.
void StoreWordIndex(TDataModule_Lintara &dm, TWordDataList &list, IStatusForm &status)
{
    status.SetPosition(0);
    status.SetMax(list.Count());
    status.SetStatusText("Sorting word index");
    list.Sort();
    if (g_sortedWordsHook)
        g_sortedWordsHook(list, dm.CaseFileName());

    status.SetStatusText("Loading existing word index");
    TWordList &wordList = dm.WordList();
    // Refreshed so FindText sees words other users stored, leaving fewer inserts to hit
    // DuplicateKey.
    if (wordList.NeedsRefresh())
        wordList.Load();
    TNotifyUpdate hold(wordList.Notifier());
    std::vector<std::pair<int, std::string>> newWords;
    // Declared after hold and after newWords, so it runs first on exit: the committed words are
    // added while notifications are still held and while newWords still exists.
    TAddWordsAtEnd addAtEnd(wordList, newWords);
    // The word-list pass sets the WordIDs that the occurrence pass needs.
    StoreWordList(dm, list, status, newWords);
    StoreOccurrences(dm, list, status);
}

void DeleteTranscriptWordIndex(TDatabase &db, int transcriptID)
{
    // The statement of the schema's trigger on deleting a transcript.
    TStatement del(db, "DELETE FROM WordIndex WHERE WordID IN (SELECT WordID FROM WordList) "
                       "AND TranscriptLineID BETWEEN "
                       "(SELECT Min(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = :TranscriptID) AND "
                       "(SELECT Max(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = :TranscriptID) "
                       "AND TranscriptLineID IN "
                       "(SELECT TranscriptLineID FROM TranscriptLine WHERE TranscriptID = :TranscriptID)");
    // A transcript with no lines has no Min or Max, so the BETWEEN matches nothing and no rows go.
    del.Bind("TranscriptID", transcriptID);
    del.Execute();
    // Its line edges go too, so none outlive the occurrences they describe.
    DeleteLineEdges(db, transcriptID);
}

void RebuildWordIndex(TDataModule_Lintara &dm, IStatusForm &status)
{
    status.Show();
    status.SetStatusText("Deleting existing word index");
    // Marked before anything is deleted, so a failure at any later step leaves the case recorded
    // as incomplete; the occurrence pass's last transaction clears it.
    dm.SetWordIndexIncomplete(true);
    DeleteWordList(dm);
    {
        // A case from before the line map gets it here, as does one whose lines
        // were written interleaved with another user's.
        TDatabase &db = dm.Connection();
        std::unique_ptr<TTransaction> tr;
        if (!db.InTransaction())
            tr = std::make_unique<TTransaction>(db);
        RebuildLineMap(db);
        if (tr)
            tr->Commit();
    }
    // An empty list means every transcript.
    IndexTranscripts(dm, {}, &status);
}

void DeleteWordList(TDataModule_Lintara &dm)
{
    // The cascade removes the occurrences one by one (85 s for 7 million). With the
    // key checks off the engine drops both tables whole (2 s); removing every
    // occurrence before every word cannot break a key.
    TDatabase &db = dm.Connection();
    // Key checks are restored on both the success path and the failure path.
    db.Execute("PRAGMA foreign_keys = OFF");
    try {
        dm.ExecSQL("Delete From WordIndex");
        dm.ExecSQL("Delete From WordList");
        DeleteLineEdges(db);
    } catch (...) {
        db.Execute("PRAGMA foreign_keys = ON");
        throw;
    }
    db.Execute("PRAGMA foreign_keys = ON");
    // Panes are told and the in-memory list is emptied only once both deletes have succeeded.
    NotifyTaskPanes(UM_WORDLISTCHANGED);
    dm.WordList().Clear();
}

void DeleteOrphanWords(TDataModule_Lintara &dm)
{
    // Same rows as "Not In (Select Distinct WordID From WordIndex)", but one
    // key look-up per word instead of a pass over every occurrence.
    dm.ExecSQL("Delete From WordList Where Not Exists "
               "(Select 1 From WordIndex Where WordIndex.WordID = WordList.WordID)");
    NotifyTaskPanes(UM_WORDLISTCHANGED);
    // Emptied so the in-memory list holds none of the deleted words.
    dm.WordList().Clear();
}

// ---------------------------------------------------------------------------

void RegisterSortedWordsHook(TSortedWordsHook hook)
{
    // Registering an empty hook turns the call off, since StoreWordIndex tests it.
    g_sortedWordsHook = std::move(hook);
}

void SaveWordListExportFile(const std::string &fileName, const TWordDataList &list, const std::string &caseFile)
{
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(list.WordCount()));
    // Words come in word-number order, which after Sort is the folded text order; numbers with no
    // occurrences are left out.
    for (std::uint32_t wordNo = 0; wordNo < static_cast<std::uint32_t>(list.WordCount()); ++wordNo)
        if (list.Occurrences(wordNo) > 0)
            words.push_back(list.Words(wordNo));
    SaveWordListFile(fileName, words, caseFile);
}

void RegisterIndexServices()
{
    // Hands over the ignore-list loader, the orphan clean-up and the rebuild as functions, so the
    // data module calls them without depending on this code.
    TDataModule_Lintara::SetIndexServices({LoadDefaultIgnoreWords, DeleteOrphanWords, RebuildWordIndex});
}

} // namespace lintara
