#include "cli/CliCommon.h"

#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>

namespace lintara::cli {

namespace {

// The console interface collects the messages a failing open showed; the
// command prints them as its error.
TConsoleUserInterface &Console()
{
    return static_cast<TConsoleUserInterface &>(UI());
}

} // namespace

std::unique_ptr<TDataModule_Lintara> OpenCaseForCommand(const std::string &fileName)
{
    TInstanceChannel::Start();
    auto dm = std::make_unique<TDataModule_Lintara>();
    size_t before = Console().Messages().size();
    if (!dm->OpenCase(fileName)) {
        // The console already printed the reason.
        if (Console().Messages().size() > before)
            Abort();
        throw Exception("Cannot open the case file \"" + fileName + "\".");
    }
    return dm;
}

void RegisterCaseCommands(CLI::App &app)
{
    auto *create = app.add_subcommand("create", "Create a new case file from the template, with the default ignore list");
    static std::string createFile;
    create->add_option("FILE", createFile, "The new case file (.ln2)")->required();
    create->callback([] {
        RunCommand([] {
            TDataModule_Lintara dm;
            size_t before = Console().Messages().size();
            if (!dm.CreateCase(createFile)) {
                if (Console().Messages().size() > before)
                    Abort();
                throw Exception("The case was not created.");
            }
            std::cout << "Created " << createFile << " (CaseID " << dm.CaseID() << ")\n";
            dm.CloseCase();
        });
    });

    auto *info = app.add_subcommand("info", "Show a case file's identity, version, change counters and users");
    static std::string infoFile;
    static bool infoJson = false;
    info->add_option("FILE", infoFile, "The case file")->required();
    info->add_flag("--json", infoJson, "Print JSON");
    info->callback([] {
        RunCommand([] {
            auto dm = OpenCaseForCommand(infoFile);
            TStatement st(dm->Connection(), "Select CaseID, VersionMajor, VersionMinor, VersionBuild, TranscriptCtr, "
                                            "WordListCtr From CaseData");
            if (!st.Step())
                throw Exception("The case file has no case data.");
            int transcripts = dm->SelectInteger("Select Count(*) From Transcript");
            auto roster = dm->GetUserRoster();
            if (infoJson) {
                nlohmann::json users = nlohmann::json::array();
                for (const auto &u : roster)
                    users.push_back({{"computerName", u.ComputerName},
                                     {"loginName", u.LoginName},
                                     {"connected", u.Connected},
                                     {"suspectState", u.SuspectState}});
                PrintJson({{"caseId", st.Int(0)},
                           {"versionMajor", st.Int(1)},
                           {"versionMinor", st.Int(2)},
                           {"versionBuild", st.Int(3)},
                           {"transcriptCtr", st.Int(4)},
                           {"wordListCtr", st.Int(5)},
                           {"transcriptCount", transcripts},
                           {"users", users}});
            } else {
                std::cout << "Case file:       " << infoFile << "\n"
                          << "CaseID:          " << st.Int(0) << "\n"
                          << "Version:         " << st.Int(1) << "." << st.Int(2) << "." << st.Int(3) << "\n"
                          << "TranscriptCtr:   " << st.Int(4) << "\n"
                          << "WordListCtr:     " << st.Int(5) << "\n"
                          << "Transcripts:     " << transcripts << "\n"
                          << "Users:\n";
                for (const auto &u : roster)
                    std::cout << "  " << u.ComputerName << "  " << u.LoginName << "  "
                              << (u.Connected ? "connected" : "not connected") << "\n";
            }
            dm->CloseCase();
        });
    });
}

} // namespace lintara::cli
