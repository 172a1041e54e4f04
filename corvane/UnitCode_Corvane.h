// The case-analysis application's automation objects, as this program uses
// them: the identity it links under, the file-viewer script and linked object
// that lead back to a transcript, the sourced fact, the record-detail service
// and the application object. ICorvane is the whole surface; TCorvaneStandIn
// (UnitCode_CorvaneStandIn) serves it from a fact store.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

inline constexpr const char *kLinkedApplicationID = "{C5D3146D-6313-4784-8ADB-D07AEF31CD13}";
inline constexpr const char *kLinkedApplicationName = "Lintara";

// Record kinds of the link look-up.
inline constexpr int kCvRecordFact = 0;         // key: HighlightID
inline constexpr int kCvRecordLinkedSource = 5; // key: TranscriptID

// A failure of a Corvane object: creating it or calling it.
class ECorvaneError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "ECorvaneError"; }
};

// CoLinkedApplication, given identifier, name and main window handle.
struct TCvLinkedApplication {
    std::string Identifier;
    std::string Name;
    std::uintptr_t WindowHandle = 0;
};

// CoFileViewerScript.
struct TCvFileViewerScript {
    std::string Name;
    std::string Language;
    std::string Entry;
    std::string MainScript;
    std::string BrowseScript;
    std::string FileName; // set only when the version test passed
};

// CoLinkedObject.
struct TCvLinkedObject {
    int ObjectKind = 0;
    int ObjectType = 0;
    std::string Name;
    TCvFileViewerScript Script;
    std::string LinkText;
    TCvLinkedApplication Identity;
    int Key = 0;
};

// CoSourcedFact.
struct TCvSourcedFact {
    TCvLinkedObject LinkedObject;
    std::string FactText;
    std::string Citation;
    int Key = 0;
};

struct TCvLinkLookup {
    int RecordNumber = 0;
    bool Found = false;
};

// A fact field: its name, caption, and whether it is in the column set.
struct TCvField {
    std::string Name;
    std::string Caption;
    bool InColumnSet = false;
};

// One fact linked to this application, with the value of every field.
struct TCvFactRow {
    int RecordNumber = 0;
    int Key = 0;                     // the HighlightID it was sent with
    std::vector<std::string> Values; // in field-layout order
};

class ICorvane {
public:
    virtual ~ICorvane() = default;

    // CoVersionInfo.
    virtual bool VersionTest(int major, int minor, int release) = 0;

    // CoSourcedFact: a number > 0 when the fact was stored.
    virtual int InsertFact(const TCvSourcedFact &fact) = 0;
    // Updates the current fact with the given one.
    virtual int UpdateFact(const TCvSourcedFact &fact) = 0;

    // Gives the facts linked to the key a new citation (its lines moved);
    // false when no fact is linked to it.
    virtual bool UpdateFactSource(const TCvLinkedApplication &identity, int key, const std::string &citation) = 0;

    // CoLinkedApplication's link look-up.
    virtual TCvLinkLookup LookupLink(const TCvLinkedApplication &identity, int recordKind, int key) = 0;

    // CoCVRecordDetail.
    virtual bool RecordDetailAvailable() = 0;
    virtual bool LocateRecord(const TCvLinkedApplication &identity, int recordKind, int key) = 0;
    virtual void ShowRecordDetail() = 0;

    // CoApplication.
    virtual bool IsCaseOpen() = 0;
    virtual void Show() = 0;
    virtual void BringToForeground() = 0;
    // True when Corvane navigates by itself (the two calls below are skipped).
    virtual bool NavigationTest() = 0;
    virtual void SelectRecordKind(int recordKind) = 0;
    virtual void GoToRecord(int recordNumber) = 0;
    // The open case's link entry for the identifier; < 0 when there is none.
    virtual int LinkEntry(const std::string &identifier) = 0;
    virtual std::vector<TCvFactRow> FactRows(int linkEntry) = 0;
    virtual std::vector<TCvField> FieldLayout() = 0;
};

// This program's identity.
TCvLinkedApplication LinkedApplicationIdentity(std::uintptr_t windowHandle = 0);

// The Corvane case chosen in the settings (empty: none, Corvane counts as not installed).
void SetCorvaneCaseFile(const std::string &fileName);
const std::string &CorvaneCaseFile();

// The Corvane of the settings: the stand-in on the chosen case.
std::unique_ptr<ICorvane> CreateCorvane();

} // namespace lintara
