/*
 * Keeps the case-analysis data in a SQLite file that holds linked applications, one linked object
 * for each application and key, the facts that point at both, a field layout and a small
 * name/value table of current selections. TCorvaneStandIn opens the file lazily through Store(),
 * which the public methods reach before touching any data, so a case that is unchosen or
 * unreadable fails with ECorvaneError. InsertFact and UpdateFact first ask the registered
 * fact-entry dialog, store nothing when it declines, and then write inside one transaction.
 * Navigation state is kept in CurrentState: SelectRecordKind sets Kind, GoToRecord sets Fact or
 * LinkedSource, and Show and UpdateFact read them back.
 */
#include "corvane/UnitCode_CorvaneStandIn.h"

#include "platform/UnitCode_StringUtils.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace lintara {

namespace {

// Thrown whenever the case file name is empty.
const char *kNotInstalled = "Corvane is not installed: no Corvane case is chosen in the settings.";

// Store accepts a file only if it has the CorvaneCase version row. The FieldDefinition rows give
// the first layout by Position, with LinkKey left out of the column set. UNIQUE (LinkEntry,
// LinkKey) is what StoreLinkedObject's upsert relies on.
const char *kSchema = R"SQL(
CREATE TABLE CorvaneCase (Version INTEGER NOT NULL);
INSERT INTO CorvaneCase (Version) VALUES (1);
CREATE TABLE LinkedApplication (
  LinkEntry INTEGER PRIMARY KEY,
  Identifier TEXT NOT NULL UNIQUE,
  Name TEXT NOT NULL
);
CREATE TABLE LinkedObject (
  RecordNumber INTEGER PRIMARY KEY,
  LinkEntry INTEGER NOT NULL REFERENCES LinkedApplication(LinkEntry),
  LinkKey INTEGER NOT NULL,
  ObjectKind INTEGER NOT NULL,
  ObjectType INTEGER NOT NULL,
  Name TEXT NOT NULL,
  LinkText TEXT NOT NULL,
  ScriptName TEXT NOT NULL,
  ScriptLanguage TEXT NOT NULL,
  ScriptEntry TEXT NOT NULL,
  MainScript TEXT NOT NULL,
  BrowseScript TEXT NOT NULL,
  ScriptFile TEXT NOT NULL,
  UNIQUE (LinkEntry, LinkKey)
);
CREATE TABLE Fact (
  RecordNumber INTEGER PRIMARY KEY,
  LinkEntry INTEGER NOT NULL REFERENCES LinkedApplication(LinkEntry),
  LinkKey INTEGER NOT NULL,
  LinkedObject INTEGER NOT NULL REFERENCES LinkedObject(RecordNumber),
  FactText TEXT NOT NULL,
  Citation TEXT NOT NULL,
  Source TEXT NOT NULL,
  DateEntered TEXT NOT NULL
);
CREATE INDEX FactLink ON Fact (LinkEntry, LinkKey);
CREATE TABLE FieldDefinition (
  Position INTEGER PRIMARY KEY,
  FieldName TEXT NOT NULL UNIQUE,
  Caption TEXT NOT NULL,
  InColumnSet INTEGER NOT NULL
);
INSERT INTO FieldDefinition VALUES (1, 'DateEntered', 'Date', 1);
INSERT INTO FieldDefinition VALUES (2, 'FactText', 'Fact Text', 1);
INSERT INTO FieldDefinition VALUES (3, 'Source', 'Source(s)', 1);
INSERT INTO FieldDefinition VALUES (4, 'LinkKey', 'Link Key', 0);
CREATE TABLE CurrentState (Name TEXT PRIMARY KEY, Value INTEGER NOT NULL);
)SQL";

// The field names a field definition may name, as columns of Fact.
bool IsFactColumn(const std::string &name)
{
    // These names are pasted into SQL text by FactRows and ReadRecord, so only the listed Fact
    // columns may get through.
    return name == "DateEntered" || name == "FactText" || name == "Source" || name == "Citation" || name == "LinkKey";
}

std::string NowText()
{
    // Local time as "YYYY-MM-DD HH:MM:SS", 19 characters plus the terminator, well within the
    // 32-byte buffer.
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so text that contains the pattern is not
    // replaced again: "%SN% (%SN%)" with "A" gives "A (A)".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

// The window handle defaults to 0 when the caller does not give one.
TCvLinkedApplication LinkedApplicationIdentity(std::uintptr_t windowHandle)
{
    return {kLinkedApplicationID, kLinkedApplicationName, windowHandle};
}

namespace {
// The name is process-wide; CreateCorvane copies it into each new object, so a later change does
// not affect objects that already exist.
std::string g_caseFile;
}

void SetCorvaneCaseFile(const std::string &fileName)
{
    g_caseFile = fileName;
}

const std::string &CorvaneCaseFile()
{
    return g_caseFile;
}

std::unique_ptr<ICorvane> CreateCorvane()
{
    return std::make_unique<TCorvaneStandIn>(CorvaneCaseFile());
}

TCorvaneStandIn::TCorvaneStandIn(std::string caseFile) : m_caseFile(std::move(caseFile)) {}

TCorvaneStandIn::~TCorvaneStandIn() = default;

void TCorvaneStandIn::CreateStore(const std::string &fileName)
{
    auto failure = [&](const std::string &why) {
        return ECorvaneError("Cannot create the Corvane case \"" + fileName + "\": " + why);
    };
    // An existing file is refused and never overwritten.
    if (access(fileName.c_str(), F_OK) == 0)
        throw failure(std::string(std::strerror(EEXIST)) + ".");
    // Built under a temporary name and linked in whole: a kill never leaves an
    // empty store under the name, which would refuse both use and a new create.
    std::filesystem::path target(fileName);
    std::string folder = target.parent_path().string();
    if (folder.empty())
        folder = ".";
    // The temporary file is hidden and sits in the target's own folder, so the link or rename
    // below stays within one file system.
    std::string temp = folder + "/." + target.filename().string() + ".XXXXXX";
    // mkstemp fills in the XXXXXX in place and creates the file with mode 0600.
    int fd = mkstemp(temp.data());
    if (fd < 0)
        throw failure(std::string(std::strerror(errno)) + ".");
    // umask can only be read by setting it, so it is set and restored at once; the file then gets
    // the usual permissions, for example 0644 under a mask of 022.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    try {
        TDatabase db;
        // The schema is written over an exclusive connection inside one transaction, so a failure
        // leaves no half-built tables.
        db.Open(temp, TConnectMode::Exclusive);
        TTransaction tr(db);
        db.Execute(kSchema);
        tr.Commit();
    } catch (const std::exception &e) {
        // On failure the temporary file is removed before the error is rethrown with the file's
        // name.
        unlink(temp.c_str());
        throw failure(e.what());
    }
    // A hard link fails with EEXIST instead of replacing a file that appeared under the name in
    // the meantime.
    int rc = link(temp.c_str(), fileName.c_str());
    int err = errno;
    // The rename fallback is used only when the link failed for another reason and the target
    // still does not exist.
    if (rc != 0 && err != EEXIST && access(fileName.c_str(), F_OK) != 0) {
        // A file system without hard links.
        rc = std::rename(temp.c_str(), fileName.c_str());
        err = errno;
    }
    // After a link this removes the extra name; after a rename the temporary name is already gone.
    unlink(temp.c_str());
    if (rc != 0)
        throw failure(std::string(std::strerror(err)) + ".");
}

// Opens a throwaway object only to run Store's checks: it throws for an empty name, a file that
// cannot be opened, or a file without a version row.
void TCorvaneStandIn::CheckStore(const std::string &fileName)
{
    if (fileName.empty())
        throw ECorvaneError(kNotInstalled);
    TCorvaneStandIn(fileName).Store();
}

// The connection is cached only after the version check succeeds, so a failed open leaves m_db
// empty and the next call tries again. Every failure is rethrown as ECorvaneError naming the file.
TDatabase &TCorvaneStandIn::Store()
{
    if (m_caseFile.empty())
        throw ECorvaneError(kNotInstalled);
    if (!m_db) {
        auto db = std::make_unique<TDatabase>();
        try {
            db->Open(m_caseFile, TConnectMode::Shared);
            TStatement check(*db, "Select Version From CorvaneCase");
            if (!check.Step())
                throw ECorvaneError("no version row");
        } catch (const std::exception &e) {
            throw ECorvaneError("Cannot open the Corvane case \"" + m_caseFile + "\": " + e.what());
        }
        m_db = std::move(db);
    }
    return *m_db;
}

bool TCorvaneStandIn::VersionTest(int major, int minor, int release)
{
    Store();
    const int asked[3] = {major, minor, release};
    for (int i = 0; i < 3; ++i)
        if (asked[i] != kVersion[i])
            return asked[i] < kVersion[i];
    return true;
}

// Identifier is UNIQUE, so it is looked up first and inserted only when missing, then read back
// for its entry number.
int TCorvaneStandIn::EnsureLinkEntry(const TCvLinkedApplication &identity)
{
    int entry = LinkEntry(identity.Identifier);
    if (entry >= 0)
        return entry;
    TStatement ins(Store(), "Insert Into LinkedApplication (Identifier, Name) Values (:Identifier, :Name)");
    ins.Bind("Identifier", identity.Identifier);
    ins.Bind("Name", identity.Name);
    ins.Execute();
    return LinkEntry(identity.Identifier);
}

// Returns the row's record number, which is the same whether the upsert inserted the row or
// updated it.
int TCorvaneStandIn::StoreLinkedObject(const TCvLinkedObject &object)
{
    int entry = EnsureLinkEntry(object.Identity);
    // One linked object per transcript: a later fact refreshes its name and scripts.
    TStatement up(Store(), "Insert Into LinkedObject (LinkEntry, LinkKey, ObjectKind, ObjectType, Name, LinkText, "
                           "ScriptName, ScriptLanguage, ScriptEntry, MainScript, BrowseScript, ScriptFile) "
                           "Values (:LinkEntry, :LinkKey, :ObjectKind, :ObjectType, :Name, :LinkText, :ScriptName, "
                           ":ScriptLanguage, :ScriptEntry, :MainScript, :BrowseScript, :ScriptFile) "
                           "On Conflict (LinkEntry, LinkKey) Do Update Set ObjectKind = excluded.ObjectKind, "
                           "ObjectType = excluded.ObjectType, Name = excluded.Name, LinkText = excluded.LinkText, "
                           "ScriptName = excluded.ScriptName, ScriptLanguage = excluded.ScriptLanguage, "
                           "ScriptEntry = excluded.ScriptEntry, MainScript = excluded.MainScript, "
                           "BrowseScript = excluded.BrowseScript, ScriptFile = excluded.ScriptFile");
    up.Bind("LinkEntry", entry);
    up.Bind("LinkKey", object.Key);
    up.Bind("ObjectKind", object.ObjectKind);
    up.Bind("ObjectType", object.ObjectType);
    up.Bind("Name", object.Name);
    up.Bind("LinkText", object.LinkText);
    up.Bind("ScriptName", object.Script.Name);
    up.Bind("ScriptLanguage", object.Script.Language);
    up.Bind("ScriptEntry", object.Script.Entry);
    up.Bind("MainScript", object.Script.MainScript);
    up.Bind("BrowseScript", object.Script.BrowseScript);
    up.Bind("ScriptFile", object.Script.FileName);
    up.Execute();
    // The row is selected again because after an update the last inserted rowid does not name this
    // row.
    TStatement sel(Store(),
                   "Select RecordNumber From LinkedObject Where LinkEntry = :LinkEntry And LinkKey = :LinkKey");
    sel.Bind("LinkEntry", entry);
    sel.Bind("LinkKey", object.Key);
    if (!sel.Step())
        throw ECorvaneError("The linked object was not stored.");
    return sel.Int(0);
}

// For example, the citation "%SN% at %LF%" with the name "Depo A" and the link text "12:3" gives
// "Depo A at 12:3".
std::string TCorvaneStandIn::FillCitation(const TCvSourcedFact &fact)
{
    // %SN%: the source's short name; %LF%: its link text.
    return ReplaceAll(ReplaceAll(fact.Citation, "%SN%", fact.LinkedObject.Name), "%LF%", fact.LinkedObject.LinkText);
}

// Returns 0 when the dialog declines and the new record number otherwise. The dialog runs before
// the transaction, so no write is open while it waits for an answer; the raw citation is kept next
// to the filled Source.
int TCorvaneStandIn::InsertFact(const TCvSourcedFact &fact)
{
    // Store is reached first, so an unreadable case throws before any dialog appears.
    Store();
    TCvFactEntry entry{false, fact.LinkedObject.Name, fact.FactText, FillCitation(fact)};
    if (!CvConfirmFact(entry))
        return 0;
    TTransaction tr(Store());
    int object = StoreLinkedObject(fact.LinkedObject);
    TStatement ins(Store(), "Insert Into Fact (LinkEntry, LinkKey, LinkedObject, FactText, Citation, Source, "
                            "DateEntered) Values (:LinkEntry, :LinkKey, :LinkedObject, :FactText, :Citation, "
                            ":Source, :DateEntered)");
    ins.Bind("LinkEntry", EnsureLinkEntry(fact.LinkedObject.Identity));
    ins.Bind("LinkKey", fact.Key);
    ins.Bind("LinkedObject", object);
    ins.Bind("FactText", fact.FactText);
    ins.Bind("Citation", fact.Citation);
    ins.Bind("Source", entry.Source);
    ins.Bind("DateEntered", NowText());
    ins.Execute();
    // Read right after the insert and before SetCurrent, whose own insert would change the
    // connection's last rowid.
    int record = static_cast<int>(sqlite3_last_insert_rowid(Store().Handle()));
    // The new fact becomes the current one, which is the record UpdateFact will change.
    SetCurrent("Fact", record);
    tr.Commit();
    return record;
}

// Changes the fact recorded as current, and returns 0 when there is none, when the dialog
// declines, or when no row has that number.
int TCorvaneStandIn::UpdateFact(const TCvSourcedFact &fact)
{
    Store();
    int current = CurrentFact();
    if (current <= 0)
        return 0;
    TCvFactEntry entry{true, fact.LinkedObject.Name, fact.FactText, FillCitation(fact)};
    if (!CvConfirmFact(entry))
        return 0;
    TTransaction tr(Store());
    int object = StoreLinkedObject(fact.LinkedObject);
    TStatement up(Store(), "Update Fact Set LinkEntry = :LinkEntry, LinkKey = :LinkKey, LinkedObject = :LinkedObject, "
                           "FactText = :FactText, Citation = :Citation, Source = :Source "
                           "Where RecordNumber = :RecordNumber");
    up.Bind("LinkEntry", EnsureLinkEntry(fact.LinkedObject.Identity));
    up.Bind("LinkKey", fact.Key);
    up.Bind("LinkedObject", object);
    up.Bind("FactText", fact.FactText);
    up.Bind("Citation", fact.Citation);
    up.Bind("Source", entry.Source);
    up.Bind("RecordNumber", current);
    up.Execute();
    // No row changed, so the current fact no longer exists; the method returns 0 without
    // committing.
    if (Store().Changes() == 0)
        return 0;
    tr.Commit();
    return current;
}

// Every fact linked to the key gets the new citation, and its Source is filled from that fact's
// own linked object, so facts under different objects can end up with different text.
bool TCorvaneStandIn::UpdateFactSource(const TCvLinkedApplication &identity, int key, const std::string &citation)
{
    const int entry = LinkEntry(identity.Identifier);
    if (entry < 0)
        return false;
    // Only where the facts point changes, so the user is not asked again.
    TStatement sel(Store(), "Select Fact.RecordNumber, LinkedObject.Name, LinkedObject.LinkText From Fact "
                            "Join LinkedObject On LinkedObject.RecordNumber = Fact.LinkedObject "
                            "Where Fact.LinkEntry = :LinkEntry And Fact.LinkKey = :LinkKey");
    sel.Bind("LinkEntry", entry);
    sel.Bind("LinkKey", key);
    struct TRow {
        int Record;
        std::string Source;
    };
    std::vector<TRow> rows;
    while (sel.Step()) {
        TCvSourcedFact filled;
        filled.LinkedObject.Name = sel.Text(1);
        filled.LinkedObject.LinkText = sel.Text(2);
        filled.Citation = citation;
        rows.push_back({sel.Int(0), FillCitation(filled)});
    }
    // The read is finished before the transaction opens, and the updates run from the collected
    // rows.
    sel.Reset();
    TTransaction tr(Store());
    for (const TRow &row : rows) {
        TStatement up(Store(),
                      "Update Fact Set Citation = :Citation, Source = :Source Where RecordNumber = :RecordNumber");
        up.Bind("Citation", citation);
        up.Bind("Source", row.Source);
        up.Bind("RecordNumber", row.Record);
        up.Execute();
    }
    tr.Commit();
    return !rows.empty();
}

// Only the fact and linked-source kinds are looked up; any other kind, or an unknown application,
// gives Found false.
TCvLinkLookup TCorvaneStandIn::LookupLink(const TCvLinkedApplication &identity, int recordKind, int key)
{
    Store();
    TCvLinkLookup result;
    int entry = LinkEntry(identity.Identifier);
    if (entry < 0)
        return result;
    const char *sql = nullptr;
    if (recordKind == kCvRecordFact)
        sql = "Select Min(RecordNumber) From Fact Where LinkEntry = :LinkEntry And LinkKey = :LinkKey";
    else if (recordKind == kCvRecordLinkedSource)
        sql = "Select Min(RecordNumber) From LinkedObject Where LinkEntry = :LinkEntry And LinkKey = :LinkKey";
    else
        return result;
    TStatement sel(Store(), sql);
    sel.Bind("LinkEntry", entry);
    sel.Bind("LinkKey", key);
    // Min yields one row even when nothing matches, with NULL then, which is why IsNull decides
    // Found; when several facts share a key, the lowest record number wins.
    if (sel.Step() && !sel.IsNull(0)) {
        result.RecordNumber = sel.Int(0);
        result.Found = true;
    }
    return result;
}

bool TCorvaneStandIn::RecordDetailAvailable()
{
    // True once the case opens; an unreadable case throws instead of answering false.
    Store();
    return true;
}

bool TCorvaneStandIn::LocateRecord(const TCvLinkedApplication &identity, int recordKind, int key)
{
    TCvLinkLookup found = LookupLink(identity, recordKind, key);
    // Kind -1 when nothing was found, so ShowRecordDetail's ReadRecord returns nothing and it
    // throws.
    m_locatedKind = found.Found ? recordKind : -1;
    m_locatedRecord = found.Found ? found.RecordNumber : 0;
    return found.Found;
}

void TCorvaneStandIn::ShowRecordDetail()
{
    Store();
    std::optional<TCvRecord> record = ReadRecord(m_locatedKind, m_locatedRecord);
    if (!record)
        throw ECorvaneError("No record is located.");
    CvShowRecordDetail(*record);
}

// An empty case name is rethrown as "not installed", while a chosen file that fails to open only
// answers false.
bool TCorvaneStandIn::IsCaseOpen()
{
    try {
        Store();
    } catch (const ECorvaneError &) {
        if (m_caseFile.empty())
            throw;
        return false;
    }
    return true;
}

void TCorvaneStandIn::Show()
{
    Store();
    int kind = Current("Kind");
    // Kind defaults to 0, the fact kind, when it was never set, because Current gives 0 for a
    // missing name.
    int record = kind == kCvRecordLinkedSource ? Current("LinkedSource") : CurrentFact();
    if (std::optional<TCvRecord> r = ReadRecord(kind, record))
        CvShowRecord(*r);
}

void TCorvaneStandIn::BringToForeground()
{
    Store();
    CvBringToForeground();
}

bool TCorvaneStandIn::NavigationTest()
{
    // Always false, so callers go through SelectRecordKind and GoToRecord.
    Store();
    return false;
}

void TCorvaneStandIn::SelectRecordKind(int recordKind)
{
    Store();
    // Only the two known kinds can become current.
    if (recordKind != kCvRecordFact && recordKind != kCvRecordLinkedSource)
        throw ECorvaneError(FormatStr("Unknown record kind %d.", recordKind));
    SetCurrent("Kind", recordKind);
}

void TCorvaneStandIn::GoToRecord(int recordNumber)
{
    int kind = Current("Kind");
    // The record must exist under the current kind; an unknown kind finds nothing and throws too.
    if (!ReadRecord(kind, recordNumber))
        throw ECorvaneError(FormatStr("There is no record number %d.", recordNumber));
    SetCurrent(kind == kCvRecordLinkedSource ? "LinkedSource" : "Fact", recordNumber);
}

// Gives -1 when the identifier has no entry; callers test for a negative value.
int TCorvaneStandIn::LinkEntry(const std::string &identifier)
{
    TStatement sel(Store(), "Select LinkEntry From LinkedApplication Where Identifier = :Identifier");
    sel.Bind("Identifier", identifier);
    return sel.Step() ? sel.Int(0) : -1;
}

// RecordNumber and LinkKey fill columns 0 and 1, so the layout's fields start at column 2 and
// Values follows FieldLayout's order.
std::vector<TCvFactRow> TCorvaneStandIn::FactRows(int linkEntry)
{
    std::vector<TCvField> fields = FieldLayout();
    std::string columns;
    for (const TCvField &f : fields)
        columns += ", " + f.Name; // names are checked against Fact's columns by FieldLayout
    // With the default layout this selects RecordNumber, LinkKey, DateEntered, FactText, Source
    // and LinkKey, so the key also appears as the last value.
    TStatement sel(Store(), "Select RecordNumber, LinkKey" + columns +
                                " From Fact Where LinkEntry = :LinkEntry Order By RecordNumber");
    sel.Bind("LinkEntry", linkEntry);
    std::vector<TCvFactRow> rows;
    while (sel.Step()) {
        TCvFactRow row;
        row.RecordNumber = sel.Int(0);
        row.Key = sel.Int(1);
        for (std::size_t i = 0; i < fields.size(); ++i)
            row.Values.push_back(sel.Text(static_cast<int>(i) + 2));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<TCvField> TCorvaneStandIn::FieldLayout()
{
    // Rows are read in Position order, which sets the order of the fields in FactRows and
    // ReadRecord.
    TStatement sel(Store(), "Select FieldName, Caption, InColumnSet From FieldDefinition Order By Position");
    std::vector<TCvField> fields;
    while (sel.Step()) {
        TCvField f{sel.Text(0), sel.Text(1), sel.Int(2) != 0};
        // A store edited by hand may name fields that facts do not have.
        if (IsFactColumn(f.Name))
            fields.push_back(std::move(f));
    }
    return fields;
}

int TCorvaneStandIn::CurrentFact()
{
    return Current("Fact");
}

// Returns nothing for an unknown kind or a missing record. An empty layout selects only
// RecordNumber, to test whether the record exists, and leaves Fields empty.
std::optional<TCvRecord> TCorvaneStandIn::ReadRecord(int recordKind, int recordNumber)
{
    TCvRecord record{recordKind, recordNumber, {}};
    if (recordKind == kCvRecordFact) {
        std::vector<TCvField> fields = FieldLayout();
        std::string columns;
        for (const TCvField &f : fields)
            columns += (columns.empty() ? "" : ", ") + f.Name;
        if (columns.empty())
            columns = "RecordNumber";
        TStatement sel(Store(), "Select " + columns + " From Fact Where RecordNumber = :RecordNumber");
        sel.Bind("RecordNumber", recordNumber);
        if (!sel.Step())
            return std::nullopt;
        for (std::size_t i = 0; i < fields.size(); ++i)
            record.Fields.emplace_back(fields[i].Caption, sel.Text(static_cast<int>(i)));
        return record;
    }
    if (recordKind == kCvRecordLinkedSource) {
        TStatement sel(Store(), "Select Name, LinkText, ScriptName, ScriptFile From LinkedObject "
                                "Where RecordNumber = :RecordNumber");
        sel.Bind("RecordNumber", recordNumber);
        if (!sel.Step())
            return std::nullopt;
        // The linked-source captions are fixed and do not come from the field layout.
        record.Fields = {{"Name", sel.Text(0)}, {"Link", sel.Text(1)}, {"Viewer", sel.Text(2)}, {"File", sel.Text(3)}};
        return record;
    }
    return std::nullopt;
}

void TCorvaneStandIn::SetCurrent(const std::string &name, int value)
{
    // Name is the primary key, so setting a value replaces the earlier one.
    TStatement st(Store(), "Insert Or Replace Into CurrentState (Name, Value) Values (:Name, :Value)");
    st.Bind("Name", name);
    st.Bind("Value", value);
    st.Execute();
}

int TCorvaneStandIn::Current(const std::string &name)
{
    TStatement sel(Store(), "Select Value From CurrentState Where Name = :Name");
    sel.Bind("Name", name);
    // 0 when the name was never set; record numbers here come from rowids, which start at 1, so 0
    // means no record.
    return sel.Step() ? sel.Int(0) : 0;
}

} // namespace lintara
