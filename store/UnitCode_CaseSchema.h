// The case database's schema in one place: the statements of store/schema.sql
// (the build makes the template of every new case from them) and the numbered
// migrations that bring a case made by an earlier build up to them. A case
// file carries its schema's version in the engine's header (user version).
#pragma once

#include "store/UnitCode_Database.h"

#include <functional>
#include <string>
#include <vector>

namespace lintara {

// A case this program does not open as it is: saved by a newer version, or
// older and not to be updated now. The message is the user's, whole.
class ECaseSchemaError : public EDatabaseError {
public:
    enum class TReason { Newer, InUse, Failed };
    ECaseSchemaError(TReason reason, const std::string &message)
        : EDatabaseError(message, engine_error::Other), m_reason(reason)
    {}
    const char *ClassName() const override { return "ECaseSchemaError"; }
    TReason Reason() const { return m_reason; }

private:
    TReason m_reason;
};

// A table, key, trigger or view of the schema, as the engine stores it.
struct TSchemaObject {
    std::string Type; // "table", "index", "trigger" or "view"
    std::string Name;
    std::string Table; // the table it belongs to (a view: itself)
    std::string SQL;
};

// One step of the schema, from version From to From + 1. A step holds its own
// statements, as the schema was at its time: a later change to schema.sql
// must not change what an earlier step does.
struct TMigration {
    int From = 0;
    std::function<void(TDatabase &)> Run;
};

class TCaseSchema {
public:
    // The version of schema.sql: the template's, and every case's once migrated.
    static constexpr int kVersion = 5;
    // Every case made before the versions were counted holds 2, or 0 when it
    // was converted from version 1: both read as 2, whatever tables their
    // build had made since.
    static constexpr int kFirstVersion = 2;

    // The whole schema, the text of schema.sql.
    static const char *Sql();
    // Its objects in the order the schema creates them.
    static const std::vector<TSchemaObject> &Objects();

    // The schema version of the case in db; 0 when the file holds no case of
    // this schema (a version-1 case, another database).
    static int VersionOf(TDatabase &db);
    // The schema version that a case file's header (its user version) names.
    static int VersionInHeader(int userVersion);
    static const std::vector<TMigration> &Migrations();

    // Brings the case up to kVersion in one transaction, which the caller,
    // holding the case alone, must not have open. A failure rolls it all back,
    // leaving the file as it was, and raises ECaseSchemaError (Failed); a case
    // of a newer version raises it (Newer). A current case, or a file with no
    // case, is left alone. Tests run steps of their own (up to the last one's).
    static void Migrate(TDatabase &db);
    static void Migrate(TDatabase &db, const std::vector<TMigration> &steps);

    // What makes a file a case of this schema: the statements that create the
    // tables (each with its keys), triggers and views it lacks, in schema
    // order, and the one that records the version. The version-1 conversion
    // ends its tables with them.
    static std::vector<std::string> CompletingStatements(TDatabase &db);

    // What the user reads when a case is newer than this program.
    static std::string NewerCaseMessage(int version);
};

// The record that the word index is incomplete (an index pass under way, or
// one that was killed): the one place that reads and writes it. A case that
// an earlier build shares with this one may carry that build's mark in the
// header as well; it counts, and clearing the record clears it.
bool ReadWordIndexIncomplete(TDatabase &db);
void WriteWordIndexIncomplete(TDatabase &db, bool incomplete);

} // namespace lintara
