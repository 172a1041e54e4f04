/*
 * Wraps POSIX and std::filesystem calls for temporary files, path text, case locking, mount
 * checks, child processes and bounded file reads. The path helpers split only on '/' and take the
 * last '.' of the name as the extension. IsFileInUse and OpenFileExclusive first check that the
 * file opens for reading and writing, then take the lock protocol's exclusive mode byte without a
 * roster slot; a TExclusiveFile owns that lock until it is destroyed. DriveRoot and
 * IsFixedOrNetworkDrive both use the longest mount point in /proc/self/mounts that contains the
 * path. ReadRegularFile judges the opened descriptor and checks the size limit both before and
 * during the read.
 */
#include "platform/UnitCode_FileUtils.h"

#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mntent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

std::string GetTempFolder()
{
    // The error_code overload turns failure into an empty result instead of an exception.
    std::error_code ec;
    fs::path p = fs::temp_directory_path(ec);
    if (ec)
        return {};
    std::string s = p.string();
    // The trailing slash lets callers append a name directly, so "/tmp" becomes "/tmp/".
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::string GetTempFile(const std::string &prefix)
{
    return GetTempFileIn(GetTempFolder(), prefix);
}

std::string GetTempFileIn(const std::string &folder, const std::string &prefix)
{
    // The maker's process id in the name tells a killed run's leftovers (RemoveStaleTempFiles).
    std::string tmpl = TempFileTemplate(folder, prefix);
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // mkstemps fills in the template's random part, keeping its last 4 characters (the suffix)
    // unchanged. It creates the file with O_EXCL, so the name is unique at the moment it is
    // created.
    int fd = mkstemps(buf.data(), 4);
    if (fd < 0)
        return {};
    close(fd);
    // Only the name is returned: the descriptor is closed and the empty file stays on disk for the
    // caller.
    return buf.data();
}

std::string GetDesktopFolder()
{
    const char *home = std::getenv("HOME");
    // Without HOME, /tmp is used as the base.
    std::string base = home ? home : "/tmp";
    std::string desktop = base + "/Desktop";
    // The user's configured desktop folder, when the desktop keeps one.
    std::ifstream in(base + "/.config/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        // The loop keeps reading, so the last matching line wins; 16 is the length of
        // "XDG_DESKTOP_DIR=". A value of "\"$HOME/Desk\"" loses its quotes and becomes base +
        // "/Desk". No other variables are expanded.
        if (StartsWith(line, "XDG_DESKTOP_DIR=")) {
            std::string v = line.substr(16);
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
                v = v.substr(1, v.size() - 2);
            if (StartsWith(v, "$HOME"))
                v.replace(0, 5, base);
            desktop = v;
        }
    }
    std::error_code ec;
    // When the configured or default folder is not a directory, or the settings file is missing,
    // the home folder itself is used.
    if (!fs::is_directory(desktop, ec))
        desktop = base;
    if (desktop.back() != '/')
        desktop += '/';
    return desktop;
}

std::string MakeValidFileName(const std::string &text)
{
    std::string r = text;
    // Only these nine characters are replaced, one for one, so the length stays the same; control
    // characters pass through unchanged.
    for (char &c : r) {
        switch (c) {
        case '\\':
        case '/':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|':
            c = ' ';
            break;
        default:
            break;
        }
    }
    return r;
}

std::string ExtractFileName(const std::string &path)
{
    auto p = path.find_last_of('/');
    // A path without a slash is all name; a path ending in a slash gives an empty name.
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFileDir(const std::string &path)
{
    auto p = path.find_last_of('/');
    // A path without a slash gives an empty folder; the result never ends in the last slash.
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string ExtractFileExt(const std::string &path)
{
    std::string name = ExtractFileName(path);
    // The extension is looked for in the name only, so a dot in a folder name does not count.
    // "a.tar.gz" gives ".gz", and ".bashrc" is all extension.
    auto p = name.find_last_of('.');
    return p == std::string::npos ? std::string() : name.substr(p);
}

std::string ChangeFileExt(const std::string &path, const std::string &ext)
{
    std::string e = ExtractFileExt(path);
    // Cuts exactly the current extension and appends the new one, so "a/b.txt" with ".csv" gives
    // "a/b.csv". A name without an extension simply gets ext appended.
    return path.substr(0, path.size() - e.size()) + ext;
}

std::string FileTitle(const std::string &path)
{
    std::string name = ExtractFileName(path);
    std::string ext = ExtractFileExt(name);
    // Trims after the extension is removed, so " Case 1 .lnt" gives "Case 1".
    return Trim(name.substr(0, name.size() - ext.size()));
}

bool FileExists(const std::string &path)
{
    std::error_code ec;
    // Folders, devices and any error all count as not existing.
    return fs::is_regular_file(path, ec);
}

bool IsFileInUse(const std::string &fileName)
{
    if (!FileExists(fileName))
        return false;
    // A file this user cannot open for reading and writing counts as in use.
    int fd = open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    close(fd);
    TCaseFileLock lock;
    // A lock file this user cannot take part in says nothing about the others: in use.
    auto r = lock.Acquire(fileName, true, false);
    // The lock is released when it goes out of scope here, so the check never keeps the file. A
    // Failed result counts as not in use.
    return r == TCaseFileLock::TResult::InUse || r == TCaseFileLock::TResult::ReadOnly ||
           r == TCaseFileLock::TResult::SecondName;
}

std::string LockFileUnwritableMessage(const std::string &caseFile)
{
    std::string reason = TCaseFileLock::UnwritableReason(caseFile);
    if (!reason.empty())
        return reason;
    // Used when no owner-specific reason is available.
    return "The lock file '" + TCaseFileLock::LockFileName(caseFile) +
           "' or its folder cannot be written by this user.";
}

std::string SecondNameMessage(const std::string &caseFile)
{
    return "The case file '" + caseFile +
           "' has more than one name (a hard link), so users of the other name could not see this one's locks. "
           "Remove the other names and use the case by one name.";
}

TExclusiveFile::TExclusiveFile(std::unique_ptr<TCaseFileLock> lock) : m_lock(std::move(lock)) {}

TExclusiveFile::~TExclusiveFile() = default;

bool TExclusiveFile::Intact() const
{
    // A holder without a lock object is never intact.
    return m_lock && m_lock->Intact();
}

std::unique_ptr<TExclusiveFile> OpenFileExclusive(const std::string &fileName, std::string *lockError)
{
    if (lockError)
        lockError->clear();
    // Opened only to prove read-write access and closed at once: the lock, not this descriptor, is
    // what holds the file.
    int fd = open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    close(fd);
    auto lock = std::make_unique<TCaseFileLock>();
    // Exclusive only when the lock says so: without it the others could not see us.
    const auto r = lock->Acquire(fileName, true, false);
    // InUse sets no message, so an empty lockError with a null result means another user holds the
    // file.
    if (r != TCaseFileLock::TResult::Ok) {
        if (lockError && r == TCaseFileLock::TResult::ReadOnly)
            *lockError = LockFileUnwritableMessage(fileName);
        else if (lockError && r == TCaseFileLock::TResult::SecondName)
            *lockError = SecondNameMessage(fileName);
        else if (lockError && r == TCaseFileLock::TResult::Failed)
            *lockError = "The lock file '" + TCaseFileLock::LockFileName(fileName) + "' could not be written (" +
                         std::strerror(lock->LastErrno()) + ").";
        // Destroying the lock here releases anything it took.
        return nullptr;
    }
    return std::make_unique<TExclusiveFile>(std::move(lock));
}

std::string AbsoluteFileName(const std::string &path)
{
    if (path.empty())
        return path;
    std::error_code ec;
    const fs::path p = fs::absolute(path, ec);
    // lexically_normal removes "." and "x/.." as text, without resolving links, so "/a/./b/../c"
    // becomes "/a/c". On error the path is returned as given.
    return ec ? path : p.lexically_normal().string();
}

namespace {

struct TMountInfo {
    std::string Dir;
    std::string Device;
    std::string Type;
};

TMountInfo MountOf(const std::string &path)
{
    std::error_code ec;
    fs::path p = fs::absolute(path, ec);
    // The file does not exist yet: its folder decides.
    while (!p.empty() && !fs::exists(p, ec) && p != p.root_path())
        p = p.parent_path();
    TMountInfo best;
    FILE *f = setmntent("/proc/self/mounts", "r");
    // When the mount table cannot be read, the empty result makes DriveRoot give "/" and the drive
    // count as fixed.
    if (!f)
        return best;
    std::string target = p.string();
    while (struct mntent *m = getmntent(f)) {
        std::string dir = m->mnt_dir;
        // The target counts as under a mount when it is equal to it, when the mount is "/", or
        // when the target continues past it with '/', so "/mnt/usb2" is not under "/mnt/usb".
        bool under = target == dir || dir == "/" ||
                     (StartsWith(target, dir) && target.size() > dir.size() && target[dir.size()] == '/');
        // The longest mount point wins, and ">=" lets a later entry for the same folder replace an
        // earlier one, so a mount stacked on top of another decides.
        if (under && dir.size() >= best.Dir.size())
            best = {dir, m->mnt_fsname, m->mnt_type};
    }
    endmntent(f);
    return best;
}

// The kernel's "removable" flag of the block device behind a device path.
bool IsRemovableDevice(const std::string &device)
{
    struct stat st;
    // Only block devices carry the flag, so network and virtual file systems count as not
    // removable.
    if (stat(device.c_str(), &st) != 0 || !S_ISBLK(st.st_mode))
        return false;
    // sysfs names the device by major:minor, and canonical resolves that link to the device's own
    // folder.
    std::string sys = FormatStr("/sys/dev/block/%u:%u", major(st.st_rdev), minor(st.st_rdev));
    std::error_code ec;
    fs::path real = fs::canonical(sys, ec);
    if (ec)
        return false;
    // A partition's "removable" flag lives on its parent disk.
    for (fs::path p = real; !p.empty() && p != p.root_path(); p = p.parent_path()) {
        std::ifstream in(p / "removable");
        int v = 0;
        if (in >> v)
            return v == 1;
    }
    return false;
}

} // namespace

std::string DriveRoot(const std::string &path)
{
    std::string dir = MountOf(path).Dir;
    // When no mount matches, the root "/" is used.
    if (dir.empty())
        dir = "/";
    if (dir.back() != '/')
        dir += '/';
    return dir;
}

bool IsFixedOrNetworkDrive(const std::string &path)
{
    // A test or a packaging check may name a folder to treat as removable.
    if (const char *forced = std::getenv("LINTARA_REMOVABLE_ROOT"); forced && *forced) {
        // This fs::absolute overload throws filesystem_error on failure. The prefix test is plain
        // text, so a forced "/media/x" also matches "/media/xyz".
        std::string abs = fs::absolute(path).string();
        if (StartsWith(abs, forced))
            return false;
    }
    TMountInfo m = MountOf(path);
    // Optical discs, whatever the device says.
    if (m.Type == "iso9660" || m.Type == "udf")
        return false;
    // An unknown or non-block device counts as fixed.
    return !IsRemovableDevice(m.Device);
}

bool ConfirmFixedDrive(const std::string &fileName, const char *questionFormat)
{
    if (IsFixedOrNetworkDrive(fileName))
        return true;
    // The drive root fills the format's %s, and No is the default answer.
    return ConfirmYesNoDefaultNoFmt(questionFormat, DriveRoot(fileName).c_str());
}

int RunProcess(const std::string &program, const std::vector<std::string> &args)
{
    // In the child, argv[0] is the program name, and execvp searches PATH for it.
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (auto &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execvp(program.c_str(), argv.data());
        // Reached only when exec failed. _exit ends the child without exit handlers or flushing
        // the stdio buffers copied from the parent; 127 marks the failure.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) < 0)
        return -1;
    // A child ended by a signal counts as not run.
    if (!WIFEXITED(status))
        return -1;
    int code = WEXITSTATUS(status);
    // A program that itself exits with 127 cannot be told apart from a failed exec: both give -1.
    return code == 127 ? -1 : code;
}

bool OpenDocument(const std::string &target)
{
    // Any nonzero status, or failure to run, gives false.
    return RunProcess("xdg-open", {target}) == 0;
}

std::string OpenDocumentFailureText(const std::string &target, int status)
{
    // xdg-open's exit statuses: 2 no such file, 3 no program for it, 4 the program failed.
    std::string why;
    // Status 4 and any other code fall to the default, which reports the number.
    switch (status) {
    case -1:
        why = "xdg-open, which opens files with the desktop's programs, is not installed.";
        break;
    case 2:
        why = "the file does not exist.";
        break;
    case 3:
        why = "no program on this computer is set up to open this kind of file.";
        break;
    default:
        why = FormatStr("the desktop could not open it (xdg-open ended with status %d).", status);
        break;
    }
    return "Lintara could not open \"" + target + "\":\n\n" + why;
}

namespace {

const char *FileKindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a file";
}

[[noreturn]] void ThrowTooLarge(const std::string &path, uint64_t maxBytes)
{
    throw EOSError(FormatStr("The file \"%s\" is too large: Lintara reads files of up to %s.", path.c_str(),
                             ByteSizeText(maxBytes).c_str()));
}

} // namespace

std::string ReadRegularFile(const std::string &path, uint64_t maxBytes)
{
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    // What the descriptor is, not what the path was a moment ago, decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw EOSError(FormatStr("Cannot open the file \"%s\". %s.", path.c_str(), std::strerror(errno)));
    struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } closer{fd};
    struct stat st {};
    // fstat looks at the opened descriptor, so swapping the path after open cannot change the
    // verdict. Because open follows symbolic links, a link to a device is refused here.
    if (::fstat(fd, &st) != 0)
        throw EOSError(FormatStr("Cannot read the file \"%s\". %s.", path.c_str(), std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        throw EOSError(
            FormatStr("The file \"%s\" is not a regular file: it is %s.", path.c_str(), FileKindName(st.st_mode)));
    // A negative size is refused together with sizes over the limit.
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes)
        ThrowTooLarge(path, maxBytes);
    // A regular file is read as usual, waiting for a slow disk.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto readSome = [&](char *to, size_t room) -> size_t {
        for (;;) {
            // An interrupted read is retried; 0 means end of file.
            const ssize_t n = ::read(fd, to, room);
            if (n >= 0)
                return static_cast<size_t>(n);
            if (errno != EINTR)
                throw EOSError(FormatStr("Cannot read the file \"%s\". %s.", path.c_str(), std::strerror(errno)));
        }
    };
    // The buffer is sized from fstat; if the file shrank, the loop stops early at end of file and
    // resize drops the unused tail.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t used = 0;
    while (used < bytes.size()) {
        const size_t n = readSome(bytes.data() + used, bytes.size() - used);
        if (n == 0)
            break;
        used += n;
    }
    bytes.resize(used);
    // The size may be stale (a file still being written, a file system that
    // does not know it): read on in bounded steps and stop past the limit.
    char buf[1 << 16];
    while (const size_t n = readSome(buf, sizeof buf)) {
        // The limit is checked before each append. For example, a file listed at 100 bytes that
        // has grown past maxBytes throws as soon as the next chunk would cross the limit.
        if (bytes.size() + n > maxBytes)
            ThrowTooLarge(path, maxBytes);
        bytes.append(buf, n);
    }
    return bytes;
}

} // namespace lintara
