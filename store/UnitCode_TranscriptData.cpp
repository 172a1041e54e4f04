/*
 * Holds a transcript as two lists that share a line index (line texts and line-number texts) plus
 * a page table whose entries give each page's last line index and its page number. The page
 * lookups binary-search that table, so pages must be added in line order; LineNumOf and
 * LineIndexOf translate between line indices and printed page and line numbers. Signature hashes
 * every line with its page number and keeps the result until Clear, RenumberPages or
 * ClearSignature empties it. ExportToText renders pages in one of three fixed layouts, and
 * TTranscriptDataCache writes whole transcripts to temporary files keyed by TranscriptID and reads
 * them back through TCacheReader.
 */
#include "store/UnitCode_TranscriptData.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Md5Guid.h"
#include "platform/UnitCode_OutputFile.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace lintara {

// ---------------------------------------------------------------------------
// TTranscriptStringList

void TTranscriptStringList::AddStrings(const std::vector<std::string> &lines)
{
    // The count covers this call only, one per input line that holds a form feed; only the first
    // form feed of a line is split out, and a later one stays inside the trailing text.
    PageBreakCount = 0;
    BeginUpdate();
    for (const std::string &line : lines) {
        const size_t ff = line.find('\f');
        if (ff == std::string::npos) {
            std::string s = TrimRight(line);
            if (!s.empty())
                Add(std::move(s));
            continue;
        }
        ++PageBreakCount;
        // Example: "abc \fdef" adds "abc", the form-feed entry "\f" numbered -1, then "def"; a
        // line that is only "\f" adds just the form-feed entry.
        std::string before = TrimRight(std::string_view(line).substr(0, ff));
        if (!before.empty())
            Add(std::move(before));
        AddNumber("\f", -1);
        std::string after = TrimRight(std::string_view(line).substr(ff + 1));
        if (!after.empty())
            Add(std::move(after));
    }
    EndUpdate();
}

const char *ExportFormatCaption(int format)
{
    switch (format) {
    case tefAmicus:
        return "Amicus Format (*.txt)";
    case tefPageImage:
        return "Page Image Format (*.txt)";
    case tefSummation:
        return "Summation Format (*.txt)";
    // Unknown format values give an empty caption.
    default:
        return "";
    }
}

// ---------------------------------------------------------------------------
// TTranscriptData

void TTranscriptData::Clear()
{
    Lines.Clear();
    LineNumTexts.Clear();
    Pages.Clear();
    // The cache must be emptied with the lists, because Signature returns any non-empty cached
    // text without recomputing it.
    m_signatureCache.clear();
}

void TTranscriptData::AddLine(std::string text, std::string lineNumText)
{
    Lines.Add(std::move(text));
    LineNumTexts.Add(std::move(lineNumText));
    // Every line has its number text, "" or not: the two lists go by one index.
    assert(Lines.Count() == LineNumTexts.Count());
}

void TTranscriptData::AddPage(int lastLineIndex, int pageNum)
{
    // The page lookups search the last-line indices: pages go in line order.
    assert(Pages.Empty() || lastLineIndex >= Pages.Items().back().Value);
    Pages.AddNumberObject(lastLineIndex, pageNum);
}

std::string TTranscriptData::LineNumText(int lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= LineNumTexts.Count())
        return {};
    return LineNumTexts.Items()[lineIndex].Text;
}

int TTranscriptData::FirstLineOfPage(int pageIndex) const
{
    if (pageIndex <= 0)
        return 0;
    return LastLineOfPage(pageIndex - 1) + 1;
}

int TTranscriptData::LastLineOfPage(int pageIndex) const
{
    if (Pages.Empty() || pageIndex < 0)
        return -1;
    // An index past the end is clamped to the last page: asking for index 5 of a three-page table
    // returns the last line of index 2.
    return Pages.Items()[std::min(pageIndex, PageCount() - 1)].Value;
}

int TTranscriptData::PageNumOfPage(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= PageCount())
        return 0;
    return Pages.Items()[pageIndex].Object;
}

int TTranscriptData::PageIndexOfLine(int lineIndex) const
{
    if (Pages.Empty())
        return -1;
    const auto &items = Pages.Items();
    auto it = std::lower_bound(items.begin(), items.end(), lineIndex,
                               [](const TIntegerStringList::TItem &p, int l) { return p.Value < l; });
    return std::min(static_cast<int>(it - items.begin()), PageCount() - 1);
}

int TTranscriptData::PageNumOfLine(int lineIndex) const
{
    return PageNumOfPage(PageIndexOfLine(lineIndex));
}

int TTranscriptData::PageIndexOfPageNum(int pageNum) const
{
    if (Pages.Empty())
        return -1;
    const auto &items = Pages.Items();
    // The same search over page numbers, which assumes they ascend with the index; with pages
    // numbered 1, 2 and 5, number 3 gives index 2, and a number above all pages gives the last
    // index.
    auto it = std::lower_bound(items.begin(), items.end(), pageNum,
                               [](const TIntegerStringList::TItem &p, int n) { return p.Object < n; });
    return std::min(static_cast<int>(it - items.begin()), PageCount() - 1);
}

int TTranscriptData::FirstPageNum() const
{
    return PageNumOfPage(0);
}

int TTranscriptData::LastPageNum() const
{
    // With no pages the index is -1, which PageNumOfPage answers with 0.
    return PageNumOfPage(PageCount() - 1);
}

std::vector<int> TTranscriptData::PageNumbersOfLines() const
{
    std::vector<int> result(LineCount(), 0);
    int first = 0;
    for (const auto &page : Pages.Items()) {
        const int last = std::min(page.Value, LineCount() - 1);
        for (int l = first; l <= last; ++l)
            result[l] = page.Object;
        first = std::max(first, last + 1);
    }
    // Lines after the last page entry belong to the last page.
    const int lastNum = LastPageNum();
    for (int l = first; l < LineCount(); ++l)
        result[l] = lastNum;
    return result;
}

int TTranscriptData::LineNumOf(int lineIndex) const
{
    if (lineIndex < 0 || lineIndex >= LineCount())
        return 0;
    const int pageFirst = FirstLineOfPage(PageIndexOfLine(lineIndex));
    const auto &nums = LineNumTexts.Items();
    int i = lineIndex;
    // An unnumbered line carries the number above it on its page, or 1.
    while (nums[i].Text.empty() && i != 0 && i != pageFirst)
        --i;
    // Example: number texts "3", "", "" on one page make the third line walk back two steps and
    // return 3; an unnumbered first line of a page takes the default "1".
    const std::string_view text = nums[i].Text.empty() ? std::string_view("1") : std::string_view(nums[i].Text);
    int n = 0;
    // Unlike PageLines, which reads number texts with a default of 0, a non-integer text here
    // throws.
    if (!TryStrToInt(text, n))
        throw Exception(FormatStr("'%s' is not a valid integer value", std::string(text).c_str()));
    return n;
}

int TTranscriptData::LineIndexOf(int pageNum, int lineNum, bool isStart) const
{
    // An unknown page number resolves to the nearest page at or after it, or to the last page, so
    // only an empty page table returns -1.
    const int page = PageIndexOfPageNum(pageNum);
    if (page < 0)
        return -1;
    const int first = FirstLineOfPage(page);
    const int last = LastLineOfPage(page);
    const int n = std::max(1, lineNum);
    if (n == 1 && isStart)
        return first;
    const std::string wanted = std::to_string(n);
    const auto &nums = LineNumTexts.Items();
    for (int l = first; l <= last && l < LineNumTexts.Count(); ++l) {
        if (nums[l].Text != wanted)
            continue;
        if (!isStart && l + 1 <= last && l + 1 < LineNumTexts.Count() && nums[l + 1].Text.empty())
            return l + 1;
        return l;
    }
    // A number not found on the page falls back to the page's last line.
    return last;
}

std::unique_ptr<TStringNumberList> TTranscriptData::PageLines(int pageIndex, bool singleSpaced) const
{
    auto result = std::make_unique<TStringNumberList>();
    // An out-of-range page gives an empty list, not null.
    if (pageIndex < 0 || pageIndex >= PageCount())
        return result;
    const int first = FirstLineOfPage(pageIndex);
    const int last = std::min(LastLineOfPage(pageIndex), LineCount() - 1);
    for (int l = first; l <= last; ++l) {
        // Empty or non-integer number texts count as 0, which also keeps those lines from getting
        // a blank row.
        const int num = StrToIntDef(LineNumTexts.Items()[l].Text, 0);
        result->AddNumber(Lines.Items()[l].Text, num);
        if (singleSpaced || num <= 0)
            continue;
        // A blank row numbered 0 follows a numbered line only when the next line is numbered too
        // or the page ends; unnumbered lines never get one. Example: number texts "1", "", "2"
        // give rows text, text, text, blank.
        if (l == last || !LineNumTexts.Items()[l + 1].Text.empty())
            result->AddNumber("", 0);
    }
    return result;
}

void TTranscriptData::CheckPageNumbers()
{
    // Renumbering happens only when the last page number exceeds MaxPageNum; numbers at or below
    // it are left as they are.
    if (PageCount() > 0 && LastPageNum() > MaxPageNum)
        RenumberPages();
}

void TTranscriptData::RenumberPages()
{
    // Pages get consecutive numbers from the first page number, shifted down when the run would
    // pass MaxPageNum; the 64-bit sum keeps the test from overflowing int. Example: first page
    // 32760 with 10 pages gives start 32758, so the pages run 32758 to 32767.
    int start = FirstPageNum();
    if (static_cast<int64_t>(start) + PageCount() - 1 > MaxPageNum)
        start = MaxPageNum + 1 - PageCount();
    for (int p = 0; p < PageCount(); ++p)
        Pages.PutObject(p, start + p);
    // Page numbers are part of the signature, so its cache is dropped.
    m_signatureCache.clear();
}

const std::string &TTranscriptData::Signature() const
{
    // An empty cache means "not computed yet".
    if (!m_signatureCache.empty())
        return m_signatureCache;
    TMd5GuidCoder coder;
    const std::vector<int> pageNums = PageNumbersOfLines();
    std::string buf;
    for (int l = 0; l < LineCount(); ++l) {
        buf.clear();
        // Each line is added to the one coder separately, with both texts passed through
        // AppendUtf8ToCp1252, so the hash is taken over the converted bytes rather than the stored
        // UTF-8.
        buf += std::to_string(pageNums[l]);
        buf += ':';
        AppendUtf8ToCp1252(buf, LineNumTexts.Items()[l].Text);
        buf += ':';
        AppendUtf8ToCp1252(buf, Lines.Items()[l].Text);
        coder.Add(buf);
    }
    m_signatureCache = coder.GuidText();
    return m_signatureCache;
}

bool TTranscriptData::IsLastLineOfPage(int lineIndex) const
{
    const int page = PageIndexOfLine(lineIndex);
    // With no pages the index is -1 and the result is false; a line beyond the last entry maps to
    // the last page but does not equal its last index, so it is false as well.
    return page >= 0 && LastLineOfPage(page) == lineIndex;
}

TTranscriptViewerCallbacks TTranscriptData::ViewerCallbacks() const
{
    TTranscriptViewerCallbacks cb;
    // Each lambda captures this, so the callbacks read the transcript's state at the time they are
    // called.
    cb.GetLineNumText = [this](int l) { return GetLineNumText(l); };
    cb.IsLastLineOfPage = [this](int l) { return IsLastLineOfPage(l); };
    cb.GetPageNum = [this](int l) { return GetPageNum(l); };
    return cb;
}

TPageLineRange PageLineRangeOf(const TTranscriptData &data, int firstLine, int lastLine)
{
    // Ordering first makes the start pair come from the lower row index.
    if (lastLine < firstLine)
        std::swap(firstLine, lastLine);
    return {data.PageNumOfLine(firstLine), data.LineNumOf(firstLine), data.PageNumOfLine(lastLine),
            data.LineNumOf(lastLine)};
}

std::string PageLineCitation(const TPageLineRange &r)
{
    // Example: {3,5,3,5} gives "pg=3 ln=5", {3,5,3,9} gives "pg=3 ln=5 - ln=9", and {3,5,4,2}
    // gives the full two-page form.
    if (r.PageStart == r.PageEnd && r.LineStart == r.LineEnd)
        return FormatStr("pg=%d ln=%d", r.PageStart, r.LineStart);
    if (r.PageStart == r.PageEnd)
        return FormatStr("pg=%d ln=%d - ln=%d", r.PageStart, r.LineStart, r.LineEnd);
    return FormatStr("pg=%d ln=%d - pg=%d ln=%d", r.PageStart, r.LineStart, r.PageEnd, r.LineEnd);
}

namespace {

struct TExportLayout {
    int PageNumWidth;
    char PageNumPad;
    bool BlankLines;
    bool FormFeed;
    int LineNumWidth;
    int Indent;
};

// Rows are picked by the export format value, so they follow tefAmicus, tefPageImage and
// tefSummation in that order.
const TExportLayout kExportLayouts[3] = {
    {4, '0', false, false, 2, 3},
    {60, ' ', true, true, 11, 3},
    {5, '0', false, false, 3, 3},
};

void AppendPadded(std::string &out, const std::string &s, size_t width, char pad)
{
    // Width is counted in UTF-8 characters, not bytes; a string at or over the width is appended
    // whole, never cut. Example: "7" at width 4 with '0' gives "0007".
    const size_t len = Utf8Length(s);
    if (len < width)
        out.append(width - len, pad);
    out += s;
}

} // namespace

std::string TTranscriptData::ExportToText(int format) const
{
    // The format is checked before it indexes the three-entry layout table.
    if (format < 0 || format > 2)
        throw Exception(FormatStr("Unknown export format %d.", format));
    const TExportLayout &f = kExportLayouts[format];
    // Every layout ends its lines with CR LF.
    static const char kEol[] = "\r\n";
    std::string out;
    for (int p = 0; p < PageCount(); ++p) {
        if (f.BlankLines)
            out += kEol;
        AppendPadded(out, std::to_string(PageNumOfPage(p)), f.PageNumWidth, f.PageNumPad);
        out += kEol;
        // Clamping to the line count keeps a page entry that points past the lines from indexing
        // out of range.
        const int last = std::min(LastLineOfPage(p), LineCount() - 1);
        for (int l = FirstLineOfPage(p); l <= last; ++l) {
            const std::string &num = LineNumTexts.Items()[l].Text;
            // In the blank-line layout a blank line goes before each numbered line; unnumbered
            // continuation lines follow without one.
            if (f.BlankLines && !num.empty())
                out += kEol;
            AppendPadded(out, num, f.LineNumWidth, ' ');
            out.append(f.Indent, ' ');
            out += Lines.Items()[l].Text;
            out += kEol;
        }
        if (f.BlankLines)
            out += kEol;
        if (f.FormFeed) {
            out += '\f';
            out += kEol;
        }
    }
    return out;
}

void TTranscriptData::ExportToFile(const std::string &fileName, int format, const std::string &caseFile) const
{
    // The text is built completely before WriteFileReplacing is called, so an unknown format
    // throws before any file is touched.
    WriteFileReplacing(fileName, ExportToText(format), {.Cases = {caseFile}, .Verb = "export to"});
}

// ---------------------------------------------------------------------------
// TTranscriptDataCache
//
// File layout: the name, then the three lists (lines, line-number texts,
// pages), each as list-start, (text, integer) pairs, list-end. Texts are a
// 32-bit length and the bytes; integers are 32-bit, host byte order (the
// files live only as long as the session that wrote them).

namespace {

constexpr char kListStart = 'L';
constexpr char kPair = 'P';
constexpr char kListEnd = 'E';

void PutInt(std::string &out, int32_t v)
{
    // The int's raw bytes in host order, read back by TCacheReader::Int with memcpy.
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void PutText(std::string &out, const std::string &s)
{
    PutInt(out, static_cast<int32_t>(s.size()));
    out += s;
}

// Reads sequentially from m_pos; each read checks the remaining bytes with Need first, and any
// shortfall or unexpected tag throws EOSError naming the file.
class TCacheReader {
public:
    // Only references are kept, so data and fileName must outlive the reader, as the locals in
    // Load do.
    TCacheReader(const std::string &data, const std::string &fileName) : m_data(data), m_fileName(fileName) {}

    int32_t Int()
    {
        Need(sizeof(int32_t));
        int32_t v;
        std::memcpy(&v, m_data.data() + m_pos, sizeof v);
        m_pos += sizeof v;
        return v;
    }
    std::string Text()
    {
        const int32_t n = Int();
        // A negative length is rejected before the size_t cast, which would otherwise turn it into
        // a huge length.
        if (n < 0)
            Corrupt();
        Need(static_cast<size_t>(n));
        std::string s = m_data.substr(m_pos, static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return s;
    }
    char Tag()
    {
        Need(1);
        return m_data[m_pos++];
    }
    template <class F>
    void List(F add)
    {
        if (Tag() != kListStart)
            Corrupt();
        for (;;) {
            const char t = Tag();
            if (t == kListEnd)
                return;
            if (t != kPair)
                Corrupt();
            std::string s = Text();
            // The text is read into s before Int() is called because the order in which function
            // arguments are evaluated is unspecified; reading both inside the call could take the
            // integer first.
            add(std::move(s), Int());
        }
    }

private:
    void Need(size_t n)
    {
        // Subtracting from the size avoids overflow in m_pos + n; m_pos never exceeds the size
        // because each advance follows a Need check.
        if (m_data.size() - m_pos < n)
            Corrupt();
    }
    [[noreturn]] void Corrupt()
    {
        throw EOSError(FormatStr("The transcript cache file \"%s\" is damaged.", m_fileName.c_str()));
    }

    const std::string &m_data;
    const std::string &m_fileName;
    size_t m_pos = 0;
};

} // namespace

TTranscriptDataCache::~TTranscriptDataCache()
{
    // Deletes every cache file still listed.
    Clear();
}

void TTranscriptDataCache::Add(const TTranscriptData &data)
{
    // Any older file for this ID is deleted first, so each ID has at most one file.
    Remove(data.TranscriptID());
    std::string out;
    PutText(out, data.Name());
    auto putList = [&out](const auto &items, auto text, auto number) {
        out += kListStart;
        for (const auto &item : items) {
            out += kPair;
            PutText(out, text(item));
            PutInt(out, number(item));
        }
        out += kListEnd;
    };
    auto itemText = [](const TStringNumberList::TItem &i) -> const std::string & { return i.Text; };
    auto itemNumber = [](const TStringNumberList::TItem &i) { return i.Number; };
    putList(data.Lines.Items(), itemText, itemNumber);
    putList(data.LineNumTexts.Items(), itemText, itemNumber);
    // Pages store their last line index as the text and the page number as the integer, so one
    // pair layout serves all three lists; Load parses the text back.
    putList(
        data.Pages.Items(), [](const TIntegerStringList::TItem &p) { return std::to_string(p.Value); },
        [](const TIntegerStringList::TItem &p) { return p.Object; });

    const std::string fileName = GetTempFile("txc");
    if (fileName.empty())
        throw EOSError(FormatStr("Cannot create a temporary file. %s", std::strerror(errno)));
    // "r+b" opens without creating or truncating, so if the name from GetTempFile does not exist,
    // fopen fails and the error branch throws.
    FILE *f = std::fopen(fileName.c_str(), "r+b");
    if (!f) {
        const int err = errno;
        ::unlink(fileName.c_str());
        throw EOSError(FormatStr("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(err)));
    }
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    // errno is saved before fclose can change it, so the message reports the write's error.
    const int err = errno;
    // fclose is checked as well, since buffered data is written out there; on either failure the
    // partial file is unlinked and no entry is recorded.
    if (std::fclose(f) != 0 || !ok) {
        ::unlink(fileName.c_str());
        throw EOSError(FormatStr("Cannot write file \"%s\". %s", fileName.c_str(), std::strerror(err)));
    }
    m_items[data.TranscriptID()] = TTranscriptDataCacheItem{fileName, data.TranscriptID()};
}

bool TTranscriptDataCache::Load(TTranscriptData &data) const
{
    auto it = m_items.find(data.TranscriptID());
    if (it == m_items.end())
        return false;
    const std::string &fileName = it->second.FileName;
    FILE *f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        throw EOSError(FormatStr("Cannot open file \"%s\". %s", fileName.c_str(), std::strerror(errno)));
    std::string content;
    char buf[65536];
    size_t n;
    // A read error ends the loop like end of file; the short content then fails in TCacheReader as
    // damaged.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        content.append(buf, n);
    std::fclose(f);

    TListUpdate update(data.Lines);
    // Clearing happens before parsing, so a damaged file leaves data emptied or partly filled when
    // EOSError propagates.
    data.Clear();
    TCacheReader reader(content, fileName);
    data.SetName(reader.Text());
    reader.List([&](std::string s, int v) { data.Lines.AddNumber(std::move(s), v); });
    reader.List([&](std::string s, int v) { data.LineNumTexts.AddNumber(std::move(s), v); });
    reader.List(
        [&](const std::string &s, int v) { data.Pages.AddNumberObject(StrToIntDef(s, data.Pages.DefaultValue), v); });
    return true;
}

void TTranscriptDataCache::Remove(int transcriptID)
{
    auto it = m_items.find(transcriptID);
    if (it == m_items.end())
        return;
    ::unlink(it->second.FileName.c_str());
    m_items.erase(it);
}

void TTranscriptDataCache::Clear()
{
    for (auto &entry : m_items)
        ::unlink(entry.second.FileName.c_str());
    m_items.clear();
}

std::string TTranscriptDataCache::FileNameOf(int transcriptID) const
{
    auto it = m_items.find(transcriptID);
    // An unknown ID gives an empty string.
    return it == m_items.end() ? std::string() : it->second.FileName;
}

} // namespace lintara
