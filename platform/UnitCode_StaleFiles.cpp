/*
 * Finds files that killed runs left behind by the pattern of their names, and deletes only those
 * owned by the effective user whose maker process no longer exists. TempFileMaker reduces a name
 * to "PREFIX<pid>-XXXXXX.tmp" after stripping the wrappers of partial copies, half-made lock files
 * and lock or journal suffixes; RemoveStaleTempFiles applies it to the system temporary folder.
 * The per-case functions scan the case file's own folder for hard-linked back-up names, partial
 * copies, half-made lock files, empty reserved back-up names and ".creating" files.
 */
#include "platform/UnitCode_StaleFiles.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace lintara {

namespace {

// The prefixes of the temporary files the program makes (see GetTempFile's callers).
constexpr std::string_view kTempPrefixes[] = {"LN", "lnt", "lnz", "lnm", "lnx", "txc"};

std::string FolderOf(const std::string &file)
{
    // A bare file name has no parent, so it is looked for in the current folder.
    const fs::path p = fs::path(file).parent_path();
    return p.empty() ? std::string(".") : p.string();
}

bool SameInode(const struct stat &a, const fs::path &path)
{
    struct stat b;
    // lstat keeps a symbolic link from ever matching. Only a regular file on the same device and
    // inode, that is another hard link to the same data, counts.
    return lstat(path.c_str(), &b) == 0 && S_ISREG(b.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool OwnedByUs(const fs::path &path)
{
    struct stat st;
    // lstat judges the entry itself, not the target of a link.
    return lstat(path.c_str(), &st) == 0 && st.st_uid == geteuid();
}

// The digits at text[pos...] up to stop; -1 when there are none or another character.
long DigitsUpTo(std::string_view text, size_t pos, char stop, size_t *end)
{
    // Example: "lnt123-abcdef.tmp" from position 3 with stop '-' gives 123 and sets end to 6. More
    // than nine digits are refused, so the value always fits in a long.
    size_t i = pos;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == pos || i >= text.size() || text[i] != stop || i - pos > 9)
        return -1;
    *end = i;
    return std::strtol(std::string(text.substr(pos, i - pos)).c_str(), nullptr, 10);
}

bool IsRandomSuffix(std::string_view s)
{
    // Exactly six letters or digits, the shape of the characters that replace "XXXXXX".
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// "PREFIX<pid>-XXXXXX.tmp": the maker's pid, or -1 when the name is not ours.
long TempFileMaker(std::string_view name)
{
    // A partial copy onto a temporary file (".NAME.XXXXXX"), its own lock file
    // and its journal go with it.
    if (name.size() > 8 && name.front() == '.' && name[name.size() - 7] == '.' &&
        IsRandomSuffix(name.substr(name.size() - 6)))
        name = name.substr(1, name.size() - 8);
    // A half-made lock file of a temporary copy ("NAME.lck.<pid>-XXXXXX").
    if (const size_t at = name.rfind(".lck.");
        at != std::string_view::npos && name.size() - at > 12 && IsRandomSuffix(name.substr(name.size() - 6)))
        name = name.substr(0, at);
    // Each suffix is stripped at most once, in this order. Example: "lnt12-abcdef.tmp-journal"
    // becomes "lnt12-abcdef.tmp".
    for (std::string_view suffix : {".lck", "-journal", "-wal", "-shm"})
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
            name.remove_suffix(suffix.size());
    // Example: ".lnt42-a1b2c3.tmp.Zx9Qw1" is first cut to "lnt42-a1b2c3.tmp". "LN" does not match
    // because the comparison is case-sensitive, then "lnt" matches, the digits give 42, the name
    // ends in ".tmp", and "a1b2c3" is six alphanumerics, so the result is 42.
    for (std::string_view prefix : kTempPrefixes) {
        // Twelve is the shortest tail possible: one digit, '-', six characters and ".tmp".
        if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 12)
            continue;
        size_t end = 0;
        const long pid = DigitsUpTo(name, prefix.size(), '-', &end);
        if (pid < 0 || name.substr(name.size() - 4) != ".tmp")
            continue;
        // The text between '-' and ".tmp" must be exactly the six random characters; anything more
        // makes the name not ours.
        if (IsRandomSuffix(name.substr(end + 1, name.size() - 4 - end - 1)))
            return pid;
    }
    return -1;
}

// The back-up names of older builds and of a swap: "LN*.tmp" / "lnt*.tmp".
bool IsBackupName(std::string_view name)
{
    // No pid is read here, so any such name qualifies; the caller also requires the same inode as
    // the case.
    auto starts = [&](std::string_view p) { return name.substr(0, p.size()) == p; };
    return (starts("LN") || starts("lnt")) && name.size() > 4 && name.substr(name.size() - 4) == ".tmp";
}

} // namespace

bool ProcessGone(long pid)
{
    // Signal 0 only probes for the process. EPERM, a process of another user, counts as running,
    // and ids of 0 or below are never gone.
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

std::string TempFileTemplate(const std::string &folder, const std::string &prefix)
{
    // An empty folder means the current one, and a slash is added only when missing. Example:
    // folder "/tmp", prefix "lnm" in process 812 gives "/tmp/lnm812-XXXXXX.tmp".
    std::string dir = folder.empty() ? std::string(".") : folder;
    if (dir.back() != '/')
        dir += '/';
    return dir + prefix + std::to_string(getpid()) + "-XXXXXX.tmp";
}

void RemoveStaleTempFiles()
{
    std::error_code ec;
    const fs::path folder = fs::temp_directory_path(ec);
    if (ec)
        return;
    // An iteration error simply ends the scan. remove_all is used because some temporary entries
    // are folders, such as those made for mail attachments.
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const long pid = TempFileMaker(name);
        if (pid < 0 || !OwnedByUs(entry.path()) || !ProcessGone(pid))
            continue;
        std::error_code ec2;
        fs::remove_all(entry.path(), ec2);
    }
}

bool RemoveStaleBackupLinks(const std::string &file)
{
    struct stat st;
    // A file that cannot be stat'ed gives false. A link count of one means there are no other
    // names to remove.
    if (stat(file.c_str(), &st) != 0)
        return false;
    if (st.st_nlink <= 1)
        return true;
    std::vector<fs::path> links;
    std::error_code ec;
    // Names are collected before any unlink, so the folder is not changed while it is being
    // iterated.
    for (const auto &entry : fs::directory_iterator(FolderOf(file), ec))
        if (IsBackupName(entry.path().filename().string()) && SameInode(st, entry.path()))
            links.push_back(entry.path());
    for (const auto &l : links)
        unlink(l.c_str());
    // The count is read again, so an unlink that failed, or another name not shaped as a back-up
    // name, leaves the result false.
    return stat(file.c_str(), &st) == 0 && st.st_nlink <= 1;
}

void RemoveStalePartialCopies(const std::string &file)
{
    // Partial copy names carry no pid, so ownership is the only check here; the caller must hold
    // the case alone.
    const std::string prefix = "." + fs::path(file).filename().string() + ".";
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(FolderOf(file), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.rfind(prefix, 0) == 0 &&
            IsRandomSuffix(std::string_view(name).substr(prefix.size())) && OwnedByUs(entry.path())) {
            unlink(entry.path().c_str());
            continue;
        }
        // A lock file a killed user was making ("NAME.lck.<pid>-XXXXXX").
        const std::string lockPrefix = fs::path(file).filename().string() + ".lck.";
        // Example: for case "a.db", "a.db.lck.812-Ab3dE9" is removed only when process 812 is gone
        // and the entry is ours.
        if (name.rfind(lockPrefix, 0) == 0) {
            size_t end = 0;
            const long maker = DigitsUpTo(name, lockPrefix.size(), '-', &end);
            if (maker > 0 && IsRandomSuffix(std::string_view(name).substr(end + 1)) && OwnedByUs(entry.path()) &&
                ProcessGone(maker))
                unlink(entry.path().c_str());
            continue;
        }
        // A back-up name reserved by a run killed before it was used. One that
        // holds data may be the only name left of a case: it stays.
        const long pid = TempFileMaker(name);
        std::error_code ec2;
        // Only an empty regular file is removed. A size that cannot be read sets ec2, and the file
        // then stays.
        if (pid > 0 && OwnedByUs(entry.path()) && ProcessGone(pid) && entry.is_regular_file(ec2) &&
            entry.file_size(ec2) == 0 && !ec2)
            unlink(entry.path().c_str());
    }
}

void RemoveStaleCreatingFiles(const std::string &file)
{
    // Example: for case "a.db", "a.db.812-3.creating" yields pid 812. Only the digits before '-'
    // are parsed; what follows up to ".creating" is not checked.
    const std::string prefix = fs::path(file).filename().string() + ".";
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(FolderOf(file), ec)) {
        std::string name = entry.path().filename().string();
        // Its lock file goes with it.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".lck")
            name.resize(name.size() - 4);
        if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 9 ||
            name.substr(name.size() - 9) != ".creating")
            continue;
        size_t end = 0;
        const long pid = DigitsUpTo(name, prefix.size(), '-', &end);
        if (pid > 0 && OwnedByUs(entry.path()) && ProcessGone(pid))
            unlink(entry.path().c_str());
    }
}

} // namespace lintara
