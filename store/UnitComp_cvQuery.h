// The query component: every SQL statement and cursor of the program. TCaseQuery
// is made for one statement at a time; TcvQuery is kept prepared on the data
// module and adds the post transaction, error categories and record counting.
#pragma once

#include "store/UnitCode_Database.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lintara {

class EcvQueryError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EcvQueryError"; }
};

inline constexpr const char *kRecordDeletedMessage = "This record has been deleted.";
inline constexpr const char *kUnknownPostErrorMessage =
    "An unknown error has occurred.\nChanges to this record can not be saved.";

enum class TErrorCategory {
    DuplicateKey = 0,
    RelatedRecordRequired = 1,
    HasRelatedRecords = 2,
    RecordDeleted = 3,
    Locked = 4,
    Other = 5
};
TErrorCategory ClassifyEngineError(int errorNumber);

enum class TQueryState { Inactive, Browse, Insert, Edit };
enum class TPostErrorAction { Fail, Abort, Retry };

class TCaseQuery;

// A field of the current row, or of the edit buffer while inserting or editing.
class TField {
public:
    TField(const TCaseQuery *query, std::string name, int column)
        : m_query(query), m_name(std::move(name)), m_column(column)
    {}
    const std::string &FieldName() const { return m_name; }
    TValue Value() const;
    bool IsNull() const;
    int AsInteger() const;
    long long AsInt64() const;
    std::string AsString() const;

private:
    const TCaseQuery *m_query;
    std::string m_name;
    int m_column;
};

class TCaseQuery {
public:
    explicit TCaseQuery(TDatabase &connection);
    virtual ~TCaseQuery();
    TCaseQuery(const TCaseQuery &) = delete;
    TCaseQuery &operator=(const TCaseQuery &) = delete;

    TDatabase &Connection() const { return m_conn; }

    // The statement, one line of SQL text per entry.
    void SetSQL(const std::vector<std::string> &lines);
    const std::vector<std::string> &SQL() const { return m_sql; }
    std::string SQLText() const;

    // Parameters keep their values between runs. Names with or without the colon.
    void SetParam(const std::string &name, const TValue &value);
    void SetParam(const std::string &name, int value) { SetParam(name, TValue(static_cast<long long>(value))); }
    void SetParam(const std::string &name, long long value) { SetParam(name, TValue(value)); }
    void SetParam(const std::string &name, const std::string &value) { SetParam(name, TValue(value)); }
    void SetParam(const std::string &name, const char *value) { SetParam(name, TValue(std::string(value))); }

    bool ReadOnly = false;
    int Tag = 0;

    void Prepare();
    bool Prepared() const { return m_stmt != nullptr; }
    void ExecSQL();

    virtual void Open();
    virtual void Close();
    bool Active() const { return m_state != TQueryState::Inactive; }
    TQueryState State() const { return m_state; }
    bool Eof() const { return m_eof; }
    void Next();
    int FieldCount() const;
    std::string FieldName(int i) const;
    TField FieldByName(const std::string &name) const;
    TField Fields(int i) const;
    std::optional<TField> FindField(const std::string &name) const;

    // Append to the cursor: Append, set values, Post. Edit changes the current row.
    void Append();
    void Edit();
    void SetFieldValue(const std::string &name, const TValue &value);
    void SetFieldValue(const std::string &name, int value)
    {
        SetFieldValue(name, TValue(static_cast<long long>(value)));
    }
    void SetFieldValue(const std::string &name, const std::string &value) { SetFieldValue(name, TValue(value)); }
    virtual void Post();
    void Cancel();
    virtual void Delete();
    // The row id of the last inserted row (the Counter column's value).
    long long LastInsertID() const { return m_lastInsertID; }

    // The cursor's own count: rows read so far plus the rest (runs the statement again).
    virtual int RecordCount();

    // Where the current row's values come from (for TField).
    TValue CurrentValue(int column, const std::string &name) const;

protected:
    void BindParams(TStatement &st) const;
    void RawPost();
    void RawDelete();
    std::string TableName() const;

    TDatabase &m_conn;
    std::vector<std::string> m_sql;
    std::map<std::string, TValue> m_params; // keys without colon, upper-cased
    std::unique_ptr<TStatement> m_stmt;
    TQueryState m_state = TQueryState::Inactive;
    bool m_eof = true;
    int m_rowsAffected = 0;
    long long m_lastInsertID = 0;
    std::vector<std::string> m_columns;
    std::vector<TValue> m_original; // the current row when editing started
    std::vector<std::pair<std::string, TValue>> m_edit;
};

class TcvQuery : public TCaseQuery {
public:
    explicit TcvQuery(TDatabase &connection);

    // Obtain the record count through a separate count statement. Only while closed.
    void SetTrackRecordCount(bool track);
    bool TrackRecordCount() const { return m_trackRecordCount; }
    int TrackedRecordCount() const { return m_trackedCount; }
    // The count statement for a select, or empty when there is none.
    static std::string BuildCountSQL(const std::string &sqlText);

    std::function<void(TcvQuery &)> AfterInternalPost;
    std::function<void(TcvQuery &)> BeforeInternalDelete;
    std::function<void(TcvQuery &)> OnInternalCountChanged;
    std::function<void(TcvQuery &)> BeforePost;
    std::function<void(TcvQuery &)> AfterPost;
    std::function<TPostErrorAction(TcvQuery &, const EDatabaseError &)> OnPostError;
    std::vector<std::string> ControlType;

    int RetryCount() const { return m_retryCount; }

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    void Open() override;
    void Close() override;
    void Post() override;
    void Delete() override;
    int RecordCount() override;

private:
    void SetTrackedCount(int count);
    void Reopen();

    bool m_trackRecordCount = false;
    int m_trackedCount = -1;
    std::string m_countSQL;
    int m_retryCount = 0;
    int m_disableCount = 0;
    bool m_countChangePending = false;
};

} // namespace lintara
