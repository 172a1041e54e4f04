// The case schema and its migrations: the cases that earlier builds made
// (tests/fixtures/earlier-cases) are brought up to the schema of the template
// when they are opened, keeping every row and searching as before; a
// migration that cannot finish, a case that others have open, a read-only or
// a newer case leave the file as it was.
#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_CaseSchema.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// Fixture cases are copied into the test's folder before use, so a migration never touches them in
// place.
std::string EarlierCasePath(const std::string &name)
{
    return FixturePath("earlier-cases/" + name);
}

// The rows of a query on a file read without the lock protocol and without
// any write, each row its values joined.
std::vector<std::string> RowsOf(const std::string &file, const std::string &query)
{
    std::vector<std::string> rows;
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr), SQLITE_OK)
        << query << ": " << sqlite3_errmsg(db);
    // Each column is read as text and joined with a bar, and NULL becomes the word NULL, so the
    // row 1, NULL, 'a' reads 1|NULL|a. A failed prepare leaves st null, so no rows are returned.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const unsigned char *t = sqlite3_column_text(st, i);
            // The length comes from sqlite3_column_bytes, so the text is not cut at an embedded
            // zero byte.
            row += (i ? "|" : "") + (t ? std::string(reinterpret_cast<const char *>(t), sqlite3_column_bytes(st, i))
                                       : std::string("NULL"));
        }
        rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> TablesOf(const std::string &file)
{
    // Leaves out the engine's own sqlite_ tables and sorts by name, so comparisons do not depend
    // on creation order.
    return RowsOf(file, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                        "ORDER BY name");
}

// Each table's columns, listed.
std::map<std::string, std::string> ColumnsOf(const std::string &file)
{
    // Columns are joined with a comma and a space, as in TranscriptID, Name, Signature, ready to
    // use as a select and order-by list.
    std::map<std::string, std::string> columns;
    for (const std::string &table : TablesOf(file))
        for (const std::string &c : RowsOf(file, "SELECT name FROM pragma_table_info('" + table + "')"))
            columns[table] += (columns[table].empty() ? "" : ", ") + c;
    return columns;
}

// Every row of the tables, by these columns.
std::map<std::string, std::vector<std::string>> ContentsOf(const std::string &file,
                                                           const std::map<std::string, std::string> &columns)
{
    // Rows are ordered by every column, so a migration that stores rows in another order still
    // compares equal.
    std::map<std::string, std::vector<std::string>> contents;
    for (const auto &[table, list] : columns)
        contents[table] = RowsOf(file, "SELECT " + list + " FROM " + table + " ORDER BY " + list);
    return contents;
}

// The schema as the engine has it: each table's columns, keys, references and
// row form, and the triggers and views; the text a statement was written in
// (a table renamed, a keyword's case) does not count.
std::vector<std::string> ShapeOf(const std::string &file, const std::string &leaveOut = {})
{
    std::vector<std::string> shape;
    for (const std::string &table : TablesOf(file)) {
        // leaveOut drops one table, for a case that keeps a table of its own form.
        if (table == leaveOut)
            continue;
        const std::string t = "'" + table + "'";
        for (const std::string &row :
             RowsOf(file, "SELECT wr FROM pragma_table_list WHERE schema = 'main' AND name = " + t))
            shape.push_back(table + " without rowid " + row);
        // The type is upper-cased, so the letter case of a declared type does not count.
        for (const std::string &row :
             RowsOf(file, "SELECT name, upper(type), \"notnull\", dflt_value, pk FROM pragma_table_info(" + t + ")"))
            shape.push_back(table + " column " + row);
        for (const std::string &row : RowsOf(file, "SELECT \"table\", \"from\", \"to\", on_update, on_delete FROM "
                                                   "pragma_foreign_key_list(" +
                                                       t + ") ORDER BY \"from\""))
            shape.push_back(table + " references " + row);
        // Each index with its uniqueness, its origin and its columns. Grouping by index name joins
        // its columns with commas.
        for (const std::string &row :
             RowsOf(file, "SELECT l.name, l.\"unique\", l.origin, group_concat(i.name) FROM pragma_index_list(" + t +
                              ") l, pragma_index_info(l.name) i GROUP BY l.name ORDER BY l.name"))
            shape.push_back(table + " key " + row);
    }
    for (const std::string &row :
         RowsOf(file, "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view') ORDER BY name"))
        shape.push_back(CollapseBlanks(std::regex_replace(row, std::regex("\n"), " ")));
    return shape;
}

int HeaderVersion(const std::string &file)
{
    const auto rows = RowsOf(file, "PRAGMA user_version");
    return rows.empty() ? -1 : std::stoi(rows.front());
}

void SetHeaderVersion(const std::string &file, int version)
{
    // Written through TDatabase, because RowsOf opens files read-only.
    TDatabase db;
    db.Open(file);
    db.Execute("PRAGMA user_version = " + std::to_string(version));
}

struct TEarlierCase {
    const char *Name;
    // Whether opening is expected to find the word index incomplete and ask about a rebuild.
    bool IndexIncomplete;
    // A case converted from version 1 keeps that version's transcript table.
    const char *OwnTable;
};

const TEarlierCase kEarlierCases[] = {
    {"highlights.ln2", false, ""},
    {"index-incomplete.ln2", true, ""},
    {"converted-version1.ln2", false, "Transcript"},
    {"line-key.ln2", false, ""},
};

class EarlierCase : public ::testing::TestWithParam<TEarlierCase> {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        // Each test works on its own copy of the fixture.
        file = dir.File(GetParam().Name);
        fs::copy_file(EarlierCasePath(GetParam().Name), file);
    }

    TTempDir dir;
    std::string file;
    TScriptedUserInterface ui;
};

} // namespace

TEST_P(EarlierCase, IsMigratedWhenOpenedKeepingEveryRowAndItsAnswers)
{
    // Columns and rows are taken before the open, and compared afterward through the old columns
    // only.
    const auto columns = ColumnsOf(file);
    const auto before = ContentsOf(file, columns);
    // VersionInHeader turns the raw header value into a version. It must be below kVersion, or
    // there would be nothing to migrate.
    ASSERT_LT(TCaseSchema::VersionInHeader(HeaderVersion(file)), TCaseSchema::kVersion);
    {
        ui.QueueAnswer(TMsgResult::No); // the rebuild of an incomplete index
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.OpenCase(file)) << ui.LastMessage();
        EXPECT_EQ(dm.IsWordIndexIncomplete(), GetParam().IndexIncomplete);
        EXPECT_EQ(ui.Messages().size(), GetParam().IndexIncomplete ? 1u : 0u) << ui.LastMessage();
        dm.CloseCase();
    }
    EXPECT_EQ(HeaderVersion(file), TCaseSchema::kVersion) << "the header holds the version alone";
    // Shapes are compared against the template, leaving out the table that a version-1 conversion
    // keeps.
    EXPECT_EQ(ShapeOf(file, GetParam().OwnTable), ShapeOf(TemplatePath(), GetParam().OwnTable));
    EXPECT_EQ(ContentsOf(file, columns), before);
    // Tables that did not exist before the migration must come out empty.
    for (const auto &[table, rows] : ContentsOf(file, ColumnsOf(file))) {
        if (!before.count(table)) {
            EXPECT_TRUE(rows.empty()) << table;
        }
    }

    // The earlier build's answers to its searches (and its refusal of an incomplete index).
    const auto answers = nlohmann::json::parse(ReadFile(EarlierCasePath("searches.json")));
    int asked = 0;
    // Each recorded answer for this fixture is run again through the CLI search command with
    // --json. The exit code and stderr must match exactly. On success the JSON output must match
    // too, minus elapsedMs, which varies from run to run.
    for (const auto &answer : answers) {
        if (answer["case"] != GetParam().Name)
            continue;
        std::vector<std::string> args = {"search", file, "--json"};
        for (const auto &a : answer["args"])
            args.push_back(a);
        auto r = RunProgram(CliPath(), args);
        EXPECT_EQ(r.ExitCode, answer["exitCode"].get<int>()) << r.Err;
        EXPECT_EQ(r.Err, answer["stderr"].get<std::string>());
        if (r.ExitCode == 0) {
            auto output = nlohmann::json::parse(r.Out);
            output.erase("elapsedMs");
            EXPECT_EQ(output, answer["output"]) << answer["args"].dump();
        }
        ++asked;
    }
    // Needs at least one recorded search per fixture, so a fixture with no entries fails instead
    // of passing unseen.
    EXPECT_GT(asked, 0);
}

TEST_P(EarlierCase, AMigrationThatFailsLeavesTheFileAsItWas)
{
    const std::string bytes = ReadFile(file);
    // The real migration list, plus one last step that writes a table holding a 100000-byte blob
    // and then throws.
    std::vector<TMigration> steps = TCaseSchema::Migrations();
    // Fails after every real step, having written.
    steps.push_back({TCaseSchema::kVersion, [](TDatabase &db) {
                         db.Execute("CREATE TABLE Spent (Bytes BLOB)");
                         db.Execute("INSERT INTO Spent VALUES (zeroblob(100000))");
                         throw EDatabaseError("Injected failure", engine_error::Other);
                     }});
    {
        TDatabase db;
        // Opened exclusively and given to Migrate directly, outside the case module's open path.
        db.Open(file, TConnectMode::Exclusive);
        try {
            TCaseSchema::Migrate(db, steps);
            ADD_FAILURE() << "the migration went through";
        } catch (const ECaseSchemaError &e) {
            EXPECT_EQ(e.Reason(), ECaseSchemaError::TReason::Failed);
            EXPECT_NE(std::string(e.what()).find("Injected failure"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("The case has been left as it was."), std::string::npos);
        }
        EXPECT_FALSE(db.InTransaction());
    }
    // The bytes must match exactly, so the real steps are undone along with the failing one.
    EXPECT_TRUE(ReadFile(file) == bytes) << "the file changed";
    EXPECT_FALSE(fs::exists(file + "-journal"));
}

// Test names come from the fixture file name without its extension and hyphens, so
// index-incomplete.ln2 becomes indexincomplete.
INSTANTIATE_TEST_SUITE_P(Fixtures, EarlierCase, ::testing::ValuesIn(kEarlierCases), [](const auto &info) {
    std::string name = info.param.Name;
    name.resize(name.find('.'));
    std::erase(name, '-');
    return name;
});

// ---------------------------------------------------------------------------

class CaseSchema : public ::testing::Test {
protected:
    void SetUp() override { UseBuildInstallDir(); }
    std::string Copy(const std::string &name)
    {
        const std::string copy = dir.File(name);
        fs::copy_file(EarlierCasePath(name), copy);
        return copy;
    }

    TTempDir dir;
    TScriptedUserInterface ui;
};

TEST_F(CaseSchema, TheTemplateHoldsTheSchemaAtItsVersion)
{
    // The template's header holds kVersion, and its objects with SQL match the list from Objects,
    // both sorted as type and name. The sql IS NOT NULL filter leaves out automatic indexes, which
    // have no SQL text.
    EXPECT_EQ(HeaderVersion(TemplatePath()), TCaseSchema::kVersion);
    std::vector<std::string> names;
    for (const TSchemaObject &o : TCaseSchema::Objects())
        names.push_back(o.Type + " " + o.Name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(RowsOf(TemplatePath(), "SELECT type || ' ' || name FROM sqlite_master WHERE sql IS NOT NULL "
                                     "ORDER BY 1"),
              names);
    // Migrations must form an unbroken chain. The first starts from kFirstVersion, each next one
    // starts one higher, and the last leads to kVersion, so steps from 3, 4 and 5 would need
    // kVersion 6.
    const auto &steps = TCaseSchema::Migrations();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front().From, TCaseSchema::kFirstVersion);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_EQ(steps[i].From, steps[i - 1].From + 1);
    EXPECT_EQ(steps.back().From + 1, TCaseSchema::kVersion);
}

TEST_F(CaseSchema, AnOlderCaseOthersHaveOpenIsRefusedUntilTheyClose)
{
    const std::string file = Copy("highlights.ln2");
    const std::string bytes = ReadFile(file);
    {
        TDatabase other;
        // A second open connection to the file is enough to block the update.
        other.Open(file);
        TDataModule_Lintara dm;
        EXPECT_FALSE(dm.OpenCase(file));
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.LastMessage(),
                  "This case was made by an earlier version of Lintara and must be updated before this version can "
                  "open it.  It cannot be updated while other users have it open.\n\nPlease try again when no one "
                  "else is using the case.");
        EXPECT_EQ(ui.Messages().back().Icon, TMsgIcon::Warning);
    }
    // Once the other connection closes at the end of the scope, the file is still unchanged, and
    // the next open migrates it to kVersion.
    EXPECT_TRUE(ReadFile(file) == bytes);
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file)) << ui.LastMessage();
    EXPECT_EQ(TCaseSchema::VersionOf(dm.Connection()), TCaseSchema::kVersion);
}

TEST_F(CaseSchema, AReadOnlyOlderCaseIsRefusedUnchanged)
{
    const std::string file = Copy("highlights.ln2");
    const std::string bytes = ReadFile(file);
    // Mode 0444 makes the file read-only, so an open that must migrate it is refused without
    // writing.
    chmod(file.c_str(), 0444);
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.OpenCase(file));
    EXPECT_EQ(ui.LastMessage(), "Lintara cannot open the selected case.  Make sure the file is not read-only and you "
                                "have read-write access to it.  Error #3051.");
    EXPECT_TRUE(ReadFile(file) == bytes);
}

TEST_F(CaseSchema, ACaseOfANewerVersionIsRefusedUnchanged)
{
    const std::string file = dir.File("newer.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    // The header of a current case is raised to one past kVersion.
    SetHeaderVersion(file, TCaseSchema::kVersion + 1);
    const std::string bytes = ReadFile(file);
    const std::string message = "This case was saved by a newer version of Lintara, which this version cannot open "
                                "(the case has format " +
                                std::to_string(TCaseSchema::kVersion + 1) + "; this version reads up to format " +
                                std::to_string(TCaseSchema::kVersion) +
                                ").\n\nPlease open the case with the newer version.";
    // CheckCaseFile and OpenCase refuse the file with the same message, which names both formats.
    // One message per refusal makes two in all.
    EXPECT_FALSE(TDataModule_Lintara::CheckCaseFile(file));
    EXPECT_EQ(ui.LastMessage(), message);
    TDataModule_Lintara dm;
    EXPECT_FALSE(dm.OpenCase(file));
    EXPECT_EQ(ui.LastMessage(), message);
    EXPECT_EQ(ui.Messages().size(), 2u);
    EXPECT_TRUE(ReadFile(file) == bytes);
}

// A migration that fails in the real open (the disk full while the word index
// is copied into its current table) is told, and the case stays as it was.
TEST_F(CaseSchema, AnOpenWhoseMigrationFailsSaysSoAndLeavesTheCase)
{
    const std::string file = Copy("line-key.ln2");
    const std::string bytes = ReadFile(file);
    // The case may not grow, and the lock file, made anew, still fits.
    ASSERT_GE(bytes.size(), static_cast<size_t>(TCaseFileLock::kFileSize));
    auto r = RunProgramOnFullDisk(CliPath(), {"list", file}, static_cast<long>(bytes.size()));
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("This case was made by an earlier version of Lintara and could not be updated for this "
                         "version: "),
              std::string::npos)
        << r.Err;
    EXPECT_TRUE(ReadFile(file) == bytes);
    EXPECT_FALSE(fs::exists(file + "-journal"));
    // A normal run afterward migrates the same file to kVersion, which shows the earlier failure
    // left it in a usable state.
    r = RunProgram(CliPath(), {"list", file});
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(HeaderVersion(file), TCaseSchema::kVersion);
}

// An earlier build that shares a case with this one marks its index passes in
// the header: the mark reads as an incomplete index, not as a newer case, and
// a complete pass clears it.
TEST_F(CaseSchema, AnEarlierBuildsMarkOfAnIndexPassCounts)
{
    const std::string file = dir.File("shared.ln2");
    {
        TDataModule_Lintara dm;
        ASSERT_TRUE(dm.CreateCase(file));
    }
    // The header holds kVersion combined with that mark.
    SetHeaderVersion(file, TCaseSchema::kVersion | 0x10000);
    TDataModule_Lintara dm;
    ui.QueueAnswer(TMsgResult::No);
    ASSERT_TRUE(dm.OpenCase(file)) << ui.LastMessage();
    EXPECT_TRUE(dm.IsWordIndexIncomplete());
    // Noting an empty list as indexed, then clearing the incomplete flag, completes the pass.
    // After closing, the header reads kVersion alone.
    dm.NoteTranscriptsIndexed({});
    dm.SetWordIndexIncomplete(false);
    EXPECT_FALSE(dm.IsWordIndexIncomplete());
    dm.CloseCase();
    EXPECT_EQ(HeaderVersion(file), TCaseSchema::kVersion);
}
