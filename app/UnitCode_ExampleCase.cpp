/*
 * Locates the example case shipped with the program and keeps a writable copy of it: ExampleFolder
 * picks where the user's copy lives, and EnsureExampleCase and RefreshExampleCase fill it from the
 * installed spare copies.
 */
#include "app/UnitCode_ExampleCase.h"

#include "app/UnitCode_FileAssociation.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <filesystem>

#include <unistd.h>

namespace lintara {

const std::vector<std::string> &ExampleCases()
{
    static const std::vector<std::string> cases{"Tillbrook.ln2"};
    return cases;
}

namespace {

std::string InstalledExampleFolder()
{
    return InstallDir() + "Lintara Data/Examples/";
}

} // namespace

std::string ExampleFolder()
{
    // The installed folder is used only outside an installed share layout and only when this
    // process may write to it.
    std::string installed = InstalledExampleFolder();
    // An installed program's folder is the system's (and read-only for users):
    // each user works on a copy of their own.
    if (!EndsWith(InstallDir(), "/share/lintara/") && access(installed.c_str(), W_OK) == 0)
        return installed;
    return UserDataHome() + "/lintara/Examples/";
}

std::string ExampleSpareFolder()
{
    return InstalledExampleFolder() + "Spare Copies/";
}

bool EnsureExampleCase(const std::string &fileName)
{
    // An existing copy is kept; only a missing one is copied from the spare.
    return FileExists(ExampleFolder() + fileName) || RefreshExampleCase(fileName);
}

bool RefreshExampleCase(const std::string &fileName)
{
    const std::string spare = ExampleSpareFolder() + fileName;
    const std::string example = ExampleFolder() + fileName;
    if (IsFileInUse(example)) {
        WarningBox(FormatStr("Lintara cannot refresh the example case, %s.\nThe file is in use.", fileName.c_str()));
        return false;
    }
    // Copied beside the example first, so that a failed copy leaves the example whole.
    const std::string temp = example + ".refresh";
    std::error_code ec;
    std::filesystem::create_directories(ExampleFolder(), ec);
    std::filesystem::copy_file(spare, temp, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // rename replaces the example in one step, so the example is seen either as it was or as the
    // new copy.
    std::filesystem::rename(temp, example, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace lintara
