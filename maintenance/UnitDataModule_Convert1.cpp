/*
 * Converts a version-1 case file to the current format on a private temporary copy, then writes
 * the result to the chosen destination. Execute asks for confirmation and a destination. Run
 * copies the source, locks it, compacts and checks the copy, and connects the program's session to
 * it. It then calls CreateTables, ConvertTranscripts and OfferIndexing in that order before
 * compacting and checking again. Only then is the source renamed aside and the converted copy
 * written to the destination, where the session opens it. Step advances the status form and
 * notices a cancel; CleanUp removes the work file and closes the case unless the conversion
 * succeeded.
 */
#include "maintenance/UnitDataModule_Convert1.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StatusForm.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_CaseSchema.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace lintara {

namespace {

const char *kVersionLabel = "Lintara 1";
const char *kSupportContact = " at support@lintara.example";
const char *kIndexCancelQuestion =
    "Are you sure you want to cancel building the word index?\n\nThis will not cancel the case conversion.  You will "
    "be able to build the word index later.  You will not be able to perform advanced transcript searches if you do "
    "not build the word index.";
const char *kConvertCancelQuestion = "Are you sure you want to cancel the case conversion?";

// Splits at CR, LF or CRLF, keeping empty lines in the middle but not an empty last one:
// "a\r\nb\n\nc\n" gives a, b, an empty line and c.
std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The whole trimmed text as a number, else 0: " 12 " gives 12, while "12a", an empty text or a
// text stoll rejects give 0.
int NumberOr0(const std::string &text)
{
    std::string t = Trim(text);
    if (t.empty())
        return 0;
    try {
        size_t used = 0;
        long long v = std::stoll(t, &used);
        return used == t.size() ? static_cast<int>(v) : 0;
    } catch (...) {
        return 0;
    }
}

// The version-2 schema's statements that create the named table (with its
// keys) or view, in schema order.
std::vector<std::string> SchemaStatementsFor(const std::string &name)
{
    std::vector<std::string> out;
    // The name is upper-cased so that the trigger test below matches whatever the case of either
    // text.
    const std::string key = UpperCaseAscii(name);
    for (const TSchemaObject &o : TCaseSchema::Objects()) {
        const bool own = SameTextAscii(o.Name, name) || (o.Type == "index" && SameTextAscii(o.Table, name));
        // A trigger belongs to the table it keeps: the one it deletes from.
        const bool keeps =
            o.Type == "trigger" && UpperCaseAscii(o.SQL).find("DELETE FROM " + key + "\n") != std::string::npos;
        if (own || keeps)
            out.push_back(o.SQL);
    }
    return out;
}

// The path cut in the middle with an ellipsis to at most width characters
// (the core has no font metrics; 80 characters fill about 500 pixels).
std::string ShortenMiddle(const std::string &path, size_t width)
{
    if (path.size() <= width)
        return path;
    // For a 100-character path and width 80, keep is 77, so the first 38 and the last 39
    // characters surround the ellipsis, 80 in all.
    const size_t keep = width - 3;
    return path.substr(0, keep / 2) + "..." + path.substr(path.size() - (keep - keep / 2));
}

} // namespace

TDataModule_Convert1::TDataModule_Convert1(TDataModule_Lintara &session, std::string sourceFile, int caseID)
    : m_session(session), m_sourceFile(std::move(sourceFile)), m_caseID(caseID)
{}

TDataModule_Convert1::~TDataModule_Convert1()
{
    CleanUp();
}

// A successful conversion leaves the converted case open in the session; otherwise the case is
// closed. The lock goes and the work file is deleted in both cases, and a second call finds
// nothing left to do.
void TDataModule_Convert1::CleanUp()
{
    if (!m_success && m_session.IsCaseOpen())
        m_session.CloseCase();
    m_exclusive.reset();
    DeleteFileQuietly(m_workFile);
    m_workFile.clear();
}

// The base that ChangeFileExt gives, followed by the first of .001, .002 and onward that names no
// existing file.
std::string TDataModule_Convert1::RenamedName(const std::string &sourceFile)
{
    const std::string base = ChangeFileExt(sourceFile, "");
    for (int n = 1;; ++n) {
        std::string name = FormatStr("%s.%03d", base.c_str(), n);
        std::error_code ec;
        if (!fs::exists(name, ec))
            return name;
    }
}

// Each call advances the status form by one step; a cancel on the form ends the run here through
// Abort.
void TDataModule_Convert1::Step()
{
    m_status->Step();
    UI().ProcessMessages();
    if (m_status->Cancelled())
        Abort();
}

// EAbort passes through untouched; any other failure becomes ECaseConvertError carrying the
// engine's message and the statement, so the report shows which SQL failed.
void TDataModule_Convert1::ExecStatement(const std::string &sql)
{
    try {
        m_session.ExecSQL(sql);
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        throw ECaseConvertError(FormatStr("An SQL error occurred: %s\n\n%s", e.what(), sql.c_str()));
    }
}

// Loops until the user picks a name not in use or closes the dialog; a name without an extension
// gets .ln2. False means no destination, either from a cancel or from a dialog that could not be
// created.
bool TDataModule_Convert1::AskDestination()
{
    TFileDialogOptions o;
    o.Title = "Select the name and location of the converted case file";
    o.Filter = "Lintara Cases (*.ln2)|*.ln2|All Files (*.*)|*.*";
    o.DefaultExt = ".ln2";
    o.Save = true;
    o.FileName = FileTitle(m_sourceFile);
    o.InitialDir = ExtractFileDir(fs::absolute(m_sourceFile).string());
    for (;;) {
        std::vector<std::string> names;
        try {
            names = UI().PromptForFileName(o);
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &) {
            ErrorBox("Lintara cannot create this dialog box, your system resources are low.\n\nPlease close and "
                     "reopen Lintara to correct this condition.");
            return false;
        }
        if (names.empty())
            return false;
        std::string chosen = names.front();
        if (ExtractFileExt(chosen).empty())
            chosen += ".ln2";
        if (FileExists(chosen)) {
            ErrorBox(FormatStr("The case name, \"%s,\" you have entered has already been used.  \n\nPlease enter a "
                               "unique name for your new case. ",
                               ExtractFileName(chosen).c_str()));
            continue;
        }
        m_destFile = chosen;
        UI().ProcessMessages();
        return true;
    }
}

// The work file is compacted into a new temporary file, which then takes the work file's name; the
// template's one %s gets the failure's message. Clearing temp after the rename keeps the catch-all
// from deleting the new work file, while any earlier failure removes it.
void TDataModule_Convert1::CompactWorkFile(const char *messageTemplate)
{
    // Compacted into the empty private file made for it.
    std::string temp = GetTempFile("lnt");
    try {
        bool corrupt = false;
        try {
            corrupt = CompactInto(m_workFile, temp);
        } catch (const std::exception &e) {
            throw ECaseConvertError(FormatStr(messageTemplate, e.what()));
        }
        (void)corrupt; // the next step asks the copy for the marker
        if (ShouldFailStep("convert.compactrename") || !RenameFileStep("convert.compactrename", temp, m_workFile)) {
            throw ECaseConvertError("Error renaming file after compacting.");
        }
        temp.clear();
    } catch (...) {
        DeleteFileQuietly(temp);
        throw;
    }
}

// Kept separate so that each compaction reports its own message; the copy itself is asked for the
// corruption marker.
void TDataModule_Convert1::CheckCorruption(const std::string &message)
{
    if (ShouldFailStep("compact.corrupt") || IsCompactCorrupt(m_workFile))
        throw ECaseConvertError(message);
}

// The CaseData row records this case's ID and the program's version. The tables come first, then
// the highlights are rebuilt, then the two views are created.
void TDataModule_Convert1::CreateTables()
{
    m_status->SetStatusText("Creating CaseData Table");
    for (const auto &s : SchemaStatementsFor("CaseData"))
        ExecStatement(s);
    ExecStatement(FormatStr("Insert Into CaseData \n  (CaseID,  VersionMajor, VersionMinor, VersionBuild)\nValues\n  "
                            "(%d, %d, %d, %d)",
                            m_caseID, kVersionMajor, kVersionMinor, kVersionBuild));
    Step();
    for (const char *table : {"CaseLock", "TranscriptLine", "IgnoreList", "WordList", "WordIndex", "HighlightDeleted",
                              "TranscriptDeleted"}) {
        m_status->SetStatusText(std::string("Creating ") + table + " Table");
        for (const auto &s : SchemaStatementsFor(table))
            ExecStatement(s);
        Step();
    }
    ConvertHighlights();
    for (const char *view : {"TranscriptWordCount", "TranscriptWordPos"}) {
        m_status->SetStatusText(std::string("Creating ") + view + " View");
        for (const auto &s : SchemaStatementsFor(view))
            ExecStatement(s);
        Step();
    }
    // The tables version 2 has grown since (the line map, the notes of
    // highlights, the aliases), and the schema's version: the converted case
    // is a case of today.
    for (const auto &s : TCaseSchema::CompletingStatements(m_session.Connection()))
        ExecStatement(s);
}

// Moves the old highlights into HighlightTemp, replaces Highlight with the version-2 table and
// copies back only rows with no null position or timestamp. Both inserts copy by column position,
// so the old and the new table must hold the seven columns of HighlightTemp in this order.
void TDataModule_Convert1::ConvertHighlights()
{
    m_status->SetStatusText("Modifying Highlight Table");
    ExecStatement("Create Table HighlightTemp (\n  HighlightID Integer,\n  TranscriptID Integer,\n  PageStart "
                  "Integer,\n  LineStart Integer,\n  PageEnd Integer,\n  LineEnd Integer,\n  CreationTimeStamp "
                  "DateTime)");
    Step();
    ExecStatement("Insert Into HighlightTemp Select * From Highlight");
    Step();
    ExecStatement("Drop Table Highlight");
    Step();
    for (const auto &s : SchemaStatementsFor("Highlight"))
        ExecStatement(s);
    Step();
    ExecStatement("Delete From HighlightTemp \nWhere TranscriptID Is Null or PageStart Is Null or LineStart Is Null or "
                  "PageEnd Is Null or LineEnd Is Null or CreationTimeStamp is Null");
    Step();
    ExecStatement("Insert Into Highlight Select * From HighlightTemp");
    Step();
    ExecStatement("Drop Table HighlightTemp");
    Step();
}

void TDataModule_Convert1::ConvertTranscript(int transcriptID)
{
    TTranscriptData data;
    std::string dataBlob, linesBlob, pagesBlob;
    {
        TStatement st(m_session.Connection(),
                      "Select TranscriptID, Name, Data, Pages, Lines From Transcript Where TranscriptID = :ID");
        st.Bind("ID", transcriptID);
        // A transcript that is no longer found is skipped.
        if (!st.Step())
            return;
        data.SetTranscriptID(st.Int(0));
        data.SetName(st.Text(1));
        dataBlob = st.Text(2);
        pagesBlob = st.Text(3);
        linesBlob = st.Text(4);
    }
    m_status->SetPosition(0);
    m_status->SetStatusText("Processing Transcript " + data.Name());
    // Each line of the Data text is paired with the line of the Lines text at the same index; a
    // missing line number becomes empty.
    std::vector<std::string> texts = SplitLines(dataBlob);
    std::vector<std::string> numbers = SplitLines(linesBlob);
    for (size_t i = 0; i < texts.size(); ++i)
        data.AddLine(texts[i], i < numbers.size() ? numbers[i] : std::string());
    bool beyondLimit = false;
    // Each Pages entry reads page#last: "5#120" gives page 5 and last 120, and "7" gives page 7
    // and last 0. Any page above MaxPageNum has the whole transcript renumbered.
    for (const std::string &entry : SplitLines(pagesBlob)) {
        auto hash = entry.find('#');
        int page = NumberOr0(entry.substr(0, hash));
        int last = hash == std::string::npos ? 0 : NumberOr0(entry.substr(hash + 1));
        data.AddPage(last, page);
        beyondLimit = beyondLimit || page > TTranscriptData::MaxPageNum;
    }
    if (beyondLimit)
        data.RenumberPages();
    // The lines are written through the session, then the transcript's signature is stored in the
    // column that ConvertTranscripts added.
    m_session.WriteTranscriptLines(data, m_status.get());
    ExecStatement(FormatStr("Update Transcript Set Signature = \"%s\" Where TranscriptID = %d",
                            data.Signature().c_str(), data.TranscriptID()));
}

void TDataModule_Convert1::ConvertTranscripts()
{
    m_status->SetStatusText("Adding Signature to Transcript Table");
    // SQLite adds a NOT NULL column only with a default; every row gets its signature below.
    ExecStatement("Alter Table Transcript Add Signature VARCHAR(38) Not Null Default ''");
    ExecStatement("Create Index TR_SIGNATURE On Transcript(Signature)");
    Step();
    // The IDs are read in full and the statement closed before any transcript is converted,
    // because ConvertTranscript writes to the same table.
    std::vector<int> ids;
    {
        TStatement st(m_session.Connection(), "Select TranscriptID From Transcript Order By TranscriptID");
        while (st.Step())
            ids.push_back(st.Int(0));
    }
    // Failures other than a cancel or a conversion error are wrapped, so the report names
    // ECaseConvertError with the original message.
    for (int id : ids) {
        try {
            ConvertTranscript(id);
        } catch (const EAbort &) {
            throw;
        } catch (const ECaseConvertError &) {
            throw;
        } catch (const std::exception &e) {
            throw ECaseConvertError(e.what());
        }
        Step();
    }
    m_status->SetPosition(0);
    m_status->SetMax(5);
    m_status->SetStatusText("Dropping Case Table");
    // The Case table and the old columns are dropped only after every transcript has been read
    // from them.
    ExecStatement("Drop Table [Case]");
    Step();
    m_status->SetStatusText("Altering Transcripts Table");
    for (const char *column : {"Data", "Pages", "Lines"})
        ExecStatement(std::string("Alter Table Transcript Drop Column ") + column);
    Step();
    m_status->SetStatusText("Populating IgnoreList Table");
    LoadDefaultIgnoreWords(m_session);
    Step();
}

// Indexing is optional: a cancel during it is caught here without ending the conversion, and other
// failures are shown as a warning. The cancel flag is cleared before, so an earlier cancel does
// not stop the index, and after, so the next Step does not abort the conversion. An incomplete
// index is deleted, leaving the case with no index rather than a partial one.
void TDataModule_Convert1::OfferIndexing()
{
    if (!ConfirmYesNo("The case file has been converted for use in Lintara 2.\n\nWould you like to index the "
                      "transcripts now?\n\nNote:  The indexing of the transcripts may take some time to complete, "
                      "depending on the number of transcripts in this case.  If you choose not to index the "
                      "transcripts now, you can do it later."))
        return;
    auto *base = dynamic_cast<TStatusFormBase *>(m_status.get());
    if (base)
        base->ClearCancelled();
    m_status->SetCancelConfirmation(kIndexCancelQuestion);
    bool complete = false;
    try {
        CheckFailStep("convert.index");
        // Stands for the user's confirmed cancel in the middle of indexing.
        if (ShouldFailStep("convert.indexcancel"))
            Abort();
        RebuildWordIndex(m_session, *m_status);
        complete = true;
    } catch (const EAbort &) {
    } catch (const std::exception &e) {
        WarningBox(std::string("An error occurred while building the word index.  This case can be converted but you "
                               "will not be able to perform advanced searches within it.\n\nPlease write down the "
                               "following error message and contact our technical support team for further "
                               "assistance") +
                   kSupportContact + ".\n\nError:  " + e.what());
    }
    if (base)
        base->ClearCancelled();
    m_status->SetCancelConfirmation(kConvertCancelQuestion);
    if (!complete) {
        m_status->SetStatusText("Deleting word index");
        DeleteWordList(m_session);
    }
}

void TDataModule_Convert1::Run()
{
    m_status->SetMax(33);
    m_status->Show();

    m_status->SetStatusText("Making temporary copy of case file");
    m_workFile = GetTempFile("lnt");
    if (m_workFile.empty() || !CopyFileOver("convert.copy", m_sourceFile, m_workFile))
        throw ECaseConvertError("Error copying source case to the temp directory.");
    Step();

    m_status->SetStatusText("Locking case file to other users");
    // The source stays locked from here until just before it is renamed, so no one else opens it
    // during the conversion.
    m_exclusive = ShouldFailStep("convert.lock") ? nullptr : OpenFileExclusive(m_sourceFile);
    if (!m_exclusive)
        throw ECaseConvertErrorPlain("The case you are trying to convert is in use.  Please try converting the case "
                                     "again, when it is not in use.");
    // A destination equal to the source, compared as absolute paths with ASCII case ignored, is
    // allowed: the source is renamed aside before the converted copy is written under that name.
    const bool sameAsSource = SameTextAscii(fs::absolute(m_destFile).string(), fs::absolute(m_sourceFile).string());
    if (!sameAsSource) {
        if (FileExists(m_destFile))
            throw ECaseConvertErrorPlain("The file name you have selected for the converted case is already in use.");
        Step();
    }

    m_status->SetStatusText("Optimizing case database");
    // The copy is compacted and checked before any change, so a damaged version-1 file is reported
    // with advice meant for the old program.
    CompactWorkFile("Error compacting original temp database: %s");
    Step();
    m_status->SetStatusText("Checking case database for errors");
    CheckCorruption(FormatStr("The %s case file appears to be corrupt.\nTry running the %s \"Case Optimizer\" tool on "
                              "the %s case.",
                              kVersionLabel, kVersionLabel, kVersionLabel));
    Step();

    m_status->SetStatusText("Connecting to database");
    try {
        // From here the program's session is connected to the work file, and every statement runs
        // through it.
        m_session.ConnectCaseExclusiveRaw(m_workFile);
    } catch (const std::exception &e) {
        throw ECaseConvertError(e.what());
    }
    Step();

    CreateTables();
    ConvertTranscripts();
    OfferIndexing();

    m_status->SetPosition(0);
    m_status->SetMax(5);
    m_status->SetStatusText("Disconnecting from database");
    // Closed before compacting, which works on the file itself and not through the session.
    m_session.CloseCase();
    Step();
    m_status->SetStatusText("Optimizing new database");
    CompactWorkFile("Error compacting converted database: %s");
    Step();
    m_status->SetStatusText("Checking new database for errors");
    CheckCorruption("The converted database file is corrupt.");
    Step();

    m_status->SetStatusText("Renaming original case");
    // The lock is released first because the source is about to be renamed to the first free
    // numbered name.
    m_exclusive.reset();
    m_renamedOriginal = RenamedName(m_sourceFile);
    if (!RenameFileStep("convert.rename", m_sourceFile, m_renamedOriginal)) {
        m_renamedOriginal.clear();
        throw ECaseConvertError("Error renaming original source case file.");
    }
    Step();
    m_status->SetStatusText("Copying converted case to source location");
    // The converted copy replaces the destination whole. On failure the source is renamed back,
    // and m_renamedOriginal is cleared only when that rename worked.
    if (!CopyFileOver("convert.copyback", m_workFile, m_destFile)) {
        // The failure message says the original is still there to use: put it back under its name.
        if (RenameFileStep("convert.restore", m_renamedOriginal, m_sourceFile))
            m_renamedOriginal.clear();
        throw ECaseConvertError("Error copying the case from the temp directory to the destination directory.");
    }
    m_status->Step();
    m_status->Hide();
    InfoBox(FormatStr("The case conversion is finished.\n\nThe original %s file has been renamed:\n\n%s", kVersionLabel,
                      ShortenMiddle(m_renamedOriginal, 80).c_str()));
    // The conversion counts as a success only when the converted case opens in the session.
    m_success = m_session.ConnectCase(m_destFile, false);
}

// Returns true only when the converted case is open. A preset destination is checked here instead
// of asked for, and it may already exist only when it is the source itself. EAbort ends quietly,
// ECaseConvertErrorPlain shows its own text alone, and any other failure is reported with the
// status text, read before Hide, as the step that failed.
bool TDataModule_Convert1::Execute()
{
    if (!WarningOkCancel("You have selected a Lintara 1 case.  It must be converted to Lintara 2.  The conversion "
                         "process copies the data from the Lintara 1 case into a new Lintara 2 case.\n\nThe converted "
                         "case will NOT be accessible from Lintara 1.  Each staff member of this case must use Lintara "
                         "2 to access the converted case.\n\nIn the next dialog box choose a name and location for the "
                         "converted case."))
        return false;
    if (m_destFile.empty()) {
        if (!AskDestination())
            return false;
    } else if (FileExists(m_destFile) &&
               !SameTextAscii(fs::absolute(m_destFile).string(), fs::absolute(m_sourceFile).string())) {
        ErrorBox(FormatStr("The case name, \"%s,\" you have entered has already been used.  \n\nPlease enter a "
                           "unique name for your new case. ",
                           ExtractFileName(m_destFile).c_str()));
        return false;
    }
    m_status = UI().CreateStatusForm("Lintara Case Conversion", true);
    m_status->SetCancelConfirmation(kConvertCancelQuestion);
    try {
        Run();
    } catch (const EAbort &) {
        m_status->Hide();
    } catch (const ECaseConvertErrorPlain &e) {
        m_status->Hide();
        ErrorBox(e.what());
    } catch (const std::exception &e) {
        const std::string action = m_status->StatusText();
        m_status->Hide();
        ErrorBox(FormatStr("The conversion failed because of an error.  The original %s file has not been changed and "
                           "is still available for use in %s.\n\nIf this problem continues, please contact our "
                           "technical support team%s with the following error detail:\n\nConversion Status: "
                           "%s\n\nError Class: %s\n\nError Message: %s",
                           kVersionLabel, kVersionLabel, kSupportContact, action.c_str(), ExceptionClassName(e),
                           e.what()));
    }
    // On any failure the work file and the lock go before the cancel note is shown.
    if (!m_success) {
        CleanUp();
        // A cancel is the only way out without a message of its own.
        if (m_status->Cancelled())
            WarningBox("You cancelled the conversion.");
    }
    return m_success;
}

// The lambda keeps the session's address, so the session must outlive the registration.
void TDataModule_Convert1::Register(TDataModule_Lintara &session)
{
    TDataModule_Lintara *s = &session;
    TDataModule_Lintara::RegisterVersion1Converter(
        [s](const std::string &file, int caseID) { return ConvertVersion1Case(*s, file, caseID); });
}

// Each call uses a fresh converter, which cleans up when it goes out of scope.
bool ConvertVersion1Case(TDataModule_Lintara &session, const std::string &sourceFile, int caseID)
{
    TDataModule_Convert1 convert(session, sourceFile, caseID);
    return convert.Execute();
}

} // namespace lintara
