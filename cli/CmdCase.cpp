// The case commands: create, info, list, export.
#include "cli/CliCommon.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "store/UnitCode_CaseInventory.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>

namespace lintara::cli {

// Starts the instance channel before opening. On failure the open has already told the user why,
// so Abort ends the command without a second message. The caller owns the returned module and
// closes the case itself.
std::unique_ptr<TDataModule_Lintara> OpenCaseForCommand(const std::string &fileName)
{
    TInstanceChannel::Start();
    auto dm = std::make_unique<TDataModule_Lintara>();
    if (!dm->OpenCase(fileName))
        Abort();
    return dm;
}

namespace {

struct TCreateOptions {
    std::string File;
};

// The case is closed before printing ends, so the new file is left closed.
int RunCreate(const TCreateOptions &o)
{
    TDataModule_Lintara dm;
    // A case that was not created has been explained (or the question declined).
    if (!dm.CreateCase(o.File))
        Abort();
    // The CaseID printed is the one the new case was given by CreateCase.
    std::cout << "Created " << o.File << " (CaseID " << dm.CaseID() << ")\n";
    dm.CloseCase();
    return 0;
}

struct TInfoOptions {
    std::string File;
    bool Json = false;
};

int RunInfo(const TInfoOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    const auto info = ReadCaseInfo(*dm);
    // A case without case data is reported as an error, with status 1, instead of printing empty
    // fields.
    if (!info)
        throw Exception("The case file has no case data.");
    const auto roster = dm->GetUserRoster();
    // JSON mode includes each user's suspect state; text mode shows only whether each user is
    // connected.
    if (o.Json) {
        nlohmann::json users = nlohmann::json::array();
        for (const auto &u : roster)
            users.push_back({{"computerName", u.ComputerName},
                             {"loginName", u.LoginName},
                             {"connected", u.Connected},
                             {"suspectState", u.SuspectState}});
        PrintJson({{"caseId", info->CaseID},
                   {"versionMajor", info->VersionMajor},
                   {"versionMinor", info->VersionMinor},
                   {"versionBuild", info->VersionBuild},
                   {"transcriptCtr", info->TranscriptCtr},
                   {"wordListCtr", info->WordListCtr},
                   {"transcriptCount", info->TranscriptCount},
                   {"users", users}});
    } else {
        std::cout << "Case file:       " << o.File << "\n"
                  << "CaseID:          " << info->CaseID << "\n"
                  << "Version:         " << info->VersionMajor << "." << info->VersionMinor << "." << info->VersionBuild
                  << "\n"
                  << "TranscriptCtr:   " << info->TranscriptCtr << "\n"
                  << "WordListCtr:     " << info->WordListCtr << "\n"
                  << "Transcripts:     " << info->TranscriptCount << "\n"
                  << "Users:\n";
        for (const auto &u : roster)
            std::cout << "  " << u.ComputerName << "  " << u.LoginName << "  "
                      << (u.Connected ? "connected" : "not connected") << "\n";
    }
    dm->CloseCase();
    return 0;
}

struct TListOptions {
    std::string File;
    bool Json = false;
};

// In JSON mode the summaries are gathered and printed once at the end as one array. In text mode
// each transcript is printed at once as a tab-separated line.
int RunList(const TListOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    nlohmann::json all = nlohmann::json::array();
    for (const auto &t : ListTranscriptSummaries(*dm)) {
        if (o.Json)
            all.push_back({{"id", t.TranscriptID},
                           {"name", t.Name},
                           {"pageCount", t.PageCount},
                           {"lineCount", t.LineCount},
                           {"firstPageNumber", t.FirstPageNumber},
                           {"signature", t.Signature}});
        else
            std::cout << t.TranscriptID << "\t" << t.Name << "\t" << t.PageCount << " pages\t" << t.LineCount
                      << " lines\tfirst page " << t.FirstPageNumber << "\t" << t.Signature << "\n";
    }
    if (o.Json)
        PrintJson(all);
    dm->CloseCase();
    return 0;
}

struct TExportOptions {
    std::string File;
    std::string Transcript; // its ID or its name
    std::string Target;
    std::string Format = "pageimage";
};

// Any name that is neither "amicus" nor "summation" gives tefPageImage. The --format check lets
// only three names reach this function.
TTranscriptExportFormat ExportFormatOf(const std::string &name)
{
    if (name == "amicus")
        return tefAmicus;
    if (name == "summation")
        return tefSummation;
    return tefPageImage;
}

int RunExport(const TExportOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    const int transcriptID = FindTranscriptByIDOrName(*dm, o.Transcript);
    // 0 from the lookup means no transcript matched the ID or the name.
    if (transcriptID == 0)
        throw Exception("There is no transcript \"" + o.Transcript + "\" in this case.");
    TTranscriptData data;
    // The ID has to be set first: LoadTranscript fills data for that transcript.
    data.SetTranscriptID(transcriptID);
    if (!dm->LoadTranscript(data))
        throw Exception("The transcript could not be loaded.");
    // The export is also given the case file name.
    data.ExportToFile(o.Target, ExportFormatOf(o.Format), dm->CaseFileName());
    dm->CloseCase();
    return 0;
}

} // namespace

// The options structs are static because SetRun's callback keeps references to them, and those
// references must still be valid when CLI11 runs the callback after parsing.
void RegisterCaseCommands(CLI::App &app)
{
    static TListOptions list;
    auto *listCmd = app.add_subcommand("list", "List the transcripts stored in a case");
    listCmd->add_option("CASE", list.File, "The case file")->required();
    listCmd->add_flag("--json", list.Json, "Print JSON");
    SetRun(listCmd, list, RunList);

    static TExportOptions exp;
    auto *expCmd = app.add_subcommand("export", "Export a stored transcript to a text file in a fixed-width layout");
    expCmd->add_option("CASE", exp.File, "The case file")->required();
    expCmd->add_option("TRANSCRIPT", exp.Transcript, "The transcript's ID or name")->required();
    expCmd->add_option("FILE", exp.Target, "The file to write")->required();
    // Other format names are rejected while parsing, before RunExport starts.
    expCmd->add_option("--format", exp.Format, "amicus, pageimage or summation")
        ->check(CLI::IsMember({"amicus", "pageimage", "summation"}));
    SetRun(expCmd, exp, RunExport);

    static TCreateOptions create;
    auto *createCmd =
        app.add_subcommand("create", "Create a new case file from the template, with the default ignore list");
    createCmd->add_option("FILE", create.File, "The new case file (.ln2)")->required();
    SetRun(createCmd, create, RunCreate);

    static TInfoOptions info;
    auto *infoCmd = app.add_subcommand("info", "Show a case file's identity, version, change counters and users");
    infoCmd->add_option("FILE", info.File, "The case file")->required();
    infoCmd->add_flag("--json", info.Json, "Print JSON");
    SetRun(infoCmd, info, RunInfo);
}

} // namespace lintara::cli
