// Turns a court reporter's text file into a TTranscriptData: loading gathers the
// raw lines and statistics, parsing finds pages, line numbers, the text column,
// page numbers and the repeated header and footer. The layout importers derive
// from TTranscriptImportText and override single steps.
#pragma once

#include "import/UnitCode_LayoutSheet.h"
#include "platform/UnitCode_Exceptions.h"
#include "store/UnitCode_TranscriptData.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// A transcript name from raw bytes (a file name, a command-line argument):
// decoded like transcript text (UTF-8, else Windows-1252), control characters
// (line breaks, tabs) made blanks, cut to the 255 characters a name holds.
std::string MakeTranscriptName(std::string_view raw);

class IStatusForm;
class TTranscriptImportText;

// A file that cannot be read, or that is not a text file.
class EImportError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EImportError"; }
};

// Reads a transcript file as UTF-8 text (Windows-1252 when it is not valid
// UTF-8); a PDF gives the text of its pages, a form feed between them. Throws
// EImportError naming the file when it cannot be read, is not a regular file
// or is larger than kMaxInputFileBytes, holds binary data (a word-processor
// document, NUL bytes, ...) or no text at all, or is a PDF without usable text.
// For a PDF, sheets (when given) receives its pages as SheetsFromPdf lays them
// out; it is left alone for a text file.
std::string ReadTranscriptFile(const std::string &fileName, std::vector<TSheet> *sheets = nullptr);
// ReadTranscriptFile for bytes already in memory.
std::string TranscriptTextOfBytes(std::string_view bytes, const std::string &fileName,
                                  std::vector<TSheet> *sheets = nullptr);
// Whether the text holds anything but blanks, line ends, form feeds and other
// control or space characters.
bool HasTranscriptText(std::string_view text);
// The refusal of binary data that is not a PDF.
void CheckTranscriptBytes(std::string_view bytes, const std::string &fileName);

class TTranscriptImportBase {
public:
    TTranscriptImportBase();
    virtual ~TTranscriptImportBase();
    TTranscriptImportBase(const TTranscriptImportBase &) = delete;
    TTranscriptImportBase &operator=(const TTranscriptImportBase &) = delete;

    virtual void Parse() = 0;
    // Stores the file name and takes the transcript name from it.
    virtual void LoadFromFile(const std::string &fileName);
    virtual std::string GetFormatName() const { return {}; }

    // Clears the result, parses, and forgets the signature. An importer may be
    // executed again: each parse starts from the text as loaded.
    void Execute();
    // The next Execute keeps the result of the parse just made (detection
    // parses the layout it chooses to compare it) instead of parsing again.
    void KeepParse() { m_parseKept = true; }
    void DropKeptParse() { m_parseKept = false; }

    TTranscriptData &Data() { return *m_data; }
    const TTranscriptData &Data() const { return *m_data; }

    const std::string &FileName() const { return m_fileName; }
    int LinesPerPage() const { return m_data->LinesPerPage; }
    int PageCount() const { return m_data->PageCount(); }
    std::string Signature() const { return m_data->Signature(); }

    void SetStatusForm(IStatusForm *form) { m_statusForm = form; }
    int ProgressMax() const { return m_progressMax; }
    void SetProgressMax(int max);
    void SetProgressPosition(int position);

protected:
    void SetFileName(const std::string &fileName);
    // Around Parse, for what every parse of a layout family does.
    virtual void BeforeParse() {}
    // Whether a parse kept for the next Execute still gives what it would.
    virtual bool KeptParseHolds() const { return true; }
    virtual void AfterParse() {}

    std::unique_ptr<TTranscriptData> m_data;
    std::string m_fileName;

private:
    IStatusForm *m_statusForm = nullptr;
    int m_progressMax = 0;
    int m_progressPosition = 0;
    bool m_parseKept = false;
};

// Something the importer was unsure of, shown before the transcript is stored.
struct TImportAnomaly {
    enum TKind {
        akPageLength,     // a page's line count differs from the lines per page
        akPageNumber,     // a reporter's page number out of sequence
        akUnplacedRow,    // a row that could not be put on a numbered line
        akLineNumberJump, // a line number that skips numbers
        akLeftOut,        // a sheet of the file that is not a transcript page
    };
    TKind Kind = akPageLength;
    int Page = 0; // the page number it was stored under
    std::string Text;
};
const char *AnomalyKindName(TImportAnomaly::TKind kind);

// Where a page's number stands. Unscoped with fixed values: the codes are the
// ones the layouts are described with.
enum PageNumberPosition : int {
    pnpNone = 0,
    pnpTop = 1,
    pnpBottom = 2,
};

// One page while parsing. Each line carries its line number, 0 for none.
class TTranscriptPage {
public:
    explicit TTranscriptPage(const TTranscriptImportText &owner) : m_owner(owner) {}
    virtual ~TTranscriptPage() = default;

    // The most unnumbered lines that may stand between two numbered lines.
    virtual int MaxNumberGap() const { return 1; }

    // Loads raw lines first..last (inclusive) of the owner.
    void Load(int first, int last);
    // Applies the common text column a; TextColumn then is the 1-based column
    // the page's lines are emitted from.
    void SetTextColumn(int a);
    void RemoveLineNumbers();
    void TrimEmptyLines();
    bool IsNumbered() const { return LastLineNumber > 0; }
    void UpdateMaxLength();

    TStringNumberList Lines;
    int MaxLength = 0;
    // 0: no numbers found; -1: numbering found inconsistent; else the last number.
    int LastLineNumber = 0;
    int PageNumber = -1;
    int PageNumberLine = -1;
    lintara::PageNumberPosition PageNumberPosition = pnpNone;
    int TextColumn = 0;

protected:
    const TTranscriptImportText &m_owner;
};

// What the user corrected in the import preview; every parse applies it.
struct TImportChoices {
    // A layout's class name; empty for the one detection chose. The register
    // makes the importer of a layout (CreateImporterOfLayout).
    std::string Layout;
    // Above 0: the lines per page, whatever the parse finds.
    int LinesPerPage = 0;
    // Header and footer rows, kept out of the text wherever they stand (EdgeRowKey).
    std::vector<std::string> EdgeRows;
    // Pages left out of the transcript, by stored page number; renumbering the
    // pages (SetFirstPageNumber, a new parse) moves them with their pages.
    std::vector<int> LeftOutPages;
    bool operator==(const TImportChoices &) const = default;
};

// The form in which a row is compared with the edge rows: trimmed, runs of
// blanks made one blank, and each run of digits one '#', so that a stamp
// "Page 3 of 40" matches "Page 4 of 40". Empty for a blank row.
std::string EdgeRowKey(std::string_view row);

// Whether a row is one of the edge rows; a blank edge row matches nothing.
class TEdgeRowMatcher {
public:
    explicit TEdgeRowMatcher(const std::vector<std::string> &edgeRows);
    bool Empty() const { return m_keys.empty(); }
    bool Matches(std::string_view row) const;

private:
    std::vector<std::string> m_keys; // sorted
};

class TTranscriptImportText : public TTranscriptImportBase {
public:
    TTranscriptImportText();
    ~TTranscriptImportText() override;

    void Parse() override;
    void LoadFromFile(const std::string &fileName) override;
    // Loads file bytes held in memory, refusing binary data like a file.
    void LoadFromBytes(const std::string &bytes, const std::string &name);
    // Loads text already decoded to UTF-8.
    void LoadFromString(std::string_view text);
    void LoadFromString(std::string &&text);

    // Whether this layout takes the loaded probe.
    virtual bool CanImport(const TTranscriptImportText &probe) const;
    virtual void SplitPages();
    // A page of lineCount lines whose LastLineNumber is lastLineNumber.
    virtual bool IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const;
    virtual int Priority() const { return INT_MAX; }
    virtual void SetDefaultLinesPerPage();
    virtual std::unique_ptr<TTranscriptPage> NewPage() const;
    virtual const char *ClassName() const { return "TTranscriptImportText"; }

    // Takes over a loaded probe's lines, sheets and statistics.
    void TakeProbe(TTranscriptImportText &probe);
    // Copies another importer's text as it was loaded (before any parse
    // changed it), with its statistics, file name and transcript name.
    void TakeSourceOf(const TTranscriptImportText &other);

    int FirstPageNumber = 1;
    // Renumbers the stored pages (and the left-out ones) so that the first
    // parsed page has number n. Does nothing for n below 1 or equal to the
    // current first page number.
    void SetFirstPageNumber(int n);
    bool IsPageNumberOverflow() const;
    // The page numbers from the first page number to the last stored page:
    // the page count, and the pages left out before the last.
    int PageSpan() const;

    TImportChoices Choices;

    // What the parse was unsure of: the anomalies it recorded, then every page
    // (but a short last one) whose line count differs from the lines per page.
    std::vector<TImportAnomaly> ImportAnomalies() const;

    // Probe statistics used by the layout detection.
    int RawLineCount() const { return static_cast<int>(RawLines.size()); }
    int BlankLinePercentage() const;
    int LinesPerSegment() const;
    // MinIndent, or 0 when no line holds text.
    int Indent() const { return MinIndent == INT_MAX ? 0 : MinIndent; }

    std::vector<std::string> RawLines; // a page break is a line holding a single form feed
    // A PDF's pages as positioned words, one sheet a page; empty for a text file.
    std::vector<TSheet> Sheets;
    std::vector<int> PageBreaks;
    std::vector<std::unique_ptr<TTranscriptPage>> Pages;
    std::vector<std::string> HeaderLines;
    std::vector<std::string> FooterLines;
    int EmptyLineCount = 0;
    int BlankAfterTextCount = 0;
    int MinIndent = INT_MAX;
    int MaxLineLength = 0;
    lintara::PageNumberPosition PageNumberPosition = pnpNone;
    int TextColumn = 0;

protected:
    // Restores the text as loaded and takes out the edge rows.
    void BeforeParse() override;
    // Sets the chosen lines per page and leaves out the chosen pages.
    void AfterParse() override;
    bool KeptParseHolds() const override { return Choices == m_parsedChoices; }
    // The lines per page a parse found, or the chosen one.
    int ChosenLinesPerPage(int found) const { return Choices.LinesPerPage > 0 ? Choices.LinesPerPage : found; }

    // The steps of the generic parse, in order.
    void FindLinesPerPageAndTextColumn();
    void SplitLongPages();
    void FindHeaderAndFooter();
    void FindPageNumbers();
    void NumberPagesWithoutLineNumbers();
    void EmitTranscript();

    // Page-break lines out of RawLines, or in before the given (ascending) indices.
    void RemovePageBreakLines();
    void InsertPageBreaksBefore(const std::vector<int> &positions);
    void RebuildPageBreaks();

    // The line count of the pages when long pages were split.
    int TypicalPageLength = 0;

    void ClearAnomalies();
    void AddAnomaly(TImportAnomaly::TKind kind, int page, std::string text);
    // Per page, the reporter's line count before pages are filled up.
    std::vector<int> PageLineCounts;

private:
    // The text as loaded, kept by the first parse.
    struct TImportSource {
        std::vector<std::string> RawLines;
        std::vector<int> PageBreaks;
        int EmptyLineCount = 0;
        int BlankAfterTextCount = 0;
        int MinIndent = INT_MAX;
        int MaxLineLength = 0;
        int TextColumn = 0;
    };
    TImportSource CurrentSource() const;
    void RestoreSource(const TImportSource &source);
    // Splits text into RawLines and PageBreaks with their statistics.
    void SplitText(std::string_view text);
    // The text as loaded (lines not yet split); the first parse from it notes
    // the text column, and a later one splits the text again.
    std::shared_ptr<const std::string> m_text;
    bool m_parsedFromText = false;
    int m_loadedTextColumn = 0;
    void RemoveEdgeRows();
    void RecountStatistics();
    void LeaveOutPages();
    std::unique_ptr<TImportSource> m_source;
    TImportChoices m_parsedChoices; // what the last parse applied
    // The left-out pages as offsets from the first page number, over a parse.
    std::vector<int> m_leftOutOffsets;

    std::vector<TImportAnomaly> m_anomalies;
    void AddRawLine(std::string line);
    void AddPageBreak();
    void FindEdgeLines(bool top);
};

// How a long line is cut into pieces of at most Width columns: each piece ends
// at the first blank found leftwards from column Width + 1 down to column
// LowestSplit + 1 (else at column Width + 1); the rest is trimmed and goes on
// behind Indent blanks.
struct TLineWrap {
    size_t Width = 0;
    size_t LowestSplit = 0; // 0-based
    size_t Indent = 0;
    bool TrimPieceEnd = true; // drop the blanks before the split from the piece
};
std::vector<std::string> WrapLine(std::string_view text, const TLineWrap &wrap);

// Whether a trimmed text is an integer above 0.
bool IsPositiveInt(std::string_view trimmed, int &value);

// Rounds num / den (both at least 0) to the nearest integer, halves to even.
int RoundDiv(long long num, long long den);
// The count of leading blanks of a line.
int LeadingSpaces(std::string_view s);

} // namespace lintara
