#include "import/UnitCode_TranscriptImportInferred.h"

#include "platform/UnitCode_StringUtils.h"

namespace lintara {

std::vector<TSheet> TTranscriptImportInferred::SourceSheets() const
{
    // The raw lines have lost the user's header and footer rows already.
    if (Sheets.empty())
        return SheetsFromLines(RawLines);
    std::vector<TSheet> sheets = Sheets;
    const TEdgeRowMatcher matcher(Choices.EdgeRows);
    if (!matcher.Empty())
        for (TSheet &sheet : sheets)
            std::erase_if(sheet.Rows, [&](const TSheetRow &row) { return matcher.Matches(RowText(row)); });
    return sheets;
}

void TTranscriptImportInferred::Parse()
{
    ClearAnomalies();
    HeaderLines.clear();
    FooterLines.clear();
    PageLineCounts.clear();
    m_layout = InferLayout(SourceSheets(), ChosenLinesPerPage(0));
    HeaderLines = m_layout.HeaderLines;
    FooterLines = m_layout.FooterLines;
    TTranscriptData &data = *m_data;
    data.LinesPerPage = m_layout.LinesPerPage;
    for (const TInferredPage &page : m_layout.Pages) {
        int last = 0;
        for (const TInferredLine &line : page.Lines) {
            data.AddLine(line.Text, line.Number ? std::to_string(line.Number) : std::string());
            if (line.Number > last + 1 && page.Numbered)
                AddAnomaly(TImportAnomaly::akLineNumberJump, page.PageNumber,
                           FormatStr("Line %d follows line %d on the reporter's page.", line.Number, last));
            last = std::max(last, line.Number);
        }
        if (page.Lines.empty())
            data.AddLine(std::string(), "1");
        data.AddPage(data.LineCount() - 1, page.PageNumber);
        PageLineCounts.push_back(page.Numbered ? last : m_layout.LinesPerPage);
    }
    FirstPageNumber = data.PageCount() > 0 ? data.PageNumOfPage(0) : 1;
    for (const auto &[from, to] : m_layout.Gaps)
        AddAnomaly(TImportAnomaly::akPageNumber, to,
                   FormatStr("The printed page numbers jump from %d to %d.", from, to));
    for (const TLeftOutSheet &sheet : m_layout.LeftOut)
        AddAnomaly(TImportAnomaly::akLeftOut, 0,
                   FormatStr("Sheet %d of the file is left out: %s.", sheet.SourcePage, sheet.Why.c_str()));
}

} // namespace lintara
