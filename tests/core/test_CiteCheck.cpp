// The cite check of a brief against a case with a deposition ("Smith
// Deposition", pages 1-3) and a hearing ("Motion Hearing", pages 2-5), in
// every form a brief writes cites, from a text file and from a Word document
// whose runs cut words apart.
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "search/UnitCode_CiteCheck.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace lintara;
using namespace lintara::test;

namespace {

struct TExpected {
    const char *Cite;
    const char *Transcript; // "" when none matches
    const char *Message;
};

// brief.txt and brief.docx, cite by cite.
const TExpected kBrief[] = {
    {"Smith Dep. 1:2", "Smith Deposition", "OK"},
    {"Smith Dep. at 2:25\xE2\x80\x93"
     "3:1",
     "Smith Deposition", "OK"},
    {"Tr. 12:4-13", "Motion Hearing", "lines out of range"},
    {"Hr'g Tr. 2:11\xE2\x80\x93"
     "2:13",
     "Motion Hearing", "OK"},
    {"Smith 1:11-12", "Smith Deposition", "OK"},
    {"Id.", "Smith Deposition", "OK"},
    {"Smith Dep. 1:3", "Smith Deposition", "OK"},
    {"Smith Dep. 2:16-20", "Smith Deposition", "OK"},
    {"3:25", "Smith Deposition", "OK"},
    {"id. at 3:24", "Smith Deposition", "OK"},
    {"Smith Dep. 2:16-18", "Smith Deposition", "OK"},
    {"Smith Dep. 1:5", "Smith Deposition", "quote not at the cited lines \xE2\x80\x94 found at 3:25"},
    {"Smith Dep. 1:6-7", "Smith Deposition", "quote not found"},
    {"Jones Dep. 4:5", "", "no transcript matches"},
    {"Smith Dep. 1:30", "Smith Deposition", "lines out of range"},
};

class CiteCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(caseFile));
        ASSERT_GT(ImportTranscripts(dm, {FixturePath("reanchor/rough.txt"), FixturePath("reanchor/final.txt")},
                                    {"Smith Deposition", "Motion Hearing"}),
                  0);
        hearing = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Motion Hearing'");
        SetCiteAlias(dm, "Tr.", hearing);
        SetCiteAlias(dm, "Hr'g Tr.", hearing);
    }

    void ExpectBrief(const std::vector<TCiteResult> &results)
    {
        ASSERT_EQ(results.size(), std::size(kBrief));
        for (size_t i = 0; i < results.size(); ++i) {
            SCOPED_TRACE(kBrief[i].Cite);
            EXPECT_EQ(results[i].Cite.Text, kBrief[i].Cite);
            EXPECT_EQ(results[i].TranscriptName, kBrief[i].Transcript);
            EXPECT_EQ(results[i].Message(), kBrief[i].Message);
        }
    }

    TTempDir dir;
    std::string caseFile = dir.File("c.ln2");
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TDataModule_Lintara dm;
    int hearing = 0;
};

} // namespace

TEST_F(CiteCheck, EveryFormOfCiteInATextBrief)
{
    ExpectBrief(CheckBriefCites(dm, ReadBriefText(FixturePath("cite/brief.txt"))));
}

TEST_F(CiteCheck, AWordDocumentWithQuotesCutIntoRunsChecksTheSame)
{
    const std::string text = ReadBriefText(FixturePath("cite/brief.docx"));
    EXPECT_NE(text.find("\xE2\x80\x9C"
                        "did inspect the loading dock on day 1."
                        "\xE2\x80\x9D"),
              std::string::npos)
        << "the runs are joined: " << text;
    ExpectBrief(CheckBriefCites(dm, text));
}

TEST_F(CiteCheck, WithoutAnAliasAShortTitleMatchesNoTranscriptOfSeveral)
{
    DeleteCiteAlias(dm, "Tr.");
    auto results = CheckBriefCites(dm, "The record is silent (Tr. 2:1-3).");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].Message(), "no transcript matches");
    SetCiteAlias(dm, "tr.", hearing);
    EXPECT_EQ(CheckBriefCites(dm, "(Tr. 2:1-3)")[0].Message(), "OK") << "aliases are matched without regard to case";
}

TEST(CiteParse, FormsAndNonCites)
{
    const auto accept = [](const std::string &name) { return name == "Smith"; };
    struct TCase {
        const char *Text;
        std::vector<std::string> Cites; // "designation span"
    } cases[] = {
        {"(Smith Dep. 45:3-12; Jones Dep. 7:1-4)", {"Smith Dep. 45:3-12", "Jones Dep. 7:1-4"}},
        {"Smith 45:3\xE2\x80\x94"
         "46:2 and Brown 4:5",
         {"Smith 45:3-46:2"}},
        {"Id. at 3:4 before any cite, and a meeting at 10:30 a.m.", {}},
        {"John Smith Dep. 4:1, 5:2-3", {"John Smith Dep. 4:1", "John Smith Dep. 5:2-3"}},
        {"See Hr\xE2\x80\x99g Tr. 7:22 \xE2\x80\x93 8:3.", {"Hr\xE2\x80\x99g Tr. 7:22-8:3"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> got;
        for (const TBriefCite &cite : FindCites(c.Text, accept))
            got.push_back(cite.Designation + " " + CiteSpanText(cite.Span));
        EXPECT_EQ(got, c.Cites);
    }
}

TEST(CiteQuote, HyphenatedLineEndsEllipsesAndBrackets)
{
    const TQuoteFinder finder({"Q. Did you see the ware-", "house on the morning of", "the fire?", "A. No. I was at",
                               "the other building all day."});
    struct TCase {
        const char *Quote;
        bool Found;
        int First, Last;
    } cases[] = {
        {"see the warehouse on the morning", true, 0, 1},
        {"[d]id you see the warehouse . . . the fire", true, 0, 2},
        {"No. I was at [the annex] all day", true, 3, 4},
        {"I was at the other building all night", false, 0, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Quote);
        int first = -1, last = -1;
        EXPECT_EQ(finder.Find(c.Quote, 0, 4, first, last), c.Found);
        if (c.Found) {
            EXPECT_EQ(first, c.First);
            EXPECT_EQ(last, c.Last);
        }
    }
    int first = 0, last = 0;
    EXPECT_FALSE(finder.Find("the other building", 0, 2, first, last)) << "only within the lines asked";
}

TEST(BriefText, RefusesWhatItCannotRead)
{
    TTempDir dir;
    WriteFile(dir.File("fake.docx"), "not a zip");
    EXPECT_THROW(ReadBriefText(dir.File("fake.docx")), EImportError);
    EXPECT_THROW(ReadBriefText(dir.File("missing.txt")), EImportError);
    WriteFile(dir.File("cp1252.txt"), "\x93quoted\x94 Smith Dep. 1:2");
    EXPECT_EQ(ReadBriefText(dir.File("cp1252.txt")).substr(0, 3), "\xE2\x80\x9C") << "Windows-1252 becomes UTF-8";
}

TEST_F(CiteCheck, CliChecksABriefAndKeepsAliasesInTheCase)
{
    dm.CloseCase();
    auto r = RunProgram(CliPath(), {"cite-check", caseFile, FixturePath("cite/brief.docx"), "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), std::size(kBrief));
    EXPECT_EQ(j[11]["foundAt"], "3:25");
    EXPECT_EQ(j[11]["status"], "quote elsewhere");

    auto set = RunProgram(CliPath(), {"cite-alias", caseFile, "Jones Dep.", "Smith Deposition", "--json"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err;
    EXPECT_EQ(nlohmann::json::parse(set.Out).size(), 3u);
    r = RunProgram(CliPath(), {"cite-check", caseFile, FixturePath("cite/brief.txt"), "--json"});
    const auto jones = nlohmann::json::parse(r.Out)[13];
    EXPECT_EQ(jones["transcript"], "Smith Deposition") << "Jones Dep. now names the deposition";
    EXPECT_EQ(jones["message"], "lines out of range") << "which has no page 4";

    const std::string pdf = dir.File("cites.pdf");
    auto report = RunProgram(
        CliPath(), {"report", caseFile, "cite-check", "--brief", FixturePath("cite/brief.txt"), "--pdf", pdf});
    ASSERT_EQ(report.ExitCode, 0) << report.Err;
    const std::string text = RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"}).Out;
    for (const char *expected : {"Lintara Cite Check", "brief.txt", "Smith Dep. 1:6-7", "quote not found",
                                 "found at 3:25", "never saw the truck"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    auto bad = RunProgram(CliPath(), {"cite-check", caseFile, dir.File("none.docx")});
    EXPECT_NE(bad.ExitCode, 0);
    EXPECT_FALSE(bad.Err.empty());
}
