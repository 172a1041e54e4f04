#include "app/UnitCode_FileAssociation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace lintara {
namespace {

TEST(FileAssociationTest, SwitchesAfterSlashOrHyphenIgnoringCase)
{
    struct TCase {
        std::vector<std::string> Args;
        bool Found;
    } cases[] = {
        {{"/REGSERVER"}, true},
        {{"-regserver"}, true},
        {{"case.ln2", "/RegServer"}, true},
        {{"REGSERVER"}, false},
        {{"--regserver"}, false},
        {{"/REGSERVERX"}, false},
        {{"/"}, false},
        {{}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FindCmdLineSwitch(c.Args, "REGSERVER"), c.Found) << (c.Args.empty() ? "" : c.Args.back());
}

TEST(FileAssociationTest, ExecArgumentIsQuotedAndEscaped)
{
    struct TCase {
        const char *Path;
        const char *Value; // as written in the desktop entry
    } cases[] = {
        {"/usr/bin/lintara", "\"/usr/bin/lintara\""},
        {"/opt/My Apps/lintara", "\"/opt/My Apps/lintara\""},
        {"/opt/a$b/lintara", "\"/opt/a\\\\$b/lintara\""},
        {"/opt/say \"hi\"/lintara", "\"/opt/say \\\\\"hi\\\\\"/lintara\""},
        {"/opt/100%/lintara", "\"/opt/100%%/lintara\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopExecArgument(c.Path), c.Value) << c.Path;
}

class FileAssociationFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("XDG_DATA_HOME", (m_dir.Path() / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir.Path() / "config").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    test::TTempDir m_dir;
};

TEST_F(FileAssociationFilesTest, RegisterWritesTheTypeAndTheEntryAndUnregisterRemovesThem)
{
    RegisterFileAssociation("/opt/Lintara 2/bin/lintara");
    EXPECT_EQ(MimePackagePath(), (m_dir.Path() / "data/mime/packages/lintara-case.xml").string());
    const std::string mime = test::ReadFile(MimePackagePath());
    EXPECT_NE(mime.find("<glob pattern=\"*.ln2\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Lintara Case</comment>"), std::string::npos);
    const std::string entry = test::ReadFile(DesktopEntryPath());
    EXPECT_NE(entry.find("\nExec=\"/opt/Lintara 2/bin/lintara\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-lintara-case;\n"), std::string::npos);

    // Another program's default survives the removal.
    const std::string mimeapps = (m_dir.Path() / "config/mimeapps.list").string();
    std::filesystem::create_directories(m_dir.Path() / "config");
    test::WriteFile(mimeapps, "[Default Applications]\ntext/plain=editor.desktop\n"
                              "application/x-lintara-case=lintara.desktop\n");
    UnregisterFileAssociation();
    EXPECT_FALSE(std::filesystem::exists(MimePackagePath()));
    EXPECT_FALSE(std::filesystem::exists(DesktopEntryPath()));
    EXPECT_EQ(test::ReadFile(mimeapps), "[Default Applications]\ntext/plain=editor.desktop\n");
}

} // namespace
} // namespace lintara
