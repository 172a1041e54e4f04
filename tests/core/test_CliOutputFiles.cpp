// lintara-cli's output files as processes: a report, a replica or a zip named
// like the case (or another case, or a link to one) is refused with a message
// naming it and leaves every case as it was; a report through a link writes
// the file the link leads to.
#include "platform/UnitCode_CaseFileLock.h"
#include "tests/support/MaintenanceSupport.h"

#include <sys/stat.h>

using namespace lintara;
using namespace lintara::test;
namespace fs = std::filesystem;

namespace {

class CliOutputFiles : public TMaintenanceTest {
protected:
    // What the commands left in the temporary folder, but for the runtime folder Qt makes there.
    std::vector<std::string> LeftInTemp() const
    {
        std::vector<std::string> names = FilesIn(TempFolder());
        std::erase_if(names, [](const std::string &name) { return name.rfind("runtime-", 0) == 0; });
        return names;
    }
};

int PdfPages(const std::string &file)
{
    const TRunResult r = RunProgram("/usr/bin/pdfinfo", {file});
    const auto at = r.Out.find("Pages:");
    return r.ExitCode == 0 && at != std::string::npos ? std::atoi(r.Out.c_str() + at + 6) : -1;
}

} // namespace

TEST_F(CliOutputFiles, ReportAndReplicaNeverWriteOverACase)
{
    const std::string file = MakeCase();
    const std::string other = MakeCase("other.ln2");
    const std::string link = dir.File("report.pdf");
    fs::create_symlink(file, link);
    const std::string bytes = ReadFile(file);
    const std::string otherBytes = ReadFile(other);
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"report", file, "listing", "--pdf", file}, file},
        {{"report", file, "listing", "--pdf", other}, other},
        {{"report", file, "listing", "--pdf", link}, link},
        {{"report", file, "transcript", "--transcript", "Smith Deposition", "--pdf", file + "-journal"},
         file + "-journal"},
        {{"replica", file, file}, file},
        {{"replica", file, link}, link},
        {{"replica", file, TCaseFileLock::LockFileName(file)}, TCaseFileLock::LockFileName(file)},
        {{"replica", file, "Office copy", "--zip", file}, file},
        {{"replica", file, "Office copy", "--zip", other}, other},
    };
    for (const auto &[args, target] : cases) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const TRunResult r = RunProgram(CliPath(), args);
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("Cannot write \"" + target + "\""), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find("it is a case file or one of a case's working files."), std::string::npos) << r.Err;
        EXPECT_TRUE(ReadFile(file) == bytes);
        EXPECT_TRUE(ReadFile(other) == otherBytes);
        EXPECT_EQ(FilesIn(CaseFolder()), (std::vector<std::string>{"case.ln2", "other.ln2"}));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_TRUE(LeftInTemp().empty());
    }
    // The case is whole and keeps its word index.
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(file));
    EXPECT_GT(CountRows(dm, "Select Count(*) From WordIndex"), 0);
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
}

// A new replica over an older one: replaced whole while nobody has it open,
// refused while somebody does.
TEST_F(CliOutputFiles, AReplicaReplacesAnOlderReplicaOnlyWhileNobodyHasItOpen)
{
    const std::string file = MakeCase();
    const std::string older = dir.File("older replica.ln2");
    ASSERT_EQ(RunProgram(CliPath(), {"create", older}).ExitCode, 0);
    const std::string olderBytes = ReadFile(older);
    {
        TCaseHolder holder(older);
        ASSERT_TRUE(holder.Ready());
        const TRunResult r = RunProgram(CliPath(), {"replica", file, older});
        EXPECT_NE(r.ExitCode, 0);
        EXPECT_NE(r.Err.find("Cannot write \"" + older + "\": it is a case that another user has open."),
                  std::string::npos)
            << r.Err;
        EXPECT_TRUE(ReadFile(older) == olderBytes);
    }
    const TRunResult r = RunProgram(CliPath(), {"replica", file, older});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    TDataModule_Lintara dm;
    ASSERT_TRUE(dm.OpenCase(older));
    EXPECT_EQ(CountRows(dm, "Select Count(*) From Transcript"), 2);
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(CliOutputFiles, AReportThroughALinkReplacesTheFileItLeadsToAndKeepsItsMode)
{
    const std::string file = MakeCase();
    fs::create_directories(dir.Path() / "reports");
    const std::string real = dir.File("reports/listing.pdf");
    WriteFile(real, "an older report");
    fs::permissions(real, fs::perms(0640));
    const std::string link = dir.File("latest.pdf");
    fs::create_symlink(real, link);
    const TRunResult r = RunProgram(CliPath(), {"report", file, "listing", "--pdf", link});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), real);
    EXPECT_EQ(PdfPages(real), 1);
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FilesIn(dir.Path() / "reports"), std::vector<std::string>{"listing.pdf"});
}
