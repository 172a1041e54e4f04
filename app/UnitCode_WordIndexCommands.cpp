/*
 * Puts the user's questions around the word index operations. Deleting the index needs an open
 * case, a Yes and the case lock. The optimizer then runs only when no one else is connected.
 * Exporting the word list asks twice and reports write errors without stopping the caller.
 */
#include "app/UnitCode_WordIndexCommands.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitDataModule_Lintara.h"

#include <exception>
#include <vector>

namespace lintara {

namespace {

const char *kDeleteWordIndexQuestion =
    "Are you sure you want to delete the word index for this case?\n\nWARNING:  Deleting the word index will greatly "
    "reduce the size of this case file, making easier to e-mail.  You will have to rebuild the word index in order to "
    "search the transcripts in this case.";
const char *kCannotOptimizeWarning =
    "Lintara is unable to compress this case file with the Case Optimizer utility because one or more other users are "
    "currently connected to this case.  You should manually run the Case Optimizer when no one is using this case "
    "file.";

} // namespace

bool DeleteWordIndex(TDataModule_Lintara &dm)
{
    if (!dm.IsCaseOpen())
        return false;
    if (WarningBoxButtons(kDeleteWordIndexQuestion, TMsgButtons::YesNo, 0) != TMsgResult::Yes)
        return false;
    // The guard lives until the function returns, so it covers DeleteWordList; a lock that cannot
    // be had means no deletion and false.
    TCaseLockGuard lock(dm, TCaseLockKind::lkDeleteWordIndex);
    if (!lock.Locked())
        return false;
    DeleteWordList(dm);
    return true;
}

void DeleteWordIndexCommand(TDataModule_Lintara &dm, const std::function<void()> &runOptimizer)
{
    if (!DeleteWordIndex(dm))
        return;
    // A count of one means only this program is connected; an empty runOptimizer skips the
    // optimizer without a warning.
    if (dm.GetConnectedUserCount() == 1) {
        if (runOptimizer)
            runOptimizer();
    } else {
        WarningBox(kCannotOptimizeWarning);
    }
}

void OfferWordListExport(const TWordDataList &list, const std::string &caseFile)
{
    if (!ConfirmYesNo("Would you like to save the word index to a text file?"))
        return;
    TFileDialogOptions options;
    options.Title = "Save Word List";
    options.FileName = "Lintara Word List.txt";
    options.Filter = "*.txt";
    options.DefaultExt = ".txt";
    options.InitialDir = GetDesktopFolder();
    options.Save = true;
    options.OverwritePrompt = true;
    // Only the first chosen name is used; an empty list means the dialog was cancelled.
    std::vector<std::string> names = UI().PromptForFileName(options);
    if (names.empty())
        return;
    try {
        SaveWordListExportFile(names.front(), list, caseFile);
    } catch (const EAbort &) {
        // An abort passes on to the caller; any other failure is shown and the caller goes on.
        throw;
    } catch (const std::exception &e) {
        ErrorBox(e.what());
    }
}

} // namespace lintara
