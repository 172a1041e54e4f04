/*
 * Registers the case file type with a freedesktop desktop: a shared-mime-info package and a
 * desktop entry are written under the user's data folder, the desktop databases are refreshed and
 * the program is made the type's default. ShellStartupHook runs at start; it registers each time,
 * rewriting only files whose content changed, or unregisters on the UNREGSERVER switch. Errors
 * during registration are swallowed, so startup goes on.
 */
#include "app/UnitCode_FileAssociation.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace lintara {

namespace {

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable or absent file reads as empty.
    if (!in)
        return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Writes the file when its content differs; true when it was written.
bool WriteIfChanged(const std::string &path, const std::string &content)
{
    // Unchanged content is not rewritten, which lets RegisterFileAssociation skip the cache
    // refresh.
    if (FileExists(path) && ReadAll(path) == content)
        return false;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // The result is the stream's state after writing, so a failed open or write gives false.
    return static_cast<bool>(out);
}

std::string UserConfigHome()
{
    // An unset or empty XDG_CONFIG_HOME falls back to $HOME/.config, or "/.config" when HOME is
    // unset too.
    if (const char *c = std::getenv("XDG_CONFIG_HOME"); c && *c)
        return c;
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config";
}

void RefreshDesktopCaches()
{
    RunProcess("update-mime-database", {UserDataHome() + "/mime"});
    RunProcess("update-desktop-database", {UserDataHome() + "/applications"});
}

// Drops the default-application lines of the case type from mimeapps.list.
void RemoveDefaultApplication()
{
    std::string path = UserConfigHome() + "/mimeapps.list";
    if (!FileExists(path))
        return;
    std::istringstream in(ReadAll(path));
    std::string line, kept;
    const std::string key = std::string(kCaseMimeType) + "=";
    bool changed = false;
    while (std::getline(in, line)) {
        // Matching lines are dropped in every section of the file; the kept lines each end with
        // "\n".
        if (StartsWith(line, key)) {
            changed = true;
            continue;
        }
        kept += line + "\n";
    }
    // The file is rewritten only when a line was dropped.
    if (changed) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << kept;
    }
}

} // namespace

std::string UserDataHome()
{
    if (const char *d = std::getenv("XDG_DATA_HOME"); d && *d)
        return d;
    const char *home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

std::string MimePackagePath()
{
    return UserDataHome() + "/mime/packages/" + kMimePackageName;
}

std::string DesktopEntryPath()
{
    return UserDataHome() + "/applications/" + kDesktopEntryName;
}

std::string MimePackageText()
{
    return FormatStr("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                     "  <mime-type type=\"%s\">\n"
                     "    <comment>%s</comment>\n"
                     "    <generic-icon name=\"x-office-document\"/>\n"
                     "    <glob pattern=\"*.ln2\"/>\n"
                     "  </mime-type>\n"
                     "</mime-info>\n",
                     kCaseMimeType, kCaseFileTypeName);
}

std::string DesktopExecArgument(const std::string &arg)
{
    // Inside double quotes ", `, $ and \ take a backslash; % is doubled. The
    // value as a whole then doubles every backslash once more.
    std::string quoted = "\"";
    // Example: /opt/x$ first becomes "/opt/x\$", then the backslash is doubled to give
    // "/opt/x\\$"; a 50% in a path becomes 50%%.
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    std::string value;
    for (char c : quoted) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::string DesktopEntryText(const std::string &exePath)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.0\n"
           "Name=Lintara 2\n"
           "GenericName=" +
           std::string(kCaseFileTypeName) +
           "\n"
           "Exec=" +
           DesktopExecArgument(exePath) +
           " %f\n"
           "Terminal=false\n"
           "MimeType=" +
           kCaseMimeType +
           ";\n"
           "Categories=Office;\n";
}

void RegisterFileAssociation(const std::string &exePath)
{
    try {
        bool changed = WriteIfChanged(MimePackagePath(), MimePackageText());
        // The write stands left of ||, so it runs even when the first file already changed.
        changed = WriteIfChanged(DesktopEntryPath(), DesktopEntryText(exePath)) || changed;
        // With both files as before, the caches and the default application are left untouched.
        if (!changed)
            return;
        RefreshDesktopCaches();
        RunProcess("xdg-mime", {"default", kDesktopEntryName, kCaseMimeType});
    } catch (...) {
    }
}

void UnregisterFileAssociation()
{
    try {
        std::error_code ec;
        // Removal errors go into ec and are ignored, so a missing file does not stop the later
        // steps.
        fs::remove(DesktopEntryPath(), ec);
        fs::remove(MimePackagePath(), ec);
        RemoveDefaultApplication();
        RefreshDesktopCaches();
    } catch (...) {
    }
}

bool FindCmdLineSwitch(const std::vector<std::string> &args, const std::string &name)
{
    // "/regserver" and "-RegServer" both match, case-insensitively; a lone "/" or "-" never does.
    for (const auto &a : args)
        if (a.size() > 1 && (a[0] == '/' || a[0] == '-') && SameTextAscii(std::string_view(a).substr(1), name))
            return true;
    return false;
}

bool ShellStartupHook(const std::vector<std::string> &args, const std::string &exePath)
{
    if (FindCmdLineSwitch(args, "UNREGSERVER")) {
        UnregisterFileAssociation();
        return true;
    }
    // Registration runs on every start without UNREGSERVER; the answer is true only for
    // UNREGSERVER or REGSERVER.
    RegisterFileAssociation(exePath);
    return FindCmdLineSwitch(args, "REGSERVER");
}

} // namespace lintara
