// Exact phrases and "within N words" on the real transcripts of
// tests/fixtures/realworld, imported with the program's importer, against a
// model: a plain reading of the printed words of every stored line of each
// transcript, counting every word (ignored ones too). The model has its own
// tokenizer and reads only the stored lines; it knows nothing of the index,
// its positions or the search's helpers. Each query's hits must be exactly
// the model's: transcript, page, line and column of every word.
#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_IgnoreWords.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchWords.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include "platform/UnitCode_TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <locale.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include <wctype.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The model's tokenizer. A word is a maximal run of letters, digits and
// apostrophes as printed, folded to lower case, with typographic apostrophes
// folded to '. Where the index's parser has further rules, the model follows
// them on purpose, each said below, so that both count the same words.

struct TModelChar {
    char32_t C;
    int Printed; // index of the printed character it comes from
};

std::vector<char32_t> DecodeUtf8(const std::string &s)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        char32_t c = n == 1 ? b : (b & (0x7F >> n));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(n);
    }
    return out;
}

// Typographic characters as a keyboard types them. The apostrophes are the
// rule's own; the rest is deliberately the index's folding (ligatures, soft
// hyphens and zero-width characters that join, special spaces and dashes).
std::u32string Folded(char32_t c)
{
    switch (c) {
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x2032:
        return U"'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x201F:
    case 0x2033:
        return U"\"";
    case 0xFB00:
        return U"ff";
    case 0xFB01:
        return U"fi";
    case 0xFB02:
        return U"fl";
    case 0xFB03:
        return U"ffi";
    case 0xFB04:
        return U"ffl";
    case 0xFB05:
    case 0xFB06:
        return U"st";
    case 0x2026:
        return U"...";
    case 0xAD:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return U"";
    case 0xA0:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return U" ";
    case 0x2212:
        return U"-";
    default:
        if (c >= 0x2000 && c <= 0x200A)
            return U" ";
        if (c >= 0x2010 && c <= 0x2015)
            return U"-";
        return std::u32string(1, c);
    }
}

locale_t Utf8Locale()
{
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return loc;
}

// Letters and digits. Deliberately the index's classes: the Windows-1252
// letters and the signs it counts as letters (¶, ¿, £, ±, ...), and the
// ampersand, which may begin a word ("&b") but not continue one.
bool IsLetterOrDigit(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (c >= 0xA0 && c <= 0xFF) {
        static const std::set<char32_t> signs = {0xA1, 0xA2, 0xA3, 0xA5, 0xA6, 0xA8, 0xAC, 0xAF,
                                                 0xB1, 0xB2, 0xB3, 0xB6, 0xB8, 0xB9, 0xBC, 0xBF};
        return c >= 0xC0 || signs.count(c) > 0;
    }
    if (c == 0x160 || c == 0x152 || c == 0x17D || c == 0x161 || c == 0x153 || c == 0x17E || c == 0x178)
        return true;
    if (c < 0x100)
        return false;
    return Utf8Locale() && iswalnum_l(static_cast<wint_t>(c), Utf8Locale());
}
bool StartsWord(char32_t c)
{
    return IsLetterOrDigit(c) || c == '&';
}
bool ContinuesWord(char32_t c)
{
    return IsLetterOrDigit(c) || c == '\'';
}

struct TModelWord {
    std::string Text;
    int Column = 0; // 1-based, in printed characters
};

std::vector<TModelWord> ModelWords(const std::string &line)
{
    std::vector<TModelChar> chars;
    const std::vector<char32_t> printed = DecodeUtf8(line);
    for (size_t i = 0; i < printed.size(); ++i)
        for (char32_t f : Folded(printed[i]))
            chars.push_back({f, static_cast<int>(i)});
    std::vector<TModelWord> words;
    size_t i = 0;
    while (i < chars.size()) {
        if (!StartsWord(chars[i].C)) {
            ++i;
            continue;
        }
        const size_t start = i++;
        // Deliberately the index's rule for periods: one joins a word when a
        // letter, digit or apostrophe follows it (3.5, u.s), and once a word
        // holds one, so do the next (u.s.a.), which then keep their trailing one.
        int periods = 0;
        while (i < chars.size() &&
               (ContinuesWord(chars[i].C) ||
                (chars[i].C == '.' && (periods > 0 || (i + 1 < chars.size() && ContinuesWord(chars[i + 1].C)))))) {
            periods += chars[i].C == '.';
            ++i;
        }
        size_t end = i;
        // Deliberately the index's trimming: apostrophes and quotes at the
        // end are no part of the word, nor periods unless it kept them.
        while (end > start &&
               (chars[end - 1].C == '\'' || chars[end - 1].C == '"' || (chars[end - 1].C == '.' && periods < 2)))
            --end;
        i = end;
        TModelWord w;
        w.Column = chars[start].Printed + 1;
        for (size_t k = start; k < end; ++k) {
            char32_t c = chars[k].C;
            c = c < 0x80 ? (c >= 'A' && c <= 'Z' ? c + 32 : c)
                         : static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), Utf8Locale()));
            AppendUtf8(w.Text, c);
        }
        words.push_back(std::move(w));
    }
    return words;
}

// ---------------------------------------------------------------------------
// The model: every printed word of every stored line, in reading order.

struct TPrinted {
    std::string Text;
    int Page = 0, Line = 0, Column = 0;
    std::string Where() const { return FormatStr("%d:%d@%d", Page, Line, Column); }
};

struct TModel {
    std::map<int, std::string> Names;
    std::map<int, std::vector<TPrinted>> Words; // by transcript

    // Every occurrence of the phrase, as "Name|p:l@c word p:l@c word ...".
    std::vector<std::string> Phrase(const std::vector<std::string> &phrase) const
    {
        std::vector<std::string> hits;
        for (const auto &[id, words] : Words)
            for (size_t i = 0; i + phrase.size() <= words.size(); ++i) {
                bool match = true;
                for (size_t j = 0; j < phrase.size() && match; ++j)
                    match = words[i + j].Text == phrase[j];
                if (!match)
                    continue;
                std::string hit = Names.at(id) + "|";
                for (size_t j = 0; j < phrase.size(); ++j)
                    hit += (j ? " " : "") + words[i + j].Where() + " " + words[i + j].Text;
                hits.push_back(hit);
            }
        std::sort(hits.begin(), hits.end());
        return hits;
    }

    // Every occurrence of a word of the group that has each other word of the
    // group (a word named twice: another occurrence of it) within n printed
    // words, as "Name|p:l@c word".
    std::vector<std::string> Near(const std::vector<std::string> &group, int n) const
    {
        std::map<std::string, int> named;
        for (const auto &w : group)
            ++named[w];
        std::vector<std::string> hits;
        for (const auto &[id, words] : Words)
            for (size_t i = 0; i < words.size(); ++i) {
                if (!named.count(words[i].Text))
                    continue;
                std::map<std::string, int> around;
                const size_t from = i >= static_cast<size_t>(n) ? i - static_cast<size_t>(n) : 0;
                for (size_t k = from; k < words.size() && k <= i + static_cast<size_t>(n); ++k)
                    if (k != i)
                        ++around[words[k].Text];
                bool ok = true;
                for (const auto &[w, count] : named)
                    ok = ok && around[w] >= (w == words[i].Text ? count - 1 : count);
                if (ok)
                    hits.push_back(Names.at(id) + "|" + words[i].Where() + " " + words[i].Text);
            }
        std::sort(hits.begin(), hits.end());
        return hits;
    }
};

// ---------------------------------------------------------------------------

// A case made with the program's importer from transcript files, the search
// on it, and the model of its printed words.
class TModelCase {
public:
    TModelCase(const std::vector<std::string> &files, const std::vector<std::string> &ignoreAlso = {})
    {
        UseBuildInstallDir();
        EXPECT_TRUE(m_dm.CreateCase(m_dir.File("model.ln2")));
        if (!ignoreAlso.empty())
            AddIgnoreWords(m_dm, ignoreAlso);
        std::vector<TImportFileResult> results;
        ImportTranscripts(m_dm, files, {}, &results);
        EXPECT_EQ(results.size(), files.size());
        for (const auto &r : results)
            EXPECT_TRUE(r.Settled()) << r.Name << ": " << r.Error;

        TStatement names(m_dm.Connection(), "SELECT TranscriptID, Name FROM Transcript");
        while (names.Step())
            Model.Names[names.Int(0)] = names.Text(1);
        TStatement lines(m_dm.Connection(), "SELECT TranscriptID, PageNum, LineNum, LineText FROM TranscriptLine "
                                            "ORDER BY TranscriptID, LineIndex");
        while (lines.Step())
            for (TModelWord &w : ModelWords(lines.Text(3)))
                Model.Words[lines.Int(0)].push_back({std::move(w.Text), lines.Int(1), lines.Int(2), w.Column});
        TStatement edges(m_dm.Connection(), "SELECT Count(*) FROM TranscriptLineEdges");
        EXPECT_TRUE(edges.Step() && edges.Int(0) > 0) << "the index pass notes the lines' edges";
        // The model's own reading of the ignore list: a word is ignored when
        // it is listed, or once its apostrophes are removed. Only to choose queries.
        TStatement ignore(m_dm.Connection(), "SELECT WordText FROM IgnoreList");
        while (ignore.Step())
            m_ignored.insert(ignore.Text(0));
    }

    bool Ignored(const std::string &word) const
    {
        std::string bare = word;
        std::erase(bare, '\'');
        return m_ignored.count(word) || m_ignored.count(bare);
    }

    TSearchWords Words()
    {
        if (m_dm.WordList().NeedsRefresh())
            m_dm.WordList().Load();
        if (m_dm.TranscriptList().NeedsRefresh())
            m_dm.TranscriptList().Load();
        return TSearchWords(m_dm.WordList(), LoadIgnoreWords(m_dm));
    }

    // The search's hits: a phrase's words as the model writes them.
    std::vector<std::string> Hits()
    {
        std::vector<std::string> out;
        TSearchTranscriptList &results = m_dm.IndexSearch().Results();
        for (int i = 0; i < results.Count(); ++i)
            for (const TSearchHit *h = results.Items(i)->FirstHit; h; h = h->NextHit) {
                std::string hit = results.Items(i)->Transcript->Text + "|";
                for (const TSearchHit *w = h; w; w = w->NextWord)
                    hit += (w == h ? "" : " ") + FormatStr("%d:%d@%d ", w->PageNum, w->LineNum, w->LinePos) +
                           (w->Word ? w->Word->Text : std::string("?"));
                out.push_back(hit);
            }
        std::sort(out.begin(), out.end());
        return out;
    }

    // Runs the criteria; the preview's total must be the number of hits.
    std::vector<std::string> Run(const TSearchCriteria &c)
    {
        TIndexSearch &search = m_dm.IndexSearch();
        search.LoadCriteria(c);
        search.Search();
        std::vector<std::string> hits = Hits();
        int total = 0;
        for (const auto &count : search.Preview().Counts())
            total += count.HitCount;
        EXPECT_EQ(total, static_cast<int>(hits.size())) << "the preview counts what the hit list lists";
        return hits;
    }
    std::vector<std::string> SearchPhrase(const std::string &text)
    {
        TSearchCriteria c;
        Words().Phrase(text, c);
        return Run(c);
    }
    std::vector<std::string> SearchNear(const std::string &text, int n)
    {
        TSearchCriteria c;
        c.NearWords = Words().WordIDs(text);
        c.NearDistance = n;
        return Run(c);
    }

    // With or without what the index pass noted of ignored words at the
    // lines' edges: without it the search reads the lines.
    void UseLineEdges(bool use)
    {
        TDatabase &db = m_dm.Connection();
        if (!use && !m_edgesSaved) {
            db.Execute("CREATE TEMP TABLE SavedEdges AS SELECT * FROM TranscriptLineEdges");
            db.Execute("DELETE FROM TranscriptLineEdges");
            m_edgesSaved = true;
        } else if (use && m_edgesSaved) {
            db.Execute("INSERT INTO TranscriptLineEdges SELECT * FROM SavedEdges");
            db.Execute("DROP TABLE SavedEdges");
            m_edgesSaved = false;
        }
    }

    TModel Model;

private:
    TTempDir m_dir;
    TScriptedUserInterface m_ui;
    TScriptedImportDialogs m_dialogs{m_ui};
    TDataModule_Lintara m_dm;
    std::set<std::string> m_ignored;
    bool m_edgesSaved = false;
};

std::vector<std::string> Split(const std::string &text)
{
    return SplitString(text, ' ');
}

std::string Join(const std::vector<TPrinted> &words, size_t from, size_t count)
{
    std::string out;
    for (size_t k = from; k < from + count; ++k)
        out += (out.empty() ? "" : " ") + words[k].Text;
    return out;
}

// Every real transcript, imported once for the tests of this suite.
class PhraseModel : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::vector<std::string> files;
        for (const auto &e :
             fs::recursive_directory_iterator(fs::path(LINTARA_SOURCE_DIR) / "tests/fixtures/realworld"))
            if (e.is_regular_file() && (e.path().extension() == ".txt" || e.path().extension() == ".pdf"))
                files.push_back(e.path().string());
        std::sort(files.begin(), files.end());
        s_case = std::make_unique<TModelCase>(files);
    }
    static void TearDownTestSuite() { s_case.reset(); }

    static const TModel &Model() { return s_case->Model; }
    static bool Ignored(const std::string &word) { return s_case->Ignored(word); }
    static std::vector<std::string> SearchPhrase(const std::string &text) { return s_case->SearchPhrase(text); }
    static std::vector<std::string> SearchNear(const std::string &text, int n) { return s_case->SearchNear(text, n); }
    static TSearchWords Words() { return s_case->Words(); }
    static void UseLineEdges(bool use) { s_case->UseLineEdges(use); }

    static inline std::unique_ptr<TModelCase> s_case;
};

// Phrases a lawyer would type, and phrases taken from the transcripts where
// they run across a line break, across a page break, and with ignored words
// at either end or inside. Prints the table of queries with both answers.
TEST_F(PhraseModel, PhrasesAreExactlyWhatIsPrinted)
{
    ASSERT_FALSE(Model().Words.empty());
    struct TQuery {
        std::string Text;
        std::string Why;
    };
    std::vector<TQuery> queries = {
        {"ladies and gentlemen of the jury", "ignored words inside"},
        {"your honor", "an ignored word first"},
        {"thank you", "an ignored word last"},
        {"i don't know", "a contraction"},
        {"no further questions", "plain"},
        {"ladies gentlemen", "an ignored word printed between indexed words"},
        {"objection your honor", "an ignored word inside"},
        {"at this time", "indexed word between ignored ones"},
    };
    // Taken from the transcripts: the words around line and page breaks, and
    // indexed words with an ignored one printed between them, searched without it.
    int pageBreaks = 0, lineBreaks = 0, gaps = 0;
    for (const auto &[id, words] : Model().Words) {
        int pageHere = 0, lineHere = 0, gapHere = 0;
        for (size_t i = 1; i + 2 < words.size(); ++i) {
            const bool newPage = words[i].Page != words[i - 1].Page;
            const bool newLine = !newPage && words[i].Line != words[i - 1].Line;
            const bool anyIndexed =
                !Ignored(words[i - 1].Text) || !Ignored(words[i].Text) || !Ignored(words[i + 1].Text);
            if (newPage && anyIndexed && pageHere < 3) {
                queries.push_back({Join(words, i - 1, 3), "across a page break"});
                ++pageHere;
                ++pageBreaks;
            } else if (newLine && anyIndexed && lineHere < 3 && i % 7 == 0) {
                queries.push_back({Join(words, i - 1, 2), "across a line break"});
                ++lineHere;
                ++lineBreaks;
            } else if (gapHere < 2 && i % 5 == 0 && !Ignored(words[i - 1].Text) && Ignored(words[i].Text) &&
                       !Ignored(words[i + 1].Text)) {
                queries.push_back({words[i - 1].Text + " " + words[i + 1].Text, "ignored word between, left out"});
                queries.push_back({Join(words, i - 1, 3), "ignored word between"});
                ++gapHere;
                ++gaps;
            }
        }
    }
    ASSERT_GT(pageBreaks, 5);
    ASSERT_GT(lineBreaks, 5);
    ASSERT_GT(gaps, 5);

    int crossLine = 0, crossPage = 0, withIgnored = 0, refusedWithIgnored = 0;
    std::set<std::string> asked;
    std::printf("%-45s %-45s %6s %6s\n", "phrase", "why", "model", "search");
    for (const TQuery &q : queries) {
        if (!asked.insert(q.Text).second)
            continue;
        const std::vector<std::string> words = Split(q.Text);
        const std::vector<std::string> expected = Model().Phrase(words);
        std::vector<std::string> found;
        try {
            found = SearchPhrase(q.Text);
        } catch (const Exception &e) {
            // Only a phrase of ignored words may be refused, or one of more
            // than four indexed words.
            const bool allIgnored = std::all_of(words.begin(), words.end(), Ignored);
            EXPECT_TRUE(allIgnored) << q.Text << ": " << e.what();
            refusedWithIgnored += allIgnored;
            continue;
        }
        std::printf("%-45s %-45s %6zu %6zu\n", q.Text.c_str(), q.Why.c_str(), expected.size(), found.size());
        EXPECT_EQ(found, expected) << q.Text << " (" << q.Why << ")";
        UseLineEdges(false);
        EXPECT_EQ(SearchPhrase(q.Text), expected) << q.Text << " (" << q.Why << "), the lines read";
        UseLineEdges(true);
        const bool hasIgnored = std::any_of(words.begin(), words.end(), Ignored);
        for (const std::string &hit : expected) {
            // "Name|p:l@c w p:l@c w": the first and the last word's page and line.
            const auto parts = SplitString(hit.substr(hit.find('|') + 1), ' ');
            const std::string first = parts.front(), last = parts[parts.size() - 2];
            const auto page = [](const std::string &at) { return at.substr(0, at.find(':')); };
            const auto line = [](const std::string &at) { return at.substr(0, at.find('@')); };
            crossPage += page(first) != page(last);
            crossLine += line(first) != line(last);
            withIgnored += hasIgnored;
        }
    }
    EXPECT_GT(crossLine, 0);
    EXPECT_GT(crossPage, 0);
    EXPECT_GT(withIgnored, 0);
}

TEST_F(PhraseModel, WithinCountsEveryPrintedWord)
{
    struct TQuery {
        std::string Words;
        std::vector<int> Distances;
    };
    std::vector<TQuery> queries = {
        {"objection sustained", {1, 2, 3}}, {"court jury", {2, 5, 10}},    {"don't know", {1, 2}},
        {"ladies gentlemen", {1, 2, 3}},    {"court court", {5, 20}},      {"plaintiff defendant counsel", {10, 30}},
        {"honor objection", {1, 3}},        {"question answer", {5, 100}},
    };
    // Indexed words with an ignored word printed between them: within 1 only
    // where they also stand side by side.
    int taken = 0;
    for (const auto &[id, words] : Model().Words)
        for (size_t i = 1; i + 1 < words.size() && taken < 12; ++i)
            if (i % 11 == 0 && !Ignored(words[i - 1].Text) && Ignored(words[i].Text) && !Ignored(words[i + 1].Text) &&
                words[i - 1].Text != words[i + 1].Text) {
                queries.push_back({words[i - 1].Text + " " + words[i + 1].Text, {1, 2}});
                ++taken;
            }
    std::printf("%-40s %4s %6s %6s\n", "words", "N", "model", "search");
    int differs = 0; // queries where every printed word counting changes the answer
    for (const TQuery &q : queries)
        for (int n : q.Distances) {
            const std::vector<std::string> expected = Model().Near(Split(q.Words), n);
            const std::vector<std::string> found = SearchNear(q.Words, n);
            std::printf("%-40s %4d %6zu %6zu\n", q.Words.c_str(), n, expected.size(), found.size());
            EXPECT_EQ(found, expected) << q.Words << " within " << n;
            UseLineEdges(false);
            EXPECT_EQ(SearchNear(q.Words, n), expected) << q.Words << " within " << n << ", the lines read";
            UseLineEdges(true);
            differs += n == 1 && expected.empty();
        }
    EXPECT_GT(differs, 0);
}

// Where the index's columns alone could take words for side by side: a
// ligature prints a word shorter than it reads, a lone "&" fits in two
// characters, a word may begin with "&", words run across lines, and lines
// that are not plain ASCII. Both answers are compared as above, once with the
// default ignore list and once with "&" on it too.
TEST(PhraseModelEdges, WhereColumnsAloneCouldMislead)
{
    TTempDir dir;
    const std::vector<std::string> printed = {
        "The eﬃcient a dock was ready.", // eﬃcient prints 7 characters for 9
        "A ﬁne a dock, a fine dock.",
        "loading& dock, then loading  dock.",
        "x a&b and x &b",
        "the loading",
        "dock was near a loading a",
        "dock at noon; the Hr’g was set",
        "café a dock; café dock",
        "storage  warehouse in storage a warehouse",
        "   dock first",
    };
    std::string text = "0001\r\n";
    for (int line = 1; line <= 25; ++line)
        text += FormatStr("%2d   %s\r\n", line,
                          line <= static_cast<int>(printed.size()) ? printed[static_cast<size_t>(line - 1)].c_str()
                                                                   : "pad");
    const std::string file = dir.File("Edges.txt");
    WriteFile(file, text);
    const std::vector<std::string> phrases = {
        "efficient dock", "fine dock",         "loading dock",     "x &b",          "a dock",         "hr'g was set",
        "café dock",      "storage warehouse", "loading dock was", "noon the hr'g", "loading a dock", "x a &b"};
    for (const bool ampersand : {false, true}) {
        TModelCase c({file}, ampersand ? std::vector<std::string>{"&"} : std::vector<std::string>{});
        for (const std::string &phrase : phrases) {
            EXPECT_EQ(c.SearchPhrase(phrase), c.Model.Phrase(Split(phrase))) << phrase << (ampersand ? " (&)" : "");
            c.UseLineEdges(false);
            EXPECT_EQ(c.SearchPhrase(phrase), c.Model.Phrase(Split(phrase))) << phrase << ", the lines read";
            c.UseLineEdges(true);
        }
        for (const char *words : {"efficient dock", "fine dock", "loading dock", "café dock", "x &b"})
            for (int n : {1, 2, 3})
                EXPECT_EQ(c.SearchNear(words, n), c.Model.Near(Split(words), n))
                    << words << " within " << n << (ampersand ? " (&)" : "");
    }
}

// What the user types is read as the index reads the transcript.
TEST_F(PhraseModel, TypedWordsAreFoldedAsTheIndexFoldsThem)
{
    const TSearchWords words = Words();
    // Typographic apostrophes and capitals, as a PDF prints them.
    const auto typed = words.Resolve("DON’T Honor");
    ASSERT_EQ(typed.size(), 2u);
    EXPECT_EQ(typed[0].Kind, TTypedWordKind::Indexed);
    EXPECT_EQ(typed[0].Word, "don't");
    EXPECT_EQ(typed[0].Typed, "DON’T");
    EXPECT_EQ(SearchPhrase("I DON’T KNOW"), Model().Phrase({"i", "don't", "know"}));

    struct TCase {
        std::string Typed;
        std::string Message;
    };
    const TCase refused[] = {
        {"it's", FormatStr(SWordIgnored, "it's", "its")},
        {"We’re", FormatStr(SWordIgnored, "We’re", "were")},
        {"the", FormatStr(SWordIgnoredAsItself, "the")},
        {"zzyzxq", FormatStr(SWordNotInIndex, "zzyzxq")},
    };
    for (const TCase &c : refused) {
        try {
            words.WordIDs(c.Typed);
            ADD_FAILURE() << c.Typed;
        } catch (const Exception &e) {
            EXPECT_EQ(e.what(), c.Message);
        }
    }
    TSearchCriteria criteria;
    EXPECT_THROW(words.Phrase("of the", criteria), Exception);
    try {
        words.Phrase("it's the", criteria);
    } catch (const Exception &e) {
        EXPECT_EQ(e.what(), FormatStr(SPhraseOnlyIgnored, "it's the"));
    }
    try {
        words.Phrase("the zzyzxq court", criteria);
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.what(), FormatStr(SWordNotInIndex, "zzyzxq"));
    }
}

} // namespace
