// The cite check scored on briefs written as lawyers write them
// (tests/fixtures/briefs): each brief in four forms (one line a paragraph,
// wrapped at 72 columns, Word, PDF) against its answer key, made by hand from
// the printed transcripts of tests/fixtures/realworld. A key row is right when
// a result with its span names the key's transcript and outcome (and, for a
// quote found elsewhere, the key's place); wrong when it names another; missed
// when no result has it; a result without a row is spurious. Prints the table
// `make cite-briefs` shows and every row that is not right;
// LINTARA_CITE_BRIEFS_VERBOSE=1 prints every row's verdict.
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "search/UnitCode_CiteCheck.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

using namespace lintara;
using namespace lintara::test;

namespace {

constexpr double kRightFloor = 0.96;

struct TKeyRow {
    std::string Place, Cite, Transcript, Quote, Outcome;
    TCiteSpan Span, FoundAt;
    TCiteStatus Status = TCiteStatus::Ok;
};

struct TKey {
    std::vector<std::pair<std::string, std::string>> Transcripts; // name, realworld path
    std::vector<std::pair<std::string, std::string>> Aliases;     // alias, transcript name
    std::vector<TKeyRow> Rows;
};

std::vector<std::string> SplitTabs(const std::string &line)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

bool ParseSpan(const std::string &text, TCiteSpan &span)
{
    static const std::regex re(R"((\d+):(\d+)(?:-(?:(\d+):)?(\d+))?)");
    std::smatch m;
    if (!std::regex_match(text, m, re))
        return false;
    span.PageStart = std::stoi(m[1]);
    span.LineStart = std::stoi(m[2]);
    span.PageEnd = m[3].matched ? std::stoi(m[3]) : span.PageStart;
    span.LineEnd = m[4].matched ? std::stoi(m[4]) : span.LineStart;
    return true;
}

bool SameSpan(const TCiteSpan &a, const TCiteSpan &b)
{
    return a.PageStart == b.PageStart && a.LineStart == b.LineStart && a.PageEnd == b.PageEnd && a.LineEnd == b.LineEnd;
}

TKey ReadKey(const std::string &path)
{
    TKey key;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const auto f = SplitTabs(line);
        if (f[0] == "transcript" && f.size() == 3) {
            key.Transcripts.emplace_back(f[1], f[2]);
        } else if (f[0] == "alias" && f.size() == 3) {
            key.Aliases.emplace_back(f[1], f[2]);
        } else if (f[0] != "place") {
            EXPECT_EQ(f.size(), 6u) << "a key row has six fields: " << line;
            if (f.size() != 6)
                continue;
            TKeyRow row{f[0], f[1], f[2], f[4], f[5], {}, {}};
            EXPECT_TRUE(ParseSpan(f[3], row.Span)) << line;
            if (row.Outcome == "ok")
                row.Status = TCiteStatus::Ok;
            else if (row.Outcome == "out of range")
                row.Status = TCiteStatus::LinesOutOfRange;
            else if (row.Outcome == "not found")
                row.Status = TCiteStatus::QuoteNotFound;
            else if (row.Outcome == "no transcript")
                row.Status = TCiteStatus::NoTranscript;
            else if (row.Outcome.rfind("elsewhere ", 0) == 0 && ParseSpan(row.Outcome.substr(10), row.FoundAt))
                row.Status = TCiteStatus::QuoteElsewhere;
            else
                ADD_FAILURE() << "unknown outcome: " << line;
            key.Rows.push_back(std::move(row));
        }
    }
    return key;
}

// Lower case, typographic marks as typed on a keyboard, no blanks: "Hr’g Tr. 7:22–8:3" and
// "hr'g tr. 7:22-8:3" are one cite.
std::string Fold(const std::string &s)
{
    static const std::pair<const char *, const char *> marks[] = {
        {"\xE2\x80\x98", "'"}, {"\xE2\x80\x99", "'"}, {"\xE2\x80\x9C", "\""}, {"\xE2\x80\x9D", "\""},
        {"\xE2\x80\x93", "-"}, {"\xE2\x80\x94", "-"}, {"\xC2\xA0", " "}};
    std::string t = s;
    for (const auto &[from, to] : marks)
        for (size_t at = t.find(from); at != std::string::npos; at = t.find(from, at))
            t.replace(at, std::strlen(from), to);
    std::string out;
    for (char c : t)
        if (!std::isspace(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name part of a cite: "Pl. Dep. at 34:15–22" → "pl.dep.".
std::string DesignationOf(const std::string &cite)
{
    static const std::regex span(R"(\s*(at\s+)?\d+:\d+.*$)");
    return Fold(std::regex_replace(cite, span, ""));
}

struct TScore {
    int Rows = 0, Right = 0, Wrong = 0, Missed = 0, Spurious = 0, WrongOk = 0;
    std::vector<std::string> Lines; // one per row, "right", "WRONG", "MISSED" or "SPURIOUS" first
};

std::string Describe(const TCiteResult &r)
{
    std::string s = "\"" + r.Cite.Text + "\" read as " + (r.Cite.IsId ? "Id. of " : "") + "\"" + r.Cite.Designation +
                    "\" " + CiteSpanText(r.Cite.Span) + " -> " +
                    (r.TranscriptName.empty() ? std::string("-") : r.TranscriptName) + ": " + r.Message();
    if (!r.Cite.Quote.empty())
        s += " (quote read: \"" + r.Cite.Quote + "\")";
    for (size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at))
        s.replace(at, 1, "\xE2\x8F\x8E"); // one row a line: a line break read as ⏎
    return s;
}

TScore Score(const TKey &key, const std::vector<TCiteResult> &results)
{
    TScore s;
    s.Rows = static_cast<int>(key.Rows.size());
    // Every pairing of a row and a result with its span, best first: the same
    // cite text or its tail, then the same name, then an "Id." for an "Id.",
    // then nearest in order (notes sit elsewhere in each form).
    struct TPair {
        int Strength;
        double Distance;
        size_t Row, Result;
    };
    std::vector<TPair> pairs;
    for (size_t i = 0; i < key.Rows.size(); ++i)
        for (size_t j = 0; j < results.size(); ++j) {
            if (!SameSpan(key.Rows[i].Span, results[j].Cite.Span))
                continue;
            const std::string want = Fold(key.Rows[i].Cite), got = Fold(results[j].Cite.Text);
            const bool rowIsId = want.rfind("id.", 0) == 0;
            int strength = rowIsId == results[j].Cite.IsId ? 1 : 0;
            if (want == got)
                strength = 4;
            else if (!got.empty() && want.size() > got.size() &&
                     want.compare(want.size() - got.size(), got.size(), got) == 0)
                strength = 3; // the tail of the cite: "Dep. 18:19-24" of "Pl. Dep. 18:19-24"
            else if (DesignationOf(key.Rows[i].Cite) == Fold(results[j].Cite.Designation))
                strength = 2;
            const double distance = std::abs(double(i) / key.Rows.size() - double(j) / results.size());
            pairs.push_back({strength, distance, i, j});
        }
    std::sort(pairs.begin(), pairs.end(), [](const TPair &a, const TPair &b) {
        return a.Strength != b.Strength ? a.Strength > b.Strength : a.Distance < b.Distance;
    });
    std::vector<int> resultOfRow(key.Rows.size(), -1), rowOfResult(results.size(), -1);
    for (const TPair &p : pairs)
        if (resultOfRow[p.Row] < 0 && rowOfResult[p.Result] < 0) {
            resultOfRow[p.Row] = static_cast<int>(p.Result);
            rowOfResult[p.Result] = static_cast<int>(p.Row);
        }

    for (size_t i = 0; i < key.Rows.size(); ++i) {
        const TKeyRow &row = key.Rows[i];
        const std::string want = row.Place + "  " + row.Cite + "  [want " + row.Transcript + ": " + row.Outcome + "]";
        if (resultOfRow[i] < 0) {
            ++s.Missed;
            s.Lines.push_back("MISSED    " + want);
            continue;
        }
        const TCiteResult &r = results[resultOfRow[i]];
        const bool rightTranscript =
            row.Transcript == "-" ? r.TranscriptName.empty() : r.TranscriptName == row.Transcript;
        const bool rightOutcome =
            r.Status == row.Status && (row.Status != TCiteStatus::QuoteElsewhere || SameSpan(r.FoundAt, row.FoundAt));
        if (rightTranscript && rightOutcome) {
            ++s.Right;
            s.Lines.push_back("right     " + want);
            continue;
        }
        ++s.Wrong;
        const bool passed = r.Status == TCiteStatus::Ok; // a fault, or the wrong transcript, passed as OK
        if (passed)
            ++s.WrongOk;
        s.Lines.push_back(std::string(passed ? "WRONG OK  " : "WRONG     ") + want + "  got " + Describe(r));
    }
    for (size_t j = 0; j < results.size(); ++j)
        if (rowOfResult[j] < 0) {
            ++s.Spurious;
            s.Lines.push_back("SPURIOUS  " + Describe(results[j]));
        }
    return s;
}

class CiteCheckBriefs : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { UseBuildInstallDir(); }

    TTempDir dir;
    TScriptedUserInterface ui;
    TScriptedImportDialogs dialogs{ui};
    TDataModule_Lintara dm;
};

} // namespace

TEST_P(CiteCheckBriefs, ScoresEveryFormAgainstTheKey)
{
    const std::string brief = GetParam();
    const std::string folder = SourceDir() + "/tests/fixtures/briefs/" + brief + "/";
    const TKey key = ReadKey(folder + brief + ".key");
    ASSERT_FALSE(key.Rows.empty());

    ASSERT_TRUE(dm.CreateCase(dir.File("briefs.ln2")));
    std::vector<std::string> files, names;
    for (const auto &[name, path] : key.Transcripts) {
        files.push_back(SourceDir() + "/tests/fixtures/realworld/" + path);
        names.push_back(name);
    }
    std::vector<TImportFileResult> imported;
    ImportTranscripts(dm, files, names, &imported);
    ASSERT_EQ(imported.size(), files.size());
    for (const TImportFileResult &r : imported)
        ASSERT_TRUE(r.Settled()) << r.Name << ": " << r.Error;
    for (const auto &[alias, name] : key.Aliases) {
        const int id = dm.SelectInteger("Select TranscriptID From Transcript Where Name = '" + name + "'");
        ASSERT_GT(id, 0) << name;
        SetCiteAlias(dm, alias, id);
    }

    const bool verbose = std::getenv("LINTARA_CITE_BRIEFS_VERBOSE") != nullptr;
    std::printf("\n%-16s %-13s %5s %6s %6s %7s %9s %9s\n", "brief", "form", "rows", "right", "wrong", "missed",
                "spurious", "wrong OK");
    for (const char *form : {".txt", "-wrapped.txt", ".docx", ".pdf"}) {
        SCOPED_TRACE(brief + form);
        std::vector<TCiteResult> results;
        try {
            results = CheckBriefCites(dm, ReadBriefText(folder + brief + form));
        } catch (const std::exception &e) {
            ADD_FAILURE() << brief << form << ": " << e.what();
        }
        const TScore s = Score(key, results);
        std::printf("%-16s %-13s %5d %6d %6d %7d %9d %9d\n", brief.c_str(), form, s.Rows, s.Right, s.Wrong, s.Missed,
                    s.Spurious, s.WrongOk);
        for (const std::string &line : s.Lines)
            if (verbose || line.rfind("right", 0) != 0)
                std::printf("    %s\n", line.c_str());
        EXPECT_GE(s.Right, kRightFloor * s.Rows) << "rows right";
        EXPECT_EQ(s.WrongOk, 0) << "faults passed as OK";
    }
    std::fflush(stdout);
}

INSTANTIATE_TEST_SUITE_P(Briefs, CiteCheckBriefs, ::testing::Values("records-memo", "rigler-limine"),
                         [](const auto &info) {
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });
