#include "cli/CliCommon.h"

#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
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

namespace {

// A transcript named by its ID or by its name (names ignore case).
int FindTranscript(TDataModule_Lintara &dm, const std::string &key)
{
    TStatement st(dm.Connection(), "Select TranscriptID From Transcript Where TranscriptID = :ID Or Name = :Name");
    char *end = nullptr;
    long id = std::strtol(key.c_str(), &end, 10);
    st.Bind("ID", end && *end == '\0' && !key.empty() ? static_cast<int>(id) : 0);
    st.Bind("Name", key);
    if (!st.Step())
        throw Exception("There is no transcript \"" + key + "\" in this case.");
    return st.Int(0);
}

} // namespace

void RegisterCaseCommands(CLI::App &app)
{
    auto *list = app.add_subcommand("list", "List the transcripts stored in a case");
    static std::string listFile;
    static bool listJson = false;
    list->add_option("CASE", listFile, "The case file")->required();
    list->add_flag("--json", listJson, "Print JSON");
    list->callback([] {
        RunCommand([] {
            auto dm = OpenCaseForCommand(listFile);
            TStatement st(dm->Connection(),
                          "Select T.TranscriptID, T.Name, T.Signature, Count(L.TranscriptLineID), "
                          "Count(Distinct L.PageNum), Min(L.PageNum) From Transcript T Left Join TranscriptLine L "
                          "On L.TranscriptID = T.TranscriptID Where T.Signature <> :Incomplete Group By T.TranscriptID "
                          "Order By T.Name");
            st.Bind("Incomplete", kIncompleteSignature);
            nlohmann::json all = nlohmann::json::array();
            while (st.Step()) {
                nlohmann::json j = {
                    {"id", st.Int(0)},        {"name", st.Text(1)},           {"pageCount", st.Int(4)},
                    {"lineCount", st.Int(3)}, {"firstPageNumber", st.Int(5)}, {"signature", st.Text(2)}};
                if (listJson)
                    all.push_back(j);
                else
                    std::cout << st.Int(0) << "\t" << st.Text(1) << "\t" << st.Int(4) << " pages\t" << st.Int(3)
                              << " lines\tfirst page " << st.Int(5) << "\t" << st.Text(2) << "\n";
            }
            if (listJson)
                PrintJson(all);
            dm->CloseCase();
        });
    });

    auto *exp = app.add_subcommand("export", "Export a stored transcript to a text file in a fixed-width layout");
    static std::string expCase, expTranscript, expFile, expFormat = "pageimage";
    exp->add_option("CASE", expCase, "The case file")->required();
    exp->add_option("TRANSCRIPT", expTranscript, "The transcript's ID or name")->required();
    exp->add_option("FILE", expFile, "The file to write")->required();
    exp->add_option("--format", expFormat, "amicus, pageimage or summation")
        ->check(CLI::IsMember({"amicus", "pageimage", "summation"}));
    exp->callback([] {
        RunCommand([] {
            auto dm = OpenCaseForCommand(expCase);
            TTranscriptData data;
            data.SetTranscriptID(FindTranscript(*dm, expTranscript));
            if (!dm->LoadTranscript(data))
                throw Exception("The transcript could not be loaded.");
            int format = expFormat == "amicus" ? tefAmicus : expFormat == "summation" ? tefSummation : tefPageImage;
            data.ExportToFile(expFile, format, dm->CaseFileName());
            dm->CloseCase();
        });
    });

    auto *create =
        app.add_subcommand("create", "Create a new case file from the template, with the default ignore list");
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
            int data[6];
            {
                // Read and let go of the row before anything else touches the file.
                TStatement st(dm->Connection(), "Select CaseID, VersionMajor, VersionMinor, VersionBuild, "
                                                "TranscriptCtr, WordListCtr From CaseData");
                if (!st.Step())
                    throw Exception("The case file has no case data.");
                for (int i = 0; i < 6; ++i)
                    data[i] = st.Int(i);
            }
            int transcripts = dm->SelectInteger("Select Count(*) From Transcript");
            auto roster = dm->GetUserRoster();
            if (infoJson) {
                nlohmann::json users = nlohmann::json::array();
                for (const auto &u : roster)
                    users.push_back({{"computerName", u.ComputerName},
                                     {"loginName", u.LoginName},
                                     {"connected", u.Connected},
                                     {"suspectState", u.SuspectState}});
                PrintJson({{"caseId", data[0]},
                           {"versionMajor", data[1]},
                           {"versionMinor", data[2]},
                           {"versionBuild", data[3]},
                           {"transcriptCtr", data[4]},
                           {"wordListCtr", data[5]},
                           {"transcriptCount", transcripts},
                           {"users", users}});
            } else {
                std::cout << "Case file:       " << infoFile << "\n"
                          << "CaseID:          " << data[0] << "\n"
                          << "Version:         " << data[1] << "." << data[2] << "." << data[3] << "\n"
                          << "TranscriptCtr:   " << data[4] << "\n"
                          << "WordListCtr:     " << data[5] << "\n"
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
