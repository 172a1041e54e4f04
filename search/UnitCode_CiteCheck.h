// Checking the transcript citations of a brief: every page:line cite in its
// text ("Smith Dep. 45:3-12", "(Tr. 12:4-13)", "Hr'g Tr. 7:22–8:3", "Smith
// 45:3-7", "Id. at 46:1", several in one parenthesis) is matched to a
// transcript of the case by its name or an alias the user keeps in the case,
// its lines are checked to exist, and text the brief quotes before the cite is
// looked for at the cited lines and, when it is not there, in the whole
// transcript.
#pragma once

#include "search/UnitCode_Citation.h"

#include <functional>
#include <string>
#include <vector>

namespace lintara {

class TDataModule_Lintara;

struct TBriefCite {
    std::string Text;        // as the brief writes it
    std::string Designation; // "Smith Dep.", "Tr.", "Hr'g Tr.", "Smith"; the cite before's for "Id."
    size_t Offset = 0;       // in the brief's text
    TCiteSpan Span;
    // The passages it quotes: before the cite in its paragraph, and in a
    // parenthetical after it; each is checked on its own.
    std::vector<std::string> Quotes;
    std::string Quote; // the quotes joined by " ... "; empty when none
    bool IsId = false;
    // It follows the cite before in one string of cites ("Smith Dep. 4:5;
    // Jones Dep. 6:7"): a quote before the string goes to whichever of them
    // holds it.
    bool InString = false;
    size_t QuotesBeforeIt = 0; // how many of Quotes stand before the cite
};

// Accepts or refuses a bare name ("Smith" in "Smith 45:3-7"), which without a
// "Dep." or "Tr." might be any capitalised word before a time of day.
using TNameAccepter = std::function<bool(const std::string &name)>;
// isAlias accepts a designation the user named a transcript by ("R.", "JA"),
// which then cites as "Dep." and "Tr." do.
std::vector<TBriefCite> FindCites(const std::string &brief, const TNameAccepter &acceptBareName,
                                  const TNameAccepter &isAlias = {});

// Where the quoted words are in a transcript's lines; false when they are not
// there. Case, punctuation, line breaks and a word hyphenated at a line end do
// not count; an ellipsis or a bracketed insertion stands for any words.
class TQuoteFinder {
public:
    explicit TQuoteFinder(const std::vector<std::string> &lines);
    bool Find(const std::string &quote, int firstLine, int lastLine, int &foundFirst, int &foundLast) const;

private:
    std::vector<std::string> m_words;
    std::vector<int> m_lineOfWord;
    std::vector<int> m_firstWordOfLine;
};

enum class TCiteStatus { Ok, LinesOutOfRange, QuoteElsewhere, QuoteNotFound, NoTranscript };

struct TCiteResult {
    TBriefCite Cite;
    TCiteStatus Status = TCiteStatus::NoTranscript;
    int TranscriptID = 0;
    std::string TranscriptName;
    TCiteSpan FoundAt; // QuoteElsewhere: where the quote is
    // "OK", "lines out of range", "quote not at the cited lines — found at
    // 47:3-9", "quote not found" or "no transcript matches".
    std::string Message() const;
};
const char *CiteStatusName(TCiteStatus status);

// The user's names for transcripts ("Smith Dep." → a transcript), kept in the case.
struct TCiteAlias {
    std::string Alias;
    int TranscriptID = 0;
};
std::vector<TCiteAlias> ReadCiteAliases(TDataModule_Lintara &dm);
void SetCiteAlias(TDataModule_Lintara &dm, const std::string &alias, int transcriptID);
void DeleteCiteAlias(TDataModule_Lintara &dm, const std::string &alias);

// Every cite of the brief's text with its result, in the order of the text.
std::vector<TCiteResult> CheckBriefCites(TDataModule_Lintara &dm, const std::string &brief);

} // namespace lintara
