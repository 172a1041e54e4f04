#include "import/UnitCode_ImportRegister.h"

#include "import/UnitCode_TranscriptImportASCIICompressed.h"
#include "import/UnitCode_TranscriptImportAmicus.h"
#include "import/UnitCode_TranscriptImportCompressFormatted.h"
#include "import/UnitCode_TranscriptImportInferred.h"
#include "import/UnitCode_TranscriptImportOld.h"
#include "import/UnitCode_TranscriptImportPageImage.h"
#include "import/UnitCode_TranscriptImportPageImageNoPageBreaks.h"
#include "import/UnitCode_TranscriptImportPageImageNoPageBreaksNoLineNums.h"
#include "import/UnitCode_TranscriptImportPageNumberRows.h"
#include "import/UnitCode_TranscriptImportSummation.h"
#include "import/UnitCode_TranscriptImportSummationWithPF.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>
#include <map>
#include <set>

namespace lintara {

namespace {

template <class T>
TImportLayout Layout()
{
    T instance;
    return {instance.ClassName(), instance.GetFormatName(), instance.Priority(), [] { return std::make_unique<T>(); }};
}

} // namespace

// Detection order (priority, then class name):
//   1 TTranscriptImportAmicus, TTranscriptImportSummation, TTranscriptImportSummationWithPF
//   2 TTranscriptImportASCIICompressed, TTranscriptImportCompressFormatted
//   3 TTranscriptImportPageImage (form feeds), TTranscriptImportPageNumberRows (none)
//   4 TTranscriptImportPageImageNoPageBreaks
//   5 TTranscriptImportPageImageNoPageBreaksNoLineNums
//   last TTrancriptImportOld, which takes everything.
const std::vector<TImportLayout> &ImportLayouts()
{
    static const std::vector<TImportLayout> layouts = {
        Layout<TTranscriptImportAmicus>(),
        Layout<TTranscriptImportSummation>(),
        Layout<TTranscriptImportSummationWithPF>(),
        Layout<TTrancriptImportOld>(),
        Layout<TTranscriptImportPageImage>(),
        Layout<TTranscriptImportASCIICompressed>(),
        Layout<TTranscriptImportCompressFormatted>(),
        Layout<TTranscriptImportPageImageNoPageBreaks>(),
        Layout<TTranscriptImportPageImageNoPageBreaksNoLineNums>(),
        Layout<TTranscriptImportPageNumberRows>(),
    };
    return layouts;
}

std::vector<TImportLayout> ImportDetectionOrder()
{
    std::vector<TImportLayout> order = ImportLayouts();
    std::stable_sort(order.begin(), order.end(), [](const TImportLayout &a, const TImportLayout &b) {
        if (a.Priority != b.Priority)
            return a.Priority < b.Priority;
        return CompareTextAscii(a.ClassName, b.ClassName) < 0;
    });
    return order;
}

namespace {

// Longer runs of line numbers are not pages a reporter printed.
constexpr int kMostLinesPerPage = 66;

// Whether inference found printed line numbers on half the rows or more and
// explains three rows in four.
bool IsEvidence(const TInferredLayout &layout)
{
    return layout.Rows > 0 && layout.NumberedRows * 2 >= layout.Rows && layout.ExplainedRows * 4 >= layout.Rows * 3 &&
           layout.LinesPerPage <= kMostLinesPerPage;
}

// Windows of the file spread over its length, each starting on a page: the
// whole file when it is short.
std::vector<TSheet> SampleSheets(const TTranscriptImportText &probe, bool &whole)
{
    constexpr size_t kWindows = 3, kSheetsPerWindow = 6, kRowsPerWindow = 300;
    if (!probe.Sheets.empty()) {
        whole = probe.Sheets.size() <= kWindows * kSheetsPerWindow;
        if (whole)
            return probe.Sheets;
        std::vector<TSheet> out;
        const size_t last = probe.Sheets.size() - kSheetsPerWindow;
        for (size_t w = 0; w < kWindows; ++w) {
            const size_t at = last * w / (kWindows - 1);
            out.insert(out.end(), probe.Sheets.begin() + static_cast<long>(at),
                       probe.Sheets.begin() + static_cast<long>(at + kSheetsPerWindow));
        }
        return out;
    }
    const std::vector<std::string> &lines = probe.RawLines;
    whole = lines.size() <= kWindows * kRowsPerWindow;
    if (whole)
        return SheetsFromLines(lines);
    std::vector<std::string> out;
    const size_t last = lines.size() - kRowsPerWindow;
    for (size_t w = 0; w < kWindows; ++w) {
        size_t start = last * w / (kWindows - 1);
        // Start after a page break when one is near, and end before one.
        for (size_t i = start; i < start + kRowsPerWindow / 2; ++i)
            if (lines[i] == "\f") {
                start = i + 1;
                break;
            }
        size_t end = std::min(lines.size(), start + kRowsPerWindow);
        for (size_t i = end; i > start + kRowsPerWindow / 2; --i)
            if (lines[i - 1] == "\f") {
                end = i - 1;
                break;
            }
        if (!out.empty())
            out.push_back("\f");
        out.insert(out.end(), lines.begin() + static_cast<long>(start), lines.begin() + static_cast<long>(end));
    }
    return SheetsFromLines(out);
}

// Whether a named layout's result holds every line the pages print under its
// printed page:line, and none of the rows inference found repeated. For a
// sample, only pages whose number is printed are compared, and there must be
// some.
bool AgreesWithInferred(const TTranscriptData &data, const TInferredLayout &inferred, bool whole)
{
    if (whole && data.PageCount() != static_cast<int>(inferred.Pages.size()))
        return false;
    if (!whole && std::none_of(inferred.Pages.begin(), inferred.Pages.end(),
                               [](const TInferredPage &p) { return p.Printed && p.Numbered; }))
        return false;
    std::set<std::string> edges;
    for (const std::string &row : inferred.HeaderLines)
        edges.insert(CollapseBlanks(row));
    for (const std::string &row : inferred.FooterLines)
        edges.insert(CollapseBlanks(row));
    // Only the pages compared are read: detection must stay cheap.
    auto linesOfPage = [&](int pageIndex, std::map<int, std::string> &lines) {
        for (int i = data.FirstLineOfPage(pageIndex); i <= data.LastLineOfPage(pageIndex); ++i) {
            std::string text = CollapseBlanks(data.LineText(i));
            if (!text.empty() && edges.count(text))
                return false;
            const std::string number = data.LineNumText(i);
            if (!number.empty())
                lines[std::atoi(number.c_str())] = std::move(text);
        }
        return true;
    };
    if (whole) {
        std::map<int, std::string> unused;
        for (int p = 0; p < data.PageCount(); ++p)
            if (!linesOfPage(p, unused))
                return false;
    }
    for (const TInferredPage &page : inferred.Pages) {
        if (!page.Numbered || (!whole && !page.Printed))
            continue;
        const int index = data.PageIndexOfPageNum(page.PageNumber);
        if (index < 0 || data.PageNumOfPage(index) != page.PageNumber)
            return false;
        std::map<int, std::string> lines;
        if (!linesOfPage(index, lines))
            return false;
        for (const TInferredLine &line : page.Lines) {
            if (line.Number == 0)
                continue;
            // A named layout may join a continuation to its line or wrap a long one.
            auto it = lines.find(line.Number);
            if (it == lines.end())
                return false;
            const std::string text = CollapseBlanks(line.Text);
            const std::string &theirs = it->second;
            if (theirs.compare(0, text.size(), text) != 0 && text.compare(0, theirs.size(), theirs) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

std::unique_ptr<TTranscriptImportText> CreateImporterFor(TTranscriptImportText &probe)
{
    const std::vector<TImportLayout> order = ImportDetectionOrder();
    std::unique_ptr<TTranscriptImportText> chosen;
    for (const TImportLayout &layout : order) {
        auto candidate = layout.Create();
        if (candidate->CanImport(probe)) {
            chosen = std::move(candidate);
            break;
        }
    }
    if (!chosen)
        chosen = order.back().Create();
    // The named layout stands unless the pages show that it misreads them:
    // inference must explain most rows, and the two must disagree. A few
    // pages from the start, the middle and the end tell whether the whole
    // file needs reading that way.
    bool whole = false;
    const TInferredLayout sample = InferLayout(SampleSheets(probe, whole));
    chosen->TakeProbe(probe);
    if (!IsEvidence(sample))
        return chosen;
    chosen->Execute();
    chosen->KeepParse();
    if (AgreesWithInferred(chosen->Data(), sample, whole))
        return chosen;
    auto inferred = std::make_unique<TTranscriptImportInferred>();
    inferred->TakeSourceOf(*chosen);
    inferred->Execute();
    const TInferredLayout &layout = inferred->Layout();
    if (!IsEvidence(layout) || AgreesWithInferred(chosen->Data(), layout, true))
        return chosen;
    inferred->KeepParse();
    return inferred;
}

std::unique_ptr<TTranscriptImportText> CreateImporter(const std::string &fileName)
{
    TTranscriptImportText probe;
    probe.LoadFromFile(fileName);
    return CreateImporterFor(probe);
}

std::vector<TImportLayout> ImportLayoutChoices()
{
    std::vector<TImportLayout> choices = ImportDetectionOrder();
    choices.push_back(Layout<TTranscriptImportInferred>());
    return choices;
}

std::unique_ptr<TTranscriptImportText> CreateImporterOfLayout(const TTranscriptImportText &from,
                                                              const std::string &layout)
{
    TTranscriptImportText probe;
    probe.TakeSourceOf(from);
    std::unique_ptr<TTranscriptImportText> importer;
    if (layout.empty()) {
        importer = CreateImporterFor(probe);
    } else {
        for (const TImportLayout &l : ImportLayoutChoices())
            if (l.ClassName == layout)
                importer = l.Create();
        if (!importer)
            throw EImportError(FormatStr("There is no import layout named \"%s\".", layout.c_str()));
        importer->TakeProbe(probe);
    }
    importer->Data().SetTranscriptID(from.Data().TranscriptID());
    importer->FirstPageNumber = from.FirstPageNumber;
    importer->Choices = from.Choices;
    importer->Choices.Layout = layout;
    // Detection parsed without the choices.
    importer->DropKeptParse();
    return importer;
}

} // namespace lintara
