// The association of case files with the program, the freedesktop way: a
// per-user MIME type for *.ln2 and a desktop entry that opens such a file with
// this program. Also the start-up switches that write or remove it.
#pragma once

#include <string>
#include <vector>

namespace lintara {

inline constexpr const char *kCaseMimeType = "application/x-lintara-case";
inline constexpr const char *kCaseFileTypeName = "Lintara Case";
inline constexpr const char *kDesktopEntryName = "lintara.desktop";
inline constexpr const char *kMimePackageName = "lintara-case.xml";

// $XDG_DATA_HOME, else ~/.local/share; no trailing slash.
std::string UserDataHome();
std::string MimePackagePath();
std::string DesktopEntryPath();

std::string MimePackageText();
std::string DesktopEntryText(const std::string &exePath);
// One argument of a desktop entry's Exec line, quoted and escaped.
std::string DesktopExecArgument(const std::string &arg);

// Writes the association (only what changed) and refreshes the desktop's
// caches. Failures are ignored.
void RegisterFileAssociation(const std::string &exePath);
// Deletes the association. Failures are ignored.
void UnregisterFileAssociation();

// True when an argument is the switch after "/" or "-", ignoring case.
bool FindCmdLineSwitch(const std::vector<std::string> &args, const std::string &name);

// UNREGSERVER removes the association; otherwise it is written, and REGSERVER
// asks for nothing more. True when the program is to end at once.
bool ShellStartupHook(const std::vector<std::string> &args, const std::string &exePath);

} // namespace lintara
