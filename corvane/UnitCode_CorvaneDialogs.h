// The windows the case-analysis stand-in opens: its fact entry, which confirms
// or cancels a new fact, its record detail and its own window showing the
// record it navigated to. Registered with the user interface; without them a
// fact entry answers Cancel and nothing is shown.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lintara {

// What the fact entry shows before the fact is stored.
struct TCvFactEntry {
    bool Update = false;          // updating the current fact rather than adding one
    std::string LinkedObjectName; // the transcript's name
    std::string FactText;
    std::string Source; // the citation with its placeholders filled
};

// A record as the detail window and the navigation show it.
struct TCvRecord {
    int RecordKind = 0;
    int RecordNumber = 0;
    std::vector<std::pair<std::string, std::string>> Fields; // caption, value
};

class ICorvaneDialogs {
public:
    virtual ~ICorvaneDialogs() = default;
    virtual bool ConfirmFact(const TCvFactEntry &entry) = 0;
    virtual void ShowRecordDetail(const TCvRecord &record) = 0;
    virtual void ShowRecord(const TCvRecord &record) = 0;
    virtual void BringToForeground() = 0;
};

// The registered dialogs' answers.
bool CvConfirmFact(const TCvFactEntry &entry);
void CvShowRecordDetail(const TCvRecord &record);
void CvShowRecord(const TCvRecord &record);
void CvBringToForeground();

} // namespace lintara
