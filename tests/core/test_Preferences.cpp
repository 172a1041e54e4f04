// Preferences, the recent-case list and the persistent stores over an in-memory settings store.
#include "app/UnitCode_ExampleCase.h"
#include "app/UnitCode_PersistentStore.h"
#include "app/UnitCode_Preferences.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_Settings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace lintara {
namespace {

// Each test gets a fresh empty in-memory settings store and a scripted user interface, installed
// as globals. The XDG folders point into a temp folder. TearDown frees the preferences before it
// detaches the store, so the values written on freeing land in this test's store.
class PreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The store goes in first, so the first Preferences() call in a test reads this empty
        // store and sees a first run, unless the test wrote keys beforehand.
        SetSettingsStore(&store);
        SetUserInterface(&ui);
        // The desktop's recent-documents list goes to the test's folder.
        setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
        // The config folder is redirected as well, so nothing the code writes under it reaches the
        // real user's settings.
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        // The example-case tests move the install folder through LINTARA_INSTALL_DIR and call this
        // again to put it back.
        test::UseBuildInstallDir();
    }
    void TearDown() override
    {
        // Freeing writes the held values back to the store, as the first test shows, so it must
        // run while the store is still installed.
        FreePreferences();
        SetUserInterface(nullptr);
        SetSettingsStore(nullptr);
    }
    test::TTempDir dir;
    TMemorySettingsStore store;
    TScriptedUserInterface ui;
};

// The defaults are checked, then the values written on freeing, then a second read of those
// values.
TEST_F(PreferencesTest, FirstRunHasTheDefaultsAndSavesEveryValue)
{
    TPreferences &p = Preferences();
    EXPECT_EQ(p.DataDir, DocumentsFolder());
    EXPECT_EQ(p.DataDirExport, DocumentsFolder());
    EXPECT_EQ(p.DataDirImport, DocumentsFolder());
    EXPECT_FALSE(p.FindMatchCase);
    EXPECT_FALSE(p.FindWholeWord);
    EXPECT_TRUE(p.EmptyReminder);
    EXPECT_FALSE(p.IncludePgLn);
    EXPECT_FALSE(p.StandardMainMenu);
    EXPECT_FALSE(p.ToolbarLayoutValid());
    EXPECT_TRUE(p.AccessibilitySupport());
    // The timeout is held in milliseconds but saved in seconds: 15000 here is stored as 15.
    EXPECT_EQ(p.HitHintHideTimeOut, 15000);
    EXPECT_EQ(p.RecentShown, 5);
    EXPECT_EQ(p.RecentCaseCount(), 0);
    // The first Preferences() call already creates both sections, before anything is freed.
    EXPECT_TRUE(store.KeyExists("Recent"));
    EXPECT_TRUE(store.KeyExists("Defaults"));

    p.AddRecentCase("/cases/a.ln2");
    // Freeing saves the one recent case into slot File0. File1 to File9 are still written, empty.
    FreePreferences();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(store.ReadString("Recent", "File" + std::to_string(i)), i == 0 ? "/cases/a.ln2" : "") << i;
    EXPECT_EQ(store.ReadString("Defaults", "DataDir"), DocumentsFolder());
    // ToolbarVersion is saved as 2, and reading 2 back is what makes ToolbarLayoutValid() true on
    // the second read.
    EXPECT_EQ(store.ReadInteger("Defaults", "ToolbarVersion"), 2);
    EXPECT_EQ(store.ReadBool("Defaults", "AccessibilitySupport"), true);
    EXPECT_EQ(store.ReadInteger("Defaults", "HitHintHideTimeOut"), 15);
    for (const char *name : {"DataDirExport", "DataDirImport"})
        EXPECT_TRUE(store.ReadString("Defaults", name)) << name;
    for (const char *name : {"FindMatchCase", "FindWholeWord", "EmptyReminder", "IncludePgLn", "StandardMainMenu"})
        EXPECT_TRUE(store.ReadBool("Defaults", name)) << name;

    // Read back: the same values, the toolbar layout now valid.
    TPreferences &again = Preferences();
    EXPECT_TRUE(again.ToolbarLayoutValid());
    ASSERT_EQ(again.RecentCaseCount(), 1);
    EXPECT_EQ(again.RecentCases(0), "/cases/a.ln2");
}

TEST_F(PreferencesTest, AMissingNumberEndsTheReadingThere)
{
    store.WriteString("Defaults", "DataDir", "/data/");
    store.WriteBool("Defaults", "FindWholeWord", true);
    store.WriteBool("Defaults", "EmptyReminder", false);
    store.WriteBool("Defaults", "IncludePgLn", true);
    store.WriteInteger("Defaults", "HitHintHideTimeOut", 30);
    // Values are read in a fixed order: texts first, then the flags starting with FindMatchCase.
    // Its absence stops the reading, so the stored FindWholeWord, EmptyReminder, IncludePgLn and
    // timeout are ignored and keep their defaults.
    TPreferences &p = Preferences(); // "FindMatchCase" is missing
    EXPECT_EQ(p.DataDir, "/data/") << "texts come before the first number";
    EXPECT_FALSE(p.FindWholeWord);
    EXPECT_TRUE(p.EmptyReminder);
    EXPECT_FALSE(p.IncludePgLn);
    EXPECT_EQ(p.HitHintHideTimeOut, 15000);

    // With every value present, each is read; an unreadable one stops likewise.
    FreePreferences(); // saves what it holds: write the values again
    store.WriteBool("Defaults", "FindWholeWord", true);
    store.WriteBool("Defaults", "EmptyReminder", false);
    store.WriteBool("Defaults", "IncludePgLn", true);
    store.WriteBool("Defaults", "FindMatchCase", true);
    store.WriteBool("Defaults", "StandardMainMenu", true);
    store.WriteInteger("Defaults", "ToolbarVersion", 2);
    // A text that cannot be read as a boolean stops the reading at that value.
    // AccessibilitySupport keeps its default true, while ToolbarVersion, read before it, still
    // counts.
    store.WriteString("Defaults", "AccessibilitySupport", "maybe");
    TPreferences &q = Preferences();
    EXPECT_TRUE(q.FindMatchCase);
    EXPECT_TRUE(q.FindWholeWord);
    EXPECT_FALSE(q.EmptyReminder);
    EXPECT_TRUE(q.IncludePgLn);
    EXPECT_TRUE(q.StandardMainMenu);
    EXPECT_TRUE(q.ToolbarLayoutValid());
    EXPECT_TRUE(q.AccessibilitySupport());
    EXPECT_EQ(q.HitHintHideTimeOut, 15000);
}

TEST_F(PreferencesTest, HitHintTimeOutIsReadInSecondsAndOnlyWhenNotNegative)
{
    // Every earlier value is written first so the reading reaches the timeout.
    store.WriteBool("Defaults", "FindMatchCase", false);
    store.WriteBool("Defaults", "FindWholeWord", false);
    store.WriteBool("Defaults", "EmptyReminder", true);
    store.WriteBool("Defaults", "IncludePgLn", false);
    store.WriteBool("Defaults", "StandardMainMenu", false);
    store.WriteInteger("Defaults", "ToolbarVersion", 2);
    store.WriteBool("Defaults", "AccessibilitySupport", false);
    // The stored seconds are multiplied by 1000: 30 gives 30000 and 0 is kept as 0. A negative -4
    // is refused and leaves the default 15000.
    for (auto [stored, expected] : {std::pair{30, 30000}, std::pair{0, 0}, std::pair{-4, 15000}}) {
        store.WriteInteger("Defaults", "HitHintHideTimeOut", stored);
        EXPECT_EQ(Preferences().HitHintHideTimeOut, expected) << stored;
        EXPECT_FALSE(Preferences().AccessibilitySupport());
        // Freeing forces the next Preferences() call to read the store again. The value it saves
        // is overwritten at the top of the next pass.
        FreePreferences();
    }
}

TEST_F(PreferencesTest, RecentCasesKeepTenWithoutDuplicatesAndNotify)
{
    TPreferences &p = Preferences();
    int notified = 0;
    // The client counts every RecentChanged notification, with or without a change in the list's
    // length.
    TNotifyLinkClient client([&](void *) { ++notified; });
    p.RecentChanged().AddClient(client);

    p.AddRecentCase("/cases/One.ln2");
    p.AddRecentCase("/cases/Two.ln2");
    // Paths match without regard to letter case. This add replaces "/cases/One.ln2" and moves the
    // entry to the front, keeping the new spelling.
    p.AddRecentCase("/CASES/one.LN2");
    ASSERT_EQ(p.RecentCaseCount(), 2) << "the same path in other letter case is one entry";
    EXPECT_EQ(p.RecentCases(0), "/CASES/one.LN2");
    EXPECT_EQ(p.RecentCases(1), "/cases/Two.ln2");

    // The list was [one, Two]. The eleven adds push newest-first, and the ten-entry cap drops both
    // old entries and c1, leaving c11 down to c2.
    for (int i = 1; i <= 11; ++i)
        p.AddRecentCase("/cases/c" + std::to_string(i) + ".ln2");
    ASSERT_EQ(p.RecentCaseCount(), 10);
    EXPECT_EQ(p.RecentCases(0), "/cases/c11.ln2");
    EXPECT_EQ(p.RecentCases(9), "/cases/c2.ln2") << "the eleventh pushed the oldest out";

    // Removal also ignores letter case, so "C5" removes "c5".
    p.RemoveRecentCase("/cases/C5.ln2");
    EXPECT_EQ(p.RecentCaseCount(), 9);
    p.ClearRecentCases();
    EXPECT_EQ(p.RecentCaseCount(), 0);
    // Three adds, eleven adds, one removal and one clear: each call notifies once, including the
    // add that only reordered.
    EXPECT_EQ(notified, 3 + 11 + 2);

    // The desktop's recent documents list the file once, however often it is added.
    const std::string xbel = test::ReadFile(dir.File("data/recently-used.xbel"));
    EXPECT_NE(xbel.find("file:///cases/c11.ln2"), std::string::npos);
    // The first and last match are the same position, so c3 is listed at most once in the
    // desktop's file.
    EXPECT_EQ(xbel.find("c3.ln2"), xbel.rfind("c3.ln2"));
}

TEST_F(PreferencesTest, HitHintTimeOutPromptAsksUntilANumberAboveZero)
{
    TPreferences &p = Preferences();
    // "0" is not above zero and " abc " is not a number, so each brings a warning. " 20 " is
    // accepted with its spaces, giving 20000 ms.
    ui.QueueInput("0");
    ui.QueueInput(" abc ");
    ui.QueueInput(" 20 ");
    p.EditHitHintTimeOut();
    EXPECT_EQ(p.HitHintHideTimeOut, 20000);
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].Text, "Please enter a number greater than zero.");
    EXPECT_EQ(ui.Messages()[0].Icon, TMsgIcon::Warning);

    // An empty optional is the scripted Cancel.
    ui.QueueInput(std::nullopt);
    p.EditHitHintTimeOut();
    EXPECT_EQ(p.HitHintHideTimeOut, 20000) << "Cancel keeps the value";
}

// A store with a property the main store does not have, to test unknown names.
class TOtherStore : public TPersistentStore {
public:
    // This name matches a TMainPrefStore property, so its value is picked up on loading. "Extra"
    // matches nothing there.
    int PanelTopHeight = 333;
    int Extra = 9;
    // Returning the main store's class name makes SaveStore write under the same settings value
    // name that LoadStore reads for a TMainPrefStore.
    std::string ClassName() const override { return "TMainPrefStore"; }
    std::unique_ptr<TPersistentStore> NewInstance() const override { return std::make_unique<TOtherStore>(); }
    // The names given here are the ones recorded in the saved stream.
    void DefineProperties(TPropertyVisitor &v) override
    {
        v.Integer("PanelTopHeight", PanelTopHeight);
        v.Integer("Extra", Extra);
    }
};

TEST_F(PreferencesTest, MainPrefStoreRoundTripsThroughTheSettings)
{
    TMainPrefStore saved;
    saved.PanelTopHeight = 200;
    saved.PanelTransWidth = 180;
    saved.ShowRecent = false;
    saved.TaskPaneWidth = 300;
    saved.WordSearchFilter = false;
    saved.WordSearchShowHits = false;
    TMainPrefStore::TPlacement p;
    p.ShowCmd = TMainPrefStore::kShowNormal;
    p.Left = 10;
    p.Top = 20;
    p.Right = 810;
    p.Bottom = 620;
    saved.SetPlacement(p);
    SaveStore(saved);

    // The store is saved in the Defaults section under its class name, as binary.
    auto raw = store.ReadBinary("Defaults", "TMainPrefStore");
    ASSERT_TRUE(raw);
    std::string plain;
    ASSERT_TRUE(DecompressZlib(*raw, plain)) << "the value is a zlib stream";
    // Property names are saved with a "Data." prefix, which lets loading match each value by name.
    EXPECT_NE(plain.find("Data.PanelTopHeight"), std::string::npos) << "self-describing";

    TMainPrefStore loaded;
    LoadStore(loaded);
    EXPECT_EQ(loaded.PanelTopHeight, 200);
    EXPECT_EQ(loaded.PanelTransWidth, 180);
    EXPECT_FALSE(loaded.ShowRecent);
    EXPECT_EQ(loaded.TaskPaneWidth, 300);
    EXPECT_FALSE(loaded.WordSearchFilter);
    EXPECT_FALSE(loaded.WordSearchShowHits);
    const auto q = loaded.Placement();
    // Placement() reports Length 44 whatever record it was built from.
    EXPECT_EQ(q.Length, 44);
    EXPECT_EQ(q.ShowCmd, TMainPrefStore::kShowNormal);
    EXPECT_EQ(q.Left, 10);
    EXPECT_EQ(q.Bottom, 620);

    // Names the store does not know are skipped, missing ones keep their defaults.
    TOtherStore other;
    other.PanelTopHeight = 150;
    SaveStore(other);
    TMainPrefStore partial;
    LoadStore(partial);
    // The loaded PanelTopHeight comes from the other store, while PanelTransWidth and ShowRecent,
    // absent from it, keep their defaults 155 and true.
    EXPECT_EQ(partial.PanelTopHeight, 150);
    EXPECT_EQ(partial.PanelTransWidth, 155);
    EXPECT_TRUE(partial.ShowRecent);
}

TEST_F(PreferencesTest, ACorruptStoreLeavesTheDefaults)
{
    const std::string big(100000, 'x');
    const std::string cases[] = {
        "not zlib data at all",                 // not a zlib stream
        CompressZlib("LNPS1\x01\x05\x00Data."), // a record cut short
        CompressZlib(big).substr(0, 40),        // a truncated stream
        CompressZlib("XXXXX"),                  // no signature
        CompressZlib(std::string("LNPS1\x02\x13\x00", 8) + "Data.PanelTopHeight" + std::string("\x01\x00", 2)),
    };
    for (const std::string &value : cases) {
        store.WriteBinary("Defaults", "TMainPrefStore", value);
        TMainPrefStore s;
        LoadStore(s);
        // Whichever check fails, the load leaves every checked field at its default.
        EXPECT_EQ(s.PanelTopHeight, 120);
        EXPECT_EQ(s.TaskPaneWidth, 255);
        EXPECT_TRUE(s.ShowRecent);
        EXPECT_TRUE(s.WindowPlacement.empty());
    }
    // A short placement record reads zero-filled, its length forced to 44.
    TMainPrefStore s;
    // Nine bytes are shorter than a placement record. ShowCmd reads 2 from them, and Right, beyond
    // them, reads as zero.
    s.WindowPlacement = std::string("\x07\x00\x00\x00\x00\x00\x00\x00\x02", 9);
    const auto p = s.Placement();
    EXPECT_EQ(p.Length, 44);
    EXPECT_EQ(p.ShowCmd, 2);
    EXPECT_EQ(p.Right, 0);

    std::string out;
    // 100000 bytes span more than one 61440-byte block, so the round trip checks that the blocks
    // join.
    ASSERT_TRUE(DecompressZlib(CompressZlib(big), out)) << "more than one 61440-byte block";
    EXPECT_EQ(out, big);
}

TEST_F(PreferencesTest, AnInstalledProgramGivesEachUserACopyOfTheExampleCase)
{
    const std::string install = dir.Path().string() + "/usr/share/lintara/";
    setenv("LINTARA_INSTALL_DIR", install.c_str(), 1);
    setenv("XDG_DATA_HOME", (dir.Path() / "data").c_str(), 1);
    // ResolveInstallDir reads the environment again, so the new LINTARA_INSTALL_DIR and
    // XDG_DATA_HOME take effect.
    ResolveInstallDir();
    std::filesystem::create_directories(ExampleSpareFolder());
    // Spare copies sit under the install folder, while each user's examples sit under that user's
    // data folder.
    EXPECT_EQ(ExampleSpareFolder(), install + "Lintara Data/Examples/Spare Copies/");
    EXPECT_EQ(ExampleFolder(), (dir.Path() / "data").string() + "/lintara/Examples/");
    EXPECT_FALSE(EnsureExampleCase("Tillbrook.ln2")) << "no spare, no example";

    test::WriteFile(ExampleSpareFolder() + "Tillbrook.ln2", "spare");
    EXPECT_TRUE(EnsureExampleCase("Tillbrook.ln2"));
    EXPECT_EQ(test::ReadFile(ExampleFolder() + "Tillbrook.ln2"), "spare");
    // Once a copy exists it is not replaced, so the user's edits survive a later call.
    test::WriteFile(ExampleFolder() + "Tillbrook.ln2", "the user's changes");
    EXPECT_TRUE(EnsureExampleCase("Tillbrook.ln2"));
    EXPECT_EQ(test::ReadFile(ExampleFolder() + "Tillbrook.ln2"), "the user's changes") << "an existing copy is kept";
    // The environment is put back so later tests see the build's install folder.
    unsetenv("XDG_DATA_HOME");
    test::UseBuildInstallDir();
}

TEST_F(PreferencesTest, RefreshExampleCaseCopiesTheSpareUnlessTheExampleIsInUse)
{
    // XDG_DATA_HOME keeps the fixture's value, so ExampleFolder() points into the temp folder.
    setenv("LINTARA_INSTALL_DIR", (dir.Path().string() + "/").c_str(), 1);
    ResolveInstallDir();
    std::filesystem::create_directories(ExampleSpareFolder());
    test::WriteFile(ExampleSpareFolder() + "Tillbrook.ln2", "spare");
    test::WriteFile(ExampleFolder() + "Tillbrook.ln2", "changed");
    EXPECT_EQ(ExampleCases(), std::vector<std::string>{"Tillbrook.ln2"});

    {
        // The open handle lasts to the end of the block. Refreshing inside it fails and warns, and
        // after the block it succeeds.
        auto held = OpenFileExclusive(ExampleFolder() + "Tillbrook.ln2");
        ASSERT_TRUE(held);
        EXPECT_FALSE(RefreshExampleCase("Tillbrook.ln2"));
        EXPECT_EQ(ui.LastMessage(), "Lintara cannot refresh the example case, Tillbrook.ln2.\nThe file is in use.");
        EXPECT_EQ(test::ReadFile(ExampleFolder() + "Tillbrook.ln2"), "changed");
    }
    EXPECT_TRUE(RefreshExampleCase("Tillbrook.ln2"));
    EXPECT_EQ(test::ReadFile(ExampleFolder() + "Tillbrook.ln2"), "spare");

    std::filesystem::remove(ExampleSpareFolder() + "Tillbrook.ln2");
    test::WriteFile(ExampleFolder() + "Tillbrook.ln2", "kept");
    // Without a spare the refresh fails, and the existing copy is left as it was.
    EXPECT_FALSE(RefreshExampleCase("Tillbrook.ln2")) << "no spare: the copy fails";
    EXPECT_EQ(test::ReadFile(ExampleFolder() + "Tillbrook.ln2"), "kept");
    test::UseBuildInstallDir();
}

} // namespace
} // namespace lintara
