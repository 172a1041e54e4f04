#include "import/UnitCode_PdfTranscript.h"

#include "import/UnitCode_TranscriptImportBase.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>

namespace lintara {

namespace {

// The number a line starts with (after blanks), 0 for none.
int LeadingNumber(std::string_view line)
{
    size_t pos = line.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        return 0;
    int value = 0;
    size_t digits = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && digits < 3) {
        value = value * 10 + (line[pos] - '0');
        ++pos;
        ++digits;
    }
    if (digits == 0 || (pos < line.size() && line[pos] != ' '))
        return 0;
    return value;
}

} // namespace

bool IsSeveralPagesOnSheet(const TPdfPageLines &page)
{
    // A run is line numbers 1, 2, 3, ... in reading order; a sheet with two runs
    // of at least kRunLength is two pages, whatever its columns look like.
    constexpr int kRunLength = 5;
    int runs = 0;
    int expected = 0; // the next number of the current run, 0 outside a run
    for (const std::string &line : page) {
        const int n = LeadingNumber(line);
        if (n == 0)
            continue;
        if (n == 1) {
            expected = 2;
        } else if (expected > 0 && n == expected) {
            if (++expected == kRunLength + 1)
                ++runs;
        } else {
            expected = 0;
        }
    }
    return runs >= 2;
}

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
    if (std::any_of(pages.begin(), pages.end(), IsSeveralPagesOnSheet))
        throw EImportError(FormatStr("The file \"%s\" is a condensed transcript, with several pages on a sheet. "
                                     "Import the full-size transcript instead.",
                                     fileName.c_str()));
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
