#include "search/UnitCode_CiteCheck.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace lintara {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAlnumByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || IsDigit(c) || u >= 0x80;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string s)
{
    for (char &c : s)
        c = Lower(c);
    return s;
}

// The character at text[i] as a keyboard types it ("" for a soft hyphen), and its length in bytes.
std::u32string FoldedAt(const std::string &text, size_t i, size_t &length)
{
    size_t next = i;
    const char32_t c = NextCodePoint(text, next);
    length = next - i;
    std::u32string_view folded;
    return FoldTypographicChar(c, folded) ? std::u32string(folded) : std::u32string(1, c);
}

// The length of a dash at text[i] (hyphen, en dash, em dash, minus), 0 when none.
size_t DashAt(const std::string &text, size_t i)
{
    if (i >= text.size())
        return 0;
    size_t length = 0;
    return FoldedAt(text, i, length) == U"-" ? length : 0;
}

// Past the blanks at text[i], no-break, thin and zero-width spaces included.
size_t SkipBlanks(const std::string &text, size_t i)
{
    while (i < text.size()) {
        size_t length = 0;
        const std::u32string c = FoldedAt(text, i, length);
        if (!c.empty() && c != U" ")
            break;
        i += length;
    }
    return i;
}

// Past blanks and line breaks: a cite may be wrapped ("Id.⏎at 4:5").
size_t SkipWhite(const std::string &text, size_t i)
{
    for (;;) {
        const size_t j = SkipBlanks(text, i);
        if (j < text.size() && (text[j] == '\n' || text[j] == '\r' || text[j] == '\t'))
            i = j + 1;
        else
            return j;
    }
}

bool ReadNumber(const std::string &text, size_t &i, int &value)
{
    size_t j = i;
    long v = 0;
    while (j < text.size() && IsDigit(text[j]) && j - i < 6)
        v = v * 10 + (text[j++] - '0');
    if (j == i || (j < text.size() && IsDigit(text[j])))
        return false;
    value = static_cast<int>(v);
    i = j;
    return true;
}

// The character that ends at text[end] (end > 0), folded, and where it starts;
// a byte that ends no whole character stands for itself.
std::u32string FoldedBefore(const std::string &text, size_t end, size_t &start)
{
    start = end - 1;
    // A character is at most four bytes: a longer run of continuation bytes is no character.
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    size_t length = 0;
    std::u32string c = FoldedAt(text, start, length);
    if (start + length == end)
        return c;
    start = end - 1;
    return std::u32string(1, static_cast<unsigned char>(text[start]));
}

// Whether a folded character belongs to a word: a no-break space or a zero-width one does not.
bool IsWordFolded(const std::u32string &c)
{
    return !c.empty() && (c.size() != 1 || c[0] >= 0x80 || IsAlnumByte(static_cast<char>(c[0])));
}

// Whether a word character ends at text[end].
bool AlnumBefore(const std::string &text, size_t end)
{
    size_t start = 0;
    return end > 0 && IsWordFolded(FoldedBefore(text, end, start));
}

// Back over white space, typographic spaces and zero-width characters included.
size_t SkipSpacesBack(const std::string &text, size_t end)
{
    while (end > 0) {
        size_t start = 0;
        const std::u32string c = FoldedBefore(text, end, start);
        if (!(c.empty() || c == U" " || c == U"\t" || c == U"\n" || c == U"\r"))
            break;
        end = start;
    }
    return end;
}

bool EndsWithWord(const std::string &text, size_t end, const std::string &word)
{
    if (end < word.size() || text.compare(end - word.size(), word.size(), word) != 0)
        return false;
    return !AlnumBefore(text, end - word.size());
}

// The capitalised word that ends at end ("Smith", "O'Neil"); empty when none.
std::string CapitalisedWordBefore(const std::string &text, size_t end, size_t &start)
{
    size_t i = end;
    while (i > 0) {
        size_t before = 0;
        const std::u32string c = FoldedBefore(text, i, before);
        if (!IsWordFolded(c) && c != U"'" && c != U"-")
            break;
        i = before;
    }
    if (i == end || !(text[i] >= 'A' && text[i] <= 'Z'))
        return {};
    start = i;
    return text.substr(i, end - i);
}

struct TQuoteSpan {
    size_t Begin, End; // the quoted text, without its marks
};

// The double-quoted passages of text[from, to): straight quotes pair up in
// order, curly ones open and close.
std::vector<TQuoteSpan> QuotesIn(const std::string &text, size_t from, size_t to)
{
    std::vector<TQuoteSpan> spans;
    size_t open = std::string::npos;
    for (size_t i = from; i < to; ++i) {
        if (text.compare(i, 3, "\xE2\x80\x9C") == 0 || text.compare(i, 3, "\xE2\x80\x9E") == 0) {
            open = i + 3;
            i += 2;
        } else if (text.compare(i, 3, "\xE2\x80\x9D") == 0) {
            if (open != std::string::npos)
                spans.push_back({open, i});
            open = std::string::npos;
            i += 2;
        } else if (text[i] == '"') {
            if (open == std::string::npos) {
                open = i + 1;
            } else {
                spans.push_back({open, i});
                open = std::string::npos;
            }
        }
    }
    return spans;
}

// The words of a quote in fragments that must appear in order, each word after
// word; an ellipsis or a bracketed insertion that stands alone ends a fragment.
// Brackets attached to a word ("[t]he") only alter it, and are dropped.
// Typographic characters fold as in the transcript's lines.
std::vector<std::vector<std::string>> QuoteFragments(const std::string &typeset)
{
    const std::string quote = FoldTypographic(typeset);
    std::vector<std::vector<std::string>> fragments(1);
    std::string word;
    auto endWord = [&] {
        if (!word.empty())
            fragments.back().push_back(word);
        word.clear();
    };
    auto breakFragment = [&] {
        endWord();
        if (!fragments.back().empty())
            fragments.emplace_back();
    };
    for (size_t i = 0; i < quote.size(); ++i) {
        const char c = quote[i];
        if (quote.compare(i, 3, "...") == 0 || quote.compare(i, 5, ". . .") == 0) {
            breakFragment();
            i += quote.compare(i, 5, ". . .") == 0 ? 4 : 2;
            continue;
        }
        if (c == '[') {
            const size_t close = quote.find(']', i);
            if (close == std::string::npos)
                continue;
            const bool attached =
                (i > 0 && IsAlnumByte(quote[i - 1])) || (close + 1 < quote.size() && IsAlnumByte(quote[close + 1]));
            if (attached) {
                for (size_t k = i + 1; k < close; ++k)
                    if (IsAlnumByte(quote[k]))
                        word += Lower(quote[k]);
            } else {
                breakFragment();
            }
            i = close;
            continue;
        }
        if (IsAlnumByte(c))
            word += Lower(c);
        else
            endWord();
    }
    endWord();
    if (fragments.back().empty())
        fragments.pop_back();
    return fragments;
}

// ---- The name before a page:line, read backwards ----

bool IsHeadChar(const std::u32string &c)
{
    return IsWordFolded(c) || c == U"'" || c == U"." || c == U"-";
}

struct THeadToken {
    size_t Begin = 0, End = 0;
    std::string Folded; // "Hr’g" as "Hr'g"
};

// The word, abbreviation or number that ends at end; false when a blank or
// a punctuation mark ends there.
bool HeadTokenBefore(const std::string &text, size_t end, THeadToken &token)
{
    size_t i = end;
    while (i > 0) {
        size_t before = 0;
        if (!IsHeadChar(FoldedBefore(text, i, before)))
            break;
        i = before;
        if (end - i > 64)
            return false; // no word of a name is this long
    }
    if (i == end)
        return false;
    token = {i, end, FoldTypographic(text.substr(i, end - i))};
    return true;
}

bool IsOneOf(const std::string &word, std::initializer_list<const char *> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char *w) { return word == w; });
}

// A word that says the cite is of a transcript: "Dep.", "Tr.", "Deposition".
bool IsTranscriptTitle(const std::string &folded)
{
    // With the reporters' records of state practice: "RP 45" (a verbatim report
    // of proceedings), "3 RT 512:4", "4 RR 45:3", "N.T. 45:3", "(T. 45)".
    return IsOneOf(folded, {"Dep.", "Dep", "Depo.", "Depo", "Deposition", "Tr.", "Tr", "Trans.", "Transcript", "RP",
                            "VRP", "RT", "RR", "N.T.", "NT", "T.", "H.T.", "S.T."});
}

// Where a name ends before ", supra," or a date set off by commas: "Smith
// Dep., supra, at 45", "N.T., 5/6/21, at 45". npos when neither is there.
size_t NameEndBeforeCommas(const std::string &text, size_t before)
{
    bool skipped = false;
    for (int chunks = 0; chunks < 3 && before > 0 && text[before - 1] == ','; ++chunks) {
        size_t p = SkipSpacesBack(text, before - 1);
        if (EndsWithWord(text, p, "supra")) {
            p -= 5;
        } else {
            size_t start = p;
            bool slash = false;
            while (start > 0 && (IsDigit(text[start - 1]) || text[start - 1] == '/' || text[start - 1] == '-')) {
                slash = slash || text[start - 1] == '/';
                --start;
            }
            if (start == p || (!slash && p - start != 4) || (start > 0 && IsAlnumByte(text[start - 1])))
                return skipped ? SkipSpacesBack(text, before - 1) : std::string::npos;
            p = start;
        }
        skipped = true;
        before = SkipSpacesBack(text, p);
    }
    if (!skipped)
        return std::string::npos;
    return before > 0 && text[before - 1] == ',' ? SkipSpacesBack(text, before - 1) : std::string::npos;
}

// Words that join a name's parts: "Tr. of Oral Arg.", "Mot. to Dismiss Hr'g Tr.".
bool IsNameConnector(const std::string &folded)
{
    return IsOneOf(folded, {"of", "to", "for", "on", "in", "re", "the"});
}

// Signals and sentence words that come before a cite and are no part of its name.
bool IsCiteSignal(const std::string &folded)
{
    return IsOneOf(folded,
                   {"See", "Cf.", "Cf", "E.g.", "Accord", "But", "Compare", "Contra", "Id.", "Id",   "Ibid.", "Also",
                    "The", "In",  "At", "And",  "As",     "By",  "From",    "To",     "On",  "With", "Under"});
}

// "Vol. 5", "Day 2": the words a number of a name follows.
bool IsNumberLabel(const std::string &folded)
{
    return IsOneOf(folded, {"Vol.", "Vol", "Volume", "Day", "No.", "Part", "Pt.", "Session", "Sess."});
}

bool IsAllDigits(const std::string &s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// A capitalised word ending in a period that cannot be an abbreviation: the
// end of the sentence before ("… signed by Maxwell. Tr. 4:5").
bool EndsSentenceBefore(const std::string &text, const THeadToken &token)
{
    if (token.Folded.size() < 2 || token.Folded.back() != '.' || token.Folded.find('.') + 1 != token.Folded.size())
        return false;
    size_t letters = 0;
    for (char c : token.Folded)
        letters += IsAlnumByte(c) ? 1 : 0;
    if (letters > 7)
        return true;
    // Two blanks after the period: a line break may be a wrapped line's.
    return SkipBlanks(text, token.End) >= token.End + 2;
}

// The transcript's name that ends at end, as the brief writes it ("Oral Arg.
// Tr.", "Prelim. Inj. Hr’g Tr.", "Tr. of Oral Arg.", "Dep. of Jane Doe",
// "Trial Tr. Vol. 5"): the words, abbreviations and connectors back to a
// signal, a punctuation mark or an ordinary word, holding a "Dep." or "Tr.".
// Empty when there is none; start is where it begins, last its last word.
std::string TitledDesignation(const std::string &text, size_t end, size_t &start, std::string &last)
{
    std::vector<THeadToken> tokens; // last first
    size_t at = end;
    // A parenthetical between the name and the page: "Hr’g Tr. (Mar. 3, 2020)
    // at 4:5", "Trial Tr. (Day 2) 45:3", "Smith Dep. (Ex. 12) at 45:3".
    std::string parenthetical;
    if (at > 0 && text[at - 1] == ')') {
        const size_t open = text.rfind('(', at - 1);
        if (open == std::string::npos || at - open > 60)
            return {};
        parenthetical = text.substr(open, at - open);
        if (parenthetical.find('\n') != std::string::npos || parenthetical.find(':') != std::string::npos)
            return {};
        at = SkipSpacesBack(text, open);
        if (at == open)
            return {};
    }
    while (tokens.size() < 9) {
        THeadToken token;
        if (!HeadTokenBefore(text, at, token))
            break;
        const std::string &w = token.Folded;
        const unsigned char first = static_cast<unsigned char>(w[0]);
        const bool capitalised = (first >= 'A' && first <= 'Z') || first >= 0x80;
        if (IsAllDigits(w)) {
            THeadToken label;
            const size_t back = SkipSpacesBack(text, token.Begin);
            if (back == token.Begin || !HeadTokenBefore(text, back, label) || !IsNumberLabel(label.Folded))
                break;
            tokens.push_back(token);
            tokens.push_back(label);
            token = label;
        } else if (IsCiteSignal(w) || (!capitalised && !IsNameConnector(w)) ||
                   (!tokens.empty() && EndsSentenceBefore(text, token))) {
            break;
        } else {
            tokens.push_back(token);
        }
        const size_t back = SkipSpacesBack(text, token.Begin);
        if (back == token.Begin)
            break; // glued to a mark: "(Smith", "“Tr."
        at = back;
    }
    while (!tokens.empty() && IsNameConnector(tokens.back().Folded))
        tokens.pop_back();
    if (std::none_of(tokens.begin(), tokens.end(), [](const THeadToken &t) { return IsTranscriptTitle(t.Folded); }))
        return {};
    std::string designation;
    for (auto it = tokens.rbegin(); it != tokens.rend(); ++it)
        designation += (designation.empty() ? "" : " ") + text.substr(it->Begin, it->End - it->Begin);
    if (!parenthetical.empty())
        designation += " " + parenthetical;
    start = tokens.back().Begin;
    last = tokens.front().Folded;
    return designation;
}

// Where the last citation of another authority in text[from, to) starts
// ("Smith v. Jones, 123 F.3d 45 (2d Cir. 2000)"): a quote before it is that
// authority's. npos when there is none.
size_t AnotherAuthorityIn(const std::string &text, size_t from, size_t to)
{
    const std::string_view between(text.data() + from, to - from);
    size_t last = std::string::npos;
    auto note = [&](size_t at) {
        if (at != std::string::npos && (last == std::string::npos || at > last))
            last = at;
    };
    for (const char *mark : {" v. ", "\xC2\xA7", " F.2d", " F.3d", " F.4th", " F. Supp", " U.S. ", " S. Ct.", " WL ",
                             "LEXIS", "U.S.C.", " So. 2d", " So. 3d", " N.E.", " N.Y.S.", " P.3d", " A.3d", " Cal."})
        note(between.rfind(mark));
    // A year in parentheses ends a case citation: "(2d Cir. 2000)".
    for (size_t p = between.rfind(')'); p != std::string::npos && p >= 4; p = between.rfind(')', p - 1)) {
        const std::string_view year = between.substr(p - 4, 4);
        if ((year.substr(0, 2) == "19" || year.substr(0, 2) == "20") && IsAllDigits(std::string(year)) &&
            (p == 4 || !IsDigit(between[p - 5]))) {
            note(p - 4);
            break;
        }
    }
    return last == std::string::npos ? last : from + last;
}

// Whether a quote names a defined term or a designation: "Kestrel Air, LLC
// (“Kestrel”)", "(the “Agreement”)", "is cited “RP” by page", "as “VRP”",
// "(“Tr”; excerpt of record “ER”)": it quotes no one.
bool DefinesATerm(const std::string &text, const TQuoteSpan &q)
{
    size_t open = q.Begin > 0 && text[q.Begin - 1] == '"' ? q.Begin - 1 : q.Begin >= 3 ? q.Begin - 3 : 0;
    const size_t close = q.End < text.size() && text[q.End] == '"' ? q.End + 1 : q.End + 3;
    const size_t next = SkipBlanks(text, close);
    const char after = next < text.size() ? text[next] : '\0';
    // A name: a few words, each capitalised.
    const std::vector<std::string> words = SplitString(Trim(text.substr(q.Begin, q.End - q.Begin)), ' ');
    const bool name = words.size() <= 3 && std::all_of(words.begin(), words.end(), [](const std::string &w) {
                          return !w.empty() && ((w[0] >= 'A' && w[0] <= 'Z') || IsDigit(w[0]) || w[0] == '(');
                      });
    // An abbreviation: short words, each with a period or in capitals ("R.", "CP", "Pl. Dep.").
    const bool abbreviation = name && std::all_of(words.begin(), words.end(), [](const std::string &w) {
                                  const bool upper =
                                      std::none_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
                                  return w.size() <= 5 && (w.back() == '.' || upper);
                              });
    if (abbreviation && (after == ',' || after == ';' || after == ')'))
        return true;
    for (int back = 0; back < 3; ++back) {
        open = SkipSpacesBack(text, open);
        if (open > 0 && text[open - 1] == '(')
            return after == ')' || name;
        size_t start = open;
        while (start > 0 && (IsAlnumByte(text[start - 1]) || text[start - 1] == ','))
            --start;
        const std::string word = LowerAscii(text.substr(start, open - start));
        if (name && IsOneOf(word, {"cited", "as", "called", "hereinafter", "designated", "abbreviated"}))
            return true;
        if (!IsOneOf(word, {"the", "collectively,", "collectively", "hereinafter", "together,", "or", "a", "an"}))
            return false;
        open = start;
    }
    return false;
}

// The quotes of text[from, to) that a cite after them checks.
std::vector<std::string> QuotesBefore(const std::string &text, size_t from, size_t to)
{
    const size_t authority = AnotherAuthorityIn(text, from, to);
    std::vector<std::string> quotes;
    for (const TQuoteSpan &q : QuotesIn(text, from, to))
        if ((authority == std::string::npos || q.End > authority) && !DefinesATerm(text, q))
            quotes.push_back(text.substr(q.Begin, q.End - q.Begin));
    return quotes;
}

// Where a quotation still open at from began: a quote broken over a line
// break starts on an earlier line. Looks back a few lines, not past floor.
size_t QuoteOpenedBefore(const std::string &text, size_t from, size_t to, size_t floor)
{
    auto unbalanced = [&](size_t a) {
        int straight = 0;
        for (size_t i = a; i < to; ++i) {
            if (text[i] == '"')
                ++straight;
            else if (text.compare(i, 3, "\xE2\x80\x9C") == 0)
                return false; // an opening curly quote before any closing one
            else if (text.compare(i, 3, "\xE2\x80\x9D") == 0)
                return true;
        }
        return straight % 2 == 1;
    };
    size_t a = from;
    for (int lines = 0; lines < 3 && a > floor && unbalanced(a); ++lines) {
        const size_t previous = a >= 2 ? text.rfind('\n', a - 2) : std::string::npos;
        a = previous == std::string::npos || previous + 1 < floor ? floor : previous + 1;
    }
    return unbalanced(a) ? from : a;
}

// The parenthetical right after a cite, "(noting that “…”)", when it quotes
// and holds no cite of its own; end is past its closing parenthesis.
bool ParentheticalAfter(const std::string &text, size_t from, size_t &open, size_t &end)
{
    size_t i = from;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == ','))
        ++i;
    if (i >= text.size() || text[i] != '(')
        return false;
    int depth = 0;
    // An explanatory parenthetical is a sentence or two.
    for (size_t k = i; k < text.size() && k < i + 2000 && text[k] != '\n'; ++k) {
        if (text[k] == '(')
            ++depth;
        else if (text[k] == ')' && --depth == 0) {
            for (size_t d = i; d + 2 < k; ++d)
                if (IsDigit(text[d]) && text[d + 1] == ':' && IsDigit(text[d + 2]))
                    return false;
            open = i;
            end = k + 1;
            return !QuotesIn(text, i, k).empty();
        }
    }
    return false;
}

// The block quotation a cite that opens its paragraph follows: the
// paragraphs after one that ends with a colon ("She testified:"), with no
// cite among them; empty when there is none.
std::string BlockQuoteBefore(const std::string &text, size_t citeOffset, size_t floor)
{
    const size_t lineStart = citeOffset == 0 ? std::string::npos : text.rfind('\n', citeOffset - 1);
    if (lineStart == std::string::npos || lineStart < floor)
        return {};
    // Only an opening parenthesis or a signal may come before the cite in its paragraph.
    std::string lead = Trim(text.substr(lineStart + 1, citeOffset - lineStart - 1));
    for (const char *signal : {"(", "See also", "See", "Cf.", "E.g.,", "Accord"})
        if (StartsWith(lead, signal))
            lead = Trim(lead.substr(std::strlen(signal)));
    if (!lead.empty())
        return {};
    size_t blockEnd = lineStart; // the block ends at the cite's paragraph
    size_t at = lineStart;
    for (int paragraphs = 0; paragraphs < 8 && at > floor; ++paragraphs) {
        const size_t previous = text.rfind('\n', at - 1);
        const size_t begin = previous == std::string::npos ? 0 : previous + 1;
        const std::string paragraph = Trim(text.substr(begin, at - begin));
        if (!paragraph.empty() && paragraph.back() == ':') {
            if (paragraphs == 0)
                return {};
            std::string block = text.substr(at + 1, blockEnd - at - 1);
            for (char &c : block)
                if (c == '\n')
                    c = ' ';
            return Trim(block);
        }
        if (begin < floor)
            return {};
        for (size_t d = begin; d + 2 < at; ++d)
            if (IsDigit(text[d]) && text[d + 1] == ':' && IsDigit(text[d + 2]))
                return {};
        if (previous == std::string::npos)
            return {};
        at = previous;
    }
    return {};
}

// The longest run of words ending at end that the user made an alias of.
std::string AliasBefore(const std::string &text, size_t end, size_t &start, const TNameAccepter &isAlias)
{
    if (!isAlias)
        return {};
    std::vector<THeadToken> tokens; // last first
    for (size_t at = end; tokens.size() < 4;) {
        THeadToken token;
        if (!HeadTokenBefore(text, at, token) || IsCiteSignal(token.Folded))
            break;
        tokens.push_back(token);
        const size_t back = SkipSpacesBack(text, token.Begin);
        if (back == token.Begin)
            break;
        at = back;
    }
    for (size_t k = tokens.size(); k > 0; --k) {
        const std::string name = text.substr(tokens[k - 1].Begin, end - tokens[k - 1].Begin);
        if (isAlias(name)) {
            start = tokens[k - 1].Begin;
            return name;
        }
    }
    return {};
}

// Whether text[from, to) only joins two cites of a string: "; ", ", ", " and ",
// "; see also ".
bool OnlySeparators(const std::string &text, size_t from, size_t to)
{
    if (to <= from || to - from > 40)
        return false;
    bool mark = false;
    for (const std::string &word : SplitString(text.substr(from, to - from), ' ')) {
        std::string w = Trim(word);
        while (!w.empty() && (w.back() == ';' || w.back() == ',')) {
            w.pop_back();
            mark = true;
        }
        while (!w.empty() && (w.front() == ';' || w.front() == ',')) {
            w.erase(0, 1);
            mark = true;
        }
        const std::string lower = LowerAscii(FoldTypographic(w));
        if (w.empty() || w == "&" || lower == "and")
            mark = true;
        else if (!IsOneOf(lower, {"see", "also", "cf.", "accord", "e.g.", "compare", "with", "but"}))
            return false;
    }
    return mark;
}

// A page:line span at text[i]: "45:3", "45:3-12", "45:20-46:3", "45, ll. 3-12",
// or a page alone, "45" or "45-46" (LineStart 0). end is past it.
bool ReadSpan(const std::string &text, size_t i, TCiteSpan &span, size_t &end)
{
    size_t j = i;
    if (!ReadNumber(text, j, span.PageStart))
        return false;
    if (j < text.size() && (IsAlnumByte(text[j]) || (text[j] == '.' && j + 1 < text.size() && IsDigit(text[j + 1]))))
        return false; // "5th", "1.5"
    size_t k = j;
    bool lines = false;
    if (k < text.size() && text[k] == ':') {
        ++k;
        lines = ReadNumber(text, k, span.LineStart);
        if (!lines)
            return false;
    } else {
        // "45, ll. 3-12", "45, lines 3-4", "45, l. 7"
        size_t m = k;
        if (m < text.size() && text[m] == ',')
            m = SkipBlanks(text, m + 1);
        for (const char *label : {"ll.", "l.", "lines", "line", "ln."})
            if (text.compare(m, std::strlen(label), label) == 0) {
                size_t n = SkipBlanks(text, m + std::strlen(label));
                if (n > m + std::strlen(label) || label[std::strlen(label) - 1] == '.') {
                    if (ReadNumber(text, n, span.LineStart)) {
                        lines = true;
                        k = n;
                    }
                }
                break;
            }
    }
    span.PageEnd = span.PageStart;
    span.LineEnd = lines ? span.LineStart : 0;
    if (!lines)
        span.LineStart = 0;
    end = k;
    size_t d = SkipBlanks(text, k);
    if (const size_t dash = DashAt(text, d)) {
        d = SkipBlanks(text, d + dash);
        int a = 0, b = 0;
        const size_t numberAt = d;
        if (ReadNumber(text, d, a)) {
            // "473-85", "579-80": the end page written short.
            const int digits = static_cast<int>(d - numberAt);
            if (!lines && a < span.PageStart && digits < static_cast<int>(std::to_string(span.PageStart).size())) {
                int scale = 1;
                for (int k = 0; k < digits; ++k)
                    scale *= 10;
                if (span.PageStart / scale * scale + a > span.PageStart)
                    a += span.PageStart / scale * scale;
            }
            if (lines && d < text.size() && text[d] == ':' && d + 1 < text.size() && IsDigit(text[d + 1])) {
                ++d;
                if (ReadNumber(text, d, b)) {
                    span.PageEnd = a;
                    span.LineEnd = b;
                    end = d;
                }
            } else if (d >= text.size() || text[d] != ':') {
                if (lines)
                    span.LineEnd = a;
                else
                    span.PageEnd = a;
                end = d;
            }
        }
    }
    return true;
}

} // namespace

std::vector<TBriefCite> FindCites(const std::string &brief, const TNameAccepter &acceptBareName,
                                  const TNameAccepter &isAlias)
{
    std::vector<TBriefCite> cites;
    size_t lastEnd = 0; // where the previous cite ended
    // The cite's quotes: those of its paragraph since the cite before, and a
    // parenthetical's after it. Returns where the cite ends.
    auto addQuotes = [&](TBriefCite &cite, size_t end) {
        size_t from = lastEnd;
        const size_t paragraph = brief.rfind('\n', cite.Offset);
        if (paragraph != std::string::npos && paragraph + 1 > from)
            from = paragraph + 1;
        from = QuoteOpenedBefore(brief, from, cite.Offset, lastEnd);
        cite.Quotes = QuotesBefore(brief, from, cite.Offset);
        if (cite.Quotes.empty())
            if (std::string block = BlockQuoteBefore(brief, cite.Offset, lastEnd); !block.empty())
                cite.Quotes.push_back(std::move(block));
        cite.QuotesBeforeIt = cite.Quotes.size();
        cite.InString = !cites.empty() && OnlySeparators(brief, lastEnd, cite.Offset);
        size_t open = 0, close = 0;
        if (ParentheticalAfter(brief, end, open, close)) {
            for (const TQuoteSpan &q : QuotesIn(brief, open, close))
                cite.Quotes.push_back(brief.substr(q.Begin, q.End - q.Begin));
            end = close;
        }
        cite.Quote = JoinTexts(cite.Quotes, " ... ");
        return end;
    };
    for (size_t i = 0; i < brief.size(); ++i) {
        // "Id." with no page: the cite before, again.
        // An "Id." after another authority's citation is that authority's.
        auto anotherAuthorityBefore = [&](size_t at) {
            return AnotherAuthorityIn(brief, std::max(lastEnd, at > 2000 ? at - 2000 : 0), at) != std::string::npos;
        };
        const size_t idLength = brief.compare(i, 5, "Ibid.") == 0 || brief.compare(i, 5, "ibid.") == 0 ? 5
                                : brief.compare(i, 3, "Id.") == 0 || brief.compare(i, 3, "id.") == 0   ? 3
                                                                                                       : 0;
        if (idLength && !AlnumBefore(brief, i) && !cites.empty() && !anotherAuthorityBefore(i)) {
            const size_t j = SkipWhite(brief, i + idLength);
            const bool hasAt = brief.compare(j, 2, "at") == 0 && SkipWhite(brief, j + 2) > j + 2;
            TCiteSpan span;
            size_t end = 0;
            const bool hasSpan =
                ReadSpan(brief, hasAt ? SkipWhite(brief, j + 2) : j, span, end) && (hasAt || span.LineStart > 0);
            if (!hasSpan) {
                TBriefCite cite;
                cite.Text = brief.substr(i, idLength);
                cite.Designation = cites.back().Designation;
                cite.Span = cites.back().Span;
                cite.Offset = i;
                cite.IsId = true;
                lastEnd = addQuotes(cite, i + idLength);
                cites.push_back(std::move(cite));
                i = lastEnd - 1;
                continue;
            }
        }
        if (!IsDigit(brief[i]) || (i > 0 && (AlnumBefore(brief, i) || brief[i - 1] == ':' || brief[i - 1] == '.')))
            continue;
        TCiteSpan span;
        size_t end = 0;
        if (!ReadSpan(brief, i, span, end))
            continue;
        const bool pageOnly = span.LineStart == 0;
        // A page alone is a cite only where nothing follows that makes it a
        // volume's or a day's number ("Tr. Vol. 5 at 12:3").
        if (pageOnly) {
            const size_t next = SkipBlanks(brief, end);
            size_t word = next;
            while (word < brief.size() && word < next + 12 && !std::isspace(static_cast<unsigned char>(brief[word])))
                ++word;
            // "3 RT 512:4": a volume's number.
            const bool volume = next > end && IsTranscriptTitle(brief.substr(next, word - next));
            if (volume || brief.compare(next, 3, "at ") == 0 || brief.compare(next, 4, ", at") == 0) {
                i = end - 1;
                continue;
            }
        }
        // What comes before the number says whether this is a cite and of what.
        size_t before = SkipSpacesBack(brief, i);
        for (const char *page : {"pp.", "p.", "pg.", "pages", "page"})
            if (EndsWithWord(brief, before, page)) {
                before = SkipSpacesBack(brief, before - std::strlen(page));
                break;
            }
        const bool hasAt = EndsWithWord(brief, before, "at");
        if (hasAt)
            before = SkipSpacesBack(brief, before - 2);
        TBriefCite cite;
        size_t start = i;
        std::string last;
        // "Smith Dep., supra, at 45": the name before the commas.
        auto TitledPastCommas = [&](std::string &d) {
            const size_t nameEnd = NameEndBeforeCommas(brief, before);
            if (nameEnd != std::string::npos)
                d = TitledDesignation(brief, nameEnd, start, last);
            return !d.empty();
        };
        auto sameAsBefore = [&] {
            if (cites.empty() || (pageOnly && cites.back().Span.LineStart != 0))
                return false;
            size_t mark = before;
            if (mark > 0 && (brief[mark - 1] == ';' || brief[mark - 1] == ','))
                --mark;
            else if (EndsWithWord(brief, mark, "and"))
                mark -= 3;
            else if (mark > 0 && brief[mark - 1] == '&')
                --mark;
            else
                return false;
            return SkipSpacesBack(brief, mark) <= lastEnd;
        };
        if ((EndsWithWord(brief, before, "Id.") || EndsWithWord(brief, before, "id.")) && !cites.empty() &&
            (hasAt || !pageOnly)) {
            if (anotherAuthorityBefore(before - 3)) {
                i = end - 1;
                continue;
            }
            cite.IsId = true;
            cite.Designation = cites.back().Designation;
            start = before - 3;
        } else if (std::string d = TitledDesignation(brief, before, start, last); !d.empty() || TitledPastCommas(d)) {
            if (pageOnly && (IsNumberLabel(last) || IsOneOf(last, {"Ex.", "Exhibit"}))) {
                i = end - 1;
                continue;
            }
            cite.Designation = d;
        } else if (sameAsBefore()) {
            // "Smith Dep. 45:3-12; 47:1-4": the same transcript.
            cite.Designation = cites.back().Designation;
        } else if (std::string alias = AliasBefore(brief, before, start, isAlias); !alias.empty()) {
            cite.Designation = alias;
        } else {
            std::string name = pageOnly ? std::string() : CapitalisedWordBefore(brief, before, start);
            if (name.empty() || !acceptBareName || !acceptBareName(name)) {
                i = end - 1;
                continue;
            }
            cite.Designation = name;
        }
        cite.Span = span;
        cite.Offset = start;
        cite.Text = brief.substr(start, end - start);
        for (char &c : cite.Text)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        lastEnd = addQuotes(cite, end);
        cites.push_back(std::move(cite));
        i = lastEnd - 1;
    }
    return cites;
}

TQuoteFinder::TQuoteFinder(const std::vector<std::string> &lines)
{
    m_firstWordOfLine.reserve(lines.size() + 1);
    bool joinNext = false; // the line before ended in a hyphenated word part
    for (size_t l = 0; l < lines.size(); ++l) {
        m_firstWordOfLine.push_back(static_cast<int>(m_words.size()));
        // Folded as the quote is: "don’t" printed matches "don't" quoted.
        const std::string text = FoldTypographic(lines[l]);
        size_t i = 0;
        bool first = true;
        while (i < text.size()) {
            if (!IsAlnumByte(text[i])) {
                ++i;
                continue;
            }
            std::string word;
            const bool lowerStart = text[i] >= 'a' && text[i] <= 'z';
            while (i < text.size() && IsAlnumByte(text[i]))
                word += Lower(text[i++]);
            if (first && joinNext && lowerStart && !m_words.empty()) {
                m_words.back() += word; // "exam-" + "ination"
            } else {
                m_words.push_back(std::move(word));
                m_lineOfWord.push_back(static_cast<int>(l));
            }
            first = false;
        }
        if (first && Trim(text).empty())
            continue; // a blank line keeps a pending hyphenation
        const std::string trimmed = Trim(text);
        // A soft hyphen, which folding drops, marks the typesetter's own break.
        joinNext = (trimmed.size() >= 2 && trimmed.back() == '-' && IsAlnumByte(trimmed[trimmed.size() - 2])) ||
                   EndsWith(Trim(lines[l]), "\xC2\xAD");
    }
    m_firstWordOfLine.push_back(static_cast<int>(m_words.size()));
}

bool TQuoteFinder::Find(const std::string &quote, int firstLine, int lastLine, int &foundFirst, int &foundLast) const
{
    const auto fragments = QuoteFragments(quote);
    if (fragments.empty() || m_words.empty())
        return false;
    firstLine = std::max(firstLine, 0);
    lastLine = std::min(lastLine, static_cast<int>(m_firstWordOfLine.size()) - 2);
    if (lastLine < firstLine)
        return false;
    const int from = m_firstWordOfLine[firstLine], to = m_firstWordOfLine[lastLine + 1];
    auto matchAt = [&](const std::vector<std::string> &f, int at) {
        if (at + static_cast<int>(f.size()) > to)
            return false;
        for (size_t k = 0; k < f.size(); ++k)
            if (m_words[at + k] != f[k])
                return false;
        return true;
    };
    // Each fragment at its earliest place after the one before: in-order
    // fragments are there exactly when this finds them.
    for (int start = from; start < to; ++start) {
        if (!matchAt(fragments[0], start))
            continue;
        int at = start + static_cast<int>(fragments[0].size());
        bool all = true;
        for (size_t f = 1; f < fragments.size() && all; ++f) {
            // An ellipsis stands for a few sentences at most.
            const int limit = std::min(to, at + 400);
            int found = -1;
            for (int k = at; k < limit; ++k)
                if (matchAt(fragments[f], k)) {
                    found = k;
                    break;
                }
            if (found < 0)
                all = false;
            else
                at = found + static_cast<int>(fragments[f].size());
        }
        if (all) {
            foundFirst = m_lineOfWord[start];
            foundLast = m_lineOfWord[at - 1];
            return true;
        }
    }
    return false;
}

const char *CiteStatusName(TCiteStatus status)
{
    switch (status) {
    case TCiteStatus::Ok:
        return "ok";
    case TCiteStatus::LinesOutOfRange:
        return "lines out of range";
    case TCiteStatus::QuoteElsewhere:
        return "quote elsewhere";
    case TCiteStatus::QuoteNotFound:
        return "quote not found";
    case TCiteStatus::NoTranscript:
        return "no transcript";
    }
    return "";
}

std::string TCiteResult::Message() const
{
    switch (Status) {
    case TCiteStatus::Ok:
        return "OK";
    case TCiteStatus::LinesOutOfRange:
        return "lines out of range";
    case TCiteStatus::QuoteElsewhere:
        return "quote not at the cited lines \xE2\x80\x94 found at " + CiteSpanText(FoundAt);
    case TCiteStatus::QuoteNotFound:
        return "quote not found";
    case TCiteStatus::NoTranscript:
        return "no transcript matches";
    }
    return {};
}

namespace {

// An alias or designation as compared: folded, lower case, single blanks, and
// a possessive dropped ("Pl.’s Dep." is "pl. dep.").
std::string NormalisedKey(const std::string &typeset)
{
    std::string out;
    for (char c : FoldTypographic(typeset) + " ") {
        if (c == ' ' || c == '\t') {
            if (EndsWith(out, "'s"))
                out.resize(out.size() - 2);
            else if (EndsWith(out, ".'"))
                out.pop_back();
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += Lower(c);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// The words of a designation that name its transcript, folded: "Smith" of
// "Smith Dep.", "Oral", "Arg." of "Tr. of Oral Arg.", none of "Tr.".
std::vector<std::string> NameWords(const std::string &designation)
{
    std::vector<std::string> words;
    for (std::string word : SplitString(FoldTypographic(designation), ' ')) {
        word.erase(std::remove_if(word.begin(), word.end(), [](char c) { return c == '(' || c == ')' || c == ','; }),
                   word.end());
        if (word.empty() || IsTranscriptTitle(word) || IsNameConnector(word))
            continue;
        if (EndsWith(word, "'s"))
            word.resize(word.size() - 2); // "Maxwell's Dep."
        else if (word.size() > 1 && word.back() == '\'')
            word.pop_back(); // "Pls.' Dep."
        words.push_back(word);
    }
    return words;
}

// Whether a transcript's name has a designation's word: the word itself, or
// for an abbreviation ("Arg.", "Prelim.", "Hr'g", "Gov't") a word of the name
// that starts with its first letter and holds its letters in order.
bool NameHasWord(const std::string &transcriptName, const std::string &word)
{
    const std::string name = LowerAscii(FoldTypographic(transcriptName)), w = LowerAscii(FoldTypographic(word));
    std::string letters;
    for (char c : w)
        if (IsAlnumByte(c))
            letters += c;
    if (letters.empty())
        return false;
    const bool abbreviated = letters.size() != w.size() && !IsAllDigits(letters);
    size_t i = 0;
    while (i < name.size()) {
        if (!IsAlnumByte(name[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < name.size() && IsAlnumByte(name[j]))
            ++j;
        const std::string nameWord = name.substr(i, j - i);
        if (nameWord == letters)
            return true;
        if (abbreviated && nameWord[0] == letters[0]) {
            size_t k = 0;
            for (char c : nameWord)
                if (k < letters.size() && c == letters[k])
                    ++k;
            if (k == letters.size())
                return true;
        }
        i = j;
    }
    return false;
}

bool NameHasWords(const std::string &transcriptName, const std::vector<std::string> &words)
{
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string &w) { return NameHasWord(transcriptName, w); });
}

struct TCaseTranscript {
    int ID = 0;
    std::string Name;
};

class TCiteResolver {
public:
    explicit TCiteResolver(TDataModule_Lintara &dm)
    {
        TStatement st(dm.Connection(), "Select TranscriptID, Name From Transcript Where Signature <> :Incomplete "
                                       "Order By Name");
        st.Bind("Incomplete", kIncompleteSignature);
        while (st.Step())
            m_transcripts.push_back({st.Int(0), st.Text(1)});
        for (const TCiteAlias &a : ReadCiteAliases(dm))
            m_aliases[NormalisedKey(a.Alias)] = a.TranscriptID;
    }
    // 0 when no transcript, or more than one, fits. An alias must be the
    // whole designation, or its name words; an alias that ends it ("Arg. Tr."
    // of "Oral Arg. Tr.") holds only when the words before it are in the
    // aliased transcript's name, so "Prelim. Inj. Hr'g Tr." never takes the
    // transcript of "Hr'g Tr.".
    int Resolve(const std::string &designation) const
    {
        const int id = ResolveWhole(designation);
        const size_t open = designation.find(" (");
        return id || open == std::string::npos ? id : ResolveWhole(designation.substr(0, open));
    }
    // Every transcript whose name has the designation's name words: the
    // volumes of one deposition, which the cited page may tell apart.
    std::vector<int> NameMatches(const std::string &designation) const
    {
        const std::vector<std::string> words = NameWords(designation.substr(0, designation.find(" (")));
        std::vector<int> ids;
        for (const TCaseTranscript &t : m_transcripts)
            if (!words.empty() && NameHasWords(t.Name, words))
                ids.push_back(t.ID);
        return ids;
    }
    int ResolveWhole(const std::string &designation) const
    {
        if (auto it = m_aliases.find(NormalisedKey(designation)); it != m_aliases.end())
            return it->second;
        const std::vector<std::string> words = NameWords(designation);
        if (auto it = m_aliases.find(NormalisedKey(JoinTexts(words, " "))); !words.empty() && it != m_aliases.end())
            return it->second;
        if (words.empty())
            return m_transcripts.size() == 1 ? m_transcripts[0].ID : 0;
        int found = 0;
        for (const TCaseTranscript &t : m_transcripts) {
            if (!NameHasWords(t.Name, words))
                continue;
            if (found)
                return 0;
            found = t.ID;
        }
        if (found)
            return found;
        // "Dep. of Johanna Sjoberg" of "Sjoberg Deposition": a given name
        // before a surname may be left out of the transcript's name.
        auto plain = [](const std::string &w) {
            return std::all_of(w.begin(), w.end(), [](char c) { return IsAlnumByte(c) && !IsDigit(c); });
        };
        if (words.size() >= 2 && plain(words[0]) && std::any_of(words.begin() + 1, words.end(), plain)) {
            if (const int id = ResolveWhole(JoinTexts({words.begin() + 1, words.end()}, " ")))
                return id;
        }
        std::vector<std::string> all;
        for (const std::string &w : SplitString(FoldTypographic(designation), ' '))
            if (!w.empty())
                all.push_back(w);
        for (size_t drop = 1; drop < all.size(); ++drop) {
            const auto cut = all.begin() + static_cast<std::ptrdiff_t>(drop);
            auto it = m_aliases.find(NormalisedKey(JoinTexts({cut, all.end()}, " ")));
            if (it != m_aliases.end())
                return NameHasWords(NameOf(it->second), NameWords(JoinTexts({all.begin(), cut}, " "))) ? it->second : 0;
        }
        return 0;
    }
    bool KnowsName(const std::string &name) const { return Resolve(name) != 0; }
    bool IsAlias(const std::string &name) const { return m_aliases.count(NormalisedKey(name)) > 0; }
    std::string NameOf(int id) const
    {
        for (const TCaseTranscript &t : m_transcripts)
            if (t.ID == id)
                return t.Name;
        return {};
    }

private:
    std::vector<TCaseTranscript> m_transcripts;
    std::map<std::string, int> m_aliases;
};

// A transcript's lines, what a check needs of them.
struct TCheckedTranscript {
    TTranscriptData Data;
    std::unique_ptr<TQuoteFinder> Finder;
    std::map<int, int> MaxLineOfPage;

    bool Has(int page, int line) const
    {
        auto it = MaxLineOfPage.find(page);
        return it != MaxLineOfPage.end() && line >= 1 && line <= it->second;
    }
    bool HasPage(int page) const { return MaxLineOfPage.count(page) > 0; }
};

std::unique_ptr<TCheckedTranscript> LoadChecked(TDataModule_Lintara &dm, int id)
{
    auto t = std::make_unique<TCheckedTranscript>();
    t->Data.SetTranscriptID(id);
    if (!dm.LoadTranscript(t->Data))
        return nullptr;
    std::vector<std::string> lines;
    lines.reserve(t->Data.LineCount());
    for (int l = 0; l < t->Data.LineCount(); ++l) {
        lines.push_back(t->Data.LineText(l));
        int &max = t->MaxLineOfPage[t->Data.PageNumOfLine(l)];
        max = std::max(max, t->Data.LineNumOf(l));
    }
    t->Finder = std::make_unique<TQuoteFinder>(lines);
    return t;
}

} // namespace

std::vector<TCiteAlias> ReadCiteAliases(TDataModule_Lintara &dm)
{
    std::vector<TCiteAlias> aliases;
    TStatement st(dm.Connection(), "Select Alias, TranscriptID From CiteAlias Order By Alias");
    while (st.Step())
        aliases.push_back({st.Text(0), st.Int(1)});
    return aliases;
}

void SetCiteAlias(TDataModule_Lintara &dm, const std::string &alias, int transcriptID)
{
    const std::string trimmed = Trim(alias);
    if (trimmed.empty())
        throw Exception("An alias needs a name.");
    if (!dm.CheckTranscriptExists(transcriptID))
        throw Exception(FormatStr("There is no transcript with the ID %d in this case.", transcriptID));
    TStatement st(dm.Connection(), "Insert Or Replace Into CiteAlias (Alias, TranscriptID) Values (:Alias, :ID)");
    st.Bind("Alias", trimmed);
    st.Bind("ID", transcriptID);
    st.Execute();
}

void DeleteCiteAlias(TDataModule_Lintara &dm, const std::string &alias)
{
    TStatement st(dm.Connection(), "Delete From CiteAlias Where Alias = :Alias");
    st.Bind("Alias", Trim(alias));
    st.Execute();
}

std::vector<TCiteResult> CheckBriefCites(TDataModule_Lintara &dm, const std::string &brief)
{
    const TCiteResolver resolver(dm);
    const std::vector<TBriefCite> cites = FindCites(
        brief, [&](const std::string &name) { return resolver.KnowsName(name); },
        [&](const std::string &name) { return resolver.IsAlias(name); });
    std::map<int, std::unique_ptr<TCheckedTranscript>> loaded;
    auto load = [&](int id) -> const TCheckedTranscript * {
        auto &slot = loaded[id];
        if (!slot)
            slot = LoadChecked(dm, id);
        return slot.get();
    };
    struct TLines {
        const TCheckedTranscript *Transcript = nullptr; // when the cited lines exist
        int First = 0, Last = 0;
    };
    std::vector<TCiteResult> results;
    std::vector<TLines> lines(cites.size());
    results.reserve(cites.size());
    for (size_t c = 0; c < cites.size(); ++c) {
        const TBriefCite &cite = cites[c];
        TCiteResult &r = results.emplace_back();
        r.Cite = cite;
        r.TranscriptID = resolver.Resolve(cite.Designation);
        if (r.TranscriptID == 0) {
            // Of several volumes, the one that has the cited page.
            const std::vector<int> volumes = resolver.NameMatches(cite.Designation);
            if (volumes.size() < 2 || volumes.size() > 12)
                continue;
            for (int id : volumes) {
                const TCheckedTranscript *t = load(id);
                if (t && t->HasPage(cite.Span.PageStart) && t->HasPage(cite.Span.PageEnd)) {
                    if (r.TranscriptID) {
                        r.TranscriptID = 0;
                        break;
                    }
                    r.TranscriptID = id;
                }
            }
            if (r.TranscriptID == 0)
                continue;
        }
        r.TranscriptName = resolver.NameOf(r.TranscriptID);
        const TCheckedTranscript *checked = load(r.TranscriptID);
        if (!checked) {
            r.TranscriptID = 0;
            r.TranscriptName.clear();
            continue;
        }
        const TCheckedTranscript &t = *checked;
        const TCiteSpan &s = cite.Span;
        const bool pages = s.LineStart == 0;
        const bool ordered = s.PageEnd > s.PageStart || (s.PageEnd == s.PageStart && s.LineEnd >= s.LineStart);
        const bool exists = pages ? t.HasPage(s.PageStart) && t.HasPage(s.PageEnd)
                                  : t.Has(s.PageStart, s.LineStart) && t.Has(s.PageEnd, s.LineEnd);
        if (!ordered || !exists) {
            r.Status = TCiteStatus::LinesOutOfRange;
            continue;
        }
        r.Status = TCiteStatus::Ok;
        lines[c] = {&t, t.Data.LineIndexOf(s.PageStart, pages ? 1 : s.LineStart, true),
                    t.Data.LineIndexOf(s.PageEnd, pages ? t.MaxLineOfPage.at(s.PageEnd) : s.LineEnd, false)};
    }
    // A quote before a string of cites belongs to the cite whose lines hold
    // it; one that none holds stays with the first.
    for (size_t first = 0; first < cites.size(); ++first) {
        size_t end = first + 1;
        while (end < cites.size() && cites[end].InString)
            ++end;
        if (end - first > 1) {
            std::vector<std::string> &own = results[first].Cite.Quotes;
            const size_t before = std::min(cites[first].QuotesBeforeIt, own.size());
            std::vector<std::string> kept(own.begin() + static_cast<std::ptrdiff_t>(before), own.end());
            std::vector<std::string> stays;
            for (size_t q = 0; q < before; ++q) {
                size_t holder = first;
                for (size_t k = first; k < end; ++k) {
                    int a = 0, b = 0;
                    if (lines[k].Transcript &&
                        lines[k].Transcript->Finder->Find(own[q], lines[k].First, lines[k].Last, a, b)) {
                        holder = k;
                        break;
                    }
                }
                if (holder == first)
                    stays.push_back(own[q]);
                else
                    results[holder].Cite.Quotes.insert(results[holder].Cite.Quotes.begin(), own[q]);
            }
            stays.insert(stays.end(), kept.begin(), kept.end());
            own = std::move(stays);
        }
        first = end - 1;
    }
    for (size_t c = 0; c < cites.size(); ++c) {
        TCiteResult &r = results[c];
        r.Cite.Quote = JoinTexts(r.Cite.Quotes, " ... ");
        if (!lines[c].Transcript)
            continue;
        const TCheckedTranscript &t = *lines[c].Transcript;
        // Each quote must be at the cited lines; one that is not anywhere
        // outweighs one found elsewhere.
        for (const std::string &quote : r.Cite.Quotes) {
            int a = 0, b = 0;
            if (t.Finder->Find(quote, lines[c].First, lines[c].Last, a, b))
                continue;
            if (!t.Finder->Find(quote, 0, t.Data.LineCount() - 1, a, b)) {
                r.Status = TCiteStatus::QuoteNotFound;
                break;
            }
            if (r.Status == TCiteStatus::Ok) {
                r.Status = TCiteStatus::QuoteElsewhere;
                r.FoundAt = {t.Data.PageNumOfLine(a), t.Data.LineNumOf(a), t.Data.PageNumOfLine(b),
                             t.Data.LineNumOf(b)};
            }
        }
    }
    return results;
}

} // namespace lintara
