#include "platform/UnitCode_OutputFile.h"

#include "platform/UnitCode_CaseFileLock.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lintara {

namespace {

// The suffixes of the files the engine and the lock protocol keep beside a case.
constexpr const char *kWorkingSuffixes[] = {".lck", "-journal", "-wal", "-shm"};

// Marks our temporaries: ".NAME.lnt-PID-HOST-XXXXXX", so that the next write
// of NAME can tell a killed writer's leftover from a live one's work.
constexpr const char *kTempMark = ".lnt-";

// Names may be up to 255 bytes; the temporary's own name must fit too.
constexpr size_t kMaxBaseInTemp = 100;

std::string HostTag()
{
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return "host";
    std::string h(host);
    if (h.size() > 40)
        h.resize(40);
    for (char &c : h)
        if (c == '/')
            c = '_';
    return h.empty() ? std::string("host") : h;
}

std::string FolderOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The start of every temporary of ours beside the target.
std::string TempPrefix(const std::string &target)
{
    std::string base = NameOf(target);
    if (base.size() > kMaxBaseInTemp)
        base.resize(kMaxBaseInTemp);
    return "." + base + kTempMark;
}

bool SameFile(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    const bool hasA = stat(a.c_str(), &sa) == 0;
    const bool hasB = stat(b.c_str(), &sb) == 0;
    if (hasA && hasB)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    if (hasA != hasB)
        return false;
    // Neither is there yet: the same name is the same file once created.
    std::error_code ec1, ec2;
    const auto ca = fs::weakly_canonical(fs::absolute(a, ec1), ec1);
    const auto cb = fs::weakly_canonical(fs::absolute(b, ec2), ec2);
    return !ec1 && !ec2 && ca == cb;
}

// A journal, lock file or the like beside a database, whether it exists now or not.
bool IsWorkingFileOfADatabase(const std::string &target)
{
    for (const char *suffix : kWorkingSuffixes) {
        const size_t n = std::strlen(suffix);
        if (target.size() > n && EndsWith(target, suffix) && IsDatabaseFile(target.substr(0, target.size() - n)))
            return true;
    }
    return false;
}

bool IsWorkingFileOfCase(const std::string &target, const std::string &caseFile)
{
    std::vector<std::string> names = {caseFile};
    char real[PATH_MAX];
    if (realpath(caseFile.c_str(), real) && caseFile != real)
        names.emplace_back(real);
    const size_t count = names.size();
    for (size_t i = 0; i < count; ++i) {
        names.push_back(TCaseFileLock::LockFileName(names[i]));
        for (const char *suffix : kWorkingSuffixes)
            if (std::strcmp(suffix, ".lck") != 0)
                names.push_back(names[i] + suffix);
    }
    for (const std::string &name : names)
        if (SameFile(target, name))
            return true;
    return false;
}

// The file as the user named it, and where it leads when that is elsewhere.
std::string Shown(const std::string &fileName, const std::string &target)
{
    if (fileName == target)
        return "\"" + fileName + "\"";
    return "\"" + fileName + "\" (a link to \"" + target + "\")";
}

void CheckResolved(const std::string &fileName, const std::string &target, const TOutputRules &rules,
                   bool caseAllowed = false)
{
    auto refuse = [&](const char *why) {
        throw EOutputRefused(FormatStr("Cannot %s %s: %s.", rules.Verb.c_str(), Shown(fileName, target).c_str(), why));
    };
    const std::string name = NameOf(target);
    if (name.empty() || name == "." || name == "..")
        refuse("it is a folder");
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            refuse("it is a folder");
        if (!S_ISREG(st.st_mode))
            refuse("it is not an ordinary file");
        if (!caseAllowed && IsDatabaseFile(target))
            refuse("it is a case file or one of a case's working files");
    }
    if (IsWorkingFileOfADatabase(target))
        refuse("it is a case file or one of a case's working files");
    for (const std::string &caseFile : rules.Cases)
        if (!caseFile.empty() && IsWorkingFileOfCase(target, caseFile))
            refuse("it is a case file or one of a case's working files");
}

// Temporaries of ours beside the target whose writer on this computer is gone.
void RemoveStaleTemporaries(const std::string &target, const std::string &hostTag)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = TempPrefix(target);
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        if (!StartsWith(name, prefix))
            continue;
        size_t pos = prefix.size();
        long pid = 0;
        while (pos < name.size() && name[pos] >= '0' && name[pos] <= '9' && pid < 100000000)
            pid = pid * 10 + (name[pos++] - '0');
        if (pid <= 0 || name.compare(pos, hostTag.size() + 2, "-" + hostTag + "-") != 0)
            continue;
        if (pid == getpid() || !ProcessGone(pid))
            continue;
        const std::string path = folder + "/" + name;
        struct stat st;
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(dir);
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool IsDatabaseFile(const std::string &fileName)
{
    // Only an ordinary file is read: opening a FIFO would wait for a writer.
    struct stat st;
    if (stat(fileName.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    static const char kHeader[] = "SQLite format 3";
    char buf[sizeof kHeader] = {};
    FILE *f = std::fopen(fileName.c_str(), "rb");
    if (!f)
        return false;
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return n == sizeof buf && std::memcmp(buf, kHeader, sizeof kHeader) == 0;
}

std::string ResolveOutputFile(const std::string &fileName)
{
    std::string path = fileName;
    // The kernel's own limit on links in one lookup.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n <= 0)
            return path;
        link.resize(static_cast<size_t>(n));
        if (link.front() == '/' || path.find('/') == std::string::npos)
            path = link;
        else
            path = path.substr(0, path.find_last_of('/') + 1) + link;
    }
    throw EOutputRefused(FormatStr("Cannot write \"%s\": too many symbolic links.", fileName.c_str()));
}

void CheckOutputFile(const std::string &fileName, const TOutputRules &rules)
{
    CheckResolved(fileName, ResolveOutputFile(fileName), rules, rules.IdleCaseMayBeReplaced);
}

TOutputFile::TOutputFile(const std::string &fileName, TOutputRules rules)
    : m_fileName(fileName), m_target(ResolveOutputFile(fileName)), m_rules(std::move(rules))
{
    CheckResolved(m_fileName, m_target, m_rules, m_rules.IdleCaseMayBeReplaced);
    if (m_rules.IdleCaseMayBeReplaced && IsDatabaseFile(m_target)) {
        // Nobody may have it open while it is replaced, nor open it until the new one is in place.
        std::string lockError;
        m_heldCase = OpenFileExclusive(m_target, &lockError);
        if (!m_heldCase)
            throw EOutputRefused(
                FormatStr("Cannot %s %s: %s.", m_rules.Verb.c_str(), Shown(m_fileName, m_target).c_str(),
                          lockError.empty() ? "it is a case that another user has open" : lockError.c_str()));
    }
    const std::string host = HostTag();
    RemoveStaleTemporaries(m_target, host);
    m_temp = FolderOf(m_target) + "/" + TempPrefix(m_target) + std::to_string(getpid()) + "-" + host + "-XXXXXX";
    m_fd = mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        const int err = errno;
        m_temp.clear();
        throw EOSError(FormatStr("Cannot create file \"%s\". %s", m_fileName.c_str(), std::strerror(err)));
    }
}

TOutputFile::~TOutputFile()
{
    if (m_fd >= 0)
        close(m_fd);
    if (!m_committed && !m_temp.empty())
        unlink(m_temp.c_str());
}

void TOutputFile::ThrowWriteError(int err) const
{
    throw EOSError(FormatStr("Cannot write file \"%s\". %s", m_fileName.c_str(), std::strerror(err)));
}

void TOutputFile::Write(std::string_view bytes)
{
    size_t off = 0;
    while (off < bytes.size()) {
        const ssize_t w = write(m_fd, bytes.data() + off, bytes.size() - off);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            ThrowWriteError(w < 0 ? errno : ENOSPC);
        off += static_cast<size_t>(w);
    }
}

void TOutputFile::WriteFrom(const std::string &sourceFile)
{
    const int in = open(sourceFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        ThrowWriteError(errno);
    std::string buf(1 << 20, '\0');
    for (;;) {
        const ssize_t n = read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            close(in);
            ThrowWriteError(err);
        }
        if (n == 0)
            break;
        try {
            Write(std::string_view(buf.data(), static_cast<size_t>(n)));
        } catch (...) {
            close(in);
            throw;
        }
    }
    close(in);
}

void TOutputFile::Commit()
{
    if (m_committed)
        return;
    // The target may have changed since the temporary was made.
    CheckResolved(m_fileName, m_target, m_rules, m_heldCase != nullptr);
    // By name: a writer that works by name may have put a new file there.
    const int fd = open(m_temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        ThrowWriteError(errno);
    struct stat old;
    const bool replacing = stat(m_target.c_str(), &old) == 0;
    const mode_t mode = replacing ? (old.st_mode & 0777) : NewFileMode();
    int err = 0;
    // Another group is kept where this user belongs to it; else the file gets the user's own.
    if (replacing && old.st_gid != getegid() && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        errno = 0;
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0)
        err = errno;
    close(fd);
    if (err == 0 && std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        err = errno;
    if (err != 0)
        ThrowWriteError(err);
    m_committed = true;
    // The rename itself on the disk.
    const int dir = open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

void WriteFileReplacing(const std::string &fileName, const std::string &bytes, const TOutputRules &rules)
{
    TOutputFile out(fileName, rules);
    out.Write(bytes);
    out.Commit();
}

} // namespace lintara
