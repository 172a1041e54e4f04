/*
 * Keeps the single preferences object and the recent-case list in step with the settings store,
 * with helpers for the user's documents folder and the desktop's recent-documents file.
 * Preferences() creates and loads the object on first call. The setters and list methods change it
 * in memory, and list changes notify listeners. FreePreferences() writes it back and frees it.
 * Load resets every field before reading, so anything a failed or partial read leaves out stays at
 * its default, and empty data folders fall back to DocumentsFolder().
 */
#include "app/UnitCode_Preferences.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace lintara {

namespace {

// The value names Save writes, by position there; they must match the names ReadDefaults reads, or
// a saved value would not be found on the next Load.
const char *kValueNames[] = {"DataDir",        "DataDirExport",        "DataDirImport",     "FindMatchCase",
                             "FindWholeWord",  "EmptyReminder",        "IncludePgLn",       "StandardMainMenu",
                             "ToolbarVersion", "AccessibilitySupport", "HitHintHideTimeOut"};

// The value names of the recent slots: File0 to File9 for the ten slots.
std::string RecentName(int i)
{
    return "File" + std::to_string(i);
}

// Appends one slash unless the path is empty or already ends in one, so callers can append a file
// name: "/home/a" gives "/home/a/", and "" stays "".
std::string WithSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// Function-local holder for the single instance; it stays empty until Preferences() fills it, and
// FreePreferences() empties it again.
std::unique_ptr<TPreferences> &Instance()
{
    static std::unique_ptr<TPreferences> instance;
    return instance;
}

} // namespace

TPreferences::TPreferences() = default;

void TPreferences::Load()
{
    // Every field goes back to its default first, so a value the settings lack, or one after the
    // point where ReadDefaults stops, keeps the default rather than an older value.
    DataDir.clear();
    DataDirExport.clear();
    DataDirImport.clear();
    FindMatchCase = FindWholeWord = IncludePgLn = StandardMainMenu = false;
    EmptyReminder = true;
    ToolbarVersion = 0;
    HitHintHideTimeOut = kDefaultHitHintSeconds * 1000;
    m_accessibility = true;
    m_recent.clear();
    ISettingsStore &s = Settings();
    try {
        s.CreateKey(kKeyRecent);
        m_recent.clear();
        // Reads the slots File0 to File9 in order and trims each one; blank slots are skipped, so
        // the list closes up and keeps the saved order.
        for (int i = 0; i < kMaxRecentCases; ++i) {
            std::string v = Trim(s.ReadString(kKeyRecent, RecentName(i)).value_or(std::string()));
            if (!v.empty())
                m_recent.push_back(v);
        }
        s.CreateKey(kKeyDefaults);
        ReadDefaults();
    } catch (const std::exception &) {
        // Settings that cannot be read leave the defaults.
    }
    // An installed program's folder cannot be written: cases go with the user's documents.
    if (DataDir.empty())
        DataDir = DocumentsFolder();
    if (DataDirExport.empty())
        DataDirExport = DocumentsFolder();
    if (DataDirImport.empty())
        DataDirImport = DocumentsFolder();
}

// A missing string simply reads as empty, and Load then fills it in. The booleans, toolbar
// version, accessibility flag and time-out follow in a fixed order, and any one missing leaves
// itself and every later value at the defaults Load set.
void TPreferences::ReadDefaults()
{
    ISettingsStore &s = Settings();
    DataDir = s.ReadString(kKeyDefaults, "DataDir").value_or(std::string());
    DataDirExport = s.ReadString(kKeyDefaults, "DataDirExport").value_or(std::string());
    DataDirImport = s.ReadString(kKeyDefaults, "DataDirImport").value_or(std::string());
    // From here on the first missing value ends the reading.
    bool *flags[] = {&FindMatchCase, &FindWholeWord, &EmptyReminder, &IncludePgLn, &StandardMainMenu};
    const char *flagNames[] = {"FindMatchCase", "FindWholeWord", "EmptyReminder", "IncludePgLn", "StandardMainMenu"};
    for (size_t i = 0; i < std::size(flags); ++i) {
        auto v = s.ReadBool(kKeyDefaults, flagNames[i]);
        if (!v)
            return;
        *flags[i] = *v;
    }
    auto version = s.ReadInteger(kKeyDefaults, "ToolbarVersion");
    if (!version)
        return;
    ToolbarVersion = *version;
    auto access = s.ReadBool(kKeyDefaults, "AccessibilitySupport");
    if (!access)
        return;
    m_accessibility = *access;
    auto timeout = s.ReadInteger(kKeyDefaults, "HitHintHideTimeOut");
    if (!timeout)
        return;
    // The time-out is stored in seconds and kept in milliseconds: a stored 20 gives 20000, and a
    // negative stored value keeps the default 15000.
    if (*timeout >= 0)
        HitHintHideTimeOut = *timeout * 1000;
}

void TPreferences::Save()
{
    ISettingsStore &s = Settings();
    try {
        // All ten slots are written, blank past the end of the list, so entries from an earlier,
        // longer list do not come back on Load; a failed write stops the saving before Flush.
        for (int i = 0; i < kMaxRecentCases; ++i) {
            std::string v = i < RecentCaseCount() ? Trim(m_recent[static_cast<size_t>(i)]) : std::string();
            if (!s.WriteString(kKeyRecent, RecentName(i), v))
                return;
        }
        // The toolbar version is written as 2 whatever ToolbarVersion holds, so the next Load
        // finds ToolbarLayoutValid() true. The time-out goes back to seconds by integer division:
        // 15000 gives 15, and 15999 also gives 15. The && chain stops at the first failed write,
        // and then Flush does not run.
        const bool ok = s.WriteString(kKeyDefaults, kValueNames[0], DataDir) &&
                        s.WriteString(kKeyDefaults, kValueNames[1], DataDirExport) &&
                        s.WriteString(kKeyDefaults, kValueNames[2], DataDirImport) &&
                        s.WriteBool(kKeyDefaults, kValueNames[3], FindMatchCase) &&
                        s.WriteBool(kKeyDefaults, kValueNames[4], FindWholeWord) &&
                        s.WriteBool(kKeyDefaults, kValueNames[5], EmptyReminder) &&
                        s.WriteBool(kKeyDefaults, kValueNames[6], IncludePgLn) &&
                        s.WriteBool(kKeyDefaults, kValueNames[7], StandardMainMenu) &&
                        s.WriteInteger(kKeyDefaults, kValueNames[8], 2) &&
                        s.WriteBool(kKeyDefaults, kValueNames[9], m_accessibility) &&
                        s.WriteInteger(kKeyDefaults, kValueNames[10], HitHintHideTimeOut / 1000);
        if (ok)
            s.Flush();
    } catch (const std::exception &) {
    }
}

void TPreferences::AddRecentCase(const std::string &path)
{
    // Drops any entry that matches the path ignoring ASCII case, then puts the path first and cuts
    // the list to ten. With ten entries and a new path, the oldest falls off. Adding an existing
    // path again moves it to the front with the new spelling.
    m_recent.erase(
        std::remove_if(m_recent.begin(), m_recent.end(), [&](const std::string &e) { return SameTextAscii(e, path); }),
        m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > static_cast<size_t>(kMaxRecentCases))
        m_recent.resize(kMaxRecentCases);
    // The desktop's file is updated before listeners are told; AddToRecentDocuments swallows its
    // own failures.
    AddToRecentDocuments(path);
    m_recentChanged.Notify();
}

void TPreferences::RemoveRecentCase(const std::string &path)
{
    m_recent.erase(
        std::remove_if(m_recent.begin(), m_recent.end(), [&](const std::string &e) { return SameTextAscii(e, path); }),
        m_recent.end());
    m_recentChanged.Notify();
}

void TPreferences::ClearRecentCases()
{
    m_recent.clear();
    m_recentChanged.Notify();
}

void TPreferences::EditHitHintTimeOut()
{
    // The prompt starts from the current value in whole seconds.
    std::string proposed = std::to_string(HitHintHideTimeOut / 1000);
    for (;;) {
        auto answer = UI().InputBox("Hit Hint Time Out", "Enter time out value (seconds):", proposed);
        if (!answer)
            return;
        std::string text = Trim(*answer);
        int value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole trimmed text must be digits forming an int from 1 to 2147483. The limit keeps
        // the millisecond product within int: 2147483 times 1000 is 2147483000, below 2147483647.
        // Text like "12s" fails because end stops before the s.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && value > 0 && value <= 2147483) {
            HitHintHideTimeOut = value * 1000;
            return;
        }
        WarningBox("Please enter a number greater than zero.");
        // The next prompt shows the rejected text as typed, untrimmed, so the user can correct it.
        proposed = *answer;
    }
}

void TPreferences::SetAccessibilitySupport(bool on)
{
    m_accessibility = on;
}

// Creates and loads the instance on first call; later calls return the same object without reading
// the settings again.
TPreferences &Preferences()
{
    auto &p = Instance();
    if (!p) {
        p = std::make_unique<TPreferences>();
        p->Load();
    }
    return *p;
}

void LoadCorvaneCaseSetting()
{
    // A missing value passes an empty file name.
    SetCorvaneCaseFile(Settings().ReadString(kKeyDefaults, "CorvaneCase").value_or(""));
}

bool SetCorvaneCaseSetting(const std::string &fileName)
{
    // The choice is applied before it is written, so it holds for this run even when the write
    // fails; Flush runs only after a successful write.
    SetCorvaneCaseFile(fileName);
    ISettingsStore &s = Settings();
    return s.WriteString(kKeyDefaults, "CorvaneCase", fileName) && s.Flush();
}

// Saves before freeing, and does nothing when no instance exists, so calling it twice writes only
// once.
void FreePreferences()
{
    auto &p = Instance();
    if (p) {
        p->Save();
        p.reset();
    }
}

// Looks first for the XDG_DOCUMENTS_DIR line of user-dirs.dirs under XDG_CONFIG_HOME or ~/.config,
// then for a Documents folder under HOME, then falls back to HOME itself, or to / when HOME is
// unset or empty.
std::string DocumentsFolder()
{
    const char *home = std::getenv("HOME");
    std::string base = home && *home ? home : "/";
    std::error_code ec;
    // The desktop's own name for the folder, when the user has set one.
    std::ifstream dirs(WithSlash(std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : base + "/.config") +
                       "user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        if (!StartsWith(line, "XDG_DOCUMENTS_DIR="))
            continue;
        // 18 is the length of XDG_DOCUMENTS_DIR=. A line XDG_DOCUMENTS_DIR="$HOME/Papers" gives
        // $HOME/Papers once the quotes are removed, then the home path followed by /Papers.
        std::string v = line.substr(18);
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        if (StartsWith(v, "$HOME"))
            v.replace(0, 5, base);
        // The error_code overload does not throw; a named folder that does not exist is passed
        // over, and the search goes on to the next line or to the fallbacks.
        if (std::filesystem::is_directory(v, ec))
            return WithSlash(v);
    }
    if (std::filesystem::is_directory(base + "/Documents", ec))
        return WithSlash(base + "/Documents");
    return WithSlash(base);
}

namespace {

// Escapes the four characters that would break a double-quoted attribute value; the apostrophe is
// left alone because the values go inside double quotes.
std::string XmlEscape(const std::string &s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string FileUri(const std::string &path)
{
    std::string out = "file://";
    const char *hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The current time in UTC, as year-month-day, T, hour:minute:second and Z, the form the bookmark
// attributes take.
std::string NowIso()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

} // namespace

void AddToRecentDocuments(const std::string &path)
{
    try {
        const char *dataHome = std::getenv("XDG_DATA_HOME");
        const char *home = std::getenv("HOME");
        // XDG_DATA_HOME when it is set and not empty, else ~/.local/share; with neither, nothing
        // is recorded.
        std::string dir = dataHome && *dataHome ? dataHome : (home ? std::string(home) + "/.local/share" : "");
        if (dir.empty())
            return;
        const std::string file = WithSlash(dir) + "recently-used.xbel";
        std::string text;
        {
            // A missing or unreadable file leaves text empty. The code below then finds no closing
            // tag and writes a new document.
            std::ifstream in(file, std::ios::binary);
            std::ostringstream ss;
            ss << in.rdbuf();
            text = ss.str();
        }
        const std::string href = XmlEscape(FileUri(path));
        const std::string now = NowIso();
        const std::string entry = "  <bookmark href=\"" + href + "\" added=\"" + now + "\" modified=\"" + now +
                                  "\" visited=\"" + now +
                                  "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
                                  "        <mime:mime-type type=\"application/x-lintara-case\"/>\n"
                                  "        <bookmark:applications>\n"
                                  "          <bookmark:application name=\"Lintara\" exec=\"&apos;lintara %u&apos;\" "
                                  "modified=\"" +
                                  now +
                                  "\" count=\"1\"/>\n        </bookmark:applications>\n      </metadata>\n"
                                  "    </info>\n  </bookmark>\n";
        // An entry for the file already there is replaced by the new one.
        const std::string marker = "<bookmark href=\"" + href + "\"";
        // The old entry is cut from the start of its line through the closing tag and the newline
        // after it; 11 is the length of the closing tag. An entry without a closing tag ends the
        // call without writing.
        if (auto at = text.find(marker); at != std::string::npos) {
            size_t start = text.rfind('\n', at);
            start = start == std::string::npos ? at : start + 1;
            size_t end = text.find("</bookmark>", at);
            if (end == std::string::npos)
                return;
            end += 11;
            if (end < text.size() && text[end] == '\n')
                ++end;
            text.erase(start, end - start);
        }
        // With no closing xbel tag, the whole text is replaced by a fresh document holding only
        // this entry; otherwise the entry goes just before the closing tag, as the last one.
        size_t close = text.rfind("</xbel>");
        if (close == std::string::npos)
            text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\"\n"
                   "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
                   "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n>\n" +
                   entry + "</xbel>\n";
        else
            text.insert(close, entry);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // Writes a temporary file beside the target and renames it over the target, so a failed
        // write leaves the existing list as it was; a stream failure returns before the rename.
        const std::string tmp = file + ".lintara-tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out)
                return;
        }
        std::filesystem::rename(tmp, file, ec);
    } catch (const std::exception &) {
    }
}

} // namespace lintara
