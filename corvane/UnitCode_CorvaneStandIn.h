// The stand-in for the case-analysis application: a Corvane case is a SQLite
// fact store holding the applications linked to it, the linked objects with
// their scripts, the facts with their link keys, and the fact fields with
// captions and a column set. A new or updated fact is stored only when the
// user confirms it in the fact entry.
#pragma once

#include "corvane/UnitCode_Corvane.h"
#include "corvane/UnitCode_CorvaneDialogs.h"
#include "store/UnitCode_Database.h"

#include <optional>

namespace lintara {

class TCorvaneStandIn : public ICorvane {
public:
    // An empty file name: no Corvane case configured; every call then fails as
    // an application that is not installed does.
    explicit TCorvaneStandIn(std::string caseFile);
    ~TCorvaneStandIn() override;

    // Makes an empty fact store; fails when the file exists.
    static void CreateStore(const std::string &fileName);
    // Fails (ECorvaneError, with the reason) unless the file is a fact store.
    static void CheckStore(const std::string &fileName);

    bool VersionTest(int major, int minor, int release) override;
    int InsertFact(const TCvSourcedFact &fact) override;
    int UpdateFact(const TCvSourcedFact &fact) override;
    bool UpdateFactSource(const TCvLinkedApplication &identity, int key, const std::string &citation) override;
    TCvLinkLookup LookupLink(const TCvLinkedApplication &identity, int recordKind, int key) override;
    bool RecordDetailAvailable() override;
    bool LocateRecord(const TCvLinkedApplication &identity, int recordKind, int key) override;
    void ShowRecordDetail() override;
    bool IsCaseOpen() override;
    void Show() override;
    void BringToForeground() override;
    bool NavigationTest() override;
    void SelectRecordKind(int recordKind) override;
    void GoToRecord(int recordNumber) override;
    int LinkEntry(const std::string &identifier) override;
    std::vector<TCvFactRow> FactRows(int linkEntry) override;
    std::vector<TCvField> FieldLayout() override;

    // The stand-in's version; the version test passes for this or older.
    static constexpr int kVersion[3] = {5, 2, 0};
    // The fact the navigation or the last stored fact made current (0: none).
    int CurrentFact();
    // A record with every field's caption and value; empty when it does not exist.
    std::optional<TCvRecord> ReadRecord(int recordKind, int recordNumber);

private:
    TDatabase &Store();
    int EnsureLinkEntry(const TCvLinkedApplication &identity);
    int StoreLinkedObject(const TCvLinkedObject &object);
    void SetCurrent(const std::string &name, int value);
    int Current(const std::string &name);
    static std::string FillCitation(const TCvSourcedFact &fact);

    std::string m_caseFile;
    std::unique_ptr<TDatabase> m_db;
    int m_locatedKind = -1, m_locatedRecord = 0;
};

} // namespace lintara
