// Any bytes through the layout choice and the parse: a transcript, or a clear
// refusal; never a crash or a hang (the sanitizers watch every access).
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_Exceptions.h"
#include "store/UnitCode_TranscriptData.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TTranscriptImportText probe;
    try {
        probe.LoadFromBytes(std::string(reinterpret_cast<const char *>(data), size), "fuzz.txt");
        std::unique_ptr<TTranscriptImportText> importer = CreateImporterFor(probe);
        importer->Execute();
        const TTranscriptData &t = importer->Data();
        long sum = 0;
        for (int i = 0; i < t.LineCount(); ++i)
            sum += t.GetPageNum(i); // every line maps to a page
        if (t.LineCount() > 0 && (t.FirstPageNum() > t.LastPageNum()))
            std::abort();

        // The preview's corrections, drawn from the bytes: a layout, the lines
        // per page, the first row as a header row, a page left out.
        const std::vector<TImportLayout> layouts = ImportLayoutChoices();
        TImportChoices choices;
        const size_t pick = size > 0 ? data[0] % (layouts.size() + 1) : 0;
        choices.Layout = pick < layouts.size() ? layouts[pick].ClassName : std::string();
        choices.LinesPerPage = size > 1 ? data[1] % 80 : 0;
        if (!importer->RawLines.empty())
            choices.EdgeRows = {importer->RawLines.front()};
        choices.LeftOutPages = {importer->FirstPageNumber + (size > 2 ? data[2] % 4 : 0)};
        std::unique_ptr<TTranscriptImportText> corrected = CreateImporterOfLayout(*importer, choices.Layout);
        corrected->Choices = choices;
        corrected->Execute();
        const TTranscriptData &c = corrected->Data();
        for (int p = 1; p < c.PageCount(); ++p)
            if (c.PageNumOfPage(p) <= c.PageNumOfPage(p - 1))
                std::abort(); // pages left out leave gaps, never disorder
        for (int i = 0; i < c.LineCount(); ++i)
            sum += c.GetPageNum(i);
        (void)sum;
    } catch (const EImportError &) {
        // a refusal is a fine answer
    } catch (const EAbort &) {
    }
    return 0;
}
