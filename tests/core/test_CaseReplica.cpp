/*
 * Tests making a replica of a case, which is a compacted copy saved as a file, saved as a zip, or
 * sent by e-mail. TCaseReplica is used in a fixed order: construct it on the case path, call Start
 * to take exclusive access, then make one or more Finish calls with an output choice. Each Finish
 * takes its answers (attachment names, yes or no, file names) from the scripted interface's
 * queues. Mail goes through a callback set with SetMailer or, when none is set, through xdg-email
 * found on PATH, which some tests replace with a shell script. Every test also checks that the
 * temporary folder is left empty.
 */
#include "maintenance/UnitCode_CaseReplica.h"
#include "tests/support/MaintenanceSupport.h"

#include <zip.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class CaseReplica : public TMaintenanceTest {
protected:
    // Opens a case and returns its WordIndex row count, while checking that both highlights are
    // still there. This shows that a replica drops the index but keeps the user's data.
    int WordCount(const std::string &file)
    {
        TDataModule_Lintara dm;
        EXPECT_TRUE(dm.OpenCase(file));
        int n = CountRows(dm, "Select Count(*) From WordIndex");
        EXPECT_EQ(CountRows(dm, "Select Count(*) From Highlight"), 2);
        dm.CloseCase();
        return n;
    }
    // Destinations go in an out folder inside the test's temp dir, apart from the folders checked
    // for leftovers.
    std::string Output(const std::string &name)
    {
        fs::create_directories(dir.Path() / "out");
        return (dir.Path() / "out" / name).string();
    }
};

// One recorded mailer call. FileExisted notes whether the attachment path existed at the moment of
// the call, because the temporary folder is empty afterward.
struct TMail {
    std::string File, Attachment, Subject, Text;
    bool FileExisted = false;
};

// The names stored in an archive.
std::vector<std::string> ZipEntries(const std::string &archive)
{
    std::vector<std::string> names;
    int err = 0;
    // Opened read-only. An archive that cannot be opened yields an empty list, which fails any
    // comparison with an expected entry.
    zip_t *za = zip_open(archive.c_str(), ZIP_RDONLY, &err);
    if (!za)
        return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i)
        names.push_back(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
    zip_close(za);
    return names;
}

} // namespace

TEST_F(CaseReplica, SavesACompactedCopyWithoutTheIndexAndLeavesTheCaseAlone)
{
    const std::string file = MakeCase();
    const std::string bytes = ReadFile(file);
    const std::string dest = Output("replica.ln2");
    {
        // The replica lives in its own scope, so the checks below run after it is destroyed.
        TCaseReplica replica(file);
        ASSERT_TRUE(replica.Start());
        // Queued before Finish, because Finish asks for the destination through the file dialog.
        ui.QueueFileNames({dest});
        EXPECT_TRUE(replica.Finish(TReplicaOutput::SaveFile, true));
    }
    EXPECT_EQ(ui.LastMessage(), "The new replica has been successfully saved to the following location:\n\n" + dest);
    EXPECT_EQ(WordCount(dest), 0);
    EXPECT_GT(WordCount(file), 0);
    // The original must be byte-identical, because the replica is built from a copy in the
    // temporary folder.
    EXPECT_TRUE(ReadFile(file) == bytes);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseReplica, ZippedReplicaHoldsTheCaseUnderItsNameWithoutFolder)
{
    const std::string file = MakeCase();
    const std::string dest = Output("Office copy.zip");
    TCaseReplica replica(file);
    ASSERT_TRUE(replica.Start());
    ui.QueueFileNames({dest});
    EXPECT_TRUE(replica.Finish(TReplicaOutput::SaveZipped, false));
    // Office copy.zip gives the single entry Office copy.ln2: the space is kept and only the
    // extension is swapped.
    EXPECT_EQ(ZipEntries(dest), std::vector<std::string>{"Office copy.ln2"});
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

// No mail program: the user is offered to save the replica instead; Yes asks
// where, as the save options do, and saves it there. No leaves the wizard open.
TEST_F(CaseReplica, WithoutAMailProgramTheReplicaIsSavedInstead)
{
    const std::string file = MakeCase();
    // A private bin folder put first on PATH makes this xdg-email the one that runs.
    const fs::path bin = dir.Path() / "nomail";
    fs::create_directories(bin);
    WriteFile((bin / "xdg-email").string(), "#!/bin/sh\nexit 3\n"); // xdg-email's "no mail program"
    fs::permissions(bin / "xdg-email", fs::perms::owner_all);
    // PATH is saved so it can be restored at the end. An unset PATH is saved as empty.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const std::string dest = Output("Smith.zip");
    TCaseReplica replica(file);
    ASSERT_TRUE(replica.Start());
    // Queued in the order they are used: the attachment name box, Yes to saving instead, then the
    // zip destination.
    ui.QueueInput(std::string("Smith"));
    ui.QueueAnswer(TMsgResult::Yes);
    ui.QueueFileNames({dest});
    EXPECT_TRUE(replica.Finish(TReplicaOutput::EmailZipped, true));
    // Exactly two messages: the offer to save instead, then the success note.
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0].Text, "No e-mail program was found on this computer.\n\nWould you like to save the "
                                     "replica as a zip file instead?");
    EXPECT_EQ(ui.LastFileDialog().Filter, "Zip Files (*.zip)|*.zip|All Files (*.*)|*.*");
    EXPECT_EQ(ui.LastMessage(), "The new replica has been successfully saved to the following location:\n\n" + dest);
    EXPECT_EQ(ZipEntries(dest), std::vector<std::string>{"Smith.ln2"});

    // A second round, for a plain e-mail without zipping. The offer says to a file instead of as a
    // zip file, and answering No makes Finish return false.
    ui.ClearMessages();
    ui.QueueInput(std::string("Smith"));
    ui.QueueAnswer(TMsgResult::No);
    EXPECT_FALSE(replica.Finish(TReplicaOutput::Email, false));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "No e-mail program was found on this computer.\n\nWould you like to save the "
                                "replica to a file instead?");
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());
}

TEST_F(CaseReplica, RefusesACaseOpenElsewhere)
{
    const std::string file = MakeCase();
    // While the case is held open, Start fails before any Finish is tried.
    TCaseHolder holder(file);
    ASSERT_TRUE(holder.Ready());
    TCaseReplica replica(file);
    EXPECT_FALSE(replica.Start());
    EXPECT_EQ(ui.LastMessage(), "Lintara requires exclusive access to a case file in order to create a "
                                "replica.\n\nLintara could not open this file exclusively because one or more other "
                                "users currently have the file open.");
}

TEST_F(CaseReplica, ALockFileThatCannotBeWrittenIsNotBlamedOnOtherUsers)
{
    const std::string file = MakeCase();
    const std::string dest = Output("replica.ln2");
    // No file may grow: the lock file cannot be written, as on a full disk.
    auto r = RunProgramOnFullDisk(CliPath(), {"replica", file, dest}, 0);
    // The check is made through the CLI replica command. Its stderr must name the lock file and
    // its write error and must not mention other users, and no replica may be written.
    EXPECT_NE(r.ExitCode, 0);
    EXPECT_NE(r.Err.find("Lintara could not lock this case file in order to create a replica.\n\nThe lock file '" +
                         file + ".lck' could not be written ("),
              std::string::npos)
        << r.Err;
    EXPECT_EQ(r.Err.find("other users"), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(dest));
}

TEST_F(CaseReplica, EmailAsksForACleanAttachmentNameAndDescribesTheIndex)
{
    // A case name with spaces shows that the attachment name comes from the name box, not from the
    // case file name.
    const std::string file = MakeCase("Smith v Jones.ln2");
    std::vector<TMail> mails;
    // Records each call and reports Sent, so no mail program is needed.
    auto mailer = [&](const std::string &f, const std::string &a, const std::string &s, const std::string &t) {
        mails.push_back({f, a, s, t, fs::exists(f)});
        return TMailOutcome::Sent;
    };
    TCaseReplica replica(file);
    ASSERT_TRUE(replica.Start());
    replica.SetMailer(mailer);
    // A colon cuts the name; the box comes back with the cut name, which is accepted.
    ui.QueueInput(std::string("Smith:copy"));
    ui.QueueInput(std::string("Smith"));
    EXPECT_TRUE(replica.Finish(TReplicaOutput::Email, false));
    ui.QueueInput(std::string("Smith zipped"));
    // Zipped e-mail: the attachment takes .zip and the text adds the extraction and index notes.
    // The Subject of the first mail is the cleaned name, and its attachment adds .ln2.
    EXPECT_TRUE(replica.Finish(TReplicaOutput::EmailZipped, true));
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_EQ(mails[0].Attachment, "Smith.ln2");
    EXPECT_EQ(mails[0].Subject, "Smith");
    EXPECT_TRUE(mails[0].FileExisted);
    EXPECT_EQ(mails[0].Text, "The attached file is a Lintara 2 case file.  You must have Lintara 2 installed on your "
                             "computer to open this file.\n\nBefore opening the attached file in Lintara, you should "
                             "save the file attachment to disk.");
    EXPECT_EQ(mails[1].Attachment, "Smith zipped.zip");
    EXPECT_NE(mails[1].Text.find("extract the case file from the zip file.\n\nThe word index in this file has been "
                                 "deleted"),
              std::string::npos);
    EXPECT_TRUE(FilesIn(TempFolder()).empty());

    // Cancel in the name box: Finish ends, the wizard stays.
    EXPECT_FALSE(replica.Finish(TReplicaOutput::Email, false));
    EXPECT_EQ(mails.size(), 2u);
}

TEST_F(CaseReplica, CleansAttachmentNames)
{
    // Each pair maps what was typed to its cleaned form. Names are cut at the first colon, bar,
    // brace or tab, and surrounding blanks are trimmed. A leading quote leaves nothing, and 60
    // characters are cut to 50.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Replica of Smith", "Replica of Smith"},
        {"Smith:copy", "Smith"},
        {"a|b", "a"},
        {"x{y}", "x"},
        {"  spaced  ", "spaced"},
        {"\"quoted\"", ""},
        {"tab\there", "tab"},
        {std::string(60, 'n'), std::string(50, 'n')},
    };
    for (const auto &[typed, cleaned] : cases)
        EXPECT_EQ(TCaseReplica::CleanAttachmentName(typed), cleaned) << typed;
    // StoredName replaces only the last extension with .ln2, or adds it when there is none, so
    // a.b.c becomes a.b.ln2.
    EXPECT_EQ(TCaseReplica::StoredName("copy.zip"), "copy.ln2");
    EXPECT_EQ(TCaseReplica::StoredName("copy"), "copy.ln2");
    EXPECT_EQ(TCaseReplica::StoredName("a.b.c"), "a.b.ln2");
}

TEST_F(CaseReplica, TheIndexWarningComesOnce)
{
    TCaseReplica replica(MakeCase());
    // Clicked twice, but only the first click shows the warning.
    replica.DeleteWordIndexClicked();
    replica.DeleteWordIndexClicked();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().substr(0, 40), "Deleting the word index will greatly red");
}

TEST_F(CaseReplica, AFailedStepIsReportedAndTheWizardStaysOpen)
{
    // One entry per failing step, with the start of its message. Messages that end in a path or
    // error text are compared by prefix only.
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"replica.copy", "An error occurred while trying to copy the case file to the temporary folder.  The process "
                         "cannot continue.\n\nSource File:  "},
        {"replica.deleteindex", "An error occurred while trying to delete the word index in the case file in the "
                                "temporary folder.  The process cannot continue.\n\nError (EOSError):  Injected "
                                "failure of step replica.deleteindex"},
        {"compact", "An error occurred while trying to compact the temporary copy of the case file.  This may indicate "
                    "the original case file is corrupted.  The process cannot continue.\n\nError (EOSError):  "},
        {"compact.corrupt", "An error occurred while trying to compact the temporary copy of the case file.  This may "
                            "indicate the original case file is corrupted.  The process cannot continue.\n\nError "
                            "(MSysCompactError):  The database has corruption."},
        {"replica.zip", "An error occurred while trying to zip the temporary copy of the case file.  The process "
                        "cannot continue.\n\nError:  "},
        {"replica.deliver", "Lintara could not save the new replica file to the following location:\n\n"},
    };
    // A single case serves every entry, since each failure must leave it byte-identical.
    const std::string file = MakeCase();
    const std::string bytes = ReadFile(file);
    for (const auto &[step, message] : cases) {
        SCOPED_TRACE(step);
        // The same destination is used each time and removed at the end of the loop, so the next
        // failure can show it was not made.
        const std::string dest = Output("replica.zip");
        // A new replica for each step. Messages are cleared after Start, so only the message from
        // Finish is counted.
        TCaseReplica replica(file);
        ASSERT_TRUE(replica.Start());
        ui.ClearMessages();
        SetFailStep(step);
        ui.QueueFileNames({dest});
        EXPECT_FALSE(replica.Finish(TReplicaOutput::SaveZipped, true));
        SetFailStep("");
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.LastMessage().substr(0, message.size()), message);
        EXPECT_TRUE(FilesIn(TempFolder()).empty());
        EXPECT_FALSE(fs::exists(dest));
        EXPECT_TRUE(ReadFile(file) == bytes);
        // Another choice after the failure goes through.
        ui.QueueFileNames({dest});
        // The same replica, with the fail step cleared, then succeeds, which shows that a failure
        // leaves it usable.
        EXPECT_TRUE(replica.Finish(TReplicaOutput::SaveZipped, true));
        fs::remove(dest);
    }
}

// The mail goes through xdg-email: a stand-in on PATH records what it was given.
TEST_F(CaseReplica, MailGoesThroughXdgEmailWithTheAttachmentUnderItsName)
{
    const fs::path bin = dir.Path() / "bin";
    fs::create_directories(bin);
    const std::string log = dir.File("mail.log");
    const std::string script = (bin / "xdg-email").string();
    // The script appends each argument it gets to the log, one per line, and exits with
    // MAIL_STATUS, or 0 when that is unset.
    WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '" + log + "'; done\nexit ${MAIL_STATUS:-0}\n");
    fs::permissions(script, fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    const std::string file = MakeCase();

    EXPECT_EQ(SendFileByEmail(file, "Smith copy.ln2", "Smith copy", "The text"), TMailOutcome::Sent);
    const std::string args = ReadFile(log);
    // The log shows subject, body and attach as separate arguments in that order.
    EXPECT_NE(args.find("--subject\nSmith copy\n--body\nThe text\n--attach\n"), std::string::npos) << args;
    // The attached path ends in /Smith copy.ln2, so the file is sent under the requested name, not
    // under the case's own name.
    EXPECT_NE(args.find("/Smith copy.ln2\n"), std::string::npos) << args;

    // An exit status of 4 is reported as Failed, with the status shown as the error number.
    setenv("MAIL_STATUS", "4", 1);
    EXPECT_EQ(SendFileByEmail(file, "Smith copy.ln2", "Smith copy", "The text"), TMailOutcome::Failed);
    EXPECT_EQ(ui.LastMessage(), "An error occurred while trying to email the file.\n\nError Number: 4");
    unsetenv("MAIL_STATUS");
    setenv("PATH", oldPath.c_str(), 1);
}
