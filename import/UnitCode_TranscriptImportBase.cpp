#include "import/UnitCode_TranscriptImportBase.h"

#include "import/UnitCode_PdfTranscript.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_UserInterface.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace lintara {

// ---------------------------------------------------------------------------
// Helpers

int RoundDiv(long long num, long long den)
{
    if (den <= 0)
        return 0;
    long long q = num / den;
    const long long r2 = (num % den) * 2;
    if (r2 > den || (r2 == den && (q & 1)))
        ++q;
    return static_cast<int>(q);
}

int LeadingSpaces(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return static_cast<int>(i);
}

bool IsPositiveInt(std::string_view trimmed, int &value)
{
    return TryStrToInt(trimmed, value) && value > 0;
}

namespace {

// A line being wrapped: `Pre` blanks followed by Text[Off..]. Text is the
// line's bytes when it is ASCII, else its characters.
template <class CharT>
struct TVirtualLine {
    std::basic_string_view<CharT> Text;
    size_t Pre = 0;
    size_t Off = 0;
    size_t Length() const { return Pre + (Text.size() - Off); }
    CharT At(size_t k) const { return k < Pre ? CharT(' ') : Text[Off + k - Pre]; }
    std::string Encode(size_t from, size_t to) const
    {
        std::string out;
        if constexpr (sizeof(CharT) == 1) {
            const size_t blanks = from < Pre ? std::min(to, Pre) - from : 0;
            out.assign(blanks, ' ');
            if (to > Pre)
                out.append(Text.substr(Off + std::max(from, Pre) - Pre, to - std::max(from, Pre)));
        } else {
            for (size_t k = from; k < to; ++k)
                AppendUtf8(out, At(k));
        }
        return out;
    }
};

template <class CharT>
void WrapChars(std::basic_string_view<CharT> text, const TLineWrap &wrap, std::vector<std::string> &pieces)
{
    TVirtualLine<CharT> v{text, 0, 0};
    const size_t w = wrap.Width;
    while (v.Length() > w) {
        const size_t len = v.Length();
        size_t split = w; // 0-based index of column w+1
        for (size_t k = w + 1; k-- > wrap.LowestSplit;) {
            if (v.At(k) == CharT(' ')) {
                split = k;
                break;
            }
        }
        auto rightStart = [&](size_t s) {
            while (s < len && v.At(s) == CharT(' '))
                ++s;
            return s;
        };
        size_t rs = rightStart(split);
        // A split that leaves the rest as long as the line would never end.
        if (wrap.Indent + (len - rs) >= len) {
            split = w;
            rs = rightStart(split);
        }
        size_t le = split;
        if (wrap.TrimPieceEnd)
            while (le > 0 && v.At(le - 1) == CharT(' '))
                --le;
        pieces.push_back(v.Encode(0, le));
        const size_t newOff = rs >= v.Pre ? v.Off + (rs - v.Pre) : v.Off;
        v.Pre = wrap.Indent;
        v.Off = newOff;
    }
    pieces.push_back(v.Encode(0, v.Length()));
}

const char *BinaryKind(std::string_view b)
{
    auto starts = [&](std::string_view magic) { return b.substr(0, magic.size()) == magic; };
    if (starts("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || starts("{\\rtf") ||
        starts("\xFF"
               "WPC"))
        return "a word-processor document";
    if (starts("PK\x03\x04"))
        return "a word-processor document or a compressed archive";
    return nullptr;
}

// UTF-16 with a byte-order mark, as some editors save "Unicode" text.
bool DecodeUtf16(std::string_view b, std::string &out)
{
    bool little;
    if (b.size() >= 2 && b[0] == '\xFF' && b[1] == '\xFE')
        little = true;
    else if (b.size() >= 2 && b[0] == '\xFE' && b[1] == '\xFF')
        little = false;
    else
        return false;
    out.clear();
    out.reserve(b.size() / 2);
    auto unit = [&](size_t i) -> char32_t {
        const unsigned char lo = static_cast<unsigned char>(b[little ? i : i + 1]);
        const unsigned char hi = static_cast<unsigned char>(b[little ? i + 1 : i]);
        return static_cast<char32_t>(hi) << 8 | lo;
    };
    for (size_t i = 2; i + 1 < b.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < b.size()) {
            const char32_t c2 = unit(i + 2);
            if (c2 >= 0xDC00 && c2 < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (c2 - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return true;
}

std::string DecodeTranscriptBytes(std::string_view bytes)
{
    std::string text;
    if (DecodeUtf16(bytes, text))
        return text;
    // A DOS end-of-file mark closes the text.
    while (!bytes.empty() && bytes.back() == '\x1A')
        bytes.remove_suffix(1);
    return DecodeTextBytes(bytes);
}

} // namespace

std::vector<std::string> WrapLine(std::string_view text, const TLineWrap &wrap)
{
    std::vector<std::string> pieces;
    if (IsAscii(text)) {
        WrapChars<char>(text, wrap, pieces);
    } else {
        const std::u32string chars = DecodeUtf8(text);
        WrapChars<char32_t>(chars, wrap, pieces);
    }
    return pieces;
}

void CheckTranscriptBytes(std::string_view bytes, const std::string &fileName)
{
    if (const char *kind = BinaryKind(bytes))
        throw EImportError(FormatStr("The file \"%s\" is %s, not a text file. Save the transcript as plain "
                                     "text and import that file.",
                                     fileName.c_str(), kind));
    std::string probe;
    if (DecodeUtf16(bytes.substr(0, 1 << 16), probe))
        return;
    const std::string_view head = bytes.substr(0, 1 << 16);
    size_t controls = 0;
    bool nul = bytes.find('\0') != std::string_view::npos;
    for (char ch : head) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A && c != 0x1B)
            ++controls;
    }
    if (nul || controls * 10 > head.size())
        throw EImportError(
            FormatStr("The file \"%s\" is not a text file and cannot be imported as a transcript.", fileName.c_str()));
}

std::string ReadTranscriptFile(const std::string &fileName, std::vector<TSheet> *sheets)
{
    std::string bytes;
    try {
        bytes = ReadRegularFile(fileName, kMaxInputFileBytes);
    } catch (const EOSError &e) {
        // An import refuses the file and goes on with the next one.
        throw EImportError(e.what());
    }
    return TranscriptTextOfBytes(bytes, fileName, sheets);
}

bool HasTranscriptText(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextCodePoint(text, pos);
        const bool blank = c <= 0x20 || (c >= 0x7F && c <= 0xA0) || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
                           c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 || c == 0xFEFF;
        if (!blank)
            return true;
    }
    return false;
}

std::string TranscriptTextOfBytes(std::string_view bytes, const std::string &fileName, std::vector<TSheet> *sheets)
{
    if (IsPdfData(bytes)) {
        const std::vector<TPdfPage> pages = ReadPdfTranscriptWords(bytes, fileName);
        std::string text = PdfTranscriptText(pages, fileName);
        if (sheets)
            *sheets = SheetsFromPdf(pages);
        return text;
    }
    CheckTranscriptBytes(bytes, fileName);
    std::string text = DecodeTranscriptBytes(bytes);
    // Stored, it would be a page of blank lines, and every other blank file its duplicate.
    if (!HasTranscriptText(text))
        throw EImportError(FormatStr("The file \"%s\" holds no text (it is empty or has only blank lines); there is "
                                     "no transcript to import.",
                                     fileName.c_str()));
    return text;
}

// ---------------------------------------------------------------------------
// TTranscriptImportBase

TTranscriptImportBase::TTranscriptImportBase() : m_data(std::make_unique<TTranscriptData>()) {}

TTranscriptImportBase::~TTranscriptImportBase() = default;

std::string MakeTranscriptName(std::string_view raw)
{
    std::string decoded = DecodeTextBytes(raw);
    std::string name;
    name.reserve(decoded.size());
    size_t pos = 0;
    while (pos < decoded.size()) {
        const char32_t c = NextCodePoint(decoded, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            name += ' ';
        else
            AppendUtf8(name, c);
    }
    return std::string(Utf8Mid(name, 0, 255));
}

void TTranscriptImportBase::SetFileName(const std::string &fileName)
{
    m_fileName = fileName;
    m_data->SetName(MakeTranscriptName(FileTitle(fileName)));
}

void TTranscriptImportBase::LoadFromFile(const std::string &fileName)
{
    SetFileName(fileName);
}

void TTranscriptImportBase::Execute()
{
    if (m_parseKept) {
        m_parseKept = false;
        if (KeptParseHolds())
            return;
    }
    m_data->Lines.BeginUpdate();
    m_data->Clear();
    try {
        BeforeParse();
        Parse();
        AfterParse();
    } catch (...) {
        m_data->Lines.EndUpdate();
        throw;
    }
    SetProgressPosition(m_progressMax);
    m_data->Lines.EndUpdate();
    m_data->ClearSignature();
}

void TTranscriptImportBase::SetProgressMax(int max)
{
    m_progressMax = max;
    if (m_statusForm)
        m_statusForm->SetMax(max);
}

void TTranscriptImportBase::SetProgressPosition(int position)
{
    m_progressPosition = position;
    if (m_statusForm)
        m_statusForm->SetPosition(position);
}

// ---------------------------------------------------------------------------
// TTranscriptPage

void TTranscriptPage::Load(int first, int last)
{
    Lines.Clear();
    LastLineNumber = 0;
    MaxLength = 0;
    int textColumn = 0; // 1-based; 0 while none was found
    int gap = 0;
    bool badPrefix = false;
    const int indent = m_owner.Indent();
    const int maxGap = MaxNumberGap();
    Lines.Reserve(static_cast<size_t>(std::max(0, last - first + 1)));
    for (int r = first; r <= last; ++r) {
        std::string line(Utf8Mid(m_owner.RawLines[r], static_cast<size_t>(indent)));
        int number = 0;
        if (LastLineNumber >= 0) {
            const std::string_view prefix = Utf8Mid(line, 0, 3);
            const size_t prefixChars = Utf8Length(prefix);
            const bool third = prefixChars < 3 || prefix.back() == ' ';
            if (prefix.find_first_not_of(' ') == std::string_view::npos) {
                ++gap;
            } else if (third) {
                int n = 0;
                if (TryStrToInt(Trim(Utf8Mid(prefix, 0, 2)), n)) {
                    if (n == LastLineNumber + 1 && (n <= 1 || gap <= maxGap) && !badPrefix) {
                        number = n;
                        LastLineNumber = n;
                        gap = 0;
                    } else {
                        for (auto &item : Lines.Items())
                            item.Number = 0;
                        LastLineNumber = -1;
                        textColumn = 1;
                    }
                } else {
                    badPrefix = true;
                }
            } else {
                badPrefix = true;
            }
        }
        if (LastLineNumber >= 0 && (textColumn == 0 || textColumn > 4) && !badPrefix) {
            const int limit = textColumn == 0 ? INT_MAX : textColumn - 1;
            int col = 0;
            for (size_t i = 0; i < line.size() && col < limit; ++i) {
                const unsigned char b = static_cast<unsigned char>(line[i]);
                if ((b & 0xC0) == 0x80)
                    continue;
                ++col;
                if (col >= 4 && col <= limit && b != ' ') {
                    textColumn = col;
                    break;
                }
            }
        }
        MaxLength = std::max(MaxLength, static_cast<int>(Utf8Length(line)));
        Lines.AddNumber(std::move(line), number);
    }
    TextColumn = textColumn == 0 ? 0 : std::max(0, textColumn - 3);
}

void TTranscriptPage::RemoveLineNumbers()
{
    for (auto &item : Lines.Items())
        item.Number = 0;
    LastLineNumber = -1;
}

void TTranscriptPage::UpdateMaxLength()
{
    MaxLength = 0;
    for (const auto &item : Lines.Items())
        MaxLength = std::max(MaxLength, static_cast<int>(Utf8Length(item.Text)));
}

void TTranscriptPage::TrimEmptyLines()
{
    auto &items = Lines.Items();
    size_t e = items.size();
    while (e > 0 && items[e - 1].Text.empty())
        --e;
    size_t b = 0;
    while (b < e && items[b].Text.empty())
        ++b;
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(e), items.end());
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(b));
}

void TTranscriptPage::SetTextColumn(int a)
{
    const int L = MaxLength;
    int C = TextColumn;
    auto plainColumn = [&]() {
        if (L <= 70)
            return 1;
        int m = INT_MAX;
        for (const auto &item : Lines.Items())
            if (!item.Text.empty())
                m = std::min(m, LeadingSpaces(item.Text));
        return 1 + (m == INT_MAX ? 0 : m);
    };
    if (a == 1) {
        if (IsNumbered())
            RemoveLineNumbers();
        C = plainColumn();
    } else if (IsNumbered()) {
        // Always the common column, also beside a long line: the page's own
        // column lies 3 to the left, in the line numbers, and one further right
        // would cut the text of its shorter lines. Long lines are wrapped below.
        C = a;
    } else {
        C = plainColumn();
    }
    TextColumn = C;
    if (L - C + 1 <= 70)
        return;

    // Wrap every line but the last at column w; the right part of a split is
    // indented to the text column and is examined in turn.
    const size_t w = static_cast<size_t>(C) + 69;
    // Columns w+1 leftwards, (w+1)/2 + 2 of them, are searched for a blank.
    const size_t span = (w + 1) / 2 + 2;
    const TLineWrap wrap{w, w + 1 > span ? w + 1 - span : 0, static_cast<size_t>(std::max(0, C - 1)), true};
    auto &items = Lines.Items();
    if (items.size() < 2)
        return;
    std::vector<TStringNumberList::TItem> out;
    out.reserve(items.size());
    const size_t lastIndex = items.size() - 1;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i == lastIndex || Utf8Length(items[i].Text) <= w) {
            out.push_back(std::move(items[i]));
            continue;
        }
        // The first piece keeps the line's number.
        int number = items[i].Number;
        for (std::string &piece : WrapLine(items[i].Text, wrap)) {
            out.push_back({std::move(piece), number});
            number = 0;
        }
    }
    items = std::move(out);
}

// ---------------------------------------------------------------------------
// TTranscriptImportText: loading

TTranscriptImportText::TTranscriptImportText() = default;
TTranscriptImportText::~TTranscriptImportText() = default;

void TTranscriptImportText::LoadFromFile(const std::string &fileName)
{
    TTranscriptImportBase::LoadFromFile(fileName);
    std::vector<TSheet> sheets;
    LoadFromString(ReadTranscriptFile(fileName, &sheets));
    Sheets = std::move(sheets);
}

void TTranscriptImportText::LoadFromBytes(const std::string &bytes, const std::string &name)
{
    std::vector<TSheet> sheets;
    std::string text = TranscriptTextOfBytes(bytes, name, &sheets);
    SetFileName(name);
    LoadFromString(std::move(text));
    Sheets = std::move(sheets);
}

void TTranscriptImportText::AddRawLine(std::string line)
{
    if (!line.empty()) {
        MinIndent = std::min(MinIndent, LeadingSpaces(line));
    } else {
        ++EmptyLineCount;
        if (!RawLines.empty() && !RawLines.back().empty() && RawLines.back() != "\f")
            ++BlankAfterTextCount;
    }
    MaxLineLength = std::max(MaxLineLength, static_cast<int>(Utf8Length(line)));
    RawLines.push_back(std::move(line));
}

void TTranscriptImportText::AddPageBreak()
{
    if (RawLines.empty() || RawLines.back() == "\f")
        return;
    PageBreaks.push_back(static_cast<int>(RawLines.size()));
    RawLines.push_back("\f");
    MaxLineLength = std::max(MaxLineLength, 1);
}

void TTranscriptImportText::LoadFromString(std::string_view text)
{
    LoadFromString(std::string(text));
}

void TTranscriptImportText::LoadFromString(std::string &&text)
{
    m_source.reset();
    Sheets.clear();
    // The text is kept rather than its lines: a later parse splits it again.
    m_text = std::make_shared<const std::string>(std::move(text));
    m_parsedFromText = false;
    SplitText(*m_text);
}

void TTranscriptImportText::SplitText(std::string_view text)
{
    RawLines.clear();
    PageBreaks.clear();
    EmptyLineCount = 0;
    BlankAfterTextCount = 0;
    MinIndent = INT_MAX;
    MaxLineLength = 0;

    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        size_t e = pos;
        while (e < n && text[e] != '\n' && text[e] != '\r')
            ++e;
        const std::string_view line = text.substr(pos, e - pos);
        if (e < n && text[e] == '\r' && e + 1 < n && text[e + 1] == '\n')
            pos = e + 2;
        else
            pos = e + 1;

        size_t ff = line.find('\f');
        if (ff == std::string_view::npos) {
            AddRawLine(TrimRight(line));
            continue;
        }
        // Every form feed breaks the page (runs of them make one break): a form
        // feed left in the text would be stored and shown as part of a line.
        std::string_view rest = line;
        do {
            std::string before = TrimRight(rest.substr(0, ff));
            if (!before.empty())
                AddRawLine(std::move(before));
            AddPageBreak();
            rest = rest.substr(ff + 1);
            ff = rest.find('\f');
        } while (ff != std::string_view::npos);
        std::string after = TrimRight(rest);
        if (!after.empty())
            AddRawLine(std::move(after));
    }

    // A form feed followed only by blank lines adds no page.
    if (!PageBreaks.empty()) {
        const size_t lastBreak = static_cast<size_t>(PageBreaks.back());
        bool onlyEmpty = true;
        for (size_t i = lastBreak + 1; i < RawLines.size() && onlyEmpty; ++i)
            onlyEmpty = RawLines[i].empty();
        if (onlyEmpty) {
            EmptyLineCount -= static_cast<int>(RawLines.size() - lastBreak - 1);
            RawLines.resize(lastBreak);
            PageBreaks.pop_back();
        }
    }
    if (MinIndent != INT_MAX)
        MaxLineLength -= MinIndent;
}

void TTranscriptImportText::TakeProbe(TTranscriptImportText &probe)
{
    m_source.reset();
    m_text = probe.m_text;
    m_parsedFromText = false;
    RawLines = std::move(probe.RawLines);
    Sheets = std::move(probe.Sheets);
    PageBreaks = std::move(probe.PageBreaks);
    m_fileName = probe.m_fileName;
    BlankAfterTextCount = probe.BlankAfterTextCount;
    EmptyLineCount = probe.EmptyLineCount;
    MinIndent = probe.MinIndent;
    TextColumn = probe.TextColumn;
    MaxLineLength = probe.MaxLineLength;
    m_data->SetName(probe.Data().Name());
}

int TTranscriptImportText::BlankLinePercentage() const
{
    if (EmptyLineCount == 0 || RawLines.empty())
        return 0;
    return RoundDiv(static_cast<long long>(EmptyLineCount) * 100, static_cast<long long>(RawLines.size()));
}

int TTranscriptImportText::LinesPerSegment() const
{
    if (RawLines.empty())
        return 0;
    return static_cast<int>(RawLines.size() / (PageBreaks.size() + 1));
}

void TTranscriptImportText::RebuildPageBreaks()
{
    PageBreaks.clear();
    for (size_t i = 0; i < RawLines.size(); ++i)
        if (RawLines[i] == "\f")
            PageBreaks.push_back(static_cast<int>(i));
}

void TTranscriptImportText::RemovePageBreakLines()
{
    RawLines.erase(std::remove(RawLines.begin(), RawLines.end(), std::string("\f")), RawLines.end());
    PageBreaks.clear();
}

void TTranscriptImportText::InsertPageBreaksBefore(const std::vector<int> &positions)
{
    if (positions.empty())
        return;
    std::vector<std::string> out;
    out.reserve(RawLines.size() + positions.size());
    size_t next = 0;
    for (size_t i = 0; i < RawLines.size(); ++i) {
        while (next < positions.size() && positions[next] <= static_cast<int>(i)) {
            if (out.empty() || out.back() != "\f")
                out.push_back("\f");
            ++next;
        }
        out.push_back(std::move(RawLines[i]));
    }
    RawLines = std::move(out);
    RebuildPageBreaks();
}

// ---------------------------------------------------------------------------
// TTranscriptImportText: the generic parse

bool TTranscriptImportText::CanImport(const TTranscriptImportText &) const
{
    return true;
}

std::unique_ptr<TTranscriptPage> TTranscriptImportText::NewPage() const
{
    return std::make_unique<TTranscriptPage>(*this);
}

void TTranscriptImportText::SetDefaultLinesPerPage()
{
    m_data->LinesPerPage = 25;
}

bool TTranscriptImportText::IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const
{
    if (lineCount <= typicalLength)
        return false;
    const int lpp = m_data->LinesPerPage;
    if (lastLineNumber <= 0 || lpp <= 0)
        return true;
    return static_cast<long long>(lastLineNumber) * 100 / lpp - 100 > 30;
}

void TTranscriptImportText::SplitPages()
{
    Pages.clear();
    int first = 0;
    const int count = RawLineCount();
    for (int i = 0; i <= count; ++i) {
        if (i < count && RawLines[i] != "\f")
            continue;
        auto page = NewPage();
        page->Load(first, i - 1);
        Pages.push_back(std::move(page));
        first = i + 1;
        SetProgressPosition(i);
    }
}

void TTranscriptImportText::Parse()
{
    SetProgressMax(RawLineCount() * 2 + 1);
    ClearAnomalies();
    HeaderLines.clear();
    FooterLines.clear();
    SplitPages();
    FindLinesPerPageAndTextColumn();
    m_data->LinesPerPage = ChosenLinesPerPage(m_data->LinesPerPage);
    SplitLongPages();
    FindHeaderAndFooter();
    FindPageNumbers();
    // Removing the page-number lines can bring a repeated line to the edge.
    FindHeaderAndFooter();
    if (m_data->LinesPerPage <= 0)
        SetDefaultLinesPerPage();
    if (m_data->LinesPerPage <= 0)
        m_data->LinesPerPage = 25;
    NumberPagesWithoutLineNumbers();
    EmitTranscript();
}

namespace {

// The value held by the most pages; ties go to the larger value.
int MostFrequent(const std::map<int, int> &counts, int skip, bool useSkip, int &frequency)
{
    int best = 0;
    frequency = -1;
    for (const auto &[value, count] : counts) {
        if (useSkip && value == skip)
            continue;
        if (count >= frequency) {
            best = value;
            frequency = count;
        }
    }
    return best;
}

} // namespace

void TTranscriptImportText::FindLinesPerPageAndTextColumn()
{
    std::map<int, int> counts;
    for (const auto &page : Pages)
        ++counts[page->LastLineNumber];
    int most = 0;
    int lpp = MostFrequent(counts, 0, false, most);
    if (lpp <= 0 && counts.size() >= 2) {
        int second = 0;
        const int value = MostFrequent(counts, lpp, true, second);
        if (second > 0 && most / second < 2)
            lpp = value;
    }
    m_data->LinesPerPage = lpp;

    // A numbered page without any text says nothing about the text column.
    int m = INT_MAX;
    for (const auto &page : Pages) {
        const bool qualifies = lpp <= 0 || page->IsNumbered();
        if (qualifies && !(page->IsNumbered() && page->TextColumn == 0))
            m = std::min(m, page->TextColumn);
    }
    if (m == INT_MAX)
        m = 0;
    TextColumn = m > 0 ? m + 3 : 1;
    for (auto &page : Pages)
        page->SetTextColumn(TextColumn);
}

void TTranscriptImportText::SplitLongPages()
{
    TIntegerList lengths;
    for (const auto &page : Pages)
        lengths.Add(page->Lines.Count());
    const int typical = lengths.TypicalValue();
    TypicalPageLength = typical;
    if (typical < 1)
        return;

    std::vector<std::unique_ptr<TTranscriptPage>> out;
    out.reserve(Pages.size());
    for (auto &page : Pages) {
        const int n = page->Lines.Count();
        const int last = page->LastLineNumber;
        if (!IsPageTooLong(n, last, typical)) {
            out.push_back(std::move(page));
            continue;
        }
        auto &items = page->Lines.Items();
        const bool numbered = last > 0;
        // The largest number from each line on, for the pieces' LastLineNumber.
        std::vector<int> suffixMax;
        if (numbered) {
            suffixMax.assign(static_cast<size_t>(n) + 1, 0);
            for (int i = n - 1; i >= 0; --i)
                suffixMax[i] = std::max(suffixMax[i + 1], items[i].Number);
        }
        auto makePiece = [&](int from, int to) {
            auto piece = NewPage();
            piece->TextColumn = page->TextColumn;
            piece->Lines.Reserve(static_cast<size_t>(to - from));
            int maxNumber = 0;
            for (int i = from; i < to; ++i) {
                maxNumber = std::max(maxNumber, items[i].Number);
                piece->Lines.Items().push_back(std::move(items[i]));
            }
            piece->LastLineNumber = numbered ? maxNumber : last;
            piece->UpdateMaxLength();
            return piece;
        };
        int pos = 0;
        do {
            out.push_back(makePiece(pos, pos + typical));
            pos += typical;
        } while (IsPageTooLong(n - pos, numbered ? suffixMax[pos] : last, typical));
        out.push_back(makePiece(pos, n));
    }
    Pages = std::move(out);
}

void TTranscriptImportText::FindHeaderAndFooter()
{
    if (HeaderLines.empty())
        FindEdgeLines(true);
    if (FooterLines.empty())
        FindEdgeLines(false);
}

void TTranscriptImportText::FindEdgeLines(bool top)
{
    for (auto &page : Pages)
        page->TrimEmptyLines();
    const size_t pageCount = Pages.size();
    // A line repeats only when two pages hold it; a single page would lose all
    // of its unnumbered lines.
    if (pageCount < 2)
        return;

    // Per page, the window of lines not yet taken: [begin, end).
    std::vector<size_t> begin(pageCount, 0);
    std::vector<size_t> end(pageCount);
    for (size_t p = 0; p < pageCount; ++p)
        end[p] = Pages[p]->Lines.Items().size();

    // The edge line's index, or -1 when the page has none.
    auto edgeOf = [&](size_t p) -> long {
        const auto &items = Pages[p]->Lines.Items();
        if (top) {
            for (size_t i = begin[p]; i < end[p]; ++i)
                if (!items[i].Text.empty())
                    return items[i].Number == 0 ? static_cast<long>(i) : -1;
        } else {
            for (size_t i = end[p]; i > begin[p]; --i)
                if (!items[i - 1].Text.empty())
                    return items[i - 1].Number == 0 ? static_cast<long>(i - 1) : -1;
        }
        return -1;
    };
    auto take = [&](size_t p, long index) {
        if (top)
            begin[p] = static_cast<size_t>(index) + 1;
        else
            end[p] = static_cast<size_t>(index);
    };
    std::vector<std::string> found;

    std::vector<size_t> group(pageCount);
    for (size_t p = 0; p < pageCount; ++p)
        group[p] = p;
    size_t threshold = std::max<size_t>(2, static_cast<size_t>(RoundDiv(static_cast<long long>(pageCount) * 3, 4)));
    for (;;) {
        // Count the edge lines, folding a-z; ties go to the line met first.
        std::unordered_map<std::string, size_t> index;
        std::vector<std::pair<std::string, size_t>> keys; // exact text of first page, count
        std::vector<long> edges(group.size(), -1);
        for (size_t g = 0; g < group.size(); ++g) {
            const long e = edgeOf(group[g]);
            edges[g] = e;
            if (e < 0)
                continue;
            const std::string &text = Pages[group[g]]->Lines.Items()[static_cast<size_t>(e)].Text;
            auto [it, inserted] = index.emplace(LowerCaseAscii(text), keys.size());
            if (inserted)
                keys.push_back({text, 0});
            ++keys[it->second].second;
        }
        size_t best = keys.size();
        for (size_t k = 0; k < keys.size(); ++k)
            if (best == keys.size() || keys[k].second > keys[best].second)
                best = k;
        if (best == keys.size() || keys[best].second < threshold)
            break;
        const std::string line = keys[best].first;
        found.push_back(line);
        std::vector<size_t> next;
        for (size_t g = 0; g < group.size(); ++g) {
            if (edges[g] < 0)
                continue;
            if (Pages[group[g]]->Lines.Items()[static_cast<size_t>(edges[g])].Text == line) {
                take(group[g], edges[g]);
                next.push_back(group[g]);
            }
        }
        group = std::move(next);
        threshold = group.size();
        if (group.size() < 2)
            break;
    }
    if (found.empty())
        return;
    if (top)
        HeaderLines.insert(HeaderLines.end(), found.begin(), found.end());
    else
        FooterLines.insert(FooterLines.begin(), found.rbegin(), found.rend());
    for (size_t p = 0; p < pageCount; ++p) {
        auto &items = Pages[p]->Lines.Items();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(end[p]), items.end());
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(begin[p]));
        Pages[p]->TrimEmptyLines();
    }
}

void TTranscriptImportText::FindPageNumbers()
{
    auto test = [](const TTranscriptPage &page, bool top, int &number, int &line) {
        const auto &items = page.Lines.Items();
        long i = -1;
        if (top) {
            for (size_t k = 0; k < items.size(); ++k)
                if (!items[k].Text.empty()) {
                    i = static_cast<long>(k);
                    break;
                }
        } else {
            for (size_t k = items.size(); k > 0; --k)
                if (!items[k - 1].Text.empty()) {
                    i = static_cast<long>(k - 1);
                    break;
                }
        }
        int v = 0;
        if (i < 0 || items[i].Number != 0 || !IsPositiveInt(Trim(items[i].Text), v))
            return false;
        number = v;
        line = static_cast<int>(i);
        return true;
    };

    int counts[3] = {0, 0, 0}; // by position
    for (auto &page : Pages) {
        page->PageNumber = -1;
        page->PageNumberLine = -1;
        page->PageNumberPosition = pnpNone;
        int number = 0;
        int line = -1;
        if (test(*page, true, number, line))
            page->PageNumberPosition = pnpTop;
        else if (test(*page, false, number, line))
            page->PageNumberPosition = pnpBottom;
        if (page->PageNumberPosition != pnpNone) {
            page->PageNumber = number;
            page->PageNumberLine = line;
        }
        ++counts[page->PageNumberPosition];
    }
    // Only the two positions vote: pages without a number would otherwise
    // outvote numbers found on a good share of them.
    lintara::PageNumberPosition position = counts[pnpBottom] > counts[pnpTop] ? pnpBottom : pnpTop;
    if (counts[position] == 0 || static_cast<int>(Pages.size()) / counts[position] > 2)
        position = pnpNone;
    PageNumberPosition = position;

    for (auto &page : Pages) {
        if (position == pnpNone) {
            page->PageNumber = -1;
            page->PageNumberLine = -1;
            page->PageNumberPosition = pnpNone;
        } else if (position == pnpBottom && page->PageNumberPosition == pnpTop) {
            int number = 0;
            int line = -1;
            if (test(*page, false, number, line)) {
                page->PageNumber = number;
                page->PageNumberLine = line;
                page->PageNumberPosition = pnpBottom;
            } else {
                page->PageNumber = -1;
                page->PageNumberLine = -1;
                page->PageNumberPosition = pnpNone;
            }
        }
        if (page->PageNumber > 0 && page->PageNumberLine >= 0)
            page->Lines.Delete(page->PageNumberLine);
    }

    int first = 1;
    for (size_t p = 0; p + 1 < Pages.size(); ++p) {
        const int n = Pages[p]->PageNumber;
        if (n > 0 && Pages[p + 1]->PageNumber == n + 1) {
            first = n - static_cast<int>(p);
            break;
        }
    }
    if (first < 1)
        first = 1;
    for (size_t p = 0; p < Pages.size(); ++p) {
        const int found = Pages[p]->PageNumber;
        const int stored = first + static_cast<int>(p);
        if (found > 0 && found != stored)
            AddAnomaly(TImportAnomaly::akPageNumber, stored,
                       FormatStr("Page %d is numbered %d by the reporter.", stored, found));
    }
    SetFirstPageNumber(first);
}

void TTranscriptImportText::NumberPagesWithoutLineNumbers()
{
    const int n = m_data->LinesPerPage;
    for (auto &page : Pages) {
        if (page->LastLineNumber > 0)
            continue;
        auto &items = page->Lines.Items();
        long c = static_cast<long>(items.size());
        const long limit = 2L * n;
        auto compact = [&](const std::vector<char> &remove) {
            size_t k = 0;
            for (size_t i = 0; i < items.size(); ++i) {
                if (remove[i])
                    continue;
                if (k != i)
                    items[k] = std::move(items[i]);
                ++k;
            }
            items.resize(k);
        };
        // Thin double blank lines, from the bottom, until the page fits twice over.
        while (c > limit) {
            std::vector<char> remove(items.size(), 0);
            long removed = 0;
            for (size_t i = items.size() - 1; i >= 1 && c > limit; --i) {
                if (items[i].Text.empty() && items[i - 1].Text.empty()) {
                    remove[i] = 1;
                    ++removed;
                    --c;
                }
            }
            compact(remove);
            if (removed == 0)
                break;
        }
        if (c > limit) {
            std::vector<char> remove(items.size(), 0);
            for (size_t i = items.size() - 1; i >= 1 && c > limit; --i) {
                if (items[i].Text.empty()) {
                    remove[i] = 1;
                    --c;
                }
            }
            compact(remove);
        }
        const long d = std::min(c, 2 * (c - n));
        int number = 0;
        for (long i = 0; i < c; ++i) {
            if (i < d && (i % 2) != 0) {
                items[i].Number = 0;
            } else {
                items[i].Number = ++number;
            }
        }
        page->LastLineNumber = number;
    }
    PageLineCounts.clear();
    for (auto &page : Pages) {
        PageLineCounts.push_back(std::max(0, page->LastLineNumber));
        for (int k = std::max(0, page->LastLineNumber) + 1; k <= n; ++k)
            page->Lines.AddNumber("", k);
        if (page->LastLineNumber < n)
            page->LastLineNumber = n;
    }
}

void TTranscriptImportText::EmitTranscript()
{
    TTranscriptData &data = *m_data;
    size_t total = 0;
    for (const auto &page : Pages)
        total += page->Lines.Items().size();
    data.Lines.Reserve(total);
    data.LineNumTexts.Reserve(total);
    int position = RawLineCount();
    for (size_t i = 0; i < Pages.size(); ++i) {
        const TTranscriptPage &page = *Pages[i];
        const size_t from = page.TextColumn > 1 ? static_cast<size_t>(page.TextColumn - 1) : 0;
        for (const auto &item : page.Lines.Items()) {
            std::string text = from ? std::string(Utf8Mid(item.Text, from)) : item.Text;
            if (item.Number == 0 && text.empty())
                continue;
            data.AddLine(std::move(text), item.Number ? std::to_string(item.Number) : std::string());
        }
        data.AddPage(data.LineCount() - 1, FirstPageNumber + static_cast<int>(i));
        position += static_cast<int>(page.Lines.Items().size());
        if ((i & 63) == 0)
            SetProgressPosition(std::min(position, ProgressMax()));
    }
}

const char *AnomalyKindName(TImportAnomaly::TKind kind)
{
    switch (kind) {
    case TImportAnomaly::akPageLength:
        return "pageLength";
    case TImportAnomaly::akPageNumber:
        return "pageNumber";
    case TImportAnomaly::akUnplacedRow:
        return "unplacedRow";
    case TImportAnomaly::akLineNumberJump:
        return "lineNumberJump";
    case TImportAnomaly::akLeftOut:
        return "leftOut";
    }
    return "unknown";
}

void TTranscriptImportText::ClearAnomalies()
{
    m_anomalies.clear();
    PageLineCounts.clear();
}

void TTranscriptImportText::AddAnomaly(TImportAnomaly::TKind kind, int page, std::string text)
{
    m_anomalies.push_back({kind, page, std::move(text)});
}

std::vector<TImportAnomaly> TTranscriptImportText::ImportAnomalies() const
{
    std::vector<TImportAnomaly> out;
    const int lpp = m_data->LinesPerPage;
    const size_t pages = std::min(PageLineCounts.size(), static_cast<size_t>(m_data->PageCount()));
    for (size_t i = 0; i < pages; ++i) {
        const int count = PageLineCounts[i];
        const bool shortLast = i + 1 == pages && count < lpp;
        if (count == lpp || shortLast)
            continue;
        const int page = m_data->PageNumOfPage(static_cast<int>(i));
        out.push_back({TImportAnomaly::akPageLength, page,
                       FormatStr("Page %d has %d lines; the transcript has %d lines per page.", page, count, lpp)});
    }
    out.insert(out.end(), m_anomalies.begin(), m_anomalies.end());
    std::stable_sort(out.begin(), out.end(),
                     [](const TImportAnomaly &a, const TImportAnomaly &b) { return a.Page < b.Page; });
    return out;
}

void TTranscriptImportText::SetFirstPageNumber(int n)
{
    if (n < 1 || n == FirstPageNumber)
        return;
    const int shift = n - FirstPageNumber;
    FirstPageNumber = n;
    for (size_t i = 0; i < Pages.size(); ++i)
        Pages[i]->PageNumber = n + static_cast<int>(i);
    // Shifted, not counted from n: pages left out leave gaps. Within a parse
    // nothing is stored yet, and the left-out pages keep their offsets.
    if (m_data->PageCount() == 0)
        return;
    for (int p = 0; p < m_data->PageCount(); ++p)
        m_data->Pages.PutObject(p, m_data->PageNumOfPage(p) + shift);
    for (int &page : Choices.LeftOutPages)
        page += shift;
    m_data->ClearSignature();
}

bool TTranscriptImportText::IsPageNumberOverflow() const
{
    return static_cast<long long>(FirstPageNumber) + PageSpan() - 1 > TTranscriptData::MaxPageNum;
}

int TTranscriptImportText::PageSpan() const
{
    if (m_data->PageCount() == 0)
        return 0;
    return m_data->LastPageNum() - FirstPageNumber + 1;
}

// ---------------------------------------------------------------------------
// TTranscriptImportText: the user's corrections

std::string EdgeRowKey(std::string_view row)
{
    std::string key;
    key.reserve(row.size());
    bool blank = false;
    for (size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !key.empty())
            key += ' ';
        blank = false;
        if (c >= '0' && c <= '9') {
            key += '#';
            while (i + 1 < row.size() && row[i + 1] >= '0' && row[i + 1] <= '9')
                ++i;
        } else {
            key += c;
        }
    }
    return key;
}

TEdgeRowMatcher::TEdgeRowMatcher(const std::vector<std::string> &edgeRows)
{
    for (const std::string &row : edgeRows)
        if (std::string key = EdgeRowKey(row); !key.empty())
            m_keys.push_back(std::move(key));
    std::sort(m_keys.begin(), m_keys.end());
    m_keys.erase(std::unique(m_keys.begin(), m_keys.end()), m_keys.end());
}

bool TEdgeRowMatcher::Matches(std::string_view row) const
{
    return !m_keys.empty() && std::binary_search(m_keys.begin(), m_keys.end(), EdgeRowKey(row));
}

TTranscriptImportText::TImportSource TTranscriptImportText::CurrentSource() const
{
    return {RawLines, PageBreaks, EmptyLineCount, BlankAfterTextCount, MinIndent, MaxLineLength, TextColumn};
}

void TTranscriptImportText::TakeSourceOf(const TTranscriptImportText &other)
{
    m_source.reset();
    m_parsedFromText = false;
    if (other.m_text && !other.m_source) {
        m_text = other.m_text;
        SplitText(*m_text);
        TextColumn = other.m_parsedFromText ? other.m_loadedTextColumn : other.TextColumn;
    } else {
        m_text.reset();
        RestoreSource(other.m_source ? *other.m_source : other.CurrentSource());
    }
    Sheets = other.Sheets;
    m_fileName = other.m_fileName;
    m_data->SetName(other.Data().Name());
}

void TTranscriptImportText::RestoreSource(const TImportSource &source)
{
    RawLines = source.RawLines;
    PageBreaks = source.PageBreaks;
    EmptyLineCount = source.EmptyLineCount;
    BlankAfterTextCount = source.BlankAfterTextCount;
    MinIndent = source.MinIndent;
    MaxLineLength = source.MaxLineLength;
    TextColumn = source.TextColumn;
}

void TTranscriptImportText::BeforeParse()
{
    // The layouts change the lines and statistics as they parse; each parse
    // starts again from the text as loaded.
    if (m_text && !m_source) {
        if (m_parsedFromText) {
            SplitText(*m_text);
            TextColumn = m_loadedTextColumn;
        }
        m_parsedFromText = true;
        m_loadedTextColumn = TextColumn;
    } else if (!m_source) {
        m_source = std::make_unique<TImportSource>(CurrentSource());
    } else {
        RestoreSource(*m_source);
    }
    m_leftOutOffsets.clear();
    for (int page : Choices.LeftOutPages)
        m_leftOutOffsets.push_back(page - FirstPageNumber);
    RemoveEdgeRows();
}

void TTranscriptImportText::RemoveEdgeRows()
{
    const TEdgeRowMatcher matcher(Choices.EdgeRows);
    if (matcher.Empty())
        return;
    std::vector<std::string> kept;
    kept.reserve(RawLines.size());
    for (std::string &line : RawLines) {
        if (line == "\f") {
            // A page that held only edge rows is no page.
            if (!kept.empty() && kept.back() != "\f")
                kept.push_back(std::move(line));
        } else if (!matcher.Matches(line)) {
            kept.push_back(std::move(line));
        }
    }
    if (!kept.empty() && kept.back() == "\f")
        kept.pop_back();
    RawLines = std::move(kept);
    RebuildPageBreaks();
    RecountStatistics();
}

void TTranscriptImportText::RecountStatistics()
{
    EmptyLineCount = 0;
    BlankAfterTextCount = 0;
    MinIndent = INT_MAX;
    MaxLineLength = 0;
    for (size_t i = 0; i < RawLines.size(); ++i) {
        const std::string &line = RawLines[i];
        if (line == "\f") {
            MaxLineLength = std::max(MaxLineLength, 1);
            continue;
        }
        if (!line.empty()) {
            MinIndent = std::min(MinIndent, LeadingSpaces(line));
        } else {
            ++EmptyLineCount;
            if (i > 0 && !RawLines[i - 1].empty() && RawLines[i - 1] != "\f")
                ++BlankAfterTextCount;
        }
        MaxLineLength = std::max(MaxLineLength, static_cast<int>(Utf8Length(line)));
    }
    if (MinIndent != INT_MAX)
        MaxLineLength -= MinIndent;
}

void TTranscriptImportText::AfterParse()
{
    // Every layout settles its lines per page in its own parse; this holds the
    // choice also for one that did not ask for it.
    m_data->LinesPerPage = ChosenLinesPerPage(m_data->LinesPerPage);
    // The parse numbered the pages afresh: the left-out pages move with them.
    Choices.LeftOutPages.clear();
    for (int offset : m_leftOutOffsets)
        Choices.LeftOutPages.push_back(FirstPageNumber + offset);
    LeaveOutPages();
    m_parsedChoices = Choices;
}

void TTranscriptImportText::LeaveOutPages()
{
    if (Choices.LeftOutPages.empty() || m_data->PageCount() == 0)
        return;
    TTranscriptData &data = *m_data;
    std::vector<int> leftOut = Choices.LeftOutPages;
    std::sort(leftOut.begin(), leftOut.end());
    std::vector<TStringNumberList::TItem> lines = std::move(data.Lines.Items());
    std::vector<TStringNumberList::TItem> numbers = std::move(data.LineNumTexts.Items());
    const std::vector<TIntegerStringList::TItem> pages = data.Pages.Items();
    std::vector<int> kept(pages.size(), 0);
    // A page the parse no longer makes is no longer left out.
    const int lastParsed = pages.back().Object;
    std::erase_if(Choices.LeftOutPages, [&](int page) { return page < FirstPageNumber || page > lastParsed; });
    data.Clear();
    int first = 0;
    for (size_t p = 0; p < pages.size(); ++p) {
        const int last = std::min(pages[p].Value, static_cast<int>(lines.size()) - 1);
        if (!std::binary_search(leftOut.begin(), leftOut.end(), pages[p].Object)) {
            for (int l = first; l <= last; ++l)
                data.AddLine(std::move(lines[l].Text), std::move(numbers[l].Text));
            data.AddPage(data.LineCount() - 1, pages[p].Object);
            kept[p] = 1;
        }
        first = std::max(first, last + 1);
    }
    // The counts the anomalies are told from follow the pages kept.
    if (PageLineCounts.size() == pages.size()) {
        std::vector<int> counts;
        for (size_t p = 0; p < pages.size(); ++p)
            if (kept[p])
                counts.push_back(PageLineCounts[p]);
        PageLineCounts = std::move(counts);
    }
    std::erase_if(m_anomalies,
                  [&](const TImportAnomaly &a) { return std::binary_search(leftOut.begin(), leftOut.end(), a.Page); });
}

} // namespace lintara
