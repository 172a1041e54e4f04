/*
 * Holds the case schema: its compiled-in text, its objects read back by running that text in a
 * scratch database, and the version kept in the header's user_version. Migrate runs the numbered
 * steps from the case's version to the last step's target in one transaction with foreign keys
 * off, then writes the target into the header. CompletingStatements builds the statements that add
 * whatever objects a file lacks. The last two functions keep the incomplete-index record
 * consistent between a CaseData column and an older header bit.
 */
#include "store/UnitCode_CaseSchema.h"

#include "platform/UnitCode_StringUtils.h"

#include "SchemaSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace lintara {

namespace {

// The header's user version: the schema version in the low bits. Earlier
// builds also marked an index pass under way there.
constexpr int kVersionMask = 0xFFFF;
// This bit sits above kVersionMask. For example, user_version 0x10004 reads as version 4 with the
// mark set.
constexpr int kEarlierIndexPassMark = 0x10000;

// The first %d is the case's version and the second is kVersion; NewerCaseMessage fills them in.
const char *kNewerMessage = "This case was saved by a newer version of Lintara, which this version cannot open (the "
                            "case has format %d; this version reads up to format %d).\n\nPlease open the case with "
                            "the newer version.";
// %s receives the text of the exception that stopped the migration.
const char *kFailedMessage = "This case was made by an earlier version of Lintara and could not be updated for this "
                             "version: %s\n\nThe case has been left as it was.";

int UserVersion(TDatabase &db)
{
    TStatement q(db, "PRAGMA user_version");
    return q.Step() ? q.Int(0) : 0;
}

bool HasObject(TDatabase &db, const char *type, const char *name)
{
    // The name is matched without regard to case, so "casedata" finds CaseData; the type must
    // match exactly.
    TStatement q(db, "SELECT Count(*) FROM sqlite_master WHERE type = :Type AND name = :Name COLLATE NOCASE");
    q.Bind("Type", type);
    q.Bind("Name", name);
    return q.Step() && q.Int(0) > 0;
}

// countQuery must put a count in its first column.
bool Any(TDatabase &db, const std::string &countQuery)
{
    TStatement q(db, countQuery);
    return q.Step() && q.Int(0) > 0;
}

// ---------------------------------------------------------------------------
// The steps. Each one's statements are the schema of its time.

// 2 to 3: the tables that earlier builds made with their first row.
void AddTablesMadeOnFirstUse(TDatabase &db)
{
    static const std::pair<const char *, const char *> tables[] = {
        {"TranscriptLineMap",
         "CREATE TABLE TranscriptLineMap (\n"
         "  TranscriptID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTLINEMAP PRIMARY KEY\n"
         "    CONSTRAINT LM_TRANSCRIPTID REFERENCES Transcript (TranscriptID) ON UPDATE CASCADE ON DELETE CASCADE,\n"
         "  FirstLineID INTEGER NOT NULL,\n"
         "  LineCount INTEGER NOT NULL,\n"
         "  Addresses BLOB NOT NULL\n"
         ")"},
        {"TranscriptLineEdges",
         "CREATE TABLE TranscriptLineEdges (\n"
         "  TranscriptID INTEGER NOT NULL CONSTRAINT PK_TRANSCRIPTLINEEDGES PRIMARY KEY\n"
         "    CONSTRAINT LE_TRANSCRIPTID REFERENCES Transcript (TranscriptID) ON UPDATE CASCADE ON DELETE CASCADE,\n"
         "  FirstLineID INTEGER NOT NULL,\n"
         "  LineCount INTEGER NOT NULL,\n"
         "  Edges BLOB NOT NULL\n"
         ")"},
        {"HighlightPending", "CREATE TABLE HighlightPending (\n"
                             "  HighlightID INTEGER CONSTRAINT PK_HIGHLIGHTPENDING PRIMARY KEY,\n"
                             "  AppInstanceID TEXT,\n"
                             "  ComputerName TEXT,\n"
                             "  FactStore TEXT\n"
                             ")"},
        {"HighlightTextLost",
         "CREATE TABLE HighlightTextLost (\n"
         "  HighlightID INTEGER NOT NULL CONSTRAINT PK_HIGHLIGHTTEXTLOST PRIMARY KEY\n"
         "    CONSTRAINT HT_HIGHLIGHTID REFERENCES Highlight (HighlightID) ON UPDATE CASCADE ON DELETE CASCADE\n"
         ")"},
        {"CiteAlias",
         "CREATE TABLE CiteAlias (\n"
         "  Alias VARCHAR(255) NOT NULL COLLATE NOCASE CONSTRAINT PK_CITEALIAS PRIMARY KEY,\n"
         "  TranscriptID INTEGER NOT NULL CONSTRAINT CA_TRANSCRIPTID REFERENCES Transcript (TranscriptID)\n"
         "    ON UPDATE CASCADE ON DELETE CASCADE\n"
         ")"},
    };
    // One an earlier build made already is the same table.
    for (const auto &[name, sql] : tables)
        if (!HasObject(db, "table", name))
            db.Execute(sql);
}

// The trigger runs before the Transcript row is deleted, while that transcript's TranscriptLine
// rows can still be read to name the line IDs whose postings are removed.
const char *kWordIndexDeleteTrigger =
    "CREATE TRIGGER WI_TRANSCRIPTDELETE BEFORE DELETE ON Transcript\n"
    "BEGIN\n"
    "  DELETE FROM WordIndex\n"
    "  WHERE WordID IN (SELECT WordID FROM WordList)\n"
    "    AND TranscriptLineID BETWEEN\n"
    "      (SELECT Min(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = OLD.TranscriptID) AND\n"
    "      (SELECT Max(TranscriptLineID) FROM TranscriptLine WHERE TranscriptID = OLD.TranscriptID)\n"
    "    AND TranscriptLineID IN (SELECT TranscriptLineID FROM TranscriptLine WHERE TranscriptID = "
    "OLD.TranscriptID);\n"
    "END";

// 3 to 4: WordIndex without its key on the line. Earlier cases had postings
// cascade from their TranscriptLine row through the key WI_LINE (a third of
// the file; an index pass of that time dropped it until it ended), and before
// that kept LinePos in a byte. The rows are copied into the table of today,
// in key order; the trigger deletes a transcript's postings with it.
void DropWordIndexLineKey(TDatabase &db)
{
    // Any one of three marks calls for the rebuild: a foreign key from WordIndex to
    // TranscriptLine, an explicit index on WordIndex (automatic ones have no sql), or the
    // byte-range check on LinePos. The rebuilt table has none of the three, so running this step
    // again does not rebuild it a second time.
    const bool earlierForm =
        Any(db, "SELECT Count(*) FROM pragma_foreign_key_list('WordIndex') WHERE \"table\" = 'TranscriptLine'") ||
        Any(db, "SELECT Count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'WordIndex' AND sql IS NOT "
                "NULL") ||
        Any(db, "SELECT Count(*) FROM sqlite_master WHERE type = 'table' AND name = 'WordIndex' AND "
                "sql LIKE '%LinePos BETWEEN 0 AND 255%'");
    if (earlierForm) {
        // The views and the trigger name WordIndex: they go while it is renamed.
        db.Execute("DROP TRIGGER IF EXISTS WI_TRANSCRIPTDELETE");
        db.Execute("DROP VIEW IF EXISTS TranscriptWordCount");
        db.Execute("DROP VIEW IF EXISTS TranscriptWordPos");
        // The key (WordID, TranscriptLineID, WordPos) is the table itself (WITHOUT ROWID), and the
        // table no longer refers to TranscriptLine.
        db.Execute("CREATE TABLE WordIndexNew (\n"
                   "  WordID INTEGER NOT NULL CONSTRAINT WI_WORDID REFERENCES WordList (WordID)\n"
                   "    ON UPDATE CASCADE ON DELETE CASCADE,\n"
                   "  TranscriptLineID INTEGER NOT NULL,\n"
                   "  WordPos INTEGER NOT NULL,\n"
                   "  LinePos INTEGER NOT NULL CHECK (LinePos >= 0),\n"
                   "  CONSTRAINT PK_WORDINDEX PRIMARY KEY (WordID, TranscriptLineID, WordPos)\n"
                   ") WITHOUT ROWID");
        db.Execute("INSERT INTO WordIndexNew (WordID, TranscriptLineID, WordPos, LinePos) "
                   "SELECT WordID, TranscriptLineID, WordPos, LinePos FROM WordIndex "
                   "ORDER BY WordID, TranscriptLineID, WordPos");
        db.Execute("DROP TABLE WordIndex");
        db.Execute("ALTER TABLE WordIndexNew RENAME TO WordIndex");
        // Both views are recreated over the renamed table.
        db.Execute("CREATE VIEW TranscriptWordCount AS\n"
                   "  SELECT TranscriptLine.TranscriptID AS TranscriptID, WordIndex.WordID AS WordID, Count(*) AS "
                   "HitCount\n"
                   "  FROM TranscriptLine INNER JOIN WordIndex ON TranscriptLine.TranscriptLineID = "
                   "WordIndex.TranscriptLineID\n"
                   "  GROUP BY TranscriptLine.TranscriptID, WordIndex.WordID");
        db.Execute("CREATE VIEW TranscriptWordPos AS\n"
                   "  SELECT WordIndex.WordID AS WordID, TranscriptLine.TranscriptID AS TranscriptID,\n"
                   "         TranscriptLine.LineIndex AS LineIndex, TranscriptLine.PageNum AS PageNum,\n"
                   "         TranscriptLine.LineNum AS LineNum, WordIndex.WordPos AS WordPos, WordIndex.LinePos AS "
                   "LinePos\n"
                   "  FROM WordIndex INNER JOIN TranscriptLine ON WordIndex.TranscriptLineID = "
                   "TranscriptLine.TranscriptLineID");
    }
    // This runs whether or not the table was rebuilt. It restores the trigger dropped above, and
    // it also adds the trigger to a case whose WordIndex already had today's form.
    if (!HasObject(db, "trigger", "WI_TRANSCRIPTDELETE"))
        db.Execute(kWordIndexDeleteTrigger);
}

// 4 to 5: the record of an incomplete index moves from the header to CaseData.
void MoveIndexIncompleteToCaseData(TDatabase &db)
{
    // DEFAULT 0 fills the new column for the existing CaseData row, so it is needed before the
    // update below can mark it.
    db.Execute("ALTER TABLE CaseData ADD COLUMN WordIndexIncomplete INTEGER NOT NULL DEFAULT 0");
    // The header bit is not cleared here; Migrate's final write of user_version overwrites it,
    // which is why the mark has to be copied into CaseData first.
    if (UserVersion(db) & kEarlierIndexPassMark)
        db.Execute("UPDATE CaseData SET WordIndexIncomplete = 1");
}

} // namespace

// ---------------------------------------------------------------------------

const char *TCaseSchema::Sql()
{
    return kSchemaSql;
}

const std::vector<TSchemaObject> &TCaseSchema::Objects()
{
    // The list is built once, on the first call. If the initializer throws, the next call tries
    // again. Reading sqlite_master in rowid order gives the objects in creation order, and sql IS
    // NOT NULL leaves out automatic indexes.
    static const std::vector<TSchemaObject> all = [] {
        std::vector<TSchemaObject> objects;
        sqlite3 *db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK &&
            sqlite3_exec(db, kSchemaSql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            sqlite3_stmt *st = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                   "ORDER BY rowid",
                                   -1, &st, nullptr) == SQLITE_OK) {
                auto text = [&](int column) {
                    const unsigned char *t = sqlite3_column_text(st, column);
                    // A NULL column becomes an empty string.
                    return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
                };
                while (sqlite3_step(st) == SQLITE_ROW)
                    objects.push_back({text(0), text(1), text(2), text(3)});
            }
            // Finalizing a null statement does nothing, so this line is reached whether or not the
            // prepare succeeded.
            sqlite3_finalize(st);
        }
        // The close happens even when opening failed, because sqlite3_open can hand back a handle
        // in that case too.
        sqlite3_close(db);
        if (objects.empty())
            throw std::logic_error("The compiled-in schema cannot be read.");
        return objects;
    }();
    return all;
}

int TCaseSchema::VersionOf(TDatabase &db)
{
    // Without a CaseData table the file counts as no case, whatever its header says.
    if (!HasObject(db, "table", "CaseData"))
        return 0;
    return VersionInHeader(UserVersion(db));
}

int TCaseSchema::VersionInHeader(int userVersion)
{
    // Examples: 0 becomes max(0, 2) = 2, 0x10003 becomes 3, and 5 stays 5.
    return std::max(userVersion & kVersionMask, kFirstVersion);
}

const std::vector<TMigration> &TCaseSchema::Migrations()
{
    // Steps must be in ascending From order: Migrate runs them in this order and takes its target
    // as the last From + 1, which is 5, equal to kVersion.
    static const std::vector<TMigration> steps = {
        {2, AddTablesMadeOnFirstUse},
        {3, DropWordIndexLineKey},
        {4, MoveIndexIncompleteToCaseData},
    };
    return steps;
}

void TCaseSchema::Migrate(TDatabase &db)
{
    Migrate(db, Migrations());
}

void TCaseSchema::Migrate(TDatabase &db, const std::vector<TMigration> &steps)
{
    const int version = VersionOf(db);
    // With no steps, the target is kFirstVersion, so only a case at version 2 counts as current.
    const int target = steps.empty() ? kFirstVersion : steps.back().From + 1;
    if (version == 0 || version == target)
        return;
    // Both throws here come before the try, so they reach the caller unwrapped.
    if (version > target)
        throw ECaseSchemaError(ECaseSchemaError::TReason::Newer, NewerCaseMessage(version));
    if (db.InTransaction())
        throw std::logic_error("A case is migrated in a transaction of its own.");
    try {
        // A step may copy a table whole: the key checks cannot fail on rows that held them.
        TForeignKeysOff keysOff(db);
        TTransaction tr(db);
        for (const TMigration &step : steps) {
            // An example: a case at version 3 runs the steps From 3 and From 4, then is stamped 5;
            // a case at version 2 runs all three steps.
            if (step.From >= version)
                step.Run(db);
        }
        // This replaces the whole header value, which also removes kEarlierIndexPassMark.
        db.Execute("PRAGMA user_version = " + std::to_string(target));
        tr.Commit();
    } catch (const std::exception &e) {
        // Any std::exception from a step or from the commit is reported as Failed, with its text
        // inside kFailedMessage. If the exception leaves the block, tr is never committed.
        throw ECaseSchemaError(ECaseSchemaError::TReason::Failed, FormatStr(kFailedMessage, e.what()));
    }
}

std::vector<std::string> TCaseSchema::CompletingStatements(TDatabase &db)
{
    std::set<std::string> present;
    {
        // Names are compared in lower case on both sides, so a table whose name differs only in
        // case counts as present.
        TStatement q(db, "SELECT lower(name) FROM sqlite_master");
        while (q.Step())
            present.insert(q.Text(0));
    }
    std::vector<std::string> statements;
    std::set<std::string> made;
    for (const TSchemaObject &o : Objects()) {
        const std::string name = LowerCaseAscii(o.Name);
        // An index is emitted only when its table is created by these statements. For example, a
        // file with Transcript but no CiteAlias gets CiteAlias and its indexes, but no indexes for
        // Transcript.
        if (o.Type == "index") {
            // The keys of a table that is there stay as they are.
            if (made.count(LowerCaseAscii(o.Table)))
                statements.push_back(o.SQL);
        } else if (!present.count(name)) {
            statements.push_back(o.SQL);
            made.insert(name);
        }
    }
    // The version statement comes last, after every object it vouches for.
    statements.push_back("PRAGMA user_version = " + std::to_string(kVersion));
    return statements;
}

std::string TCaseSchema::NewerCaseMessage(int version)
{
    return FormatStr(kNewerMessage, version, kVersion);
}

// ---------------------------------------------------------------------------

bool ReadWordIndexIncomplete(TDatabase &db)
{
    // When the header mark is set, that answer wins without reading CaseData.
    if (UserVersion(db) & kEarlierIndexPassMark)
        return true;
    TStatement q(db, "SELECT Count(*) FROM CaseData WHERE WordIndexIncomplete <> 0");
    return q.Step() && q.Int(0) > 0;
}

void WriteWordIndexIncomplete(TDatabase &db, bool incomplete)
{
    // Setting the record leaves the header alone. Clearing it also removes the mark, below.
    db.Execute(incomplete ? "UPDATE CaseData SET WordIndexIncomplete = 1"
                          : "UPDATE CaseData SET WordIndexIncomplete = 0");
    if (incomplete)
        return;
    const int version = UserVersion(db);
    if (version & kEarlierIndexPassMark)
        db.Execute("PRAGMA user_version = " + std::to_string(version & ~kEarlierIndexPassMark));
}

} // namespace lintara
