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

std::string AppPath()
{
    return test::BuildDir() + "/bin/lintara";
}

TEST(StartupTest, RegServerSwitchesWriteAndRemoveTheAssociationWithoutAWindow)
{
    test::TTempDir dir;
    test::TEnvScope env;
    env.Set("XDG_DATA_HOME", (dir.Path() / "data").c_str());
    env.Set("XDG_CONFIG_HOME", (dir.Path() / "config").c_str());
    // No display at all: had the program made its application object it would fail.
    env.Set("QT_QPA_PLATFORM", "xcb");
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);

    auto reg = test::RunProgram(AppPath(), {"/REGSERVER"});
    EXPECT_EQ(reg.ExitCode, 0) << reg.Err;
    const std::string entry = test::ReadFile((dir.Path() / "data/applications/lintara.desktop").string());
    EXPECT_NE(entry.find("Exec=\"" + fs::canonical(AppPath()).string() + "\" %f"), std::string::npos) << entry;
    EXPECT_TRUE(fs::exists(dir.Path() / "data/mime/packages/lintara-case.xml"));

    auto unreg = test::RunProgram(AppPath(), {"-unregserver"});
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

    TForm_Splash missing(QString::fromStdString(test::BuildDir() + "/Bin/no-such-picture.dt1"));
    EXPECT_FALSE(missing.PictureLoaded());
}

TEST(StartupTest, SplashClosesAfterTheDelayAndIsMadeOnce)
{
    test::UseBuildInstallDir();
    ShowSplash();
    ASSERT_NE(Splash(), nullptr);
    EXPECT_TRUE(Splash()->isVisible());
    CloseSplash(50);
    EXPECT_NE(Splash(), nullptr) << "the delay lets the program go on meanwhile";
    EXPECT_TRUE(QTest::qWaitFor([] { return Splash() == nullptr; }, 5000));
    CloseSplash(0);
    ShowSplash();
    EXPECT_EQ(Splash(), nullptr) << "the splash is made once per run";
}

} // namespace
} // namespace lintara
