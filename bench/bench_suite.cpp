// The standing benchmark: one synthetic case, loaded and searched by our engine
// (lintara-cli, one child process per command) and by SQLite FTS5 (one child
// process per operation), row by row: ours / FTS5 / ratio.
//
//   bench_suite --size small|large|xl --build BUILD_DIR [--reps N] [--timeout SECONDS]
//
// Prints a table and writes the same figures to BUILD_DIR/bench/results.json.
// Exits 1 when a command that exists fails, or when ours and FTS5 disagree on a
// count that both can answer.

#include "bench/BenchOptions.h"
#include "bench/ChildProcess.h"
#include "bench/CorpusGenerator.h"
#include "bench/Fts5Side.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_Services.h"
#include "search/UnitCode_Search.h"

#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using nlohmann::json;
using namespace lintara::bench;

namespace {

// Benchmarks a Lintara case against SQLite FTS5 on one generated corpus, running every operation
// as a child process. The driving process runs lintara-cli, and it re-runs its own executable with
// --fts5 for the FTS5 side. Run first loads both sides, then opens, reindexes, lists words, runs a
// fixed set of queries and exports. For each of these it fills a TRow holding two or four TSide
// records. Check and CheckHits compare the counts and hit lists and set TContext::Failed. TContext
// also caches each command's --help text, and the later rows depend on whether loading succeeded.
// At the end Run prints two tables and writes results.json, and the exit code is 1 when Failed is
// set.
constexpr uint64_t kSeed = TCorpusGenerator::kSeed;

// The corpus of each size is TCorpusGenerator::ForSize's.
struct TSizeSettings {
    // Reps is the default number of runs for queries, open and word list. LoadReps is the default
    // for loading and rebuilding.
    int Reps, LoadReps;
    // The limit on each child's run, in seconds.
    double Timeout;
};

// The names accepted by --size. For example, small runs queries 5 times and loads 3 times, with
// 900 s per child. Any other name makes Run print the usage and return 2.
const std::map<std::string, TSizeSettings> kSizes = {
    {"small", {5, 3, 900}},
    {"large", {3, 1, 4 * 3600}},
    {"xl", {3, 1, 12 * 3600}},
};

// One side of a row.
struct TSide {
    std::string Status = "-"; // "ok", "n/a (...)", "FAILED ...", "timeout", "-" (not asked)
    // Wall time of each successful child run. A failed or timed-out run adds nothing.
    std::vector<double> Ms;
    // The largest peak RSS reported by any of the side's runs.
    long RssKb = 0;
    // -1 means the output did not give that figure. SideJson and Counts leave such figures out.
    long long Transcripts = -1, Hits = -1, Lines = -1, Rows = -1;
    // The engine's own time per run, open excluded (ours: "elapsedMs"; FTS5: "queryMs").
    std::vector<double> EngineMs;
    long long HitList = -1; // hits listed one by one
    std::string Digest;     // HitListDigest of the listed hits
    bool Ok() const { return Status == "ok"; }
    // The vector is taken by value, so sorting leaves the stored runs in their order. An even
    // count averages the two middle values: {4,1,3,2} gives (2+3)/2 = 2.5. An empty vector gives
    // -1.
    static double MedianOf(std::vector<double> v)
    {
        if (v.empty())
            return -1;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    }
    double Median() const { return MedianOf(Ms); }
    double EngineMedian() const { return MedianOf(EngineMs); }
};

// Equal requires the two counts to match. OursAtLeast lets ours be larger, since FTS5 matches a
// phrase only within one line. None skips the check.
enum class TCompare { None, Equal, OursAtLeast };

struct TRow {
    std::string Name;
    std::string Query; // what was asked, for the JSON
    // The timed full runs. For queries, Ours is our search with its hit list and Fts is FTS5's
    // counts.
    TSide Ours, Fts;
    // The count stage alone (search --count) and FTS5 listing every hit.
    TSide OursCount, FtsHits;
    TCompare Compare = TCompare::None;
    std::string Check;    // "", "ok", "MISMATCH ..."
    std::string HitCheck; // the hit lists: "", "ok", "MISMATCH ..."
    std::string Unit;     // what Rows counts; empty for queries
};

// State shared by every helper. Failed stays true once any child exits non-zero or any check
// reports a mismatch.
struct TContext {
    std::string Size;
    TSizeSettings Settings{};
    fs::path Build, Work, Corpus;
    std::string Cli, Self;
    std::string CaseFile, FtsDb;
    std::string CaseAllWords; // the same corpus with an empty ignore list
    double Timeout = 0;
    int Reps = 0, LoadReps = 0;
    bool Failed = false;
    std::map<std::string, std::string> Help;      // command -> its --help text, "" when it does not exist
    std::map<std::string, long long> CorpusIndex; // transcript name -> its index in the corpus (FTS5's id)
};

// Without a newline, find returns npos and the whole string is kept. Anything over 70 characters
// is cut to 70 followed by "...".
std::string FirstLine(const std::string &s)
{
    std::string line = s.substr(0, s.find('\n'));
    return line.size() > 70 ? line.substr(0, 70) + "..." : line;
}

// The subcommand's --help text, or "" when lintara-cli lacks the command.
const std::string &CommandHelp(TContext &ctx, const std::string &cmd)
{
    // Each command is asked at most once. The map entry is created as "" before the child runs, so
    // a command found missing stays cached as missing.
    auto it = ctx.Help.find(cmd);
    if (it != ctx.Help.end())
        return it->second;
    std::string &help = ctx.Help[cmd];
    // When lintara-cli has not been built, every command reads as missing.
    if (!fs::exists(ctx.Cli))
        return help;
    TChildResult r = RunChild({ctx.Cli, cmd, "--help"}, (ctx.Work / "help.out").string(), 60);
    // An unknown subcommand makes the program print its own usage, whose usage
    // line does not name the command.
    std::istringstream in(r.Out);
    std::string line;
    // The help counts only when the child exits with 0 and a line starting with "Usage:" contains
    // the command as a whole word.
    while (r.ExitCode == 0 && std::getline(in, line)) {
        if (line.rfind("Usage:", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string w;
        while (words >> w)
            if (w == cmd)
                help = r.Out.empty() ? " " : r.Out;
    }
    return help;
}

// A match counts only when the option is not followed by a letter, a digit or '-'. So "--count" is
// not found in "--counts", and "--all" is not found in "--all-words". After a rejected match the
// search continues past it.
bool HasOption(const std::string &help, const std::string &option)
{
    size_t pos = 0;
    while ((pos = help.find(option, pos)) != std::string::npos) {
        size_t end = pos + option.size();
        if (end >= help.size() || !(std::isalnum(static_cast<unsigned char>(help[end])) || help[end] == '-'))
            return true;
        pos = end;
    }
    return false;
}

// Counts from the search answer: the per-transcript list (under "preview",
// "transcripts" or "results", or the answer itself) gives the transcripts and
// their hit counts; a hit list under "hits", when there is one, gives the hits.
void ReadSearchCounts(const std::string &out, TSide &side, const std::map<std::string, long long> &corpusIndex)
{
    // Parsing with exceptions turned off yields a discarded value on bad JSON, and then no figure
    // is changed.
    json j = json::parse(out, nullptr, false);
    if (j.is_discarded())
        return;
    if (j.is_object() && j.contains("elapsedMs") && j["elapsedMs"].is_object()) {
        // The numeric stage times under elapsedMs are summed into a single engine time for this
        // run. Entries that are not numbers count as 0.
        double ms = 0;
        for (auto &stage : j["elapsedMs"])
            ms += stage.is_number() ? stage.get<double>() : 0;
        side.EngineMs.push_back(ms);
    }
    // Our hits as (corpus index, page, line), for the digest FTS5's hit list gets.
    if (j.is_object() && j.contains("hits") && j["hits"].is_array() && j.contains("preview")) {
        // Maps our transcriptId to the corpus index through each preview entry's name. A hit whose
        // transcript is not in the preview gets index -1 in the digest.
        std::map<long long, long long> indexOf;
        for (auto &t : j["preview"]) {
            auto it = corpusIndex.find(t.value("name", std::string()));
            if (it != corpusIndex.end())
                indexOf[t.value("transcriptId", -1LL)] = it->second;
        }
        std::vector<std::array<long long, 3>> hits;
        hits.reserve(j["hits"].size());
        for (auto &h : j["hits"])
            hits.push_back({indexOf.count(h.value("transcriptId", -1LL)) ? indexOf[h.value("transcriptId", -1LL)] : -1,
                            h.value("page", -1LL), h.value("line", -1LL)});
        side.HitList = static_cast<long long>(hits.size());
        side.Digest = HitListDigest(std::move(hits));
    }
    const json *list = j.is_array() ? &j : nullptr;
    if (j.is_object())
        for (const char *key : {"preview", "transcripts", "results"})
            if (j.contains(key) && j[key].is_array()) {
                list = &j[key];
                break;
            }
    // Hits is set from the list only when every entry has an integer count under hitCount, hits or
    // count. Otherwise the earlier value is kept.
    if (list) {
        side.Transcripts = long(list->size());
        long long hits = 0;
        bool known = true;
        for (auto &t : *list) {
            const json *n = nullptr;
            for (const char *key : {"hitCount", "hits", "count"})
                if (t.is_object() && t.contains(key) && t[key].is_number_integer()) {
                    n = &t[key];
                    break;
                }
            known = known && n;
            hits += n ? n->get<long long>() : 0;
        }
        if (known)
            side.Hits = hits;
    }
    // A top-level hits array overrides the summed count with its own length.
    if (j.is_object() && j.contains("hits") && j["hits"].is_array())
        side.Hits = long(j["hits"].size());
}

// Runs a child, adding its figures to side; false when it failed.
bool Measure(TContext &ctx, TSide &side, const std::vector<std::string> &argv, const std::string &tag,
             std::string *out = nullptr)
{
    // A timeout marks the side but does not set ctx.Failed. Only a non-zero exit does.
    TChildResult r = RunChild(argv, (ctx.Work / (tag + ".out")).string(), ctx.Timeout);
    if (r.TimedOut) {
        side.Status = "timeout (>" + std::to_string(long(ctx.Timeout)) + " s)";
        return false;
    }
    if (r.ExitCode != 0) {
        side.Status = "FAILED (exit " + std::to_string(r.ExitCode) + "): " + FirstLine(r.Err.empty() ? r.Out : r.Err);
        ctx.Failed = true;
        return false;
    }
    // A later successful run sets the status back to "ok" and appends its time. Callers stop at
    // the first failure, so no success comes after one.
    side.Status = "ok";
    side.Ms.push_back(r.Ms);
    side.RssKb = std::max(side.RssKb, r.MaxRssKb);
    if (out)
        *out = r.Out;
    return true;
}

void RunFts(TContext &ctx, TSide &side, const std::vector<std::string> &op, int reps, const std::string &tag)
{
    // Runs this executable in --fts5 mode. The op {"match", expr} becomes Self --fts5 match FTS_DB
    // expr.
    std::vector<std::string> argv = {ctx.Self, "--fts5", op[0], ctx.FtsDb};
    argv.insert(argv.end(), op.begin() + 1, op.end());
    for (int i = 0; i < reps; ++i) {
        std::string out;
        if (!Measure(ctx, side, argv, "fts5-" + tag, &out))
            return;
        json j = json::parse(out, nullptr, false);
        // Output that is not JSON keeps the run's time but leaves the counts unchanged. Each
        // parsed run overwrites the counts, so the last run's counts are the ones kept.
        if (j.is_discarded())
            continue;
        side.Transcripts = j.value("transcripts", -1LL);
        side.Hits = j.value("hits", -1LL);
        side.Lines = j.value("lines", -1LL);
        side.Rows = j.value("rows", -1LL);
        if (j.contains("queryMs"))
            side.EngineMs.push_back(j["queryMs"].get<double>());
        side.HitList = j.value("hitList", -1LL);
        side.Digest = j.value("digest", std::string());
    }
}

// The first of the alternatives "--a|--b" that the command offers, or "".
std::string OptionName(const std::string &help, const std::string &alternatives)
{
    // Splits at '|' and returns the first alternative that the help lists. "--not|--without" gives
    // "--not" if it is offered, otherwise "--without", otherwise "".
    std::istringstream in(alternatives);
    std::string o;
    while (std::getline(in, o, '|'))
        if (HasOption(help, o))
            return o;
    return {};
}

// Each entry in options may be a set of alternatives, and one of them must be offered. On failure
// the status names the whole set, e.g. "n/a (no --not|--without)".
bool OursAvailable(TContext &ctx, TSide &side, const std::string &cmd, const std::vector<std::string> &options = {})
{
    const std::string &help = CommandHelp(ctx, cmd);
    if (help.empty()) {
        side.Status = "n/a (not built)";
        return false;
    }
    for (auto &o : options)
        if (OptionName(help, o).empty()) {
            side.Status = "n/a (no " + o + ")";
            return false;
        }
    return true;
}

std::string Join(const std::vector<std::string> &words, const char *sep = " ")
{
    std::string s;
    for (auto &w : words)
        s += (s.empty() ? "" : sep) + w;
    return s;
}

// Our search: the criteria as option -> words; with countOnly the count stage alone.
void RunOursSearch(TContext &ctx, TSide &side,
                   const std::vector<std::pair<std::string, std::vector<std::string>>> &criteria,
                   const std::string &tag, bool countOnly = false)
{
    // Every option the run will pass is checked first, including the --count that only countOnly
    // adds.
    std::vector<std::string> options = {"--json"};
    if (countOnly)
        options.push_back("--count");
    for (auto &c : criteria)
        options.push_back(c.first);
    if (!OursAvailable(ctx, side, "search", options))
        return;
    // {"--all", {"x","y"}} gives: lintara-cli search CASE --all x y --json. The help text read
    // here was cached by OursAvailable just above.
    std::vector<std::string> argv = {ctx.Cli, "search", ctx.CaseFile};
    for (auto &c : criteria) {
        argv.push_back(OptionName(ctx.Help["search"], c.first));
        argv.insert(argv.end(), c.second.begin(), c.second.end());
    }
    argv.push_back("--json");
    if (countOnly)
        argv.push_back("--count");
    for (int i = 0; i < ctx.Reps; ++i) {
        std::string out;
        if (!Measure(ctx, side, argv, "ours-" + tag + (countOnly ? "-count" : ""), &out))
            return;
        ReadSearchCounts(out, side, ctx.CorpusIndex);
    }
}

// Used only for the open-case row. Unlike the oursNeedsCase lambda, it sets the status whenever
// there is no case.
bool oursNeedsCaseAtLoad(bool loaded, TRow &row)
{
    if (!loaded)
        row.Ours.Status = "n/a (no case)";
    return loaded;
}

// The hit lists: ours (with page and line) against FTS5's every hit (row and
// offset, mapped to page and line outside its timing).
void CheckHits(TRow &row)
{
    // The hit list of Ours is compared with FtsHits, FTS5's listing of every hit, and not with
    // Fts.
    if (row.Compare == TCompare::None || !row.Ours.Ok() || !row.FtsHits.Ok())
        return;
    if (row.Ours.HitList < 0 || row.FtsHits.HitList < 0) {
        row.HitCheck = "? (no hit list)";
        return;
    }
    // Equal rows need identical digests over (corpus index, page, line). OursAtLeast rows compare
    // only the number of hits listed.
    if (row.Compare == TCompare::Equal)
        row.HitCheck = row.Ours.Digest == row.FtsHits.Digest ? "ok (same hits)" : "MISMATCH";
    else
        row.HitCheck = row.Ours.HitList >= row.FtsHits.HitList ? "ok (ours >= FTS5)" : "MISMATCH";
    // Our two stages must agree with each other too.
    if (row.OursCount.Ok() &&
        (row.OursCount.Transcripts != row.Ours.Transcripts || row.OursCount.Hits != row.Ours.Hits))
        row.HitCheck = "MISMATCH (count stage and hit list differ)";
}

// Rows with a unit compare Rows alone, as in lines loaded or words listed. Query rows compare
// transcripts and hits. Rows where either side did not succeed are left unchecked.
void Check(TRow &row)
{
    if (row.Compare == TCompare::None || !row.Ours.Ok() || !row.Fts.Ok())
        return;
    if (!row.Unit.empty()) {
        row.Check = row.Ours.Rows < 0 ? "?" : row.Ours.Rows == row.Fts.Rows ? "ok" : "MISMATCH";
        return;
    }
    if (row.Ours.Transcripts < 0 || row.Ours.Hits < 0) {
        row.Check = "? (no counts in ours' output)";
        return;
    }
    bool ok = row.Compare == TCompare::Equal
                  ? row.Ours.Transcripts == row.Fts.Transcripts && row.Ours.Hits == row.Fts.Hits
                  : row.Ours.Transcripts >= row.Fts.Transcripts && row.Ours.Hits >= row.Fts.Hits;
    row.Check = ok ? (row.Compare == TCompare::Equal ? "ok" : "ok (ours >= FTS5)") : "MISMATCH";
}

std::string Fixed(double v, int decimals)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A median under 100 ms gets one decimal, otherwise none: 12.34 gives "12.3" and 250.6 gives
// "251". A failure shows as "FAILED" here, and Run prints the full status after the tables.
std::string Cell(const TSide &s)
{
    if (s.Ok())
        return Fixed(s.Median(), s.Median() < 100 ? 1 : 0);
    return s.Status.rfind("FAILED", 0) == 0 ? "FAILED" : s.Status;
}

// "transcripts / hits" for a query, "N unit" for the other rows.
std::string Counts(const TSide &s, const std::string &unit)
{
    if (!s.Ok())
        return "";
    if (unit.empty() && s.Transcripts >= 0)
        return std::to_string(s.Transcripts) + " / " + (s.Hits >= 0 ? std::to_string(s.Hits) : "?");
    return s.Rows >= 0 && !unit.empty() ? std::to_string(s.Rows) + " " + unit : "";
}

// Longer strings are returned whole, never cut. With right set, the padding goes on the left.
std::string Pad(const std::string &s, size_t w, bool right = false)
{
    if (s.size() >= w)
        return s;
    return right ? std::string(w - s.size(), ' ') + s : s + std::string(w - s.size(), ' ');
}

// Times appear only for a successful side. Counts appear only when they are known, that is, not -1
// or empty.
json SideJson(const TSide &s)
{
    json j = {{"status", s.Status}};
    if (s.Ok()) {
        j["median_ms"] = s.Median();
        j["runs_ms"] = s.Ms;
        j["peak_rss_kb"] = s.RssKb;
    }
    if (s.Transcripts >= 0)
        j["transcripts"] = s.Transcripts;
    if (s.Hits >= 0)
        j["hits"] = s.Hits;
    if (s.Lines >= 0)
        j["lines"] = s.Lines;
    if (s.Rows >= 0)
        j["rows"] = s.Rows;
    if (!s.EngineMs.empty()) {
        j["engine_median_ms"] = s.EngineMedian();
        j["engine_runs_ms"] = s.EngineMs;
    }
    if (s.HitList >= 0)
        j["hit_list"] = s.HitList;
    if (!s.Digest.empty())
        j["digest"] = s.Digest;
    return j;
}

int Usage()
{
    std::cerr << "usage: bench_suite --size small|large|xl --build BUILD_DIR [--reps N] [--timeout SECONDS]\n";
    return 2;
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    lintara::InstallServices();
    std::vector<std::string> args(argv + 1, argv + argc);
    // Child mode: runs one FTS5 operation and prints its JSON figures. The exit code is 1 when the
    // operation throws, which Measure records as FAILED.
    if (!args.empty() && args[0] == "--fts5") {
        try {
            std::cout << RunFts5Operation({args.begin() + 1, args.end()}).dump() << "\n";
            return 0;
        } catch (const std::exception &e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
    }

    // Only the driving process gets here, because --fts5 children have already returned above.
    StartChildLauncher();
    TContext ctx;
    ctx.Size = "small";
    ctx.Build = "build";
    int reps = 0;
    double timeout = 0;
    // Any unknown argument, or a flag given without its value, ends the run with the usage text.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--size" && hasValue)
            ctx.Size = args[++i];
        else if (a == "--build" && hasValue)
            ctx.Build = args[++i];
        else if (a == "--reps" && hasValue)
            reps = std::stoi(args[++i]);
        else if (a == "--timeout" && hasValue)
            timeout = std::stod(args[++i]);
        else
            return Usage();
    }
    if (!kSizes.count(ctx.Size))
        return Usage();
    ctx.Settings = kSizes.at(ctx.Size);
    // --reps sets the query runs and caps the load runs at the size's LoadReps. With small, --reps
    // 10 gives 10 and 3, and --reps 2 gives 2 and 2.
    ctx.Reps = reps > 0 ? reps : ctx.Settings.Reps;
    ctx.LoadReps = reps > 0 ? std::min(reps, ctx.Settings.LoadReps) : ctx.Settings.LoadReps;
    ctx.Timeout = timeout > 0 ? timeout : ctx.Settings.Timeout;
    // Made absolute, so every path handed to the children is absolute.
    ctx.Build = fs::absolute(ctx.Build);
    ctx.Work = ctx.Build / "bench" / ("work-" + ctx.Size);
    ctx.Corpus = ctx.Build / "bench" / ("corpus-" + ctx.Size);
    ctx.Cli = (ctx.Build / "bin" / "lintara-cli").string();
    // The path of this executable on Linux. RunFts re-runs it with --fts5.
    ctx.Self = fs::read_symlink("/proc/self/exe").string();
    ctx.CaseFile = (ctx.Work / "case.ln2").string();
    ctx.FtsDb = (ctx.Work / "fts5.db").string();
    ctx.CaseAllWords = (ctx.Work / "case-all-words.ln2").string();
    fs::create_directories(ctx.Work);

    // Corpus: generated once per size and seed, then reused.
    auto t0 = std::chrono::steady_clock::now();
    TCorpusSummary corpus;
    bool reused = false;
    corpus = TCorpusGenerator::ForSize(ctx.Size, ctx.Corpus.string(), reused);
    double genSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    int formFeedFiles = 0;
    // The transcript with the most lines, used by the export row. The strict > keeps the first
    // transcript on a tie.
    const TCorpusTranscript *longest = &corpus.Transcripts.front();
    for (auto &t : corpus.Transcripts) {
        formFeedFiles += t.FormFeeds;
        if (t.Lines > longest->Lines)
            longest = &t;
    }
    std::cout << "Corpus (" << ctx.Size << "): " << corpus.Transcripts.size() << " transcripts, " << corpus.Pages
              << " pages, " << corpus.Lines << " lines, " << Fixed(double(corpus.FileBytes) / 1048576.0, 1) << " MB ("
              << formFeedFiles << " files with form feeds), "
              << (reused ? "reused" : "generated in " + Fixed(genSeconds, 1) + " s") << "\n";
    std::cout << "Ours: " << ctx.Cli << (fs::exists(ctx.Cli) ? "" : " (not built)") << "; medians of " << ctx.Reps
              << " runs for queries, " << ctx.LoadReps << " for loading; every figure includes process start-up.\n\n";

    const TQueryWords &q = TCorpusGenerator::QueryWords();
    std::vector<TRow> rows;
    // add returns a reference into rows. A reallocation would leave the reference held by an
    // unfinished row dangling, so the number of rows must stay within this reserve.
    rows.reserve(40); // rows are filled through references while later ones are added
    std::cout << std::flush;
    auto add = [&](const std::string &name, const std::string &query, TCompare compare) -> TRow & {
        // Progress goes to stderr only on a terminal. "\r\033[K" returns the cursor and clears the
        // line before each new name.
        if (isatty(2))
            std::cerr << "\r\033[Kmeasuring " << name << "..." << std::flush;
        rows.push_back({});
        rows.back().Name = name;
        rows.back().Query = query;
        rows.back().Compare = compare;
        return rows.back();
    };
    std::vector<std::string> files;
    for (auto &t : corpus.Transcripts) {
        files.push_back(t.File);
        // Lets ReadSearchCounts turn our transcripts into FTS5's ids, so that both hit-list
        // digests use the same numbering.
        ctx.CorpusIndex[t.Name] = t.Index;
    }

    // Loading.
    {
        TRow &row = add("load + index corpus", "create + import every file / insert every line", TCompare::None);
        row.Unit = "lines";
        if (OursAvailable(ctx, row.Ours, "create") && OursAvailable(ctx, row.Ours, "import")) {
            // Each rep deletes the case and creates it again. Only the import is timed into
            // row.Ours; create is measured into a throwaway side.
            for (int i = 0; i < ctx.LoadReps; ++i) {
                fs::remove(ctx.CaseFile);
                TSide created;
                if (!Measure(ctx, created, {ctx.Cli, "create", ctx.CaseFile}, "ours-create")) {
                    row.Ours.Status = "create " + created.Status;
                    break;
                }
                std::vector<std::string> argv = {ctx.Cli, "import", ctx.CaseFile};
                argv.insert(argv.end(), files.begin(), files.end());
                if (!Measure(ctx, row.Ours, argv, "ours-import"))
                    break;
            }
        }
        // The database is deleted before each rep, with one run per rep, so every load starts from
        // an empty FTS5 database.
        for (int i = 0; i < ctx.LoadReps; ++i) {
            fs::remove(ctx.FtsDb);
            RunFts(ctx, row.Fts, {"load", corpus.LinesTable}, 1, "load");
            if (!row.Fts.Ok())
                break;
        }
        // The lines our import stored, by the case's own transcript list.
        if (row.Ours.Ok() && !CommandHelp(ctx, "list").empty()) {
            TChildResult r =
                RunChild({ctx.Cli, "list", ctx.CaseFile, "--json"}, (ctx.Work / "ours-list.out").string(), ctx.Timeout);
            json j = json::parse(r.Out, nullptr, false);
            if (r.ExitCode == 0 && j.is_array()) {
                row.Ours.Rows = 0;
                for (auto &t : j)
                    row.Ours.Rows += t.value("lineCount", 0LL);
                row.Compare = TCompare::Equal;
            }
        }
        Check(row);
        if (row.Check == "MISMATCH")
            ctx.Failed = true;
    }
    // These two flags decide whether the later rows can run on each side.
    bool oursLoaded = rows.back().Ours.Ok();
    bool ftsLoaded = rows.back().Fts.Ok();
    {
        // FTS5 indexes every word: the like-for-like size and time is ours
        // with an empty ignore list. FTS5's side is the load above.
        const TSide ftsLoad = rows.back().Fts;
        TRow &row = add("load + index, every word", "create, empty the ignore list, import every file", TCompare::None);
        if (OursAvailable(ctx, row.Ours, "create") && OursAvailable(ctx, row.Ours, "ignore")) {
            for (int i = 0; i < ctx.LoadReps; ++i) {
                fs::remove(ctx.CaseAllWords);
                TSide step;
                std::string listed;
                // The case's ignore list is printed one word per line, and every word is then
                // removed. The remove step is skipped when the list is empty, since argv then
                // holds only its first 4 items.
                if (!Measure(ctx, step, {ctx.Cli, "create", ctx.CaseAllWords}, "ours-create-all") ||
                    !Measure(ctx, step, {ctx.Cli, "ignore", ctx.CaseAllWords, "list"}, "ours-ignore-list", &listed)) {
                    row.Ours.Status = "ignore list " + step.Status;
                    break;
                }
                std::vector<std::string> argv = {ctx.Cli, "ignore", ctx.CaseAllWords, "remove"};
                std::istringstream words(listed);
                for (std::string w; std::getline(words, w);)
                    if (!w.empty())
                        argv.push_back(w);
                if (argv.size() > 4 && !Measure(ctx, step, argv, "ours-ignore-remove")) {
                    row.Ours.Status = "ignore remove " + step.Status;
                    break;
                }
                argv = {ctx.Cli, "import", ctx.CaseAllWords};
                argv.insert(argv.end(), files.begin(), files.end());
                if (!Measure(ctx, row.Ours, argv, "ours-import-all"))
                    break;
            }
        }
        // FTS5 indexes every word anyway, so its side repeats the first load's figures instead of
        // loading again.
        row.Fts = ftsLoad;
    }
    {
        TRow &row = add("open case", "info CASE: open the case, read its record, close", TCompare::None);
        // The loop body is empty. Measure in the condition does the work, and the loop stops at
        // the first failure.
        if (OursAvailable(ctx, row.Ours, "info") && oursNeedsCaseAtLoad(oursLoaded, row))
            for (int i = 0; i < ctx.Reps && Measure(ctx, row.Ours, {ctx.Cli, "info", ctx.CaseFile}, "ours-open"); ++i) {
            }
    }
    // Keeps any status that is already set, so an "n/a (not built)" from OursAvailable is not
    // replaced.
    auto oursNeedsCase = [&](TRow &row) {
        if (!oursLoaded && row.Ours.Status == "-")
            row.Ours.Status = "n/a (no case)";
        return oursLoaded;
    };
    {
        TRow &row = add("rebuild word index", "reindex / FTS5 'rebuild'", TCompare::None);
        if (OursAvailable(ctx, row.Ours, "reindex") && oursNeedsCase(row))
            for (int i = 0;
                 i < ctx.LoadReps && Measure(ctx, row.Ours, {ctx.Cli, "reindex", ctx.CaseFile}, "ours-reindex"); ++i) {
            }
        if (ftsLoaded)
            RunFts(ctx, row.Fts, {"rebuild"}, ctx.LoadReps, "rebuild");
    }
    {
        TRow &row = add("word list with counts", "words --counts / fts5vocab 'row' scan", TCompare::None);
        row.Unit = "words";
        if (OursAvailable(ctx, row.Ours, "words", {"--counts"}) && oursNeedsCase(row))
            for (int i = 0; i < ctx.Reps; ++i) {
                std::string out;
                if (!Measure(ctx, row.Ours, {ctx.Cli, "words", ctx.CaseFile, "--counts"}, "ours-words", &out))
                    break;
                // Rows counts output lines, including a last line without a newline. "a 3\nb 1"
                // has one '\n' and gives 2.
                row.Ours.Rows = std::count(out.begin(), out.end(), '\n');
                if (!out.empty() && out.back() != '\n')
                    ++row.Ours.Rows;
            }
        if (ftsLoaded)
            RunFts(ctx, row.Fts, {"vocab"}, ctx.Reps, "vocab");
    }

    // Queries. FTS5 rows are lines: "in a transcript" is answered by FTS5 per
    // word plus set logic; a phrase only within one line.
    struct TQuery {
        std::string Name, Tag;
        // Each pair is an option, possibly "--a|--b" alternatives, followed by its words.
        std::vector<std::pair<std::string, std::vector<std::string>>> Ours; // empty: FTS5 only
        // The first item is the --fts5 operation and the rest are its arguments.
        std::vector<std::string> Fts;                                       // empty: ours only
        TCompare Compare;
    };
    // near(10) gives {"10", first word of Phrase2, second word of Phrase2}.
    auto near = [&](int distance) {
        std::vector<std::string> v = {std::to_string(distance)};
        v.insert(v.end(), q.Phrase2.begin(), q.Phrase2.end());
        return v;
    };
    const std::vector<TQuery> queries = {
        {"word, frequent",
         "word-frequent",
         {{"--all", {q.Frequent}}},
         {"match", Fts5Expression({q.Frequent}, "OR")},
         TCompare::Equal},
        {"word, rare", "word-rare", {{"--all", {q.Rare}}}, {"match", Fts5Expression({q.Rare}, "OR")}, TCompare::Equal},
        {"word, most frequent",
         "word-most",
         {{"--all", {q.MostFrequent}}},
         {"match", Fts5Expression({q.MostFrequent}, "OR")},
         TCompare::Equal},
        {"all of 2, same transcript",
         "all2",
         {{"--all", q.All2}},
         [&] {
             std::vector<std::string> v = {"all"};
             v.insert(v.end(), q.All2.begin(), q.All2.end());
             return v;
         }(),
         TCompare::Equal},
        {"all of 2, same line (FTS5)", "all2-line", {}, {"match", Fts5Expression(q.All2, "AND")}, TCompare::None},
        {"all of 4, same transcript",
         "all4",
         {{"--all", q.All4}},
         [&] {
             std::vector<std::string> v = {"all"};
             v.insert(v.end(), q.All4.begin(), q.All4.end());
             return v;
         }(),
         TCompare::Equal},
        {"all of 4, same line (FTS5)", "all4-line", {}, {"match", Fts5Expression(q.All4, "AND")}, TCompare::None},
        {"any of 3", "any3", {{"--any", q.Any3}}, {"match", Fts5Expression(q.Any3, "OR")}, TCompare::Equal},
        {"phrase of 2",
         "phrase2",
         {{"--phrase", q.Phrase2}},
         {"match", Fts5Expression(q.Phrase2, "")},
         TCompare::OursAtLeast},
        {"phrase of 3",
         "phrase3",
         {{"--phrase", q.Phrase3}},
         {"match", Fts5Expression(q.Phrase3, "")},
         TCompare::OursAtLeast},
        {"phrase, most frequent word",
         "phrase-most",
         {{"--phrase", q.PhraseFrequent}},
         {"match", Fts5Expression(q.PhraseFrequent, "")},
         TCompare::OursAtLeast},
        // The same two words as the phrase: the merge of their positions costs what the phrase's does.
        {"within 1 of 2", "near1", {{"--near", near(1)}}, {}, TCompare::None},
        {"within 10 of 2", "near10", {{"--near", near(10)}}, {}, TCompare::None},
        {"word without word",
         "without",
         {{"--all", {q.WithoutBase}}, {"--not|--without", {q.Without}}},
         {"without", q.WithoutBase, q.Without},
         TCompare::Equal},
    };
    for (auto &query : queries) {
        std::string asked;
        // The query text shown and stored is our criteria, or FTS5's operation for FTS5-only rows.
        for (auto &c : query.Ours)
            asked += (asked.empty() ? "" : " ") + c.first + " " + Join(c.second);
        TRow &row = add(query.Name, asked.empty() ? Join(query.Fts) : asked, query.Compare);
        if (query.Ours.empty())
            row.Ours.Status = "-";
        else if (oursNeedsCase(row)) {
            // The count stage runs first, then the full search with its hit list. CheckHits
            // compares the two.
            RunOursSearch(ctx, row.OursCount, query.Ours, query.Tag, true);
            RunOursSearch(ctx, row.Ours, query.Ours, query.Tag);
        } else
            OursAvailable(ctx, row.Ours, "search");
        if (ftsLoaded && !query.Fts.empty()) {
            RunFts(ctx, row.Fts, query.Fts, ctx.Reps, query.Tag);
            if (!query.Ours.empty()) {
                std::vector<std::string> op = query.Fts;
                // FTS5 lists every hit only for rows that ours also answers. For example, "match"
                // becomes "match-hits".
                op[0] += "-hits";
                RunFts(ctx, row.FtsHits, op, ctx.Reps, query.Tag + "-hits");
            }
        }
        Check(row);
        CheckHits(row);
        if (row.Check == "MISMATCH" || row.HitCheck.rfind("MISMATCH", 0) == 0)
            ctx.Failed = true;
        // The count stage answers as FTS5's counts do.
        if (row.OursCount.Ok() && row.Fts.Ok() && row.Compare == TCompare::Equal &&
            (row.OursCount.Transcripts != row.Fts.Transcripts || row.OursCount.Hits != row.Fts.Hits)) {
            row.Check = "MISMATCH (count stage)";
            ctx.Failed = true;
        }
    }

    // Export of the longest transcript.
    {
        TRow &row = add("export longest transcript", longest->Name, TCompare::None);
        row.Unit = "lines";
        std::string oursOut = (ctx.Work / "export-ours.txt").string();
        if (OursAvailable(ctx, row.Ours, "export") && oursNeedsCase(row)) {
            std::vector<std::string> argv = {ctx.Cli, "export", ctx.CaseFile, longest->Name, oursOut};
            // The page-image format is asked only when export offers --format. Without it, the
            // byte comparison below is skipped.
            if (HasOption(ctx.Help["export"], "--format")) {
                argv.push_back("--format");
                argv.push_back("pageimage");
            }
            for (int i = 0; i < ctx.Reps && Measure(ctx, row.Ours, argv, "ours-export"); ++i) {
            }
        }
        std::string ftsOut = (ctx.Work / "export-fts5.txt").string();
        if (ftsLoaded)
            RunFts(ctx, row.Fts, {"export", std::to_string(longest->Index), ftsOut}, ctx.Reps, "export");
        // Both write the page-image layout from the same lines, so the files
        // must be the same byte for byte: a round trip through our importer.
        if (row.Ours.Ok() && row.Fts.Ok() && HasOption(ctx.Help["export"], "--format")) {
            auto slurp = [](const std::string &p) {
                std::ifstream in(p, std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
            };
            row.Check = slurp(oursOut) == slurp(ftsOut) ? "ok (same file)" : "MISMATCH (files differ)";
            ctx.Failed = ctx.Failed || row.Check != "ok (same file)";
        }
    }

    if (isatty(2))
        std::cerr << "\r\033[K";
    // Table.
    std::cout << Pad("", 28) << Pad("ours ms", 18, true) << Pad("FTS5 ms", 11, true) << Pad("ours/FTS5", 11, true)
              << Pad("ours MB", 9, true) << Pad("FTS5 MB", 9, true) << "  " << Pad("ours trans/hits", 17)
              << Pad("FTS5 trans/hits", 17) << "check\n";
    json jrows = json::array();
    for (auto &row : rows) {
        std::string ratio;
        // The ratio needs both sides to succeed and FTS5's median to be above 0. 30 ms against 12
        // ms gives "2.50".
        if (row.Ours.Ok() && row.Fts.Ok() && row.Fts.Median() > 0)
            ratio = Fixed(row.Ours.Median() / row.Fts.Median(), 2);
        auto mb = [](const TSide &s) { return s.Ok() ? Fixed(double(s.RssKb) / 1024.0, 1) : std::string(); };
        std::cout << Pad(row.Name, 28) << Pad(Cell(row.Ours), 18, true) << Pad(Cell(row.Fts), 11, true)
                  << Pad(ratio, 11, true) << Pad(mb(row.Ours), 9, true) << Pad(mb(row.Fts), 9, true) << "  "
                  << Pad(Counts(row.Ours, row.Unit), 17) << Pad(Counts(row.Fts, row.Unit), 17) << row.Check << "\n";
        json jr = {{"name", row.Name}, {"query", row.Query}, {"ours", SideJson(row.Ours)}, {"fts5", SideJson(row.Fts)}};
        // Count-stage and hit-list sides are written only when they were asked, meaning their
        // status is no longer "-".
        if (row.OursCount.Status != "-")
            jr["ours_count_stage"] = SideJson(row.OursCount);
        if (row.FtsHits.Status != "-")
            jr["fts5_hit_list"] = SideJson(row.FtsHits);
        if (!row.HitCheck.empty())
            jr["hit_check"] = row.HitCheck;
        if (!ratio.empty())
            jr["ratio_ours_to_fts5"] = row.Ours.Median() / row.Fts.Median();
        if (!row.Check.empty())
            jr["check"] = row.Check;
        jrows.push_back(jr);
    }
    // The engines' own times (open excluded): our count stage against FTS5's
    // counts, our whole hit list against FTS5 listing every hit.
    std::cout << "\nIn process, open excluded:\n"
              << Pad("", 28) << Pad("ours count", 11, true) << Pad("FTS5 count", 11, true) << Pad("ratio", 7, true)
              << Pad("ours hits", 11, true) << Pad("/count", 8, true) << Pad("FTS5 hits", 11, true)
              << Pad("ratio", 7, true) << Pad("ours MB", 9, true) << "  " << Pad("hit list", 10) << "hits check\n";
    for (auto &row : rows) {
        // Only rows where our count stage or FTS5's hit listing was asked, which means the query
        // rows.
        if (row.OursCount.Status == "-" && row.FtsHits.Status == "-")
            continue;
        auto ms = [](const TSide &s) { return s.Ok() && !s.EngineMs.empty() ? s.EngineMedian() : -1.0; };
        auto cell = [](double v) { return v < 0 ? std::string("-") : Fixed(v, v < 100 ? 1 : 0); };
        auto ratio = [](double a, double b) { return a < 0 || b <= 0 ? std::string() : Fixed(a / b, 2); };
        // The columns are our count stage against FTS5's counts, our full hit list against our
        // count stage, and our full hit list against FTS5 listing every hit. -1 means no engine
        // time, shown as "-".
        const double oc = ms(row.OursCount), fc = ms(row.Fts), oh = ms(row.Ours), fh = ms(row.FtsHits);
        std::cout << Pad(row.Name, 28) << Pad(cell(oc), 11, true) << Pad(cell(fc), 11, true)
                  << Pad(ratio(oc, fc), 7, true) << Pad(cell(oh), 11, true) << Pad(ratio(oh, oc), 8, true)
                  << Pad(cell(fh), 11, true) << Pad(ratio(oh, fh), 7, true)
                  << Pad(row.Ours.Ok() ? Fixed(double(row.Ours.RssKb) / 1024.0, 1) : std::string(), 9, true) << "  "
                  << Pad(row.Ours.HitList >= 0 ? std::to_string(row.Ours.HitList) : std::string(), 10) << row.HitCheck
                  << "\n";
    }
    // The full FAILED messages, which the tables shortened to "FAILED".
    for (auto &row : rows)
        for (auto *side : {&row.Ours, &row.Fts, &row.OursCount, &row.FtsHits})
            if (side->Status.rfind("FAILED", 0) == 0)
                std::cout << row.Name << ": " << (side == &row.Ours || side == &row.OursCount ? "ours " : "FTS5 ")
                          << side->Status << "\n";
    // A missing file counts as 0 MB. The ratio in the line below is then shown as "-" when the
    // FTS5 database is missing.
    auto size = [](const std::string &p) { return fs::exists(p) ? double(fs::file_size(p)) / 1048576.0 : 0.0; };
    std::cout << "\nFiles: case " << Fixed(size(ctx.CaseFile), 1) << " MB, with every word indexed "
              << Fixed(size(ctx.CaseAllWords), 1) << " MB, FTS5 database " << Fixed(size(ctx.FtsDb), 1) << " MB ("
              << (size(ctx.FtsDb) > 0 ? Fixed(size(ctx.CaseAllWords) / size(ctx.FtsDb), 2) : std::string("-"))
              << " x).\n";
    std::cout << "Query words: frequent '" << q.Frequent << "', rare '" << q.Rare << "', all of 2 '" << Join(q.All2)
              << "', all of 4 '" << Join(q.All4) << "', any of 3 '" << Join(q.Any3) << "', phrases '" << Join(q.Phrase2)
              << "' and '" << Join(q.Phrase3) << "', '" << q.WithoutBase << "' without '" << q.Without << "'.\n";
    std::cout << (ctx.Failed ? "FAILED: a command failed or the counts disagree.\n" : "");

    struct utsname un {};
    uname(&un);
    char when[32];
    std::time_t now = std::time(nullptr);
    // Local time, with no time zone in the string.
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", std::localtime(&now));
    json result = {
        {"size", ctx.Size},
        {"date", when},
        {"machine", {{"cpus", sysconf(_SC_NPROCESSORS_ONLN)}, {"system", std::string(un.sysname) + " " + un.release}}},
        {"repetitions", {{"queries", ctx.Reps}, {"loading", ctx.LoadReps}}},
        {"corpus",
         {{"seed", kSeed},
          {"transcripts", corpus.Transcripts.size()},
          {"pages", corpus.Pages},
          {"lines", corpus.Lines},
          {"file_bytes", corpus.FileBytes},
          {"files_with_form_feeds", formFeedFiles}}},
        {"files_mb",
         {{"case", size(ctx.CaseFile)}, {"case_every_word", size(ctx.CaseAllWords)}, {"fts5", size(ctx.FtsDb)}}},
        {"rows", jrows},
        {"failed", ctx.Failed},
    };
    std::ofstream(ctx.Build / "bench" / "results.json") << result.dump(2) << "\n";
    // 1 when any command failed or any check found a mismatch. A timeout alone does not count.
    return ctx.Failed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
