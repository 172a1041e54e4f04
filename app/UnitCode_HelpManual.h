// The manual: HTML pages in the help folder and its contents file
// (contents.json: the contents tree and index keywords). Every window and
// command has an anchor named after it (`TForm_AdvancedSearch`,
// `Action_SearchNew`) on the page that describes it, so F1 and the Help menu
// find their places by name, and the build's check fails on a page that is
// missing, a link or picture that leads nowhere, or an anchor given twice.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lintara {

struct THelpContentsItem {
    std::string Title;
    std::string Target; // "Page.html" or "Page.html#anchor"
    std::vector<THelpContentsItem> Children;
};

struct THelpIndexEntry {
    std::string Keyword;
    std::string Target;
};

struct THelpSearchHit {
    std::string Page;
    std::string Title;
    int Count = 0; // occurrences of the words on the page
};

class THelpManual {
public:
    // Reads the contents file and every page of the folder; throws when the
    // contents file is missing or malformed, naming it.
    explicit THelpManual(std::string folder);

    const std::string &Folder() const { return m_folder; }
    const std::vector<THelpContentsItem> &Contents() const { return m_contents; }
    // The contents file's keywords and the pages' headings, sorted without regard to case.
    const std::vector<THelpIndexEntry> &Index() const { return m_index; }
    // File names of the pages, sorted.
    std::vector<std::string> Pages() const;
    // The page's title (from its <title>, without the manual's name); empty for no such page.
    std::string PageTitle(const std::string &page) const;
    // "Page.html#anchor" of the page that has the anchor; empty when none has.
    std::string TargetOf(const std::string &anchor) const;
    // The page exists, and so does the anchor on it when one is named.
    bool HasTarget(const std::string &target) const;
    // The pages that hold every word of the text (word starts, any case), most occurrences first.
    std::vector<THelpSearchHit> Search(const std::string &text) const;
    // What the build's check reports: contents and index entries, links and
    // pictures that lead nowhere, anchors given twice. Empty when the manual is whole.
    std::vector<std::string> Problems() const;

private:
    struct TPage {
        std::string Title;
        std::vector<std::string> Anchors;
        std::vector<std::string> Links;  // href values
        std::vector<std::string> Images; // src values
        std::vector<std::string> Words;  // the text's words, lower case
    };
    void ReadPage(const std::string &name);
    void ReadContents();

    std::string m_folder;
    std::map<std::string, TPage> m_pages;
    std::map<std::string, std::string> m_anchorPage; // anchor → page (the first)
    std::vector<std::string> m_duplicates;           // "Page.html#anchor" given again
    std::vector<THelpContentsItem> m_contents;
    std::vector<THelpIndexEntry> m_index;
};

// The text of an HTML fragment: tags dropped, the entities the pages use decoded.
std::string HtmlText(const std::string &html);

} // namespace lintara
