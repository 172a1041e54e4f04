// The open case: the connection, the prepared queries, the case's dictionaries
// and cache, the case lock that serialises long changes between users, and the
// change counters that tell other users their lists are stale.
#pragma once

#include "store/UnitCode_Database.h"
#include "store/UnitComp_cvQuery.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lintara {

class TWordList;
struct TDBItemData;
class TTranscriptList;
class TNotifyLinkClient;
class TTranscriptDataCache;
class TTranscriptData;
class TStringNumberList;
class TIndexSearch;
class IStatusForm;
class TBatchTransaction;
struct TWriteActivity;

enum class TCaseLockKind {
    lkImportTranscripts = 0,
    lkDeleteTranscripts = 1,
    lkRebuildWordIndex = 2,
    lkDeleteWordIndex = 3,
    lkSynchronize = 4
};
const char *LockDescriptionOf(TCaseLockKind kind);

struct TCaseLockData {
    std::string AppInstanceID;
    std::string ComputerName;
    std::string LockDescription;
    std::string CreationTimeStamp;
};

// A fact highlight as the case stores it, with the line indexes the transcript window fills in.
struct TFactHighlight {
    int HighlightID = 0;
    int TranscriptID = 0;
    std::string CreationTimeStamp;
    int PageStart = 0, LineStart = 0, PageEnd = 0, LineEnd = 0;
    int FirstLineIndex = 0, LastLineIndex = -1;
    std::string FirstLineText; // the text of row FirstLineIndex
    bool TextLost = false;     // its text was not found when its transcript was updated
};

// One hit of a word, as the word-search pane lists it under a transcript.
struct THitItem {
    int LineNum = 0;
    int LineIndex = 0;
    int PageNum = 0;
    int LinePos = 0;
};

// A transcript under a word in the word-search pane, with the word's hits in it.
struct TWordHitTranscript {
    const TDBItemData *Transcript = nullptr; // the transcript list's entry
    std::vector<THitItem> Hits;
};

// The change counters that IncrementChangeCounters moves.
struct TChangeCounters {
    bool WordList = false;
    bool Transcripts = false;
};

class TDataModule_Lintara {
public:
    TDataModule_Lintara();
    virtual ~TDataModule_Lintara();
    TDataModule_Lintara(const TDataModule_Lintara &) = delete;
    TDataModule_Lintara &operator=(const TDataModule_Lintara &) = delete;

    // Lifecycle.
    bool OpenCase(const std::string &fileName);
    // Whether the file is a case that OpenCase can take, found without a
    // connection, so that a window can keep its open case when the answer is
    // no: a missing file, or one that is not a case database, is reported as
    // OpenCase reports it and gives false. A case that cannot be read at this
    // moment (another user is writing it) passes: OpenCase waits for it.
    static bool CheckCaseFile(const std::string &fileName);
    bool CreateCase(const std::string &fileName);
    void CloseCase();
    bool ConnectCase(const std::string &fileName, bool isNew);
    // A private copy held alone (the other case of a synchronisation), brought
    // up to the current schema; false after an error box.
    bool ConnectCaseExclusive(const std::string &fileName);
    // The file held alone and as it is, without reading it.
    void ConnectCaseExclusiveRaw(const std::string &fileName);
    bool IsCaseOpen() const { return m_conn.Connected(); }
    std::string GetCaseName() const;
    // The canonical path of the open file (stands in for the short 8.3 name).
    std::string GetShortCaseFileName() const;
    int CaseID() const { return m_caseID; }
    const std::string &CaseFileName() const { return m_caseFileName; }
    void SetCaseID(int caseID);
    void PrepareQueries();

    // Locking and sharing.
    bool LockCase(TCaseLockKind kind);
    void UnlockCase(TCaseLockKind kind);
    // The engine error number of the last failed attempt to insert the lock
    // row (read-only or locked), 0 after a success.
    int LastLockErrorNumber() const { return m_lockErrorNumber; }
    TCaseLockData ReadCaseLock();
    std::vector<TUserRosterData> GetUserRoster() const;
    int GetConnectedUserCount() const;
    bool IsComputerConnected(const std::string &computerName) const;
    bool IsCaseOpenInOtherInstance() const;
    // 999 when this instance has the case of that ID and path open; otherwise 0.
    int AnswerCaseOpenQuery(int caseID, const std::string &shortFileName) const;
    void IncrementChangeCounters(TChangeCounters counters);
    void DeleteOwnCaseLocks();
    bool SynchronizeCase(const std::string &fileName);

    // Utilities.
    TDatabase &Connection() { return m_conn; }
    std::unique_ptr<TcvQuery> NewQuery();
    std::unique_ptr<TcvQuery> NewReadOnlyQuery();
    void ExecSQL(const std::string &sql);
    void ExecSQLFmt(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
    int SelectInteger(const std::string &sql);
    int NewRandomID();
    bool ReloadLists();

    // An index pass records in the case that it is under way, and clears the
    // record in the transaction of its last write: a pass that was killed
    // leaves the index known to be incomplete.
    // The record is cleared only when every transcript in the case is indexed:
    // those there when the index was last known whole, and those that this
    // program's passes indexed since. A transcript another writer slipped in
    // meanwhile keeps the index incomplete.
    bool IsWordIndexIncomplete();
    void SetWordIndexIncomplete(bool incomplete);
    // An index pass names the transcripts it indexes; none means all of them.
    void NoteTranscriptsIndexed(const std::vector<int> &transcriptIDs);

    // Transcript records.
    bool LoadTranscript(TTranscriptData &data);
    void ReadTranscriptLines(TTranscriptData &data);
    // Without a batch the lines go into the caller's open transaction.
    void WriteTranscriptLines(TTranscriptData &data, IStatusForm *status, TBatchTransaction *batch = nullptr);
    void InsertTranscript(TTranscriptData &data, IStatusForm *status);
    void UpdateTranscriptRecord(TTranscriptData &data, IStatusForm *status);
    void DeleteTranscript(int transcriptID);
    std::string MakeUniqueTranscriptName(const std::string &name, int excludedID);
    bool RenameTranscript(int transcriptID, const std::string &name);
    bool CheckTranscriptExists(int transcriptID);
    bool IsTranscriptIDFree(int transcriptID);
    bool TranscriptHasHighlights(int transcriptID);
    // (name, ID) pairs of the transcripts with that signature, by ID.
    std::vector<std::pair<std::string, int>> FindTranscriptsBySignature(const std::string &signature);
    // (signature, ID) pairs, for synchronisation.
    std::vector<std::pair<std::string, int>> GetTranscriptSignatures();
    std::vector<std::pair<std::string, int>> GetDeletedTranscriptSignatures();

    // Highlight records.
    int AddHighlight(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd);
    void DeleteHighlight(int highlightID);
    // A highlight whose fact is still to be stored: written together with a note
    // naming this run and the fact store, so that a later session can tell a
    // sender that died before its fact was stored from one still at work.
    int AddPendingHighlight(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd,
                            const std::string &factStore);
    // The fact is stored (or the highlight deleted): the note goes.
    void SettleHighlight(int highlightID);
    // Pending highlights for the fact store whose sender is gone.
    std::vector<int> AbandonedHighlights(const std::string &factStore);
    // Gives highlights new page and line numbers (the fields PageStart to
    // LineEnd): their text moved in an updated transcript.
    void MoveHighlights(const std::vector<TFactHighlight> &highlights);
    // Marks the highlights whose text an update lost and clears the mark of
    // those it found again.
    void MarkHighlightsTextLost(const std::vector<int> &lost, const std::vector<int> &found);
    void DeleteTranscriptHighlights(int transcriptID);
    std::vector<TFactHighlight> ReadHighlights(int transcriptID);
    // Reads the transcript's highlights; the callback fills each one's first and last line index.
    void LoadHighlights(int transcriptID, const std::function<void(TFactHighlight &)> &setLineIndexes);
    bool IsLineHighlighted(int lineIndex) const;
    const std::vector<TFactHighlight> &HighlightList() const { return m_highlightList; }
    std::vector<int> GetHighlightIDs(int transcriptID);
    std::vector<int> GetDeletedHighlightIDs(int transcriptID);

    // The word-search pane's hit count of a word, and the context lines around a hit.
    int OnWordSearchGetHitCount(int wordID);
    std::string OnWordHitHint(int transcriptID, int lineIndex);
    // The word's hits grouped by transcript, in transcript ID and word position
    // order; transcripts missing from the transcript list are skipped.
    std::vector<TWordHitTranscript> OnWordSearchGetHits(int wordID);

    TWordList &WordList() { return *m_wordList; }
    TTranscriptDataCache &TranscriptCache() { return *m_transcriptCache; }
    // The case's search; made on first use by the search subsystem's factory.
    TIndexSearch &IndexSearch();
    TTranscriptList &TranscriptList() { return *m_transcriptList; }

    // The synchroniser registered at start-up, and the version-1 converter.
    using TSynchronizer = std::function<bool(TDataModule_Lintara &, const std::string &)>;
    static void RegisterSynchronizer(TSynchronizer synchronizer);
    using TVersion1Converter = std::function<bool(const std::string &fileName, int caseID)>;
    static void RegisterVersion1Converter(TVersion1Converter converter);

    // What the data module needs of the subsystems above it (the word index
    // and the search), registered by them at start-up so that the store does
    // not include them: RegisterIndexServices() and RegisterSearchServices().
    struct TIndexServices {
        std::function<void(TDataModule_Lintara &)> LoadDefaultIgnoreWords;
        std::function<void(TDataModule_Lintara &)> DeleteOrphanWords;
        std::function<void(TDataModule_Lintara &, IStatusForm &)> RebuildWordIndex;
    };
    struct TSearchServices {
        std::function<std::shared_ptr<TIndexSearch>(TTranscriptList &, TWordList &)> CreateIndexSearch;
        std::function<std::string(TDatabase &, int transcriptID, int lineIndex)> HitContextLines;
    };
    static void SetIndexServices(TIndexServices services);
    static void SetSearchServices(TSearchServices services);

protected:
    void HandleOpenError(const std::exception &e, bool isNew);
    // The reads of an open; a step that meets another user's long write waits
    // for it (with a progress window and Cancel) instead of failing.
    void ReadOpenedCase(bool isNew);
    bool WaitForOtherWriter(std::unique_ptr<IStatusForm> &status, TWriteActivity &activity);
    // Removes transcripts whose import stopped part-way, under the case lock.
    void RemoveIncompleteTranscripts();
    // Offers to rebuild a word index that an interrupted pass left incomplete.
    void OfferIncompleteIndexRebuild();
    // Takes the case lock, taking over a stale one, without a message.
    bool AcquireCaseLock(TCaseLockKind kind);
    bool TryAcquireCaseLock(TCaseLockKind kind);
    bool IsVersion1Case(int &caseID);
    // An older case is migrated, holding it alone for the while, and opened
    // shared again; one made by a newer version is refused.
    void BringCaseUpToDate();
    void InitCaseData();
    void ReadCaseData();
    // False when the lock row exists or the case is read-only
    // (LastLockErrorNumber says which); other failures raise.
    bool InsertCaseLock(TCaseLockKind kind);
    // Whether the holder of the lock row is gone (or is this same run).
    bool IsCaseLockStale(const TCaseLockData &lock) const;
    void DeleteCaseLock();
    // Deletes the lock row only while it is still the given holder's.
    void DeleteStaleCaseLock(const TCaseLockData &lock);
    void TranscriptListChanged();
    void AfterConnect();
    void AfterCaseCreated();
    void CloseConnection();
    void RemoveFromTranscriptCache(int transcriptID);

    TDatabase m_conn;
    int m_caseID = 0;
    std::string m_caseFileName;
    std::unique_ptr<TWordList> m_wordList;
    std::unique_ptr<TTranscriptList> m_transcriptList;
    std::unique_ptr<TNotifyLinkClient> m_transcriptListClient;
    std::unique_ptr<TTranscriptDataCache> m_transcriptCache;
    std::shared_ptr<TIndexSearch> m_indexSearch;
    std::unique_ptr<TStatement> m_queryWordHitCount;
    std::vector<TFactHighlight> m_highlightList;
    std::set<int> m_highlightedLines;
    int m_lockErrorNumber = 0;
    // The transcripts known to be indexed while this program's pass has the
    // index marked incomplete; none while it has not marked it.
    std::optional<std::set<int>> m_indexCovered;
};

// The program's one data module.
extern TDataModule_Lintara *DataModule_Lintara;
bool CreateDataModule();
void DestroyDataModule();

// Holds the case lock of a kind for a scope: unlocks (and so increments the
// counters) however the scope is left.
class TCaseLockGuard {
public:
    TCaseLockGuard(TDataModule_Lintara &dm, TCaseLockKind kind) : m_dm(dm), m_kind(kind), m_locked(dm.LockCase(kind)) {}
    ~TCaseLockGuard() noexcept(false);
    TCaseLockGuard(const TCaseLockGuard &) = delete;
    TCaseLockGuard &operator=(const TCaseLockGuard &) = delete;
    bool Locked() const { return m_locked; }

private:
    TDataModule_Lintara &m_dm;
    TCaseLockKind m_kind;
    bool m_locked;
};

} // namespace lintara
