// Golden-file runs of lintara-cli. Each folder under tests/golden is one run:
//   args             the arguments, one per line
//   setup            optional earlier runs (one argument per line, runs separated
//                    by a blank line); each must succeed
//   expected         standard output
//   expected-stderr  standard error
//   status           the exit status
//   expected-file    the file the run wrote at @OUT@ (when the arguments name it)
// Placeholders in args and setup: @CASE@ (a case file in a fresh temporary
// folder, made by the setup), @OUT@ (a file in that folder), @TMP@ (the folder),
// @FIXTURES@ (tests/fixtures), @ID:name@ (the ID of the stored transcript of that
// name). The same placeholders replace those values in what the run printed:
// transcript IDs are random, temporary folders differ per run. Progress redraws
// ("\r<caption>: <text> NN%") are left out: besides its fixed steps the progress
// also redraws after five seconds, so what it shows depends on elapsed time;
// for the same reason a search's "elapsedMs" object reads {@ELAPSED@}.
// Nothing else is rewritten. LINTARA_UPDATE_GOLDEN=1 writes the expected files
// from the run.
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

fs::path GoldenDir()
{
    return fs::path(SourceDir()) / "tests" / "golden";
}

std::string FixturesDir()
{
    return SourceDir() + "/tests/fixtures";
}

bool UpdateGolden()
{
    const char *v = std::getenv("LINTARA_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

std::vector<std::string> CaseNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &e : fs::directory_iterator(GoldenDir(), ec))
        if (e.is_directory() && fs::exists(e.path() / "args"))
            names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The runs of a setup file: blank lines separate them.
std::vector<std::vector<std::string>> SetupRuns(const std::string &text)
{
    std::vector<std::vector<std::string>> runs(1);
    for (const auto &line : Lines(text)) {
        if (line.empty()) {
            if (!runs.back().empty())
                runs.emplace_back();
        } else {
            runs.back().push_back(line);
        }
    }
    if (runs.back().empty())
        runs.pop_back();
    return runs;
}

void ReplaceAll(std::string &s, const std::string &from, const std::string &to)
{
    if (from.empty())
        return;
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size()))
        s.replace(pos, from.size(), to);
}

// The line where two texts first differ, for a readable failure.
std::string FirstDifference(const std::string &expected, const std::string &actual)
{
    const auto e = Lines(expected), a = Lines(actual);
    for (size_t i = 0; i < std::max(e.size(), a.size()); ++i) {
        const std::string el = i < e.size() ? e[i] : "<end>", al = i < a.size() ? a[i] : "<end>";
        if (el != al)
            return std::string("line ")
                .append(std::to_string(i + 1))
                .append(":\n  expected: ")
                .append(el)
                .append("\n  actual:   ")
                .append(al);
    }
    return "the texts differ in their final line break";
}

class CliGolden : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        m_case = GoldenDir() / GetParam();
        m_values = {{"@CASE@", m_dir.File("case.ln2")},
                    {"@OUT@", m_dir.File("out.txt")},
                    {"@TMP@", m_dir.Path().string()},
                    {"@FIXTURES@", FixturesDir()}};
    }

    std::string Expand(std::string arg) const
    {
        for (const auto &[placeholder, value] : m_values)
            ReplaceAll(arg, placeholder, value);
        for (const auto &[id, name] : m_transcripts)
            ReplaceAll(arg, "@ID:" + name + "@", std::to_string(id));
        return arg;
    }

    std::vector<std::string> ExpandAll(const std::vector<std::string> &args) const
    {
        std::vector<std::string> out;
        out.reserve(args.size());
        for (const auto &a : args)
            out.push_back(Expand(a));
        return out;
    }

    std::string Normalise(std::string text) const
    {
        static const std::regex progress("\r[^\r\n]*?[0-9]{1,3}%");
        text = std::regex_replace(text, progress, "");
        static const std::regex elapsed("\"elapsedMs\":\\{[^}]*\\}");
        text = std::regex_replace(text, elapsed, "\"elapsedMs\":{@ELAPSED@}");
        // Longest first: the case and output files lie inside the temporary folder.
        for (const auto &[placeholder, value] : m_values)
            if (placeholder != "@TMP@")
                ReplaceAll(text, value, placeholder);
        std::error_code ec;
        const std::string canonical = fs::canonical(m_dir.Path(), ec).string();
        if (!ec && canonical != m_dir.Path().string())
            ReplaceAll(text, canonical, "@TMP@");
        ReplaceAll(text, m_dir.Path().string(), "@TMP@");
        if (m_transcripts.empty())
            return text;
        static const std::regex number("\\b[0-9]+\\b");
        std::string out;
        auto last = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), number), end; it != end; ++it) {
            out.append(last, (*it)[0].first);
            const auto found = m_transcripts.find(std::atoll(it->str().c_str()));
            out += found != m_transcripts.end() ? "@ID:" + found->second + "@" : it->str();
            last = (*it)[0].second;
        }
        out.append(last, text.cend());
        return out;
    }

    // Transcript IDs are random: the stored ones are read back after the setup.
    void LearnTranscriptIDs()
    {
        if (!fs::exists(m_values.at("@CASE@")))
            return;
        const auto r = RunProgram(CliPath(), {"list", "--json", m_values.at("@CASE@")});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        for (const auto &t : nlohmann::json::parse(r.Out))
            m_transcripts[t["id"].get<long long>()] = t["name"].get<std::string>();
    }

    void Compare(const std::string &file, const std::string &actual)
    {
        const fs::path path = m_case / file;
        if (UpdateGolden()) {
            WriteFile(path.string(), actual);
            return;
        }
        ASSERT_TRUE(fs::exists(path)) << path << " is missing; LINTARA_UPDATE_GOLDEN=1 writes it";
        const std::string expected = ReadFile(path.string());
        EXPECT_TRUE(expected == actual) << GetParam() << "/" << file << " differs at "
                                        << FirstDifference(expected, actual);
    }

    TTempDir m_dir;
    fs::path m_case;
    std::map<std::string, std::string> m_values;
    std::map<long long, std::string> m_transcripts;
};

TEST_P(CliGolden, OutputMatchesTheExpectedFiles)
{
    if (fs::exists(m_case / "setup")) {
        for (const auto &run : SetupRuns(ReadFile((m_case / "setup").string()))) {
            const auto r = RunProgram(CliPath(), ExpandAll(run));
            ASSERT_EQ(r.ExitCode, 0) << "setup run " << run.front() << " failed: " << r.Err;
        }
        LearnTranscriptIDs();
    }
    const auto args = Lines(ReadFile((m_case / "args").string()));
    const auto r = RunProgram(CliPath(), ExpandAll(args));
    Compare("expected", Normalise(r.Out));
    Compare("expected-stderr", Normalise(r.Err));
    Compare("status", std::to_string(r.ExitCode) + "\n");
    const bool writesFile = std::any_of(args.begin(), args.end(),
                                        [](const std::string &a) { return a.find("@OUT@") != std::string::npos; });
    if (!writesFile)
        return;
    // Without an expected-file the run must leave nothing at @OUT@: a failed export writes no file.
    const bool wrote = fs::exists(m_values.at("@OUT@"));
    const fs::path expectedFile = m_case / "expected-file";
    if (UpdateGolden()) {
        if (wrote)
            Compare("expected-file", ReadFile(m_values.at("@OUT@")));
        else
            fs::remove(expectedFile);
    } else if (fs::exists(expectedFile)) {
        ASSERT_TRUE(wrote) << "the run wrote no file at @OUT@";
        Compare("expected-file", ReadFile(m_values.at("@OUT@")));
    } else {
        EXPECT_FALSE(wrote) << "the run wrote a file at @OUT@, but the case has no expected-file";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliGolden, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// A new import fixture needs its dry run here too.
TEST(CliGoldenCoverage, EveryImportFixtureHasADryRunCase)
{
    std::string allArgs;
    for (const auto &name : CaseNames()) {
        const std::string args = ReadFile((GoldenDir() / name / "args").string());
        if (args.find("--dry-run") != std::string::npos)
            allArgs += args + "\n";
    }
    const auto lines = Lines(allArgs);
    const fs::path root = FixturesDir();
    for (const auto &e : fs::recursive_directory_iterator(root / "import")) {
        if (!e.is_regular_file() || e.path().extension() != ".txt")
            continue;
        const std::string arg = "@FIXTURES@/" + fs::relative(e.path(), root).generic_string();
        EXPECT_NE(std::find(lines.begin(), lines.end(), arg), lines.end()) << "no dry-run golden case for " << arg;
    }
}

} // namespace
