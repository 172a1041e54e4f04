#include "import/UnitCode_PdfTranscript.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>

namespace lintara {

std::vector<TPdfPage> ReadPdfTranscriptWords(std::string_view bytes, const std::string &fileName)
{
    try {
        return ReadPdfWords(bytes);
    } catch (const EPdfText &e) {
        if (e.Fault() == TPdfFault::Encrypted)
            throw EImportError(FormatStr("The file \"%s\" is protected by a password and cannot be imported. Import "
                                         "a copy of the transcript without the protection.",
                                         fileName.c_str()));
        if (e.Fault() == TPdfFault::TooLarge)
            throw EImportError(FormatStr("The file \"%s\" is too large to import: %s", fileName.c_str(), e.what()));
        throw EImportError(
            FormatStr("The file \"%s\" is damaged or is not a PDF document; it cannot be imported.", fileName.c_str()));
    }
}

std::string PdfTranscriptText(const std::vector<TPdfPage> &words, const std::string &fileName)
{
    const std::vector<TPdfPageLines> pages = LayOutPdfWords(words);
    const bool anyText = std::any_of(pages.begin(), pages.end(), [](const TPdfPageLines &page) {
        return std::any_of(page.begin(), page.end(), [](const std::string &line) { return !line.empty(); });
    });
    if (!anyText)
        throw EImportError(
            FormatStr("The file \"%s\" has no text to import; it may be a scanned image.", fileName.c_str()));
    std::string text;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            text += "\f\n";
        for (const std::string &line : pages[i]) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

} // namespace lintara
