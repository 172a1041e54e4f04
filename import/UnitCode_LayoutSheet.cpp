#include "import/UnitCode_LayoutSheet.h"

#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"

#include <algorithm>
#include <cmath>

namespace lintara {

std::string RowText(const TSheetRow &row, double from)
{
    std::string text;
    size_t length = 0; // in characters
    for (const TSheetWord &word : row.Words) {
        const double at = std::max(0.0, word.Left - from);
        size_t target = static_cast<size_t>(std::lround(at));
        if (!text.empty() && target <= length)
            target = length + 1;
        text.append(target - length, ' ');
        text += word.Text;
        length = target + Utf8Length(word.Text);
    }
    return text;
}

std::vector<TSheet> SheetsFromLines(const std::vector<std::string> &lines)
{
    std::vector<TSheet> sheets;
    sheets.emplace_back().SourcePage = 1;
    int y = 0;
    for (const std::string &line : lines) {
        if (line == "\f") {
            sheets.emplace_back().SourcePage = static_cast<int>(sheets.size()) + 1;
            y = 0;
            continue;
        }
        TSheetRow row;
        row.Y = y++;
        size_t column = 0; // in characters
        size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                ++column;
                continue;
            }
            const size_t start = i;
            const size_t startColumn = column;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                // A UTF-8 sequence is one column.
                const unsigned char c = static_cast<unsigned char>(line[i]);
                i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                ++column;
            }
            i = std::min(i, line.size());
            row.Words.push_back({line.substr(start, i - start), static_cast<double>(startColumn),
                                 static_cast<double>(column)});
        }
        if (row.Words.empty())
            continue;
        TSheet &sheet = sheets.back();
        sheet.Width = std::max(sheet.Width, row.Words.back().Right);
        sheet.Rows.push_back(std::move(row));
    }
    return sheets;
}

} // namespace lintara
