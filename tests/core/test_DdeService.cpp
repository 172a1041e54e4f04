/*
 * Checks the macro service that outside programs drive and the local socket channel that carries
 * their requests. The parsing tests feed tables of text through ParseSourceReference and
 * ParseOpenCaseArgument and compare each field of the result. TRecordingHost logs every host call
 * as text, so the macro tests run Execute and compare that log, in order, with an expected list,
 * while a scripted user interface collects any messages. The channel tests frame and parse
 * requests, resolve the per-user socket path, and check which folder SocketFolder accepts: the one
 * under XDG_RUNTIME_DIR or the fallback under HOME.
 */
#include "app/UnitCode_DdeService.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_LocalRequest.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace lintara;
using namespace lintara::test;

namespace {

// Records what the macros asked of the application.
class TRecordingHost : public IDdeServiceHost {
public:
    // Tests set this to false to see that commands needing an open case are skipped.
    bool CaseOpen = true;
    // Matches the id=7 used in the tests, so opening case 7 counts as already open and is not
    // repeated.
    int CaseID = 7;
    // SelectTranscript finds only these IDs; any other, such as 0 or 99, makes the service report
    // that the transcript cannot be found.
    std::vector<int> KnownTranscripts = {5, 12};
    // One text entry per host call, in call order; in every test here, "front" is the first entry
    // of each Execute.
    std::vector<std::string> Calls;

    void RestoreAndBringToFront() override { Calls.push_back("front"); }
    bool IsCaseOpen() const override { return CaseOpen; }
    int OpenCaseID() const override { return CaseID; }
    void DoOpenCase(const std::string &fileName) override { Calls.push_back("open " + fileName); }
    bool SelectTranscript(int id) override
    {
        Calls.push_back("transcript " + std::to_string(id));
        // The call is logged before the answer is given, so a failed lookup still shows in Calls.
        return std::find(KnownTranscripts.begin(), KnownTranscripts.end(), id) != KnownTranscripts.end();
    }
    void ProcessMessages() override {}
    void SelectPageLines(int ps, int ls, int le, int pe) override
    {
        // Parameters arrive as start page, start line, end line, end page, but the text reads
        // start page:line then end page:line; for ID=5 PG=9 LN=4 - LN=2 this gives select 9:4-9:2.
        Calls.push_back(FormatStr("select %d:%d-%d:%d", ps, ls, pe, le));
    }
    // A fixed name-then-ID pair, so the Request test checks only that the service passes the
    // host's list through.
    std::vector<std::string> ItemList() const override { return {"A", "5"}; }
};

} // namespace

TEST(DdeService, SourceReferencesParseTokenByTokenAndStopAtTheFirstMisfit)
{
    // The fields of ref are, in order: transcript ID, start page, start line, end page, end line;
    // page and line default to 1, and the end copies the start until it is read.
    struct {
        const char *text;
        TSourceReference ref;
    } cases[] = {
        {"ID=5 PG=9 LN=4 - LN=2", {5, 9, 4, 9, 2}},
        {"ID=5", {5, 1, 1, 1, 1}},
        {"ID=0 PG=9 LN=4", {0, 1, 1, 1, 1}},
        {"ID=x PG=9", {0, 1, 1, 1, 1}},
        {"  id=5   pg=3 ln=24 - pg=4 ln=1 ", {5, 3, 24, 4, 1}},
        {"ID=5 PG=9 LN=4 - PG=10", {5, 9, 4, 10, 4}},
        {"ID=5 PG=9 LN=4 - PG=x LN=y", {5, 9, 4, 9, 4}},
        {"ID=5 PG=9 LN=4 - LN=x", {5, 9, 4, 9, 4}},
        {"ID=5 PG=x LN=", {5, 1, 1, 1, 1}},
        {"ID=5 LN=4 PG=9", {5, 1, 1, 1, 1}},
        {"ID=5 PG=9 LN=4 LN=6", {5, 9, 4, 9, 4}},
        {"PG=9 ID=5", {0, 1, 1, 1, 1}},
        {"", {0, 1, 1, 1, 1}},
    };
    // Tokens must come in the order ID, PG, LN, then '-' with PG and LN; the first token that is
    // out of place or unreadable ends parsing and keeps what was read. For example, ID=0 stops
    // before PG=9, so the pages stay 1; LN=4 before PG=9 leaves both at 1; a second LN where '-'
    // is expected is dropped; - PG=10 moves only the end page, and the end line stays 4.
    for (const auto &c : cases)
        EXPECT_EQ(ParseSourceReference(c.text), c.ref) << c.text;
}

TEST(DdeService, OpenCaseArgumentsTakeTheIDAndTheQuotedFile)
{
    // hasID says whether an id= key was seen; id is -1 when the key is absent or not a number, as
    // with id=abc.
    struct {
        const char *text;
        bool hasID;
        int id;
        const char *file;
    } cases[] = {
        {"id=42 fn=\"/cases/Smith v. Jones.ln2", true, 42, "/cases/Smith v. Jones.ln2"},
        {"id=42 fn=\"/cases/a.ln2\"", true, 42, "/cases/a.ln2"},
        {"id=abc fn=\" /cases/a.ln2 \" ", true, -1, "/cases/a.ln2"},
        {"fn=\"/cases/a.ln2", false, -1, "/cases/a.ln2"},
        {"id=42", true, 42, ""},
        {"ID=42 fn=/cases/a.ln2", false, -1, ""},
    };
    // From the table: a quote with no closing quote takes the rest of the text, spaces included;
    // spaces just inside the quotes are trimmed; the last case, with ID= in capitals and an
    // unquoted fn=, yields neither an ID nor a file.
    for (const auto &c : cases) {
        TOpenCaseArgument a = ParseOpenCaseArgument(c.text);
        EXPECT_EQ(a.HasID, c.hasID) << c.text;
        EXPECT_EQ(a.CaseID, c.id) << c.text;
        EXPECT_EQ(a.FileName, c.file) << c.text;
    }
}

TEST(DdeService, MacroLinesRunInOrderWithSeparatorsAnyCaseAndUnknownCommandsIgnored)
{
    TScriptedUserInterface ui;
    TRecordingHost host;
    TDdeService service(host);
    // Both {sep} and a line break end a command, and the empty command between two {sep} is
    // skipped. The file name runs up to {sep} because its quote is never closed. Case 9 differs
    // from the open case 7, so it opens. Frobnicate is unknown and makes no call. The last command
    // gives only ID=12, so it selects 1:1-1:1.
    service.Execute("openCASEfile id=9 fn=\"/c/other.ln2{sep}Frobnicate now\r\n  SELECTPAGELINES id=5 pg=9 ln=4 - ln=2 "
                    "{sep}{sep}selectpagelines ID=12");
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"front", "open /c/other.ln2", "transcript 5", "select 9:4-9:2",
                                                    "transcript 12", "select 1:1-1:1"}));
    // Unknown commands are dropped silently: no message reaches the user.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST(DdeService, TheOpenCaseIsNotReopenedAndUnknownTranscriptsAreReported)
{
    TScriptedUserInterface ui;
    TRecordingHost host;
    TDdeService service(host);
    // Same case ID: nothing, whatever the path says.
    service.Execute("OpenCaseFile id=7 fn=\"/somewhere/else.ln2");
    EXPECT_EQ(host.Calls, std::vector<std::string>{"front"});

    host.Calls.clear();
    // Transcript 0 is not in the known list, so the lookup fails, no select follows, and the user
    // is told which ID was missing.
    service.Execute("SelectPageLines ID=0");
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"front", "transcript 0"}));
    EXPECT_EQ(ui.LastMessage(), "Cannot find Transcript ID = 0.");
    // Giving a page and line does not change the outcome: the missing ID is still reported.
    service.Execute("SelectPageLines ID=99 PG=1 LN=1");
    EXPECT_EQ(ui.LastMessage(), "Cannot find Transcript ID = 99.");

    // Without an open case, lines are ignored; an open without an ID still opens.
    host.CaseOpen = false;
    host.Calls.clear();
    // The select is dropped before any transcript lookup, while the open runs because no case is
    // open, even though its ID 7 matches the host's.
    service.Execute("SelectPageLines ID=5 PG=1 LN=1{sep}OpenCaseFile id=7 fn=\"/c/a.ln2");
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"front", "open /c/a.ln2"}));

    std::vector<std::string> lines;
    // The item name is matched without regard to case; the lines come straight from the host's
    // ItemList.
    EXPECT_TRUE(service.Request("itemlist", lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "5"}));
    // An unknown item returns false.
    EXPECT_FALSE(service.Request("Topics", lines));
}

TEST(DdeService, ItemListOfThreeTranscriptsGivesSixLinesByName)
{
    UseBuildInstallDir();
    TTempDir dir;
    TScriptedUserInterface ui;
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.CreateCase(dir.File("case.ln2")));
    // A new case has no transcripts, so the item list is empty.
    EXPECT_TRUE(BuildItemList(dm.TranscriptList()).empty());
    // The IDs are inserted as 30, 10, 20, so the insertion order differs from the expected order;
    // the names mix upper- and lower-case first letters.
    const std::pair<int, const char *> transcripts[] = {{30, "Verrault"}, {10, "Abernathy"}, {20, "castellane"}};
    for (auto [id, name] : transcripts) {
        TTranscriptData data;
        data.SetTranscriptID(id);
        data.SetName(name);
        data.AddLine("text", "1");
        data.AddPage(0, 1);
        dm.InsertTranscript(data, nullptr);
    }
    // The transcript list is read only after ReloadLists, so the inserts appear in it.
    dm.ReloadLists();
    // Byte order would put Verrault before castellane, so this order shows names compared without
    // case, each followed by its ID as text; ID order happens to match here.
    EXPECT_EQ(BuildItemList(dm.TranscriptList()),
              (std::vector<std::string>{"Abernathy", "10", "castellane", "20", "Verrault", "30"}));
}

TEST(LocalRequest, RequestsAreFramedAndBadOnesAreRefusedWithAReason)
{
    // Two commands joined by {sep} travel as the payload of one request.
    TLocalRequest request{TRequestKind::Execute, "Service", "OpenCaseFile id=1{sep}SelectPageLines ID=2"};
    const std::string wire = EncodeRequest(request);
    TLocalRequestParser parser;
    // Byte by byte, as a slow client sends it.
    for (std::size_t i = 0; i + 1 < wire.size(); ++i)
        ASSERT_EQ(parser.Feed(&wire[i], 1), TLocalRequestParser::TState::NeedMore) << i;
    // Only the final byte completes the request; each earlier byte returns NeedMore, so the parser
    // keeps partial input across Feed calls.
    ASSERT_EQ(parser.Feed(&wire.back(), 1), TLocalRequestParser::TState::Complete);
    EXPECT_EQ(parser.Request().Topic, "Service");
    EXPECT_EQ(parser.Request().Payload, request.Payload);

    // reason is a piece of the expected error text, matched anywhere in Error().
    struct {
        std::string bytes;
        const char *reason;
    } bad[] = {
        {"HELLO Service 3\nabc", "unknown request kind"},
        {"EXECUTE Service\n", "expected"},
        {"REQUEST Service -4\n", "not a number"},
        {"REQUEST Service 3\nabcd", "more bytes"},
        {"EXECUTE Service 999999999\n", "too large"},
        {std::string(300, 'X'), "too long"},
        {"EXECUTE Service " + std::to_string(kMaxRequestPayload + 1) + "\n", "too large"},
    };
    // Each bad input goes to a fresh parser in one Feed call. The header gives kind, topic and
    // length, then a newline. A missing length, a negative one, a payload longer than declared, a
    // length past kMaxRequestPayload, and 300 bytes with no newline are all refused.
    for (const auto &b : bad) {
        TLocalRequestParser p;
        EXPECT_EQ(p.Feed(b.bytes.data(), b.bytes.size()), TLocalRequestParser::TState::Malformed) << b.bytes;
        EXPECT_NE(p.Error().find(b.reason), std::string::npos) << p.Error();
    }
    TLocalRequestParser p;
    // A payload of exactly kMaxRequestPayload bytes is accepted, so the limit is inclusive.
    std::string max = EncodeRequest({TRequestKind::Execute, "Service", std::string(kMaxRequestPayload, 'x')});
    EXPECT_EQ(p.Feed(max.data(), max.size()), TLocalRequestParser::TState::Complete);
}

TEST(LocalRequest, TheServiceSocketIsPerUserAndIgnoresTheServiceNamesCase)
{
    EXPECT_EQ(ServiceSocketPath("Lintara"), ServiceSocketPath("LINTARA"));
    // The path holds a folder named after the real user ID, so each user gets a separate socket.
    EXPECT_NE(ServiceSocketPath("Lintara").find("/lintara-" + std::to_string(getuid()) + "/"), std::string::npos);
    TTempDir dir;
    // A path with nothing at it gives a result that is neither connected nor Ok, rather than an
    // exception.
    TLocalRequestResult r = SendLocalRequest(dir.File("nobody"), {TRequestKind::Request, "Service", "ItemList"});
    EXPECT_FALSE(r.Connected);
    EXPECT_FALSE(r.Ok);
}

TEST(LocalRequest, TheSocketFolderIsOneThatOnlyThisUserCanUseOrNone)
{
    namespace fs = std::filesystem;
    TTempDir dir;
    TEnvScope env;
    const fs::path home = dir.Path() / "home";
    // HOME points into the temporary folder, so the fallback under .cache is made there and not in
    // the real home.
    env.Set("HOME", home.c_str());
    fs::create_directory(home);
    // The fallback folder, expected whenever the one under XDG_RUNTIME_DIR is refused.
    const std::string second = (home / ".cache/lintara/run").string() + "/";
    const auto mkdirMode = [](const fs::path &f, mode_t mode) {
        fs::create_directory(f);
        chmod(f.c_str(), mode);
    };
    // taken says whether the folder under XDG_RUNTIME_DIR is used; when it is false, the fallback
    // must be used instead.
    struct {
        const char *name;
        std::function<void(const fs::path &folder)> make; // lintara-<uid> in a new folder of 0755
        bool taken;
    } cases[] = {
        {"missing: made with mode 0700", [](const fs::path &) {}, true},
        {"this user's, mode 0700", [&](const fs::path &f) { mkdirMode(f, 0700); }, true},
        {"this user's, open to its group", [&](const fs::path &f) { mkdirMode(f, 0750); }, false},
        {"this user's, open to all", [&](const fs::path &f) { mkdirMode(f, 0777); }, false},
        {"a symbolic link to a folder of 0700",
         [&](const fs::path &f) {
             // The link target is relative, so it resolves to real beside the link.
             mkdirMode(f.parent_path() / "real", 0700);
             fs::create_directory_symlink("real", f);
         },
         false},
        {"a file", [](const fs::path &f) { WriteFile(f.string(), ""); }, false},
        {"another user's, mode 0700",
         [&](const fs::path &f) {
             mkdirMode(f, 0700);
             // Hands the folder to another user ID; the owner check must refuse it even with mode
             // 0700.
             ASSERT_EQ(chown(f.c_str(), 65534, 65534), 0);
         },
         false},
        {"in a folder that all may write, without the sticky bit",
         [&](const fs::path &f) {
             mkdirMode(f, 0700);
             // Opens the base to writing by all, with no sticky bit, so other users could swap out
             // the folder inside it.
             chmod(f.parent_path().c_str(), 0777);
         },
         false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new base per case, base0 to base7 for the eight cases, so no case's folder is met by
        // the next.
        const fs::path base = dir.Path() / ("base" + std::to_string(n++));
        mkdirMode(base, 0755);
        const fs::path folder = base / ("lintara-" + std::to_string(getuid()));
        c.make(folder);
        // SocketFolder looks under this base first.
        env.Set("XDG_RUNTIME_DIR", base.c_str());
        // The fallback is removed each time, so it is made fresh whenever it is taken.
        fs::remove_all(home / ".cache");
        std::string problem;
        // problem collects why each folder was refused; it is printed if the expectation fails.
        const std::string taken = TInstanceChannel::SocketFolder(&problem);
        EXPECT_EQ(taken, c.taken ? folder.string() + "/" : second) << problem;
        struct stat st;
        // Whichever folder is taken must be a real folder, not a link, owned by the effective
        // user, with mode exactly 0700; lstat does not follow links.
        ASSERT_EQ(lstat(taken.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }

    // Neither folder is private: no channel, and the reason names both.
    fs::create_directory(dir.Path() / "elsewhere");
    chmod((dir.Path() / "elsewhere").c_str(), 0700);
    fs::remove_all(home / ".cache/lintara/run");
    // XDG_RUNTIME_DIR still names base7, the last case's base that all may write, so the first
    // choice fails; the fallback is now a link, although its target is private.
    fs::create_directory_symlink(dir.Path() / "elsewhere", home / ".cache/lintara/run");
    std::string problem;
    // With both folders refused, the result is empty and problem holds the reason for each.
    EXPECT_EQ(TInstanceChannel::SocketFolder(&problem), "");
    EXPECT_NE(problem.find("The folder " + dir.File("base7") + " lets other users replace the folders in it."),
              std::string::npos)
        << problem;
    EXPECT_NE(problem.find("The folder " + (home / ".cache/lintara/run").string() + " is a symbolic link."),
              std::string::npos)
        << problem;
    // No socket path exists then.
    EXPECT_EQ(ServiceSocketPath("Lintara"), "");
    // The request does not connect, and its payload carries the same reason text, so a caller can
    // show why.
    const TLocalRequestResult r =
        SendServiceRequest("Lintara", {TRequestKind::Request, "Service", "ItemList"}, dir.File("never-started"));
    EXPECT_FALSE(r.Connected);
    EXPECT_EQ(r.Payload, problem);
}
