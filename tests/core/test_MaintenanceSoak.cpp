// Case maintenance beside a team at work: importers, searchers and every
// maintenance command of lintara-cli in turn (optimize, rebuild-index, reindex,
// replica with a synchronisation from it, ignore add and remove) run as real
// processes on one case for a bounded time, with random pauses between runs.
// What must hold: every import or synchronisation that exited 0 is in the case
// once and nothing else is; every search was refused with a clear message or
// counted each transcript stored before it started with all its hits; the case
// is undamaged and its index finds every transcript; each command that exited 0
// did what it said. The same holds when someone removes the lock file under the
// live users. A short run here; `make soak` runs it for minutes
// (LINTARA_SOAK_MAINTENANCE_SECONDS).
#include "platform/UnitCode_CaseFileLock.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/MaintenanceSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

// Every transcript holds the common word and its own word once on each line, so
// a whole search counts exactly kLines hits in every transcript it finds.
constexpr int kLines = 25;
constexpr const char *kCommonWord = "marmalade";
// A run that has not ended by then is hung.
constexpr std::chrono::minutes kRunLimit(2);

// Letters only, so that the word stays one word: the prefix and n in base 26.
// The transcript's file, and so its name, is the word too.
std::string OwnWord(const std::string &prefix, int n)
{
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('a' + n % 26));
        n /= 26;
    } while (n > 0);
    return prefix + digits;
}

// A one-page page-image transcript.
std::string TranscriptText(const std::string &word)
{
    std::string text = std::string(56, ' ') + "1\r\n\r\n";
    for (int l = 1; l <= kLines; ++l)
        text += (l < 10 ? " " : "") + std::to_string(l) + (l % 2 ? "   Q. " : "   A. ") + "the witness read " +
                kCommonWord + " " + word + " aloud.\r\n\r\n";
    return text;
}

// A search may also meet another program's index pass.
bool SaysWhyRefused(const std::string &command, const std::string &text)
{
    return IsClearRefusal(text) ||
           (command == "search" && text.find("The word index of this case is incomplete") != std::string::npos);
}

// A message on one line, cut short, for a fault's text.
std::string OneLine(const std::string &text)
{
    std::string line;
    for (char ch : text) {
        if (ch == '\n' || ch == '\r')
            ch = ' ';
        if (ch != ' ' || (!line.empty() && line.back() != ' '))
            line += ch;
    }
    return line.size() > 300 ? line.substr(0, 300) + "..." : line;
}

struct TTally {
    int Runs = 0, Done = 0, Refused = 0;
};

// A run of a command, for telling which maintenance run overlapped a lost transcript.
struct TRunSpan {
    std::string Command;
    double Start = 0, End = 0; // seconds since the soak began
    int ExitCode = -1;
};

// A transcript a command said it stored, by name (its own word).
struct TStoredTranscript {
    std::string Source; // import or synchronize
    double Start = 0, End = 0;
};

// A search or a replica that lacked transcripts stored before it started.
struct TLack {
    std::string Kind, What;
    std::set<std::string> Names;
};

// What the workers saw, shared between their threads.
class TLedger {
public:
    TLedger() : m_begin(TClock::now()) {}

    double Now() const { return std::chrono::duration<double>(TClock::now() - m_begin).count(); }

    void Fault(const std::string &kind, const std::string &text)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_faults[kind].push_back(text);
    }
    void Count(const std::string &command, bool done, bool refused)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        TTally &t = m_tallies[command];
        ++t.Runs;
        t.Done += done;
        t.Refused += refused;
    }
    void Span(const std::string &command, double start, int exitCode)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_spans.push_back({command, start, Now(), exitCode});
    }
    // Before the command runs, so that a search or a replica finding it knows where it came from.
    void Attempt(const std::string &name)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_attempted.insert(name);
    }
    void Stored(const std::string &name, const std::string &source, double start)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_stored.emplace(name, TStoredTranscript{source, start, Now()}).second)
            m_faults["doubled"].push_back(name + " stored twice");
    }
    // Judged at the end: a lack is a fault of its own only where the case still holds
    // the transcript (one the case lost is a fault already).
    void Lacked(const std::string &kind, const std::string &what, std::set<std::string> names)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_lacks.push_back({kind, what, std::move(names)});
    }
    // A command that said it failed (or could not say): its transcript must not be in the case.
    void NotStored(const std::string &name)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_notStored.insert(name);
    }
    std::set<std::string> StoredNames() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::set<std::string> names;
        for (const auto &[name, t] : m_stored)
            names.insert(name);
        return names;
    }
    bool Known(const std::string &name) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_attempted.count(name) > 0;
    }

    // Read once the workers have ended.
    const std::map<std::string, TStoredTranscript> &Stored() const { return m_stored; }
    const std::set<std::string> &NotStored() const { return m_notStored; }
    const std::map<std::string, TTally> &Tallies() const { return m_tallies; }
    const std::map<std::string, std::vector<std::string>> &Faults() const { return m_faults; }
    const std::vector<TLack> &Lacks() const { return m_lacks; }
    // The maintenance runs that overlapped the span (or ended shortly before it: a swap lands after the check).
    std::string Overlapping(double start, double end) const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::string text;
        for (const auto &s : m_spans)
            if (s.Start <= end && s.End + 0.5 >= start)
                text +=
                    " " + s.Command + " (exit " + std::to_string(s.ExitCode) + ", " + FormatSpan(s.Start, s.End) + ")";
        return text.empty() ? " none" : text;
    }
    static std::string FormatSpan(double start, double end)
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f-%.2f s", start, end);
        return buf;
    }
    static std::string FormatTime(double t)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f s", t);
        return buf;
    }

private:
    TClock::time_point m_begin;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::string>> m_faults;
    std::map<std::string, TTally> m_tallies;
    std::vector<TRunSpan> m_spans;
    std::set<std::string> m_attempted, m_notStored;
    std::map<std::string, TStoredTranscript> m_stored;
    std::vector<TLack> m_lacks;
};

// At most a few names, for a fault's text.
std::string Names(const std::set<std::string> &names, const std::string &note)
{
    std::string text;
    int n = 0;
    for (const auto &name : names) {
        if (++n > 12)
            return text + " and " + std::to_string(names.size() - 12) + " more" + note;
        text += " " + name;
    }
    return names.empty() ? text : text + note;
}

// A transcript list printed by `list --json`: name -> line count, with names seen twice.
struct TListing {
    std::map<std::string, int> Lines;
    std::vector<std::string> Doubled;
};

TListing ParseListing(const std::string &json)
{
    TListing listing;
    for (const auto &t : nlohmann::json::parse(json)) {
        const std::string name = t["name"];
        if (!listing.Lines.emplace(name, t["lineCount"].get<int>()).second)
            listing.Doubled.push_back(name);
    }
    return listing;
}

class MaintenanceSoak : public TMaintenanceTest {
protected:
    struct TOptions {
        int Seconds = 10;
        int Importers = 3;
        int Searchers = 2;
        int PauseMs = 300;       // the longest pause between a worker's runs
        bool RemoveLock = false; // someone removes the lock file now and then
    };

    TRunResult Cli(const std::vector<std::string> &args) { return RunProgramWithin(CliPath(), args, kRunLimit); }

    // A run that hung or failed without a clear refusal is a fault; true when it was refused clearly.
    bool Refused(const std::string &command, const TRunResult &r, const std::string &what)
    {
        if (r.TimedOut) {
            ledger.Fault("hung", command + " " + what + " ran longer than its limit: " + OneLine(r.Err));
            return false;
        }
        if (SaysWhyRefused(command, r.Err + r.Out))
            return true;
        // Everything after that fails the same way: the run ends there.
        const std::string said = r.Err + r.Out;
        if (said.find("is damaged") != std::string::npos || said.find("malformed") != std::string::npos) {
            if (!damaged.exchange(true)) {
                const double now = ledger.Now();
                ledger.Fault("damaged", command + " " + what + " found the case damaged at " +
                                            TLedger::FormatTime(now) + "; maintenance before it:" +
                                            ledger.Overlapping(now - 3, now) + "; it said: " + OneLine(said));
            }
            return false;
        }
        ledger.Fault("unclear failures", command + " " + what + " exited " + std::to_string(r.ExitCode) +
                                             " without a clear refusal: " + OneLine(r.Err + r.Out));
        return false;
    }

    void Import(const std::string &word)
    {
        const std::string file = dir.File(word + ".txt");
        WriteFile(file, TranscriptText(word));
        ledger.Attempt(word);
        const double start = ledger.Now();
        const TRunResult r = Cli({"import", c, file, "--json"});
        bool stored = false;
        std::string name;
        if (nlohmann::json::accept(r.Out))
            for (const auto &j : nlohmann::json::parse(r.Out))
                if (j.value("result", "") == "stored") {
                    stored = true;
                    name = j.value("name", "");
                }
        if (r.ExitCode == 0 && !r.TimedOut && stored) {
            if (name != word)
                ledger.Fault("unexpected results", word + " stored under the name " + name);
            ledger.Stored(word, "import", start);
            ledger.Count("import", true, false);
            return;
        }
        bool refused = false;
        if (stored && !r.TimedOut && SaysWhyRefused("import", r.Err)) {
            // Stored whole, then its indexing was refused: the index stays marked incomplete.
            ledger.Stored(word, "import", start);
            ledger.Count("import", true, false);
            return;
        }
        if (stored) {
            // Neither stored nor failed: the user cannot tell, so the case is not checked for it.
            ledger.Fault("stored, then failed",
                         word + ": \"stored\", then exit " + std::to_string(r.ExitCode) + ": " + OneLine(r.Err));
        } else if (r.ExitCode == 0 && !r.TimedOut) {
            ledger.Fault("unexpected results", word + ": exit 0 without storing it: " + r.Out);
        } else {
            if (!r.TimedOut)
                ledger.NotStored(word);
            refused = Refused("import", r, word);
        }
        ledger.Count("import", false, refused);
    }

    // A whole search finds every transcript stored before it started, each with all its hits.
    void Search()
    {
        const std::set<std::string> before = ledger.StoredNames();
        const TRunResult r = Cli({"search", c, "--any", kCommonWord, "--json", "--count"});
        if (r.ExitCode != 0 || r.TimedOut) {
            ledger.Count("search", false, Refused("search", r, ""));
            return;
        }
        if (!nlohmann::json::accept(r.Out)) {
            ledger.Fault("unexpected results", "search printed no JSON: " + OneLine(r.Out));
            ledger.Count("search", false, false);
            return;
        }
        std::set<std::string> found;
        std::string wrong;
        const auto result = nlohmann::json::parse(r.Out);
        for (const auto &e : result["preview"]) {
            const std::string name = e.value("name", "");
            const int hits = e.value("hitCount", -1);
            found.insert(name);
            if (!ledger.Known(name))
                wrong += " " + name + " (from nowhere)";
            else if (hits != kLines)
                wrong += " " + name + " (" + std::to_string(hits) + " hits)";
        }
        std::set<std::string> missing;
        for (const auto &name : before)
            if (!found.count(name))
                missing.insert(name);
        const std::string what = "a search counted " + std::to_string(found.size()) + " transcripts, " +
                                 std::to_string(before.size()) + " stored before it started";
        if (!wrong.empty())
            ledger.Fault("partial searches", what + ":" + wrong.substr(0, 300) + Names(missing, " (missing)"));
        else if (!missing.empty())
            ledger.Lacked("partial searches", what, missing);
        ledger.Count("search", true, false);
    }

    // A command that rewrites the whole case or its index: exit 0 says it is done and nothing else changed.
    // Each maintenance command returns whether it was refused, to be tried again.
    bool Maintain(const std::string &command)
    {
        const double start = ledger.Now();
        const TRunResult r = Cli({command, c});
        ledger.Span(command, start, r.ExitCode);
        const bool done = r.ExitCode == 0 && !r.TimedOut;
        if (done && !fs::exists(c))
            ledger.Fault("maintenance", command + " exited 0 and the case is gone from its name");
        const bool refused = !done && Refused(command, r, "");
        ledger.Count(command, done, refused);
        return refused;
    }

    bool Ignore(const std::string &action, const std::string &word)
    {
        const std::string command = "ignore " + action;
        const double start = ledger.Now();
        const TRunResult r = Cli({"ignore", c, action, word});
        ledger.Span(command, start, r.ExitCode);
        const bool done = r.ExitCode == 0 && !r.TimedOut;
        if (done)
            ignored[word] = action == "add";
        const bool refused = !done && Refused(command, r, word);
        ledger.Count(command, done, refused);
        return refused;
    }

    // A replica holds every transcript stored before it started, whole; a transcript
    // added to it then comes into the case by a synchronisation, alone.
    bool ReplicaAndSynchronize(int n)
    {
        const std::string replica = dir.File("replica" + std::to_string(n) + ".ln2");
        const std::set<std::string> before = ledger.StoredNames();
        const double start = ledger.Now();
        const TRunResult r = Cli({"replica", c, replica});
        ledger.Span("replica", start, r.ExitCode);
        const bool done = r.ExitCode == 0 && !r.TimedOut;
        const bool refused = !done && Refused("replica", r, "");
        ledger.Count("replica", done, refused);
        if (done && CheckReplica(replica, before))
            SynchronizeFrom(replica, n);
        std::error_code ec;
        fs::remove(replica, ec);
        fs::remove(TCaseFileLock::LockFileName(replica), ec);
        return refused;
    }

    void SynchronizeFrom(const std::string &replica, int n)
    {
        const std::string word = OwnWord("synchw", n);
        const std::string file = dir.File(word + ".txt");
        WriteFile(file, TranscriptText(word));
        TRunResult r = Cli({"import", replica, file});
        if (r.ExitCode != 0) {
            ledger.Fault("maintenance", "an import into the replica failed: " + OneLine(r.Err));
            return;
        }
        ledger.Attempt(word);
        const double synchStart = ledger.Now();
        r = Cli({"synchronize", c, replica});
        ledger.Span("synchronize", synchStart, r.ExitCode);
        const bool synched = r.ExitCode == 0 && !r.TimedOut;
        if (synched) {
            // The replica holds one transcript the case lacks; more means the case lost some since.
            static const std::regex identified("identified ([0-9]+) transcript");
            std::smatch m;
            const std::string said = r.Out + r.Err;
            if (std::regex_search(said, m, identified) && m[1] != "1")
                ledger.Fault("lost", "synchronize found " + m[1].str() +
                                         " transcripts to copy from a replica that had one new one");
            ledger.Stored(word, "synchronize", synchStart);
        } else if (!r.TimedOut &&
                   (r.Out + r.Err).find("was removed or replaced while the case was open") == std::string::npos) {
            ledger.NotStored(word);
        }
        // Refused for a lock file removed under it, it may have copied the transcript before it noticed.
        ledger.Count("synchronize", synched, !synched && Refused("synchronize", r, word));
    }

    bool CheckReplica(const std::string &replica, const std::set<std::string> &before)
    {
        if (const std::string integrity = IntegrityOf(replica); integrity != "ok") {
            ledger.Fault("maintenance", "a replica that exited 0 is damaged: " + integrity);
            return false;
        }
        const TRunResult r = Cli({"list", replica, "--json"});
        if (r.ExitCode != 0 || !nlohmann::json::accept(r.Out)) {
            ledger.Fault("maintenance", "a replica that exited 0 cannot be listed: " + OneLine(r.Err));
            return false;
        }
        const TListing listing = ParseListing(r.Out);
        std::set<std::string> missing;
        for (const auto &name : before)
            if (!listing.Lines.count(name))
                missing.insert(name);
        if (!missing.empty())
            ledger.Lacked("maintenance", "a replica that exited 0", missing);
        std::string wrong;
        for (const auto &[name, lines] : listing.Lines)
            if (!ledger.Known(name))
                wrong += " " + name + " (from nowhere)";
            else if (lines != kLines)
                wrong += " " + name + " (" + std::to_string(lines) + " lines)";
        for (const auto &name : listing.Doubled)
            wrong += " " + name + " (twice)";
        if (!wrong.empty())
            ledger.Fault("maintenance", "a replica that exited 0 is not the case:" + wrong.substr(0, 400));
        return wrong.empty();
    }

    // "ok", or what is wrong with the file.
    static std::string IntegrityOf(const std::string &file)
    {
        try {
            TDatabase db;
            db.Open(file);
            std::string problems;
            TStatement check(db, "PRAGMA integrity_check");
            if (!check.Step())
                problems = "integrity check: no answer";
            else if (check.Text(0) != "ok")
                problems = "integrity check: " + check.Text(0);
            check.Reset();
            TStatement cut(db,
                           std::string("Select Name From Transcript Where Signature = '") + kIncompleteSignature + "'");
            while (cut.Step())
                problems += (problems.empty() ? "" : "; ") + cut.Text(0) + " was left cut off";
            return problems.empty() ? "ok" : problems;
        } catch (const std::exception &e) {
            return e.what();
        }
    }

    // A command run on the case afterwards whose output is JSON; null (and a fault) when it failed.
    nlohmann::json JsonOf(const std::vector<std::string> &args)
    {
        const TRunResult r = Cli(args);
        if (r.ExitCode == 0 && nlohmann::json::accept(r.Out))
            return nlohmann::json::parse(r.Out);
        ledger.Fault("damaged", args[0] + " failed on the case afterwards: " + OneLine(r.Err + r.Out));
        return nullptr;
    }

    // Everything the case holds once no program runs.
    void CheckCaseAfterwards()
    {
        if (const std::string integrity = IntegrityOf(c); integrity != "ok")
            ledger.Fault("damaged", integrity);
        const nlohmann::json list = JsonOf({"list", c, "--json"});
        if (list.is_null())
            return;
        const TListing listing = ParseListing(list.dump());
        for (const auto &name : listing.Doubled)
            ledger.Fault("doubled", name + " is in the case twice");
        for (const auto &[name, t] : ledger.Stored())
            if (!listing.Lines.count(name))
                ledger.Fault("lost", name + " (" + t.Source + " exited 0, " + TLedger::FormatSpan(t.Start, t.End) +
                                         "); maintenance beside it:" + ledger.Overlapping(t.Start, t.End));
        for (const auto &[name, lines] : listing.Lines) {
            if (!ledger.Known(name))
                ledger.Fault("unexpected results", name + " is in the case, from nowhere");
            else if (ledger.NotStored().count(name))
                ledger.Fault("unexpected results", name + " is in the case though its command said it failed");
            if (lines != kLines)
                ledger.Fault("not whole", name + " has " + std::to_string(lines) + " lines");
        }
        for (const auto &lack : ledger.Lacks()) {
            std::set<std::string> held;
            for (const auto &name : lack.Names)
                if (listing.Lines.count(name))
                    held.insert(name);
            if (!held.empty())
                ledger.Fault(lack.Kind, lack.What + ", lacked" + Names(held, ", which the case holds"));
        }

        // An index left marked incomplete (its pass refused) is rebuilt, as the open offers.
        if (Cli({"search", c, "--any", kCommonWord, "--count"}).Err.find("is incomplete") != std::string::npos) {
            EXPECT_EQ(Cli({"reindex", c}).ExitCode, 0);
        }
        // The index finds every transcript by its own word and by the common word, each with all its hits.
        const nlohmann::json words = JsonOf({"words", c, "--json"});
        if (words.is_null())
            return;
        std::set<std::string> indexed;
        for (const auto &w : words)
            indexed.insert(w["word"].get<std::string>());
        std::vector<std::string> own;
        for (const auto &[name, lines] : listing.Lines) {
            if (indexed.count(name))
                own.push_back(name);
            else
                ledger.Fault("index misses", name + ": its own word is not in the word index");
        }
        auto checkCounts = [&](const std::vector<std::string> &searched, const std::string &what) {
            std::vector<std::string> args = {"search", c, "--any"};
            args.insert(args.end(), searched.begin(), searched.end());
            args.insert(args.end(), {"--json", "--count"});
            const nlohmann::json result = JsonOf(args);
            if (result.is_null())
                return;
            std::map<std::string, int> hits;
            for (const auto &e : result["preview"])
                hits[e.value("name", "")] = e.value("hitCount", -1);
            for (const auto &[name, lines] : listing.Lines) {
                const bool searchedFor = what != "its own word" || indexed.count(name);
                const int n = hits.count(name) ? hits.at(name) : 0;
                if (searchedFor && n != kLines)
                    ledger.Fault("index misses", name + ": " + std::to_string(n) + " of its " + std::to_string(kLines) +
                                                     " hits of " + what);
            }
        };
        if (!own.empty())
            checkCounts(own, "its own word");
        checkCounts({kCommonWord}, kCommonWord);

        // The ignore list holds what the last ignore command that exited 0 left.
        const nlohmann::json ignore = JsonOf({"ignore", c, "list", "--json"});
        if (!ignore.is_null()) {
            std::set<std::string> listed;
            for (const auto &w : ignore)
                listed.insert(w.get<std::string>());
            for (const auto &[word, present] : ignored)
                if (listed.count(word) != (present ? 1u : 0u))
                    ledger.Fault("maintenance", "ignore " + std::string(present ? "add " : "remove ") + word +
                                                    " exited 0, and the ignore list says otherwise");
        }

        // No back-up or compacted copy is left behind (whether the lock file stays is the lock's own business).
        for (const auto &name : FilesIn(CaseFolder()))
            if (name != fs::path(c).filename().string() &&
                name != fs::path(TCaseFileLock::LockFileName(c)).filename().string())
                ledger.Fault("litter", "left in the case folder: " + name);
        for (const auto &name : FilesIn(TempFolder()))
            ledger.Fault("litter", "left in the temporary folder: " + name);
    }

    void Run(const TOptions &o)
    {
        const unsigned seed =
            static_cast<unsigned>(EnvInt("LINTARA_SOAK_SEED", static_cast<int>(std::random_device{}())));
        RecordProperty("seed", static_cast<int>(seed));
        SCOPED_TRACE("seed " + std::to_string(seed));
        c = CaseFile("shared.ln2");
        ASSERT_EQ(Cli({"create", c}).ExitCode, 0);
        for (int i = 0; i < 2; ++i) {
            const std::string word = OwnWord("seedw", i);
            seeds.insert(word);
            Import(word);
        }
        ASSERT_EQ(ledger.StoredNames(), seeds) << "the first imports, alone on the case";

        const auto end = TClock::now() + std::chrono::seconds(o.Seconds);
        auto running = [&] { return TClock::now() < end && !damaged; };
        // Pacing between a worker's runs, not synchronisation: the runs meet at random. One pause in
        // four of the importers and searchers is long, so that the case falls quiet now and then, the
        // maintenance command, which keeps trying, gets it, and the others come back while it runs.
        auto pauseUpTo = [&](std::mt19937 &rng, int longest) {
            const auto ms = std::chrono::milliseconds(std::uniform_int_distribution<int>(0, longest)(rng));
            std::this_thread::sleep_until(std::min<TClock::time_point>(TClock::now() + ms, end));
        };
        auto pause = [&](std::mt19937 &rng) { pauseUpTo(rng, rng() % 4 == 0 ? 5 * o.PauseMs : o.PauseMs); };
        std::vector<std::thread> workers;
        // A worker that meets what the harness cannot read stops, saying so, instead of ending the program.
        auto start = [&](std::function<void()> body) {
            workers.emplace_back([this, body] {
                try {
                    body();
                } catch (const std::exception &e) {
                    ledger.Fault("unexpected results", std::string("a worker stopped: ") + e.what());
                }
            });
        };
        for (int i = 0; i < o.Importers; ++i)
            start([&, i] {
                std::mt19937 rng(seed + static_cast<unsigned>(i));
                const std::string prefix = std::string("importw") + static_cast<char>('a' + i) + "w";
                for (int n = 0; running(); ++n) {
                    Import(OwnWord(prefix, n));
                    pause(rng);
                }
            });
        for (int i = 0; i < o.Searchers; ++i)
            start([&, i] {
                std::mt19937 rng(seed + 100 + static_cast<unsigned>(i));
                while (running()) {
                    Search();
                    pause(rng);
                }
            });
        // Every maintenance command in turn, the two that swap the file twice as often; a refused one is
        // tried again soon, as a user would, a few times.
        const std::vector<std::function<bool(int)>> turns = {
            [&](int) { return Maintain("optimize"); },
            [&](int) { return Maintain("rebuild-index"); },
            [&](int n) { return Ignore("add", OwnWord("qzignore", n / 8)); },
            [&](int) { return Maintain("reindex"); },
            [&](int) { return Maintain("optimize"); },
            [&](int) { return Maintain("rebuild-index"); },
            [&](int n) { return ReplicaAndSynchronize(n); },
            [&](int n) { return Ignore("remove", OwnWord("qzignore", n / 8)); },
        };
        start([&] {
            std::mt19937 rng(seed + 200);
            for (int n = 0; running(); ++n) {
                for (int attempt = 0; attempt < 5 && turns[static_cast<size_t>(n) % turns.size()](n) && running();
                     ++attempt)
                    pauseUpTo(rng, o.PauseMs / 3);
                pauseUpTo(rng, o.PauseMs / 3);
            }
        });
        int removals = 0;
        if (o.RemoveLock)
            start([&] {
                std::mt19937 rng(seed + 300);
                const std::string lock = TCaseFileLock::LockFileName(c);
                while (running()) {
                    std::error_code ec;
                    removals += fs::remove(lock, ec);
                    pause(rng);
                }
            });
        for (auto &w : workers)
            w.join();
        const double ran = ledger.Now();
        CheckCaseAfterwards();

        const auto &faultLists = ledger.Faults();
        const size_t partial = faultLists.count("partial searches") ? faultLists.at("partial searches").size() : 0;
        std::string figures;
        for (const char *command : {"import", "search", "optimize", "rebuild-index", "reindex", "replica",
                                    "synchronize", "ignore add", "ignore remove"}) {
            const TTally t = ledger.Tallies().count(command) ? ledger.Tallies().at(command) : TTally{};
            figures += std::string(", ") + command + " " + std::to_string(t.Runs) + " (";
            if (std::string(command) == "search")
                figures += std::to_string(t.Done - static_cast<int>(partial)) + " whole, " + std::to_string(partial) +
                           " partial, ";
            else
                figures += std::to_string(t.Done) + (std::string(command) == "import" ? " stored, " : " done, ");
            figures += std::to_string(t.Refused) + " refused)";
        }
        size_t faults = 0;
        std::string kinds;
        for (const auto &[kind, list] : faultLists) {
            faults += list.size();
            kinds += (kinds.empty() ? "" : ", ") + kind + " " + std::to_string(list.size());
            for (size_t i = 0; i < list.size() && i < 20; ++i)
                std::printf("fault: %s: %s\n", kind.c_str(), list[i].c_str());
            if (list.size() > 20)
                std::printf("fault: %s: ... and %zu more\n", kind.c_str(), list.size() - 20);
        }
        const std::string summary =
            "maintenance soak: " + std::to_string(o.Seconds) + " s" +
            (damaged ? " (stopped at " + TLedger::FormatTime(ran) + ", the case damaged)" : std::string()) +
            (o.RemoveLock ? ", lock file removed " + std::to_string(removals) + " times" : std::string()) + figures +
            "; " + std::to_string(faults) + " faults" + (kinds.empty() ? "" : " (" + kinds + ")") + ", seed " +
            std::to_string(seed);
        std::printf("%s\n", summary.c_str());
        EXPECT_EQ(faults, 0u) << summary;
        EXPECT_GT(ledger.Tallies().at("import").Runs, 2) << "the importers hardly ran";
    }

    TLedger ledger;
    std::string c;
    std::set<std::string> seeds;
    std::map<std::string, bool> ignored; // by the maintenance worker only: word -> in the list
    std::atomic<bool> damaged{false};
};

TEST_F(MaintenanceSoak, MaintenanceBesideImportsAndSearchesLosesNothing)
{
    TOptions o;
    o.Seconds = EnvInt("LINTARA_SOAK_MAINTENANCE_SECONDS", o.Seconds);
    o.Importers = EnvInt("LINTARA_SOAK_MAINTENANCE_IMPORTERS", o.Importers);
    o.Searchers = EnvInt("LINTARA_SOAK_MAINTENANCE_SEARCHERS", o.Searchers);
    o.PauseMs = EnvInt("LINTARA_SOAK_MAINTENANCE_PAUSE_MS", o.PauseMs);
    Run(o);
}

TEST_F(MaintenanceSoak, LockFileRemovedUnderLiveUsersLosesNothing)
{
    TOptions o;
    o.Seconds = EnvInt("LINTARA_SOAK_MAINTENANCE_SECONDS", 6);
    o.Importers = EnvInt("LINTARA_SOAK_MAINTENANCE_IMPORTERS", o.Importers);
    o.Searchers = EnvInt("LINTARA_SOAK_MAINTENANCE_SEARCHERS", o.Searchers);
    o.PauseMs = EnvInt("LINTARA_SOAK_MAINTENANCE_PAUSE_MS", o.PauseMs);
    o.RemoveLock = true;
    Run(o);
}

} // namespace
