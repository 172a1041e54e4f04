// The case-maintenance commands: optimize, replica, synchronize, convert,
// rebuild-index. Each refuses a case that another program has open with the
// maintenance operation's own message.
#include "cli/CliCommon.h"

#include "maintenance/UnitCode_CaseOptimizer.h"
#include "maintenance/UnitCode_CaseReplica.h"
#include "maintenance/UnitCode_ReindexCase.h"
#include "maintenance/UnitDataModule_Convert1.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"

#include <iostream>

namespace lintara::cli {

namespace {

void PrintResult(bool json, const std::string &what, const std::string &file)
{
    if (json)
        PrintJson({{"file", file}, {"result", what}});
    else
        std::cout << what << ": " << file << "\n";
}

struct TOptimizeOptions {
    std::string File;
    bool Json = false;
};

int RunOptimize(const TOptimizeOptions &o)
{
    if (!FileExists(o.File))
        throw Exception("Lintara cannot find the selected case file.");
    TCaseOptimizer optimizer(o.File, false);
    if (!optimizer.Execute())
        return 1;
    PrintResult(o.Json, "Case optimized", o.File);
    return 0;
}

struct TReplicaOptions {
    std::string File;
    std::string Dest;
    std::string Zip;
    bool KeepIndex = false;
    bool Json = false;
};

int RunReplica(const TReplicaOptions &o)
{
    if (!FileExists(o.File))
        throw Exception("Lintara cannot find the selected case file.");
    TCaseReplica replica(o.File);
    if (!replica.Start())
        return 1;
    // With --zip the archive is the output and DEST names the case inside it.
    const bool zipped = !o.Zip.empty();
    const std::string out = zipped ? o.Zip : o.Dest;
    const std::string name = zipped ? FileTitle(o.Dest) : o.Dest;
    if (!replica.Make(zipped ? TReplicaOutput::SaveZipped : TReplicaOutput::SaveFile, !o.KeepIndex, out, name))
        return 1;
    return 0;
}

struct TSynchronizeOptions {
    std::string File;
    std::string Replica;
    bool Yes = false;
};

int RunSynchronize(const TSynchronizeOptions &o)
{
    auto dm = OpenCaseForCommand(o.File);
    const bool changed = dm->SynchronizeCase(o.Replica);
    dm->CloseCase();
    if (changed)
        std::cout << "Case synchronized with " << o.Replica << "\n";
    return changed ? 0 : 1;
}

struct TConvertOptions {
    std::string Old;
    std::string New;
    bool NoIndex = false;
};

int RunConvert(const TConvertOptions &o)
{
    if (!FileExists(o.Old))
        throw Exception("Lintara cannot find the selected case file.");
    auto &console = static_cast<TConsoleUserInterface &>(UI());
    if (o.NoIndex)
        console.SetAnswerPolicy(TConsoleUserInterface::TAnswerPolicy::No);
    // The file is opened the way the program opens it: only a version-1 case starts the conversion.
    TDataModule_Lintara dm;
    bool converted = false;
    TDataModule_Lintara::RegisterVersion1Converter([&](const std::string &file, int caseID) {
        TDataModule_Convert1 convert(dm, file, caseID);
        convert.SetDestination(o.New);
        converted = convert.Execute();
        return converted;
    });
    const bool opened = dm.OpenCase(o.Old);
    TDataModule_Lintara::RegisterVersion1Converter(nullptr);
    // A failed open has said why; a case that opened without converting was never version 1.
    if (opened && !converted) {
        dm.CloseCase();
        throw Exception("\"" + o.Old + "\" is not a version-1 case: there is nothing to convert.");
    }
    const bool ok = converted && dm.IsCaseOpen();
    dm.CloseCase();
    return ok ? 0 : 1;
}

struct TRebuildOptions {
    std::string File;
    bool Json = false;
};

int RunRebuild(const TRebuildOptions &o)
{
    if (!FileExists(o.File))
        throw Exception("Lintara cannot find the selected case file.");
    static_cast<TConsoleUserInterface &>(UI()).SetShowProgress(true);
    RebuildIndexOnCopy(o.File);
    PrintResult(o.Json, "Word index rebuilt", o.File);
    return 0;
}

} // namespace

void RegisterMaintenanceCommands(CLI::App &app)
{
    static TOptimizeOptions optimize;
    auto *optimizeCmd = app.add_subcommand("optimize", "Compact a case file that no one has open");
    optimizeCmd->add_option("CASE", optimize.File, "The case file")->required();
    optimizeCmd->add_flag("--json", optimize.Json, "Print JSON");
    SetRun(optimizeCmd, optimize, RunOptimize);

    static TReplicaOptions replica;
    auto *replicaCmd = app.add_subcommand("replica", "Save a compacted copy of a case (the case is not changed)");
    replicaCmd->add_option("CASE", replica.File, "The case file")->required();
    replicaCmd->add_option("DEST", replica.Dest, "The replica file (with --zip: its name inside the archive)")
        ->required();
    replicaCmd->add_option("--zip", replica.Zip, "Save the replica zipped into this archive");
    replicaCmd->add_flag("--keep-index", replica.KeepIndex, "Keep the word index in the replica");
    SetRun(replicaCmd, replica, RunReplica);

    static TSynchronizeOptions synchronize;
    auto *synchCmd = app.add_subcommand("synchronize", "Copy another case's new transcripts and highlights into CASE");
    synchCmd->add_option("CASE", synchronize.File, "The case that receives")->required();
    synchCmd->add_option("REPLICA", synchronize.Replica, "The other case file (not changed)")->required();
    SetRun(synchCmd, synchronize, RunSynchronize);

    static TConvertOptions convert;
    auto *convertCmd = app.add_subcommand("convert", "Convert a version-1 case into a new case file");
    convertCmd->add_option("OLD", convert.Old, "The version-1 case")->required();
    convertCmd->add_option("NEW", convert.New, "The converted case to create")->required();
    convertCmd->add_flag("--no-index", convert.NoIndex, "Do not build the word index");
    SetRun(convertCmd, convert, RunConvert);

    static TRebuildOptions rebuild;
    auto *rebuildCmd = app.add_subcommand("rebuild-index", "Rebuild the word index on a copy and swap it in");
    rebuildCmd->add_option("CASE", rebuild.File, "The case file")->required();
    rebuildCmd->add_flag("--json", rebuild.Json, "Print JSON");
    SetRun(rebuildCmd, rebuild, RunRebuild);
}

} // namespace lintara::cli
