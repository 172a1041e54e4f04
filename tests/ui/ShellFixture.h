// A fixture for the application shell: the build tree as install folder,
// settings in memory, the desktop's lists in a temporary folder, the data
// module, and helpers that make cases with transcripts.
#pragma once

#include "app/UnitCode_Preferences.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/TestUserInterface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace lintara::test {

class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseBuildInstallDir();
        setenv("XDG_DATA_HOME", dir.File("xdg-data").c_str(), 1);
        SetSettingsStore(&settings);
        SetUserInterface(&ui);
        ASSERT_TRUE(CreateDataModule());
    }
    void TearDown() override
    {
        DestroyDataModule();
        FreePreferences();
        SetUserInterface(nullptr);
        SetSettingsStore(nullptr);
    }
    // A closed case holding the example transcripts given (file names in data/examples/Tillbrook).
    std::string MakeCase(const std::string &name, const std::vector<std::string> &transcripts)
    {
        const std::string file = dir.File(name);
        EXPECT_TRUE(DataModule_Lintara->CreateCase(file));
        std::vector<std::string> files;
        for (const std::string &t : transcripts)
            files.push_back(SourceDir() + "/data/examples/Tillbrook/" + t);
        if (!files.empty()) {
            EXPECT_GT(ImportTranscripts(*DataModule_Lintara, files), 0);
        }
        DataModule_Lintara->CloseCase();
        return file;
    }
    // A copy of the example case.
    std::string CopyExample(const std::string &name = "Tillbrook.ln2")
    {
        const std::string file = dir.File(name);
        std::filesystem::copy_file(BuildDir() + "/Lintara Data/Examples/Tillbrook.ln2", file);
        return file;
    }
    bool Open() const { return DataModule_Lintara->IsCaseOpen(); }

    TTempDir dir;
    TMemorySettingsStore settings;
    TTestUserInterface ui;
};

inline const char *kAbernathy = "Abernathy, Wendell - Deposition 2022-09-08.txt";
inline const char *kBenedetti = "Benedetti-Shaw, Carla - Deposition 2022-11-03.txt";
inline const char *kBrandvold = "Brandvold, Ilse - Deposition 2022-08-23.txt";

} // namespace lintara::test
