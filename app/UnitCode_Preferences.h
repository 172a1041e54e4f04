// The user's preferences and the list of recently opened cases, read from the
// settings on first use and written back at program end.
#pragma once

#include "store/UnitCode_NotifyLink.h"

#include <string>
#include <vector>

namespace lintara {

class TPreferences {
public:
    static constexpr int kMaxRecentCases = 10;
    static constexpr int kDefaultHitHintSeconds = 15;

    TPreferences();
    TPreferences(const TPreferences &) = delete;
    TPreferences &operator=(const TPreferences &) = delete;

    // Defaults first, then the settings in their reading order; a number or
    // boolean that is missing or unreadable ends the reading there.
    void Load();
    // Every value, all ten recent entries included; a failure ends the saving silently.
    void Save();

    std::string DataDir;
    std::string DataDirExport;
    std::string DataDirImport;
    bool FindMatchCase = false;
    bool FindWholeWord = false;
    bool EmptyReminder = true;
    bool IncludePgLn = false;
    bool StandardMainMenu = false;
    // The saved toolbar layout is loaded only when this is 2.
    int ToolbarVersion = 0;
    int HitHintHideTimeOut = kDefaultHitHintSeconds * 1000; // milliseconds
    int RecentShown = 5;

    bool ToolbarLayoutValid() const { return ToolbarVersion == 2; }

    // Recent cases, most recent first.
    void AddRecentCase(const std::string &path);
    void RemoveRecentCase(const std::string &path);
    void ClearRecentCases();
    int RecentCaseCount() const { return static_cast<int>(m_recent.size()); }
    const std::string &RecentCases(int index) const { return m_recent.at(static_cast<size_t>(index)); }
    // Told of every change of the recent list.
    TNotifyLinkServer &RecentChanged() { return m_recentChanged; }

    // "Hit Hint Time Out": asks until a whole number above 0 or Cancel.
    void EditHitHintTimeOut();

    void SetAccessibilitySupport(bool on);
    bool AccessibilitySupport() const { return m_accessibility; }

private:
    void ReadDefaults();
    std::vector<std::string> m_recent;
    bool m_accessibility = true;
    TNotifyLinkServer m_recentChanged{this};
};

// The single instance, created and loaded on first call.
TPreferences &Preferences();
// Saves and frees the instance (program end); a later call makes a fresh one.
void FreePreferences();

// The Corvane case (fact store) that facts are sent to, value "CorvaneCase" of
// "Defaults": read at start; a choice takes effect at once and is stored then.
void LoadCorvaneCaseSetting();
// False when the settings file could not take it (the choice holds for this run).
bool SetCorvaneCaseSetting(const std::string &fileName);

// The user's documents folder, with a trailing slash.
std::string DocumentsFolder();

// Adds a file to the desktop's list of recently used documents
// (recently-used.xbel in the user's data folder). Failures are ignored.
void AddToRecentDocuments(const std::string &path);

} // namespace lintara
