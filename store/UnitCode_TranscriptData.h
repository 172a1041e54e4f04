// One transcript in memory (line texts, line-number texts, page table) and the
// session cache that keeps loaded transcripts in temporary files.
#pragma once

#include "store/UnitCode_IntegerList.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

// Transcript text. AddStrings splits a line at its first form feed, which
// becomes an entry of its own numbered -1; blank lines are dropped.
class TTranscriptStringList : public TStringNumberList {
public:
    void AddStrings(const std::vector<std::string> &lines);
    int PageBreakCount = 0;
};

// Export layouts, in the order of the export dialog's filter.
enum TTranscriptExportFormat { tefAmicus = 0, tefPageImage = 1, tefSummation = 2 };
const char *ExportFormatCaption(int format);

// What the transcript viewer asks of the transcript it shows.
struct TTranscriptViewerCallbacks {
    std::function<std::string(int)> GetLineNumText;
    std::function<bool(int)> IsLastLineOfPage;
    std::function<int(int)> GetPageNum;
};

class TTranscriptData {
public:
    static constexpr int MaxPageNum = 32767;

    TTranscriptData() = default;

    // Empties the lines and pages and forgets the signature; the name, the ID
    // and the lines per page stay.
    void Clear();

    // Line texts (entry number: -1 for a form-feed entry), line-number texts
    // ("" for a line without number), and one page entry per page: number =
    // index of the page's last line, object = page number.
    TTranscriptStringList Lines;
    TStringNumberList LineNumTexts;
    TIntegerStringList Pages;
    int LinesPerPage = 25;

    int TranscriptID() const { return m_transcriptID; }
    void SetTranscriptID(int id) { m_transcriptID = id; }
    const std::string &Name() const { return m_name; }
    void SetName(const std::string &name) { m_name = name; }

    // Appends a line; the caller adds the page entry after the page's last line.
    void AddLine(std::string text, std::string lineNumText);
    void AddPage(int lastLineIndex, int pageNum);

    int LineCount() const { return Lines.Count(); }
    int PageCount() const { return Pages.Count(); }
    const std::string &LineText(int lineIndex) const { return Lines.Strings(lineIndex); }
    std::string LineNumText(int lineIndex) const;

    int FirstLineOfPage(int pageIndex) const;
    int LastLineOfPage(int pageIndex) const;
    int PageNumOfPage(int pageIndex) const;
    int PageIndexOfLine(int lineIndex) const;
    int PageNumOfLine(int lineIndex) const;
    int PageIndexOfPageNum(int pageNum) const;
    int FirstPageNum() const;
    int LastPageNum() const;
    // The page number of every line, in line order.
    std::vector<int> PageNumbersOfLines() const;

    // The number of the line, or of the nearest numbered line above it on its
    // page, or 1. Throws when that text is not an integer.
    int LineNumOf(int lineIndex) const;
    int LineIndexOf(int pageNum, int lineNum, bool isStart) const;
    // The page's lines with their numbers; double-spaced unless singleSpaced.
    std::unique_ptr<TStringNumberList> PageLines(int pageIndex, bool singleSpaced) const;

    void CheckPageNumbers();
    void RenumberPages();

    // MD5 over "page:linenum:text" of every line, as a braced GUID text.
    const std::string &Signature() const;
    void ClearSignature() { m_signatureCache.clear(); }

    // Writes a temporary file beside the target and renames it into place, so
    // a failed export leaves the target as it was. Refuses the case file
    // (caseFile, and any other case database) and its lock and journal files.
    void ExportToFile(const std::string &fileName, int format, const std::string &caseFile = {}) const;
    std::string ExportToText(int format) const;

    std::string GetLineNumText(int lineIndex) const { return LineNumText(lineIndex); }
    bool IsLastLineOfPage(int lineIndex) const;
    int GetPageNum(int lineIndex) const { return PageNumOfLine(lineIndex); }
    // Callbacks bound to this object; it must outlive their use.
    TTranscriptViewerCallbacks ViewerCallbacks() const;

private:
    std::string m_name;
    mutable std::string m_signatureCache;
    int m_transcriptID = 0;
};

// The page and line of each end of a selection of rows (a highlight, a fact's source).
struct TPageLineRange {
    int PageStart = 0, LineStart = 0, PageEnd = 0, LineEnd = 0;
};
// The range of rows firstLine..lastLine (in either order) of the transcript.
TPageLineRange PageLineRangeOf(const TTranscriptData &data, int firstLine, int lastLine);
// "pg=%d ln=%d", "pg=%d ln=%d - ln=%d" or "pg=%d ln=%d - pg=%d ln=%d".
std::string PageLineCitation(const TPageLineRange &range);

// Loaded transcripts of the open case, each kept in a temporary file ("txc...")
// that is deleted when its entry is removed, on Clear and on destruction.
class TTranscriptDataCache {
public:
    TTranscriptDataCache() = default;
    ~TTranscriptDataCache();
    TTranscriptDataCache(const TTranscriptDataCache &) = delete;
    TTranscriptDataCache &operator=(const TTranscriptDataCache &) = delete;

    // Writes the transcript under its TranscriptID (replacing an entry of that ID).
    void Add(const TTranscriptData &data);
    // Fills data from the entry of data's TranscriptID; false when there is none.
    bool Load(TTranscriptData &data) const;
    void Remove(int transcriptID);
    void Clear();

    int Count() const { return static_cast<int>(m_items.size()); }
    std::string FileNameOf(int transcriptID) const;

private:
    struct TTranscriptDataCacheItem {
        std::string FileName;
        int TranscriptID = 0;
    };
    std::map<int, TTranscriptDataCacheItem> m_items;
};

} // namespace lintara
