// The tests' answers for the Corvane stand-in's windows: the fact entry answers
// from a queue (Cancel when empty) and every window records what it showed.
#pragma once

#include "corvane/UnitCode_CorvaneDialogs.h"
#include "platform/UnitCode_UserInterface.h"

#include <deque>
#include <vector>

namespace lintara {

class TScriptedCorvaneDialogs : public ICorvaneDialogs {
public:
    explicit TScriptedCorvaneDialogs(IUserInterface &ui) : m_ui(ui) { m_ui.RegisterDialogs<ICorvaneDialogs>(this); }
    ~TScriptedCorvaneDialogs() override { m_ui.RegisterDialogs<ICorvaneDialogs>(nullptr); }
    TScriptedCorvaneDialogs(const TScriptedCorvaneDialogs &) = delete;
    TScriptedCorvaneDialogs &operator=(const TScriptedCorvaneDialogs &) = delete;

    void QueueConfirm(bool ok) { m_answers.push_back(ok); }
    const std::vector<TCvFactEntry> &Entries() const { return m_entries; }
    const std::vector<TCvRecord> &DetailsShown() const { return m_details; }
    const std::vector<TCvRecord> &RecordsShown() const { return m_records; }
    int ForegroundCalls() const { return m_foreground; }

    bool ConfirmFact(const TCvFactEntry &entry) override
    {
        m_entries.push_back(entry);
        if (m_answers.empty())
            return false;
        bool ok = m_answers.front();
        m_answers.pop_front();
        return ok;
    }
    void ShowRecordDetail(const TCvRecord &record) override { m_details.push_back(record); }
    void ShowRecord(const TCvRecord &record) override { m_records.push_back(record); }
    void BringToForeground() override { ++m_foreground; }

private:
    IUserInterface &m_ui;
    std::deque<bool> m_answers;
    std::vector<TCvFactEntry> m_entries;
    std::vector<TCvRecord> m_details;
    std::vector<TCvRecord> m_records;
    int m_foreground = 0;
};

} // namespace lintara
