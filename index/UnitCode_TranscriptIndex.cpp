#include "index/UnitCode_TranscriptIndex.h"

#include "index/UnitCode_IgnoreWords.h"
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

#include "SchemaSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstring>
#include <limits>
#include <numeric>
#include <thread>

namespace lintara {

namespace {

std::function<void()> g_caseOptimizerCommand;
std::function<bool()> g_exportGesture;

const char *kDeleteWordIndexQuestion =
    "Are you sure you want to delete the word index for this case?\n\nWARNING:  Deleting the word index will greatly "
    "reduce the size of this case file, making easier to e-mail.  You will have to rebuild the word index in order to "
    "search the transcripts in this case.";
const char *kCannotOptimizeWarning =
    "Lintara is unable to compress this case file with the Case Optimizer utility because one or more other users are "
    "currently connected to this case.  You should manually run the Case Optimizer when no one is using this case "
    "file.";

// Fewer rows than this go into an empty WordIndex with its keys in place.
constexpr int kBulkLoadRows = 100000;

struct TTableKey {
    std::string Name;
    std::string SQL;
};

// The CREATE INDEX statements of a table in the case schema, as SQLite reads
// the schema file (built once, in memory).
std::vector<TTableKey> SchemaKeysOf(const std::string &table)
{
    static const std::vector<std::pair<std::string, TTableKey>> all = [] {
        std::vector<std::pair<std::string, TTableKey>> keys;
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
            sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(
                    db, "SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL", -1,
                    &st, nullptr) == SQLITE_OK) {
                auto text = [&](int column) {
                    const unsigned char *t = sqlite3_column_text(st, column);
                    return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
                };
                while (sqlite3_step(st) == SQLITE_ROW)
                    keys.push_back({text(0), {text(1), text(2)}});
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        // The schema is compiled in: failing to read it is a broken build.
        assert(!keys.empty() && "the compiled-in schema defines no keys");
        return keys;
    }();
    std::vector<TTableKey> keys;
    for (const auto &[owner, key] : all)
        if (SameTextAscii(owner, table))
            keys.push_back(key);
    return keys;
}

// A key statement that leaves an existing key alone.
std::string IfNotExists(const std::string &createIndex)
{
    for (const char *head : {"CREATE UNIQUE INDEX ", "CREATE INDEX "}) {
        const size_t n = std::strlen(head);
        if (createIndex.size() > n && SameTextAscii(createIndex.substr(0, n), head) &&
            !SameTextAscii(createIndex.substr(n, 14), "IF NOT EXISTS "))
            return createIndex.substr(0, n) + "IF NOT EXISTS " + createIndex.substr(n);
    }
    return createIndex;
}

std::vector<TTableKey> FileKeysOf(TDatabase &db, const std::string &table)
{
    std::vector<TTableKey> keys;
    TStatement q(db,
                 "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = :Table AND sql IS NOT NULL");
    q.Bind("Table", table);
    while (q.Step())
        keys.push_back({q.Text(0), q.Text(1)});
    return keys;
}

// Loading many rows into an empty WordIndex: its secondary keys are dropped
// and built once at the end. Kept row by row, the line key takes inserts all
// over its range and every batch commit rewrites most of its pages (2 million
// lines: 168 s, against 37 s with the key built at the end).
class TDeferredKeys {
public:
    // Every key the schema defines is built at the end, also one a crash left out.
    explicit TDeferredKeys(TDatabase &db) : m_db(db), m_keys(SchemaKeysOf("WordIndex"))
    {
        for (const TTableKey &key : m_keys)
            m_db.Execute("DROP INDEX IF EXISTS \"" + key.Name + "\"");
    }
    ~TDeferredKeys()
    {
        // Already failing or cancelled: a key that cannot be built now is
        // built by the next index update (RestoreWordIndexKeys).
        try {
            Restore();
        } catch (...) {
        }
    }
    TDeferredKeys(const TDeferredKeys &) = delete;
    TDeferredKeys &operator=(const TDeferredKeys &) = delete;

    void Restore()
    {
        while (!m_keys.empty()) {
            m_db.Execute(IfNotExists(m_keys.back().SQL));
            m_keys.pop_back();
        }
    }

private:
    TDatabase &m_db;
    std::vector<TTableKey> m_keys;
};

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
    std::vector<std::pair<int, std::string>> pending;
    batch.OnCommit = [&] {
        committed.insert(committed.end(), std::make_move_iterator(pending.begin()),
                         std::make_move_iterator(pending.end()));
        pending.clear();
    };
    const std::vector<TWordData> &items = list.ItemVector();
    try {
        size_t i = 0;
        while (i < items.size()) {
            const std::uint32_t wordNo = items[i].WordNo;
            size_t next = i + 1;
            while (next < items.size() && items[next].WordNo == wordNo)
                ++next;
            const std::string &text = list.Words(wordNo);
            int index = 0;
            int wordID;
            if (wordList.FindText(text, index)) {
                wordID = wordList.IDs(index);
            } else {
                batch.Begin();
                try {
                    insert.BindIndex(1, TValue(text));
                    insert.Execute();
                    wordID = static_cast<int>(conn.LastInsertRowId());
                    pending.emplace_back(wordID, text);
                    batch.Written();
                } catch (const EDatabaseError &e) {
                    // Another user entered the word since the list was loaded.
                    if (e.ErrorNumber() != engine_error::DuplicateKey)
                        throw;
                    wordID = wordList.LoadText(text);
                }
            }
            list.SetWordID(wordNo, wordID);
            status.StepBy(static_cast<int>(next - i));
            if (status.Cancelled()) {
                batch.Commit();
                Abort();
            }
            i = next;
        }
        batch.Commit();
    } catch (...) {
        batch.CommitAfterFailure();
        throw;
    }
}

// The index pass: one WordIndex row per occurrence whose word has an ID.
void StoreOccurrences(TDataModule_Lintara &dm, const TWordDataList &list, IStatusForm &status)
{
    TDatabase &conn = dm.Connection();
    const int count = list.Count();
    status.SetStatusText(FormatStr("Updating word index, %s entries", FormatNumberGrouped(count).c_str()));
    status.SetPosition(0);
    status.SetMax(count);
    std::unique_ptr<TDeferredKeys> deferredKeys;
    if (count >= kBulkLoadRows && dm.SelectInteger("SELECT Count(*) FROM (SELECT 1 FROM WordIndex LIMIT 1)") == 0)
        deferredKeys = std::make_unique<TDeferredKeys>(conn);
    else
        RestoreWordIndexKeys(conn);
    // Every row names a line this pass read and a word it just looked up or stored,
    // all under the case lock, which keeps other users from deleting either: the key
    // checks (a third of the insert time) cannot fail here.
    struct TKeyChecksOff {
        TDatabase &Db;
        explicit TKeyChecksOff(TDatabase &db) : Db(db) { Db.Execute("PRAGMA foreign_keys = OFF"); }
        ~TKeyChecksOff()
        {
            try {
                Db.Execute("PRAGMA foreign_keys = ON");
            } catch (...) {
            }
        }
    } keyChecksOff(conn);
    // Cases made before columns past 255 were kept hold LinePos in a byte.
    const long long maxLinePos = dm.SelectInteger("SELECT Count(*) FROM sqlite_master WHERE type = 'table' AND "
                                                  "name = 'WordIndex' AND sql LIKE '%LinePos BETWEEN 0 AND 255%'") > 0
                                     ? 255
                                     : std::numeric_limits<std::uint32_t>::max();
    TStatement insert(conn, "INSERT INTO WordIndex (WordID, TranscriptLineID, WordPos, LinePos) "
                            "VALUES (:WordID, :TranscriptLineID, :WordPos, :LinePos)");
    TBatchTransaction batch(conn);
    try {
        for (const TWordData &item : list.ItemVector()) {
            const int wordID = list.WordIDs(item.WordNo);
            if (wordID > 0) {
                batch.Begin();
                insert.BindIndex(1, TValue(static_cast<long long>(wordID)));
                insert.BindIndex(2, TValue(static_cast<long long>(item.TranscriptLineID)));
                insert.BindIndex(3, TValue(static_cast<long long>(item.WordPos)));
                insert.BindIndex(4, TValue(std::min(static_cast<long long>(item.LinePos), maxLinePos)));
                insert.Execute();
                batch.Written();
            }
            status.Step();
            if (status.Cancelled()) {
                batch.Commit();
                Abort();
            }
        }
        // The pass ends in one transaction with its last rows, its keys and the
        // record that it is no longer under way.
        batch.Begin();
        if (deferredKeys)
            deferredKeys->Restore();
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
    TAddWordsAtEnd(TWordList &wordList, std::vector<std::pair<int, std::string>> &words)
        : m_wordList(wordList), m_words(words)
    {}
    ~TAddWordsAtEnd()
    {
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

std::uint32_t TWordDataList::WordNoOf(std::string_view wordText)
{
    auto it = m_wordNos.find(wordText);
    if (it != m_wordNos.end())
        return it->second;
    auto wordNo = static_cast<std::uint32_t>(m_words.size());
    m_words.emplace_back(wordText);
    m_wordIDs.push_back(-1);
    m_wordNos.emplace(std::string(wordText), wordNo);
    m_sorted = false;
    return wordNo;
}

void TWordDataList::Add(std::uint32_t wordNo, int transcriptLineID, int wordPos, int linePos)
{
    TWordData d;
    d.WordNo = wordNo;
    d.TranscriptLineID = transcriptLineID;
    d.WordPos = wordPos;
    d.LinePos = static_cast<std::uint32_t>(std::max(linePos, 0));
    m_items.push_back(d);
    m_sorted = false;
}

void TWordDataList::Sort()
{
    if (m_sorted)
        return;
    // Renumber the words in word order, so the occurrences sort on integers.
    std::vector<std::uint32_t> order(m_words.size());
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
        int c = CompareTextAscii(m_words[a], m_words[b]);
        return c != 0 ? c < 0 : m_words[a] < m_words[b];
    });
    std::vector<std::uint32_t> rank(m_words.size());
    std::vector<std::string> words(m_words.size());
    std::vector<int> ids(m_words.size());
    for (std::uint32_t r = 0; r < order.size(); ++r) {
        rank[order[r]] = r;
        words[r] = std::move(m_words[order[r]]);
        ids[r] = m_wordIDs[order[r]];
    }
    m_words = std::move(words);
    m_wordIDs = std::move(ids);
    for (auto &entry : m_wordNos)
        entry.second = rank[entry.second];
    for (TWordData &d : m_items)
        d.WordNo = rank[d.WordNo];
    ++m_numbering;
    std::sort(m_items.begin(), m_items.end(), [](const TWordData &a, const TWordData &b) {
        if (a.WordNo != b.WordNo)
            return a.WordNo < b.WordNo;
        if (a.TranscriptLineID != b.TranscriptLineID)
            return a.TranscriptLineID < b.TranscriptLineID;
        return a.WordPos < b.WordPos;
    });
    m_sorted = true;
}

void TWordDataList::Clear()
{
    m_items.clear();
    m_words.clear();
    m_wordIDs.clear();
    m_wordNos.clear();
    m_sorted = true;
    ++m_numbering;
}

// ---------------------------------------------------------------------------

void TTranscriptIndexer::SetIgnoreWords(const std::vector<std::string> &words)
{
    m_ignoreWords.clear();
    for (const auto &w : words)
        m_ignoreWords.push_back(LowerCaseWord(w));
    std::sort(m_ignoreWords.begin(), m_ignoreWords.end());
    m_ignoreWords.erase(std::unique(m_ignoreWords.begin(), m_ignoreWords.end()), m_ignoreWords.end());
    m_seen.clear();
}

bool TTranscriptIndexer::IsIgnoredWord(const std::string &word) const
{
    if (std::binary_search(m_ignoreWords.begin(), m_ignoreWords.end(), word))
        return true;
    if (word.find('\'') == std::string::npos)
        return false;
    std::string bare = word;
    bare.erase(std::remove(bare.begin(), bare.end(), '\''), bare.end());
    return std::binary_search(m_ignoreWords.begin(), m_ignoreWords.end(), bare);
}

void TTranscriptIndexer::ExtractWords(std::string_view lineText, int transcriptLineID, int &wordCounter)
{
    if (m_seenNumbering != m_list.Numbering()) {
        m_seen.clear();
        m_seenNumbering = m_list.Numbering();
    }
    m_parser.SetText(lineText);
    int column = 0;
    while (m_parser.NextWord(m_word, column)) {
        std::uint32_t wordNo;
        auto it = m_seen.find(std::string_view(m_word));
        if (it != m_seen.end()) {
            wordNo = it->second;
        } else {
            wordNo = IsIgnoredWord(m_word) ? kIgnored : m_list.WordNoOf(Utf8Mid(m_word, 0, kMaxWordLength));
            m_seen.emplace(m_word, wordNo);
        }
        if (wordNo == kIgnored)
            continue;
        m_list.Add(wordNo, transcriptLineID, wordCounter, column);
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
    std::unique_ptr<IStatusForm> ownStatus;
    if (!status) {
        ownStatus = CreateStatusForm("Indexing Transcripts", false);
        status = ownStatus.get();
    }
    status->Show();
    status->SetStatusText("Preparing to index transcripts");
    status->SetPosition(0);
    // Recorded before the first write; the pass's last transaction clears it.
    dm.SetWordIndexIncomplete(true);
    RestoreWordIndexKeys(dm.Connection());
    const std::string filter = BuildTranscriptFilter(transcriptIDs);
    const int lineCount = dm.SelectInteger("SELECT Count(*) FROM TranscriptLine " + filter);
    status->SetMax(lineCount);

    TTranscriptIndexer indexer;
    indexer.SetIgnoreWords(LoadIgnoreWords(dm));

    status->SetStatusText("Extracting words from transcripts");
    {
        TStatement lines(dm.Connection(), "SELECT TranscriptLineID, LineText, TranscriptID FROM TranscriptLine " +
                                              filter + " ORDER BY TranscriptID, LineIndex");
        int wordCounter = 0;
        bool first = true;
        int transcriptID = 0;
        while (lines.Step()) {
            const int id = lines.Int(2);
            if (first || id != transcriptID) {
                first = false;
                transcriptID = id;
                wordCounter = 0;
            }
            indexer.ExtractWords(lines.Text(1), lines.Int(0), wordCounter);
            status->Step();
            if (status->Cancelled())
                Abort();
        }
    }
    StoreWordIndex(dm, indexer.WordDataList(), *status);
}

void StoreWordIndex(TDataModule_Lintara &dm, TWordDataList &list, IStatusForm &status)
{
    status.SetPosition(0);
    status.SetMax(list.Count());
    status.SetStatusText("Sorting word index");
    list.Sort();
    if (g_exportGesture && g_exportGesture())
        OfferWordListExport(list);

    status.SetStatusText("Loading existing word index");
    TWordList &wordList = dm.WordList();
    if (wordList.NeedsRefresh())
        wordList.Load();
    TNotifyUpdate hold(wordList.Notifier());
    std::vector<std::pair<int, std::string>> newWords;
    TAddWordsAtEnd addAtEnd(wordList, newWords);
    StoreWordList(dm, list, status, newWords);
    StoreOccurrences(dm, list, status);
}

void RestoreWordIndexKeys(TDatabase &db)
{
    std::vector<TTableKey> present = FileKeysOf(db, "WordIndex");
    for (const TTableKey &key : SchemaKeysOf("WordIndex")) {
        auto same = [&](const TTableKey &k) { return SameTextAscii(k.Name, key.Name); };
        if (std::none_of(present.begin(), present.end(), same))
            db.Execute(IfNotExists(key.SQL));
    }
}

void RebuildWordIndex(TDataModule_Lintara &dm, IStatusForm &status)
{
    status.Show();
    status.SetStatusText("Deleting existing word index");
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
    IndexTranscripts(dm, {}, &status);
}

void DeleteWordList(TDataModule_Lintara &dm)
{
    // The cascade removes the occurrences one by one (85 s for 7 million). With the
    // key checks off the engine drops both tables whole (2 s); removing every
    // occurrence before every word cannot break a key.
    TDatabase &db = dm.Connection();
    db.Execute("PRAGMA foreign_keys = OFF");
    try {
        dm.ExecSQL("Delete From WordIndex");
        dm.ExecSQL("Delete From WordList");
    } catch (...) {
        db.Execute("PRAGMA foreign_keys = ON");
        throw;
    }
    db.Execute("PRAGMA foreign_keys = ON");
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
    dm.WordList().Clear();
}

// ---------------------------------------------------------------------------

bool DeleteWordIndex(TDataModule_Lintara &dm)
{
    if (!dm.IsCaseOpen())
        return false;
    if (WarningBoxButtons(kDeleteWordIndexQuestion, TMsgButtons::YesNo, 0) != TMsgResult::Yes)
        return false;
    TCaseLockGuard lock(dm, TCaseLockKind::lkDeleteWordIndex);
    if (!lock.Locked())
        return false;
    DeleteWordList(dm);
    return true;
}

void DeleteWordIndexCommand(TDataModule_Lintara &dm)
{
    if (!DeleteWordIndex(dm))
        return;
    if (dm.GetConnectedUserCount() == 1) {
        if (g_caseOptimizerCommand)
            g_caseOptimizerCommand();
    } else {
        WarningBox(kCannotOptimizeWarning);
    }
}

void RegisterCaseOptimizerCommand(std::function<void()> command)
{
    g_caseOptimizerCommand = std::move(command);
}

// ---------------------------------------------------------------------------

void RegisterWordListExportGesture(std::function<bool()> isHeld)
{
    g_exportGesture = std::move(isHeld);
}

void SaveWordListExportFile(const std::string &fileName, const TWordDataList &list)
{
    std::vector<std::string> words;
    words.reserve(static_cast<size_t>(list.WordCount()));
    for (int i = 0; i < list.Count(); ++i)
        if (words.empty() || words.back() != list.WordText(i))
            words.push_back(list.WordText(i));
    SaveWordListFile(fileName, words);
}

void OfferWordListExport(const TWordDataList &list)
{
    if (!ConfirmYesNo("Would you like to save the word index to a text file?"))
        return;
    TFileDialogOptions options;
    options.Title = "Save Word List";
    options.FileName = "Lintara Word List.txt";
    options.Filter = "*.txt";
    options.DefaultExt = ".txt";
    options.InitialDir = GetDesktopFolder();
    options.Save = true;
    options.OverwritePrompt = true;
    std::vector<std::string> names = UI().PromptForFileName(options);
    if (!names.empty())
        SaveWordListExportFile(names.front(), list);
}

void RegisterIndexServices()
{
    TDataModule_Lintara::SetIndexServices({LoadDefaultIgnoreWords, DeleteOrphanWords, RebuildWordIndex});
}

} // namespace lintara
