/*
 * Opens and uses case files through SQLite, with every connection tied to a TCaseFileLock.
 * TDatabase::Open acquires the lock, checks that the folder and the file can be written, and only
 * then opens the engine handle; it owns both until Close. Engine failures go through RaiseError,
 * which turns the extended code into an engine_error number with MapEngineError and throws
 * EDatabaseError with text from FriendlyMessage. TStatement prepares on an open TDatabase and
 * reports through it, and both it and TDatabase::Execute retry a write that met another user's
 * commit outside a transaction. The transaction helpers are RAII wrappers over BeginTrans,
 * CommitTrans, RollbackTrans or Execute, and the free functions compact, copy and inspect files
 * directly.
 */
#include "store/UnitCode_Database.h"

#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace lintara {

// Full extended codes are tested first, because the constraint kinds share one primary code; a
// constraint kind not listed here finds no case in the second switch and becomes Other. The second
// switch masks to the primary code, so any extended busy code maps to Locked2 like plain
// SQLITE_BUSY, and SQLITE_OK gives 0.
int MapEngineError(int code, const std::string &message)
{
    (void)message;
    switch (code) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return engine_error::DuplicateKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return engine_error::RelatedRecordRequired;
    }
    switch (code & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return engine_error::ReadOnly;
    case SQLITE_BUSY:
        return engine_error::Locked2;
    case SQLITE_LOCKED:
        return engine_error::Locked3;
    case SQLITE_OK:
        return 0;
    }
    return engine_error::Other;
}

namespace {

// A statement of the connection that is part-way through its rows keeps the
// read lock: waiting for a writer then would only wait for ourselves.
bool OtherStatementActive(sqlite3 *db, sqlite3_stmt *self)
{
    // sqlite3_next_stmt walks every statement prepared on the connection, and sqlite3_stmt_busy is
    // true for one that was stepped but has neither finished nor been reset. Passing nullptr as
    // self counts every busy statement.
    for (sqlite3_stmt *st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
        if (st != self && sqlite3_stmt_busy(st))
            return true;
    return false;
}

// Masks to the primary code, so extended kinds of these errors get the same wording; any other
// code returns the engine's text unchanged.
std::string FriendlyMessage(int code, const std::string &message)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return "The file is not a Lintara case file, or it is damaged (" + message + ").";
    case SQLITE_CORRUPT:
        return "The case file is damaged (" + message + ").";
    case SQLITE_FULL:
        return "The disk is full (" + message + ").";
    case SQLITE_BUSY:
        return "The case file is locked by another user (" + message + ").";
    }
    return message;
}

} // namespace

TDatabase::TDatabase() = default;

// Releases the engine handle and the case-file lock together.
TDatabase::~TDatabase()
{
    Close();
}

void TDatabase::RaiseError(int code, const std::string &context)
{
    // The message is taken before the code is replaced. With an open handle, the connection's
    // extended code replaces the one passed in, so a caller that holds only the primary code from
    // sqlite3_exec still maps the extended one.
    std::string msg = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    if (m_db)
        code = sqlite3_extended_errcode(m_db);
    m_lastError = MapEngineError(code, msg);
    // The statement text stays out of the message: users read it.
    (void)context;
    std::string text = FriendlyMessage(code, msg);
    throw EDatabaseError(text, m_lastError);
}

void TDatabase::Open(const std::string &fileName, TConnectMode mode)
{
    // Any earlier connection and its lock are released first. m_fileName and m_mode are set even
    // when a later step throws, so UserRoster and error texts still name this file after a failed
    // open.
    Close();
    m_lastError = 0;
    m_fileName = fileName;
    m_mode = mode;
    std::error_code ec;
    // The error_code overload does not throw; a file whose existence cannot be checked is reported
    // as missing.
    if (!std::filesystem::exists(fileName, ec)) {
        m_lastError = engine_error::Other;
        throw EDatabaseError("Could not find file '" + fileName + "'.", m_lastError);
    }
    m_lock = std::make_unique<TCaseFileLock>();
    // The second argument asks for exclusive use. Every failing result below drops the lock
    // object, so a failed Open leaves no lock held.
    auto r = m_lock->Acquire(fileName, mode == TConnectMode::Exclusive);
    if (r == TCaseFileLock::TResult::InUse) {
        m_lock.reset();
        m_lastError = engine_error::OpenedExclusively;
        throw EDatabaseError(mode == TConnectMode::Exclusive
                                 ? "Could not use '" + fileName + "'; file already in use."
                                 : "The file '" + fileName + "' is opened exclusively by another user.",
                             m_lastError);
    }
    if (r == TCaseFileLock::TResult::ReadOnly) {
        // Without the lock file this user could change the case unseen by the
        // others: the case is read-only for it.
        m_lock.reset();
        m_lastError = engine_error::ReadOnly2;
        throw EDatabaseError(LockFileUnwritableMessage(fileName), m_lastError);
    }
    if (r == TCaseFileLock::TResult::SecondName) {
        m_lock.reset();
        m_lastError = engine_error::Other;
        throw EDatabaseError(SecondNameMessage(fileName), m_lastError);
    }
    if (r == TCaseFileLock::TResult::Failed) {
        // The errno is read before reset, because it lives in the lock object.
        int err = m_lock->LastErrno();
        m_lock.reset();
        m_lastError = engine_error::Other;
        throw EDatabaseError("The case file cannot be locked (" + std::string(std::strerror(err)) + ").", m_lastError);
    }
    // The engine writes its journal beside the file: a folder this user cannot
    // write would let the case open and then fail at the first change.
    std::string folder = std::filesystem::path(TCaseFileLock::LockFileName(fileName)).parent_path().string();
    // A bare file name has an empty parent path, which means the current folder. Creating the
    // journal needs both write and search permission on the folder.
    if (access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) {
        m_lock.reset();
        m_lastError = engine_error::ReadOnly2;
        throw EDatabaseError("The folder '" + folder + "' cannot be written by this user.", m_lastError);
    }

    // A file marked read-only (no write permission bits) stays read-only even for
    // a user whom the system would let write it.
    struct stat st;
    // Either this user may not write the file, or the file has no write bit at all; in both cases
    // the engine is opened read-only.
    bool readOnly = access(fileName.c_str(), W_OK) != 0 ||
                    (stat(fileName.c_str(), &st) == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0);
    sqlite3 *db = nullptr;
    // SQLITE_OPEN_CREATE is absent, so the engine never creates a file here. NOMUTEX drops
    // SQLite's per-connection mutex, so one TDatabase must not be used from two threads at once.
    int rc = sqlite3_open_v2(fileName.c_str(), &db,
                             (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed sqlite3_open_v2 can still hand back a handle, which must be read for the
        // message and then closed; sqlite3_close(nullptr) does nothing.
        std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        m_lock.reset();
        m_lastError = MapEngineError(ext, msg);
        throw EDatabaseError(FriendlyMessage(ext, msg), m_lastError);
    }
    m_db = db;
    // Extended codes let MapEngineError tell the primary-key, unique and foreign-key constraint
    // kinds apart.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, m_busyTimeout);
    // Bulk writes (lines, the word index) touch many pages; with the default 2 MB
    // cache they spill to the file mid-transaction and journal every page twice.
    sqlite3_exec(m_db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    char *err = nullptr;
    if (sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        // A file that is not a database fails on its first read; report it here.
        try {
            // RaiseError always throws; the catch closes the handle and drops the lock before
            // rethrowing, so the connection stays closed with m_lastError set.
            RaiseError(sqlite3_errcode(m_db));
        } catch (...) {
            sqlite3_close(m_db);
            m_db = nullptr;
            m_lock.reset();
            throw;
        }
    }
}

void TDatabase::Close()
{
    if (m_db) {
        // sqlite3_close_v2 defers freeing the handle until the connection's remaining statements
        // are finalized, so a TStatement that outlives Close does not block it.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_lock.reset();
}

void TDatabase::Execute(const std::string &sql)
{
    if (!m_db)
        throw EDatabaseError("The case is not open.", engine_error::Other);
    // Taken before the run. A retry happens only when no transaction was open before or after the
    // failed attempt, so BEGIN IMMEDIATE that met a busy file is retried every 10 ms for up to
    // m_busyTimeout ms, while a busy COMMIT inside a transaction is not.
    const bool autocommit = sqlite3_get_autocommit(m_db);
    char *err = nullptr;
    int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
    // sqlite3_free(nullptr) is a no-op, so this is correct whether or not an error text was
    // produced.
    sqlite3_free(err);
    // As in TStatement::Step: a write outside a transaction that met another user's
    // commit is started again after a pause.
    auto start = std::chrono::steady_clock::now();
    while ((rc & 0xFF) == SQLITE_BUSY && autocommit && sqlite3_get_autocommit(m_db) &&
           !OtherStatementActive(m_db, nullptr) &&
           std::chrono::steady_clock::now() - start < std::chrono::milliseconds(m_busyTimeout)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        err = nullptr;
        rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err);
        sqlite3_free(err);
    }
    if (rc != SQLITE_OK)
        RaiseError(rc, sql);
    // Success clears the last error, so LastErrorNumber reports only the latest call.
    m_lastError = 0;
}

void TDatabase::CheckLockIntact()
{
    // A closed connection has no lock and counts as intact.
    if (!m_lock || m_lock->Intact())
        return;
    m_lastError = engine_error::ReadOnly2;
    throw EDatabaseError("The lock file '" + TCaseFileLock::LockFileName(m_fileName) +
                             "' was removed or replaced while the case was open, so other users can no longer see "
                             "this change. Nothing more is written: close the case and open it again.",
                         m_lastError);
}

bool TDatabase::LockIntact() const
{
    return !m_lock || m_lock->Intact();
}

void TDatabase::BeginTrans()
{
    CheckLockIntact();
    // IMMEDIATE takes the write lock at once, so a conflict with another writer shows up here,
    // where Execute can retry, rather than at the first write inside the transaction.
    Execute("BEGIN IMMEDIATE");
}

void TDatabase::CommitTrans()
{
    try {
        // With the lock file gone, the open transaction is rolled back before the error is
        // rethrown, so none of its changes reach the file.
        CheckLockIntact();
    } catch (...) {
        RollbackTrans();
        throw;
    }
    Execute("COMMIT");
}

void TDatabase::RollbackTrans()
{
    // Autocommit off means a transaction is open. Otherwise this does nothing, so calling it twice
    // or with no transaction is harmless; a failing ROLLBACK is ignored.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool TDatabase::InTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

long long TDatabase::LastInsertRowId() const
{
    // Both accessors give 0 on a closed connection instead of touching a null handle.
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int TDatabase::Changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

void TDatabase::SetBusyTimeout(int ms)
{
    // The value is kept as well as applied, so a later Open and the retry loops in Execute and
    // TStatement::Step use it.
    m_busyTimeout = ms;
    if (m_db)
        sqlite3_busy_timeout(m_db, ms);
}

std::vector<TUserRosterData> TDatabase::UserRoster() const
{
    std::vector<TUserRosterData> roster;
    // A database that was never opened has no file name, and so gets an empty roster.
    if (m_fileName.empty())
        return roster;
    for (const auto &slot : TCaseFileLock::ReadRoster(m_fileName)) {
        TUserRosterData d;
        // The roster slots are trimmed before use; SuspectState is left empty.
        d.ComputerName = Trim(slot.ComputerName);
        d.LoginName = Trim(slot.LoginName);
        d.Connected = slot.Connected;
        roster.push_back(d);
    }
    return roster;
}

// ---------------------------------------------------------------------------

TStatement::TStatement(TDatabase &db, const std::string &sql) : m_db(db)
{
    if (!db.Handle())
        throw EDatabaseError("The case is not open.", engine_error::Other);
    // On failure sqlite3_prepare_v2 leaves m_stmt null, and RaiseError throws out of the
    // constructor.
    int rc = sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        db.RaiseError(rc, sql);
}

TStatement::~TStatement()
{
    // sqlite3_finalize accepts a null statement.
    sqlite3_finalize(m_stmt);
}

void TStatement::BindIndex(int index, const TValue &value)
{
    int rc = SQLITE_OK;
    // Each alternative of TValue has one binding call; SQLITE_TRANSIENT makes the engine copy the
    // text, so the string may be destroyed right after the call.
    if (std::holds_alternative<std::monostate>(value))
        rc = sqlite3_bind_null(m_stmt, index);
    else if (auto *i = std::get_if<long long>(&value))
        rc = sqlite3_bind_int64(m_stmt, index, *i);
    else if (auto *d = std::get_if<double>(&value))
        rc = sqlite3_bind_double(m_stmt, index, *d);
    else if (auto *s = std::get_if<std::string>(&value))
        rc = sqlite3_bind_text(m_stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_db.RaiseError(rc);
}

void TStatement::BindInt64(int index, long long value)
{
    int rc = sqlite3_bind_int64(m_stmt, index, value);
    if (rc != SQLITE_OK)
        m_db.RaiseError(rc);
}

void TStatement::BindText(int index, std::string_view value)
{
    int rc = sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_db.RaiseError(rc);
}

void TStatement::Bind(const std::string &name, const TValue &value)
{
    // The key is brought to the engine's form, so "Dest" and ":Dest" both look up ":Dest".
    std::string key = name.empty() || name[0] != ':' ? ":" + name : name;
    int idx = sqlite3_bind_parameter_index(m_stmt, key.c_str());
    // When no exact match is found, every parameter whose name matches under SameTextAscii is
    // bound. A name with no match binds nothing and raises no error.
    if (idx == 0) {
        // Names are matched without regard to case.
        for (int i = 1; i <= ParamCount(); ++i) {
            const char *n = sqlite3_bind_parameter_name(m_stmt, i);
            if (n && SameTextAscii(n, key)) {
                BindIndex(i, value);
            }
        }
        return;
    }
    BindIndex(idx, value);
}

int TStatement::ParamCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

std::string TStatement::ParamName(int index) const
{
    const char *n = sqlite3_bind_parameter_name(m_stmt, index);
    if (!n)
        return {};
    // Only a leading colon is removed; names with other prefixes come back whole.
    return n[0] == ':' ? std::string(n + 1) : std::string(n);
}

void TStatement::ClearBindings()
{
    sqlite3_clear_bindings(m_stmt);
}

void TStatement::Execute()
{
    // Runs every step, then resets, which keeps the bindings, so the statement can run again with
    // only the changed values rebound.
    while (Step()) {
    }
    Reset();
}

bool TStatement::Step()
{
    int rc = sqlite3_step(m_stmt);
    // A write that finds another user committing gets "busy" at once, without the
    // busy wait, when it already holds its read lock (the engine avoids a deadlock).
    // Outside a transaction nothing has happened yet: start it again after a pause.
    if ((rc & 0xFF) == SQLITE_BUSY && !m_stepped && sqlite3_get_autocommit(m_db.Handle()) &&
        !OtherStatementActive(m_db.Handle(), m_stmt)) {
        auto start = std::chrono::steady_clock::now();
        while ((rc & 0xFF) == SQLITE_BUSY &&
               std::chrono::steady_clock::now() - start < std::chrono::milliseconds(m_db.BusyTimeout())) {
            sqlite3_reset(m_stmt);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            rc = sqlite3_step(m_stmt);
        }
    }
    // Marks that the statement has stepped since the last reset, so a busy result on a later step
    // is not retried.
    m_stepped = true;
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        m_db.SetLastErrorNumber(0);
        return false;
    }
    // The statement is reset, and m_stepped cleared, before the throw, so the same statement can
    // be stepped again after the error.
    sqlite3_reset(m_stmt);
    m_stepped = false;
    m_db.RaiseError(rc);
}

void TStatement::Reset()
{
    m_stepped = false;
    sqlite3_reset(m_stmt);
}

int TStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

std::string TStatement::ColumnName(int i) const
{
    const char *n = sqlite3_column_name(m_stmt, i);
    return n ? n : "";
}

bool TStatement::IsNull(int i) const
{
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

long long TStatement::Int64(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double TStatement::Double(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

std::string TStatement::Text(int i) const
{
    const unsigned char *t = sqlite3_column_text(m_stmt, i);
    if (!t)
        return {};
    // The length is read after sqlite3_column_text, so it counts the bytes of that text form, and
    // embedded NUL bytes are kept.
    return std::string(reinterpret_cast<const char *>(t), static_cast<size_t>(sqlite3_column_bytes(m_stmt, i)));
}

std::string_view TStatement::TextView(int i) const
{
    const unsigned char *t = sqlite3_column_text(m_stmt, i);
    if (!t)
        return {};
    // The view points into the engine's buffer and becomes invalid on the next Step, Reset or
    // another column conversion.
    return {reinterpret_cast<const char *>(t), static_cast<size_t>(sqlite3_column_bytes(m_stmt, i))};
}

TValue TStatement::Value(int i) const
{
    // BLOB columns fall to the default case and come back as text.
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return Int64(i);
    case SQLITE_FLOAT:
        return Double(i);
    case SQLITE_NULL:
        return std::monostate{};
    default:
        return Text(i);
    }
}

// ---------------------------------------------------------------------------

TForeignKeysOff::TForeignKeysOff(TDatabase &db) : m_db(db)
{
    m_db.Execute("PRAGMA foreign_keys = OFF");
}

TForeignKeysOff::~TForeignKeysOff()
{
    try {
        // A destructor must not throw, so any failure to turn the checks back on is dropped.
        m_db.Execute("PRAGMA foreign_keys = ON");
    } catch (...) {
    }
}

TBatchTransaction::~TBatchTransaction()
{
    // Rows written since the last commit are rolled back when the object goes out of scope while a
    // transaction is open.
    if (m_open)
        m_db.RollbackTrans();
}

void TBatchTransaction::Begin()
{
    if (m_open)
        return;
    if (m_committed)
        std::this_thread::sleep_until(m_lastCommit + kPause);
    m_db.BeginTrans();
    m_open = true;
    m_rows = 0;
    m_started = std::chrono::steady_clock::now();
}

void TBatchTransaction::Written(int rows)
{
    const int before = m_rows;
    m_rows += rows;
    // The transaction commits once it reaches 1,000,000 rows, or when it is older than 1.5 s, with
    // the clock read only when the count crosses a multiple of 256. For example, going from 255 to
    // 256 compares 0 with 1 and checks the age, while going from 100 to 101 does not.
    if (m_rows >= kMaxRows ||
        ((before >> 8) != (m_rows >> 8) && std::chrono::steady_clock::now() - m_started > kMaxAge))
        Commit();
}

void TBatchTransaction::Commit()
{
    if (!m_open)
        return;
    // If CommitTrans throws, m_open stays true, so the destructor or CommitAfterFailure still
    // rolls back.
    m_db.CommitTrans();
    m_open = false;
    m_committed = true;
    m_lastCommit = std::chrono::steady_clock::now();
    // Runs after the state is updated, so OnCommit sees Open() as false.
    if (OnCommit)
        OnCommit();
}

void TBatchTransaction::CommitAfterFailure() noexcept
{
    try {
        // The engine may already have ended the transaction after the failed write, so a commit is
        // tried only while it is still open; any exception is dropped. If the transaction is still
        // marked open afterwards, it is rolled back.
        if (m_open && m_db.InTransaction())
            Commit();
    } catch (...) {
    }
    if (m_open) {
        m_db.RollbackTrans();
        m_open = false;
    }
}

// ---------------------------------------------------------------------------

TReadTransaction::TReadTransaction(TDatabase &db) : m_db(db)
{
    if (!m_db.InTransaction()) {
        // A plain BEGIN is deferred: the shared lock is taken at the first read and held until
        // COMMIT in the destructor.
        m_db.Execute("BEGIN");
        m_open = true;
    }
}

TReadTransaction::~TReadTransaction()
{
    if (!m_open)
        return;
    try {
        m_db.Execute("COMMIT");
    } catch (...) {
        // Nothing was written: ending the read cannot lose anything.
    }
}

TTransaction::TTransaction(TDatabase &db) : m_db(db)
{
    // Throws when the lock file is gone or the write lock cannot be had; the object is then never
    // built and nothing is rolled back.
    m_db.BeginTrans();
}

TTransaction::~TTransaction()
{
    if (!m_done)
        m_db.RollbackTrans();
}

void TTransaction::Commit()
{
    m_db.CommitTrans();
    m_done = true;
}

// ---------------------------------------------------------------------------

void VacuumInto(const std::string &source, const std::string &dest)
{
    sqlite3 *db = nullptr;
    // Read-write when it may be: a journal a crashed writer left must be rolled back first.
    const int flags =
        (access(source.c_str(), W_OK) == 0 ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(source.c_str(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // A fixed 5000 ms busy wait, independent of any TDatabase setting.
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *st = nullptr;
        // The destination is bound as a parameter rather than pasted into the SQL, so quotes in
        // the path need no escaping.
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, dest.c_str(), -1, SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
    }
    if (rc != SQLITE_OK) {
        // With no handle, the message comes from the result code alone.
        const std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        const int ext = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        throw EDatabaseError(FriendlyMessage(ext, msg), MapEngineError(ext, msg));
    }
    sqlite3_close(db);
}

long long FileChangeCounter(const std::string &fileName)
{
    unsigned char header[28];
    FILE *f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return -1;
    // Fewer than 28 bytes, including an empty file, returns -1.
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n != sizeof header)
        return -1;
    // Bytes 24 to 27, read big-endian: the bytes 0, 0, 1, 2 give 258.
    return (static_cast<long long>(header[24]) << 24) | (header[25] << 16) | (header[26] << 8) | header[27];
}

bool IsCompactCorrupt(const std::string &fileName)
{
    sqlite3 *db = nullptr;
    // A file that cannot be opened counts as corrupt.
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return true;
    }
    bool ok = false;
    sqlite3_stmt *st = nullptr;
    // The file counts as intact only when the first row of integrity_check reads exactly "ok"; a
    // failure to prepare or step counts as corrupt.
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char *t = sqlite3_column_text(st, 0);
        ok = t && std::string(reinterpret_cast<const char *>(t)) == "ok";
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return !ok;
}

void CompactDatabase(const std::string &source, const std::string &dest)
{
    TDatabase db;
    // Goes through TDatabase, so the shared lock protocol applies to the source while it is
    // copied.
    db.Open(source, TConnectMode::Shared);
    std::error_code ec;
    // VACUUM INTO needs a destination that is missing or empty, so any old file at dest is removed
    // first; a failed removal is ignored here.
    std::filesystem::remove(dest, ec);
    TStatement st(db, "VACUUM INTO :Dest");
    st.Bind("Dest", dest);
    st.Execute();
    // The source connection and lock are released before the new file is checked.
    db.Close();
    if (IsCompactCorrupt(dest))
        throw EDatabaseError("MSysCompactError", engine_error::Other);
}

std::string NowDateTimeText()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // localtime_r fills the caller's struct instead of a shared static one; the 19 formatted
    // characters fit in the 32-byte buffer.
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

} // namespace lintara
