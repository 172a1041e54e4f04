// The database engine: one case file is one SQLite database, opened shared or
// exclusive through the case-file lock protocol. Engine failures become
// EDatabaseError carrying the engine error number the rest of the program acts on.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lintara {

class TCaseFileLock;

// Engine error numbers.
namespace engine_error {
inline constexpr int DuplicateKey = 3022;
inline constexpr int OpenedExclusively = 3045;
inline constexpr int OpenedExclusively2 = 3356;
inline constexpr int ReadOnly = 3051;
inline constexpr int ReadOnly2 = 3073;
inline constexpr int RecordDeleted = 3167;
inline constexpr int Locked = 3186;
inline constexpr int Locked2 = 3218;
inline constexpr int Locked3 = 3260;
inline constexpr int RelatedRecords = 3200;
inline constexpr int RelatedRecordRequired = 3201;
inline constexpr int Other = -1;
} // namespace engine_error

class EDatabaseError : public Exception {
public:
    EDatabaseError(const std::string &message, int errorNumber) : Exception(message), m_errorNumber(errorNumber) {}
    const char *ClassName() const override { return "EDatabaseError"; }
    int ErrorNumber() const { return m_errorNumber; }

private:
    int m_errorNumber;
};

// The engine error number for an SQLite extended result code and message.
int MapEngineError(int extendedCode, const std::string &message);

enum class TConnectMode { Shared, Exclusive };

struct TUserRosterData {
    std::string ComputerName;
    std::string LoginName;
    bool Connected = false;
    std::string SuspectState;
};

using TValue = std::variant<std::monostate, long long, double, std::string>;

class TDatabase {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase &) = delete;
    TDatabase &operator=(const TDatabase &) = delete;

    // Opens the file (which must exist). Throws EDatabaseError; on failure the
    // connection stays closed and LastErrorNumber tells the engine number.
    void Open(const std::string &fileName, TConnectMode mode = TConnectMode::Shared);
    void Close();
    bool Connected() const { return m_db != nullptr; }
    const std::string &FileName() const { return m_fileName; }
    TConnectMode Mode() const { return m_mode; }
    sqlite3 *Handle() const { return m_db; }

    // Runs statements without parameters or rows (several may be separated by ';').
    void Execute(const std::string &sql);

    // The engine error number of the last failure on this connection; 0 when the
    // last operation succeeded.
    int LastErrorNumber() const { return m_lastError; }
    void SetLastErrorNumber(int n) { m_lastError = n; }
    // Records and throws the current SQLite error.
    [[noreturn]] void RaiseError(int code, const std::string &context = {});

    // Every write transaction first checks that the case's lock file is still
    // the one this connection locked; a removed or replaced one refuses it.
    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    long long LastInsertRowId() const;
    int Changes() const;

    // One row per user of the file; an empty list on failure.
    std::vector<TUserRosterData> UserRoster() const;

    // False once the lock file was removed or replaced under this connection.
    bool LockIntact() const;
    // Throws EDatabaseError (read-only) when the lock file is no longer intact.
    void CheckLockIntact();

    // Milliseconds that a write waits for another connection before failing as locked.
    void SetBusyTimeout(int ms);
    int BusyTimeout() const { return m_busyTimeout; }

private:
    sqlite3 *m_db = nullptr;
    std::string m_fileName;
    TConnectMode m_mode = TConnectMode::Shared;
    int m_lastError = 0;
    int m_busyTimeout = 5000;
    std::unique_ptr<TCaseFileLock> m_lock;
};

// A prepared statement with named parameters (":Name"), read forward-only.
class TStatement {
public:
    TStatement(TDatabase &db, const std::string &sql);
    ~TStatement();
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    // Parameter names may be given with or without the colon; an unknown name is ignored.
    void Bind(const std::string &name, const TValue &value);
    void Bind(const std::string &name, long long value) { Bind(name, TValue(value)); }
    void Bind(const std::string &name, int value) { Bind(name, TValue(static_cast<long long>(value))); }
    void Bind(const std::string &name, const std::string &value) { Bind(name, TValue(value)); }
    void Bind(const std::string &name, const char *value) { Bind(name, TValue(std::string(value))); }
    void BindIndex(int index, const TValue &value); // 1-based
    // For loops over many rows: no value is built on the way.
    void BindInt64(int index, long long value);
    void BindText(int index, std::string_view value);
    int ParamCount() const;
    std::string ParamName(int index) const; // 1-based, without the colon
    void ClearBindings();

    // Runs to completion (statements without rows).
    void Execute();
    // Next row: true while a row is there.
    bool Step();
    void Reset();

    int ColumnCount() const;
    std::string ColumnName(int i) const;
    bool IsNull(int i) const;
    long long Int64(int i) const;
    int Int(int i) const { return static_cast<int>(Int64(i)); }
    double Double(int i) const;
    std::string Text(int i) const;
    // The text without a copy; valid until the next step or reset.
    std::string_view TextView(int i) const;
    TValue Value(int i) const;

    sqlite3_stmt *Handle() const { return m_stmt; }
    TDatabase &Database() const { return m_db; }

private:
    TDatabase &m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_stepped = false;
};

// RAII transaction: rolls back unless committed.
class TTransaction {
public:
    explicit TTransaction(TDatabase &db);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    TDatabase &m_db;
    bool m_done = false;
};

// Holds one read transaction over many statements: outside a transaction each
// statement takes and drops the file's shared lock, with a look for a hot
// journal, which costs more than a short query itself. Inside a transaction
// already, it does nothing.
class TReadTransaction {
public:
    explicit TReadTransaction(TDatabase &db);
    ~TReadTransaction();
    TReadTransaction(const TReadTransaction &) = delete;
    TReadTransaction &operator=(const TReadTransaction &) = delete;

private:
    TDatabase &m_db;
    bool m_open = false;
};

// Writes rows in transactions of bounded size and age: few commits keep bulk
// loading fast; between two transactions the work pauses long enough for
// another user's open or write, whose busy handler polls every 100 ms, to get
// its turn. What was committed stays when the work stops.
// Turns the engine's key checks off for a write that cannot break a key, and
// back on at the end. Outside a transaction only: inside one the engine
// leaves the setting as it is, and the checks stay on.
class TForeignKeysOff {
public:
    explicit TForeignKeysOff(TDatabase &db);
    ~TForeignKeysOff();
    TForeignKeysOff(const TForeignKeysOff &) = delete;
    TForeignKeysOff &operator=(const TForeignKeysOff &) = delete;

private:
    TDatabase &m_db;
};

class TBatchTransaction {
public:
    static constexpr int kMaxRows = 1000000;
    static constexpr std::chrono::milliseconds kMaxAge{1500};
    static constexpr std::chrono::milliseconds kPause{120};

    explicit TBatchTransaction(TDatabase &db) : m_db(db) {}
    ~TBatchTransaction();
    TBatchTransaction(const TBatchTransaction &) = delete;
    TBatchTransaction &operator=(const TBatchTransaction &) = delete;

    // Runs after each commit.
    std::function<void()> OnCommit;
    bool Open() const { return m_open; }

    // Before each write.
    void Begin();
    // After each successful write of so many rows; commits when the
    // transaction is big or old.
    void Written(int rows = 1);
    void Commit();
    // After a failed write: the rows before it are kept, as far as the engine
    // still holds them; the failure itself is the caller's to report.
    void CommitAfterFailure() noexcept;

private:
    TDatabase &m_db;
    bool m_open = false;
    bool m_committed = false;
    int m_rows = 0;
    std::chrono::steady_clock::time_point m_started;
    std::chrono::steady_clock::time_point m_lastCommit;
};

// Compacts a file into a new file and checks the result; throws EDatabaseError,
// whose message is "MSysCompactError" when the new file is corrupt.
void CompactDatabase(const std::string &source, const std::string &dest);
// VACUUM INTO dest (missing or empty) straight through the engine, without the
// lock protocol: for a caller that holds source alone or owns it.
void VacuumInto(const std::string &source, const std::string &dest);
// The engine's file change counter (header bytes 24-27), which every committed
// write moves; -1 when the file cannot be read.
long long FileChangeCounter(const std::string &fileName);
// True when the compacted file is corrupt.
bool IsCompactCorrupt(const std::string &fileName);

// The current local time in the stored DateTime form ("YYYY-MM-DD HH:MM:SS").
std::string NowDateTimeText();

} // namespace lintara
