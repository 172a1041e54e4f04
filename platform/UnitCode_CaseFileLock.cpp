#include "platform/UnitCode_CaseFileLock.h"

#include "platform/UnitCode_Globals.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

TCaseFileLock::~TCaseFileLock()
{
    Release();
}

std::string TCaseFileLock::LockFileName(const std::string &caseFile)
{
    return caseFile + ".lck";
}

TCaseFileLock::TResult TCaseFileLock::Acquire(const std::string &caseFile, bool exclusive, bool withSlot)
{
    Release();
    m_lockFile = LockFileName(caseFile);
    int busy = 0;
    for (int attempt = 0; attempt < 20; ++attempt) {
        int fd = open(m_lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return TResult::Failed;
        if (!OfdLock(fd, exclusive ? F_WRLCK : F_RDLCK, 0, 1)) {
            // The last user takes the mode byte for a moment while it removes the
            // file: a lock file that has gone, or a short wait, tells that apart
            // from a real holder.
            bool removed = !SameFile(fd, m_lockFile);
            close(fd);
            if (removed)
                continue;
            if (++busy > 5)
                return TResult::InUse;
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
    if (m_fd < 0)
        return TResult::Failed;
    if (!withSlot)
        return TResult::Ok;
    for (int i = 0; i < kSlotCount; ++i) {
        off_t at = kSlotBase + static_cast<off_t>(i) * kSlotSize;
        if (!OfdLock(m_fd, F_WRLCK, at, kSlotSize))
            continue;
        m_slot = i;
        char rec[kSlotSize];
        std::memset(rec, 0, sizeof rec);
        std::string text = ComputerName() + '\t' + LoginName();
        std::memcpy(rec, text.data(), std::min(text.size(), sizeof rec - 1));
        if (pwrite(m_fd, rec, sizeof rec, at) != static_cast<ssize_t>(sizeof rec)) {
            // The roster entry is informational; the lock itself holds.
        }
        break;
    }
    return TResult::Ok;
}

void TCaseFileLock::Release()
{
    if (m_fd < 0)
        return;
    if (m_slot >= 0) {
        off_t at = kSlotBase + static_cast<off_t>(m_slot) * kSlotSize;
        char rec[kSlotSize];
        std::memset(rec, 0, sizeof rec);
        ssize_t w = pwrite(m_fd, rec, sizeof rec, at);
        (void)w;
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
        std::string text(rec);
        TLockSlotInfo info;
        auto tab = text.find('\t');
        info.ComputerName = text.substr(0, tab);
        info.LoginName = tab == std::string::npos ? std::string() : text.substr(tab + 1);
        info.Connected = OfdLockedByOther(fd, at, kSlotSize);
        roster.push_back(info);
    }
    close(fd);
    return roster;
}

} // namespace lintara
