#include "print/UnitComp_PrintCommands.h"

#include "index/UnitCode_Concordance.h"
#include "print/UnitComp_CiteCheckPrint.h"
#include "print/UnitComp_ConcordancePrint.h"
#include "print/UnitComp_HighlightsPrint.h"
#include "print/UnitComp_ListPrint.h"
#include "print/UnitComp_TranscriptPrint.h"
#include "search/UnitCode_Citation.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

namespace lintara {

namespace {
void Run(TBasePrintControl &report, TPrintDestination destination, IPrintPreviewHost *host)
{
    report.PreviewHost = host;
    report.Print(destination, QString());
}
} // namespace

void PrintTranscript(const TTranscriptData &data, TPrintDestination destination, IPrintPreviewHost *host)
{
    TTranscriptPrint report(data);
    Run(report, destination, host);
}

void PrintTranscriptCondensed(const TTranscriptData &data, TPrintDestination destination, IPrintPreviewHost *host)
{
    TTranscriptPrintCondensed report(data);
    Run(report, destination, host);
}

void PrintFactHighlights(TDataModule_Lintara &dm, const TTranscriptData &data, TPrintDestination destination,
                         IPrintPreviewHost *host)
{
    THighlightsPrint report(data, dm.GetCaseName(), LoadReportHighlights(dm, data));
    report.CiteName = TranscriptCiteName(dm, data.TranscriptID(), data.Name());
    Run(report, destination, host);
}

std::vector<std::pair<std::string, int>> TranscriptListingRows(TDataModule_Lintara &dm)
{
    TTranscriptList &list = dm.TranscriptList();
    if (list.NeedsRefresh())
        list.Load();
    std::vector<std::pair<std::string, int>> rows;
    rows.reserve(static_cast<size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        rows.emplace_back(list.Texts(i), list.IDs(i));
    return rows;
}

void PrintTranscriptListing(TDataModule_Lintara &dm, TPrintDestination destination, IPrintPreviewHost *host)
{
    TTranscriptListingPrint report(dm.GetCaseName(), TranscriptListingRows(dm));
    Run(report, destination, host);
}

void PrintConcordance(TDataModule_Lintara &dm, const std::vector<int> &ids, TPrintDestination destination,
                      IPrintPreviewHost *host)
{
    TConcordancePrint report(dm.GetCaseName(), BuildCaseConcordance(dm, ids));
    Run(report, destination, host);
}

void PrintSearchReport(TDataModule_Lintara &dm, TIndexSearch &search, TPrintDestination destination,
                       IPrintPreviewHost *host)
{
    TSearchPrint report(dm.GetCaseName(), search.GetDescription(), search.Results(),
                        [&dm](TTranscriptData &t) { return dm.LoadTranscript(t); });
    Run(report, destination, host);
}

void PrintCiteCheck(const std::string &caseName, const std::string &briefName, const std::vector<TCiteResult> &results,
                    TPrintDestination destination, IPrintPreviewHost *host)
{
    TCiteCheckPrint report(caseName, briefName, results);
    Run(report, destination, host);
}

} // namespace lintara
