/*
 * Opens, creates and closes case files, which are SQLite databases, and serves their transcripts,
 * highlights and word index to the rest of the program. A case is opened through ConnectCase,
 * which runs AfterConnect, BringCaseUpToDate and then InitCaseData or ReadCaseData, and then loads
 * the lists; any failure is classified by HandleOpenError. Long changes are serialised through the
 * one-row CaseLock table, and UnlockCase bumps the change counters that tell other instances to
 * reload. The members m_conn, m_caseID and m_caseFileName are shared by every method, and prepared
 * statements must be dropped before the connection closes. Hooks for synchronising, converting,
 * indexing and searching are registered at file scope and checked before each use.
 */
#include "store/UnitDataModule_Lintara.h"

#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseSchema.h"
#include "store/UnitCode_LineMap.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_TaskPaneNotify.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

// The one data module of the program: set by CreateDataModule and cleared by DestroyDataModule.
TDataModule_Lintara *DataModule_Lintara = nullptr;

namespace {

// The registered hooks live at file scope, so every module instance shares them; each stays empty
// until its Register or Set call, and every use first tests it for emptiness, either skipping the
// step or throwing logic_error.
TDataModule_Lintara::TSynchronizer g_synchronizer;
TDataModule_Lintara::TIndexServices g_indexServices;
TDataModule_Lintara::TSearchServices g_searchServices;
TDataModule_Lintara::TVersion1Converter g_version1Converter;

const char *kCaseFileNotFoundMessage = "Lintara cannot find the selected case file.";
// A case file, or a version-1 one that the open converts, has one of these tables.
const char *kCaseTablesQuery = "SELECT Count(*) FROM sqlite_master WHERE type='table' AND name IN ('CaseData','Case')";
// The %d of this message and of kReadOnlyMessage takes the engine error number, filled in through
// FormatStr by HandleOpenError or LockCase.
const char *kOpenedExclusivelyMessage =
    "You are attempting to open a case that is currently opened exclusively.\n\nPlease try again when the case is "
    "available.  Error #%d.";
const char *kReadOnlyMessage = "Lintara cannot open the selected case.  Make sure the file is not read-only and you "
                               "have read-write access to it.  Error #%d.";
// The fields are filled in order: file name, error number, exception class name, then message
// text.
const char *kNewCaseErrorMessage =
    "An error has occurred while trying to create the new case.  Restart Lintara, and try again. \n\nIf you continue "
    "to have this problem, please contact our Technical Support team and reference error code NC-2.\n\nFile Name:  "
    "%s\n\nError (%d):  %s\nMessage:  %s";
const char *kOpenCaseErrorMessage =
    "Lintara has encountered an error while trying to open this case.\n\nIf you continue to have this problem, "
    "please contact our Technical Support team and reference error code OC-2.\n\nFile Name:  %s\n\nError (%d):  "
    "%s\nMessage:  %s";
// The first %s is the holder's LockDescription, one of the LockDescriptionOf texts; the second is
// its ComputerName, both read from the CaseLock row.
const char *kLockedMessage = "You cannot perform this operation at this time.  Another Lintara user is currently %s.  "
                             "The other user is logged into this case at the computer named, %s.\n\nYou must wait "
                             "until this user completes the operation.";
// The %s is the list of transcript names joined by newlines, built in RemoveIncompleteTranscripts.
const char *kIncompleteTranscriptsMessage =
    "The import of these transcripts did not finish, so Lintara has removed them from this case:\n\n%s\n\nPlease "
    "import them again.";
const char *kIncompleteIndexQuestion =
    "The word index of this case is incomplete: the indexing of its transcripts did not finish, so a search may not "
    "find every word.\n\nDo you want to rebuild the word index now?";
// Shown as a warning when BringCaseUpToDate cannot get the exclusive open that migration needs.
const char *kUpdateNeedsCaseAloneMessage =
    "This case was made by an earlier version of Lintara and must be updated before this version can open it.  It "
    "cannot be updated while other users have it open.\n\nPlease try again when no one else is using the case.";
// An open that meets another user's write waits while the case file or its
// journal keeps changing; this long without a change, it gives up.
constexpr auto kWriterStallLimit = std::chrono::seconds(60);
// Passed whole to ConfirmFixedDrive, which decides when to ask it.
const char *kRemovableDriveQuestion =
    "The drive you have selected for the new case, \"%s\", does not appear to be a fixed drive.  You cannot create a "
    "new case to a floppy, ZIP, or CDROM drive.\n\nAre you sure you want to continue?";

// Copies src to a new file dest; fails when dest exists. A partial copy is removed.
bool CopyFileNew(const std::string &src, const std::string &dest)
{
    // O_CLOEXEC keeps the descriptor from leaking into any child process started while the copy
    // runs.
    int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // O_EXCL makes the open itself fail when dest exists, so an existing file is never truncated
    // or overwritten.
    int out = open(dest.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    // A 64 KiB buffer on the stack; each read fills at most this much.
    char buf[1 << 16];
    bool ok = true;
    for (;;) {
        // A zero return means end of file, and a negative one is a read error that fails the whole
        // copy.
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        ssize_t off = 0;
        // write may take fewer bytes than asked, so the rest of the chunk is written from off
        // until it is all out.
        while (off < n) {
            ssize_t w = write(out, buf + off, static_cast<size_t>(n - off));
            if (w <= 0) {
                ok = false;
                break;
            }
            off += w;
        }
        if (!ok)
            break;
    }
    // The data is flushed to disk before the file is kept, so the rename that follows in
    // CreateCase never publishes a file that is only in the cache.
    if (fsync(out) != 0)
        ok = false;
    close(in);
    // Errors from close are counted too, because some file systems report a deferred write failure
    // only there.
    if (close(out) != 0)
        ok = false;
    // Any failure removes the partial dest; it was made by this call, since O_EXCL refused an
    // existing one.
    if (!ok)
        unlink(dest.c_str());
    return ok;
}

// Renames from onto to unless to exists.
bool RenameNoReplace(const std::string &from, const std::string &to)
{
    // RENAME_NOREPLACE makes the check and the rename a single step, so a file created under the
    // target name meanwhile makes this fail with EEXIST rather than be replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // Only "not supported" errors fall back; EEXIST and every other error returns false at once.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a new link fails as well on an existing name.
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    // The file already has its new name, so the result of removing the old one is not checked.
    unlink(from.c_str());
    return true;
}

} // namespace

// The text is stored in CaseLock.LockDescription and shown to other users through kLockedMessage
// as "another user is currently …".
const char *LockDescriptionOf(TCaseLockKind kind)
{
    switch (kind) {
    case TCaseLockKind::lkImportTranscripts:
        return "importing transcripts";
    case TCaseLockKind::lkDeleteTranscripts:
        return "deleting transcripts";
    case TCaseLockKind::lkRebuildWordIndex:
        return "rebuilding the word index";
    case TCaseLockKind::lkDeleteWordIndex:
        return "deleting the word index";
    case TCaseLockKind::lkSynchronize:
        return "synchronizing with another case";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

// ---------------------------------------------------------------------------

TDataModule_Lintara::TDataModule_Lintara()
{
    // Both lists and the word list share m_conn, so they read through the connection the case is
    // opened on.
    m_wordList = std::make_unique<TWordList>(m_conn);
    m_transcriptCache = std::make_unique<TTranscriptDataCache>();
    m_transcriptList = std::make_unique<TTranscriptList>(m_conn);
    // The client forwards every notification from the transcript list to TranscriptListChanged and
    // ignores its pointer argument.
    m_transcriptListClient = std::make_unique<TNotifyLinkClient>([this](void *) { TranscriptListChanged(); });
    m_transcriptList->Notifier().AddClient(*m_transcriptListClient);
}

TDataModule_Lintara::~TDataModule_Lintara()
{
    // A destructor must not throw, so any failure of the close is dropped.
    try {
        if (IsCaseOpen())
            CloseCase();
    } catch (...) {
    }
    // Tells other instances that this one has no case open any more.
    TInstanceChannel::PublishOpenCase(this, 0, {});
    // The index search was built from the transcript list and the word list, so it goes first; the
    // client is unregistered before the list it was added to goes.
    m_indexSearch.reset();
    m_transcriptListClient.reset();
    m_transcriptList.reset();
    m_transcriptCache.reset();
    m_wordList.reset();
}

void TDataModule_Lintara::RegisterSynchronizer(TSynchronizer synchronizer)
{
    g_synchronizer = std::move(synchronizer);
}

void TDataModule_Lintara::RegisterVersion1Converter(TVersion1Converter converter)
{
    g_version1Converter = std::move(converter);
}

void TDataModule_Lintara::SetIndexServices(TIndexServices services)
{
    g_indexServices = std::move(services);
}

void TDataModule_Lintara::SetSearchServices(TSearchServices services)
{
    g_searchServices = std::move(services);
}

// Created on first use and kept; without registered search services this throws logic_error rather
// than return nothing.
TIndexSearch &TDataModule_Lintara::IndexSearch()
{
    if (!m_indexSearch) {
        if (!g_searchServices.CreateIndexSearch)
            throw std::logic_error("The search services are not registered (RegisterSearchServices).");
        m_indexSearch = g_searchServices.CreateIndexSearch(*m_transcriptList, *m_wordList);
    }
    return *m_indexSearch;
}

// Creates the global module; an abort fails quietly, and any other exception is reported with its
// class and message before returning false.
bool CreateDataModule()
{
    try {
        DataModule_Lintara = new TDataModule_Lintara();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const std::exception &e) {
        ErrorBoxFmt("An error occurred while trying to create Lintara's data access components.\nCorvane 5 or higher "
                    "must be installed and functioning on this computer\nfor Lintara to work.\n\nPlease ensure you "
                    "can open a case in Corvane.  If you cannot open a Corvane\ncase, please reinstall "
                    "Corvane.\n\nError Class: %s\nError Message: %s",
                    ExceptionClassName(e), e.what());
        return false;
    }
}

void DestroyDataModule()
{
    // Deleting a null pointer does nothing, so this may be called when creation failed.
    delete DataModule_Lintara;
    DataModule_Lintara = nullptr;
}

// ---------------------------------------------------------------------------

void TDataModule_Lintara::SetCaseID(int caseID)
{
    // A case ID of 0 means no case: the counter queries are emptied so neither list polls for
    // changes.
    m_caseID = caseID;
    if (caseID == 0) {
        m_wordList->SetCounterSQL({});
        m_transcriptList->SetCounterSQL({});
    } else {
        // With caseID 42 the word list polls "SELECT WordListCtr FROM CaseData WHERE CaseID=42";
        // the transcript list polls TranscriptCtr in the same way.
        m_wordList->SetCounterSQL(FormatStr("SELECT %s FROM CaseData WHERE CaseID=%d", "WordListCtr", caseID));
        m_transcriptList->SetCounterSQL(FormatStr("SELECT %s FROM CaseData WHERE CaseID=%d", "TranscriptCtr", caseID));
    }
    // Other instances learn which case this one has open; the file name is sent only along with a
    // nonzero ID.
    TInstanceChannel::PublishOpenCase(this, caseID, caseID ? GetShortCaseFileName() : std::string());
}

std::string TDataModule_Lintara::GetCaseName() const
{
    return FileTitle(m_caseFileName);
}

// The canonical path, with symlinks and relative parts resolved, is what AnswerCaseOpenQuery and
// IsCaseOpenInOtherInstance compare; a path that cannot be resolved, such as one already deleted,
// falls back to the stored name.
std::string TDataModule_Lintara::GetShortCaseFileName() const
{
    if (m_caseFileName.empty())
        return {};
    char buf[PATH_MAX];
    if (realpath(m_caseFileName.c_str(), buf))
        return buf;
    return m_caseFileName;
}

// Both the prepared statement and the word-index coverage belong to this connection, so they are
// reset whenever it closes.
void TDataModule_Lintara::CloseConnection()
{
    // Prepared statements belong to the connection: they go first.
    m_queryWordHitCount.reset();
    m_indexCovered.reset();
    m_conn.Close();
}

// Called after each successful connect, and lazily by OnWordSearchGetHitCount when the statement
// is missing.
void TDataModule_Lintara::PrepareQueries()
{
    // The statements that run once per row of a pane stay prepared while the case is open.
    m_queryWordHitCount = std::make_unique<TStatement>(m_conn, "SELECT Count(*) AS HitCount\nFROM WordIndex\n"
                                                               "WHERE WordIndex.WordID = :WordID");
}

// Opens an existing case; ConnectCase reports its own failures, so a false return has already been
// shown to the user.
bool TDataModule_Lintara::OpenCase(const std::string &fileName)
{
    if (!FileExists(fileName)) {
        ErrorBox(kCaseFileNotFoundMessage);
        return false;
    }
    if (!ConnectCase(fileName, false))
        return false;
    PrepareQueries();
    // The repairs run only once the case is fully open; an abort from their prompts or locks is
    // swallowed, and the case stays open.
    try {
        RemoveIncompleteTranscripts();
        OfferIncompleteIndexRebuild();
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        // The case is open; a repair that failed is reported and tried again at the next open.
        ErrorBox(e.what());
    }
    return true;
}

namespace {

// Why the regular file is no case, as opening it would say; empty when it is
// one, or when that cannot be told now.
std::string WhyNotACase(const std::string &fileName)
{
    // Read through a descriptor of what is checked: the name may change under us.
    const int fd = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Any failure to open, whether missing, lacking permission or some other error, is reported
    // with the system's text.
    if (fd < 0)
        return FormatStr("The file cannot be read (%s).", std::strerror(errno));
    struct stat st;
    // The 16-byte header compared includes the terminating NUL.
    static const char kHeader[16] = "SQLite format 3"; // with its NUL, as the engine writes it
    char header[sizeof kHeader] = {};
    // Only a regular file is read; pread takes up to 16 bytes from offset 0 without moving the
    // descriptor's position.
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const ssize_t n = regular ? pread(fd, header, sizeof header, 0) : -1;
    close(fd);
    if (!regular)
        return "The file is not a Lintara case file.";
    // An empty file is an empty database to the engine: its tables decide, as at the open.
    if (n != 0 && (n != static_cast<ssize_t>(sizeof header) || std::memcmp(header, kHeader, sizeof header) != 0))
        return FormatStr("The file is not a Lintara case file, or it is damaged (%s).", sqlite3_errstr(SQLITE_NOTADB));

    // The tables that AfterConnect asks for, read without the case-file lock
    // and without waiting: a busy file is left to the open.
    sqlite3 *db = nullptr;
    std::string why;
    // The file is opened read-only and without a busy handler, so a file another user is writing
    // gives SQLITE_BUSY, which matches no case below and leaves why empty.
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, kCaseTablesQuery, -1, &st, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        // A row with count 0 means a database without either case table; rc & 0xFF strips the
        // extended result code down to its primary code.
        if (rc == SQLITE_ROW && sqlite3_column_int(st, 0) == 0)
            why = "The file is not a Lintara case file.";
        else if ((rc & 0xFF) == SQLITE_NOTADB)
            why = FormatStr("The file is not a Lintara case file, or it is damaged (%s).", sqlite3_errmsg(db));
        else if ((rc & 0xFF) == SQLITE_CORRUPT)
            why = FormatStr("The case file is damaged (%s).", sqlite3_errmsg(db));
        // sqlite3_finalize and sqlite3_close accept null, so both run whether or not the prepare
        // and open succeeded; a failed open can still leave a handle that must be closed.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return why;
}

// The version of a case made by a newer version of the program; 0 for any
// other file, or when that cannot be told now.
int NewerCaseVersion(const std::string &fileName)
{
    sqlite3 *db = nullptr;
    int newer = 0;
    if (sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        // Column 0 tells whether CaseData exists, so the header version of a non-case file is
        // never read; column 1 is the database header's user_version.
        if (sqlite3_prepare_v2(db,
                               "SELECT (SELECT Count(*) FROM sqlite_master WHERE type = 'table' AND name = "
                               "'CaseData'), user_version FROM pragma_user_version",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) > 0) {
            // VersionInHeader turns the stored header value into a schema version, and only one
            // above this build's kVersion is reported.
            const int version = TCaseSchema::VersionInHeader(sqlite3_column_int(st, 1));
            if (version > TCaseSchema::kVersion)
                newer = version;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return newer;
}

#ifndef NDEBUG
// What any transcript about to be written holds, whatever it was made from: a
// number text for every line, and pages in line order. (Its page numbers come
// from the file or from another case and are not checked here.)
bool IsStorableTranscript(const TTranscriptData &data)
{
    // A stored transcript needs one number text per line, and its page entries must be sorted by
    // Value.
    if (data.LineNumTexts.Count() != data.LineCount())
        return false;
    const auto &pages = data.Pages.Items();
    return std::is_sorted(pages.begin(), pages.end(), [](const auto &a, const auto &b) { return a.Value < b.Value; });
}
#endif

} // namespace

// Checks run before the open so that a plain message can be shown; each failure closes the splash
// first, so the box is not hidden behind it.
bool TDataModule_Lintara::CheckCaseFile(const std::string &fileName)
{
    if (!FileExists(fileName)) {
        ErrorBox(kCaseFileNotFoundMessage);
        return false;
    }
    // The engine fails to read it at the open, which says so with this warning.
    if (access(fileName.c_str(), R_OK) != 0) {
        UI().CloseSplash(0);
        WarningBox(FormatStr(kReadOnlyMessage, engine_error::ReadOnly));
        return false;
    }
    const std::string why = WhyNotACase(fileName);
    // Only a file that looks like a case is asked for its version; a newer version gets the
    // schema's own message.
    if (why.empty()) {
        const int newer = NewerCaseVersion(fileName);
        if (newer == 0)
            return true;
        UI().CloseSplash(0);
        ErrorBox(TCaseSchema::NewerCaseMessage(newer));
        return false;
    }
    UI().CloseSplash(0);
    // An EDatabaseError is built only so that the message shows the same class name and fields as
    // a real open failure.
    const EDatabaseError error(why, engine_error::Other);
    ErrorBoxFmt(kOpenCaseErrorMessage, fileName.c_str(), engine_error::Other, ExceptionClassName(error), error.what());
    return false;
}

// Transcripts that still carry kIncompleteSignature, which InsertTranscript sets until its last
// line is written, are left over from an import that did not finish.
void TDataModule_Lintara::RemoveIncompleteTranscripts()
{
    std::string names;
    {
        // The statement is scoped so that its read ends before the delete below.
        TStatement st(m_conn, "Select Name From Transcript Where Signature = :Signature Order By Name");
        st.Bind("Signature", kIncompleteSignature);
        while (st.Step())
            names += (names.empty() ? "" : "\n") + st.Text(0);
    }
    if (names.empty())
        return;
    // An import that is still running holds the lock: its transcripts are not left over.
    if (!AcquireCaseLock(TCaseLockKind::lkDeleteTranscripts))
        return;
    // When the delete fails, the lock is released, with any error from that ignored, and the
    // delete's own error is rethrown.
    try {
        TStatement del(m_conn, "Delete From Transcript Where Signature = :Signature");
        del.Bind("Signature", kIncompleteSignature);
        del.Execute();
    } catch (...) {
        try {
            UnlockCase(TCaseLockKind::lkDeleteTranscripts);
        } catch (...) {
        }
        throw;
    }
    UnlockCase(TCaseLockKind::lkDeleteTranscripts);
    // The lists are reloaded before the warning, so the user sees the case without the removed
    // transcripts.
    ReloadLists();
    WarningBox(FormatStr(kIncompleteTranscriptsMessage, names.c_str()));
}

void TDataModule_Lintara::OfferIncompleteIndexRebuild()
{
    if (!IsWordIndexIncomplete())
        return;
    // Another user's import or rebuild that is still running will complete it.
    const TCaseLockData holder = ReadCaseLock();
    // A holder row that is present and not stale belongs to a live user, whose own work will
    // complete the index.
    if (!holder.AppInstanceID.empty() && !IsCaseLockStale(holder))
        return;
    // No offer is made when no rebuild service is registered; the default answer of the question
    // is No.
    if (!g_indexServices.RebuildWordIndex || !ConfirmYesNoDefaultNo(kIncompleteIndexQuestion))
        return;
    // The guard releases the lock when it leaves scope; when another user got the lock first,
    // nothing is done.
    TCaseLockGuard lock(*this, TCaseLockKind::lkRebuildWordIndex);
    if (!lock.Locked())
        return;
    auto status = CreateStatusForm("Rebuilding Word Index", false);
    g_indexServices.RebuildWordIndex(*this, *status);
    status->Hide();
    ReloadLists();
}

bool TDataModule_Lintara::IsWordIndexIncomplete()
{
    return ReadWordIndexIncomplete(m_conn);
}

static std::set<int> AllTranscriptIDs(TDatabase &db)
{
    std::set<int> ids;
    TStatement st(db, "SELECT TranscriptID FROM Transcript");
    while (st.Step())
        ids.insert(static_cast<int>(st.Int(0)));
    return ids;
}

// m_indexCovered collects the transcripts indexed since the flag was set, and the flag is cleared
// only once that set covers every transcript.
void TDataModule_Lintara::SetWordIndexIncomplete(bool incomplete)
{
    const bool marked = ReadWordIndexIncomplete(m_conn);
    if (incomplete) {
        // On first marking, every current transcript counts as covered, because the index was
        // complete up to that point.
        if (!marked)
            m_indexCovered = AllTranscriptIDs(m_conn);
        else if (!m_indexCovered)
            m_indexCovered.emplace(); // left incomplete by someone else: only our passes count
    } else if (marked) {
        // For example, with covered {1,2} and all {1,2,3}, std::includes is false, so the flag
        // stays set; both are std::set, which keeps the sorted order that includes requires.
        const std::set<int> all = AllTranscriptIDs(m_conn);
        const bool whole =
            m_indexCovered && std::includes(m_indexCovered->begin(), m_indexCovered->end(), all.begin(), all.end());
        if (!whole)
            return;
    }
    if (!incomplete)
        m_indexCovered.reset();
    // The flag is written only when it would change.
    if (incomplete != marked)
        WriteWordIndexIncomplete(m_conn, incomplete);
}

void TDataModule_Lintara::NoteTranscriptsIndexed(const std::vector<int> &transcriptIDs)
{
    if (!m_indexCovered)
        m_indexCovered.emplace();
    // An empty list means every transcript was indexed, so all current IDs are merged into the
    // set.
    if (transcriptIDs.empty()) {
        m_indexCovered->merge(AllTranscriptIDs(m_conn));
        return;
    }
    m_indexCovered->insert(transcriptIDs.begin(), transcriptIDs.end());
}

bool TDataModule_Lintara::CreateCase(const std::string &fileName)
{
    // The template is copied from the install folder; with no install folder known, the path stays
    // empty and the create stops.
    std::string tmpl = InstallDir().empty() ? std::string() : InstallDir() + "Bin/template.dtx";
    if (tmpl.empty() || !FileExists(tmpl)) {
        ErrorBox("Lintara cannot create this case because it cannot find a required database.\n\nPlease reinstall "
                 "Lintara.");
        return false;
    }
    if (!ConfirmFixedDrive(fileName, kRemovableDriveQuestion))
        return false;
    // The case is built under a temporary name in its folder and renamed into
    // place whole: a create that is killed or fails leaves no half-made case
    // under the name, and an existing file is never touched.
    RemoveStaleCreatingFiles(fileName);
    // The temporary name appends the process ID and 8 hex digits of a random ID, for example
    // "x.dtx.4711-0000002a.creating", so concurrent creates in one folder do not collide.
    const std::string temp = FormatStr("%s.%d-%08x.creating", fileName.c_str(), static_cast<int>(getpid()),
                                       static_cast<unsigned>(::lintara::NewRandomID()));
    // An existing case is refused; CopyFileNew also refuses an existing temporary file.
    if (FileExists(fileName) || !CopyFileNew(tmpl, temp)) {
        ErrorBox("An error has occurred while trying to copy the new case template.");
        return false;
    }
    bool built = false;
    try {
        // isNew makes ConnectCase write a fresh CaseData row; AfterCaseCreated then loads the
        // default ignore words.
        if (ConnectCase(temp, true)) {
            AfterCaseCreated();
            built = true;
        }
    } catch (...) {
        // On an exception the half-made temporary case is closed and removed before the error goes
        // on.
        CloseCase();
        unlink(temp.c_str());
        throw;
    }
    // The connection is closed before the rename, so the file is not renamed while open.
    if (IsCaseOpen())
        CloseCase();
    if (!built) {
        unlink(temp.c_str());
        return false;
    }
    // Fails when a file of that name appeared meanwhile; the temporary copy is removed instead.
    if (!RenameNoReplace(temp, fileName)) {
        unlink(temp.c_str());
        ErrorBox("An error has occurred while trying to copy the new case template.");
        return false;
    }
    // The case is reopened under its final name; isNew is false, so it reads the CaseID written
    // above.
    return ConnectCase(fileName, false);
}

void TDataModule_Lintara::AfterCaseCreated()
{
    // Without registered index services this throws, and CreateCase then removes the temporary
    // file.
    if (!g_indexServices.LoadDefaultIgnoreWords)
        throw std::logic_error("The index services are not registered (RegisterIndexServices).");
    g_indexServices.LoadDefaultIgnoreWords(*this);
}

void TDataModule_Lintara::AfterConnect()
{
    // Only case files go on; a version-1 case is recognised by the open-error handling.
    TStatement check(m_conn, kCaseTablesQuery);
    // Only the count is needed; true when either case table exists.
    const bool isCase = check.Step() && check.Int(0) > 0;
    check.Reset(); // its read lock must not outlive it: the write below would wait on us
    if (!isCase) {
        // HandleOpenError reads the connection's last error number, so it is set here to match the
        // exception.
        m_conn.SetLastErrorNumber(engine_error::Other);
        throw EDatabaseError("The file is not a Lintara case file.", engine_error::Other);
    }
    // Matches no row, but fails at once on a file that cannot be written.
    m_conn.Execute("Update Transcript Set TranscriptID = -2 Where TranscriptID = -2");
}

bool TDataModule_Lintara::ConnectCase(const std::string &fileName, bool isNew)
{
    try {
        // The absolute name is stored before connecting, so error messages and
        // WaitForOtherWriter's stamp use it.
        m_caseFileName = AbsoluteFileName(fileName);
        CloseConnection();
        // The previous connection is already closed; this one is shared with other users.
        m_conn.Open(fileName, TConnectMode::Shared);
        ReadOpenedCase(isNew);
    } catch (const EAbort &) {
        // Cancelled while waiting for another user.
        CloseConnection();
        SetCaseID(0);
        m_caseFileName.clear();
    } catch (const std::exception &e) {
        HandleOpenError(e, isNew);
    }
    // Success is judged by IsCaseOpen after either path, so a handled error returns false.
    return IsCaseOpen();
}

// Size and modification time of the case file and its journal: they change
// while another user's write is progressing.
struct TWriteActivity {
    // Stamp is the last text from WriteActivityStamp; LastChange is when it was last seen to
    // change.
    std::string Stamp;
    std::chrono::steady_clock::time_point LastChange;
};

static std::string WriteActivityStamp(const std::string &caseFile)
{
    std::string stamp;
    // Each file adds "size:sec.nsec;", or "-;" when it is absent: a case of 8192 bytes with no
    // journal gives "8192:100.0;-;".
    for (const std::string &f : {caseFile, caseFile + "-journal"}) {
        struct stat st;
        if (stat(f.c_str(), &st) == 0)
            stamp += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                     std::to_string(st.st_mtim.tv_nsec) + ";";
        else
            stamp += "-;";
    }
    return stamp;
}

// Returns false once the files have stood unchanged for kWriterStallLimit, so the caller rethrows;
// otherwise it waits 100 ms and returns true for another try.
bool TDataModule_Lintara::WaitForOtherWriter(std::unique_ptr<IStatusForm> &status, TWriteActivity &activity)
{
    const auto now = std::chrono::steady_clock::now();
    std::string stamp = WriteActivityStamp(m_caseFileName);
    // The first call, which has no form yet, and every changed stamp restart the stall timer.
    if (!status || stamp != activity.Stamp) {
        activity.Stamp = std::move(stamp);
        activity.LastChange = now;
    } else if (now - activity.LastChange > kWriterStallLimit) {
        return false;
    }
    if (!status) {
        // The form can be cancelled, and is made only when a wait actually happens.
        status = CreateStatusForm("Opening Case", true);
        status->SetStatusText("Waiting for another user to finish writing to the case");
        status->Show();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    status->Step();
    UI().ProcessMessages();
    // Cancelling raises the abort that ConnectCase treats as a quiet cancel.
    if (status->Cancelled())
        Abort();
    return true;
}

// Every step runs again after a Locked2 error, for as long as WaitForOtherWriter says the other
// writer is still making progress.
void TDataModule_Lintara::ReadOpenedCase(bool isNew)
{
    std::unique_ptr<IStatusForm> status;
    TWriteActivity activity;
    bool initialised = false;
    for (;;) {
        try {
            AfterConnect();
            BringCaseUpToDate();
            // initialised keeps a retry after a failure in a later step from inserting a second
            // CaseData row with a new ID.
            if (isNew && !initialised) {
                InitCaseData();
                initialised = true;
            } else if (!isNew) {
                ReadCaseData();
            }
            // As ReloadLists, but a busy file is waited for like the steps above.
            try {
                m_wordList->Clear();
                m_transcriptList->Load();
            } catch (const EAbort &) {
                throw;
            } catch (const EDatabaseError &e) {
                if (e.ErrorNumber() == engine_error::Locked2)
                    throw;
                ErrorBox(e.what());
            } catch (const std::exception &e) {
                ErrorBox(e.what());
            }
            // Leaves the retry loop once every step has run.
            break;
        } catch (const EDatabaseError &e) {
            // Any other database error, or a writer that has stalled, goes out to ConnectCase.
            if (e.ErrorNumber() != engine_error::Locked2 || !WaitForOtherWriter(status, activity))
                throw;
        }
    }
    if (status)
        status->Hide();
}

// Opens a second case alone for synchronising; an exclusive connection may migrate it directly,
// and any failure closes it and returns false after a message.
bool TDataModule_Lintara::ConnectCaseExclusive(const std::string &fileName)
{
    try {
        m_caseFileName = AbsoluteFileName(fileName);
        CloseConnection();
        m_conn.Open(fileName, TConnectMode::Exclusive);
        TCaseSchema::Migrate(m_conn);
        ReadCaseData();
        return true;
    } catch (const std::exception &e) {
        CloseConnection();
        ErrorBoxFmt("An error occurred while trying to connect to the case file to synchronize with.  Please make "
                    "sure this file is not currently in use.  Also verify it is a valid Lintara 2 case file by "
                    "opening it in Lintara 2.\n\nError (%s):  %s",
                    ExceptionClassName(e), e.what());
        return false;
    }
}

// Same connect as above without the migration or the message: errors go to the caller.
void TDataModule_Lintara::ConnectCaseExclusiveRaw(const std::string &fileName)
{
    m_caseFileName = AbsoluteFileName(fileName);
    CloseConnection();
    m_conn.Open(fileName, TConnectMode::Exclusive);
}

void TDataModule_Lintara::BringCaseUpToDate()
{
    const int version = TCaseSchema::VersionOf(m_conn);
    // 0: no case of this schema, which the reads that follow tell (or convert).
    if (version == 0 || version == TCaseSchema::kVersion)
        return;
    if (version > TCaseSchema::kVersion)
        throw ECaseSchemaError(ECaseSchemaError::TReason::Newer, TCaseSchema::NewerCaseMessage(version));
    // Migrated by a user who has the case alone: the programs of other users,
    // earlier builds among them, must not meet tables changing under them.
    const std::string fileName = m_conn.FileName();
    // Migration needs the case alone: the shared connection is dropped and an exclusive one is
    // tried.
    m_conn.Close();
    try {
        m_conn.Open(fileName, TConnectMode::Exclusive);
    } catch (const EDatabaseError &e) {
        // Another user holding the case turns into the InUse schema error, which HandleOpenError
        // shows as a warning.
        if (e.ErrorNumber() == engine_error::OpenedExclusively)
            throw ECaseSchemaError(ECaseSchemaError::TReason::InUse, kUpdateNeedsCaseAloneMessage);
        throw;
    }
    auto status = CreateStatusForm("Updating Case", false);
    status->SetStatusText("Updating the case for this version of Lintara");
    status->Show();
    TCaseSchema::Migrate(m_conn);
    status->Hide();
    // The case goes back to a shared connection once migrated; a failed Migrate leaves it
    // exclusive, and HandleOpenError then closes it.
    m_conn.Close();
    m_conn.Open(fileName, TConnectMode::Shared);
}

void TDataModule_Lintara::InitCaseData()
{
    // SetCaseID also sets the counter queries and publishes the new ID to other instances.
    SetCaseID(::lintara::NewRandomID());
    TStatement st(m_conn, "Insert Into CaseData\n(CaseID, VersionMajor, VersionMinor, VersionBuild) Values\n"
                          "(:CaseID, :VersionMajor, :VersionMinor, :VersionBuild)");
    st.Bind("CaseID", m_caseID);
    st.Bind("VersionMajor", kVersionMajor);
    st.Bind("VersionMinor", kVersionMinor);
    st.Bind("VersionBuild", kVersionBuild);
    st.Execute();
}

void TDataModule_Lintara::ReadCaseData()
{
    TStatement st(m_conn, "Select CaseID, VersionMajor From CaseData");
    // Only the first row is read; a case without CaseData gets ID 0.
    SetCaseID(st.Step() ? st.Int(0) : 0);
}

bool TDataModule_Lintara::IsVersion1Case(int &caseID)
{
    try {
        // [Case] is bracketed because CASE is an SQL keyword; any failure means the file has no
        // readable version-1 table.
        TStatement st(m_conn, "Select CaseID From [Case]");
        caseID = st.Step() ? st.Int(0) : 0;
        return true;
    } catch (...) {
        return false;
    }
}

void TDataModule_Lintara::HandleOpenError(const std::exception &e, bool isNew)
{
    UI().CloseSplash(0);
    // Schema errors carry their own message: the state is cleared and the message is shown as a
    // warning when the case is in use, or as an error otherwise.
    if (const auto *schema = dynamic_cast<const ECaseSchemaError *>(&e)) {
        CloseConnection();
        SetCaseID(0);
        m_caseFileName.clear();
        if (schema->Reason() == ECaseSchemaError::TReason::InUse)
            WarningBox(schema->what());
        else
            ErrorBox(schema->what());
        return;
    }
    // The number comes from the connection, not from the exception, so errors thrown elsewhere are
    // classified by the last engine error.
    int number = m_conn.LastErrorNumber();
    const char *selected = nullptr;
    if (number == engine_error::OpenedExclusively || number == engine_error::OpenedExclusively2)
        selected = kOpenedExclusivelyMessage;
    else if (number == engine_error::ReadOnly || number == engine_error::ReadOnly2)
        selected = kReadOnlyMessage;

    int v1CaseID = 0;
    // Without a registered conversion a version-1 file is an open error like any other.
    if (!selected && !isNew && g_version1Converter && m_conn.Connected() && IsVersion1Case(v1CaseID)) {
        std::string file = m_caseFileName;
        CloseConnection();
        SetCaseID(0);
        m_caseFileName.clear();
        // The converter gets the file name and old case ID after the connection has been closed,
        // so it can open the file itself.
        g_version1Converter(file, v1CaseID);
        return;
    }
    CloseConnection();
    std::string file = m_caseFileName;
    SetCaseID(0);
    // On an open, a known exclusive or read-only number gets the short warning; a create always
    // gets the full message with the create code.
    if (!isNew && selected) {
        m_caseFileName.clear();
        WarningBox(FormatStr(selected, number));
        return;
    }
    ErrorBoxFmt(isNew ? kNewCaseErrorMessage : kOpenCaseErrorMessage, file.c_str(), number, ExceptionClassName(e),
                e.what());
    m_caseFileName.clear();
}

void TDataModule_Lintara::CloseCase()
{
    // Caches and lists are cleared first; this instance's lock rows are deleted while the
    // connection is still open to do it; SetCaseID(0) last publishes that no case is open.
    m_transcriptCache->Clear();
    m_wordList->Clear();
    m_highlightList.clear();
    m_highlightedLines.clear();
    m_transcriptList->Clear();
    DeleteOwnCaseLocks();
    CloseConnection();
    m_caseFileName.clear();
    SetCaseID(0);
}

// ---------------------------------------------------------------------------

bool TDataModule_Lintara::InsertCaseLock(TCaseLockKind kind)
{
    try {
        m_conn.CheckLockIntact();
        // CaseLockID is always 1, so the primary key makes this insert the test-and-set for the
        // one lock of the case.
        TStatement st(m_conn, "Insert Into CaseLock\n"
                              "(CaseLockID, AppInstanceID, ComputerName, LockDescription, CreationTimeStamp)\n"
                              "Values\n"
                              "(:CaseLockID, :AppInstanceID, :ComputerName, :LockDescription, :CreationTimeStamp)");
        st.Bind("CaseLockID", 1);
        st.Bind("AppInstanceID", AppInstanceID());
        st.Bind("ComputerName", ComputerName());
        st.Bind("LockDescription", LockDescriptionOf(kind));
        st.Bind("CreationTimeStamp", NowDateTimeText());
        st.Execute();
        // m_lockErrorNumber is what AcquireCaseLock, TryAcquireCaseLock and LockCase read after a
        // false return.
        m_lockErrorNumber = 0;
        return true;
    } catch (const EDatabaseError &e) {
        m_lockErrorNumber = e.ErrorNumber();
        // Only an existing row is a lock held by someone; a read-only case is
        // told as such by LockCase, and any other failure (a full disk) is the
        // caller's error, not a holder.
        if (e.ErrorNumber() == engine_error::DuplicateKey || e.ErrorNumber() == engine_error::ReadOnly ||
            e.ErrorNumber() == engine_error::ReadOnly2)
            return false;
        throw;
    }
}

// With no row, all fields stay empty; callers take an empty AppInstanceID to mean no holder.
TCaseLockData TDataModule_Lintara::ReadCaseLock()
{
    TCaseLockData d;
    TStatement st(m_conn, "Select AppInstanceID, ComputerName, LockDescription, CreationTimeStamp\nFrom CaseLock\n"
                          "Where CaseLockID = :CaseLockID");
    st.Bind("CaseLockID", 1);
    if (st.Step()) {
        d.AppInstanceID = st.Text(0);
        d.ComputerName = st.Text(1);
        d.LockDescription = st.Text(2);
        d.CreationTimeStamp = st.Text(3);
    }
    return d;
}

void TDataModule_Lintara::DeleteCaseLock()
{
    TStatement st(m_conn, "Delete From CaseLock\nWhere CaseLockID = :CaseLockID");
    st.Bind("CaseLockID", 1);
    st.Execute();
}

// With LockWaitSeconds 0 the deadline is now, so only one try is made; otherwise a duplicate key
// is retried every 200 ms until the deadline.
bool TDataModule_Lintara::AcquireCaseLock(TCaseLockKind kind)
{
    // With a wait (the command line's --wait), a live holder is waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(LockWaitSeconds());
    for (;;) {
        if (TryAcquireCaseLock(kind))
            return true;
        // Only a held lock is worth waiting for; a read-only case or any other error returns at
        // once.
        if (m_lockErrorNumber != engine_error::DuplicateKey || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

bool TDataModule_Lintara::TryAcquireCaseLock(TCaseLockKind kind)
{
    if (InsertCaseLock(kind))
        return true;
    // A read-only case cannot take the lock whoever holds it, so no holder is read.
    if (m_lockErrorNumber == engine_error::ReadOnly || m_lockErrorNumber == engine_error::ReadOnly2)
        return false;
    TCaseLockData lock = ReadCaseLock();
    // The stale row is removed only if it still names the same holder, so a live user who took
    // over meanwhile keeps theirs.
    if (IsCaseLockStale(lock))
        DeleteStaleCaseLock(lock);
    // A holder that finished between our attempt and our look leaves no row to
    // name: try once more rather than show a message with blanks.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (InsertCaseLock(kind))
            return true;
        if (m_lockErrorNumber != engine_error::DuplicateKey)
            return false;
        if (!ReadCaseLock().AppInstanceID.empty())
            break;
    }
    return false;
}

// Takes the lock or tells the user why not; a false return has already been shown.
bool TDataModule_Lintara::LockCase(TCaseLockKind kind)
{
    if (AcquireCaseLock(kind))
        return true;
    if (m_lockErrorNumber == engine_error::ReadOnly || m_lockErrorNumber == engine_error::ReadOnly2) {
        try {
            // When the connection reports a lock problem of its own, that message is shown instead
            // of the generic read-only one.
            m_conn.CheckLockIntact();
        } catch (const EDatabaseError &e) {
            WarningBox(e.what());
            return false;
        }
        WarningBox(FormatStr(kReadOnlyMessage, m_lockErrorNumber));
        return false;
    }
    TCaseLockData lock = ReadCaseLock();
    // Reads the current holder only for the message.
    WarningBox(FormatStr(kLockedMessage, lock.LockDescription.c_str(), lock.ComputerName.c_str()));
    return false;
}

void TDataModule_Lintara::DeleteStaleCaseLock(const TCaseLockData &lock)
{
    // Only the row judged stale: another user may have taken it over meanwhile,
    // and deleting theirs would let two long changes run at once.
    TStatement st(m_conn, "Delete From CaseLock\nWhere CaseLockID = :CaseLockID And AppInstanceID = :AppInstanceID");
    st.Bind("CaseLockID", 1);
    st.Bind("AppInstanceID", lock.AppInstanceID);
    st.Execute();
}

// A holder counts as alive only while evidence says so; with no evidence the lock is judged stale
// and may be deleted.
bool TDataModule_Lintara::IsCaseLockStale(const TCaseLockData &lock) const
{
    // A lock row left by this same run is always stale to it, for example after a failure that
    // skipped UnlockCase.
    if (lock.AppInstanceID == AppInstanceID())
        return true; // left behind by this same run
    // A holder is alive exactly while its roster slot is locked, whatever its OS
    // user, environment or computer. The slot of a crashed holder keeps its record
    // until a new user needs the room.
    bool found = false;
    for (const auto &slot : TCaseFileLock::ReadRoster(m_caseFileName)) {
        if (slot.InstanceID != lock.AppInstanceID)
            continue;
        // A roster slot that is still connected means a live holder; slots that are not connected
        // only mark it found.
        if (slot.Connected)
            return false;
        found = true;
    }
    if (found)
        return true;
    // The lock file no longer names the holder: ask the questions that do not need it.
    if (SameTextAscii(lock.ComputerName, ComputerName()))
        return !IsCaseOpenInOtherInstance();
    return !IsComputerConnected(lock.ComputerName);
}

void TDataModule_Lintara::UnlockCase(TCaseLockKind kind)
{
    // Transcript changes bump both counters and index changes only the word list, before the lock
    // row goes, so other users who see the lock free also see the change.
    switch (kind) {
    case TCaseLockKind::lkImportTranscripts:
    case TCaseLockKind::lkDeleteTranscripts:
    case TCaseLockKind::lkSynchronize:
        IncrementChangeCounters({.WordList = true, .Transcripts = true});
        break;
    case TCaseLockKind::lkRebuildWordIndex:
    case TCaseLockKind::lkDeleteWordIndex:
        IncrementChangeCounters({.WordList = true});
        break;
    }
    DeleteCaseLock();
    NotifyTaskPanes(UM_CASEUPDATED);
}

TCaseLockGuard::~TCaseLockGuard() noexcept(false)
{
    if (!m_locked)
        return;
    // During unwinding a second exception would call std::terminate, so unlock errors are
    // swallowed and the original error goes on.
    if (std::uncaught_exceptions() > 0) {
        // The work failed: its error is the one the caller hears of.
        try {
            m_dm.UnlockCase(m_kind);
        } catch (...) {
        }
        return;
    }
    // Outside unwinding, noexcept(false) lets an unlock failure reach the caller.
    m_dm.UnlockCase(m_kind);
}

void TDataModule_Lintara::IncrementChangeCounters(TChangeCounters counters)
{
    // One statement bumps both counters when both are asked for.
    if (counters.WordList && counters.Transcripts)
        ExecSQLFmt("UPDATE CaseData SET TranscriptCtr = TranscriptCtr+1, WordListCtr = WordListCtr+1 WHERE CaseID=%d",
                   m_caseID);
    else if (counters.WordList)
        ExecSQLFmt("UPDATE CaseData SET WordListCtr = WordListCtr+1 WHERE CaseID=%d", m_caseID);
    else if (counters.Transcripts)
        ExecSQLFmt("UPDATE CaseData SET TranscriptCtr = TranscriptCtr+1 WHERE CaseID=%d", m_caseID);
    // This instance does not reload for its own change.
    if (counters.WordList)
        m_wordList->StoreCounter();
    if (counters.Transcripts)
        m_transcriptList->StoreCounter();
}

void TDataModule_Lintara::DeleteOwnCaseLocks()
{
    // Errors are ignored because CloseCase calls this from the destructor too; every row of this
    // instance goes, whatever its kind.
    if (!IsCaseOpen())
        return;
    try {
        TStatement st(m_conn, "Delete From CaseLock\nWhere AppInstanceID = :AppInstanceID");
        st.Bind("AppInstanceID", AppInstanceID());
        st.Execute();
    } catch (...) {
    }
}

std::vector<TUserRosterData> TDataModule_Lintara::GetUserRoster() const
{
    return m_conn.UserRoster();
}

int TDataModule_Lintara::GetConnectedUserCount() const
{
    int n = 0;
    // Counts only entries that are connected at the moment.
    for (const auto &u : GetUserRoster())
        if (u.Connected)
            ++n;
    return n;
}

bool TDataModule_Lintara::IsComputerConnected(const std::string &computerName) const
{
    // Computer names are compared ASCII case-insensitively, as in IsCaseLockStale.
    for (const auto &u : GetUserRoster())
        if (u.Connected && SameTextAscii(u.ComputerName, computerName))
            return true;
    return false;
}

bool TDataModule_Lintara::IsCaseOpenInOtherInstance() const
{
    return TInstanceChannel::AskOthers(m_caseID, GetShortCaseFileName());
}

// Answers another instance's question: kCaseOpenAnswer only when both the trimmed file name (ASCII
// case-insensitive) and the case ID match; 0 otherwise.
int TDataModule_Lintara::AnswerCaseOpenQuery(int caseID, const std::string &shortFileName) const
{
    if (!IsCaseOpen())
        return 0;
    if (SameTextAscii(Trim(shortFileName), GetShortCaseFileName()) && caseID == m_caseID)
        return kCaseOpenAnswer;
    return 0;
}

bool TDataModule_Lintara::SynchronizeCase(const std::string &fileName)
{
    // Returns false when no synchronizer is registered or when the lock cannot be taken; the guard
    // unlocks on every path out.
    if (!g_synchronizer)
        return false;
    TCaseLockGuard guard(*this, TCaseLockKind::lkSynchronize);
    if (!guard.Locked())
        return false;
    bool result = g_synchronizer(*this, fileName);
    // Lists are reloaded only after a synchronise that reports success.
    if (result)
        ReloadLists();
    return result;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TcvQuery> TDataModule_Lintara::NewQuery()
{
    // The caller owns the query, which shares this module's connection and must not outlive it.
    return std::make_unique<TcvQuery>(m_conn);
}

std::unique_ptr<TcvQuery> TDataModule_Lintara::NewReadOnlyQuery()
{
    auto q = std::make_unique<TcvQuery>(m_conn);
    q->ReadOnly = true;
    return q;
}

void TDataModule_Lintara::ExecSQL(const std::string &sql)
{
    TStatement st(m_conn, sql);
    st.Execute();
}

// The arguments are formatted into the SQL text, not bound, so only numbers or text already fit
// for SQL belong here.
void TDataModule_Lintara::ExecSQLFmt(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string sql = FormatStrV(fmt, args);
    va_end(args);
    ExecSQL(sql);
}

// Returns the first column of the first row; no row throws rather than return 0.
int TDataModule_Lintara::SelectInteger(const std::string &sql)
{
    TStatement st(m_conn, sql);
    if (!st.Step())
        throw EDatabaseError("The query returned no rows.", engine_error::Other);
    return st.Int(0);
}

int TDataModule_Lintara::NewRandomID()
{
    return ::lintara::NewRandomID();
}

// An abort passes through untouched; any other error is shown, and false tells the caller that the
// lists may be stale.
bool TDataModule_Lintara::ReloadLists()
{
    try {
        m_wordList->Clear();
        m_transcriptList->Load();
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        ErrorBox(e.what());
        return false;
    }
}

// ---------------------------------------------------------------------------
// Transcript and highlight records.

bool TDataModule_Lintara::LoadTranscript(TTranscriptData &data)
{
    // The cache is tried first; only a miss reads the database.
    if (m_transcriptCache->Load(data))
        return true;
    TStatement st(m_conn, "Select TranscriptID, Name From Transcript\nWhere TranscriptID = :TranscriptID");
    st.Bind("TranscriptID", data.TranscriptID());
    // A missing row means the transcript was deleted; the lists are reloaded only when the
    // transcript list reports it needs a refresh.
    if (!st.Step()) {
        if (m_transcriptList->NeedsRefresh())
            ReloadLists();
        return false;
    }
    data.SetName(st.Text(1));
    // The read is ended before the line query starts.
    st.Reset();
    ReadTranscriptLines(data);
    // Only transcripts with lines are cached, so an empty result is read again next time.
    if (data.LineCount() > 0)
        m_transcriptCache->Add(data);
    return true;
}

void TDataModule_Lintara::ReadTranscriptLines(TTranscriptData &data)
{
    // A viewer showing these lines reloads once, with the page table complete.
    TListUpdate update(data.Lines);
    data.Clear();
    TStatement st(m_conn, "Select PageNum, LineNumText, LineText\nFrom TranscriptLine\n"
                          "Where TranscriptID = :TranscriptID\nOrder By LineIndex");
    st.Bind("TranscriptID", data.TranscriptID());
    int index = -1;
    int page = 0;
    bool first = true;
    while (st.Step()) {
        int pageNum = st.Int(0);
        if (!first && pageNum != page)
            data.AddPage(index, page);
        first = false;
        page = pageNum;
        data.AddLine(st.Text(2), st.Text(1));
        ++index;
    }
    // No rows mean no pages at all.
    if (!first)
        data.AddPage(index, page);
}

// Lines go 16 to a statement and any remainder one at a time: 35 lines make two statements of 16,
// then three single rows.
void TDataModule_Lintara::WriteTranscriptLines(TTranscriptData &data, IStatusForm *status, TBatchTransaction *batch)
{
    int count = data.LineCount();
    if (status) {
        status->SetMax(count);
        status->SetPosition(0);
    }
    // Several lines per statement: stepping the engine once per line is a good
    // part of an import.
    constexpr int kLinesPerInsert = 16;
    // Builds a VALUES list of rows groups of six placeholders, in the column order bound below.
    auto insertSql = [](int rows) {
        std::string sql = "Insert Into TranscriptLine\n(TranscriptID, LineIndex, PageNum, LineNum, LineNumText, "
                          "LineText)\nValues ";
        for (int r = 0; r < rows; ++r)
            sql += r == 0 ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
        return sql;
    };
    TStatement insertMany(m_conn, insertSql(kLinesPerInsert));
    TStatement insertOne(m_conn, insertSql(1));
    std::vector<int> pageNums = data.PageNumbersOfLines();
    // Outside any transaction the lines still go in batches: one transaction
    // per row would take hours on a large transcript.
    std::unique_ptr<TBatchTransaction> own;
    // A batch is made here only when the caller passed none and no transaction is open; an open
    // transaction already groups the rows.
    if (!batch && !m_conn.InTransaction()) {
        own = std::make_unique<TBatchTransaction>(m_conn);
        batch = own.get();
    }
    long long firstLineID = 0;
    long long previousLast = 0;
    for (int i = 0; i < count;) {
        const int rows = count - i >= kLinesPerInsert ? kLinesPerInsert : 1;
        TStatement &st = rows == kLinesPerInsert ? insertMany : insertOne;
        for (int r = 0; r < rows; ++r) {
            const int line = i + r;
            // Placeholders are numbered from 1 and each row takes six, so row r starts at r*6+1.
            const int p = r * 6;
            st.BindInt64(p + 1, data.TranscriptID());
            st.BindInt64(p + 2, line);
            st.BindInt64(p + 3, pageNums[static_cast<size_t>(line)]);
            st.BindInt64(p + 4, data.LineNumOf(line));
            st.BindText(p + 5, data.LineNumText(line));
            st.BindText(p + 6, data.LineText(line));
        }
        // Each statement runs inside the batch's current transaction, and Written then tells it
        // how many rows went in.
        if (batch)
            batch->Begin();
        st.Execute();
        // The rows of one statement get consecutive ids; a run broken between
        // statements (another user's lines between two batches) is looked up.
        const long long last = m_conn.LastInsertRowId();
        // Rows of one statement get consecutive row IDs: with 40 lines, a first last ID of 116
        // gives firstLineID 101, and each later statement must end exactly rows past the previous
        // one or firstLineID becomes 0.
        if (i == 0)
            firstLineID = last - rows + 1;
        else if (last - rows != previousLast)
            firstLineID = 0;
        previousLast = last;
        if (batch)
            batch->Written(rows);
        i += rows;
        if (status)
            status->StepBy(rows);
    }
    std::vector<int> lineNums(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        lineNums[static_cast<size_t>(i)] = data.LineNumOf(i);
    if (batch)
        batch->Begin();
    // The line map gets each line's page and line number, along with firstLineID or 0 when the IDs
    // were not one run.
    WriteLineMap(m_conn, data.TranscriptID(), pageNums, lineNums, firstLineID);
    if (batch)
        batch->Written();
    // Only a batch made here is committed here; a caller's batch is left to the caller.
    if (own)
        own->Commit();
}

void TDataModule_Lintara::InsertTranscript(TTranscriptData &data, IStatusForm *status)
{
    // Page numbers are checked before anything is written, and debug builds assert that the
    // transcript can be stored.
    data.CheckPageNumbers();
    assert(IsStorableTranscript(data));
    // Lines go in short transactions, so that other users get in between them
    // (one per row would take hours on a large import, one for the whole
    // transcript would lock others out for as long). The transcript carries
    // the incomplete signature until the transaction of its last line.
    try {
        // The lines name the transcript row written first, under the case lock:
        // their key checks cannot fail. On again before the clean-up below,
        // whose cascade removes the lines.
        TForeignKeysOff keyChecksOff(m_conn);
        TBatchTransaction batch(m_conn);
        batch.Begin();
        TStatement st(
            m_conn, "Insert Into Transcript (TranscriptID, Name, Signature) Values (:TranscriptID, :Name, :Signature)");
        st.Bind("TranscriptID", data.TranscriptID());
        // ID 0 is excluded, so every existing transcript's name counts as taken.
        st.Bind("Name", MakeUniqueTranscriptName(data.Name(), 0));
        st.Bind("Signature", kIncompleteSignature);
        st.Execute();
        batch.Written();
        WriteTranscriptLines(data, status, &batch);
        batch.Begin();
        // The real signature replaces the incomplete one in the same transaction as the last
        // commit, so a transcript without the incomplete signature is always whole.
        TStatement done(m_conn, "Update Transcript Set Signature = :Signature Where TranscriptID = :TranscriptID");
        done.Bind("Signature", data.Signature());
        done.Bind("TranscriptID", data.TranscriptID());
        done.Execute();
        batch.Commit();
    } catch (...) {
        // What was committed goes now; when that fails too (a full disk), the next open removes it.
        try {
            // Only a row still marked incomplete is deleted, so a transcript that finished is
            // never removed here.
            TStatement del(m_conn,
                           "Delete From Transcript Where TranscriptID = :TranscriptID And Signature = :Signature");
            del.Bind("TranscriptID", data.TranscriptID());
            del.Bind("Signature", kIncompleteSignature);
            del.Execute();
        } catch (...) {
        }
        throw;
    }
}

void TDataModule_Lintara::UpdateTranscriptRecord(TTranscriptData &data, IStatusForm *status)
{
    data.CheckPageNumbers();
    assert(IsStorableTranscript(data));
    TStatement st(m_conn,
                  "Update Transcript Set Name = :Name, Signature = :Signature Where TranscriptID =:TranscriptID");
    // The transcript's own ID is excluded, so it can keep its current name.
    st.Bind("Name", MakeUniqueTranscriptName(data.Name(), data.TranscriptID()));
    st.Bind("Signature", data.Signature());
    st.Bind("TranscriptID", data.TranscriptID());
    st.Execute();
    // Without a batch argument, WriteTranscriptLines makes its own batch when no transaction is
    // open.
    WriteTranscriptLines(data, status);
}

void TDataModule_Lintara::DeleteTranscript(int transcriptID)
{
    TWaitCursor wait;
    TCaseLockGuard guard(*this, TCaseLockKind::lkDeleteTranscripts);
    if (!guard.Locked())
        return;
    {
        // The tombstone and the delete go together: a tombstone of a transcript
        // that is still there would delete it from a replica at the next synch.
        TTransaction tr(m_conn);
        try {
            TStatement tomb(m_conn, "Insert Into TranscriptDeleted\nSelect TranscriptID, Signature From Transcript\n"
                                    "Where TranscriptID = :TranscriptID");
            tomb.Bind("TranscriptID", transcriptID);
            tomb.Execute();
        } catch (const EDatabaseError &) {
            // Deleted twice (two users): the tombstone is already there.
        }
        TStatement del(m_conn, "Delete From Transcript\nWhere TranscriptID = :TranscriptID");
        del.Bind("TranscriptID", transcriptID);
        del.Execute();
        tr.Commit();
    }
    // The cache is updated only after commit; orphan words are removed when the service is
    // registered.
    RemoveFromTranscriptCache(transcriptID);
    if (g_indexServices.DeleteOrphanWords)
        g_indexServices.DeleteOrphanWords(*this);
    ReloadLists();
}

// Appends " (2)", " (3)" and so on until no other transcript has the name; "Smith" already taken
// becomes "Smith (2)".
std::string TDataModule_Lintara::MakeUniqueTranscriptName(const std::string &name, int excludedID)
{
    TStatement st(m_conn,
                  "Select Count(*) as CNT From Transcript\nWhere Name = :Name and TranscriptID <> :TranscriptID");
    auto taken = [&](const std::string &candidate) {
        // The statement is reset before binding and after stepping, so it holds no read between
        // candidates.
        st.Reset();
        st.Bind("Name", candidate);
        st.Bind("TranscriptID", excludedID);
        bool used = st.Step() && st.Int(0) != 0;
        st.Reset();
        return used;
    };
    std::string candidate = name;
    for (int n = 2; taken(candidate); ++n) {
        std::string suffix = " (" + std::to_string(n) + ")";
        // The base is cut with Utf8Mid to 255 minus the suffix length, so it never ends in a
        // broken character.
        candidate = std::string(Utf8Mid(name, 0, 255 - suffix.size())) + suffix;
    }
    return candidate;
}

bool TDataModule_Lintara::RenameTranscript(int transcriptID, const std::string &name)
{
    try {
        TStatement st(m_conn, "Update Transcript\nSet Name = :Name\nWhere TranscriptID = :TranscriptID");
        st.Bind("Name", name);
        st.Bind("TranscriptID", transcriptID);
        st.Execute();
    } catch (const EDatabaseError &) {
        return false;
    }
    RemoveFromTranscriptCache(transcriptID);
    ReloadLists();
    // The counter is bumped only after a successful rename, telling other instances to reload.
    IncrementChangeCounters({.Transcripts = true});
    NotifyTaskPanes(UM_CASEUPDATED);
    return true;
}

bool TDataModule_Lintara::CheckTranscriptExists(int transcriptID)
{
    TStatement st(m_conn, "Select TranscriptID From Transcript Where TranscriptID = :TranscriptID");
    st.Bind("TranscriptID", transcriptID);
    if (st.Step())
        return true;
    // A missing transcript is reported, dropped from the cache, and the lists are reloaded.
    WarningBox("The transcript you have selected has been deleted by another user.  This operation cannot continue.  "
               "The transcript list will now be reloaded.");
    RemoveFromTranscriptCache(transcriptID);
    ReloadLists();
    return false;
}

bool TDataModule_Lintara::IsTranscriptIDFree(int transcriptID)
{
    // The ID is formatted into the SQL; true when no transcript uses it.
    return SelectInteger(FormatStr("Select Count(*) From Transcript Where TranscriptID = %d", transcriptID)) == 0;
}

bool TDataModule_Lintara::TranscriptHasHighlights(int transcriptID)
{
    TStatement st(m_conn, "Select Count(*) as CNT From Highlight Where TranscriptID = :TranscriptID");
    st.Bind("TranscriptID", transcriptID);
    return st.Step() && st.Int(0) > 0;
}

// Pairs of name and ID, ordered by ID.
std::vector<std::pair<std::string, int>> TDataModule_Lintara::FindTranscriptsBySignature(const std::string &signature)
{
    std::vector<std::pair<std::string, int>> found;
    TStatement st(m_conn,
                  "Select TranscriptID, Name\nFrom Transcript\nWhere Signature = :Signature\nOrder By TranscriptID");
    st.Bind("Signature", signature);
    while (st.Step())
        found.emplace_back(st.Text(1), st.Int(0));
    return found;
}

// Each pair holds column 1 as text and column 0 as an integer: signature first, then ID.
static std::vector<std::pair<std::string, int>> ReadSignatures(TDatabase &db, const char *sql)
{
    std::vector<std::pair<std::string, int>> list;
    TStatement st(db, sql);
    while (st.Step())
        list.emplace_back(st.Text(1), st.Int(0));
    return list;
}

std::vector<std::pair<std::string, int>> TDataModule_Lintara::GetTranscriptSignatures()
{
    return ReadSignatures(m_conn, "Select TranscriptID, Signature From Transcript");
}

std::vector<std::pair<std::string, int>> TDataModule_Lintara::GetDeletedTranscriptSignatures()
{
    return ReadSignatures(m_conn, "Select TranscriptID, Signature From TranscriptDeleted");
}

int TDataModule_Lintara::AddHighlight(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd)
{
    // The ID is random and is returned to the caller; a clash fails the insert on the key.
    int id = NewRandomID();
    TStatement st(m_conn, "Insert Into Highlight\n(HighlightID, TranscriptID, PageStart, LineStart, PageEnd, \n"
                          "LineEnd, CreationTimeStamp) VALUES\n(:HighlightID, :TranscriptID, :PageStart, :LineStart, "
                          ":PageEnd, \n:LineEnd, :CreationTimeStamp)");
    st.Bind("HighlightID", id);
    st.Bind("TranscriptID", transcriptID);
    st.Bind("PageStart", pageStart);
    st.Bind("LineStart", lineStart);
    st.Bind("PageEnd", pageEnd);
    st.Bind("LineEnd", lineEnd);
    st.Bind("CreationTimeStamp", NowDateTimeText());
    st.Execute();
    return id;
}

int TDataModule_Lintara::AddPendingHighlight(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd,
                                             const std::string &factStore)
{
    // A transaction is opened only when none is, so both rows commit together; inside a caller's
    // transaction, that one decides.
    std::optional<TTransaction> tr;
    if (!m_conn.InTransaction())
        tr.emplace(m_conn);
    const int id = AddHighlight(transcriptID, pageStart, lineStart, pageEnd, lineEnd);
    // The pending row names the sender, so AbandonedHighlights can later judge whether its sender
    // is gone.
    TStatement st(m_conn, "Insert Into HighlightPending (HighlightID, AppInstanceID, ComputerName, FactStore) "
                          "Values (:HighlightID, :AppInstanceID, :ComputerName, :FactStore)");
    st.Bind("HighlightID", id);
    st.Bind("AppInstanceID", AppInstanceID());
    st.Bind("ComputerName", ComputerName());
    st.Bind("FactStore", factStore);
    st.Execute();
    if (tr)
        tr->Commit();
    return id;
}

void TDataModule_Lintara::SettleHighlight(int highlightID)
{
    // Removing the pending row marks the highlight's send as finished.
    TStatement st(m_conn, "Delete From HighlightPending Where HighlightID = :HighlightID");
    st.Bind("HighlightID", highlightID);
    st.Execute();
}

std::vector<int> TDataModule_Lintara::AbandonedHighlights(const std::string &factStore)
{
    std::vector<int> ids;
    TStatement st(m_conn, "Select HighlightID, AppInstanceID, ComputerName From HighlightPending "
                          "Where FactStore = :FactStore Order By HighlightID");
    st.Bind("FactStore", factStore);
    while (st.Step()) {
        TCaseLockData sender;
        sender.AppInstanceID = st.Text(1);
        sender.ComputerName = st.Text(2);
        // This same run sends one passage at a time: its own note is from a send that failed midway.
        if (IsCaseLockStale(sender))
            ids.push_back(st.Int(0));
    }
    return ids;
}

void TDataModule_Lintara::MoveHighlights(const std::vector<TFactHighlight> &highlights)
{
    // One prepared statement serves every highlight; each Bind replaces the previous values.
    TStatement st(m_conn, "Update Highlight Set PageStart = :PageStart, LineStart = :LineStart, PageEnd = :PageEnd, "
                          "LineEnd = :LineEnd Where HighlightID = :HighlightID");
    for (const TFactHighlight &h : highlights) {
        st.Bind("PageStart", h.PageStart);
        st.Bind("LineStart", h.LineStart);
        st.Bind("PageEnd", h.PageEnd);
        st.Bind("LineEnd", h.LineEnd);
        st.Bind("HighlightID", h.HighlightID);
        st.Execute();
    }
}

void TDataModule_Lintara::MarkHighlightsTextLost(const std::vector<int> &lost, const std::vector<int> &found)
{
    // The cascade takes a mark away with its highlight.
    TStatement mark(m_conn, "Insert Or Ignore Into HighlightTextLost (HighlightID) Values (:HighlightID)");
    for (int id : lost) {
        mark.Bind("HighlightID", id);
        mark.Execute();
    }
    TStatement clear(m_conn, "Delete From HighlightTextLost Where HighlightID = :HighlightID");
    for (int id : found) {
        clear.Bind("HighlightID", id);
        clear.Execute();
    }
}

void TDataModule_Lintara::DeleteHighlight(int highlightID)
{
    // The tombstone and the delete go together (see DeleteTranscript).
    std::optional<TTransaction> tr;
    if (!m_conn.InTransaction())
        tr.emplace(m_conn);
    try {
        TStatement tomb(m_conn, "Insert Into HighlightDeleted Select HighlightID, TranscriptID\n"
                                "From Highlight Where HighlightID = :HighlightID");
        tomb.Bind("HighlightID", highlightID);
        tomb.Execute();
    } catch (const EDatabaseError &) {
        // A tombstone that is already there is fine.
    }
    TStatement st(m_conn, "Delete From Highlight\nWhere HighlightID = :HighlightID");
    st.Bind("HighlightID", highlightID);
    st.Execute();
    if (tr)
        tr->Commit();
}

void TDataModule_Lintara::DeleteTranscriptHighlights(int transcriptID)
{
    std::optional<TTransaction> tr;
    if (!m_conn.InTransaction())
        tr.emplace(m_conn);
    try {
        // The tombstones of every highlight of the transcript are written before they are deleted.
        TStatement tomb(m_conn, "Insert Into HighlightDeleted Select HighlightID, TranscriptID\n"
                                "From Highlight Where TranscriptID = :TranscriptID");
        tomb.Bind("TranscriptID", transcriptID);
        tomb.Execute();
    } catch (const EDatabaseError &) {
    }
    TStatement st(m_conn, "Delete From Highlight\nWhere TranscriptID = :TranscriptID");
    st.Bind("TranscriptID", transcriptID);
    st.Execute();
    if (tr)
        tr->Commit();
}

std::vector<TFactHighlight> TDataModule_Lintara::ReadHighlights(int transcriptID)
{
    std::vector<TFactHighlight> list;
    // Column 7 is 1 when a text-lost mark exists for the highlight and 0 otherwise.
    TStatement st(m_conn,
                  "Select HighlightID, TranscriptID, PageStart, LineStart, PageEnd, LineEnd, CreationTimeStamp, "
                  "Exists (Select 1 From HighlightTextLost L Where L.HighlightID = H.HighlightID)\n"
                  "From Highlight H\nWhere TranscriptID = :TranscriptID");
    st.Bind("TranscriptID", transcriptID);
    while (st.Step()) {
        TFactHighlight h;
        h.HighlightID = st.Int(0);
        h.TranscriptID = st.Int(1);
        h.PageStart = st.Int(2);
        h.LineStart = st.Int(3);
        h.PageEnd = st.Int(4);
        h.LineEnd = st.Int(5);
        h.CreationTimeStamp = st.Text(6);
        h.TextLost = st.Int(7) != 0;
        list.push_back(h);
    }
    return list;
}

void TDataModule_Lintara::LoadHighlights(int transcriptID, const std::function<void(TFactHighlight &)> &setLineIndexes)
{
    // The callback sets each highlight's line indexes; without one, the indexes stay as
    // ReadHighlights left them.
    m_highlightList.clear();
    m_highlightedLines.clear();
    m_highlightList = ReadHighlights(transcriptID);
    for (auto &h : m_highlightList)
        if (setLineIndexes)
            setLineIndexes(h);
    for (const auto &h : m_highlightList)
        for (int i = h.FirstLineIndex; i <= h.LastLineIndex; ++i)
            m_highlightedLines.insert(i);
}

bool TDataModule_Lintara::IsLineHighlighted(int lineIndex) const
{
    return m_highlightedLines.count(lineIndex) != 0;
}

static std::vector<int> ReadIDs(TDatabase &db, const char *sql, int transcriptID)
{
    std::vector<int> ids;
    TStatement st(db, sql);
    st.Bind("TranscriptID", transcriptID);
    while (st.Step())
        ids.push_back(st.Int(0));
    return ids;
}

std::vector<int> TDataModule_Lintara::GetHighlightIDs(int transcriptID)
{
    return ReadIDs(m_conn, "Select HighlightID From Highlight Where TranscriptID = :TranscriptID", transcriptID);
}

std::vector<int> TDataModule_Lintara::GetDeletedHighlightIDs(int transcriptID)
{
    return ReadIDs(m_conn, "Select HighlightID From HighlightDeleted Where TranscriptID = :TranscriptID", transcriptID);
}

int TDataModule_Lintara::OnWordSearchGetHitCount(int wordID)
{
    // Every occurrence has its line (the keys cascade), so the postings alone give
    // the count; joining each one to its line cost 10 s for a 2-million-line word list.
    if (!m_queryWordHitCount)
        PrepareQueries();
    // The prepared statement is reset before binding and after stepping, so it holds no read lock
    // between calls.
    TStatement &st = *m_queryWordHitCount;
    st.Reset();
    st.Bind("WordID", wordID);
    int n = st.Step() ? st.Int(0) : 0;
    st.Reset();
    return n;
}

std::vector<TWordHitTranscript> TDataModule_Lintara::OnWordSearchGetHits(int wordID)
{
    // The postings alone, in key order; their lines' addresses come from the
    // line map, so no line row is read for a transcript on the map.
    struct THit {
        int WordPos;
        THitItem Item;
    };
    // One read transaction keeps the postings and the line map consistent with each other.
    TReadTransaction read(m_conn);
    TLineMap map(m_conn);
    std::map<int, std::vector<THit>> byTranscript;
    {
        TStatement st(m_conn, "SELECT TranscriptLineID, WordPos, LinePos FROM WordIndex WHERE WordID = :WordID");
        st.Bind("WordID", wordID);
        TLineAddress a;
        int last = 0;
        std::vector<THit> *hits = nullptr;
        while (st.Step()) {
            // A line ID the map cannot locate is skipped.
            if (!map.Locate(st.Int64(0), a))
                continue;
            // Consecutive postings of one transcript reuse the vector pointer; std::map keeps
            // element addresses stable as entries are added.
            if (!hits || a.TranscriptID != last) {
                last = a.TranscriptID;
                hits = &byTranscript[last];
            }
            hits->push_back({st.Int(1), {a.LineNum, a.LineIndex, a.PageNum, st.Int(2)}});
        }
    }
    std::vector<TWordHitTranscript> result;
    for (auto &[transcriptID, hits] : byTranscript) {
        // Results follow transcript ID order, from the map, and leave out transcripts not in the
        // current list.
        const TDBItemData *t = m_transcriptList->FindByID(transcriptID);
        if (!t)
            continue;
        auto byPos = [](const THit &a, const THit &b) { return a.WordPos < b.WordPos; };
        // Hits are sorted by word position only when out of order; the stable sort keeps equal
        // positions in read order.
        if (!std::is_sorted(hits.begin(), hits.end(), byPos))
            std::stable_sort(hits.begin(), hits.end(), byPos);
        result.push_back({t, {}});
        std::vector<THitItem> &items = result.back().Hits;
        items.reserve(hits.size());
        for (const THit &h : hits)
            items.push_back(h.Item);
    }
    return result;
}

void TDataModule_Lintara::RemoveFromTranscriptCache(int transcriptID)
{
    m_transcriptCache->Remove(transcriptID);
}

std::string TDataModule_Lintara::OnWordHitHint(int transcriptID, int lineIndex)
{
    // Without a registered hint service the hint is empty.
    return g_searchServices.HitContextLines ? g_searchServices.HitContextLines(m_conn, transcriptID, lineIndex)
                                            : std::string();
}

void TDataModule_Lintara::TranscriptListChanged()
{
    // Task panes are told first, then the word list is cleared.
    NotifyTaskPanes(UM_TRANSCRIPTSCHANGED);
    m_wordList->Clear();
}

} // namespace lintara
