/*
 * Tests the index search engine, its criteria and the commands around it against cases built with
 * SQL, running each fixture test once with lines on the line map and once without. The fixture
 * inserts transcripts, lines and postings. Run and RunPhrase hand criteria to a lazily built
 * TIndexSearch and search, and PreviewCounts and Hits turn the preview and the result chains into
 * maps and strings to compare. One test checks every criterion against a literal reading of the
 * schema over random text.
 */
#include "app/UnitCode_SearchCommands.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Proximity.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchCriteria.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_LineMap.h"
#include "store/UnitCode_WordList.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace lintara;
using namespace lintara::test;

namespace {

using TPages = std::vector<std::vector<std::string>>; // pages of line texts

// A case built with SQL: transcripts, lines and a word index made the way the
// indexer makes it (positions consecutive over indexed words, ignored words
// have none, LinePos is the 1-based column). Every test runs twice: with each
// transcript's lines on the line map, as this version writes them, and with
// none on it (written before the map, or interleaved with another user's),
// whose lines the search reads from the line table.
class SearchTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_file = m_dir.File("case.ln2");
        // The ignore list rows written next hold the same three words as m_ignored, which decides
        // what AddTranscriptRows leaves out of the index.
        MakeCaseFile(m_file, m_db);
        // The words this case leaves out of its index, as a typed phrase finds them.
        for (const char *w : {"the", "of", "a"})
            m_db.Execute(std::string("INSERT INTO IgnoreList (WordText) VALUES ('") + w + "')");
    }
    static bool OnTheMap() { return GetParam(); }

    // firstPage numbers the pages; each page's lines are numbered from 1.
    void AddTranscript(int id, const std::string &name, const TPages &pages, int firstPage = 1)
    {
        // The transcript, its lines, its postings and its line map commit together.
        TTransaction tr(m_db);
        AddTranscriptRows(id, name, pages, firstPage);
        tr.Commit();
    }
    void AddTranscriptRows(int id, const std::string &name, const TPages &pages, int firstPage)
    {
        TStatement t(m_db, "INSERT INTO Transcript (TranscriptID, Name, Signature) VALUES (:ID, :Name, '{0}')");
        t.Bind("ID", id);
        t.Bind("Name", name);
        t.Execute();
        TStatement line(m_db, "INSERT INTO TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, LineNumText, "
                              "LineText) VALUES (:T, :I, :P, :N, :NT, :Text)");
        TStatement posting(m_db, "INSERT INTO WordIndex (WordID, TranscriptLineID, WordPos, LinePos) "
                                 "VALUES (:W, :L, :Pos, :Col)");
        // Both counters run over the whole transcript: line indexes don't restart per page, and
        // WordPos doesn't restart per line, so positions stay consecutive across line and page
        // breaks.
        int lineIndex = 0, wordPos = 0;
        // The page and line number of each line, in line index order, for the line map.
        std::vector<int> pageNums, lineNums;
        for (size_t p = 0; p < pages.size(); ++p) {
            for (size_t n = 0; n < pages[p].size(); ++n) {
                const std::string &text = pages[p][n];
                pageNums.push_back(firstPage + static_cast<int>(p));
                lineNums.push_back(static_cast<int>(n + 1));
                line.Bind("T", id);
                line.Bind("I", lineIndex++);
                line.Bind("P", firstPage + static_cast<int>(p));
                line.Bind("N", static_cast<int>(n + 1));
                line.Bind("NT", std::to_string(n + 1));
                line.Bind("Text", text);
                line.Execute();
                // Read before the hook runs, since a line the hook inserts would change the last
                // insert row ID.
                const long long lineID = m_db.LastInsertRowId();
                if (m_afterLine)
                    m_afterLine(id, lineIndex - 1);
                // Splits the text into runs of ASCII letters, lowercased. For "The court asked.",
                // "the" is ignored and gets no posting and no position, "court" gets column 5 and
                // the next WordPos, and "asked" gets column 11 and the WordPos after that.
                for (size_t i = 0; i < text.size();) {
                    if (!isalpha(static_cast<unsigned char>(text[i]))) {
                        ++i;
                        continue;
                    }
                    size_t j = i;
                    std::string word;
                    while (j < text.size() && isalpha(static_cast<unsigned char>(text[j])))
                        word += static_cast<char>(tolower(text[j++]));
                    if (!m_ignored.count(word)) {
                        posting.Bind("W", WordID(word, true));
                        posting.Bind("L", lineID);
                        posting.Bind("Pos", wordPos++);
                        posting.Bind("Col", static_cast<int>(i + 1));
                        posting.Execute();
                    }
                    i = j;
                }
            }
        }
        // Without the map, the search must read these lines from the line table.
        if (OnTheMap())
            WriteLineMap(m_db, id, pageNums, lineNums);
    }

    // Caches one ID per word. Looking up a word not yet seen fails the test unless create is set,
    // and the word is added either way so the test can go on.
    int WordID(const std::string &word, bool create = false)
    {
        auto it = m_wordIDs.find(word);
        if (it != m_wordIDs.end())
            return it->second;
        EXPECT_TRUE(create) << "no word " << word;
        TStatement q(m_db, "INSERT INTO WordList (WordText) VALUES (:W)");
        q.Bind("W", word);
        q.Execute();
        return m_wordIDs[word] = static_cast<int>(m_db.LastInsertRowId());
    }
    // Words named in criteria but absent from the text still get IDs, as the orphan word of one
    // test does.
    std::vector<int> IDs(const std::vector<std::string> &words)
    {
        std::vector<int> out;
        out.reserve(words.size());
        for (const auto &w : words)
            out.push_back(WordID(w, true));
        return out;
    }

    // Built on first use, which is when both lists load; later calls reuse it, so a transcript
    // added afterwards is missing from its list.
    TIndexSearch &Search()
    {
        if (!m_search) {
            m_transcripts.Load();
            m_words.Load();
            m_search = std::make_unique<TIndexSearch>(m_transcripts, m_words);
        }
        return *m_search;
    }

    void Run(const std::vector<std::string> &all, const std::vector<std::string> &any = {},
             const std::vector<std::string> &phrase = {}, const std::vector<std::string> &without = {},
             const std::vector<int> &transcripts = {})
    {
        // SetCriteria takes all words, any words, transcript IDs, phrase words and without words,
        // in that order.
        Search().SetCriteria(IDs(all), IDs(any), transcripts, IDs(phrase), IDs(without));
        Search().Search();
    }

    // An exact phrase as typed: its ignored words have no ID.
    void RunPhrase(const std::vector<std::string> &words)
    {
        // Ignored words go only into PhraseTexts, so the criteria keep the typed phrase in full
        // while PhraseWords holds the indexed words.
        TSearchCriteria c;
        for (const auto &w : words) {
            if (!m_ignored.count(w))
                c.PhraseWords.push_back(WordID(w, true));
            c.PhraseTexts.push_back(w);
        }
        Search().LoadCriteria(c);
        Search().Search();
    }

    // "name: count" per preview entry.
    std::map<int, int> PreviewCounts()
    {
        // Keyed by transcript ID.
        std::map<int, int> out;
        for (const auto &c : Search().Preview().Counts())
            out[c.TranscriptID] = c.HitCount;
        return out;
    }

    // Every hit as "Transcript|page:line@pos word[+word...]" in result order.
    std::vector<std::string> Hits()
    {
        // Follows each result item's NextHit chain; a phrase hit also carries its later words on a
        // NextWord chain, printed after '+' with their own page, line and column.
        std::vector<std::string> out;
        auto &r = Search().Results();
        for (int i = 0; i < r.Count(); ++i) {
            int n = 0;
            for (TSearchHit *h = r.Items(i)->FirstHit; h; h = h->NextHit, ++n) {
                std::string s = r.Items(i)->Transcript->Text + "|" + std::to_string(h->PageNum) + ":" +
                                std::to_string(h->LineNum) + "@" + std::to_string(h->LinePos) + " " + h->Word->Text;
                for (TSearchHit *w = h->NextWord; w; w = w->NextWord)
                    s += "+" + w->Word->Text + "(" + std::to_string(w->PageNum) + ":" + std::to_string(w->LineNum) +
                         "@" + std::to_string(w->LinePos) + ")";
                out.push_back(s);
            }
            // The chain's length must agree with the item's HitCount.
            EXPECT_EQ(n, r.Items(i)->HitCount);
        }
        return out;
    }

    TTempDir m_dir;
    std::string m_file;
    TDatabase m_db;
    // Words that AddTranscriptRows indexes without postings; tests may change the set before
    // adding transcripts.
    std::set<std::string> m_ignored{"the", "of", "a"};
    std::map<std::string, int> m_wordIDs;
    // Declared after m_db, so they are constructed after it and destroyed before it.
    TTranscriptList m_transcripts{m_db};
    TWordList m_words{m_db};
    std::unique_ptr<TIndexSearch> m_search;
    // Runs after each line a transcript gets (transcript ID, line index).
    std::function<void(int, int)> m_afterLine;
};

} // namespace

// Runs every SearchTest with the line map written and without it, and names the instances after
// that.
INSTANTIATE_TEST_SUITE_P(Lines, SearchTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
    return info.param ? "OnTheMap" : "OffTheMap";
});

TEST_P(SearchTest, AllWordsCountTheSumAndHitEveryOccurrence)
{
    // Names sort opposite to IDs: the results come in name order all the same.
    AddTranscript(1, "Zeta hearing", {{"The court asked.", "The judge said"}, {"court adjourned"}});
    AddTranscript(2, "Alpha deposition", {{"judge only here"}});
    AddTranscript(3, "Beta trial", {{"a judge and a court"}});
    // Transcript 2 has judge but no court, so it drops out. Transcript 1 counts court twice and
    // judge once, for 3; transcript 3 has one of each, for 2.
    Run({"court", "judge"});

    EXPECT_EQ(PreviewCounts(), (std::map<int, int>{{1, 3}, {3, 2}}));
    EXPECT_EQ(Search().State(), TSearchState::ssDone);
    // Hits are ordered by transcript name, then by position within the transcript.
    EXPECT_EQ(Hits(),
              (std::vector<std::string>{"Beta trial|1:1@3 judge", "Beta trial|1:1@15 court", "Zeta hearing|1:1@5 court",
                                        "Zeta hearing|1:2@5 judge", "Zeta hearing|2:1@1 court"}));
}

// A phrase is what is printed: its ignored words stand where it has them, and
// no word, ignored or not, stands between two of its words.
TEST_P(SearchTest, PhraseRunsAcrossLineAndPageBreaksAndIgnoredWords)
{
    AddTranscript(1, "One", {{"before the court", "of the"}, {"Appeals ruled", "court clerk appeals"}});
    AddTranscript(2, "Two", {{"very very good", "very good"}});
    RunPhrase({"court", "of", "the", "appeals"});
    EXPECT_EQ(PreviewCounts(), (std::map<int, int>{{1, 1}}));
    // Only the first word is in the chain; the others hang from it.
    EXPECT_EQ(Hits(), (std::vector<std::string>{"One|1:1@12 court+of(1:2@1)+the(1:2@4)+appeals(2:1@1)"}));
    EXPECT_EQ(Search().GetDescription(), "\"court of the appeals\"");
    // A phrase may start with an ignored word; the hit is then placed at that word, column 8.
    RunPhrase({"the", "court"});
    EXPECT_EQ(Hits(), (std::vector<std::string>{"One|1:1@8 the+court(1:1@12)"}));
    // Consecutive in the index, but "of the" is printed between them.
    Run({}, {}, {"court", "appeals"});
    EXPECT_TRUE(Search().IsEmpty());
    RunPhrase({"court", "of", "appeals"});
    EXPECT_TRUE(Search().IsEmpty());

    // A three-word phrase with a repeated word.
    Run({}, {}, {"very", "very", "good"});
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Two|1:1@1 very+very(1:1@6)+good(1:1@11)"}));
}

// The phrase's single word is matched like one more all word, so the counts and hits equal those
// of the plain search: three hits in One and none from Two.
TEST_P(SearchTest, OnePhraseWordActsAsOneMoreAllWordsWord)
{
    AddTranscript(1, "One", {{"court judge court"}});
    AddTranscript(2, "Two", {{"court only"}});
    Run({"court", "judge"});
    const auto counts = PreviewCounts();
    const auto hits = Hits();
    Run({"court"}, {}, {"judge"});
    EXPECT_EQ(PreviewCounts(), counts);
    EXPECT_EQ(Hits(), hits);
    EXPECT_EQ(hits.size(), 3u);
}

TEST_P(SearchTest, WordsAndPhraseHitsAreSortedTogether)
{
    AddTranscript(1, "One", {{"judge spoke", "the court appeals judge", "court alone"}});
    AddTranscript(2, "Two", {{"court appeals without the other word"}});
    // Two has the phrase but no judge, so only One is kept, and its phrase hit falls between the
    // two judge hits by line and column.
    Run({"judge"}, {}, {"court", "appeals"});
    EXPECT_EQ(PreviewCounts(), (std::map<int, int>{{1, 3}})); // one phrase + two judges
    EXPECT_EQ(Hits(),
              (std::vector<std::string>{"One|1:1@1 judge", "One|1:2@5 court+appeals(1:2@11)", "One|1:2@19 judge"}));
}

// The filter names whichever side is shorter: the selected transcripts with = or IN, or the rest
// with <> or NOT IN. Selecting none or all gives no clause. Every transcript has court, so the
// result count equals the selection's size, or 10 when nothing is selected.
TEST_P(SearchTest, TranscriptFilterNamesTheFewerSide)
{
    for (int id = 1; id <= 10; ++id)
        AddTranscript(id, std::string("T") + std::to_string(id), {{"court"}});
    struct TCase {
        std::vector<int> Selected;
        std::string Clause;
    };
    const std::vector<TCase> cases = {
        {{}, ""},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ""},
        {{4}, " AND A.TranscriptID = 4"},
        {{2, 4, 6}, " AND A.TranscriptID IN (2,4,6)"},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, " AND A.TranscriptID <> 10"},
        {{1, 2, 4, 5, 7, 8, 10}, " AND A.TranscriptID NOT IN (3,6,9)"},
    };
    for (const auto &c : cases) {
        Run({"court"}, {}, {}, {}, c.Selected);
        EXPECT_EQ(Search().TranscriptFilterSQL(), c.Clause);
        EXPECT_EQ(static_cast<size_t>(Search().Results().Count()), c.Selected.empty() ? 10 : c.Selected.size());
    }
}

TEST_P(SearchTest, SearchesWithoutHitsEndDoneAndEmpty)
{
    AddTranscript(1, "One", {{"court judge"}});
    AddTranscript(2, "Two", {{"court jury"}});
    WordID("orphan", true); // in the word list, never in the index
    struct TCase {
        const char *Name;
        std::vector<std::string> All, Phrase, Without;
    };
    const std::vector<TCase> cases = {
        {"first criterion matches nothing", {"court"}, {}, {"court"}},
        {"word without occurrences", {"orphan", "court"}, {}, {}},
        {"phrase never adjacent", {}, {"judge", "court"}, {}},
        {"only without words", {}, {}, {"jury"}},
    };
    for (const auto &c : cases) {
        Run(c.All, {}, c.Phrase, c.Without);
        // Each case ends with the search done yet empty, with no preview rows.
        EXPECT_EQ(Search().State(), TSearchState::ssDone) << c.Name;
        EXPECT_TRUE(Search().IsEmpty()) << c.Name;
        EXPECT_TRUE(Search().Preview().Counts().empty()) << c.Name;
    }
    // Without words do narrow a search that has words.
    Run({"court"}, {}, {}, {"jury"});
    EXPECT_EQ(Hits(), (std::vector<std::string>{"One|1:1@1 court"}));
}

TEST_P(SearchTest, AnyWordsAndUnknownTranscripts)
{
    AddTranscript(1, "One", {{"court"}});
    AddTranscript(2, "Two", {{"judge judge"}});
    // Transcript 3 is added after the lists are loaded: the preview counts it, but the hits list
    // only the transcripts in the loaded list.
    Search();                               // lists loaded now
    AddTranscript(3, "Three", {{"court"}}); // another user's import, not yet in our list
    Run({}, {"court", "judge"});
    EXPECT_EQ(PreviewCounts(), (std::map<int, int>{{1, 1}, {2, 2}, {3, 1}}));
    EXPECT_EQ(Hits(), (std::vector<std::string>{"One|1:1@1 court", "Two|1:1@1 judge", "Two|1:1@7 judge"}));
}

TEST_P(SearchTest, DescriptionGroupsCriteria)
{
    // The fixture indexes every letter here; the description needs only the word IDs.
    m_ignored.clear();
    AddTranscript(1, "One", {{"a b c d e"}});
    struct TCase {
        std::vector<std::string> All, Any, Phrase, Without;
        std::string Text;
    };
    // A single all word stands bare, and several are parenthesized and joined with AND. A phrase
    // is quoted, any words are joined with OR, and without words follow AND NOT.
    const std::vector<TCase> cases = {
        {{}, {}, {}, {}, "(Empty)"},
        {{"b"}, {}, {}, {}, "b"},
        {{"a", "b"}, {}, {}, {"c"}, "(a AND b) AND NOT c"},
        {{}, {}, {"b", "c"}, {}, "\"b c\""},
        {{"b"}, {"d", "e"}, {"c"}, {"d", "e"}, "b AND c AND (d OR e) AND (NOT d OR e)"},
    };
    for (const auto &c : cases) {
        Search().SetCriteria(IDs(c.All), IDs(c.Any), {}, IDs(c.Phrase), IDs(c.Without));
        EXPECT_EQ(Search().GetDescription(), c.Text);
    }
}

TEST_P(SearchTest, ADictionaryChangeClearsTheSearch)
{
    AddTranscript(1, "One", {{"court judge"}});
    Run({"court"});
    ASSERT_FALSE(Search().IsEmpty());
    int changed = 0;
    TNotifyLinkClient listener([&](void *) { ++changed; });
    Search().Results().OnChanged().AddClient(listener);

    // Reloading the word list resets the search to idle with no criteria and no results, and tells
    // listeners once.
    m_words.Load(); // the reload after an index rebuild
    EXPECT_EQ(Search().State(), TSearchState::ssIdle);
    EXPECT_TRUE(Search().IsEmpty());
    EXPECT_TRUE(Search().AllWords().empty());
    EXPECT_TRUE(Search().Preview().Counts().empty());
    EXPECT_EQ(changed, 1);

    Run({"court"});
    // Clearing the transcript list empties the search and its criteria as well.
    m_transcripts.Clear();
    EXPECT_TRUE(Search().IsEmpty());
    EXPECT_TRUE(Search().AllWords().empty());
}

TEST_P(SearchTest, ChangingCriteriaInvalidatesAndResultsNotifyOncePerSearch)
{
    AddTranscript(1, "One", {{"court judge"}});
    AddTranscript(2, "Two", {{"court"}});
    int changing = 0, changed = 0;
    TNotifyLinkClient a([&](void *) { ++changing; });
    TNotifyLinkClient b([&](void *) { ++changed; });
    Search().Results().OnChanging().AddClient(a);
    Search().Results().OnChanged().AddClient(b);

    // Clearing a list that is already empty fires neither event.
    Search().Results().Clear(); // empty: nothing to tell
    EXPECT_EQ(changing + changed, 0);

    Run({"court"});
    EXPECT_EQ(Search().Results().Count(), 2);
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);

    // New criteria clear the filled results, which fires one more pair of events, and leave the
    // preview not done.
    Search().SetCriteria(IDs({"judge"}), {}, {}, {}, {});
    EXPECT_EQ(Search().State(), TSearchState::ssIdle);
    EXPECT_FALSE(Search().Preview().IsDone());
    EXPECT_TRUE(Search().IsEmpty());
    EXPECT_EQ(changing, 2); // the clear of a filled list: one each
    EXPECT_EQ(changed, 2);
}

TEST_P(SearchTest, ADatabaseErrorLeavesTheSearchIdle)
{
    AddTranscript(1, "One", {{"court"}});
    Search();
    // Removing the view and the index table makes the search's SQL fail.
    m_db.Execute("DROP VIEW TranscriptWordPos; ALTER TABLE WordIndex RENAME TO WordIndexGone");
    Search().SetCriteria(IDs({"court"}), {}, {}, {}, {});
    int changed = 0;
    TNotifyLinkClient listener([&](void *) { ++changed; });
    Search().Results().OnChanged().AddClient(listener);
    // The error propagates, yet the state returns to idle, the update count is back to 0, and
    // listeners hear one change.
    EXPECT_THROW(Search().Search(), EDatabaseError);
    EXPECT_EQ(Search().State(), TSearchState::ssIdle);
    EXPECT_EQ(Search().Results().UpdateCount(), 0);
    EXPECT_EQ(changed, 1);
}

// The plans of every statement a search runs: each reads the postings of the
// words asked through the primary key, never a scan of the index or the lines.
TEST_P(SearchTest, NoQueryScansTheIndexOrTheLines)
{
    for (int id = 1; id <= 6; ++id)
        AddTranscript(id, "T" + std::to_string(id), {{"court judge appeals", "jury court"}});
    Search();
    std::vector<std::string> statements;
    // Records the SQL of each statement as it runs, with bound values expanded.
    // sqlite3_expanded_sql may return null, and its result is freed with sqlite3_free; statements
    // starting with EXPLAIN are skipped.
    sqlite3_trace_v2(
        m_db.Handle(), SQLITE_TRACE_STMT,
        [](unsigned, void *ctx, void *p, void *) {
            char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
            if (sql && std::string(sql).rfind("EXPLAIN", 0) != 0)
                static_cast<std::vector<std::string> *>(ctx)->push_back(sql);
            sqlite3_free(sql);
            return 0;
        },
        &statements);
    // Mixes every criterion with a filter of four transcripts, then runs with a filter of a single
    // transcript.
    Run({"court", "judge"}, {"jury", "appeals"}, {"judge", "appeals"}, {"nothing"}, {1, 2, 3, 4});
    Run({"court"}, {}, {}, {}, {2});
    // Across a line break: the printed lines are read.
    Run({}, {}, {"appeals", "jury"});
    ASSERT_FALSE(Search().IsEmpty());
    // Tracing stops before the plans are asked for, so the EXPLAIN statements below are not
    // recorded.
    sqlite3_trace_v2(m_db.Handle(), 0, nullptr, nullptr);
    ASSERT_GE(statements.size(), 6u);
    for (const auto &sql : statements) {
        // Column 3 of an EXPLAIN QUERY PLAN row is its detail text.
        TStatement plan(m_db, "EXPLAIN QUERY PLAN " + sql);
        while (plan.Step()) {
            const std::string detail = plan.Text(3);
            // Allowed scans: the transcript table itself, the line map (a row
            // per transcript), the schema, and a bounded sample of postings.
            const bool scan = detail.rfind("SCAN", 0) == 0;
            EXPECT_TRUE(!scan || detail.rfind("SCAN Transcript USING", 0) == 0 ||
                        std::regex_match(detail, std::regex("SCAN (TranscriptLineMap|sqlite_master|Sample)")))
                << detail << "\n in: " << sql;
        }
    }
}

TEST_P(SearchTest, ContextLinesLabelThePageOnItsFirstLine)
{
    // Page 12 holds line indexes 0 to 3, and page 13 holds 4 to 12. Around index 4, the first row
    // shown and the first line of page 13 carry the page in their label; the other rows pad it
    // with spaces.
    AddTranscript(1, "One", {{"l0", "l1", "l2", "l3"}, {"l4", "l5", "l6", "l7", "l8", "l9", "l10", "l11", "l12"}}, 12);
    EXPECT_EQ(HitContextLines(m_db, 1, 4), "2\t12: 3\tl2\n3\t    4\tl3\n4\t13: 1\tl4\n5\t    2\tl5\n6\t    3\tl6");
    struct TCase {
        int Line;
        std::string FirstAndLast;
    };
    // Each case gives the first and last line index of the window: a hit at 1 still shows 0 to 4,
    // and a hit at 12 shows 10 to 12.
    for (const TCase &c : std::vector<TCase>{{0, "0-4"}, {1, "0-4"}, {10, "8-12"}, {12, "10-12"}}) {
        std::vector<std::string> indexes;
        for (const auto &line : SplitString(HitContextLines(m_db, 1, c.Line), '\n'))
            indexes.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(indexes.front() + "-" + indexes.back(), c.FirstAndLast) << c.Line;
    }
    // An unknown transcript gives no text.
    EXPECT_EQ(HitContextLines(m_db, 99, 0), "");
}

namespace {

// Stands in for a word pane entry: a word and, for each transcript, its hits as line index, page,
// line and column, the order in which HitItem returns them.
class TFakeWordItem : public IWordSearchItem {
public:
    const TDBItemData *Word = nullptr;
    std::vector<std::pair<const TDBItemData *, std::vector<std::array<int, 4>>>> Transcripts;
    const TDBItemData *WordData() const override { return Word; }
    int TranscriptItemCount() const override { return static_cast<int>(Transcripts.size()); }
    const TDBItemData *TranscriptItemData(int i) const override { return Transcripts[i].first; }
    int HitItemCount(int t) const override { return static_cast<int>(Transcripts[t].second.size()); }
    void HitItem(int t, int h, int &li, int &pn, int &ln, int &lp) const override
    {
        const auto &a = Transcripts[t].second[h];
        li = a[0], pn = a[1], ln = a[2], lp = a[3];
    }
};

} // namespace

TEST_P(SearchTest, AHitClickInTheWordPaneBecomesTheSearch)
{
    AddTranscript(1, "One", {{"court"}});
    AddTranscript(2, "Two", {{"court"}});
    Search();
    TFakeWordItem item;
    int id = 0;
    ASSERT_TRUE(m_words.FindText("court", id));
    item.Word = m_words.Items(id);
    // The pane's order is kept: no SQL and no re-sorting.
    item.Transcripts = {{m_transcripts.FindByID(2), {{{0, 1, 1, 1}}}},
                        {m_transcripts.FindByID(1), {{{5, 1, 6, 9}}, {{0, 1, 1, 1}}}}};
    Search().SearchWord(item);

    EXPECT_EQ(Search().State(), TSearchState::ssDone);
    EXPECT_EQ(Search().AllWords(), std::vector<int>{item.Word->ID});
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Two|1:1@1 court", "One|1:6@9 court", "One|1:1@1 court"}));
}

TEST_P(SearchTest, AdvancedSearchDialogStartsOrLeavesTheSearch)
{
    AddTranscript(1, "beta", {{"court judge"}});
    AddTranscript(2, "Alpha", {{"court"}});
    TScriptedUserInterface ui;
    TScriptedSearchDialogs dialogs{ui};
    // This is the current search, which the dialog shows again when it is cancelled.
    Run({"judge"});
    const auto before = Hits();

    dialogs.QueueAdvancedSearch(std::nullopt); // Cancel
    // Cancel returns false, the dialog showed the current criteria, and the results stay as they
    // were.
    EXPECT_FALSE(EditSearch(Search()));
    EXPECT_EQ(dialogs.AdvancedSearchesShown().back().AllWords, IDs({"judge"}));
    EXPECT_EQ(Hits(), before);

    TSearchCriteria court;
    court.AllWords = IDs({"court"});
    dialogs.QueueAdvancedSearch(court, true);
    // The queued criteria run with one preview; the preview rows and the hits list Alpha before
    // beta, ignoring case.
    EXPECT_TRUE(NewSearch(Search()));
    EXPECT_TRUE(dialogs.AdvancedSearchesShown().back().AllWords.empty()); // a new search starts empty
    ASSERT_EQ(dialogs.PreviewsShown().size(), 1u);
    const auto &rows = dialogs.PreviewsShown()[0];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Name + "=" + std::to_string(rows[0].HitCount), "Alpha=1");
    EXPECT_EQ(rows[1].Name + "=" + std::to_string(rows[1].HitCount), "beta=1");
    EXPECT_EQ(Search().State(), TSearchState::ssDone);
    EXPECT_EQ(Search().AllWords(), court.AllWords);
    EXPECT_EQ(Hits(), (std::vector<std::string>{"Alpha|1:1@1 court", "beta|1:1@1 court"}));
    EXPECT_EQ(WaitCount(), 0);
}

TEST_P(SearchTest, CliSearchPrintsPreviewHitsAndDescription)
{
    UseBuildInstallDir();
    AddTranscript(11, "Smith deposition", {{"The court said"}, {"court of appeals"}});
    AddTranscript(12, "Adams hearing", {{"judge"}});
    // The database is closed before the program runs, so the program opens the case itself.
    m_db.Close();
    auto r = RunProgram(CliPath(), {"search", m_file, "--all", "Court", "--phrase", "court of appeals", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    EXPECT_EQ(j["description"], "court AND (\"court of appeals\")");
    EXPECT_EQ(j["preview"].dump(), R"([{"hitCount":3,"name":"Smith deposition","transcriptId":11}])");
    ASSERT_EQ(j["hits"].size(), 3u);
    EXPECT_EQ(j["hits"][2].dump(),
              R"({"line":1,"lineIndex":1,"linePos":1,"page":2,"transcriptId":11,"words":["court","of","appeals"]})");
    // Without the ignored word the phrase is not what is printed.
    r = RunProgram(CliPath(), {"search", m_file, "--phrase", "court appeals", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(nlohmann::json::parse(r.Out)["hits"].size(), 0u);
    // A word typed as printed, folded; a word on the ignore list named with what it reads as.
    r = RunProgram(CliPath(), {"search", m_file, "--all", "COURT\xE2\x80\x99S"});
    // An unknown word is named with its text as typed.
    EXPECT_NE(r.Err.find("The word \"COURT\xE2\x80\x99S\" is not in the index"), std::string::npos) << r.Err;
    // The within search is refused with exit code 1, because its second word folds to an ignored
    // word.
    r = RunProgram(CliPath(), {"search", m_file, "--near", "2", "court", "The"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("The word \"The\" reads as \"the\", which is on the ignore list of this case."),
              std::string::npos)
        << r.Err;

    // An any word missing from the word list makes the program exit with 1.
    r = RunProgram(CliPath(), {"search", m_file, "--any", "judge", "zebra"});
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_NE(r.Err.find("The word \"zebra\" is not in the index word list for this case.\n\nPlease remove this "
                         "word from the search."),
              std::string::npos)
        << r.Err;
}

TEST_P(SearchTest, PreviewSortsNamesAsAUserReadsThemAndTheCliFoldsAccents)
{
    UseBuildInstallDir();
    AddTranscript(21, "zed hearing", {{"court"}});
    AddTranscript(22, "\xC3\x89mile deposition", {{"court"}}); // Émile
    AddTranscript(23, "adams hearing", {{"court"}});
    AddTranscript(24, "Emile deposition", {{"court"}});
    {
        // "émile" as the tokenizer indexes it, on the first line of transcript 22.
        TStatement posting(m_db, "INSERT INTO WordIndex (WordID, TranscriptLineID, WordPos, LinePos) "
                                 "SELECT :W, TranscriptLineID, 1, 7 FROM TranscriptLine WHERE TranscriptID = 22");
        posting.Bind("W", WordID("\xC3\xA9mile", true));
        posting.Execute();
    }
    Run({"court"});
    std::vector<std::string> names;
    // Preview entries sort as a reader expects rather than by byte: the lower-case adams comes
    // first, and the two deposition names sit next to each other, the plain one first.
    for (const auto &e : Search().Preview().Entries())
        names.push_back(e.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"adams hearing", "Emile deposition", "\xC3\x89mile deposition",
                                               "zed hearing"}));
    // These calls pin a few orderings of CompareTextLocale, and check that a string compares equal
    // to itself.
    EXPECT_LT(CompareTextLocale("\xC3\xA9mile", "\xC3\x89MILF"), 0);
    EXPECT_LT(CompareTextLocale("stra\xC3\x9F"
                                "e",
                                "strasse z"),
              0);
    EXPECT_EQ(CompareTextLocale("\xC5\xB8", "\xC5\xB8"), 0);

    m_db.Close();
    // The upper-case argument is folded to the indexed word, which only transcript 22 holds.
    auto r = RunProgram(CliPath(), {"search", m_file, "--all", "\xC3\x89MILE", "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j["preview"].size(), 1u);
    EXPECT_EQ(j["preview"][0]["transcriptId"], 22);
}

// The engine against a literal reading of the schema (the TranscriptWordPos
// view, which joins every posting to its line) on a case whose words are drawn
// at random, with one transcript's lines interleaved with another's so that
// they lie off the line map.
TEST_P(SearchTest, EveryCriterionAnswersAsTheSchemaReadsLiterally)
{
    m_ignored = {"the", "of"};
    const std::vector<std::string> vocabulary = {"court", "judge", "appeals", "jury", "motion", "denied", "the", "of"};
    // A fixed seed and a linear congruential step make the random text the same on every run.
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int id = 1; id <= 6; ++id) {
        // Transcript 99's lines go between transcript 5's, so 5's line rows are not one run.
        if (id == 5) {
            // Each line of transcript 5 is followed by one of a stray transcript.
            AddTranscript(99, "Stray", {{"stray"}});
            m_afterLine = [this](int transcriptID, int lineIndex) {
                if (transcriptID != 5)
                    return;
                TStatement st(m_db, "INSERT INTO TranscriptLine (TranscriptID, LineIndex, PageNum, LineNum, "
                                    "LineNumText, LineText) VALUES (99, :I, 1, 1, '1', '')");
                // Using lineIndex + 1 puts the stray lines at index 1 and up, clear of transcript
                // 99's own line at index 0.
                st.Bind("I", lineIndex + 1);
                st.Execute();
            };
        } else
            m_afterLine = nullptr;
        // Two or three pages of five lines each, with zero to five words per line drawn from the
        // vocabulary, ignored words included.
        TPages pages(2 + next(2));
        for (auto &page : pages)
            for (int n = 0; n < 5; ++n) {
                std::string text;
                for (unsigned k = next(6); k > 0; --k)
                    text += (text.empty() ? "" : " ") + vocabulary[next(static_cast<unsigned>(vocabulary.size()))];
                page.push_back(text);
            }
        // Transcript 3's pages start at -2.
        AddTranscript(id, "T" + std::to_string(id), pages, id == 3 ? -2 : 1); // negative page numbers too
    }
    m_afterLine = nullptr;
    // Confirms that the interleaving took effect: even with the map written, transcript 5 has no
    // map rows.
    if (OnTheMap()) {
        TStatement q(m_db, "SELECT Count(*) FROM TranscriptLineMap WHERE TranscriptID = 5");
        ASSERT_TRUE(q.Step());
        ASSERT_EQ(q.Int(0), 0) << "interleaved lines are not one run";
    }

    // One posting joined to its line, as the view returns it.
    struct TRef {
        int Word, Transcript, LineIndex, Page, Line, WordPos, LinePos;
    };
    std::vector<TRef> rows;
    {
        TStatement q(m_db, "SELECT WordID, TranscriptID, LineIndex, PageNum, LineNum, WordPos, LinePos "
                           "FROM TranscriptWordPos");
        while (q.Step())
            rows.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Int(5), q.Int(6)});
    }
    std::map<int, std::string> textOf;
    for (const auto &[text, id] : m_wordIDs)
        textOf[id] = text;
    // Finds the posting of the given word at a transcript's WordPos, or returns null.
    auto at = [&](int transcript, int wordPos, int word) -> const TRef * {
        for (const TRef &r : rows)
            if (r.Transcript == transcript && r.WordPos == wordPos && r.Word == word)
                return &r;
        return nullptr;
    };
    auto label = [&](const TRef &r) {
        return std::to_string(r.Page) + ":" + std::to_string(r.Line) + "@" + std::to_string(r.LinePos);
    };
    // A phrase is also what is printed: its words stand side by side in the
    // lines' text, with no ignored word between them. Each posting's count of
    // printed words (runs of letters) from its transcript's start:
    std::map<std::pair<int, int>, std::pair<int, std::string>> lineText; // words before the line, its text
    {
        TStatement q(m_db, "SELECT TranscriptID, LineIndex, LineText FROM TranscriptLine "
                           "ORDER BY TranscriptID, LineIndex");
        int transcript = -1, before = 0;
        while (q.Step()) {
            if (q.Int(0) != transcript) {
                transcript = q.Int(0);
                before = 0;
            }
            const std::string text = q.Text(2);
            lineText[{transcript, q.Int(1)}] = {before, text};
            // Counts word starts, meaning a letter at the start of the line or after a non-letter;
            // "the court" adds 2.
            for (size_t i = 0; i < text.size(); ++i)
                before += isalpha(static_cast<unsigned char>(text[i])) &&
                          (i == 0 || !isalpha(static_cast<unsigned char>(text[i - 1])));
        }
    }
    // The index of the posting's word among all printed words of its transcript, ignored words
    // included: the words before its line plus the word starts before its column.
    auto printedAt = [&](const TRef &r) {
        const auto &[before, text] = lineText.at({r.Transcript, r.LineIndex});
        int n = before;
        for (size_t i = 0; i + 1 < static_cast<size_t>(r.LinePos); ++i)
            n += isalpha(static_cast<unsigned char>(text[i])) &&
                 (i == 0 || !isalpha(static_cast<unsigned char>(text[i - 1])));
        return n;
    };

    struct TCase {
        std::vector<std::string> All, Any, Phrase, Without;
        std::vector<int> Transcripts;
    };
    const std::vector<TCase> cases = {
        {{"court"}, {}, {}, {}, {}},
        {{"court", "judge"}, {}, {}, {}, {}},
        {{}, {"jury", "motion", "jury"}, {}, {}, {}},
        {{}, {}, {"court", "appeals"}, {}, {}},
        {{}, {}, {"motion", "denied", "court"}, {}, {}},
        {{}, {}, {"court", "court"}, {}, {}},
        {{}, {}, {"jury"}, {}, {}},
        {{"judge"}, {}, {"court", "appeals"}, {"denied"}, {}},
        {{}, {"appeals"}, {}, {}, {1, 3, 5}},
        {{"court"}, {}, {}, {"jury", "motion"}, {}},
        {{}, {}, {"appeals", "jury"}, {}, {2, 5}},
        {{"jury"}, {"motion"}, {"court", "appeals"}, {}, {}}, // a phrase's hits join the words' entries
    };
    for (const TCase &c : cases) {
        // The transcripts the case's filter allows, which is all of them when it names none.
        std::set<int> kept;
        for (int id : {1, 2, 3, 4, 5, 6, 99})
            if (c.Transcripts.empty() || std::count(c.Transcripts.begin(), c.Transcripts.end(), id))
                kept.insert(id);
        std::map<int, int> count;
        std::map<int, std::vector<std::pair<std::pair<int, int>, std::string>>> hits;
        auto keepOnly = [&](const std::set<int> &holding) {
            std::erase_if(kept, [&](int t) { return !holding.count(t); });
        };
        std::set<int> withoutHolding;
        // Any posting of a without word drops its transcript.
        for (const TRef &r : rows)
            for (const auto &w : c.Without)
                if (r.Word == WordID(w))
                    withoutHolding.insert(r.Transcript);
        std::erase_if(kept, [&](int t) { return withoutHolding.count(t) > 0; });
        std::vector<std::string> words = c.All;
        words.insert(words.end(), c.Any.begin(), c.Any.end());
        // A one-word phrase counts as one more all word.
        if (c.Phrase.size() == 1)
            words.push_back(c.Phrase[0]);
        // For each posting of the first word, every later word must be at the next WordPos and
        // must also be the next printed word. A match counts once and is placed at the first
        // word's line and column.
        if (c.Phrase.size() > 1) {
            std::set<int> holding;
            for (const TRef &r : rows) {
                if (r.Word != WordID(c.Phrase[0]))
                    continue;
                std::string text = label(r) + " " + c.Phrase[0];
                bool match = true;
                for (size_t j = 1; j < c.Phrase.size() && match; ++j) {
                    const TRef *n = at(r.Transcript, r.WordPos + static_cast<int>(j), WordID(c.Phrase[j]));
                    match = n != nullptr && printedAt(*n) == printedAt(r) + static_cast<int>(j);
                    if (n)
                        text += "+" + c.Phrase[j] + "(" + label(*n) + ")";
                }
                if (match) {
                    holding.insert(r.Transcript);
                    ++count[r.Transcript];
                    hits[r.Transcript].push_back({{r.LineIndex, r.LinePos}, text});
                }
            }
            keepOnly(holding);
        }
        // Counts every posting of the given words toward its transcript and returns the
        // transcripts that hold any of them; the counts of transcripts dropped later are not
        // reported.
        auto occurrences = [&](const std::set<std::string> &ws) {
            std::set<int> holding;
            for (const TRef &r : rows)
                if (ws.count(textOf[r.Word])) {
                    holding.insert(r.Transcript);
                    ++count[r.Transcript];
                }
            return holding;
        };
        // Each all word must occur; of the any words, at least one must.
        for (const auto &w : c.All)
            keepOnly(occurrences({w}));
        if (c.Phrase.size() == 1)
            keepOnly(occurrences({c.Phrase[0]}));
        if (!c.Any.empty())
            keepOnly(occurrences({c.Any.begin(), c.Any.end()}));
        // Word hits join the phrase hits, then each transcript's list is sorted by line index and
        // column.
        const std::set<std::string> hitWords(words.begin(), words.end());
        for (const TRef &r : rows)
            if (hitWords.count(textOf[r.Word]))
                hits[r.Transcript].push_back({{r.LineIndex, r.LinePos}, label(r) + " " + textOf[r.Word]});

        std::map<int, int> expectedCounts;
        std::vector<std::string> expectedHits;
        // Ascending ID matches the engine's name order here: T1 to T6 sort the same way, and Stray
        // never holds a word that is asked for.
        for (int t : kept)
            if (count[t] > 0) {
                expectedCounts[t] = count[t];
                auto list = hits[t];
                std::sort(list.begin(), list.end());
                for (const auto &h : list)
                    expectedHits.push_back((t == 99 ? std::string("Stray") : "T" + std::to_string(t)) + "|" + h.second);
            }
        auto join = [](const std::vector<std::string> &v) {
            std::string out;
            for (const auto &w : v)
                out += (out.empty() ? "" : " ") + w;
            return out;
        };
        // Names the case in failure messages.
        const std::string what = join(c.All) + " / " + join(c.Any) + " / " + join(c.Phrase) + " / " + join(c.Without);
        Run(c.All, c.Any, c.Phrase, c.Without, c.Transcripts);
        EXPECT_EQ(PreviewCounts(), expectedCounts) << what;
        EXPECT_EQ(Hits(), expectedHits) << what;
    }
}

// The criteria's rules, as the dialog and the command line both apply them: the
// first rule broken in the dialog's order, with its text and its criterion.
TEST(SearchCriteria, ValidateNamesTheFirstRuleBrokenAndItsCriterion)
{
    // Any ID will do: n copies of 7 count as n words, as the "remove 1 word(s)" message for 19
    // shows.
    const auto ids = [](int n) { return std::vector<int>(static_cast<size_t>(n), 7); };
    const std::string tooManyAllText = "The maximum number of words you can have in an \"all words\" search is 18.\n\n"
                                       "Please remove 1 word(s) from your \"all words\" search.";
    // The limits shown by the messages: 18 all words, 4 phrase words, 2 to 4 within words with a
    // distance, and at least one word outside the without words.
    TSearchCriteria tooManyAll, tooManyPhrase, oneNear, fiveNear, noDistance, distanceOnly, onlyNot, allAndNear, valid;
    tooManyAll.AllWords = ids(19);
    tooManyPhrase.PhraseWords = ids(5);
    oneNear.NearWords = ids(1), oneNear.NearDistance = 5;
    fiveNear.NearWords = ids(5), fiveNear.NearDistance = 5;
    noDistance.NearWords = ids(2);
    distanceOnly.NearDistance = 5;
    onlyNot.NotWords = ids(1);
    // Breaks both the all words rule and the within rule; the all words message comes first.
    allAndNear = tooManyAll, allAndNear.NearWords = ids(1);
    valid.AllWords = ids(18), valid.PhraseWords = ids(4), valid.NearWords = ids(4), valid.NearDistance = 100;
    struct TCase {
        const char *What;
        // Bound to the criteria above, which outlive the table.
        const TSearchCriteria &Criteria;
        std::string Message; // empty: valid
        // Cases that don't name a criterion expect AllWords.
        TSearchCriterion Criterion = TSearchCriterion::AllWords;
    };
    const TCase cases[] = {
        {"19 all words", tooManyAll, tooManyAllText},
        {"5 phrase words", tooManyPhrase,
         "The maximum number of words you can have in an \"exact phrase\" search is 4.\n\nPlease remove 1 word(s) "
         "from your \"exact phrase\" search.",
         TSearchCriterion::PhraseWords},
        {"one within word", oneNear, SNearTooFewWords, TSearchCriterion::NearWords},
        {"five within words", fiveNear,
         "The maximum number of words you can have in a \"within\" search is 4.\n\nPlease remove 1 word(s) from your "
         "\"within\" search.",
         TSearchCriterion::NearWords},
        {"within words without a distance", noDistance, SNearDistanceRange, TSearchCriterion::NearDistance},
        {"a distance without words", distanceOnly, SNearTooFewWords, TSearchCriterion::NearWords},
        {"only without words", onlyNot, "You must enter at least one word in any of the top three search edits."},
        {"the all words rule before the within rule", allAndNear, tooManyAllText},
        {"at every limit", valid, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Message.empty()) {
            EXPECT_NO_THROW(c.Criteria.Validate());
            continue;
        }
        try {
            c.Criteria.Validate();
            ADD_FAILURE() << "no rule broken";
        } catch (const ESearchCriteria &e) {
            EXPECT_EQ(e.what(), c.Message);
            EXPECT_EQ(e.Criterion, c.Criterion);
        }
    }
}
