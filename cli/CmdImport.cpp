// lintara-cli import: with --dry-run, parses transcript files without a case and
// shows what the import would store.
#include "cli/CliCommon.h"

#include "corvane/UnitCode_Corvane.h"
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_Reanchor.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseInventory.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>

namespace lintara::cli {

namespace {

struct TImportOptions {
    std::vector<std::string> Files;
    bool DryRun = false;
    bool Json = false;
    bool AllLines = false;
    std::string Name;
    std::string Duplicates = "skip";
};

constexpr int kShownLines = 50;

nlohmann::json DescribeFile(const std::string &fileName, bool allLines)
{
    auto importer = CreateImporter(fileName);
    importer->Execute();
    const TTranscriptData &data = importer->Data();
    nlohmann::json lines = nlohmann::json::array();
    const std::vector<int> pageNums = data.PageNumbersOfLines();
    const int shown = allLines ? data.LineCount() : std::min(data.LineCount(), kShownLines);
    for (int l = 0; l < shown; ++l)
        lines.push_back(
            {{"index", l}, {"page", pageNums[l]}, {"lineNumText", data.LineNumText(l)}, {"text", data.LineText(l)}});
    nlohmann::json anomalies = nlohmann::json::array();
    for (const TImportAnomaly &a : importer->ImportAnomalies())
        anomalies.push_back({{"kind", AnomalyKindName(a.Kind)}, {"page", a.Page}, {"text", a.Text}});
    return {{"file", fileName},
            {"format", importer->GetFormatName()},
            {"linesPerPage", importer->LinesPerPage()},
            {"pageCount", importer->PageCount()},
            {"firstPageNumber", importer->FirstPageNumber},
            {"headerLines", importer->HeaderLines},
            {"footerLines", importer->FooterLines},
            {"signature", importer->Signature()},
            {"lineCount", data.LineCount()},
            {"anomalies", anomalies},
            {"lines", lines}};
}

void PrintEdgeLines(const char *label, const nlohmann::json &list)
{
    std::cout << label;
    if (list.empty())
        std::cout << "(none)\n";
    else
        std::cout << list.size() << "\n";
    for (const auto &line : list)
        std::cout << "    | " << line.get<std::string>() << "\n";
}

void PrintText(const nlohmann::json &j)
{
    std::cout << "File:              " << j["file"].get<std::string>() << "\n"
              << "Format:            " << j["format"].get<std::string>() << "\n"
              << "Lines per page:    " << j["linesPerPage"].get<int>() << "\n"
              << "Page count:        " << j["pageCount"].get<int>() << "\n"
              << "First page number: " << j["firstPageNumber"].get<int>() << "\n";
    PrintEdgeLines("Header lines:      ", j["headerLines"]);
    PrintEdgeLines("Footer lines:      ", j["footerLines"]);
    std::cout << "Anomalies:         ";
    if (j["anomalies"].empty())
        std::cout << "(none)\n";
    else
        std::cout << j["anomalies"].size() << "\n";
    for (const auto &a : j["anomalies"])
        std::cout << "    | " << a["text"].get<std::string>() << "\n";
    std::cout << "Signature:         " << j["signature"].get<std::string>() << "\n"
              << "Lines:             " << j["lineCount"].get<int>();
    if (j["lines"].size() < j["lineCount"].get<size_t>())
        std::cout << " (first " << j["lines"].size() << " shown)";
    std::cout << "\n";
    for (const auto &line : j["lines"])
        std::cout << FormatStr("%6d:%-3s %s\n", line["page"].get<int>(), line["lineNumText"].get<std::string>().c_str(),
                               line["text"].get<std::string>().c_str());
}

int RunDryRun(const TImportOptions &options)
{
    nlohmann::json all = nlohmann::json::array();
    bool anyFailed = false;
    for (size_t i = 0; i < options.Files.size(); ++i) {
        const std::string &file = options.Files[i];
        nlohmann::json j;
        try {
            j = DescribeFile(file, options.AllLines);
        } catch (const std::exception &e) {
            anyFailed = true;
            j = {{"file", file}, {"error", e.what()}};
        }
        if (options.Json) {
            all.push_back(std::move(j));
            continue;
        }
        if (i > 0)
            std::cout << "\n";
        if (j.contains("error"))
            std::cerr << j["error"].get<std::string>() << "\n";
        else
            PrintText(j);
    }
    if (options.Json)
        std::cout << all.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Any refused file fails the command; the others are still reported.
    return anyFailed ? 1 : 0;
}

// CASE FILE...: stores and indexes the files; the duplicate question is answered by --duplicates.
int RunImportToCase(const TImportOptions &options)
{
    if (options.Files.size() < 2)
        throw Exception("Usage: lintara-cli import CASE FILE... (or --dry-run FILE...)");
    if (options.Duplicates != "skip" && options.Duplicates != "import")
        throw Exception("--duplicates takes skip or import.");
    auto &console = static_cast<TConsoleUserInterface &>(UI());
    auto dm = OpenCaseForCommand(options.Files[0]);
    std::vector<std::string> files(options.Files.begin() + 1, options.Files.end());
    std::vector<std::string> names;
    if (!options.Name.empty())
        names.push_back(options.Name);
    console.SetAnswerPolicy(options.Duplicates == "import" ? TConsoleUserInterface::TAnswerPolicy::Yes
                                                           : TConsoleUserInterface::TAnswerPolicy::No);
    console.SetShowProgress(!options.Json);
    std::vector<TImportFileResult> results;
    std::string failure;
    try {
        ImportTranscripts(*dm, files, names, &results);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        // The results still say what became of each file; the error follows them.
        failure = e.what();
    }
    nlohmann::json all = nlohmann::json::array();
    bool anyNotSettled = false;
    for (const auto &r : results) {
        nlohmann::json j = {{"file", r.FileName}, {"result", ImportResultKindName(r.Kind)}};
        if (r.Kind == TImportResultKind::Stored) {
            j["id"] = r.TranscriptID;
            j["name"] = r.Name;
        } else if (r.Kind == TImportResultKind::DuplicateSkipped) {
            j["skipped"] = true;
        } else {
            j["error"] = r.Error.empty() ? std::string(ImportResultKindName(r.Kind)) : r.Error;
        }
        if (!r.Settled())
            anyNotSettled = true;
        all.push_back(j);
        if (!options.Json) {
            if (r.Kind == TImportResultKind::Stored)
                std::cout << r.FileName << ": imported as \"" << r.Name << "\" (ID " << r.TranscriptID << ")\n";
            else if (r.Kind == TImportResultKind::DuplicateSkipped)
                std::cout << r.FileName << ": skipped (a transcript with the same signature is already in the case)\n";
            else
                std::cout << r.FileName << ": not imported (" << ImportResultKindName(r.Kind) << ")\n";
        }
    }
    if (options.Json)
        PrintJson(all);
    if (!failure.empty())
        throw Exception(failure);
    dm->CloseCase();
    // Only a duplicate the user chose to skip leaves a file unstored without failing the command.
    return anyNotSettled ? 1 : 0;
}

int RunImport(const TImportOptions &options)
{
    return options.DryRun ? RunDryRun(options) : RunImportToCase(options);
}

struct TUpdateOptions {
    std::string Case, Transcript, File, Corvane;
    bool Reanchor = false;
    bool KeepHighlights = false;
    bool Json = false;
};

nlohmann::json ReanchorJson(const TReanchorReport &report)
{
    nlohmann::json list = nlohmann::json::array();
    for (const TReanchoredHighlight &h : report.Highlights)
        list.push_back({{"highlightID", h.HighlightID},
                        {"outcome", ReanchorOutcomeName(h.Outcome)},
                        {"old", PageLineCitation(h.Old)},
                        {"new", PageLineCitation(h.New)},
                        {"oldText", h.OldText},
                        {"newText", h.NewText},
                        {"factUpdated", h.FactUpdated}});
    return list;
}

void PrintReanchorReport(const TReanchorReport &report)
{
    for (TReanchorOutcome outcome :
         {TReanchorOutcome::Moved, TReanchorOutcome::Unchanged, TReanchorOutcome::Changed, TReanchorOutcome::Lost}) {
        std::cout << ReanchorOutcomeName(outcome) << ": " << report.Count(outcome) << "\n";
        for (const TReanchoredHighlight &h : report.Highlights) {
            if (h.Outcome != outcome)
                continue;
            std::cout << "  " << h.HighlightID << "  " << PageLineCitation(h.Old);
            if (outcome != TReanchorOutcome::Lost && outcome != TReanchorOutcome::Unchanged)
                std::cout << "  ->  " << PageLineCitation(h.New);
            std::cout << "\n    was: " << h.OldText << "\n";
            if (outcome == TReanchorOutcome::Changed)
                std::cout << "    now: " << h.NewText << "\n";
        }
    }
    if (!report.FactError.empty())
        std::cout << "Corvane facts not updated: " << report.FactError << "\n";
}

// CASE TRANSCRIPT FILE: replaces the transcript's text with the file's.
int RunUpdate(const TUpdateOptions &o)
{
    auto &console = static_cast<TConsoleUserInterface &>(UI());
    auto dm = OpenCaseForCommand(o.Case);
    const int transcriptID = FindTranscriptByIDOrName(*dm, o.Transcript);
    if (transcriptID == 0)
        throw Exception("There is no transcript \"" + o.Transcript + "\" in this case.");
    if (!o.Corvane.empty())
        SetCorvaneCaseFile(o.Corvane);
    const bool hasHighlights = dm->TranscriptHasHighlights(transcriptID);
    if (hasHighlights && !o.Reanchor && !o.KeepHighlights)
        throw Exception("The transcript has highlights: pass --reanchor to move them with their text, or "
                        "--keep-highlights to leave them at their page and line numbers.");
    console.SetAnswerPolicy(TConsoleUserInterface::TAnswerPolicy::Yes);
    console.SetShowProgress(!o.Json);
    std::unique_ptr<ICorvane> corvane = o.Corvane.empty() ? nullptr : CreateCorvane();
    TReanchorReport report;
    if (!UpdateTranscript(*dm, transcriptID, o.File, o.Reanchor ? TUpdateHighlights::Reanchor : TUpdateHighlights::Keep,
                          &report, corvane.get()))
        throw Exception("The transcript was not updated.");
    if (o.Json) {
        PrintJson({{"transcript", transcriptID},
                   {"file", o.File},
                   {"highlights", ReanchorJson(report)},
                   {"factError", report.FactError}});
    } else {
        std::cout << "Updated transcript " << transcriptID << " from " << o.File << "\n";
        if (o.Reanchor && hasHighlights)
            PrintReanchorReport(report);
    }
    dm->CloseCase();
    return 0;
}

} // namespace

void RegisterImportCommand(CLI::App &app)
{
    static TImportOptions options;
    auto *cmd = app.add_subcommand("import", "Import transcript files; with --dry-run, show how each file is parsed "
                                             "(layout, pages, line numbers, header, footer, signature) without a case");
    cmd->add_option("FILES", options.Files, "Transcript text files")->required();
    cmd->add_flag("--dry-run", options.DryRun, "Parse only; nothing is stored");
    cmd->add_flag("--json", options.Json, "Print JSON: one object per file (\"error\" for a refused file)");
    cmd->add_flag("--all-lines", options.AllLines, "Show every parsed line, not only the first 50");
    cmd->add_option("--name", options.Name, "The transcript name (for the first file)");
    cmd->add_option("--duplicates", options.Duplicates, "When a file looks like a stored transcript: skip or import")
        ->default_val("skip");
    SetRun(cmd, options, RunImport);

    static TUpdateOptions update;
    auto *up = app.add_subcommand("update", "Replace a stored transcript's text with a new version of its file");
    up->add_option("CASE", update.Case, "The case file")->required();
    up->add_option("TRANSCRIPT", update.Transcript, "The transcript's ID or name")->required();
    up->add_option("FILE", update.File, "The new version of the transcript")->required();
    up->add_flag("--reanchor", update.Reanchor, "Move the highlights to the lines their text now occupies");
    up->add_flag("--keep-highlights", update.KeepHighlights, "Leave the highlights at their page and line numbers");
    up->add_option("--corvane", update.Corvane, "The Corvane case whose linked facts follow the moved highlights");
    up->add_flag("--json", update.Json, "Print JSON: what became of each highlight");
    SetRun(up, update, RunUpdate);
}

} // namespace lintara::cli
