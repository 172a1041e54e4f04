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
        (void)sum;
    } catch (const EImportError &) {
        // a refusal is a fine answer
    } catch (const EAbort &) {
    }
    return 0;
}
