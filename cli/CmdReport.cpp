// The report command: renders a report of a case to a PDF file headless, the
// same pages as the application's PDF destination. The one command that starts
// Qt, on its offscreen platform.
#include "cli/CliCommon.h"

#include "corvane/UnitCode_Corvane.h"
#include "import/UnitCode_BriefText.h"
#include "index/UnitCode_Concordance.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "print/UnitComp_CiteCheckPrint.h"
#include "print/UnitComp_ConcordancePrint.h"
#include "print/UnitComp_HighlightsPrint.h"
#include "print/UnitComp_ListPrint.h"
#include "print/UnitComp_PrintCommands.h"
#include "print/UnitComp_TranscriptPrint.h"
#include "search/UnitCode_Citation.h"
#include "search/UnitCode_CiteCheck.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchDialogs.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

namespace lintara::cli {

namespace {

struct TReportOptions {
    std::string File;
    std::string Kind;
    std::string Pdf;
    std::string Transcript;
    std::string Pages = "A";
    std::string Corvane;
    std::string Brief;
    TSearchCriteriaOptions Criteria;
    bool Json = false;
};

// Qt on the offscreen platform, made once for the process.
void StartQt()
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "lintara-cli";
    static char *argv[] = {name, nullptr};
    // Qt's warnings about the missing desktop (runtime folder, window raising) are no news on a command line.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << message.toStdString() << "\n";
    });
    static QApplication app(argc, argv);
}

TTranscriptData LoadNamedTranscript(TDataModule_Lintara &dm, const std::string &name)
{
    if (name.empty())
        throw Exception("This report needs the transcript: --transcript NAME.");
    TTranscriptList &list = dm.TranscriptList();
    if (list.NeedsRefresh())
        list.Load();
    int index = 0;
    if (!list.FindText(name, index))
        throw Exception(FormatStr("There is no transcript named \"%s\" in this case.", name.c_str()));
    TTranscriptData data;
    data.SetTranscriptID(list.IDs(index));
    if (!dm.LoadTranscript(data))
        throw Exception(FormatStr("The transcript \"%s\" could not be loaded.", name.c_str()));
    return data;
}

int RunReport(const TReportOptions &o)
{
    static const std::vector<std::string> kinds = {"transcript",  "condensed", "highlights", "listing",
                                                   "concordance", "search",    "cite-check"};
    if (std::find(kinds.begin(), kinds.end(), o.Kind) == kinds.end())
        throw Exception("The report kind must be one of transcript, condensed, highlights, listing, concordance, "
                        "search, cite-check.");
    if (o.Kind == "cite-check" && o.Brief.empty())
        throw Exception("This report needs the brief: --brief FILE.");
    if (!o.Corvane.empty())
        SetCorvaneCaseFile(o.Corvane);
    auto dm = OpenCaseForCommand(o.File);
    StartQt();
    const std::string caseName = dm->GetCaseName();
    std::unique_ptr<TBasePrintControl> report;
    TTranscriptData data;
    std::unique_ptr<TIndexSearch> search;
    if (o.Kind == "transcript" || o.Kind == "condensed" || o.Kind == "highlights") {
        data = LoadNamedTranscript(*dm, o.Transcript);
        if (o.Kind == "transcript")
            report = std::make_unique<TTranscriptPrint>(data);
        else if (o.Kind == "condensed")
            report = std::make_unique<TTranscriptPrintCondensed>(data);
        else {
            auto highlights = std::make_unique<THighlightsPrint>(data, caseName, LoadReportHighlights(*dm, data));
            highlights->CiteName = TranscriptCiteName(*dm, data.TranscriptID(), data.Name());
            report = std::move(highlights);
        }
    } else if (o.Kind == "cite-check") {
        report = std::make_unique<TCiteCheckPrint>(caseName, ExtractFileName(o.Brief),
                                                   CheckBriefCites(*dm, ReadBriefText(o.Brief)));
    } else if (o.Kind == "listing") {
        report = std::make_unique<TTranscriptListingPrint>(caseName, TranscriptListingRows(*dm));
    } else if (o.Kind == "concordance") {
        // One transcript when named, else every transcript of the case.
        std::vector<int> ids;
        if (!o.Transcript.empty())
            ids.push_back(LoadNamedTranscript(*dm, o.Transcript).TranscriptID());
        report = std::make_unique<TConcordancePrint>(caseName, BuildCaseConcordance(*dm, ids));
    } else {
        const TSearchCriteria criteria = SearchCriteriaFromOptions(*dm, o.Criteria);
        search = std::make_unique<TIndexSearch>(dm->TranscriptList(), dm->WordList());
        search->LoadCriteria(criteria);
        search->Search();
        if (search->Results().Count() == 0)
            throw Exception("The search found no hits; there is nothing to report.");
        TDataModule_Lintara *module = dm.get();
        report = std::make_unique<TSearchPrint>(caseName, search->GetDescription(), search->Results(),
                                                [module](TTranscriptData &t) { return module->LoadTranscript(t); });
    }
    report->ShowStatusWindow = false;
    report->CaseFile = dm->CaseFileName();
    report->PrintPages(TPrintDestination::PdfFile, QString::fromStdString(o.Pages), QString::fromStdString(o.Pdf));
    const TGeneratedReport &result = report->LastReport();
    if (report->Aborted() || result.Pages.empty())
        return 1;
    if (o.Json)
        PrintJson({{"file", o.Pdf},
                   {"title", result.Title.toStdString()},
                   {"pages", result.Pages.size()},
                   {"totalPages", result.TotalPages}});
    else
        std::cout << o.Pdf << ": " << result.Pages.size() << " of " << result.TotalPages << " page(s)\n";
    dm->CloseCase();
    return 0;
}

} // namespace

void RegisterReportCommand(CLI::App &app)
{
    static TReportOptions o;
    auto *cmd = app.add_subcommand("report", "Render a report of a case to a PDF file (transcript, condensed, "
                                             "highlights, listing, concordance, search, cite-check)");
    cmd->add_option("CASE", o.File, "The case file")->required();
    cmd->add_option("KIND", o.Kind, "transcript, condensed, highlights, listing, concordance or search")->required();
    cmd->add_option("--pdf", o.Pdf, "The PDF file to write")->required();
    cmd->add_option("--transcript", o.Transcript,
                    "The transcript's name (transcript, condensed, highlights; "
                    "concordance: this one only)");
    cmd->add_option("--corvane", o.Corvane, "The Corvane case (fact store) the highlights report reads its facts from");
    cmd->add_option("--brief", o.Brief, "The brief (.txt, .docx or .pdf) whose cites the cite-check report checks");
    cmd->add_option("--pages", o.Pages, "Page range: A, O, E or a list such as 1,3,5-12 (default A)");
    AddSearchCriteriaOptions(cmd, o.Criteria);
    cmd->add_flag("--json", o.Json, "Print JSON");
    SetRun(cmd, o, RunReport);
}

} // namespace lintara::cli
