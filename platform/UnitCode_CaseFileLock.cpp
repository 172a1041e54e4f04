#include "platform/UnitCode_CaseFileLock.h"

#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StaleFiles.h"
#include "platform/UnitCode_StringUtils.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <vector>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lintara {

namespace {

bool OfdLock(int fd, short type, off_t start, off_t len, bool wait = false)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    return fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0;
}

// True when another open file description holds a lock on the range.
bool OfdLockedByOther(int fd, off_t start, off_t len)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return false;
    return fl.l_type != F_UNLCK;
}

// The descriptor still names the file at path (a last user may have removed it meanwhile).
bool SameFile(int fd, const std::string &path)
{
    struct stat a, b;
    if (fstat(fd, &a) != 0 || stat(path.c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsPermissionError(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

// Writes the whole of a buffer at an offset.
bool WriteAt(int fd, const char *data, size_t size, off_t at)
{
    while (size > 0) {
        ssize_t n = pwrite(fd, data, size, at);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
        at += n;
    }
    return true;
}

// Opens the lock file for reading and writing, creating it when it is missing.
// A new one is built under a temporary name with the case file's permissions
// and group and then linked into place, so nobody ever sees it with the umask's
// permissions; it is filled to its full size so that recording a slot never
// needs new space. Returns -1 with err set on failure.
int OpenLockFile(const std::string &lockFile, const std::string &caseFile, int &err)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != ENOENT) {
            err = errno;
            return -1;
        }
        struct stat cs;
        if (stat(caseFile.c_str(), &cs) != 0) {
            err = errno;
            return -1;
        }
        // The maker's process id in the name: a killed maker's leftover can be told (RemoveStalePartialCopies).
        std::string tmpl = lockFile + "." + std::to_string(getpid()) + "-XXXXXX";
        std::vector<char> name(tmpl.begin(), tmpl.end());
        name.push_back('\0');
        int tmp = mkostemp(name.data(), O_CLOEXEC);
        if (tmp < 0) {
            err = errno;
            return -1;
        }
        // Owner and group first: changing them may clear bits that the mode then
        // sets. Only root may give the file away (an administrator's job must not
        // leave a lock file the case's owner cannot write); others keep it and
        // set the group, which they can when they belong to it.
        if (fchown(tmp, cs.st_uid, cs.st_gid) != 0 && fchown(tmp, static_cast<uid_t>(-1), cs.st_gid) != 0) {
            // Not a member of the case's group: the permissions still follow the case.
        }
        static const std::vector<char> zeros(TCaseFileLock::kFileSize, '\0');
        bool ok = fchmod(tmp, cs.st_mode & 0666) == 0 && WriteAt(tmp, zeros.data(), zeros.size(), 0);
        if (ok && link(name.data(), lockFile.c_str()) == 0) {
            unlink(name.data());
            return tmp;
        }
        int e = errno;
        unlink(name.data());
        close(tmp);
        if (ok && e == EEXIST)
            continue; // another user made it first: use theirs
        err = e;
        return -1;
    }
    err = EAGAIN;
    return -1;
}

std::string SlotRecord(const std::string &computer, const std::string &login, const std::string &instance)
{
    std::string c = computer.substr(0, TCaseFileLock::kMaxComputerName);
    return c + '\t' + login + '\t' + instance;
}

int g_lockWaitSeconds = 0;

} // namespace

void SetLockWaitSeconds(int seconds)
{
    g_lockWaitSeconds = std::max(0, seconds);
}

int LockWaitSeconds()
{
    return g_lockWaitSeconds;
}

TCaseFileLock::~TCaseFileLock()
{
    Release();
}

std::string TCaseFileLock::LockFileName(const std::string &caseFile)
{
    char buf[PATH_MAX];
    if (realpath(caseFile.c_str(), buf))
        return std::string(buf) + ".lck";
    return caseFile + ".lck";
}

TCaseFileLock::TResult TCaseFileLock::Acquire(const std::string &caseFile, bool exclusive, bool withSlot)
{
    Release();
    m_errno = 0;
    m_lockFile = LockFileName(caseFile);
    int busy = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(g_lockWaitSeconds);
    for (int attempt = 0; attempt < 20; ++attempt) {
        int err = 0;
        int fd = OpenLockFile(m_lockFile, caseFile, err);
        if (fd < 0) {
            // A lock file this user cannot write, or cannot make, leaves the case
            // read-only for this user: going on unlocked would let two changes run at once.
            m_errno = err;
            return IsPermissionError(err) ? TResult::ReadOnly : TResult::Failed;
        }
        if (!OfdLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0, 1)) {
            // The last user takes the mode byte for a moment while it removes the
            // file: a lock file that has gone, or a short wait, tells that apart
            // from a real holder.
            bool removed = !SameFile(fd, m_lockFile);
            close(fd);
            if (removed)
                continue;
            if (++busy > 5) {
                if (std::chrono::steady_clock::now() >= deadline)
                    return TResult::InUse;
                usleep(100000); // --wait: until the holder is done or the time is up
                attempt = 0;
                continue;
            }
            usleep(20000);
            continue;
        }
        if (!SameFile(fd, m_lockFile)) {
            close(fd); // removed by the last user between our open and lock; try again
            continue;
        }
        m_fd = fd;
        m_exclusive = exclusive;
        break;
    }
    if (m_fd < 0) {
        m_errno = EAGAIN;
        return TResult::Failed;
    }
    // Each name of a file has a lock file of its own: users of a second name
    // would not see ours. Holding the mode byte, no maintenance run is under
    // way, so the back-up names a killed one left are stale and can go.
    if (!RemoveStaleBackupLinks(caseFile)) {
        struct stat st;
        if (stat(caseFile.c_str(), &st) == 0 && st.st_nlink > 1) {
            Release();
            return TResult::SecondName;
        }
    }
    if (!withSlot)
        return TResult::Ok;
    TResult r = TakeSlot();
    if (r != TResult::Ok)
        Release();
    return r;
}

TCaseFileLock::TResult TCaseFileLock::TakeSlot()
{
    // Slots never used come first: a crashed holder's record then stays, so
    // whoever meets its case lock row still finds it and sees it dead.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kSlotCount; ++i) {
            off_t at = kSlotBase + static_cast<off_t>(i) * kSlotSize;
            if (pass == 0) {
                char first = '\0';
                if (pread(m_fd, &first, 1, at) == 1 && first != '\0')
                    continue;
            }
            if (!OfdLock(m_fd, F_WRLCK, at, kSlotSize))
                continue;
            char rec[kSlotSize];
            std::memset(rec, 0, sizeof rec);
            std::string text = SlotRecord(ComputerName(), LoginName(), AppInstanceID());
            text.copy(rec, sizeof rec - 1); // rec stays NUL-terminated
            if (!WriteAt(m_fd, rec, sizeof rec, at)) {
                // An unlisted user could not be told alive from crashed.
                m_errno = errno;
                OfdLock(m_fd, F_UNLCK, at, kSlotSize);
                return TResult::Failed;
            }
            m_slot = i;
            return TResult::Ok;
        }
    }
    m_errno = EUSERS;
    return TResult::Failed;
}

bool TCaseFileLock::Intact() const
{
    return m_fd >= 0 && SameFile(m_fd, m_lockFile);
}

std::string TCaseFileLock::UnwritableReason(const std::string &caseFile)
{
    const std::string lockFile = LockFileName(caseFile);
    struct stat st;
    if (lstat(lockFile.c_str(), &st) != 0 || access(lockFile.c_str(), W_OK) == 0)
        return {};
    if (st.st_uid == geteuid())
        return "The lock file '" + lockFile + "' is not writable.";
    std::string owner = std::to_string(st.st_uid);
    if (const struct passwd *pw = getpwuid(st.st_uid))
        owner = pw->pw_name;
    return "The lock file '" + lockFile + "' belongs to user '" + owner +
           "' and cannot be written by this user: ask that user or an administrator to remove it.";
}

void TCaseFileLock::Release()
{
    if (m_fd < 0)
        return;
    if (m_slot >= 0) {
        off_t at = kSlotBase + static_cast<off_t>(m_slot) * kSlotSize;
        char rec[kSlotSize];
        std::memset(rec, 0, sizeof rec);
        WriteAt(m_fd, rec, sizeof rec, at);
        m_slot = -1;
    }
    // The last user removes the lock file: only when nobody else holds the mode byte.
    if (OfdLock(m_fd, F_WRLCK, 0, 1) && SameFile(m_fd, m_lockFile))
        unlink(m_lockFile.c_str());
    close(m_fd);
    m_fd = -1;
    m_exclusive = false;
}

std::vector<TLockSlotInfo> TCaseFileLock::ReadRoster(const std::string &caseFile)
{
    std::vector<TLockSlotInfo> roster;
    int fd = open(LockFileName(caseFile).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return roster;
    for (int i = 0; i < kSlotCount; ++i) {
        off_t at = kSlotBase + static_cast<off_t>(i) * kSlotSize;
        char rec[kSlotSize];
        ssize_t n = pread(fd, rec, sizeof rec, at);
        if (n <= 0)
            break;
        if (rec[0] == '\0')
            continue;
        rec[std::min<ssize_t>(n, kSlotSize - 1)] = '\0';
        auto fields = SplitString(rec, '\t');
        TLockSlotInfo info;
        info.ComputerName = fields.size() > 0 ? fields[0] : std::string();
        info.LoginName = fields.size() > 1 ? fields[1] : std::string();
        info.InstanceID = fields.size() > 2 ? fields[2] : std::string();
        info.Connected = OfdLockedByOther(fd, at, kSlotSize);
        roster.push_back(info);
    }
    close(fd);
    return roster;
}

} // namespace lintara
