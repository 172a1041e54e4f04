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
    return {instance.ClassName(), instance.Priority(), [] { return std::make_unique<T>(); }};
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

std::string Collapsed(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Whether a named layout's result holds every line the pages print under its
// printed page:line, and none of the rows inference found repeated.
bool AgreesWithInferred(const TTranscriptData &data, const TInferredLayout &inferred)
{
    if (data.PageCount() != static_cast<int>(inferred.Pages.size()))
        return false;
    std::map<std::string, std::string> lines; // "page:line" to its text
    std::set<std::string> edges;
    for (const std::string &row : inferred.HeaderLines)
        edges.insert(Collapsed(row));
    for (const std::string &row : inferred.FooterLines)
        edges.insert(Collapsed(row));
    for (int i = 0; i < data.LineCount(); ++i) {
        const std::string text = Collapsed(data.LineText(i));
        if (!text.empty() && edges.count(text))
            return false;
        lines[std::to_string(data.PageNumOfLine(i)) + ':' + data.LineNumText(i)] = text;
    }
    for (const TInferredPage &page : inferred.Pages) {
        if (!page.Numbered)
            continue;
        for (const TInferredLine &line : page.Lines) {
            if (line.Number == 0)
                continue;
            // A named layout may join a continuation to its line or wrap a long one.
            auto it = lines.find(std::to_string(page.PageNumber) + ':' + std::to_string(line.Number));
            if (it == lines.end())
                return false;
            const std::string text = Collapsed(line.Text);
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
    auto inferred = std::make_unique<TTranscriptImportInferred>();
    inferred->CopyProbe(probe);
    chosen->TakeProbe(probe);
    // The named layout stands unless the pages show that it misreads them:
    // inference must explain most rows, and the two must disagree.
    inferred->Execute();
    const TInferredLayout &layout = inferred->Layout();
    if (layout.Rows == 0 || layout.NumberedRows * 2 < layout.Rows || layout.ExplainedRows * 10 < layout.Rows * 8 ||
        layout.LinesPerPage > kMostLinesPerPage)
        return chosen;
    chosen->Execute();
    if (AgreesWithInferred(chosen->Data(), layout))
        return chosen;
    return inferred;
}

std::unique_ptr<TTranscriptImportText> CreateImporter(const std::string &fileName)
{
    TTranscriptImportText probe;
    probe.LoadFromFile(fileName);
    return CreateImporterFor(probe);
}

} // namespace lintara
