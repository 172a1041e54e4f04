// Real transcripts against their hand-checked keys (tests/fixtures/realworld):
// whether each file imports with the key's first page, page count and lines
// per page, and how many of its checked printed lines land under their printed
// page:line with their own text. Prints the table `make fidelity` shows; fails
// when the corpus scores below what it scored when the figures below were set.
#include "import/UnitCode_ImportRegister.h"
#include "platform/UnitCode_StringUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace lintara;
namespace fs = std::filesystem;

namespace {

// What the corpus scored last; raise them as the import gets better.
constexpr double kFilesRightFloor = 0.85;
constexpr double kLinesRightFloor = 0.91;

struct TKey {
    std::string File;
    std::map<std::string, std::string> Fields;
    int FirstPage = 0, PageCount = 0, LinesPerPage = 0;
    // printed page -> printed line -> text
    std::map<int, std::map<int, std::string>> Pages;
    std::string Error;
};

TKey ReadKey(const fs::path &keyPath)
{
    TKey key;
    key.File = keyPath.parent_path().filename().string() + "/" + keyPath.stem().string();
    std::ifstream in(keyPath, std::ios::binary);
    std::string line;
    int page = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("page ", 0) == 0 && line.find(':') == std::string::npos) {
            page = std::atoi(line.c_str() + 5);
            key.Pages[page];
            continue;
        }
        if (page == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos && line.find(' ') > colon)
                key.Fields[line.substr(0, colon)] = CollapseBlanks(line.substr(colon + 1));
            continue;
        }
        const std::string t = CollapseBlanks(line);
        if (t.empty())
            continue;
        const size_t space = t.find(' ');
        const int number = std::atoi(t.substr(0, space).c_str());
        if (number <= 0) {
            key.Error = "a line under page " + std::to_string(page) + " without its number: " + t;
            continue;
        }
        key.Pages[page][number] = space == std::string::npos ? std::string() : t.substr(space + 1);
    }
    key.FirstPage = std::atoi(key.Fields["first-page"].c_str());
    key.PageCount = std::atoi(key.Fields["page-count"].c_str());
    key.LinesPerPage = std::atoi(key.Fields["lines-per-page"].c_str());
    for (const char *field : {"origin", "source", "public-record", "kind"})
        if (key.Fields[field].empty())
            key.Error = std::string("no ") + field;
    if (key.FirstPage <= 0 || key.PageCount <= 0 || key.LinesPerPage <= 0)
        key.Error = "no first page, page count or lines per page";
    if (key.Pages.size() < 3)
        key.Error = "fewer than 3 checked pages";
    return key;
}

struct TScore {
    bool FirstPage = false, PageCount = false, LinesPerPage = false;
    int Lines = 0, LinesRight = 0;
    std::string Got;
    std::vector<std::string> Misses;
};

TScore Score(const fs::path &file, const TKey &key)
{
    TScore s;
    std::unique_ptr<TTranscriptImportText> importer;
    try {
        importer = CreateImporter(file.string());
        importer->Execute();
    } catch (const std::exception &e) {
        s.Got = std::string("refused: ") + e.what();
        for (const auto &[page, lines] : key.Pages)
            s.Lines += static_cast<int>(lines.size());
        return s;
    }
    const TTranscriptData &d = importer->Data();
    s.FirstPage = d.PageCount() > 0 && d.FirstPageNum() == key.FirstPage;
    s.PageCount = d.PageCount() == key.PageCount;
    s.LinesPerPage = d.LinesPerPage == key.LinesPerPage;
    s.Got = std::string(importer->ClassName()) + " first " + std::to_string(d.PageCount() ? d.FirstPageNum() : 0) +
            " pages " + std::to_string(d.PageCount()) + " lpp " + std::to_string(d.LinesPerPage);
    for (const auto &[page, lines] : key.Pages) {
        std::map<int, std::string> got;
        const int index = d.PageIndexOfPageNum(page);
        if (index >= 0 && d.PageNumOfPage(index) == page)
            for (int l = d.FirstLineOfPage(index); l <= d.LastLineOfPage(index); ++l) {
                const std::string n = d.LineNumText(l);
                if (!n.empty())
                    got[std::atoi(n.c_str())] = CollapseBlanks(d.LineText(l));
            }
        for (const auto &[number, text] : lines) {
            ++s.Lines;
            auto it = got.find(number);
            if (it != got.end() && it->second == text) {
                ++s.LinesRight;
            } else if (s.Misses.size() < 5) {
                s.Misses.push_back(std::to_string(page) + ":" + std::to_string(number) + " want \"" + text +
                                   "\" got \"" + (it == got.end() ? std::string("(none)") : it->second) + "\"");
            }
        }
    }
    return s;
}

} // namespace

TEST(ImportFidelity, RealTranscriptsImportWithTheirPrintedPageAndLine)
{
    const fs::path root = fs::path(LINTARA_SOURCE_DIR) / "tests/fixtures/realworld";
    std::vector<fs::path> keys;
    for (const auto &entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".key")
            keys.push_back(entry.path());
    std::sort(keys.begin(), keys.end());
    if (keys.empty())
        GTEST_SKIP() << "no real-world transcripts under " << root;
    const bool verbose = std::getenv("LINTARA_FIDELITY_VERBOSE") != nullptr;
    int files = 0, filesRight = 0, lines = 0, linesRight = 0;
    std::set<std::string> origins;
    std::printf("%-70s %5s %5s %4s %9s  %s\n", "file", "first", "pages", "lpp", "lines", "import");
    for (const fs::path &keyPath : keys) {
        const TKey key = ReadKey(keyPath);
        EXPECT_TRUE(key.Error.empty()) << keyPath << ": " << key.Error;
        fs::path file = keyPath;
        file.replace_extension();
        ASSERT_TRUE(fs::exists(file)) << file << " has a key but is not there";
        origins.insert(keyPath.parent_path().filename().string());
        const TScore s = Score(file, key);
        ++files;
        const bool right = s.FirstPage && s.PageCount && s.LinesPerPage;
        filesRight += right ? 1 : 0;
        lines += s.Lines;
        linesRight += s.LinesRight;
        std::printf("%-70s %5s %5s %4s %4d/%-4d  %s\n", key.File.c_str(), s.FirstPage ? "ok" : "WRONG",
                    s.PageCount ? "ok" : "WRONG", s.LinesPerPage ? "ok" : "WRONG", s.LinesRight, s.Lines,
                    s.Got.c_str());
        if (verbose)
            for (const std::string &miss : s.Misses)
                std::printf("    %s\n", miss.c_str());
    }
    const double filesScore = files ? double(filesRight) / files : 0;
    const double linesScore = lines ? double(linesRight) / lines : 0;
    std::printf("files right: %d/%d (%.1f %%), checked lines right: %d/%d (%.1f %%), origins: %zu\n", filesRight, files,
                100 * filesScore, linesRight, lines, 100 * linesScore, origins.size());
    std::fflush(stdout);
    EXPECT_GE(filesScore, kFilesRightFloor);
    EXPECT_GE(linesScore, kLinesRightFloor);
}
