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

// "Dep." or "Tr." with the capitalised words before it (at most two, or
// "Hr'g"), ending at end; empty when the text there is no such title.
std::string TitledDesignation(const std::string &text, size_t end, size_t &start)
{
    std::string title;
    if (EndsWithWord(text, end, "Dep."))
        title = "Dep.";
    else if (EndsWithWord(text, end, "Tr."))
        title = "Tr.";
    else
        return {};
    start = end - title.size();
    std::string designation = title;
    for (int words = 0; words < 2; ++words) {
        const size_t before = SkipSpacesBack(text, start);
        if (before == start)
            break;
        size_t wordStart = 0;
        std::string word = CapitalisedWordBefore(text, before, wordStart);
        if (word.empty() || word == "Id" || word == "See" || word == "Cf" || word == "E.g")
            break;
        designation = word + " " + designation;
        start = wordStart;
    }
    return designation;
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

} // namespace

std::string CiteSpanText(const TCiteSpan &s)
{
    if (s.PageStart == s.PageEnd && s.LineStart == s.LineEnd)
        return FormatStr("%d:%d", s.PageStart, s.LineStart);
    if (s.PageStart == s.PageEnd)
        return FormatStr("%d:%d-%d", s.PageStart, s.LineStart, s.LineEnd);
    return FormatStr("%d:%d-%d:%d", s.PageStart, s.LineStart, s.PageEnd, s.LineEnd);
}

std::vector<TBriefCite> FindCites(const std::string &brief, const TNameAccepter &acceptBareName)
{
    std::vector<TBriefCite> cites;
    size_t lastEnd = 0; // where the previous cite ended
    auto addQuote = [&](TBriefCite &cite) {
        size_t from = lastEnd;
        const size_t paragraph = brief.rfind('\n', cite.Offset);
        if (paragraph != std::string::npos && paragraph + 1 > from)
            from = paragraph + 1;
        std::string quote;
        for (const TQuoteSpan &q : QuotesIn(brief, from, cite.Offset)) {
            if (!quote.empty())
                quote += " ... ";
            quote += brief.substr(q.Begin, q.End - q.Begin);
        }
        cite.Quote = quote;
    };
    for (size_t i = 0; i < brief.size(); ++i) {
        // "Id." with no page and line: the cite before, again.
        if ((brief.compare(i, 3, "Id.") == 0 || brief.compare(i, 3, "id.") == 0) && !AlnumBefore(brief, i) &&
            !cites.empty()) {
            const size_t j = SkipBlanks(brief, i + 3);
            const bool hasAt = brief.compare(j, 2, "at") == 0 && SkipBlanks(brief, j + 2) > j + 2;
            const size_t k = hasAt ? SkipBlanks(brief, j + 2) : j;
            int dummy = 0;
            size_t probe = k;
            const bool hasNumber = ReadNumber(brief, probe, dummy) && probe < brief.size() && brief[probe] == ':';
            if (!hasNumber) {
                TBriefCite cite;
                cite.Text = brief.substr(i, 3);
                cite.Designation = cites.back().Designation;
                cite.Span = cites.back().Span;
                cite.Offset = i;
                cite.IsId = true;
                addQuote(cite);
                lastEnd = i + 3;
                cites.push_back(std::move(cite));
                i += 2;
                continue;
            }
        }
        if (!IsDigit(brief[i]) || (i > 0 && (AlnumBefore(brief, i) || brief[i - 1] == ':' || brief[i - 1] == '.')))
            continue;
        size_t j = i;
        TCiteSpan span;
        if (!ReadNumber(brief, j, span.PageStart) || j >= brief.size() || brief[j] != ':')
            continue;
        ++j;
        if (!ReadNumber(brief, j, span.LineStart)) {
            continue;
        }
        span.PageEnd = span.PageStart;
        span.LineEnd = span.LineStart;
        size_t end = j;
        {
            size_t k = SkipBlanks(brief, j);
            if (const size_t dash = DashAt(brief, k)) {
                k = SkipBlanks(brief, k + dash);
                int a = 0, b = 0;
                if (ReadNumber(brief, k, a)) {
                    if (k < brief.size() && brief[k] == ':' && k + 1 < brief.size() && IsDigit(brief[k + 1])) {
                        ++k;
                        if (ReadNumber(brief, k, b)) {
                            span.PageEnd = a;
                            span.LineEnd = b;
                            end = k;
                        }
                    } else {
                        span.LineEnd = a;
                        end = k;
                    }
                }
            }
        }
        // What comes before the number says whether this is a cite and of what.
        size_t before = SkipSpacesBack(brief, i);
        if (EndsWithWord(brief, before, "at"))
            before = SkipSpacesBack(brief, before - 2);
        TBriefCite cite;
        size_t start = i;
        if ((EndsWithWord(brief, before, "Id.") || EndsWithWord(brief, before, "id.")) && !cites.empty()) {
            cite.IsId = true;
            cite.Designation = cites.back().Designation;
            start = before - 3;
        } else if (std::string d = TitledDesignation(brief, before, start); !d.empty()) {
            cite.Designation = d;
        } else if (before > 0 && (brief[before - 1] == ';' || brief[before - 1] == ',') && !cites.empty() &&
                   SkipSpacesBack(brief, before - 1) <= lastEnd) {
            // "Smith Dep. 45:3-12; 47:1-4": the same transcript.
            cite.Designation = cites.back().Designation;
        } else {
            std::string name = CapitalisedWordBefore(brief, before, start);
            if (name.empty() || !acceptBareName || !acceptBareName(name)) {
                i = end - 1;
                continue;
            }
            cite.Designation = name;
        }
        cite.Span = span;
        cite.Offset = start;
        cite.Text = brief.substr(start, end - start);
        addQuote(cite);
        lastEnd = end;
        cites.push_back(std::move(cite));
        i = end - 1;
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

bool HasAliasTable(TDatabase &db)
{
    TStatement st(db, "Select Count(*) From sqlite_master Where type = 'table' And name = 'CiteAlias'");
    return st.Step() && st.Int(0) > 0;
}

// Cases made before the alias table existed get it with their first alias;
// reading one without it finds none, so opening a case still writes nothing.
void EnsureAliasTable(TDatabase &db)
{
    db.Execute("Create Table If Not Exists CiteAlias (\n"
               "  Alias VARCHAR(255) NOT NULL COLLATE NOCASE CONSTRAINT PK_CITEALIAS PRIMARY KEY,\n"
               "  TranscriptID INTEGER NOT NULL CONSTRAINT CA_TRANSCRIPTID REFERENCES Transcript (TranscriptID)\n"
               "    ON UPDATE CASCADE ON DELETE CASCADE\n"
               ")");
}

std::string NormalisedKey(const std::string &typeset)
{
    std::string out;
    for (char c : FoldTypographic(typeset)) {
        if (c == ' ' || c == '\t') {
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

// "Smith" of "Smith Dep.", "" of "Tr." and "Hr'g Tr.".
std::string NamePart(const std::string &designation)
{
    std::vector<std::string> words;
    std::string w;
    for (char c : designation + " ") {
        if (c == ' ') {
            if (!w.empty())
                words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    std::string name;
    for (const std::string &word : words) {
        if (word == "Dep." || word == "Tr." || FoldTypographic(word) == "Hr'g")
            continue;
        name += (name.empty() ? "" : " ") + word;
    }
    return name;
}

bool NameHasWord(const std::string &transcriptName, const std::string &word)
{
    const std::string name = LowerAscii(FoldTypographic(transcriptName)), w = LowerAscii(FoldTypographic(word));
    for (size_t at = name.find(w); at != std::string::npos; at = name.find(w, at + 1)) {
        const bool startOk = at == 0 || !IsAlnumByte(name[at - 1]);
        const bool endOk = at + w.size() >= name.size() || !IsAlnumByte(name[at + w.size()]);
        if (startOk && endOk)
            return true;
    }
    return false;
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
    // 0 when no transcript, or more than one, fits.
    int Resolve(const std::string &designation) const
    {
        if (auto it = m_aliases.find(NormalisedKey(designation)); it != m_aliases.end())
            return it->second;
        const std::string name = NamePart(designation);
        if (auto it = m_aliases.find(NormalisedKey(name)); !name.empty() && it != m_aliases.end())
            return it->second;
        if (name.empty())
            return m_transcripts.size() == 1 ? m_transcripts[0].ID : 0;
        int found = 0;
        for (const TCaseTranscript &t : m_transcripts) {
            bool all = true;
            size_t at = 0;
            while (at < name.size() && all) {
                size_t sp = name.find(' ', at);
                if (sp == std::string::npos)
                    sp = name.size();
                all = NameHasWord(t.Name, name.substr(at, sp - at));
                at = sp + 1;
            }
            if (!all)
                continue;
            if (found)
                return 0;
            found = t.ID;
        }
        return found;
    }
    bool KnowsName(const std::string &name) const { return Resolve(name) != 0; }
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
    if (!HasAliasTable(dm.Connection()))
        return aliases;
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
    EnsureAliasTable(dm.Connection());
    TStatement st(dm.Connection(), "Insert Or Replace Into CiteAlias (Alias, TranscriptID) Values (:Alias, :ID)");
    st.Bind("Alias", trimmed);
    st.Bind("ID", transcriptID);
    st.Execute();
}

void DeleteCiteAlias(TDataModule_Lintara &dm, const std::string &alias)
{
    if (!HasAliasTable(dm.Connection()))
        return;
    TStatement st(dm.Connection(), "Delete From CiteAlias Where Alias = :Alias");
    st.Bind("Alias", Trim(alias));
    st.Execute();
}

std::vector<TCiteResult> CheckBriefCites(TDataModule_Lintara &dm, const std::string &brief)
{
    const TCiteResolver resolver(dm);
    const std::vector<TBriefCite> cites =
        FindCites(brief, [&](const std::string &name) { return resolver.KnowsName(name); });
    std::map<int, std::unique_ptr<TCheckedTranscript>> loaded;
    std::vector<TCiteResult> results;
    results.reserve(cites.size());
    for (const TBriefCite &cite : cites) {
        TCiteResult r;
        r.Cite = cite;
        r.TranscriptID = resolver.Resolve(cite.Designation);
        if (r.TranscriptID == 0) {
            results.push_back(std::move(r));
            continue;
        }
        r.TranscriptName = resolver.NameOf(r.TranscriptID);
        auto &slot = loaded[r.TranscriptID];
        if (!slot)
            slot = LoadChecked(dm, r.TranscriptID);
        if (!slot) {
            r.TranscriptID = 0;
            results.push_back(std::move(r));
            continue;
        }
        const TCheckedTranscript &t = *slot;
        const TCiteSpan &s = cite.Span;
        const bool ordered = s.PageEnd > s.PageStart || (s.PageEnd == s.PageStart && s.LineEnd >= s.LineStart);
        if (!ordered || !t.Has(s.PageStart, s.LineStart) || !t.Has(s.PageEnd, s.LineEnd)) {
            r.Status = TCiteStatus::LinesOutOfRange;
            results.push_back(std::move(r));
            continue;
        }
        r.Status = TCiteStatus::Ok;
        if (!cite.Quote.empty()) {
            const int first = t.Data.LineIndexOf(s.PageStart, s.LineStart, true);
            const int last = t.Data.LineIndexOf(s.PageEnd, s.LineEnd, false);
            int a = 0, b = 0;
            if (!t.Finder->Find(cite.Quote, first, last, a, b)) {
                if (t.Finder->Find(cite.Quote, 0, t.Data.LineCount() - 1, a, b)) {
                    r.Status = TCiteStatus::QuoteElsewhere;
                    r.FoundAt = {t.Data.PageNumOfLine(a), t.Data.LineNumOf(a), t.Data.PageNumOfLine(b),
                                 t.Data.LineNumOf(b)};
                } else {
                    r.Status = TCiteStatus::QuoteNotFound;
                }
            }
        }
        results.push_back(std::move(r));
    }
    return results;
}

} // namespace lintara
