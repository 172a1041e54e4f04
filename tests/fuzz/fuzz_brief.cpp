// Any bytes as a brief: a Word document when they begin as an archive does,
// else a PDF or a text file as the bytes say. Its text, or a clear refusal;
// never a crash, a hang or memory without bound (nested elements, compression
// bombs, damaged archives and PDFs). The cites of the text are read too, as
// are those of the bytes taken as text.
#include "import/UnitCode_BriefText.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_Exceptions.h"
#include "search/UnitCode_CiteCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace lintara;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const char *name = bytes.substr(0, 2) == "PK" ? "fuzz.docx" : "fuzz.txt";
    const auto accept = [](const std::string &n) { return n == "Smith"; };
    const auto alias = [](const std::string &n) { return n == "R." || n == "Pl. Dep."; };
    try {
        const std::string text = BriefTextOfBytes(bytes, name);
        (void)FindCites(text, accept, alias);
    } catch (const EImportError &) {
        // a refusal is a fine answer
    }
    (void)FindCites(std::string(bytes), accept, alias);
    return 0;
}
