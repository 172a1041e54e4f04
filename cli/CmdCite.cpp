// lintara-cli cite-check: the transcript citations of a brief, each checked
// against the case; cite-alias: the names a brief may give a transcript.
#include "cli/CliCommon.h"

#include "import/UnitCode_BriefText.h"
#include "platform/UnitCode_Exceptions.h"
#include "search/UnitCode_CiteCheck.h"
#include "store/UnitCode_CaseInventory.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>

namespace lintara::cli {

namespace {

struct TCiteCheckOptions {
    std::string Case, Brief;
    bool Json = false;
};

// The brief is read before the case is opened. Each result is printed with its status message; in
// JSON mode each result also carries its span and quote.
int RunCiteCheck(const TCiteCheckOptions &o)
{
    const std::string brief = ReadBriefText(o.Brief);
    auto dm = OpenCaseForCommand(o.Case);
    const std::vector<TCiteResult> results = CheckBriefCites(*dm, brief);
    if (o.Json) {
        nlohmann::json list = nlohmann::json::array();
        for (const TCiteResult &r : results) {
            nlohmann::json j = {
                {"cite", r.Cite.Text},   {"designation", r.Cite.Designation},  {"span", CiteSpanText(r.Cite.Span)},
                {"quote", r.Cite.Quote}, {"status", CiteStatusName(r.Status)}, {"message", r.Message()}};
            // The transcript fields appear only for a cite that matched a transcript (a non-zero
            // ID), and foundAt only when the quote was found somewhere other than the cited span.
            if (r.TranscriptID) {
                j["transcriptID"] = r.TranscriptID;
                j["transcript"] = r.TranscriptName;
            }
            if (r.Status == TCiteStatus::QuoteElsewhere)
                j["foundAt"] = CiteSpanText(r.FoundAt);
            list.push_back(std::move(j));
        }
        PrintJson(list);
    } else {
        // A cite with no transcript name shows "-" so the columns stay aligned; a total count
        // follows.
        for (const TCiteResult &r : results)
            std::cout << r.Cite.Text << "\t" << (r.TranscriptName.empty() ? "-" : r.TranscriptName) << "\t"
                      << r.Message() << "\n";
        std::cout << results.size() << " cites\n";
    }
    dm->CloseCase();
    return 0;
}

struct TCiteAliasOptions {
    std::string Case, Alias, Transcript;
    bool Delete = false;
    bool Json = false;
};

// With no ALIAS the command only lists. With ALIAS and --delete it deletes the alias; with ALIAS
// alone it points the alias at the transcript found by ID or name. The aliases are listed after
// the change, so the output shows it.
int RunCiteAlias(const TCiteAliasOptions &o)
{
    auto dm = OpenCaseForCommand(o.Case);
    if (!o.Alias.empty()) {
        if (o.Delete) {
            DeleteCiteAlias(*dm, o.Alias);
        } else {
            const int id = FindTranscriptByIDOrName(*dm, o.Transcript);
            if (id == 0)
                throw Exception("There is no transcript \"" + o.Transcript + "\" in this case.");
            SetCiteAlias(*dm, o.Alias, id);
        }
    }
    nlohmann::json list = nlohmann::json::array();
    // The JSON array is filled in both modes but printed only with --json; text mode prints each
    // alias as it is read.
    for (const TCiteAlias &a : ReadCiteAliases(*dm)) {
        list.push_back({{"alias", a.Alias}, {"transcriptID", a.TranscriptID}});
        if (!o.Json)
            std::cout << a.Alias << "\t" << a.TranscriptID << "\n";
    }
    if (o.Json)
        PrintJson(list);
    dm->CloseCase();
    return 0;
}

} // namespace

void RegisterCiteCommands(CLI::App &app)
{
    // Static for the same reason as the case commands: the callback holds references to the
    // options.
    static TCiteCheckOptions check;
    auto *cmd = app.add_subcommand("cite-check", "Check the transcript citations of a brief (.txt or .docx)");
    cmd->add_option("CASE", check.Case, "The case file")->required();
    cmd->add_option("BRIEF", check.Brief, "The brief")->required();
    cmd->add_flag("--json", check.Json, "Print JSON: one object per cite");
    SetRun(cmd, check, RunCiteCheck);

    static TCiteAliasOptions alias;
    auto *al = app.add_subcommand("cite-alias", "List, set or delete the names a brief's cites give a transcript");
    al->add_option("CASE", alias.Case, "The case file")->required();
    // ALIAS and TRANSCRIPT are optional, so running the command with only the case lists the
    // aliases.
    al->add_option("ALIAS", alias.Alias, "The name as cites write it (\"Smith Dep.\", \"Tr.\")");
    al->add_option("TRANSCRIPT", alias.Transcript, "The transcript's ID or name");
    al->add_flag("--delete", alias.Delete, "Delete the alias");
    al->add_flag("--json", alias.Json, "Print JSON");
    SetRun(al, alias, RunCiteAlias);
}

} // namespace lintara::cli
