/*
 * Formats transcript citations the way a brief writes them. CiteSpanText turns a span into "47",
 * "47-48", "47:3", "47:3-9" or "47:20-48:2". CiteNameOf picks the cite name: a non-blank alias,
 * else the witness's surname plus " Dep." when the name contains a deposition word, else the
 * trimmed name. TranscriptCiteName looks up the alias in ReadCiteAliases, and FactCitation adds a
 * bracketed source link to the citation, which HasSourceLinkTo later searches for.
 */
#include "search/UnitCode_Citation.h"

#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_CiteCheck.h"

#include <cctype>
#include <vector>

namespace lintara {

namespace {

// The word's letters, lower case: "Deposition," is "deposition".
std::string Letters(const std::string &word)
{
    std::string out;
    for (char c : word)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool IsDepositionWord(const std::string &word)
{
    const std::string w = Letters(word);
    return w == "deposition" || w == "depo" || w == "dep";
}

// Where the witness's name ends: a date or number, a dash, a volume, a parenthesis.
bool EndsWitnessName(const std::string &word)
{
    const std::string w = Letters(word);
    return w.empty() || std::isdigit(static_cast<unsigned char>(word.front())) || word.front() == '(' || w == "vol" ||
           w == "volume";
}

std::string WithoutTrailingPunctuation(std::string word)
{
    while (!word.empty() && (word.back() == ',' || word.back() == ';' || word.back() == ':'))
        word.pop_back();
    return word;
}

std::string WitnessSurname(const std::string &name)
{
    const std::vector<std::string> words = SplitString(name, ' ');
    size_t dep = 0;
    // Without a "deposition", "depo" or "dep" word, no surname is taken and CiteNameOf uses the
    // whole name.
    while (dep < words.size() && !IsDepositionWord(words[dep]))
        ++dep;
    if (dep == words.size())
        return {};
    // "Surname, Given - Deposition": the part before the first comma.
    const size_t comma = name.find(',');
    // before is the character offset of the deposition word. "Castellane, Owen - Deposition" gives
    // 11+5+2 = 18, and since the comma at 10 comes earlier, the result is "Castellane".
    size_t before = 0;
    for (size_t i = 0; i < dep; ++i)
        before += words[i].size() + 1;
    if (comma != std::string::npos && comma < before)
        return Trim(name.substr(0, comma));
    // "Deposition of Given Surname, Vol. 2": the last word of the name after "of".
    if (dep + 1 < words.size() && Letters(words[dep + 1]) == "of") {
        std::string last;
        // "Deposition of Owen Castellane, Vol. 2" takes "Owen" and then "Castellane,", stops at
        // its comma and returns "Castellane".
        for (size_t i = dep + 2; i < words.size() && !EndsWitnessName(words[i]); ++i) {
            last = WithoutTrailingPunctuation(words[i]);
            if (words[i].back() == ',')
                break;
        }
        return last;
    }
    // "Given Surname Deposition".
    for (size_t i = dep; i-- > 0;)
        if (!EndsWitnessName(words[i]))
            return WithoutTrailingPunctuation(words[i]);
    return {};
}

} // namespace

std::string CiteSpanText(const TCiteSpan &s)
{
    if (s.LineStart == 0)
        return s.PageStart == s.PageEnd ? FormatStr("%d", s.PageStart) : FormatStr("%d-%d", s.PageStart, s.PageEnd);
    if (s.PageStart == s.PageEnd && s.LineStart == s.LineEnd)
        return FormatStr("%d:%d", s.PageStart, s.LineStart);
    if (s.PageStart == s.PageEnd)
        return FormatStr("%d:%d-%d", s.PageStart, s.LineStart, s.LineEnd);
    return FormatStr("%d:%d-%d:%d", s.PageStart, s.LineStart, s.PageEnd, s.LineEnd);
}

std::string CiteNameOf(const std::string &transcriptName, const std::string &alias)
{
    // An alias that is only blanks counts as no alias.
    if (std::string a = Trim(alias); !a.empty())
        return a;
    const std::string name = Trim(transcriptName);
    const std::string surname = WitnessSurname(name);
    return surname.empty() ? name : surname + " Dep.";
}

std::string TranscriptCitation(const std::string &citeName, const TCiteSpan &span)
{
    return citeName + " " + CiteSpanText(span);
}

std::string TranscriptCiteName(TDataModule_Lintara &dm, int transcriptID, const std::string &transcriptName)
{
    // The first matching alias in the order ReadCiteAliases returns them (ordered by Alias) wins.
    for (const TCiteAlias &a : ReadCiteAliases(dm))
        if (a.TranscriptID == transcriptID)
            return CiteNameOf(transcriptName, a.Alias);
    return CiteNameOf(transcriptName);
}

std::string SourceCiteName(TDataModule_Lintara &dm, const TTranscriptData &data)
{
    return TranscriptCiteName(dm, data.TranscriptID(), data.Name());
}

std::string SourceCitation(const std::string &citeName, const TPageLineRange &r)
{
    return TranscriptCitation(citeName, {r.PageStart, r.LineStart, r.PageEnd, r.LineEnd});
}

std::string FactCitation(const std::string &citeName, const TPageLineRange &range)
{
    return SourceCitation(citeName, range) + FormatStr(" [%s %s]", "%LF%", PageLineCitation(range).c_str());
}

bool HasSourceLinkTo(const std::string &source, int transcriptID)
{
    // The trailing space keeps transcript 12 from matching "[id=123 ".
    return source.find(FormatStr("[id=%d ", transcriptID)) != std::string::npos;
}

} // namespace lintara
