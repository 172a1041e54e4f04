// Any bytes as a brief: a Word document when they begin as an archive does,
// else a PDF or a text file as the bytes say. Its text, or a clear refusal;
// never a crash, a hang or memory without bound (nested elements, compression
// bombs, damaged archives and PDFs).
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const char *name = bytes.substr(0, 2) == "PK" ? "fuzz.docx" : "fuzz.txt";
    try {
        const std::string text = BriefTextOfBytes(bytes, name);
        (void)text;
    } catch (const EImportError &) {
        // a refusal is a fine answer
    }
    return 0;
}
