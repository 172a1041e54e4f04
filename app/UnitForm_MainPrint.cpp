// The File menu's print commands: five reports, each to the print dialog, the
// preview, a PDF file or a PDF attached to an e-mail. The main window lends
// itself to the preview, which stands in for it until it is closed.
#include "app/UnitForm_Main.h"
#include "platform/UnitCode_StringUtils.h"
#include "print/UnitComp_PrintCommands.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>

namespace lintara {

namespace {

// One row per report with the names its actions, menu entries and hints take. kReports holds six
// rows and is indexed by TMainReport cast to int, so its order must follow that enum.
struct TReport {
    const char *Key;     // part of the action names
    const char *Caption; // menu caption
    const char *Title;   // in the hints
};
// In the order of TMainReport.
const TReport kReports[] = {{"Transcript", "Transcript", "Transcript"},
                            {"TranscriptCondensed", "Transcript Condensed", "Transcript Condensed"},
                            {"TranscriptHighlights", "Transcript Highlights", "Transcript Highlights"},
                            {"SearchReport", "Search Report", "Search Report"},
                            {"TranscriptListing", "Transcript Listing", "Transcript Listing"},
                            {"Concordance", "Concordance", "Concordance"}};
// Tag 0 print, 1 preview, 2 PDF file, 3 PDF by e-mail.
const char *kOutputs[] = {"Print", "Preview", "PDF", "Email"};
// printf-style patterns whose %s FormatStr fills with the report's Title. Tag 0 to 3 indexes
// kOutputs, this array, kOutputImages and kDestinations alike, so these four arrays must stay in
// step.
const char *kOutputHints[] = {"Print %s", "Preview %s", "Print %s to Adobe PDF", "Print %s to Adobe PDF (Email)"};
const TCommandImage kOutputImages[] = {
    TCommandImage::Symbol(TCommandIcon::Print), TCommandImage::Symbol(TCommandIcon::PrintPreview),
    TCommandImage::Symbol(TCommandIcon::Pdf), TCommandImage::Theme("mail-attachment")};
// The destination each tag hands to the report's handler. For example, tag 2 sends
// TPrintDestination::PdfFile.
const TPrintDestination kDestinations[] = {TPrintDestination::Ask, TPrintDestination::Preview,
                                           TPrintDestination::PdfFile, TPrintDestination::PdfEmail};

std::string ReportAction(const TReport &r, int tag)
{
    // Joins the output name and the report key. For example, tag 1 with the Concordance row gives
    // "Action_FilePreviewConcordance", one distinct name per report and tag.
    return std::string("Action_File") + kOutputs[tag] + r.Key;
}

TDataModule_Lintara *OpenCase()
{
    // Gives null when there is no data module or no open case, so each handler uses the result
    // both as its check and as the module to print from.
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
}

} // namespace

std::string ReportAction(TMainReport report, int tag)
{
    // Takes the enum's position straight as the kReports index, with no range check.
    return ReportAction(kReports[static_cast<int>(report)], tag);
}

std::vector<TMainCommand> TForm_Main::PrintCommands()
{
    using THandler = void (TForm_Main::*)(TPrintDestination);
    // In the order of kReports: each report's handler, shared by its four actions, and its rule.
    const std::pair<THandler, bool TCommandState::*> reports[] = {
        {&TForm_Main::Action_FilePrintTranscriptExecute, &TCommandState::TranscriptShown},
        {&TForm_Main::Action_FilePrintTranscriptCondensedExecute, &TCommandState::TranscriptShown},
        {&TForm_Main::Action_FilePrintTranscriptHighlightsExecute, &TCommandState::HighlightRows},
        {&TForm_Main::Action_FilePrintSearchReportExecute, &TCommandState::SearchHits},
        {&TForm_Main::Action_FilePrintTranscriptListingExecute, &TCommandState::CaseOpen},
        {&TForm_Main::Action_FilePrintConcordanceExecute, &TCommandState::CaseOpen}};
    // Fails the build when a report is added to only one of the two tables.
    static_assert(std::size(reports) == std::size(kReports));
    std::vector<TMainCommand> commands;
    // Six reports times four tags makes 24 commands, grouped by report. The four commands of a
    // report share its caption and its enabled rule, and differ in hint, image and destination.
    for (size_t i = 0; i < std::size(kReports); ++i)
        for (int tag = 0; tag < 4; ++tag) {
            const TReport &r = kReports[i];
            const auto [handler, enabled] = reports[i];
            const TPrintDestination destination = kDestinations[tag];
            // The lambda holds the member pointer and the destination, so a PDF-file command runs,
            // for example, Action_FilePrintTranscriptExecute(TPrintDestination::PdfFile).
            commands.push_back({TMainMenu::File, ReportAction(r, tag), r.Caption, FormatStr(kOutputHints[tag], r.Title),
                                QKeySequence(), kOutputImages[tag],
                                [this, handler, destination] { (this->*handler)(destination); }, enabled});
        }
    return commands;
}

// The transcript list's own entry: the concordance of the transcript on show.
void TForm_Main::Action_TranscriptConcordanceExecute()
{
    ITranscriptWindow *text = TranscriptWindow();
    // Limits the concordance to the shown transcript's ID and always goes through the print
    // dialog. A shown ID of 0 counts as no transcript.
    if (TDataModule_Lintara *dm = OpenCase(); dm && text && text->ShownTranscriptID())
        PrintConcordance(*dm, {text->ShownTranscriptID()}, TPrintDestination::Ask, this);
}

void TForm_Main::Action_FilePrintTranscriptExecute(TPrintDestination destination)
{
    ITranscriptWindow *text = TranscriptWindow();
    // ShownTranscript is dereferenced only after this check has found it non-null.
    if (OpenCase() && text && text->ShownTranscript())
        PrintTranscript(*text->ShownTranscript(), destination, this);
}

void TForm_Main::Action_FilePrintTranscriptCondensedExecute(TPrintDestination destination)
{
    ITranscriptWindow *text = TranscriptWindow();
    if (OpenCase() && text && text->ShownTranscript())
        PrintTranscriptCondensed(*text->ShownTranscript(), destination, this);
}

void TForm_Main::Action_FilePrintTranscriptHighlightsExecute(TPrintDestination destination)
{
    ITranscriptWindow *text = TranscriptWindow();
    TDataModule_Lintara *dm = OpenCase();
    // The highlights report needs the case's data module as well as the shown transcript.
    if (dm && text && text->ShownTranscript())
        PrintFactHighlights(*dm, *text->ShownTranscript(), destination, this);
}

void TForm_Main::Action_FilePrintSearchReportExecute(TPrintDestination destination)
{
    // The report covers the session's current search.
    if (TDataModule_Lintara *dm = OpenCase())
        PrintSearchReport(*dm, dm->IndexSearch(), destination, this);
}

void TForm_Main::Action_FilePrintConcordanceExecute(TPrintDestination destination)
{
    // An empty ID list, unlike the single ID in the transcript list's entry.
    if (TDataModule_Lintara *dm = OpenCase())
        PrintConcordance(*dm, {}, destination, this);
}

void TForm_Main::Action_FilePrintTranscriptListingExecute(TPrintDestination destination)
{
    if (TDataModule_Lintara *dm = OpenCase())
        PrintTranscriptListing(*dm, destination, this);
}

} // namespace lintara
