// The comparison engine: SQLite FTS5 over the same corpus, one row per
// transcript line with transcript, page and line as unindexed columns.
// Every operation runs in its own process (bench_suite --fts5 ...), so that its
// time includes start-up as ours does and its peak memory is its own.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <vector>

namespace lintara::bench {

// Runs one operation and returns its figures: "ms" (inside the process),
// "rows", "transcripts", "hits", "lines". Throws on an engine error.
//   load DB LINES_TSV        create the table and insert every line in one transaction
//   rebuild DB               rebuild the full-text index from the stored rows
//   vocab DB                 list every term with its row and occurrence counts
//   match DB EXPR            an FTS5 query expression: lines, their transcripts and hits
//   all DB WORD...           transcripts holding every word; hits = their occurrences there
//   without DB WORD NOTWORD  transcripts holding WORD and not NOTWORD
//   export DB TRANSCRIPT OUT one transcript in the page-image text layout
// "queryMs" is the operation's own time, the open excluded. match-hits,
// all-hits and without-hits answer as match, all and without and also return
// every hit with its row and token offset: "hitList" (their number) and
// "digest" (HitListDigest of their transcripts, pages and lines).
nlohmann::json RunFts5Operation(const std::vector<std::string> &args);

// A hit list's fingerprint, independent of its order: "COUNT:HASH" over the
// sorted (transcript index, page, line) of every hit.
std::string HitListDigest(std::vector<std::array<long long, 3>> hits);

// An FTS5 expression that matches each word as a term, joined by op
// ("OR", "AND"), or as one phrase when op is empty.
std::string Fts5Expression(const std::vector<std::string> &words, const std::string &op);

} // namespace lintara::bench
