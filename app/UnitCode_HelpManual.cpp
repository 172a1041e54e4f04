/*
 * Loads a help folder into memory and answers questions about it. The constructor first reads
 * every .html file of the folder through ReadPage. ReadPage records each page's title, anchors,
 * links, pictures and words, and adds its h2 and h3 headings to the index. ReadContents then adds
 * the contents tree and the contents file's keywords and sorts the index. Afterwards the queries
 * only read these maps: HasTarget resolves "Page.html#anchor", Search matches word starts against
 * each page's words, and Problems checks contents, index, links and pictures through HasTarget and
 * the file system.
 */
#include "app/UnitCode_HelpManual.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>

namespace lintara {

namespace {

const char *kContentsFile = "contents.json";
const char *kTitleSuffix = " - Lintara 2 Help";
// The read limit passed to ReadRegularFile for each page and for the contents file: 4 << 20, that
// is 4 MiB.
constexpr uint64_t kMaxPageBytes = 4u << 20;

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Words: runs of letters and digits; bytes past ASCII (UTF-8) count as letters.
std::vector<std::string> WordsOf(const std::string &text)
{
    // Example: "Can't open Case-2" gives can, t, open, case, 2. A word ends at any other byte, and
    // also at the end of the text.
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || u >= 0x80) {
            word += static_cast<char>(std::tolower(u));
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(std::move(word));
    return words;
}

std::string PageOf(const std::string &target)
{
    return target.substr(0, target.find('#'));
}

std::vector<std::string> AttributeValues(const std::string &html, const std::regex &re)
{
    std::vector<std::string> values;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), re); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1].str());
    return values;
}

// A link inside the manual: no scheme, no mail address.
bool IsLocalLink(const std::string &href)
{
    // Any colon counts as a scheme, so Problems skips http:, mailto: and similar links.
    return href.find(':') == std::string::npos;
}

void ReplaceAllIn(std::string &s, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement is not searched again for the
    // same entity.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// Every run of white space one blank, none at either end.
std::string SingleSpaced(const std::string &s)
{
    std::string out;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

} // namespace

std::string HtmlText(const std::string &html)
{
    static const std::pair<const char *, const char *> kEntities[] = {
        {"&amp;", "&"},         {"&lt;", "<"},         {"&gt;", ">"},         {"&quot;", "\""},
        {"&#39;", "'"},         {"&nbsp;", " "},       {"&rarr;", "\u2192"},  {"&larr;", "\u2190"},
        {"&hellip;", "\u2026"}, {"&ldquo;", "\u201C"}, {"&rdquo;", "\u201D"}, {"&lsquo;", "\u2018"},
        {"&rsquo;", "\u2019"},  {"&times;", "\u00D7"}, {"&ndash;", "\u2013"}, {"&mdash;", "\u2014"}};
    std::string text;
    text.reserve(html.size());
    bool inTag = false;
    for (char c : html) {
        if (inTag) {
            // Each tag becomes one blank, so "a<br>b" gives "a b" rather than "ab", and
            // SingleSpaced folds the blanks later. A '<' that is never closed drops the rest of
            // the fragment.
            if (c == '>') {
                inTag = false;
                text += ' ';
            }
        } else if (c == '<') {
            inTag = true;
        } else {
            text += c;
        }
    }
    // Entities are decoded after the tags are gone, in the table's order, each one over the whole
    // text.
    for (const auto &[entity, replacement] : kEntities)
        ReplaceAllIn(text, entity, replacement);
    return SingleSpaced(text);
}

THelpManual::THelpManual(std::string folder) : m_folder(std::move(folder))
{
    // The folder gets a trailing slash because pages and the contents file are named by joining
    // strings onto it.
    if (!m_folder.empty() && m_folder.back() != '/')
        m_folder += '/';
    // With the error code, a missing or unreadable folder simply gives no pages, and ReadContents
    // then throws for the missing contents file.
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".html")
            ReadPage(entry.path().filename().string());
    ReadContents();
}

void THelpManual::ReadPage(const std::string &name)
{
    static const std::regex title("<title>([^<]*)</title>", std::regex::icase);
    static const std::regex anchor("<a\\s[^>]*name=\"([^\"]+)\"", std::regex::icase);
    static const std::regex href("href=\"([^\"]+)\"", std::regex::icase);
    static const std::regex src("src=\"([^\"]+)\"", std::regex::icase);
    static const std::regex heading("<h([1-3])[^>]*>(.*?)</h\\1>", std::regex::icase);
    static const std::regex headingAnchor("name=\"([^\"]+)\"", std::regex::icase);

    const std::string html = ReadRegularFile(m_folder + name, kMaxPageBytes);
    TPage page;
    std::smatch m;
    if (std::regex_search(html, m, title)) {
        page.Title = HtmlText(m[1].str());
        // For example, "Options - Lintara 2 Help" becomes "Options".
        if (EndsWith(page.Title, kTitleSuffix))
            page.Title.resize(page.Title.size() - std::string(kTitleSuffix).size());
    }
    page.Anchors = AttributeValues(html, anchor);
    page.Links = AttributeValues(html, href);
    page.Images = AttributeValues(html, src);
    // Words are taken from <body> onward, so Search does not count the title's text; a page
    // without <body> is read whole.
    const size_t body = html.find("<body");
    page.Words = WordsOf(HtmlText(body == std::string::npos ? html : html.substr(body)));
    // The first page read keeps an anchor. When a later page uses the same anchor, it is recorded
    // as "Page.html#anchor" for Problems, and directory order decides which page comes first.
    for (const std::string &a : page.Anchors)
        if (!m_anchorPage.emplace(a, name).second)
            m_duplicates.push_back(name + "#" + a);
    // Headings are index entries: at their anchor, or at the page.
    for (auto it = std::sregex_iterator(html.begin(), html.end(), heading); it != std::sregex_iterator(); ++it) {
        const std::string inner = (*it)[2].str();
        std::string target = name;
        std::smatch a;
        // The heading's target gets the first name="..." inside the heading, or else the bare
        // page.
        if (std::regex_search(inner, a, headingAnchor))
            target += "#" + a[1].str();
        const std::string keyword = Trim(HtmlText(inner));
        // Headings at level 1 and empty headings are not indexed.
        if (!keyword.empty() && (*it)[1].str() != "1")
            m_index.push_back({keyword, target});
    }
    m_pages.emplace(name, std::move(page));
}

void THelpManual::ReadContents()
{
    const std::string file = m_folder + kContentsFile;
    if (!FileExists(file))
        throw Exception("The contents of the help are missing: \"" + file + "\" does not exist.");
    nlohmann::json doc;
    try {
        // Both a missing file and a JSON parse error become an Exception naming the file, which
        // the constructor passes on.
        doc = nlohmann::json::parse(ReadRegularFile(file, kMaxPageBytes));
    } catch (const nlohmann::json::exception &e) {
        throw Exception("The contents of the help in \"" + file + "\" cannot be read: " + e.what());
    }
    // std::function lets the lambda call itself for each "children" list. Anything that is not an
    // array gives no items, and a missing title or target stays empty.
    std::function<std::vector<THelpContentsItem>(const nlohmann::json &)> items = [&](const nlohmann::json &list) {
        std::vector<THelpContentsItem> result;
        if (!list.is_array())
            return result;
        for (const auto &j : list) {
            THelpContentsItem item;
            item.Title = j.value("title", std::string());
            item.Target = j.value("target", std::string());
            if (j.contains("children"))
                item.Children = items(j["children"]);
            result.push_back(std::move(item));
        }
        return result;
    };
    // A document without "contents" gives an empty tree, and only index entries whose value is a
    // string are kept.
    m_contents = items(doc.value("contents", nlohmann::json::array()));
    if (doc.contains("index") && doc["index"].is_object())
        for (const auto &[keyword, target] : doc["index"].items())
            if (target.is_string())
                m_index.push_back({keyword, target.get<std::string>()});
    // ReadPage added the headings before these keywords, and the stable sort keeps that order
    // among keywords that are equal ignoring case.
    std::stable_sort(m_index.begin(), m_index.end(), [](const THelpIndexEntry &a, const THelpIndexEntry &b) {
        return Lower(a.Keyword) < Lower(b.Keyword);
    });
}

std::vector<std::string> THelpManual::Pages() const
{
    // m_pages is a std::map, so the names come out sorted.
    std::vector<std::string> names;
    for (const auto &[name, page] : m_pages)
        names.push_back(name);
    return names;
}

std::string THelpManual::PageTitle(const std::string &page) const
{
    auto it = m_pages.find(page);
    return it == m_pages.end() ? std::string() : it->second.Title;
}

std::string THelpManual::TargetOf(const std::string &anchor) const
{
    auto it = m_anchorPage.find(anchor);
    // For example, if Options.html holds anchor Dlg, TargetOf("Dlg") gives "Options.html#Dlg".
    return it == m_anchorPage.end() ? std::string() : it->second + "#" + anchor;
}

bool THelpManual::HasTarget(const std::string &target) const
{
    auto it = m_pages.find(PageOf(target));
    if (it == m_pages.end())
        return false;
    // "Page.html#" names an empty anchor, which the anchor pattern never records, so the result is
    // false.
    const size_t hash = target.find('#');
    if (hash == std::string::npos)
        return true;
    const auto &anchors = it->second.Anchors;
    return std::find(anchors.begin(), anchors.end(), target.substr(hash + 1)) != anchors.end();
}

std::vector<THelpSearchHit> THelpManual::Search(const std::string &text) const
{
    const std::vector<std::string> wanted = WordsOf(text);
    std::vector<THelpSearchHit> hits;
    if (wanted.empty())
        return hits;
    for (const auto &[name, page] : m_pages) {
        int total = 0;
        bool all = true;
        // Each wanted word must be the start of at least one page word, and the first wanted word
        // with no match drops the page. For example, "sea opt" on a page with search, searches and
        // options counts 2 + 1 = 3.
        for (const std::string &w : wanted) {
            const auto n = std::count_if(page.Words.begin(), page.Words.end(),
                                         [&w](const std::string &word) { return StartsWith(word, w); });
            if (n == 0) {
                all = false;
                break;
            }
            total += static_cast<int>(n);
        }
        if (all)
            hits.push_back({name, page.Title, total});
    }
    // The sort is stable, so pages with equal counts keep their name order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const THelpSearchHit &a, const THelpSearchHit &b) { return a.Count > b.Count; });
    return hits;
}

std::vector<std::string> THelpManual::Problems() const
{
    std::vector<std::string> problems;
    // The report lists duplicate anchors first, then contents entries, then index entries, then
    // for each page its title, links and pictures.
    for (const std::string &d : m_duplicates)
        problems.push_back(d + ": the anchor is given twice");
    std::function<void(const std::vector<THelpContentsItem> &)> walk = [&](const std::vector<THelpContentsItem> &list) {
        for (const THelpContentsItem &item : list) {
            if (!HasTarget(item.Target))
                problems.push_back(std::string(kContentsFile) + ": \"" + item.Title + "\" leads to \"" + item.Target +
                                   "\", which does not exist");
            walk(item.Children);
        }
    };
    walk(m_contents);
    for (const THelpIndexEntry &e : m_index)
        if (!HasTarget(e.Target))
            problems.push_back("index: \"" + e.Keyword + "\" leads to \"" + e.Target + "\", which does not exist");
    for (const auto &[name, page] : m_pages) {
        if (page.Title.empty())
            problems.push_back(name + ": the page has no title");
        for (const std::string &link : page.Links) {
            if (!IsLocalLink(link))
                continue;
            // A bare "#anchor" is resolved on the page that holds it.
            const std::string target = link[0] == '#' ? name + link : link;
            if (!HasTarget(target))
                problems.push_back(name + ": the link \"" + link + "\" leads nowhere");
        }
        // Pictures are checked on disk relative to the folder, not among the pages.
        for (const std::string &image : page.Images)
            if (!FileExists(m_folder + image))
                problems.push_back(name + ": the picture \"" + image + "\" is missing");
    }
    return problems;
}

} // namespace lintara
