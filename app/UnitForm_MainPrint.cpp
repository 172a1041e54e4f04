// The File menu's print commands: five reports, each to the print dialog, the
// preview, a PDF file or a PDF attached to an e-mail. The main window lends
// itself to the preview, which stands in for it until it is closed.
#include "app/UnitForm_Main.h"
#include "print/UnitComp_PrintCommands.h"
#include "search/UnitCode_Search.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QAction>

namespace lintara {

namespace {

// The four actions of a report share one handler and differ by their tag;
// anything else that runs the handler asks with the print dialog.
TPrintDestination DestinationOfTag(const QVariant &tag)
{
    switch (tag.isValid() ? tag.toInt() : -1) {
    case 1:
        return TPrintDestination::Preview;
    case 2:
        return TPrintDestination::PdfFile;
    case 3:
        return TPrintDestination::PdfEmail;
    default:
        return TPrintDestination::Ask;
    }
}

TDataModule_Lintara *OpenCase()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
}

} // namespace

void TForm_Main::CreatePrintCommands()
{
    using THandler = void (TForm_Main::*)(TPrintDestination);
    const std::pair<TMainReport, THandler> reports[] = {
        {TMainReport::Transcript, &TForm_Main::Action_FilePrintTranscriptExecute},
        {TMainReport::TranscriptCondensed, &TForm_Main::Action_FilePrintTranscriptCondensedExecute},
        {TMainReport::TranscriptHighlights, &TForm_Main::Action_FilePrintTranscriptHighlightsExecute},
        {TMainReport::SearchReport, &TForm_Main::Action_FilePrintSearchReportExecute},
        {TMainReport::TranscriptListing, &TForm_Main::Action_FilePrintTranscriptListingExecute},
        {TMainReport::Concordance, &TForm_Main::Action_FilePrintConcordanceExecute}};
    for (const auto &[report, handler] : reports)
        for (int tag = 0; tag < 4; ++tag) {
            QAction *action = Act(ReportAction(report, tag));
            SetHandler(action,
                       [this, action, handler = handler] { (this->*handler)(DestinationOfTag(action->data())); });
        }
    // The transcript list's own entry: the concordance of the transcript on show.
    SetHandler(Act("Action_TranscriptConcordance"), [this] {
        ITranscriptWindow *text = TranscriptWindow();
        if (TDataModule_Lintara *dm = OpenCase(); dm && text && text->ShownTranscriptID())
            PrintConcordance(*dm, {text->ShownTranscriptID()}, TPrintDestination::Ask, this);
    });
}

void TForm_Main::Action_FilePrintTranscriptExecute(TPrintDestination destination)
{
    ITranscriptWindow *text = TranscriptWindow();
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
    if (dm && text && text->ShownTranscript())
        PrintFactHighlights(*dm, *text->ShownTranscript(), destination, this);
}

void TForm_Main::Action_FilePrintSearchReportExecute(TPrintDestination destination)
{
    if (TDataModule_Lintara *dm = OpenCase())
        PrintSearchReport(*dm, dm->IndexSearch(), destination, this);
}

void TForm_Main::Action_FilePrintConcordanceExecute(TPrintDestination destination)
{
    if (TDataModule_Lintara *dm = OpenCase())
        PrintConcordance(*dm, {}, destination, this);
}

void TForm_Main::Action_FilePrintTranscriptListingExecute(TPrintDestination destination)
{
    if (TDataModule_Lintara *dm = OpenCase())
        PrintTranscriptListing(*dm, destination, this);
}

} // namespace lintara
