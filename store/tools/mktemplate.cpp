// Builds Bin/template.dtx, the empty case every new case is copied from.
#include "store/UnitCode_CaseSchema.h"

#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
        return 2;
    }
    std::string out = argv[1];
    std::string tmp = out + ".tmp";
    std::filesystem::remove(tmp);
    sqlite3 *db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", tmp.c_str(), sqlite3_errmsg(db));
        return 1;
    }
    char *err = nullptr;
    // Rollback journal: case files live on network shares too.
    const char *setup = "PRAGMA page_size=4096; PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=ON;";
    // The header names the schema's version, which the migrations read.
    const std::string version = "PRAGMA user_version=" + std::to_string(lintara::TCaseSchema::kVersion) + "; VACUUM;";
    if (sqlite3_exec(db, setup, nullptr, nullptr, &err) != SQLITE_OK ||
        sqlite3_exec(db, lintara::TCaseSchema::Sql(), nullptr, nullptr, &err) != SQLITE_OK ||
        sqlite3_exec(db, version.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "schema failed: %s\n", err ? err : "?");
        sqlite3_free(err);
        sqlite3_close(db);
        return 1;
    }
    sqlite3_close(db);
    std::filesystem::rename(tmp, out);
    return 0;
}
