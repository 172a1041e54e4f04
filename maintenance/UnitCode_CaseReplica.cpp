/*
 * Makes a replica: a compacted copy of a case file, which can be without its word index, zipped,
 * saved or mailed. Start holds the case alone. Finish asks where the replica goes and calls Make.
 * Make checks the destination, then MakeReplica copies the case while it is still held, releases
 * it, and works only on the copy: it deletes the index, compacts into a temporary file and zips
 * into another. Deliver then saves the result through TOutputFile or mails it, offering to save
 * when there is no mail program. TZipFile writes into the output file's temporary name and commits
 * only a whole archive. Errors are EReplicaError messages shown by Make, and DeleteTempFiles runs
 * after every Make.
 */
#include "maintenance/UnitCode_CaseReplica.h"

#include "index/UnitCode_LineEdges.h"
#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_OutputFile.h"
#include "platform/UnitCode_SendMail.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseSchema.h"
#include "store/UnitCode_Database.h"

#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

const char *kCaseFilter = "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*";
const char *kZipFilter = "Zip Files (*.zip)|*.zip|All Files (*.*)|*.*";
// The body for an unzipped attachment; kIndexDeletedText is appended when the index was deleted.
const char *kMailText = "The attached file is a Lintara 2 case file.  You must have Lintara 2 installed on your "
                        "computer to open this file.\n\nBefore opening the attached file in Lintara, you should save "
                        "the file attachment to disk.";
const char *kZipMailText = "The attached file is a zipped Lintara 2 case file.  You must have Lintara 2 installed on "
                           "your computer to open this file.\n\nBefore opening the attached file in Lintara, you must "
                           "extract the case file from the zip file.";
const char *kIndexDeletedText =
    "\n\nThe word index in this file has been deleted to make the file smaller for emailing.  When you open the file "
    "in Lintara, you will need to rebuild the word index to perform text searches on the transcripts.  To rebuild the "
    "word index, select Word Index on the Tools menu in Lintara 2.";

// A failure whose message is shown, after which Finish ends with the wizard open.
class EReplicaError : public Exception {
public:
    using Exception::Exception;
};

} // namespace

// m_lastError is reset on each call. Errors from the output file or from libzip only go into it,
// while any other exception always brings up the generic box, whatever showError says.
bool TZipFile::ZipFile(const std::string &source, const std::string &archive, bool showError, bool deleteSource,
                       const std::string &storedName)
{
    m_lastError.clear();
    try {
        CheckFailStep("replica.zipcomponent");
        // Zipped beside the archive, then renamed over it: an archive already
        // there stays whole until the new one is.
        std::unique_ptr<TOutputFile> out;
        try {
            out = std::make_unique<TOutputFile>(archive);
        } catch (const EOSError &e) {
            m_lastError = e.what();
        }
        // The archive is written into the output file's temporary name; the archive name itself is
        // only reached by Commit.
        if (out)
            ZipInto(source, out->TempFileName(), storedName);
        if (out && m_lastError.empty()) {
            try {
                out->Commit();
            } catch (const EOSError &e) {
                m_lastError = e.what();
            }
        }
    } catch (const std::exception &e) {
        ErrorBox(
            FormatStr("An unknown error occurred while try to zip the file.\n\nError Class:  %s\nError Message:  %s",
                      ExceptionClassName(e), e.what()));
        return false;
    }
    if (!m_lastError.empty()) {
        if (showError)
            ErrorBox(FormatStr("The file zip operation failed because of the following error:\n\nError:  %s",
                               m_lastError.c_str()));
        return false;
    }
    // The source is deleted only after a successful commit, and only when asked.
    if (deleteSource)
        DeleteFileQuietly(source);
    return true;
}

// Reports through m_lastError instead of throwing. ZIP_TRUNCATE replaces whatever the temporary
// file already holds.
void TZipFile::ZipInto(const std::string &source, const std::string &archive, const std::string &storedName)
{
    int err = 0;
    zip_t *za = ShouldFailStep("replica.zip") ? nullptr : zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) {
        zip_error_t ze;
        // With no error code from zip_open, ZIP_ER_OPEN is used so that m_lastError is never left
        // empty.
        zip_error_init_with_code(&ze, err ? err : ZIP_ER_OPEN);
        m_lastError = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        return;
    }
    zip_source_t *src = zip_source_file(za, source.c_str(), 0, -1);
    // The whole source file (offset 0, length -1) is stored under the file-name part of
    // storedName. The source is freed here only when adding failed, because libzip takes it over
    // only on success.
    if (!src || zip_file_add(za, ExtractFileName(storedName).c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (src)
            zip_source_free(src);
        m_lastError = zip_strerror(za);
        zip_discard(za);
    } else if (zip_close(za) < 0) {
        m_lastError = zip_strerror(za);
        zip_discard(za);
    }
}

TCaseReplica::TCaseReplica(std::string caseFile) : m_caseFile(std::move(caseFile)) {}

TCaseReplica::~TCaseReplica()
{
    // The lock is released before the temporary files are deleted.
    m_exclusive.reset();
    DeleteTempFiles();
}

void TCaseReplica::DeleteTempFiles()
{
    for (std::string *f : {&m_copyFile, &m_compactedFile, &m_resultFile}) {
        DeleteFileQuietly(*f);
        f->clear();
    }
}

// A lock error text means the open failed for another reason, so it is shown as an error. No text
// means other users have the case open.
bool TCaseReplica::Start()
{
    std::string lockError;
    m_exclusive = ShouldFailStep("replica.exclusive") ? nullptr : OpenFileExclusive(m_caseFile, &lockError);
    if (!m_exclusive && !lockError.empty()) {
        // Nobody else holds the case: blaming other users would send the user looking for them.
        ErrorBox("Lintara could not lock this case file in order to create a replica.\n\n" + lockError);
        return false;
    }
    if (!m_exclusive) {
        WarningBox("Lintara requires exclusive access to a case file in order to create a replica.\n\nLintara could "
                   "not open this file exclusively because one or more other users currently have the file open.");
        return false;
    }
    return true;
}

void TCaseReplica::DeleteWordIndexClicked()
{
    if (m_warnedIndex)
        return;
    m_warnedIndex = true;
    WarningBox("Deleting the word index will greatly reduce the size of the newly created case replica file.  This "
               "will make it easier to email the replica file.  This will have no effect on the existing case "
               "file.\n\nIMPORTANT:  Lintara will have to rebuild the replica's word index in order to perform "
               "searches.");
}

std::string TCaseReplica::DefaultName() const
{
    return "Replica of " + FileTitle(m_caseFile);
}

// Example: "Smith: day 2" is cut at ':' to "Smith" and trimmed. Any byte above 'z' also cuts, so
// '|', '~' and non-ASCII letters end the name.
std::string TCaseReplica::CleanAttachmentName(const std::string &text)
{
    std::string name = text.substr(0, std::min<size_t>(50, text.size()));
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || c > 'z' || std::string_view("\"*/:<>?\\").find(static_cast<char>(c)) != std::string_view::npos) {
            name.resize(i);
            break;
        }
    }
    return Trim(name);
}

// Example: "Replica.zip" gives "Replica.ln2", and "Replica" gives "Replica.ln2".
std::string TCaseReplica::StoredName(const std::string &name)
{
    auto dot = name.find_last_of('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".ln2";
}

// A cancel returns empty, which Finish treats as no destination. A name that had to be cleaned is
// offered again, so the user sees the change; it is returned once typed as it stands or cleaned
// down to nothing.
std::string TCaseReplica::AskAttachmentName()
{
    std::string proposal = DefaultName();
    for (;;) {
        auto answer = UI().InputBox("Create Replica Wizard", "Enter file name for email attachment:", proposal);
        if (!answer)
            return {};
        std::string cleaned = CleanAttachmentName(*answer);
        if (cleaned.empty() || cleaned == *answer)
            return cleaned;
        proposal = cleaned;
    }
}

std::string TCaseReplica::AskDestination(TReplicaOutput output)
{
    if (output == TReplicaOutput::Email || output == TReplicaOutput::EmailZipped)
        return AskAttachmentName();
    const bool zipped = output == TReplicaOutput::SaveZipped;
    TFileDialogOptions o;
    o.Title = zipped ? "Select name and location to save new replica (zipped)"
                     : "Select name and location to save new replica";
    o.Filter = zipped ? kZipFilter : kCaseFilter;
    o.DefaultExt = zipped ? ".zip" : ".ln2";
    o.InitialDir = GetDesktopFolder();
    o.FileName = DefaultName();
    o.Save = true;
    o.OverwritePrompt = true;
    std::vector<std::string> names;
    try {
        names = UI().PromptForFileName(o);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &) {
        // If the dialog fails, it is opened once more without the proposed file name; an abort
        // still goes to the caller.
        o.FileName.clear();
        names = UI().PromptForFileName(o);
    }
    return names.empty() ? std::string() : names.front();
}

void TCaseReplica::MakeReplica(TReplicaOutput output, bool deleteWordIndex, const std::string &storedName)
{
    // Still held alone while it is copied: a write meanwhile would tear the copy.
    m_copyFile = GetTempFile("lnt");
    // The copy is only attempted when a temporary name was obtained.
    const bool copied = !m_copyFile.empty() && CopyFileOver("replica.copy", m_caseFile, m_copyFile);
    // The lock is released whether or not the copy worked; every later step touches only the copy.
    m_exclusive.reset();
    if (!copied)
        throw EReplicaError(FormatStr("An error occurred while trying to copy the case file to the temporary folder.  "
                                      "The process cannot continue.\n\nSource File:  %s\nTemp File:  %s",
                                      m_caseFile.c_str(), m_copyFile.c_str()));
    if (deleteWordIndex) {
        try {
            CheckFailStep("replica.deleteindex");
            TDatabase db;
            db.Open(m_copyFile, TConnectMode::Exclusive);
            // A case of an earlier build: its copy gets the current schema first.
            TCaseSchema::Migrate(db);
            // Same rows as the cascade from "Delete From WordList", without its
            // row-by-row deletes of the occurrences (the word-index delete measures it).
            db.Execute("PRAGMA foreign_keys = OFF");
            db.Execute("Delete From WordIndex");
            db.Execute("Delete From WordList");
            // The line edges are cleared along with the index tables on the copy.
            DeleteLineEdges(db);
            db.Close();
        } catch (const std::exception &e) {
            throw EReplicaError(FormatStr("An error occurred while trying to delete the word index in the case file "
                                          "in the temporary folder.  The process cannot continue.\n\nError (%s):  %s",
                                          ExceptionClassName(e), e.what()));
        }
    }
    // Fills m_compactedFile; the message's two %s take the exception's class and text.
    CompactToTempFile(m_copyFile,
                      "An error occurred while trying to compact the temporary copy of the case file.  This may "
                      "indicate the original case file is corrupted.  The process cannot continue.\n\nError (%s):  %s",
                      m_compactedFile);
    if (output == TReplicaOutput::SaveZipped || output == TReplicaOutput::EmailZipped) {
        // Only the name is used: the empty file is removed so ZipFile can build the archive beside
        // it and commit it under that name.
        m_resultFile = GetTempFile("lnz");
        DeleteFileQuietly(m_resultFile);
        const std::string stored = StoredName(storedName);
        TZipFile zip;
        // showError is false, so the libzip text reaches the user only through this exception.
        if (!zip.ZipFile(m_compactedFile, m_resultFile, false, false, stored))
            throw EReplicaError("An error occurred while trying to zip the temporary copy of the case file.  The "
                                "process cannot continue.\n\nError:  " +
                                zip.LastError());
        // The zipped replica is made readable by the owner only.
        chmod(m_resultFile.c_str(), 0600);
    }
}

bool TCaseReplica::Deliver(TReplicaOutput output, bool deleteWordIndex, const std::string &destination)
{
    // A zipped result exists only for the zipped outputs; otherwise the compacted file is
    // delivered.
    const std::string &result = m_resultFile.empty() ? m_compactedFile : m_resultFile;
    switch (output) {
    case TReplicaOutput::SaveFile:
    case TReplicaOutput::SaveZipped:
        // Only an unzipped replica may replace an idle case; a zip never may.
        if (!SaveResult(result, destination, output == TReplicaOutput::SaveFile))
            throw EReplicaError(FormatStr("Lintara could not save the new replica file to the following "
                                          "location:\n\n%s\n\nPlease choose a different location to save the file.",
                                          destination.c_str()));
        InfoBox(FormatStr("The new replica has been successfully saved to the following location:\n\n%s",
                          destination.c_str()));
        return true;
    case TReplicaOutput::Email:
    case TReplicaOutput::EmailZipped: {
        const bool zipped = output == TReplicaOutput::EmailZipped;
        std::string text = zipped ? kZipMailText : kMailText;
        if (deleteWordIndex)
            text += kIndexDeletedText;
        // The attachment name gets the extension of the format sent; the subject is the name as
        // typed.
        const TMailOutcome sent = m_mailer(result, destination + (zipped ? ".zip" : ".ln2"), destination, text);
        if (sent == TMailOutcome::Sent)
            return true;
        // Without a mail program the replica is still made: saved where the user says.
        if (sent != TMailOutcome::NoMailProgram ||
            !AskToSaveInsteadOfMail(zipped ? "the replica as a zip file" : "the replica to a file"))
            return false;
        // The fallback is always a save output, so the recursive Deliver never mails again and
        // goes at most one level deep.
        const TReplicaOutput save = zipped ? TReplicaOutput::SaveZipped : TReplicaOutput::SaveFile;
        const std::string file = AskDestination(save);
        if (file.empty())
            return false;
        // The new file is checked the same way Make checks a file destination before any work.
        CheckOutputFile(file, {.Cases = {m_caseFile}, .IdleCaseMayBeReplaced = save == TReplicaOutput::SaveFile});
        return Deliver(save, deleteWordIndex, file);
    }
    }
    // Reached only for a value outside the four outputs.
    return false;
}

// A refused destination is re-thrown so Make shows why. Any other failure is false, which Deliver
// turns into the choose-another-location message.
bool TCaseReplica::SaveResult(const std::string &result, const std::string &destination, bool overCase) const
{
    if (ShouldFailStep("replica.deliver"))
        return false;
    try {
        TOutputFile out(destination, {.Cases = {m_caseFile}, .IdleCaseMayBeReplaced = overCase});
        out.WriteFrom(result);
        out.Commit();
        return true;
    } catch (const EOutputRefused &) {
        throw;
    } catch (const std::exception &) {
        return false;
    }
}

bool TCaseReplica::Finish(TReplicaOutput output, bool deleteWordIndex)
{
    const std::string destination = AskDestination(output);
    if (destination.empty())
        return false;
    return Make(output, deleteWordIndex, destination);
}

bool TCaseReplica::Make(TReplicaOutput output, bool deleteWordIndex, const std::string &destination,
                        const std::string &storedName)
{
    UI().ProcessMessages();
    TWaitCursor wait;
    bool done = false;
    try {
        // Neither the case nor one of its working files is ever the destination: refused before any work.
        if (output == TReplicaOutput::SaveFile || output == TReplicaOutput::SaveZipped)
            CheckOutputFile(destination,
                            {.Cases = {m_caseFile}, .IdleCaseMayBeReplaced = output == TReplicaOutput::SaveFile});
        // By default a zipped save is stored under the destination's title, and every other output
        // under the destination itself; StoredName and ZipInto later strip the extension and the
        // folder.
        std::string stored = storedName;
        if (stored.empty())
            stored = output == TReplicaOutput::SaveZipped ? FileTitle(destination) : destination;
        MakeReplica(output, deleteWordIndex, stored);
        done = Deliver(output, deleteWordIndex, destination);
    } catch (const EAbort &) {
        // An abort closes nothing and shows nothing: the wizard stays open.
        done = false;
    } catch (const std::exception &e) {
        ErrorBox(e.what());
        done = false;
    }
    // Runs on success and on failure, so no working file outlives a Make.
    DeleteTempFiles();
    return done;
}

} // namespace lintara
