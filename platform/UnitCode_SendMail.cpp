#include "platform/UnitCode_SendMail.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

const char *const kMailProgram = "xdg-email";
// xdg-email's status when it found no mail program to hand the message to.
constexpr int kNoMailProgramStatus = 3;
// The status shown when the message could not be handed over at all.
constexpr int kGeneralFailure = 2;

bool OnPath(const std::string &program)
{
    const char *path = std::getenv("PATH");
    for (const std::string &folder : SplitString(path ? path : "", ':'))
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace

TMailOutcome SendFileByEmail(const std::string &file, const std::string &attachmentName, const std::string &subject,
                             const std::string &text)
{
    if (!OnPath(kMailProgram))
        return TMailOutcome::NoMailProgram;
    // The attachment carries its own name: a copy under that name in a
    // folder of this user's alone (it may be a copy of a case).
    std::string folder = GetTempFile("lnm");
    std::error_code ec;
    fs::remove(folder, ec);
    fs::create_directory(folder, ec);
    if (!ec)
        fs::permissions(folder, fs::perms::owner_all, ec);
    const std::string attachment = folder + "/" + attachmentName;
    int status = kGeneralFailure;
    if (!ec && fs::copy_file(file, attachment, fs::copy_options::overwrite_existing, ec) && !ec) {
        status = RunProcess(kMailProgram, {"--subject", subject, "--body", text, "--attach", attachment});
        if (status < 0)
            status = kGeneralFailure;
    }
    if (status == 0)
        return TMailOutcome::Sent; // the mail program reads the attachment after xdg-email returns
    fs::remove_all(folder, ec);
    if (status == kNoMailProgramStatus)
        return TMailOutcome::NoMailProgram;
    ErrorBox(FormatStr("An error occurred while trying to email the file.\n\nError Number: %d", status));
    return TMailOutcome::Failed;
}

bool AskToSaveInsteadOfMail(const std::string &what)
{
    return ConfirmYesNo(
        FormatStr("No e-mail program was found on this computer.\n\nWould you like to save %s instead?", what.c_str()));
}

} // namespace lintara
