#include "import/UnitCode_ImportRegister.h"

#include "import/UnitCode_TranscriptImportASCIICompressed.h"
#include "import/UnitCode_TranscriptImportAmicus.h"
#include "import/UnitCode_TranscriptImportCompressFormatted.h"
#include "import/UnitCode_TranscriptImportOld.h"
#include "import/UnitCode_TranscriptImportPageImage.h"
#include "import/UnitCode_TranscriptImportPageImageNoPageBreaks.h"
#include "import/UnitCode_TranscriptImportPageImageNoPageBreaksNoLineNums.h"
#include "import/UnitCode_TranscriptImportPageNumberRows.h"
#include "import/UnitCode_TranscriptImportSummation.h"
#include "import/UnitCode_TranscriptImportSummationWithPF.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>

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
    chosen->TakeProbe(probe);
    return chosen;
}

std::unique_ptr<TTranscriptImportText> CreateImporter(const std::string &fileName)
{
    TTranscriptImportText probe;
    probe.LoadFromFile(fileName);
    return CreateImporterFor(probe);
}

std::vector<TImportLayout> ImportLayoutChoices()
{
    return ImportDetectionOrder();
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
        for (const TImportLayout &l : ImportLayouts())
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
    return importer;
}

} // namespace lintara
