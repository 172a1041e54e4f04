#include "import/UnitCode_TranscriptImportFormatted.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

namespace lintara {

std::unique_ptr<TTranscriptImportFormatted>
TTranscriptImportFormatted::CreateForDetection(const TTranscriptImportText &) const
{
    return NewInstance();
}

bool TTranscriptImportFormatted::CanImport(const TTranscriptImportText &probe) const
{
    if (!MeetsPreconditions(probe))
        return false;
    return CreateForDetection(probe)->DetectLayout(probe);
}

bool TTranscriptImportFormatted::IsPageNumberLine(const std::string &text, int &number) const
{
    if (PageNumberDigits <= 0 || text.size() != static_cast<size_t>(PageNumberDigits))
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    number = v;
    return true;
}

bool TTranscriptImportFormatted::LineNumberField(std::string_view line, int &number) const
{
    const std::string_view field = Utf8Mid(line, static_cast<size_t>(Indent()), 2);
    if (field.size() != 2)
        return false;
    const char a = field[0];
    const char b = field[1];
    if (!(a == ' ' || (a >= '1' && a <= '9')) || !(b >= '0' && b <= '9'))
        return false;
    number = (a == ' ' ? 0 : (a - '0') * 10) + (b - '0');
    return true;
}

bool TTranscriptImportFormatted::DetectLayout(const TTranscriptImportText &probe) const
{
    const auto &raw = probe.RawLines;
    int number = 0;
    if (!raw.empty() && !IsPageNumberLine(raw[0], number))
        return false;
    long pages = 1;
    int previous = 0;
    int blanks = 0;
    const size_t blankWidth = static_cast<size_t>(Indent()) + static_cast<size_t>(TextColumn) + 2;
    for (const std::string &line : raw) {
        if (line.empty())
            continue;
        if (IsPageNumberLine(line, number)) {
            ++pages;
            previous = 0;
            blanks = 0;
            continue;
        }
        int n = 0;
        if (LineNumberField(line, n) && n == previous + 1 && blanks < 2) {
            previous = n;
            blanks = 0;
            continue;
        }
        if (Trim(Utf8Mid(line, 0, blankWidth)).empty()) {
            ++blanks;
            continue;
        }
        return false;
    }
    return static_cast<long>(raw.size()) / pages < 46;
}

void TTranscriptImportFormatted::InsertPageBreaks()
{
    if (RawLines.empty())
        return;
    // Indented this far, a page number is never read as a line number.
    const std::string pad(30, ' ');
    std::vector<std::string> out;
    out.reserve(RawLines.size() + RawLines.size() / 16);
    out.push_back(pad + Trim(RawLines[0]));
    int number = 0;
    for (size_t i = 1; i < RawLines.size(); ++i) {
        if (IsPageNumberLine(RawLines[i], number)) {
            out.push_back("\f");
            out.push_back(pad + Trim(RawLines[i]));
        } else {
            out.push_back(std::move(RawLines[i]));
        }
    }
    RawLines = std::move(out);
    RebuildPageBreaks();
}

void TTranscriptImportFormatted::Parse()
{
    InitFormat();
    InsertPageBreaks();
    TTranscriptImportText::Parse();
}

bool TTranscriptImportFormatted::IsPageTooLong(int lineCount, int lastLineNumber, int typicalLength) const
{
    if (lastLineNumber <= 0)
        return lineCount > 2 * typicalLength;
    return TTranscriptImportText::IsPageTooLong(lineCount, lastLineNumber, typicalLength);
}

bool TTranscriptImportFormattedNoPageFeeds::MeetsPreconditions(const TTranscriptImportText &probe) const
{
    return probe.EmptyLineCount == 0 && probe.PageBreaks.empty() && probe.MinIndent == 0;
}

} // namespace lintara
