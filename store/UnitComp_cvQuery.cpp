/*
 * Runs one prepared SQLite statement as a forward-only dataset with Inactive, Browse, Insert and
 * Edit states. Inserts, updates and deletes are written as separate statements against the table
 * named after " from ". An update or delete finds its row by matching every selected column
 * against the values read. TcvQuery adds a record count kept from a derived Count(*) query, whose
 * change notice is held back while controls are disabled. It also wraps Post and Delete in a
 * transaction or savepoint and retries failed posts through OnPostError. The usual order is
 * SetSQL, SetParam, Open, then Next, or Edit or Append, SetFieldValue and Post.
 */
#include "store/UnitComp_cvQuery.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <algorithm>
#include <sqlite3.h>

namespace lintara {

TErrorCategory ClassifyEngineError(int n)
{
    // Several engine numbers share one category, and any number not listed gives Other.
    switch (n) {
    case 3022:
        return TErrorCategory::DuplicateKey;
    case 3201:
        return TErrorCategory::RelatedRecordRequired;
    case 3200:
        return TErrorCategory::HasRelatedRecords;
    case 3167:
    case 3329:
        return TErrorCategory::RecordDeleted;
    case 3186:
    case 3187:
    case 3188:
    case 3197:
    case 3202:
    case 3218:
    case 3260:
    case 3330:
        return TErrorCategory::Locked;
    default:
        return TErrorCategory::Other;
    }
}

// ---------------------------------------------------------------------------

TValue TField::Value() const
{
    // The value is read through the query on each call, so a field follows the current row and any
    // pending edits rather than holding a copy.
    return m_query->CurrentValue(m_column, m_name);
}

bool TField::IsNull() const
{
    // CurrentValue returns monostate for a closed query, end of data, a bad column or an unset
    // field in Insert.
    return std::holds_alternative<std::monostate>(Value());
}

long long TField::AsInt64() const
{
    TValue v = Value();
    if (auto *i = std::get_if<long long>(&v))
        return *i;
    // A double is truncated toward zero, so 2.9 gives 2.
    if (auto *d = std::get_if<double>(&v))
        return static_cast<long long>(*d);
    if (auto *s = std::get_if<std::string>(&v)) {
        try {
            // stoll reads a leading number, so "12abc" gives 12. Text with no number, or a number
            // out of range, throws and gives 0.
            return std::stoll(*s);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

int TField::AsInteger() const
{
    // This is a plain narrowing cast, with no range check.
    return static_cast<int>(AsInt64());
}

std::string TField::AsString() const
{
    TValue v = Value();
    if (auto *s = std::get_if<std::string>(&v))
        return *s;
    if (auto *i = std::get_if<long long>(&v))
        return std::to_string(*i);
    // %g keeps six significant digits, so 1234567.0 becomes "1.23457e+06".
    if (auto *d = std::get_if<double>(&v))
        return FormatStr("%g", *d);
    return {};
}

// ---------------------------------------------------------------------------

namespace {

std::string ParamKey(const std::string &name)
{
    // The leading colon is dropped and ASCII letters are upper-cased, so ":word", "word" and
    // "WORD" are one parameter.
    std::string n = name.size() && name[0] == ':' ? name.substr(1) : name;
    return UpperCaseAscii(n);
}

} // namespace

TCaseQuery::TCaseQuery(TDatabase &connection) : m_conn(connection) {}

TCaseQuery::~TCaseQuery() = default;

void TCaseQuery::SetSQL(const std::vector<std::string> &lines)
{
    // Dropping the compiled statement makes the next Prepare compile the new text. Stored
    // parameter values are kept.
    Close();
    m_stmt.reset();
    m_sql = lines;
}

std::string TCaseQuery::SQLText() const
{
    std::string text;
    for (const auto &l : m_sql) {
        text += l;
        // Each line ends with a newline, so the lines never run together into one token.
        text += "\n";
    }
    return text;
}

void TCaseQuery::SetParam(const std::string &name, const TValue &value)
{
    m_params[ParamKey(name)] = value;
}

void TCaseQuery::Prepare()
{
    // The statement is compiled once and then reused by every Open and ExecSQL until SetSQL.
    if (!m_stmt)
        m_stmt = std::make_unique<TStatement>(m_conn, SQLText());
}

void TCaseQuery::BindParams(TStatement &st) const
{
    // Clearing first means a parameter with no stored value binds as NULL, not as a value left
    // from an earlier run.
    st.ClearBindings();
    for (int i = 1; i <= st.ParamCount(); ++i) {
        auto it = m_params.find(ParamKey(st.ParamName(i)));
        if (it != m_params.end())
            st.BindIndex(i, it->second);
    }
}

void TCaseQuery::ExecSQL()
{
    Close();
    Prepare();
    m_stmt->Reset();
    BindParams(*m_stmt);
    try {
        m_stmt->Execute();
    } catch (...) {
        m_stmt->Reset();
        throw;
    }
    // This is the number of rows changed by the last statement on the connection.
    m_rowsAffected = m_conn.Changes();
}

void TCaseQuery::Open()
{
    Close();
    Prepare();
    m_stmt->Reset();
    BindParams(*m_stmt);
    m_columns.clear();
    for (int i = 0; i < m_stmt->ColumnCount(); ++i)
        m_columns.push_back(m_stmt->ColumnName(i));
    // The state is set before the first Step, and a failing Step puts it back to Inactive.
    m_state = TQueryState::Browse;
    try {
        // The first row is fetched here, and an empty result leaves the query at end of data.
        m_eof = !m_stmt->Step();
    } catch (...) {
        m_state = TQueryState::Inactive;
        m_eof = true;
        throw;
    }
}

void TCaseQuery::Close()
{
    // Close only resets the statement, so reopening skips compiling it again.
    if (m_stmt)
        m_stmt->Reset();
    m_state = TQueryState::Inactive;
    m_eof = true;
    m_edit.clear();
    m_original.clear();
}

void TCaseQuery::Next()
{
    // On a closed or finished query this does nothing and throws nothing.
    if (m_state == TQueryState::Inactive || m_eof)
        return;
    m_eof = !m_stmt->Step();
}

int TCaseQuery::FieldCount() const
{
    return static_cast<int>(m_columns.size());
}

std::string TCaseQuery::FieldName(int i) const
{
    return i >= 0 && i < FieldCount() ? m_columns[static_cast<size_t>(i)] : std::string();
}

std::optional<TField> TCaseQuery::FindField(const std::string &name) const
{
    // Names are matched ignoring ASCII case, and the first match wins.
    for (int i = 0; i < FieldCount(); ++i)
        if (SameTextAscii(m_columns[static_cast<size_t>(i)], name))
            return TField(this, m_columns[static_cast<size_t>(i)], i);
    // While inserting or editing, an unknown name still gives a field with column -1. Its value is
    // then found by name among the pending edits.
    if (m_state == TQueryState::Insert || m_state == TQueryState::Edit)
        return TField(this, name, -1);
    return std::nullopt;
}

TField TCaseQuery::FieldByName(const std::string &name) const
{
    auto f = FindField(name);
    if (!f)
        throw EDatabaseError("Field '" + name + "' not found.", engine_error::Other);
    return *f;
}

TField TCaseQuery::Fields(int i) const
{
    return TField(this, FieldName(i), i);
}

TValue TCaseQuery::CurrentValue(int column, const std::string &name) const
{
    if (m_state == TQueryState::Insert || m_state == TQueryState::Edit) {
        // A pending value is looked up by name first. In Edit the row copied at Edit comes next,
        // and anything else reads as null.
        for (const auto &e : m_edit)
            if (SameTextAscii(e.first, name))
                return e.second;
        if (m_state == TQueryState::Edit && column >= 0 && column < static_cast<int>(m_original.size()))
            return m_original[static_cast<size_t>(column)];
        return std::monostate{};
    }
    // Reading a field never fails: a bad read is a null.
    if (m_state == TQueryState::Inactive || m_eof || !m_stmt || column < 0 || column >= m_stmt->ColumnCount())
        return std::monostate{};
    return m_stmt->Value(column);
}

void TCaseQuery::Append()
{
    if (ReadOnly)
        throw EDatabaseError("Cannot modify a read-only dataset.", engine_error::Other);
    // Opening first makes sure the column list is known before inserting.
    if (m_state == TQueryState::Inactive)
        Open();
    m_edit.clear();
    m_original.clear();
    m_state = TQueryState::Insert;
}

void TCaseQuery::Edit()
{
    if (ReadOnly)
        throw EDatabaseError("Cannot modify a read-only dataset.", engine_error::Other);
    if (m_state != TQueryState::Browse || m_eof)
        throw EDatabaseError("Dataset not in browse mode or at end of data.", engine_error::Other);
    m_original.clear();
    // The whole row is copied because it later forms the WHERE clause that finds this row again.
    for (int i = 0; i < FieldCount(); ++i)
        m_original.push_back(m_stmt->Value(i));
    m_edit.clear();
    m_state = TQueryState::Edit;
}

void TCaseQuery::SetFieldValue(const std::string &name, const TValue &value)
{
    // Setting the same field twice, in any case, overwrites the value and keeps its first
    // position. That position sets the column order in the INSERT.
    for (auto &e : m_edit)
        if (SameTextAscii(e.first, name)) {
            e.second = value;
            return;
        }
    m_edit.emplace_back(name, value);
}

std::string TCaseQuery::TableName() const
{
    // The table after the first " from " of the select.
    std::string text = SQLText();
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::string lower = LowerCaseAscii(text);
    auto p = lower.find(" from ");
    if (p == std::string::npos)
        throw EDatabaseError("The statement has no table to write to.", engine_error::Other);
    std::string rest = Trim(text.substr(p + 6));
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != ',' && rest[end] != ';')
        ++end;
    std::string table = rest.substr(0, end);
    // The size check keeps "[]" as it is.
    if (table.size() > 2 && table.front() == '[' && table.back() == ']')
        table = table.substr(1, table.size() - 2);
    return table;
}

static std::string QuoteIdent(const std::string &name)
{
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

void TCaseQuery::RawPost()
{
    std::string table = QuoteIdent(TableName());
    if (m_state == TQueryState::Insert) {
        std::string cols, vals;
        // Each pending field gives one column and one placeholder, in the order set. With no
        // pending field, DEFAULT VALUES is used.
        for (size_t i = 0; i < m_edit.size(); ++i) {
            cols += (i ? ", " : "") + QuoteIdent(m_edit[i].first);
            vals += i ? ", ?" : "?";
        }
        std::string sql = m_edit.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                         : "INSERT INTO " + table + " (" + cols + ") VALUES (" + vals + ")";
        TStatement st(m_conn, sql);
        for (size_t i = 0; i < m_edit.size(); ++i)
            st.BindIndex(static_cast<int>(i) + 1, m_edit[i].second);
        st.Execute();
        m_lastInsertID = m_conn.LastInsertRowId();
        return;
    }
    if (m_state == TQueryState::Edit) {
        // An edit with no changed fields does not touch the database.
        if (m_edit.empty())
            return;
        std::string sets, where;
        for (size_t i = 0; i < m_edit.size(); ++i)
            sets += (i ? ", " : "") + QuoteIdent(m_edit[i].first) + " = ?";
        for (size_t i = 0; i < m_columns.size(); ++i)
            where += (i ? " AND " : "") + QuoteIdent(m_columns[i]) + " IS ?";
        TStatement st(m_conn, "UPDATE " + table + " SET " + sets + " WHERE " + where);
        int n = 1;
        for (auto &e : m_edit)
            st.BindIndex(n++, e.second);
        for (auto &v : m_original)
            st.BindIndex(n++, v);
        st.Execute();
        // No changed row means no row still holds the values read. This is reported as
        // RecordDeleted and also stored as the connection's last error number.
        if (m_conn.Changes() == 0) {
            m_conn.SetLastErrorNumber(engine_error::RecordDeleted);
            throw EDatabaseError(
                "Row cannot be located for updating. Some values may have been changed since it was last read.",
                engine_error::RecordDeleted);
        }
    }
}

void TCaseQuery::Post()
{
    if (m_state != TQueryState::Insert && m_state != TQueryState::Edit)
        return;
    // If RawPost throws, the state and pending values are left as they are, so the caller can post
    // again or Cancel.
    RawPost();
    m_edit.clear();
    m_original.clear();
    m_state = TQueryState::Browse;
}

void TCaseQuery::Cancel()
{
    if (m_state == TQueryState::Insert || m_state == TQueryState::Edit) {
        m_edit.clear();
        m_original.clear();
        m_state = TQueryState::Browse;
    }
}

void TCaseQuery::RawDelete()
{
    if (m_state != TQueryState::Browse || m_eof)
        throw EDatabaseError("Cannot delete: no current record.", engine_error::Other);
    std::string where;
    for (size_t i = 0; i < m_columns.size(); ++i)
        where += (i ? " AND " : "") + QuoteIdent(m_columns[i]) + " IS ?";
    std::vector<TValue> row;
    row.reserve(FieldCount());
    // The row is captured from the cursor before the DELETE runs.
    for (int i = 0; i < FieldCount(); ++i)
        row.push_back(m_stmt->Value(i));
    TStatement st(m_conn, "DELETE FROM " + QuoteIdent(TableName()) + " WHERE " + where);
    for (size_t i = 0; i < row.size(); ++i)
        st.BindIndex(static_cast<int>(i) + 1, row[i]);
    st.Execute();
    if (m_conn.Changes() == 0) {
        m_conn.SetLastErrorNumber(engine_error::RecordDeleted);
        throw EDatabaseError("The record has been deleted by another user.", engine_error::RecordDeleted);
    }
    // The cursor moves to the next row, which reaches end of data after the last one.
    Next();
}

void TCaseQuery::Delete()
{
    RawDelete();
}

int TCaseQuery::RecordCount()
{
    if (m_state == TQueryState::Inactive)
        return 0;
    // A forward-only cursor cannot count itself; count with a second run of the statement.
    TStatement st(m_conn, SQLText());
    BindParams(st);
    int n = 0;
    while (st.Step())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------

TcvQuery::TcvQuery(TDatabase &connection) : TCaseQuery(connection) {}

std::string TcvQuery::BuildCountSQL(const std::string &sqlText)
{
    // The text is lower-cased whole, parameter names included. They still bind, because ParamKey
    // upper-cases both sides.
    std::string s = LowerCaseAscii(Trim(sqlText));
    for (char &c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    if (!StartsWith(s, "select "))
        return {};
    auto from = s.find(" from ");
    if (from == std::string::npos)
        return {};
    std::string rest = s.substr(from + 1);
    auto order = rest.find(" order by ");
    if (order != std::string::npos)
        rest = rest.substr(0, order);
    // For example, "Select ID From Words Where ID > :n Order By ID" gives "Select Count(*) from
    // words where id > :n".
    return "Select Count(*) " + rest;
}

void TcvQuery::SetTrackRecordCount(bool track)
{
    if (Active())
        throw EDatabaseError("Cannot perform this operation on an open dataset.", engine_error::Other);
    m_trackRecordCount = track;
    // The count query is derived here and derived again at each Open.
    m_countSQL = track ? BuildCountSQL(SQLText()) : std::string();
}

void TcvQuery::SetTrackedCount(int count)
{
    // Notices go out only on a real change.
    if (count == m_trackedCount)
        return;
    m_trackedCount = count;
    if (!OnInternalCountChanged)
        return;
    if (ControlsDisabled()) {
        // Any number of changes made while disabled become one notice, fired when EnableControls
        // brings the count back to zero.
        m_countChangePending = true;
        return;
    }
    OnInternalCountChanged(*this);
}

void TcvQuery::DisableControls()
{
    ++m_disableCount;
}

void TcvQuery::EnableControls()
{
    // Extra EnableControls calls never take the count below zero.
    if (m_disableCount > 0)
        --m_disableCount;
    if (m_disableCount == 0 && m_countChangePending) {
        m_countChangePending = false;
        if (OnInternalCountChanged)
            OnInternalCountChanged(*this);
    }
}

void TcvQuery::Open()
{
    TCaseQuery::Open();
    if (m_trackRecordCount) {
        m_countSQL = BuildCountSQL(SQLText());
        if (!m_countSQL.empty()) {
            TStatement st(m_conn, m_countSQL);
            BindParams(st);
            // The parameters of the main query are bound by name, and a count query that returns
            // no row counts as 0.
            SetTrackedCount(st.Step() ? st.Int(0) : 0);
        }
    }
}

void TcvQuery::Close()
{
    TCaseQuery::Close();
    // -1 marks that no count is kept. RecordCount then counts again, and Post and Delete leave it
    // alone.
    m_trackedCount = -1;
}

void TcvQuery::Reopen()
{
    // Errors are swallowed, so the query may be left Inactive.
    try {
        Open(); // counts again: closing forgot the tracked count
    } catch (...) {
        // The caller hears of the original failure.
    }
}

void TcvQuery::Post()
{
    if (State() != TQueryState::Insert && State() != TQueryState::Edit)
        return;
    // This is saved now because the state changes before the count is adjusted.
    bool inserting = State() == TQueryState::Insert;
    if (BeforePost)
        BeforePost(*this);
    // The counter is reset per post and goes up on each Retry, so OnPostError can put a limit on
    // retrying.
    m_retryCount = 0;
    // Outside a transaction, take the write lock first (waiting for other users);
    // inside one (a batch), a savepoint keeps the post undoable on its own.
    const bool own = !m_conn.InTransaction();
    m_conn.Execute(own ? "BEGIN IMMEDIATE" : "SAVEPOINT cvpost");
    auto undo = [&] {
        try {
            if (own)
                m_conn.RollbackTrans();
            else
                m_conn.Execute("ROLLBACK TO cvpost; RELEASE cvpost");
        } catch (const EDatabaseError &) {
            // The engine already undid the transaction with the failed statement.
        }
    };
    try {
        for (;;) {
            try {
                RawPost();
                break;
            } catch (const EDatabaseError &e) {
                // With no handler the action is Fail, and an Abort action calls Abort before the
                // error is thrown on.
                TPostErrorAction action = OnPostError ? OnPostError(*this, e) : TPostErrorAction::Fail;
                if (action == TPostErrorAction::Retry) {
                    ++m_retryCount;
                    continue;
                }
                if (action == TPostErrorAction::Abort)
                    Abort();
                throw;
            }
        }
        if (AfterInternalPost) {
            try {
                AfterInternalPost(*this);
            } catch (const EAbort &) {
                throw;
            } catch (...) {
                // Any other failure in AfterInternalPost becomes an EcvQueryError. Its message is
                // chosen by the connection's last error number, and the branch below handles it.
                if (ClassifyEngineError(m_conn.LastErrorNumber()) == TErrorCategory::RecordDeleted)
                    throw EcvQueryError(kRecordDeletedMessage);
                throw EcvQueryError(kUnknownPostErrorMessage);
            }
        }
        m_conn.Execute(own ? "COMMIT" : "RELEASE cvpost");
    } catch (const EcvQueryError &e) {
        // After undoing, the error is shown, the query is reopened with notices held back, and the
        // post ends in Abort.
        undo();
        UI().ShowQueryErrorBox(e.what());
        // The controls stay quiet only while the query is reopened; left disabled,
        // every later count change would stay postponed for good.
        DisableControls();
        Reopen();
        EnableControls();
        Abort();
    } catch (const EAbort &) {
        undo();
        throw;
    } catch (...) {
        // The error number is saved before the rollback statements can overwrite it, then restored
        // for the caller.
        int err = m_conn.LastErrorNumber();
        undo();
        m_conn.SetLastErrorNumber(err);
        // Reopening drops the pending edits and puts the cursor back on the first row.
        Reopen();
        throw;
    }
    // Pending values are cleared only after the commit.
    m_edit.clear();
    m_original.clear();
    // An insert adds one to the kept count instead of counting again, so 41 becomes 42.
    if (inserting && m_trackedCount >= 0)
        SetTrackedCount(m_trackedCount + 1);
    m_state = TQueryState::Browse;
    if (AfterPost)
        AfterPost(*this);
}

void TcvQuery::Delete()
{
    // This uses the same transaction or savepoint as Post, but with no retry.
    const bool own = !m_conn.InTransaction();
    m_conn.Execute(own ? "BEGIN IMMEDIATE" : "SAVEPOINT cvdelete");
    try {
        // BeforeInternalDelete runs inside the transaction, so its writes are undone if the delete
        // fails.
        if (BeforeInternalDelete)
            BeforeInternalDelete(*this);
        RawDelete();
        m_conn.Execute(own ? "COMMIT" : "RELEASE cvdelete");
    } catch (...) {
        int err = m_conn.LastErrorNumber();
        try {
            if (own)
                m_conn.RollbackTrans();
            else
                m_conn.Execute("ROLLBACK TO cvdelete; RELEASE cvdelete");
        } catch (const EDatabaseError &) {
        }
        m_conn.SetLastErrorNumber(err);
        throw;
    }
    // The check for above zero keeps the count from going negative and leaves -1 as it is.
    if (m_trackedCount > 0)
        SetTrackedCount(m_trackedCount - 1);
}

int TcvQuery::RecordCount()
{
    // A kept count is used once known. Otherwise the statement is run again to count.
    if (m_trackRecordCount && m_trackedCount >= 0)
        return m_trackedCount;
    return TCaseQuery::RecordCount();
}

} // namespace lintara
