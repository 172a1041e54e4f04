/*
 * Runs the application and its command-line tool as child processes, and builds the splash window
 * in this process, to check startup. The registration switches must write and remove a desktop
 * entry and a MIME package under a temporary data home with no display present. The splash must
 * take its picture's size, show the product name, and close after a delay only once per run. A
 * settings file of raw bytes, wrong values or nothing must still let a scripted run open a case.
 * Tests that start child processes point their data or config directories into a temporary
 * directory.
 */
#include "tests/ui/UiTestMain.h"

#include "app/UnitCode_FileAssociation.h"
#include "app/UnitForm_Splash.h"
#include "platform/UnitCode_Globals.h"
#include "tests/support/TestSupport.h"

#include <QLabel>
#include <QTest>

#include <filesystem>

namespace lintara {
namespace {

namespace fs = std::filesystem;

TEST(StartupTest, RegServerSwitchesWriteAndRemoveTheAssociationWithoutAWindow)
{
    // The child inherits this environment, so its data and config homes land inside the temporary
    // directory.
    test::TTempDir dir;
    test::TEnvScope env;
    env.Set("XDG_DATA_HOME", (dir.Path() / "data").c_str());
    env.Set("XDG_CONFIG_HOME", (dir.Path() / "config").c_str());
    // No display at all: had the program made its application object it would fail.
    env.Set("QT_QPA_PLATFORM", "xcb");
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);

    // The register switch is given with a slash in upper case and the unregister switch with a
    // dash in lower case, so both spellings must be accepted.
    auto reg = test::RunProgram(test::AppPath(), {"/REGSERVER"});
    EXPECT_EQ(reg.ExitCode, 0) << reg.Err;
    const std::string entry = test::ReadFile((dir.Path() / "data/applications/lintara.desktop").string());
    // The entry must run the program by its canonical path, in quotes, followed by %f for the
    // opened file.
    EXPECT_NE(entry.find("Exec=\"" + fs::canonical(test::AppPath()).string() + "\" %f"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(dir.Path() / "data/mime/packages/lintara-case.xml"));

    auto unreg = test::RunProgram(test::AppPath(), {"-unregserver"});
    EXPECT_EQ(unreg.ExitCode, 0) << unreg.Err;
    EXPECT_FALSE(fs::exists(dir.Path() / "data/applications/lintara.desktop"));
    EXPECT_FALSE(fs::exists(dir.Path() / "data/mime/packages/lintara-case.xml"));
}

TEST(StartupTest, SplashShowsThePictureAndTheProductName)
{
    test::UseBuildInstallDir();
    TForm_Splash splash(SplashPictureFile());
    ASSERT_TRUE(splash.PictureLoaded());
    EXPECT_EQ(splash.size(), QSize(420, 260)) << "the window takes the picture's size";
    EXPECT_EQ(splash.Label_Name->text(), "Lintara 2 (Build 008)");
    EXPECT_TRUE(splash.Label_Name->font().bold());
    EXPECT_EQ(splash.Label_Name->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);

    // A missing picture still builds a window; it only reports that nothing was loaded.
    TForm_Splash missing(QString::fromStdString(test::BuildDir() + "/Bin/no-such-picture.dt1"));
    EXPECT_FALSE(missing.PictureLoaded());
}

TEST(StartupTest, ADamagedOrHostileSettingsFileFallsBackAndTheCaseStillOpens)
{
    test::TTempDir dir;
    const std::string caseFile = dir.File("Settings Case.ln2");
    // The command-line tool makes and fills the case first, so the scripted run below has exactly
    // one page to list.
    ASSERT_EQ(test::RunProgram(test::CliPath(), {"create", caseFile}).ExitCode, 0);
    ASSERT_EQ(
        test::RunProgram(test::CliPath(), {"import", caseFile, test::FixturePath("import/page_image.txt")}).ExitCode,
        0);
    const std::string config = dir.File("config");
    fs::create_directories(config + "/Brennix");
    std::string garbage;
    // Fills 4096 bytes with the fixed pattern (i * 7919 + 13) % 256, for example 13 for i = 0 and
    // 252 for i = 1, so every run feeds the same bytes.
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256);
    // Each entry pairs a trace label with file content. The second holds an overflowing number,
    // values of the wrong type, a shell command substitution, a path with .. parts, byte arrays
    // that do not hold what they claim, a 70000-character recent file and a broken section header.
    const std::pair<const char *, std::string> files[] = {
        {"bytes of no format", garbage},
        {"values of the wrong kind and size",
         "[2.0]\n"
         "Defaults\\HitHintHideTimeOut=-99999999999999999999\n"
         "Defaults\\ToolbarVersion=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x1)\n"
         "Defaults\\EmptyReminder=maybe\n"
         "Defaults\\DataDir=\"$(touch " +
             dir.File("ran") +
             ")\"\n"
             "Defaults\\CorvaneCase=/nonexistent/../../facts.cvc\n"
             "Defaults\\TMainPrefStore=@ByteArray(x\\x9c\\xff\\xff\\xff\\xff not zlib)\n"
             "Defaults\\TFormTextStore=@ByteArray()\n"
             "Recent\\File0=" +
             std::string(70000, 'x') +
             "\n"
             "Recent\\File1=\\0\\0\\0\n"
             "Toolbar\\Main=@ByteArray(\\xff\\xfe)\n"
             "Shortcuts\\Action_FileOpen=Ctrl+Ctrl+Ctrl+Nonsense\n"
             "[2.0\n=\n\\\\\\\n"},
        {"an empty file", ""},
    };
    for (const auto &[what, content] : files) {
        SCOPED_TRACE(what);
        test::WriteFile(config + "/Brennix/Lintara.conf", content);
        // Runs the app against the case with the script list;quit, using the config directory that
        // holds the file written above.
        const auto args = test::ScriptedAppArgs(caseFile, "", "list;quit", 1, config);
        const auto r = test::RunProgram(args[0], std::vector<std::string>(args.begin() + 1, args.end()));
        EXPECT_EQ(r.ExitCode, 0) << r.Out << r.Err;
        EXPECT_NE(r.Out.find("LIST 1 page_image"), std::string::npos) << r.Out << r.Err;
        // The GNU C++ runtime prints "terminate called" when an exception escapes, so its absence
        // means none escaped the run.
        EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << r.Err;
        // The file "ran" can only appear if the DataDir value reached a shell.
        EXPECT_FALSE(fs::exists(dir.File("ran"))) << "a setting ran as a command";
    }
}

TEST(StartupTest, SplashClosesAfterTheDelayAndIsMadeOnce)
{
    test::UseBuildInstallDir();
    ShowSplash();
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->isVisible());
    // With a delay of 50 the splash still exists right after the call and must be gone within the
    // five-second wait.
    CloseSplash(50);
    EXPECT_NE(Splash(), nullptr) << "the delay lets the program go on meanwhile";
    EXPECT_TRUE(QTest::qWaitFor([] { return Splash() == nullptr; }, 5000));
    // Closing with nothing shown must be harmless, and a second ShowSplash must not make a new
    // splash.
    CloseSplash(0);
    ShowSplash();
    EXPECT_EQ(Splash(), nullptr) << "the splash is made once per run";
}

} // namespace
} // namespace lintara
