// The search command: the criteria of the advanced search as options, the
// preview per transcript, the hits and the description.
#include "cli/CliCommon.h"

#include "index/UnitCode_IgnoreWords.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Proximity.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchCriteria.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string_view>
#include <unordered_map>

namespace lintara::cli {

namespace {

// The parsed options of the search command: RegisterSearchCommand binds one static instance to the
// parser, and RunSearch reads it once parsing has filled it.
struct TSearchOptions {
    std::string File;
    TSearchCriteriaOptions Criteria;
    bool Json = false;
    bool CountOnly = false;
};

// The words of the options (an option may hold several, separated by blanks),
// read as the advanced search dialog reads its edits.
std::string Joined(const std::vector<std::string> &args)
{
    // Each argument is appended with a blank before all but the first, so {"a b", "c"} gives "a b
    // c" and an empty list gives an empty string.
    std::string text;
    for (const auto &arg : args)
        text += (text.empty() ? "" : " ") + arg;
    return text;
}

} // namespace

// The checks run in a fixed order, each throwing an Exception with its own message: no
// transcripts, an unknown requested ID, an incomplete word index, an empty word list. Only after
// all of them pass are the typed words resolved, so a case that cannot be searched never gets to
// word look-up.
TSearchCriteria SearchCriteriaFromOptions(TDataModule_Lintara &dm, const TSearchCriteriaOptions &o)
{
    TTranscriptList &transcripts = dm.TranscriptList();
    TWordList &words = dm.WordList();
    // Both lists are loaded only when stale, so a caller that has already loaded them pays nothing
    // here.
    if (transcripts.NeedsRefresh())
        transcripts.Load();
    if (words.NeedsRefresh())
        words.Load();
    if (transcripts.Count() == 0)
        throw Exception(SNoTranscriptsToSearch);
    // Every requested ID must exist, so a mistyped ID stops the command with a message that names
    // it.
    for (int id : o.Transcripts)
        if (!transcripts.FindByID(id))
            throw Exception(FormatStr("There is no transcript with the ID %d in this case.", id));
    if (dm.IsWordIndexIncomplete())
        throw Exception("The word index of this case is incomplete: the indexing of its transcripts did not finish, "
                        "so a search may not find every word.  Rebuild it with \"lintara-cli reindex\" (or an "
                        "import, which completes it) and search again.");
    if (words.Count() == 0)
        throw Exception(SNotIndexedToSearch);
    // Typed text is resolved against the case's word list and its ignore words; all the criteria
    // below go through this one object.
    const TSearchWords typed(words, LoadIgnoreWords(dm));
    TSearchCriteria c;
    c.AllWords = typed.WordIDs(Joined(o.All));
    // Phrase fills its fields of c directly, and only when a phrase was given.
    if (!o.Phrase.empty())
        typed.Phrase(Joined(o.Phrase), c);
    c.AnyWords = typed.WordIDs(Joined(o.Any));
    c.NotWords = typed.WordIDs(Joined(o.Not));
    c.Transcripts = o.Transcripts;
    // The first value of --near is the distance and the rest are the words, so {"5", "alpha",
    // "beta"} gives distance 5 and the words "alpha beta".
    if (!o.Near.empty()) {
        c.NearDistance = ParseNearDistance(o.Near.front());
        c.NearWords = typed.WordIDs(Joined(std::vector<std::string>(o.Near.begin() + 1, o.Near.end())));
    }
    // Validate sees the finished criteria, so it has to come after every field has been set.
    c.Validate();
    return c;
}

// The options write into o by reference, so o has to outlive the parse; RegisterSearchCommand
// passes the criteria of its static options.
void AddSearchCriteriaOptions(CLI::App *cmd, TSearchCriteriaOptions &o)
{
    cmd->add_option("--all", o.All, "Words that must all occur in a transcript");
    cmd->add_option("--any", o.Any, "Words of which at least one must occur");
    cmd->add_option("--phrase", o.Phrase,
                    "Words that must occur as an exact phrase, in this order, as printed (common words on the ignore "
                    "list count too)");
    cmd->add_option("--not", o.Not, "Words that must not occur in a transcript");
    // At least two values are required, the distance and one word, with no upper limit on how many
    // words follow.
    cmd->add_option("--near", o.Near,
                    "N W1 W2 ...: occurrences of the words with each other word within N words (1 to 100), counting "
                    "every printed word between them, common ones too")
        ->expected(2, CLI::detail::expected_max_vector_size);
    cmd->add_option("--transcripts", o.Transcripts, "The IDs of the transcripts to search (default: all)");
}

namespace {

// JSON written as it is made, compactly: a search for a frequent word has
// hundreds of thousands of hits, which as one tree cost more than the search.
class TJsonStream {
public:
    // Whatever is still buffered is written when the stream goes out of scope, early exits
    // included.
    ~TJsonStream() { Flush(); }
    TJsonStream &Raw(std::string_view text)
    {
        m_buffer.append(text);
        // The buffer is written out once it reaches 65536 bytes, so memory stays bounded however
        // many hits there are.
        if (m_buffer.size() >= 1 << 16)
            Flush();
        return *this;
    }
    // Compact dump without ASCII escaping: non-ASCII text goes out as UTF-8, and invalid bytes
    // become replacement characters instead of throwing.
    TJsonStream &Text(const std::string &text)
    {
        // Stored text that is not valid UTF-8 gets replacement characters, as in PrintJson.
        return Raw(nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    TJsonStream &Number(long long n) { return Raw(std::to_string(n)); }
    void Flush()
    {
        std::cout.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    std::string m_buffer;
};

// Wall time from start to now as fractional milliseconds on the steady clock, for example 1.5 for
// one and a half milliseconds.
double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string FormatMs(double ms)
{
    // Three decimals with no quotes, so it can be written raw as a JSON number: 12.3456 becomes
    // "12.346".
    return FormatStr("%.3f", ms);
}

// Runs the count stage (the preview) first and the hit stage only without --count, and reads the
// preview entries and the description only after both have run. The JSON object is written piece
// by piece in a fixed order (description, preview, hits, elapsedMs), so the order of the blocks
// below must not change.
int RunSearch(const TSearchOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    TTranscriptList &transcripts = dm->TranscriptList();
    TWordList &words = dm->WordList();
    const TSearchCriteria c = SearchCriteriaFromOptions(*dm, o.Criteria);
    TIndexSearch search(transcripts, words);
    search.LoadCriteria(c);
    // The engine's own time per stage, the open and the dictionaries excluded.
    auto started = std::chrono::steady_clock::now();
    // Only the search itself is timed; LoadCriteria and the opening of the case fall outside the
    // measurement.
    search.Preview().Search();
    const double countMs = MillisecondsSince(started);
    double hitsMs = 0;
    if (!o.CountOnly) {
        started = std::chrono::steady_clock::now();
        search.Search();
        hitsMs = MillisecondsSince(started);
    }
    const auto preview = search.Preview().Entries();
    const std::string description = search.GetDescription();

    // In text mode nothing is appended to the stream, so its final flush writes nothing.
    TJsonStream json;
    if (o.Json) {
        json.Raw("{\"description\":").Text(description).Raw(",\"preview\":[");
        for (size_t i = 0; i < preview.size(); ++i) {
            const auto &e = preview[i];
            // Every entry except the first starts with a comma, so the array stays valid JSON.
            json.Raw(i ? ",{\"transcriptId\":" : "{\"transcriptId\":").Number(e.TranscriptID);
            json.Raw(",\"name\":").Text(e.Name).Raw(",\"hitCount\":").Number(e.HitCount).Raw("}");
        }
        json.Raw("]");
    } else {
        std::cout << "Search: " << description << "\n\nTranscript\tHits\n";
        for (const auto &e : preview)
            std::cout << e.Name << '\t' << e.HitCount << '\n';
        if (preview.empty())
            std::cout << "No Hits\n";
    }
    if (!o.CountOnly) {
        if (o.Json)
            json.Raw(",\"hits\":[");
        else
            std::cout << "\nTranscript\tPage:Line\tPosition\tWords\n";
        // A word's text is escaped once, not once per hit.
        std::unordered_map<const TDBItemData *, std::string> quoted;
        // A null word caches the quoted empty string, so a hit without a word still prints as "".
        auto quotedWord = [&](const TDBItemData *w) -> const std::string & {
            auto it = quoted.find(w);
            if (it == quoted.end())
                it = quoted
                         .emplace(w, nlohmann::json(w ? w->Text : std::string())
                                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                         .first;
            return it->second;
        };
        // Hits from all transcripts go into one array, so the comma flag lives outside the
        // transcript loop.
        bool first = true;
        TSearchTranscriptList &results = search.Results();
        for (int i = 0; i < results.Count(); ++i) {
            const TSearchTranscript *t = results.Items(i);
            const std::string id = std::to_string(t->Transcript->ID);
            // A transcript's hits form a chain through NextHit, and each hit's words form a chain
            // through NextWord that starts at the hit itself.
            for (const TSearchHit *h = t->FirstHit; h; h = h->NextHit) {
                if (o.Json) {
                    // The ID is a decimal string made once per transcript and written raw as a
                    // JSON number.
                    json.Raw(first ? "{\"transcriptId\":" : ",{\"transcriptId\":").Raw(id);
                    first = false;
                    json.Raw(",\"lineIndex\":").Number(h->LineIndex).Raw(",\"page\":").Number(h->PageNum);
                    json.Raw(",\"line\":").Number(h->LineNum).Raw(",\"linePos\":").Number(h->LinePos);
                    json.Raw(",\"words\":[");
                    for (const TSearchHit *w = h; w; w = w->NextWord)
                        json.Raw(w == h ? "" : ",").Raw(quotedWord(w->Word));
                    json.Raw("]}");
                } else {
                    std::string text;
                    // The text form joins the words with single blanks, and a word without a
                    // record adds an empty string.
                    for (const TSearchHit *w = h; w; w = w->NextWord)
                        text += (text.empty() ? "" : " ") + (w->Word ? w->Word->Text : std::string());
                    std::cout << t->Transcript->Text << '\t' << h->PageNum << ':' << h->LineNum << '\t' << h->LinePos
                              << '\t' << text << '\n';
                }
            }
        }
        if (o.Json)
            json.Raw("]");
    }
    if (o.Json) {
        // The closing "}}" ends both the elapsedMs object and the top-level object.
        json.Raw(",\"elapsedMs\":{\"count\":").Raw(FormatMs(countMs));
        if (!o.CountOnly)
            json.Raw(",\"hits\":").Raw(FormatMs(hitsMs));
        json.Raw("}}\n");
        // The buffered output is written before the case is closed, not at the end of the
        // function.
        json.Flush();
    }
    dm->CloseCase();
    return 0;
}

} // namespace

// The options are static because the parser writes into them during parsing, after this function
// has returned; SetRun hands them to RunSearch.
void RegisterSearchCommand(CLI::App &app)
{
    static TSearchOptions o;
    auto *cmd = app.add_subcommand("search", "Search the word index of a case (all words, any words, exact phrase, "
                                             "without words, words within N words)");
    // The case file is a required positional argument.
    cmd->add_option("CASE", o.File, "The case file")->required();
    AddSearchCriteriaOptions(cmd, o.Criteria);
    cmd->add_flag(
        "--count", o.CountOnly,
        "Only count: the transcripts with their hit counts, as the preview list shows them, without the hits");
    cmd->add_flag("--json", o.Json, "Print JSON (compact, one line; \"elapsedMs\" gives the engine's time per stage)");
    SetRun(cmd, o, RunSearch);
}

} // namespace lintara::cli
