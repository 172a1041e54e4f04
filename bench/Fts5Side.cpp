/*
 * Runs one benchmark operation against an SQLite FTS5 table of transcript lines and reports its
 * figures as JSON. RunFts5Operation opens the database through TDb and registers the hits and inst
 * auxiliary functions. It then dispatches on the operation name: load fills the lines table and a
 * transcripts table of row spans, export rebuilds one transcript from its span, and the query
 * operations go through MatchLines. With a "-hits" suffix inst is used instead of hits, so every
 * instance also lands in g_instances, and HitDigest reduces the kept ones to the digest
 * HitListDigest gives for the other engine's hit list. TDb and TStmt release their handles in
 * their destructors, and SQLite errors become runtime_error.
 */
#include "bench/Fts5Side.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

namespace lintara::bench {

namespace {

// Owns one connection and closes it on destruction; copying is deleted so two objects never close
// the same handle.
class TDb {
public:
    explicit TDb(const std::string &path)
    {
        if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(m_db));
    }
    ~TDb() { sqlite3_close(m_db); }
    TDb(const TDb &) = delete;
    TDb &operator=(const TDb &) = delete;
    // Converts implicitly so a TDb can be passed wherever the sqlite3 API or TStmt expects the raw
    // handle.
    operator sqlite3 *() const { return m_db; }
    void Exec(const std::string &sql)
    {
        char *err = nullptr;
        // sqlite3_exec runs every ';'-separated statement in the string; its error text is
        // allocated by SQLite, so it is copied before sqlite3_free and the failing SQL is appended
        // to the exception.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "?";
            sqlite3_free(err);
            throw std::runtime_error(msg + " in: " + sql);
        }
    }

private:
    sqlite3 *m_db = nullptr;
};

// One prepared statement, finalized in the destructor; here each is a local declared after its
// TDb, so it is finalized before the connection closes.
class TStmt {
public:
    TStmt(sqlite3 *db, const std::string &sql) : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db)) + " in: " + sql);
    }
    ~TStmt() { sqlite3_finalize(m_st); }
    TStmt(const TStmt &) = delete;
    TStmt &operator=(const TStmt &) = delete;
    sqlite3_stmt *Handle() const { return m_st; }
    // True for each result row, false once the statement is done; any other code throws with the
    // connection's message. Reset is needed before stepping again with new bindings.
    bool Step()
    {
        int rc = sqlite3_step(m_st);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return false;
    }
    void Reset() { sqlite3_reset(m_st); }
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as line.substr(...) may die
    // right after the call.
    void Bind(int i, const std::string &s) { sqlite3_bind_text(m_st, i, s.c_str(), int(s.size()), SQLITE_TRANSIENT); }
    void Bind(int i, long long v) { sqlite3_bind_int64(m_st, i, v); }
    long long Int(int i) { return sqlite3_column_int64(m_st, i); }
    std::string Text(int i)
    {
        // sqlite3_column_text is read before sqlite3_column_bytes so the byte count is that of the
        // text form; a NULL column yields an empty string.
        auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_st, i));
        return p ? std::string(p, size_t(sqlite3_column_bytes(m_st, i))) : std::string();
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_st = nullptr;
};

// hits(lines): the number of phrase instances the query matched in the row.
void HitsFunction(const Fts5ExtensionApi *api, Fts5Context *ctx, sqlite3_context *result, int, sqlite3_value **)
{
    int n = 0;
    // If the instance count cannot be read the row reports zero hits instead of failing the query.
    if (api->xInstCount(ctx, &n) != SQLITE_OK)
        n = 0;
    sqlite3_result_int(result, n);
}

// One hit as FTS5 returns it: its row and its token offset in the row.
struct TInstance {
    long long Row;
    int Offset;
};

// inst(lines): like hits(), and every instance's row and offset go to the list.
void InstancesFunction(const Fts5ExtensionApi *api, Fts5Context *ctx, sqlite3_context *result, int, sqlite3_value **)
{
    // The user data registered for inst in RegisterHits, that is g_instances; instances from every
    // row and every MatchLines call of the process accumulate in it.
    auto *out = static_cast<std::vector<TInstance> *>(api->xUserData(ctx));
    int n = 0;
    if (api->xInstCount(ctx, &n) != SQLITE_OK)
        n = 0;
    const long long row = api->xRowid(ctx);
    for (int i = 0; i < n; ++i) {
        int phrase = 0, column = 0, offset = 0;
        // Only row and offset are kept; phrase and column are read and dropped, since text is the
        // table's one indexed column.
        if (api->xInst(ctx, i, &phrase, &column, &offset) == SQLITE_OK)
            out->push_back({row, offset});
    }
    sqlite3_result_int(result, n);
}

// Filled by inst() and not cleared in this file, so it holds every instance of the process's
// single operation.
std::vector<TInstance> g_instances;

void RegisterHits(sqlite3 *db)
{
    fts5_api *api = nullptr;
    {
        // Binding a pointer of type "fts5_api_ptr" to SELECT fts5(?1) is how SQLite hands out the
        // FTS5 API; the inner scope finalizes the statement before the functions are created.
        TStmt st(db, "SELECT fts5(?1)");
        sqlite3_bind_pointer(st.Handle(), 1, &api, "fts5_api_ptr", nullptr);
        st.Step();
    }
    // A null api means the library was built without FTS5; inst gets &g_instances as its user
    // data, hits gets none.
    if (!api || api->xCreateFunction(api, "hits", nullptr, HitsFunction, nullptr) != SQLITE_OK ||
        api->xCreateFunction(api, "inst", &g_instances, InstancesFunction, nullptr) != SQLITE_OK)
        throw std::runtime_error("this SQLite has no FTS5");
}

// One matched line.
struct THitLine {
    long long Transcript, Page, Line, Hits, Row;
};

// With instances, every hit's row and offset also go to g_instances.
std::vector<THitLine> MatchLines(sqlite3 *db, const std::string &expr, bool instances = false)
{
    std::vector<THitLine> out;
    // Only the function name is spliced into the SQL; the query expression is bound as ?1.
    TStmt st(db, std::string("SELECT transcript, page, line, ") + (instances ? "inst" : "hits") +
                     "(lines), rowid FROM lines WHERE lines MATCH ?1");
    st.Bind(1, expr);
    while (st.Step())
        out.push_back({st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4)});
    return out;
}

// The hits of the kept lines as (transcript, page, line), sorted, hashed: the
// same digest as the bench computes from our hit list. Not timed.
std::string HitDigest(const std::vector<THitLine> &kept, long long &count)
{
    // Rows of the kept lines; a line kept twice, as when two words of "all" match it, maps to one
    // entry.
    std::map<long long, const THitLine *> byRow;
    for (auto &l : kept)
        byRow[l.Row] = &l;
    std::vector<std::array<long long, 3>> hits;
    // Instances whose row is not among the kept lines are left out. Example: in all truck invoice,
    // truck's instances in a transcript without invoice are in g_instances but not in the digest.
    for (auto &i : g_instances) {
        auto it = byRow.find(i.Row);
        if (it != byRow.end())
            hits.push_back({it->second->Transcript, it->second->Page, it->second->Line});
    }
    count = static_cast<long long>(hits.size());
    return HitListDigest(std::move(hits));
}

// hits sums the per-line instance counts; transcripts counts distinct transcript indexes.
nlohmann::json Figures(const std::vector<THitLine> &lines)
{
    std::set<long long> transcripts;
    long long hits = 0;
    for (auto &l : lines) {
        transcripts.insert(l.Transcript);
        hits += l.Hits;
    }
    return {{"lines", lines.size()}, {"transcripts", transcripts.size()}, {"hits", hits}};
}

std::string Quote(const std::string &s)
{
    // Embedded quotes are doubled as FTS5 strings require, so a"b becomes "a""b" and the word is
    // taken as a term or phrase, never as an operator.
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

void Need(const std::vector<std::string> &args, size_t n)
{
    if (args.size() < n)
        throw std::runtime_error("fts5 " + (args.empty() ? std::string() : args[0]) + ": missing arguments");
}

} // namespace

std::string Fts5Expression(const std::vector<std::string> &words, const std::string &op)
{
    std::string out;
    // Example: {loading, dock} with an empty op gives the phrase "loading dock"; {shipment,
    // reefer} with OR gives "shipment" OR "reefer".
    if (op.empty()) {
        std::string phrase;
        for (auto &w : words)
            phrase += (phrase.empty() ? "" : " ") + w;
        return Quote(phrase);
    }
    for (auto &w : words)
        out += (out.empty() ? "" : " " + op + " ") + Quote(w);
    return out;
}

std::string HitListDigest(std::vector<std::array<long long, 3>> hits)
{
    // Sorting first makes the digest independent of the order in which an engine returns its hits.
    std::sort(hits.begin(), hits.end());
    std::uint64_t h = 14695981039346656037ull;
    // Each of the three values feeds its eight bytes, lowest first, into the hash: xor the byte,
    // then multiply.
    for (auto &hit : hits)
        for (long long v : hit)
            for (int b = 0; b < 8; ++b) {
                h ^= static_cast<std::uint64_t>(v >> (8 * b)) & 0xff;
                h *= 1099511628211ull;
            }
    char buf[40];
    // Example: three hits give "3:" followed by the hash as 16 hex digits.
    std::snprintf(buf, sizeof buf, "%zu:%016llx", hits.size(), static_cast<unsigned long long>(h));
    return buf;
}

nlohmann::json RunFts5Operation(const std::vector<std::string> &args)
{
    Need(args, 2);
    std::string op = args[0];
    // "match-hits", "all-hits", "without-hits": the same answer with every hit's row and offset.
    const bool instances = op.size() > 5 && op.compare(op.size() - 5, 5, "-hits") == 0;
    if (instances)
        op.resize(op.size() - 5);
    // start precedes the open, so "ms" includes opening and registering the functions while
    // "queryMs" does not.
    auto start = std::chrono::steady_clock::now();
    nlohmann::json result;
    TDb db(args[1]);
    RegisterHits(db);
    // The query alone, open excluded, as ours reports its own.
    const auto queryStart = std::chrono::steady_clock::now();
    std::vector<THitLine> answer;

    if (op == "load") {
        Need(args, 3);
        // lines_terms lists each term with the number of rows holding it and its total
        // occurrences; vocab reads it.
        db.Exec("DROP TABLE IF EXISTS lines; DROP TABLE IF EXISTS transcripts;"
                "CREATE VIRTUAL TABLE lines USING fts5(text, transcript UNINDEXED, page UNINDEXED, line UNINDEXED);"
                "CREATE TABLE transcripts(id INTEGER PRIMARY KEY, first_row INTEGER, last_row INTEGER);"
                "CREATE VIRTUAL TABLE lines_terms USING fts5vocab(lines, 'row');");
        std::ifstream in(args[2], std::ios::binary);
        if (!in)
            throw std::runtime_error("cannot read " + args[2]);
        // One transaction around all inserts avoids a commit per row.
        db.Exec("BEGIN");
        TStmt ins(db, "INSERT INTO lines(rowid, text, transcript, page, line) VALUES (?1, ?2, ?3, ?4, ?5)");
        TStmt span(db, "INSERT INTO transcripts(id, first_row, last_row) VALUES (?1, ?2, ?3)");
        std::string line;
        // row is the last inserted rowid, so rowids run from 1 in file order; current is the
        // transcript of the open span, -1 before the first line; first is that span's first rowid.
        long long row = 0, current = -1, first = 1;
        // Writes the span of the finished transcript. Example: three lines of transcript 0 then
        // one of transcript 1 write (0, 1, 3) and start the next span at row 4. A transcript's
        // lines must be contiguous: a later run of the same index repeats the primary key and Step
        // throws.
        auto closeSpan = [&]() {
            if (current < 0)
                return;
            span.Reset();
            span.Bind(1, current);
            span.Bind(2, first);
            span.Bind(3, row);
            span.Step();
        };
        while (std::getline(in, line)) {
            // Columns are transcript, page, line and text; a line with fewer than three tabs is
            // skipped, and any tab after the third stays in the text.
            size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
            if (c == std::string::npos)
                continue;
            long long t = std::stoll(line.substr(0, a));
            if (t != current) {
                closeSpan();
                current = t;
                first = row + 1;
            }
            ++row;
            ins.Reset();
            ins.Bind(1, row);
            ins.Bind(2, line.substr(c + 1));
            ins.Bind(3, t);
            ins.Bind(4, std::stoll(line.substr(a + 1, b - a - 1)));
            ins.Bind(5, std::stoll(line.substr(b + 1, c - b - 1)));
            ins.Step();
        }
        // The last transcript has no following change of index, so its span is written here.
        closeSpan();
        db.Exec("COMMIT");
        result = {{"rows", row}};
    } else if (op == "rebuild") {
        // The special 'rebuild' command re-creates the full-text index from the stored rows.
        db.Exec("INSERT INTO lines(lines) VALUES('rebuild')");
    } else if (op == "vocab") {
        TStmt st(db, "SELECT term, doc, cnt FROM lines_terms");
        long long terms = 0, occurrences = 0;
        while (st.Step()) {
            ++terms;
            // cnt is a term's total occurrences over all rows; doc, the number of rows, is read
            // but not summed.
            occurrences += st.Int(2);
        }
        result = {{"rows", terms}, {"hits", occurrences}};
    } else if (op == "match") {
        Need(args, 3);
        answer = MatchLines(db, args[2], instances);
        result = Figures(answer);
    } else if (op == "all" || op == "without") {
        Need(args, 3);
        // FTS5 matches rows, that is lines; "in the same transcript" is set logic
        // over per-word answers.
        std::vector<std::string> words(args.begin() + 2, args.end());
        std::string notWord;
        if (op == "without") {
            Need(args, 4);
            notWord = words.back();
            words.pop_back();
        }
        std::vector<THitLine> kept;
        // Per transcript, how many of the words matched at least one of its lines; seen limits
        // each word to one increment per transcript.
        std::map<long long, int> wordsIn;
        for (auto &w : words) {
            auto lines = MatchLines(db, Quote(w), instances);
            std::set<long long> seen;
            for (auto &l : lines)
                if (seen.insert(l.Transcript).second)
                    ++wordsIn[l.Transcript];
            kept.insert(kept.end(), lines.begin(), lines.end());
        }
        std::set<long long> excluded;
        // The excluded word is matched without instances, so its hits never reach g_instances.
        if (!notWord.empty())
            for (auto &l : MatchLines(db, Quote(notWord)))
                excluded.insert(l.Transcript);
        std::vector<THitLine> hits;
        // Keeps only lines of transcripts every word reached. Example: with truck and invoice, a
        // transcript with truck lines only counts 1 of 2 and is dropped.
        for (auto &l : kept)
            if (wordsIn[l.Transcript] == int(words.size()) && !excluded.count(l.Transcript))
                hits.push_back(l);
        result = Figures(hits);
        answer = std::move(hits);
    } else if (op == "export") {
        Need(args, 4);
        TStmt span(db, "SELECT first_row, last_row FROM transcripts WHERE id = ?1");
        // args[2] is the transcript index given at load; its stored rowid span bounds the export.
        span.Bind(1, std::stoll(args[2]));
        if (!span.Step())
            throw std::runtime_error("no transcript " + args[2]);
        TStmt st(db, "SELECT page, line, text FROM lines WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid");
        st.Bind(1, span.Int(0));
        st.Bind(2, span.Int(1));
        std::ofstream out(args[3], std::ios::binary);
        long long page = -1, rows = 0;
        // Each finished page, the last included, ends with a form feed between CRLF pairs.
        auto endPage = [&]() {
            if (page >= 0)
                out << "\r\n\f\r\n";
        };
        while (st.Step()) {
            if (st.Int(0) != page) {
                endPage();
                page = st.Int(0);
                std::string num = std::to_string(page);
                // The page number stands on its own line after a blank line, right-aligned so it
                // ends at column 60.
                out << "\r\n" << std::string(num.size() < 60 ? 60 - num.size() : 0, ' ') << num << "\r\n";
            }
            std::string ln = std::to_string(st.Int(1));
            // Line numbers are right-aligned in 11 columns, then three spaces and the text.
            out << "\r\n" << std::string(11 - ln.size(), ' ') << ln << "   " << st.Text(2) << "\r\n";
            ++rows;
        }
        endPage();
        result = {{"rows", rows}};
    } else {
        throw std::runtime_error("unknown fts5 operation " + op);
    }
    const auto end = std::chrono::steady_clock::now();
    result["queryMs"] = std::chrono::duration<double, std::milli>(end - queryStart).count();
    result["ms"] = std::chrono::duration<double, std::milli>(end - start).count();
    // The digest is computed after end, so neither time includes it.
    if (instances) {
        long long count = 0;
        result["digest"] = HitDigest(answer, count);
        result["hitList"] = count;
    }
    return result;
}

} // namespace lintara::bench
