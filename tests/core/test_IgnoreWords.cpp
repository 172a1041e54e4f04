#include "index/UnitCode_IgnoreWords.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace lintara;
using namespace lintara::test;

TEST(IgnoreWords, NormalisingLowersTrimsCutsAndDropsSpacesAndApostrophes)
{
    struct {
        const char *in;
        const char *out;
    } table[] = {
        {"  The ", "the"},
        {"Don't", "dont"},
        {"NEW YORK", "newyork"},
        {"\xC3\x9C"
         "ber",
         "\xC3\xBC"
         "ber"}, // accented capitals too
        {"abcdefghijklmnopqrstuvwxyzabcdefgh", "abcdefghijklmnopqrstuvwxyzabcd"},
        {" ' ", ""},
    };
    for (auto &t : table)
        EXPECT_EQ(NormalizeIgnoreWord(t.in), t.out) << t.in;
}

// A word list is read whole, so it must be a file of a word list's size: a
// device would be read without end and a named pipe would wait for a writer.
TEST(IgnoreWords, AWordListFileIsARegularFileOfAtMost16MiB)
{
    TTempDir dir;
    std::filesystem::create_symlink("/dev/zero", dir.File("zero.txt"));
    ASSERT_EQ(mkfifo(dir.File("pipe.txt").c_str(), 0600), 0);
    WriteFile(dir.File("huge.txt"), "");
    std::filesystem::resize_file(dir.File("huge.txt"), (16u << 20) + 1);
    WriteFile(dir.File("full.txt"), "");
    std::filesystem::resize_file(dir.File("full.txt"), 16u << 20);
    const std::pair<std::string, std::string> cases[] = {
        {dir.File("zero.txt"), "is not a regular file: it is a device."},
        {dir.File("pipe.txt"), "is not a regular file: it is a named pipe."},
        {dir.Path().string(), "is not a regular file: it is a folder."},
        {dir.File("huge.txt"), "is too large: Lintara reads files of up to 16 MiB."},
    };
    for (const auto &[file, message] : cases) {
        SCOPED_TRACE(file);
        try {
            LoadWordListFile(file);
            ADD_FAILURE() << "not refused";
        } catch (const EOSError &e) {
            EXPECT_EQ(std::string(e.what()), FormatStr("The file \"%s\" %s", file.c_str(), message.c_str()));
        }
    }
    EXPECT_TRUE(LoadWordListFile(dir.File("full.txt")).empty()) << "at the limit: read";
}

TEST(IgnoreWords, CaseListAddsOnceAndDefaultListFillsNewCases)
{
    UseBuildInstallDir();
    TTempDir dir;
    TScriptedUserInterface ui;
    WriteFile(dir.File("words.txt"), "Zebra\r\nthe\n\nThe\r\napple\n");
    EXPECT_EQ(LoadWordListFile(dir.File("words.txt")), (std::vector<std::string>{"apple", "the", "zebra"}));
    EXPECT_THROW(LoadWordListFile(dir.File("missing.txt")), Exception);

    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("c.ln2")));
    auto before = LoadIgnoreWords(dm);
    AddIgnoreWords(dm, {"the", "zebra"}); // "the" is already there
    auto after = LoadIgnoreWords(dm);
    EXPECT_EQ(after.size(), before.size() + 1);
    DeleteIgnoreWords(dm, {"zebra", "never-there"});
    EXPECT_EQ(LoadIgnoreWords(dm), before);
    dm.CloseCase();

    // Without Bin/ignore.txt a new case keeps the template's empty list, silently.
    std::filesystem::create_directories(dir.Path() / "inst" / "Bin");
    std::filesystem::copy_file(TemplatePath(), dir.Path() / "inst" / "Bin" / "template.dtx");
    setenv("LINTARA_INSTALL_DIR", (dir.Path() / "inst").c_str(), 1);
    ResolveInstallDir();
    ASSERT_TRUE(dm.CreateCase(dir.File("bare.ln2")));
    EXPECT_TRUE(LoadIgnoreWords(dm).empty());
    EXPECT_TRUE(ui.Messages().empty());
}
