// The cite check of a brief against a case with a deposition ("Smith
// Deposition", pages 1-3) and a hearing ("Motion Hearing", pages 2-5), in
// every form a brief writes cites, from a text file and from a Word document
// whose runs cut words apart.
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_PdfText.h"
#include "search/UnitCode_CiteCheck.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/HostileFiles.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>

using namespace lintara;
using namespace lintara::test;

namespace {

// One expected result of the cite check. ExpectBrief compares the entries by position, so the
// order of kBrief must follow the order of the cites in the brief fixtures. Message is compared
// with the text of TCiteResult::Message().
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

// Each test gets a new temporary directory and a new case file. The tests that run the
// command-line program reuse the same case file after closing it in dm.
class CiteCheck : public ::testing::Test {
protected:
    // The order of these steps matters. The case must exist before the import. The alias rows need
    // the hearing's TranscriptID, and that ID exists only after the import. Each ASSERT stops the
    // setup at the first failure.
    void SetUp() override
    {
        UseBuildInstallDir();
        ASSERT_TRUE(dm.CreateCase(caseFile));
        // The second list gives the transcript names. Later queries and expectations find the
        // transcripts by exactly these two strings.
        ASSERT_GT(ImportTranscripts(dm, {FixturePath("reanchor/rough.txt"), FixturePath("reanchor/final.txt")},
                                    {"Smith Deposition", "Motion Hearing"}),
                  0);
        // The hearing ID is kept in a member because tests reuse it. WithoutAnAlias... sets a
        // fresh alias with it, and ACitationWritten... compares result IDs against it.
        hearing = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Motion Hearing'");
        // Both aliases point at the hearing. Without them, the "Tr." and "Hr'g Tr." entries of
        // kBrief would not reach "Motion Hearing", since a short title by itself matches no
        // transcript when the case holds two.
        SetCiteAlias(dm, "Tr.", hearing);
        SetCiteAlias(dm, "Hr'g Tr.", hearing);
    }

    // A size mismatch ends only this helper, before any result is indexed. This keeps kBrief[i] in
    // range for every i of the loop.
    void ExpectBrief(const std::vector<TCiteResult> &results)
    {
        ASSERT_EQ(results.size(), std::size(kBrief));
        for (size_t i = 0; i < results.size(); ++i) {
            // The trace labels each failure with its cite, so a mismatch names the entry rather
            // than an index.
            SCOPED_TRACE(kBrief[i].Cite);
            EXPECT_EQ(results[i].Cite.Text, kBrief[i].Cite);
            EXPECT_EQ(results[i].TranscriptName, kBrief[i].Transcript);
            // For example, entry 11 ("Smith Dep. 1:5") must produce the full message "quote not at
            // the cited lines — found at 3:25", with its em dash and place.
            EXPECT_EQ(results[i].Message(), kBrief[i].Message);
        }
    }

    TTempDir dir;
    // Members are initialised in declaration order. dir must come before caseFile, which is built
    // from it.
    std::string caseFile = dir.File("c.ln2");
    TScriptedUserInterface ui;
    // The dialogs object is constructed from ui, so ui is declared before it.
    TScriptedImportDialogs dialogs{ui};
    TDataModule_Lintara dm;
    // Stays 0 until SetUp reads the ID from the case.
    int hearing = 0;
};

} // namespace

TEST_F(CiteCheck, EveryFormOfCiteInATextBrief)
{
    // This is the whole path a brief takes: ReadBriefText turns the file into text, and
    // CheckBriefCites finds, resolves and checks every cite in it.
    ExpectBrief(CheckBriefCites(dm, ReadBriefText(FixturePath("cite/brief.txt"))));
}

TEST_F(CiteCheck, AWordDocumentWithQuotesCutIntoRunsChecksTheSame)
{
    // The Word fixture splits the quoted sentence across several runs.
    const std::string text = ReadBriefText(FixturePath("cite/brief.docx"));
    // Finding the opening curly quote, the sentence and the closing curly quote as one unbroken
    // string shows that the runs were joined with no gap or added break. This is checked before
    // the cite check, which depends on it.
    EXPECT_NE(text.find("\xE2\x80\x9C"
                        "did inspect the loading dock on day 1."
                        "\xE2\x80\x9D"),
              std::string::npos)
        << "the runs are joined: " << text;
    ExpectBrief(CheckBriefCites(dm, text));
}

// Printed at 60 columns: a quoted word hyphenated at a line end ("photo-" /
// "graph") and a cite cut by a page break, page numbers at the feet.
TEST_F(CiteCheck, APdfBriefJoinsItsPrintedLinesAndChecksTheSame)
{
    // Reading the PDF must rejoin the printed lines.
    const std::string text = ReadBriefText(FixturePath("cite/brief.pdf"));
    // The hyphenated line end must come back as the single word "photograph". Otherwise the quote
    // would not match the transcript.
    EXPECT_NE(text.find("\"photograph the tow company\""), std::string::npos) << text;
    // A line holding only "1" would be a page number left between printed lines. Its absence shows
    // that page feet are dropped, so they cannot cut through a cite or a quote.
    EXPECT_EQ(text.find("\n1\n"), std::string::npos) << "page numbers are left out: " << text;
    ExpectBrief(CheckBriefCites(dm, text));
}

TEST_F(CiteCheck, WithoutAnAliasAShortTitleMatchesNoTranscriptOfSeveral)
{
    // Once "Tr." is gone, only "Hr'g Tr." still points at the hearing.
    DeleteCiteAlias(dm, "Tr.");
    auto results = CheckBriefCites(dm, "The record is silent (Tr. 2:1-3).");
    ASSERT_EQ(results.size(), 1u);
    // "Tr." alone does not pick one of the case's two transcripts.
    EXPECT_EQ(results[0].Message(), "no transcript matches");
    // The alias is stored in lower case but the brief writes "Tr.", so the match ignores case.
    SetCiteAlias(dm, "tr.", hearing);
    EXPECT_EQ(CheckBriefCites(dm, "(Tr. 2:1-3)")[0].Message(), "OK") << "aliases are matched without regard to case";
}

TEST(CiteParse, FormsAndNonCites)
{
    // Only "Smith" is accepted as a bare name. That is why "Smith 45:3—46:2" is a cite but "Brown
    // 4:5" is not. Designations with a title word such as "Dep." are found for any name.
    const auto accept = [](const std::string &name) { return name == "Smith"; };
    struct TCase {
        const char *Text;
        // Each expected string is the designation, one space, then CiteSpanText of the span. Spans
        // come back normalised: dashes become "-", "at" is dropped, "p. 45, ll. 3-12" becomes
        // "45:3-12", and "473-85" becomes "473-485". An "Id." takes the designation of the cite
        // before it. With no earlier cite it yields nothing.
        std::vector<std::string> Cites; // "designation span"
    } cases[] = {
        {"(Smith Dep. 45:3-12; Jones Dep. 7:1-4)", {"Smith Dep. 45:3-12", "Jones Dep. 7:1-4"}},
        {"Smith 45:3\xE2\x80\x94"
         "46:2 and Brown 4:5",
         {"Smith 45:3-46:2"}},
        {"Id. at 3:4 before any cite, and a meeting at 10:30 a.m.", {}},
        {"John Smith Dep. 4:1, 5:2-3", {"John Smith Dep. 4:1", "John Smith Dep. 5:2-3"}},
        {"See Hr\xE2\x80\x99g Tr. 7:22 \xE2\x80\x93 8:3.", {"Hr\xE2\x80\x99g Tr. 7:22-8:3"}},
        // No-break and thin spaces, a minus for the dash.
        {"Smith Dep.\u00A045:3\u2009\u2013\u20097 and\u00A0Smith\u00A02:1\u22122:4;\u00A0Id.\u200B at\u00A03:2",
         {"Smith Dep. 45:3-7", "Smith 2:1-4", "Smith 3:2"}},
        // Names as lawyers write them, reporters' records, pages alone.
        {"Oral Arg. Tr. 3:11-13", {"Oral Arg. Tr. 3:11-13"}},
        {"(Tr. of Oral Arg. 3:11\xE2\x80\x93"
         "13)",
         {"Tr. of Oral Arg. 3:11-13"}},
        {"See Prelim. Inj. Hr\xE2\x80\x99g Tr. 5:2.", {"Prelim. Inj. Hr\xE2\x80\x99g Tr. 5:2"}},
        {"(Pl. Dep. at 4:5; Def.\xE2\x80\x99s Dep. 6:7)", {"Pl. Dep. 4:5", "Def.\xE2\x80\x99s Dep. 6:7"}},
        {"Dep. of Jane Doe at 45:3.", {"Dep. of Jane Doe 45:3"}},
        {"Doe Depo. 45:3, 47:1-4 and 48:2", {"Doe Depo. 45:3", "Doe Depo. 47:1-4", "Doe Depo. 48:2"}},
        {"Trial Tr. Vol. 5 at 12:3.", {"Trial Tr. Vol. 5 12:3"}},
        {"Smith Dep. 45-46; Smith Dep. at 47.", {"Smith Dep. 45-46", "Smith Dep. 47"}},
        {"Smith Dep. p. 45, ll. 3-12.", {"Smith Dep. 45:3-12"}},
        {"Smith Dep. 1:2. Id.\nat 1514:19-25.", {"Smith Dep. 1:2", "Smith Dep. 1514:19-25"}},
        {"Smith Dep. 1:2; id. at 3.", {"Smith Dep. 1:2", "Smith Dep. 3"}},
        {"It was signed by Maxwell.  Tr. 4:5.", {"Tr. 4:5"}},
        {"RP 473-85; T. 579-80; Tr. 98-102.", {"RP 473-485", "T. 579-580", "Tr. 98-102"}},
        {"(RP 45:3-12; 5/6/21 RP 46; 3 RT 512:4-9; 4 RR 45:3; N.T. 7:1; T. 45-47; VRP at 9.) CP 45; Vol. 2; RCW "
         "9A.44.010.",
         {"RP 45:3-12", "RP 46", "RT 512:4-9", "RR 45:3", "N.T. 7:1", "T. 45-47", "VRP 9"}},
        {"Smith Dep., supra, at 45:3; N.T., 5/6/21, at 46; Smith v. Jones, 1 F.4th 2 (2021). Id. at 3. Ibid.",
         {"Smith Dep. 45:3", "N.T. 46"}},
        {"Hr\xE2\x80\x99g Tr. (Mar. 3, 2020) at 4:5; Smith Dep. (Ex. 12) 6:7; the call (Smith Dep. 4:5) at 10:30",
         {"Hr\xE2\x80\x99g Tr. (Mar. 3, 2020) 4:5", "Smith Dep. (Ex. 12) 6:7", "Smith Dep. 4:5"}},
        {"as he testified to Smith Dep. 4:5", {"Smith Dep. 4:5"}},
        {"In 2019 Smith Dep. Ex. 5 was marked at 10:30 on page 4; Hr\xE2\x80\x99g Tr. 12 (Jan. 5, 2020).",
         {"Hr\xE2\x80\x99g Tr. 12"}},
    };
    // Each case is traced by its text, so a failing list names the sentence it came from.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        std::vector<std::string> got;
        // Only the designation and the span are compared here. Quotes and the original text are
        // checked in WhichQuotesACiteChecks.
        for (const TBriefCite &cite : FindCites(c.Text, accept))
            got.push_back(cite.Designation + " " + CiteSpanText(cite.Span));
        EXPECT_EQ(got, c.Cites);
    }
}

TEST(CiteQuote, HyphenatedLineEndsEllipsesAndBrackets)
{
    const TQuoteFinder finder({"Q. Did you see the ware-", "house on the morning of", "the fire?", "A. No. I was at",
                               "the other building all day."});
    // Found and the expected first and last line indexes for each quote. First and Last matter
    // only when Found is true.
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
        // Both outputs start at -1, so a found quote must write both of them.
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
    // A .docx is read as a zip archive, so plain text under that extension must be refused rather
    // than read as text.
    WriteFile(dir.File("fake.docx"), "not a zip");
    EXPECT_THROW(ReadBriefText(dir.File("fake.docx")), EImportError);
    EXPECT_THROW(ReadBriefText(dir.File("missing.txt")), EImportError);
    // A file that starts with a PDF header but has no body is refused as well.
    WriteFile(dir.File("fake.pdf"), "%PDF-1.4 truncated");
    EXPECT_THROW(ReadBriefText(dir.File("fake.pdf")), EImportError);
    try {
        ReadBriefText(FixturePath("import/protected.pdf"));
        // Reached only when no exception was thrown.
        ADD_FAILURE() << "a protected PDF is refused";
    } catch (const EImportError &e) {
        // The refusal must say why, not only fail.
        EXPECT_NE(std::string(e.what()).find("protected by a password"), std::string::npos) << e.what();
    }
    // The bytes 0x93 and 0x94 are the curly double quotes of Windows-1252. They are not valid
    // UTF-8, so the reader has to recognise the encoding.
    WriteFile(dir.File("cp1252.txt"), "\x93quoted\x94 Smith Dep. 1:2");
    // The UTF-8 left double quote is three bytes, hence substr(0, 3).
    EXPECT_EQ(ReadBriefText(dir.File("cp1252.txt")).substr(0, 3), "\xE2\x80\x9C") << "Windows-1252 becomes UTF-8";
}

TEST_F(CiteCheck, CliChecksABriefAndKeepsAliasesInTheCase)
{
    // The case is closed here so that the separate program opens the case file itself, with none
    // of this process's state.
    dm.CloseCase();
    auto r = RunProgram(CliPath(), {"cite-check", caseFile, FixturePath("cite/brief.docx"), "--json"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto j = nlohmann::json::parse(r.Out);
    ASSERT_EQ(j.size(), std::size(kBrief));
    // Index 11 is the "Smith Dep. 1:5" entry of kBrief. In JSON its status is the short word
    // "quote elsewhere", and its place is a separate field "foundAt".
    EXPECT_EQ(j[11]["foundAt"], "3:25");
    EXPECT_EQ(j[11]["status"], "quote elsewhere");

    // The alias is set through the CLI and stored in the case file. The next cite-check run sees
    // it only because it was written there.
    auto set = RunProgram(CliPath(), {"cite-alias", caseFile, "Jones Dep.", "Smith Deposition", "--json"});
    ASSERT_EQ(set.ExitCode, 0) << set.Err;
    // Three matches the two aliases SetUp stored plus this one.
    EXPECT_EQ(nlohmann::json::parse(set.Out).size(), 3u);
    r = RunProgram(CliPath(), {"cite-check", caseFile, FixturePath("cite/brief.txt"), "--json"});
    // Index 13 is "Jones Dep. 4:5", which gave "no transcript matches" before the alias existed.
    const auto jones = nlohmann::json::parse(r.Out)[13];
    EXPECT_EQ(jones["transcript"], "Smith Deposition") << "Jones Dep. now names the deposition";
    EXPECT_EQ(jones["message"], "lines out of range") << "which has no page 4";

    const std::string pdf = dir.File("cites.pdf");
    // The report command writes the cite check of a brief as a PDF.
    auto report = RunProgram(
        CliPath(), {"report", caseFile, "cite-check", "--brief", FixturePath("cite/brief.txt"), "--pdf", pdf});
    ASSERT_EQ(report.ExitCode, 0) << report.Err;
    // pdftotext turns the report back into text, so the test can look for the title, the brief's
    // file name, a failing cite, its messages and a quoted phrase.
    const std::string text = RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"}).Out;
    for (const char *expected : {"Lintara Cite Check", "brief.txt", "Smith Dep. 1:6-7", "quote not found",
                                 "found at 3:25", "never saw the truck"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;

    // A brief that does not exist must end with a nonzero exit code and a message on standard
    // error.
    auto bad = RunProgram(CliPath(), {"cite-check", caseFile, dir.File("none.docx")});
    EXPECT_NE(bad.ExitCode, 0);
    EXPECT_FALSE(bad.Err.empty());
}

// Word documents nested past any stack: runs a million deep and tables two
// hundred thousand deep. Their text is read in order and checked.
TEST_F(CiteCheck, DeeplyNestedWordDocumentsAreReadInOrder)
{
    dm.CloseCase();
    // The helper concatenates n copies of s. It reserves the final length first, since n reaches a
    // million.
    auto repeat = [](const char *s, size_t n) {
        std::string out;
        out.reserve(std::strlen(s) * n);
        for (size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::string start = "Smith admitted that he \xE2\x80\x9C"
                              "did inspect";
    const std::string end = " the loading dock on day 1.\xE2\x80\x9D Smith Dep. 1:2.";
    // The second text element sits a million runs deep. xml:space="preserve" keeps the leading
    // space of end, so start and end join into "did inspect the loading dock on day 1.".
    const std::string runs = "<w:p><w:r><w:t>" + start + "</w:t>" + repeat("<w:r>", 1000000) +
                             "<w:t xml:space=\"preserve\">" + end + "</w:t>" + repeat("</w:r>", 1000000) +
                             "</w:r></w:p>";
    // The cited paragraph is the innermost cell of 200,000 nested tables. A paragraph after the
    // tables shows the reader continues past them.
    const std::string tables = repeat("<w:tbl><w:tr><w:tc>", 200000) + "<w:p><w:r><w:t>" + start + end +
                               "</w:t></w:r></w:p>" + repeat("</w:tc></w:tr></w:tbl>", 200000) +
                               "<w:p><w:r><w:t>After the tables.</w:t></w:r></w:p>";
    for (const auto &[name, body] : {std::pair{"runs.docx", runs}, std::pair{"tables.docx", tables}}) {
        SCOPED_TRACE(name);
        WriteDocx(dir.File(name), DocumentXml(body));
        // The CLI runs in its own process with a limit of 120. Deep nesting must finish within it
        // and neither crash nor time out.
        auto r = RunProgramWithin(CliPath(), {"cite-check", caseFile, dir.File(name), "--json"}, 120);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        const auto j = nlohmann::json::parse(r.Out);
        // Exactly one result: "After the tables." holds no cite.
        ASSERT_EQ(j.size(), 1u);
        EXPECT_EQ(j[0]["cite"], "Smith Dep. 1:2");
        // The quote must read start and then end, which shows the nested text was read in document
        // order.
        EXPECT_EQ(j[0]["quote"], "did inspect the loading dock on day 1.");
        EXPECT_EQ(j[0]["message"], "OK");
    }
}

// brief.pdf has 3 pages. Each case lowers one limit below what that file needs and leaves the
// others at their defaults.
TEST(BriefText, EachPdfLimitRefusesNamingIt)
{
    const std::string pdf = ReadFile(FixturePath("cite/brief.pdf"));
    struct TCase {
        TPdfLimits Limits;
        const char *Message;
    };
    // Applies the given setter to a default-constructed TPdfLimits, so each case changes a single
    // limit.
    auto with = [](auto set) {
        TPdfLimits limits;
        set(limits);
        return limits;
    };
    // The wording differs by limit. For example, MaxAllStreamsBytes of 2048 is shown as "2 KiB"
    // (2048 / 1024 = 2), while MaxStreamBytes of 1000 is shown as "1000 bytes".
    const TCase cases[] = {
        {with([](TPdfLimits &l) { l.MaxPages = 2; }),
         "it has 3 pages, and Lintara reads PDF documents of up to 2 pages."},
        {with([](TPdfLimits &l) { l.MaxTextBytes = 100; }),
         "its text is larger than 100 bytes, the most Lintara reads from one PDF document."},
        {with([](TPdfLimits &l) { l.MaxWords = 10; }),
         "it has more than 10 words, the most Lintara reads from one PDF document."},
        {with([](TPdfLimits &l) { l.MaxStreamBytes = 1000; }),
         "a compressed part of it expands to more than 1000 bytes, the most Lintara reads from one part of a PDF "
         "document."},
        {with([](TPdfLimits &l) { l.MaxAllStreamsBytes = 2048; }),
         "its compressed parts expand to more than 2 KiB, the most Lintara reads from one PDF document."},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Message);
        try {
            ReadPdfTextPages(pdf, c.Limits);
            ADD_FAILURE() << "not refused";
        } catch (const EPdfText &e) {
            // Every limit reports the same fault kind. Only the message tells them apart.
            EXPECT_EQ(e.Fault(), TPdfFault::TooLarge);
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
    }
    // With default limits, the same bytes give all three pages. So the refusals above come from
    // the limits alone, not from the file.
    EXPECT_EQ(ReadPdfTextPages(pdf).size(), 3u) << "within the limits";
}

// Compression bombs: page contents compressed twice, and a Word document
// whose archive states a small size for a document text of 40 MiB.
TEST(BriefText, CompressionBombsAreRefusedBeforeTheyExpand)
{
    TTempDir dir;
    // The default limits, used here to size the bomb just past the per-part limit.
    const TPdfLimits limits;
    // "0 0 m " is six bytes. Repeating it MaxStreamBytes / 6 + 1 times expands to more than
    // MaxStreamBytes. For example, a limit of 60 gives 11 copies, which is 66 bytes.
    WritePdf(dir.File("twice.pdf"),
             {DeflateRepeated(PageContents({"Smith Dep. 1:2"}), "0 0 m ", limits.MaxStreamBytes / 6 + 1)}, 2);
    const std::string xml = DocumentXml("");
    // The document's own start, cut just before "</w:body>", so the repeated paragraphs and the
    // closing tags complete it as valid XML.
    const std::string bodyStart = xml.substr(0, xml.find("</w:body>"));
    // 40 << 20 is 41,943,040. Dividing by the six bytes of "<w:p/>" gives 6,990,506 copies, about
    // 40 MiB, which is above the 32 MiB named in the expected message.
    WriteDocxPart(dir.File("false-size.docx"),
                  DeflateRepeated(bodyStart, "<w:p/>", (size_t{40} << 20) / 6, "</w:body></w:document>"), 1000, 0);
    // The messages are matched as substrings that begin just after the path, so the directory part
    // of the path does not matter.
    const std::pair<const char *, const char *> cases[] = {
        {"twice.pdf", "twice.pdf\" is too large to read: a compressed part of it expands to more than 64 MiB"},
        {"false-size.docx", "false-size.docx\" is too large to read: its document text is larger than 32 MiB"},
    };
    for (const auto &[name, message] : cases) {
        SCOPED_TRACE(name);
        try {
            ReadBriefText(dir.File(name));
            ADD_FAILURE() << "not refused";
        } catch (const EImportError &e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

// Names with abbreviation periods, typographic marks, a parenthetical's quote,
// a wrapped "Id.", a page alone and a quote across a page break whose header
// and footer rows are no part of the lines.
class LawyersBrief : public CiteCheck {
protected:
    // The base SetUp runs first: the case, its two transcripts and the hearing aliases. The oral
    // argument is imported on top, making three transcripts.
    void SetUp() override
    {
        CiteCheck::SetUp();
        ASSERT_GT(ImportTranscripts(dm, {FixturePath("cite/argument.txt")}, {"Transcript of Oral Argument"}), 0);
    }
};

// Each paragraph holds one cite. Notable cases: "Tr. of Oral Arg." and "Oral Arg. Tr." both reach
// the argument. A quote before a case citation is not checked against the transcript. "Oral Arg.
// Tr. 2" finds "circular." elsewhere, at 1:23. "Prelim. Inj. Hr'g Tr." matches nothing although
// "Hr'g Tr." is an alias. A block quote set off by line breaks is checked.
TEST_F(LawyersBrief, EachCiteGoesToItsTranscriptAndEachQuoteIsChecked)
{
    const struct {
        const char *Paragraph;
        const char *Transcript;
        const char *Message;
    } cases[] = {
        {"Riders must \xE2\x80\x9Cpay first, litigate later.\xE2\x80\x9D Oral Arg. Tr. 1:5-7.",
         "Transcript of Oral Argument", "OK"},
        {"The bulletin says \xE2\x80\x9Cno suit shall be maintained unless the fare is paid in full.\xE2\x80\x9D Tr. "
         "of Oral Arg. 1:10\xE2\x80\x93"
         "11.",
         "Transcript of Oral Argument", "OK"},
        {"It was \xE2\x80\x9Cthe MTA\xE2\x80\x99s position\xE2\x80\x9D that riders \xE2\x80\x98pay first.\xE2\x80\x99"
         " Oral Arg. Tr. 1:5-6.",
         "Transcript of Oral Argument", "OK"},
        {"Counsel said riders must \xE2\x80\x9Cpay now, litigate later.\xE2\x80\x9D Oral Arg. Tr. 1:5-7.",
         "Transcript of Oral Argument", "quote not found"},
        {"Plaintiffs stressed the workers\xE2\x80\x99 service. Oral Arg. Tr. 1:12-15 (noting that \xE2\x80\x9C"
         "the essential workers never quit working\xE2\x80\x9D).",
         "Transcript of Oral Argument", "OK"},
        {"Plaintiffs stressed the workers\xE2\x80\x99 service. Oral Arg. Tr. 1:12-15 (noting that \xE2\x80\x9C"
         "the essential workers never stopped working\xE2\x80\x9D).",
         "Transcript of Oral Argument", "quote not found"},
        {"The burden is said to fall on \xE2\x80\x9Cthe rider who claims the harm.\xE2\x80\x9D Oral Arg. Tr. "
         "1:24\xE2\x80\x93"
         "2:1.",
         "Transcript of Oral Argument", "OK"},
        {"\xE2\x80\x9CThe movant bears the burden.\xE2\x80\x9D Smith v. Jones, 123 F.3d 45, 47 (2d Cir. 2000). "
         "Counsel agreed. Oral Arg. Tr. 1:24-25.",
         "Transcript of Oral Argument", "OK"},
        {"The Court called it \xE2\x80\x9C"
         "circular.\xE2\x80\x9D Oral Arg. Tr. 1.",
         "Transcript of Oral Argument", "OK"},
        {"The Court called it \xE2\x80\x9C"
         "circular.\xE2\x80\x9D Oral Arg. Tr. 2.",
         "Transcript of Oral Argument", "quote not at the cited lines \xE2\x80\x94 found at 1:23"},
        {"The injunction hearing was no different. Prelim. Inj. Hr\xE2\x80\x99g Tr. 2:11-13.", "",
         "no transcript matches"},
        {"See Hr\xE2\x80\x99g Tr. 2:11\xE2\x80\x93"
         "13.",
         "Motion Hearing", "OK"},
        {"Pl. Dep. 1:2.", "", "no transcript matches"},
        {"Oral Arg. Tr. 3:1.", "Transcript of Oral Argument", "lines out of range"},
        {"Counsel put it plainly:\nIt means what it says: a rider who has not paid has not been harmed by the "
         "fare.\n(Oral Arg. Tr. 1:21-22.)",
         "Transcript of Oral Argument", "OK"},
        {"Counsel put it plainly:\nIt means what it says: a rider who has not paid has not been harmed at "
         "all.\n(Oral Arg. Tr. 1:21-22.)",
         "Transcript of Oral Argument", "quote not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Paragraph);
        const auto results = CheckBriefCites(dm, c.Paragraph);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].TranscriptName, c.Transcript);
        // The quote actually read is printed on failure, so a wrong quote boundary can be told
        // apart from a wrong match.
        EXPECT_EQ(results[0].Message(), c.Message) << "quote: " << results[0].Cite.Quote;
    }
}

TEST_F(LawyersBrief, AnAliasThatEndsTheNameHoldsOnlyWhereTheWordsBeforeItFit)
{
    const int argument = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Transcript of Oral "
                                          "Argument'");
    const int smith = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Smith Deposition'");
    // Both aliases end with a title word, so longer designations ending the same way can also use
    // them.
    SetCiteAlias(dm, "Arg. Tr.", argument);
    SetCiteAlias(dm, "Pl. Dep.", smith);
    // "Oral" in "Oral Arg. Tr." is in the argument's name, so the alias holds. "Reply" is not.
    // "Pl.'s Dep." resolves like "Pl. Dep.".
    const auto results = CheckBriefCites(dm, "Oral Arg. Tr. 1:5; Pl. Dep. 1:2; Pl.\xE2\x80\x99s Dep. 1:3; "
                                             "Reply Arg. Tr. 1:5; Smith Dep. (Ex. 4) at 1:2.");
    ASSERT_EQ(results.size(), 5u);
    EXPECT_EQ(results[4].TranscriptName, "Smith Deposition") << "a parenthetical that names nothing is passed over";
    // A one-letter alias: "R. 1:5", "R. p. 2, l. 3" and "R. 2" are cites, while "Fed. R. Evid.
    // 803" and "C. 4." are not.
    SetCiteAlias(dm, "R.", argument);
    const auto record = CheckBriefCites(dm, "R. 1:5; see also R. p. 2, l. 3; R. 2; Fed. R. Evid. 803; C. 4.");
    ASSERT_EQ(record.size(), 3u) << "an alias cites as a title does";
    // Cite.Text keeps the brief's own wording, not the normalised "2:3".
    EXPECT_EQ(record[1].Cite.Text, "R. p. 2, l. 3");
    EXPECT_EQ(record[2].Message(), "OK");
    // These checks read the saved results vector, so adding the "R." alias in between does not
    // affect them.
    EXPECT_EQ(results[0].TranscriptName, "Transcript of Oral Argument");
    EXPECT_EQ(results[1].TranscriptName, "Smith Deposition");
    EXPECT_EQ(results[2].TranscriptName, "Smith Deposition");
    EXPECT_EQ(results[3].Message(), "no transcript matches") << "\"Reply\" is not in the aliased transcript's name";
}

TEST(CiteParse, WhichQuotesACiteChecks)
{
    struct TCase {
        const char *Text;
        // Only the last cite's quotes are compared, in the order they appear.
        std::vector<std::string> Quotes; // of the last cite
    } cases[] = {
        {"He said riders must \xE2\x80\x9Cpay first,\nlitigate later.\xE2\x80\x9D Tr. 1:5.",
         {"pay first,\nlitigate later."}},
        {"He said riders must \"pay first,\nlitigate later.\" Tr. 1:5.", {"pay first,\nlitigate later."}},
        {"Tr. 1:5 (noting that \xE2\x80\x9Cthey never quit\xE2\x80\x9D); Tr. 2:1.", {}},
        {"It was \xE2\x80\x9Csettled.\xE2\x80\x9D Tr. 1:5 (\xE2\x80\x9Cwe agreed\xE2\x80\x9D).",
         {"settled.", "we agreed"}},
        {"\xE2\x80\x9C"
         "A movant bears it.\xE2\x80\x9D Doe v. Roe, 1 F.4th 2 (2d Cir. 2021). He agreed. Tr. 1:5.",
         {}},
        {"Tr. 1:5 (Smith Dep. 2:1 (\xE2\x80\x9Cno\xE2\x80\x9D)).", {"no"}},
        {"It is cited \xE2\x80\x9CRP\xE2\x80\x9D by page, papers as \xE2\x80\x9C"
         "CP\xE2\x80\x9D, the record \xE2\x80\x9CR.\xE2\x80\x9D; (\xE2\x80\x9CTr\xE2\x80\x9D; \xE2\x80\x9C"
         "ER\xE2\x80\x9D). Asked, she said \xE2\x80\x9CTrue.\xE2\x80\x9D (Tr. 1:5.)",
         {"True."}},
        {"Kestrel Air, LLC (\xE2\x80\x9CKestrel\xE2\x80\x9D) and the buyer (the \"Buyer\") said \"yes\". Tr. 1:5.",
         {"yes"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        // An empty predicate accepts no bare names, so only designations with titles count.
        const auto cites = FindCites(c.Text, {});
        ASSERT_FALSE(cites.empty());
        // The line break inside a quote is kept. A quote in an earlier cite's parenthetical, or
        // one before a case citation, is not given to the last cite. Quoted defined terms and
        // record labels such as "RP" or "Kestrel" are not quotes. A quote in a nested
        // parenthetical goes to the inner cite.
        EXPECT_EQ(cites.back().Quotes, c.Quotes);
    }
}

TEST_F(LawyersBrief, OfTwoVolumesTheCitedPageChoosesOne)
{
    // The same argument printed as pages 3 and 4.
    std::string text = ReadFile(FixturePath("cite/argument.txt"));
    // Each replace changes the first page marker it finds. The copy's pages 1 and 2 become pages 3
    // and 4, and its lines stay the same.
    for (const auto &[from, to] : {std::pair{"\n1\n 1 ", "\n3\n 1 "}, std::pair{"\n2\n 1 ", "\n4\n 1 "}})
        text.replace(text.find(from), std::strlen(from), to);
    const std::string continued = dir.File("continued.txt");
    WriteFile(continued, text);
    ASSERT_GT(ImportTranscripts(dm, {continued}, {"Oral Argument Continued"}), 0);
    // Page 4 exists only in the copy and page 1 only in the original. Page 9 exists in neither, so
    // the result is "no transcript matches" rather than a range error.
    const auto results = CheckBriefCites(dm, "Oral Arg. Tr. 4:2; Oral Arg. Tr. 1:5; Oral Arg. Tr. 9:1.");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].TranscriptName, "Oral Argument Continued");
    EXPECT_EQ(results[1].TranscriptName, "Transcript of Oral Argument");
    EXPECT_EQ(results[2].Message(), "no transcript matches");
}

TEST_F(LawyersBrief, AStringOfCitesGivesItsQuoteToTheCiteThatHoldsIt)
{
    const auto results = CheckBriefCites(dm, "Riders must \xE2\x80\x9Cpay first, litigate later.\xE2\x80\x9D (Smith "
                                             "Dep. 1:2; see also Oral Arg. Tr. 1:5\xE2\x80\x93"
                                             "7; Dep. of Daniel Smith at 1:3.)");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].Message(), "OK");
    // The quote is not in the deposition's lines, so the first cite of the string carries no quote
    // and passes.
    EXPECT_TRUE(results[0].Cite.Quotes.empty());
    EXPECT_EQ(results[1].Message(), "OK");
    // The quote moves to the cite whose lines hold it: the argument at 1:5-7.
    EXPECT_EQ(results[1].Cite.Quote, "pay first, litigate later.");
    EXPECT_EQ(results[2].TranscriptName, "Smith Deposition") << "a given name the transcript's name leaves out";
    const auto misquoted = CheckBriefCites(dm, "Riders must \xE2\x80\x9Cpay now, litigate later.\xE2\x80\x9D (Smith "
                                               "Dep. 1:2; Oral Arg. Tr. 1:5-7.)");
    ASSERT_EQ(misquoted.size(), 2u);
    // When no cite in the string holds the quote, it stays with the first cite. That cite is then
    // reported as not found.
    EXPECT_EQ(misquoted[0].Message(), "quote not found") << "a quote no cite of the string holds stays with the first";
    EXPECT_EQ(misquoted[1].Message(), "OK");
}

// Citations as the copy commands, the facts and the report write them.
TEST(Citation, NameOrAliasFollowedByThePagesAndLines)
{
    // Name is the transcript's full name, and Alias its cite alias. An empty or blank alias falls
    // back to a name made from the transcript's name.
    struct TCase {
        const char *Name, *Alias;
        TCiteSpan Span;
        const char *Expected;
    };
    // One deposition name shared by the span cases, so only the span changes between them.
    const char *castellane = "Castellane, Owen - Deposition 2022-05-11";
    // A span on one page collapses to "17:13-15", a span across pages keeps both pages, and a
    // single line shows one place. "Last, First - Deposition date" and "Deposition of First Last"
    // both yield "Last Dep.". A hearing name is kept whole, and bare "Deposition" stays as it is.
    const TCase cases[] = {
        {castellane, "", {17, 13, 17, 15}, "Castellane Dep. 17:13-15"},
        {castellane, "", {17, 20, 18, 2}, "Castellane Dep. 17:20-18:2"},
        {castellane, "", {17, 13, 17, 13}, "Castellane Dep. 17:13"},
        {castellane, "Owen Dep.", {17, 13, 17, 15}, "Owen Dep. 17:13-15"},
        {castellane, "  ", {4, 1, 4, 2}, "Castellane Dep. 4:1-2"},
        {"Benedetti-Shaw, Carla - Deposition 2022-11-03", "", {9, 4, 9, 8}, "Benedetti-Shaw Dep. 9:4-8"},
        {"Deposition of Owen Castellane, Vol. 2", "", {3, 1, 3, 2}, "Castellane Dep. 3:1-2"},
        {"Deposition of Owen Castellane 2022-05-11", "", {3, 1, 3, 2}, "Castellane Dep. 3:1-2"},
        {"Owen Castellane Deposition", "", {3, 1, 3, 2}, "Castellane Dep. 3:1-2"},
        {"Hearing - Status Conference 2023-01-27", "", {5, 3, 5, 3}, "Hearing - Status Conference 2023-01-27 5:3"},
        {"Hearing - Motion for Partial Summary Judgment", "Hr'g Tr.", {12, 24, 13, 1}, "Hr'g Tr. 12:24-13:1"},
        {"Deposition", "", {1, 1, 1, 2}, "Deposition 1:1-2"},
    };
    // The name and the alias are printed on failure, since several cases share a name.
    for (const TCase &c : cases)
        EXPECT_EQ(TranscriptCitation(CiteNameOf(c.Name, c.Alias), c.Span), c.Expected) << c.Name << " / " << c.Alias;
}

// What the copy commands write, the cite check reads back to the same
// transcript and lines: by its alias, or by the name made from its own.
TEST_F(CiteCheck, ACitationWrittenForATranscriptIsFoundAgainByTheCiteCheck)
{
    const int smith = dm.SelectInteger("Select TranscriptID From Transcript Where Name = 'Smith Deposition'");
    // Smith has no alias, so the cite name is made from the transcript's name.
    EXPECT_EQ(TranscriptCiteName(dm, smith, "Smith Deposition"), "Smith Dep.");
    // The hearing has the two aliases SetUp stored, and "Hr'g Tr." is the one expected.
    EXPECT_EQ(TranscriptCiteName(dm, hearing, "Motion Hearing"), "Hr'g Tr.") << "the first alias";
    const struct {
        int ID;
        const char *Name;
        TCiteSpan Span;
    } cases[] = {{smith, "Smith Deposition", {2, 16, 2, 20}},
                 {smith, "Smith Deposition", {2, 25, 3, 1}},
                 {hearing, "Motion Hearing", {2, 11, 2, 13}}};
    for (const auto &c : cases) {
        const std::string cite = TranscriptCitation(TranscriptCiteName(dm, c.ID, c.Name), c.Span);
        // The citation is wrapped in a sentence and parentheses, as a brief would carry it.
        const auto results = CheckBriefCites(dm, "As the witness said (" + cite + ").");
        ASSERT_EQ(results.size(), 1u) << cite;
        // The round trip must reach the same TranscriptID and the same span, and pass as OK.
        EXPECT_EQ(results[0].TranscriptID, c.ID) << cite;
        EXPECT_EQ(CiteSpanText(results[0].Cite.Span), CiteSpanText(c.Span)) << cite;
        EXPECT_EQ(results[0].Message(), "OK") << cite;
    }
}
