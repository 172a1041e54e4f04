// Typographic characters as court PDFs print them (’ “ ” ﬁ, soft hyphens,
// no-break spaces, dashes, …) against what a keyboard types: the folding
// itself, then a transcript holding them imported into a real case, searched,
// found in the viewer's text and cited by a brief, typed either way.
#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptViewer.h"
#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "search/UnitCode_CiteCheck.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

using namespace lintara;
using namespace lintara::test;

// Each pair lists a string as a PDF prints it and the string FoldTypographic must return for it.
// The pairs cover curly quotes, primes, ligatures, invisible characters, space variants, dash
// variants and the ellipsis.
TEST(TypographicFolding, EachCharacterBecomesWhatAKeyboardTypes)
{
    const struct {
        const char *Printed, *Typed;
    } cases[] = {
        {"don’t ‘a’ ‚b‛ 5′", "don't 'a' 'b' 5'"},
        {"“q” „r‟ 6″", "\"q\" \"r\" 6\""},
        {"ﬀ ﬁ ﬂ ﬃ ﬄ ﬅ ﬆ", "ff fi fl ffi ffl st st"},
        {"liti\u00ADga\u200Bti\u200Con\u200D\u2060\uFEFF", "litigation"},
        {"a\u00A0b\u2000c\u2007d\u200Ae\u202Ff\u205Fg\u3000h", "a b c d e f g h"},
        {"1\u20102\u20113‒4–5—6―7−8", "1-2-3-4-5-6-7-8"},
        {"wait…", "wait..."},
        // Everything else stays, letter case and invalid bytes included.
        {"Café ÉTÉ ß 日本 ¶ § © « » ·", "Café ÉTÉ ß 日本 ¶ § © « » ·"},
        {"ab\xFF\xE2\x80", "ab\xFF\xE2\x80"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FoldTypographic(c.Printed), c.Typed) << c.Printed;

    // Each folded character knows the printed one it comes from.
    std::vector<int> origins;
    EXPECT_EQ(FoldTypographic(U"ﬁ\u00ADx…", &origins), U"fix...");
    EXPECT_EQ(origins, (std::vector<int>{0, 0, 2, 3, 3, 3, 4}));

    // The leading space and the trailing no-break space go, the letters are lowered and the
    // apostrophe is dropped, leaving "dont".
    EXPECT_EQ(NormalizeIgnoreWord(" Don’t\u00A0"), "dont") << "ignore words fold as the index does";
}

namespace {

// Pages 1 and 2 as a PDF's text layer gives them.
const char *const kTranscript = "0001\n"
                                " 1   Q. Don’t you know the “quoted” ﬁle?\n"
                                " 2   A. I don't know the \"quoted\" file.\n"
                                " 3   A. The liti\u00ADgation ended—thereafter…\n"
                                "0002\n"
                                " 1   Q. Where’s the ﬂoor plan?\n"
                                " 2   A. Don’t know.\n";

// SetUp runs again for every test, so each test gets its own temporary directory, case file and
// freshly imported transcript.
class TypographicCase : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        // A fatal failure stops SetUp, and gtest then skips the test body.
        ASSERT_TRUE(dm.CreateCase(caseFile));
        WriteFile(dir.File("pdf.txt"), kTranscript);
        // The second argument is the list of files to import and the third is the names they are
        // given. A positive id identifies the imported transcript.
        id = ImportTranscripts(dm, {dir.File("pdf.txt")}, {"Smith Deposition"});
        ASSERT_GT(id, 0);
        // The id must be set before LoadTranscript, which fills data with the transcript of that
        // id.
        data.SetTranscriptID(id);
        ASSERT_TRUE(dm.LoadTranscript(data));
    }

    // The hits of a search by the command-line tool.
    nlohmann::json Hits(const std::string &option, const std::string &typed)
    {
        // The search runs as a separate process on the saved case file. On a nonzero exit, Hits
        // returns an empty array, so the comparisons fail instead of parsing the error output.
        const TRunResult r = RunProgram(CliPath(), {"search", caseFile, option, typed, "--json"});
        EXPECT_EQ(r.ExitCode, 0) << typed << ": " << r.Err;
        return r.ExitCode == 0 ? nlohmann::json::parse(r.Out)["hits"] : nlohmann::json::array();
    }

    // Members are initialised in declaration order. dir must come before caseFile, whose
    // initialiser calls dir.File, and ui before dialogs, which is bound to it.
    TTempDir dir;
    std::string caseFile = dir.File("c.ln2");
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TDataModule_Lintara dm;
    TTranscriptData data;
    int id = 0;
};

} // namespace

TEST_F(TypographicCase, TheIndexHoldsFoldedWordsWhileTheLinesStayAsPrinted)
{
    ASSERT_GE(data.LineCount(), 5);
    EXPECT_NE(data.LineText(0).find("Don’t you know the “quoted” ﬁle?"), std::string::npos) << data.LineText(0);
    EXPECT_NE(data.LineText(2).find("liti\u00ADgation ended—thereafter…"), std::string::npos) << data.LineText(2);
    TWordList &words = dm.WordList();
    words.Load();
    // FindText takes index as an out-parameter; only whether each word is found matters here.
    int index = 0;
    for (const char *word : {"don't", "quoted", "file", "litigation", "ended", "thereafter", "where's", "floor"})
        EXPECT_TRUE(words.FindText(word, index)) << word;
    // The printed spellings, and the two halves around the soft hyphen, are absent from the index,
    // so only folded words were indexed.
    for (const char *word : {"don’t", "ﬁle", "liti", "gation", "where’s"})
        EXPECT_FALSE(words.FindText(word, index)) << word;
}

TEST_F(TypographicCase, WordsTypedEitherWayHitTheSameLinesAtThePrintedWords)
{
    const struct {
        const char *Option, *Keyboard, *Typographic;
        std::set<std::string> Lines; // page:line
    } cases[] = {
        {"--any", "don't", "DON’T", {"1:1", "1:2", "2:2"}},
        {"--any", "file", "ﬁle", {"1:1", "1:2"}},
        // On 1:1 "you" is printed between them: ignored, but there, so not the phrase.
        {"--phrase", "don't know", "don’t\u00A0know", {"1:2", "2:2"}},
        {"--phrase", "don't you know", "DON’T YOU KNOW", {"1:1"}},
        {"--all", "litigation thereafter", "liti\u00ADgation thereafter", {"1:3"}},
        {"--any", "where's floor", "where’s ﬂoor", {"2:1"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typographic);
        const nlohmann::json hits = Hits(c.Option, c.Keyboard);
        // The keyboard query's hits are the reference. The typographic query must produce the same
        // JSON, so its lines, columns and words match too.
        EXPECT_EQ(Hits(c.Option, c.Typographic).dump(), hits.dump());
        std::set<std::string> lines;
        for (const auto &hit : hits) {
            lines.insert(std::to_string(hit["page"].get<int>()) + ":" + std::to_string(hit["line"].get<int>()));
            // The column and the length point at the printed word, which folds to the hit's word.
            const std::string &text = data.LineText(hit["lineIndex"].get<int>());
            const int column = hit["linePos"].get<int>();
            const std::string word = hit["words"][0].get<std::string>();
            // linePos is one-based, hence column - 1 for Utf8Mid. The printed span can be shorter
            // than the folded word, as "ﬁle" is three characters for the four of "file".
            const int length = PrintedLength(text, column, static_cast<int>(Utf8Length(word)));
            const std::string printed(Utf8Mid(text, static_cast<size_t>(column - 1), static_cast<size_t>(length)));
            EXPECT_EQ(FoldWord(printed), word) << text << " @" << column;
        }
        EXPECT_EQ(lines, c.Lines);
    }
}

TEST_F(TypographicCase, FindInTheTranscriptAndTheCiteCheckMatchAPhraseTypedWithTheKeyboard)
{
    TTranscriptViewerText text;
    text.Load(data.Lines);
    int length = 0;
    // The search ignores case, needs whole words and starts at position 0. length receives the
    // number of printed characters matched.
    const int found = text.FindText("don't you know the \"quoted\" file", false, true, 0, &length);
    ASSERT_EQ(text.LineFromChar(found), 0);
    // Positions count characters, so the column equals the character count of the row's prefix
    // before "Don".
    const int column = found - text.LineStart(0);
    EXPECT_EQ(text.TextRange(found, found + length), "Don’t you know the “quoted” ﬁle");
    EXPECT_EQ(static_cast<size_t>(column), Utf8Length(data.LineText(0).substr(0, data.LineText(0).find("Don"))));

    // The brief quotes the transcript with straight and curly marks mixed. Its fourth quote's
    // words are not on 1:1, so only that cite should fail.
    const std::vector<TCiteResult> results =
        CheckBriefCites(dm, "He was asked \"don't you know the quoted file\" (Tr. 1:1), answered “I don’t know "
                            "the ‘quoted’ file” (Tr. 1:2) and said \"the litigation ended - thereafter\" (Tr. 1:3), "
                            "never \"don't you see\" (Tr. 1:1).");
    ASSERT_EQ(results.size(), 4u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(results[i].Message(), "OK") << results[i].Cite.Text << ": " << results[i].Cite.Quote;
    EXPECT_EQ(results[3].Message(), "quote not found");
}
