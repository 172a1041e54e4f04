// The case-file lock protocol: a sidecar lock file beside the case file with
// open-file-description locks (they also separate connections of one process).
// Byte 0 is the mode byte: shared users hold a read lock on it, an exclusive
// user a write lock. Every connection owns a slot (a write-locked byte range)
// holding its computer and login name; the roster lists the slots, and a slot
// whose lock is free was left by a user that crashed.
#pragma once

#include <string>
#include <vector>

namespace lintara {

struct TLockSlotInfo {
    std::string ComputerName;
    std::string LoginName;
    bool Connected = false;
};

class TCaseFileLock {
public:
    enum class TResult { Ok, InUse, Failed };

    TCaseFileLock() = default;
    ~TCaseFileLock();
    TCaseFileLock(const TCaseFileLock &) = delete;
    TCaseFileLock &operator=(const TCaseFileLock &) = delete;

    // Takes the mode byte (shared or exclusive) and, when withSlot, a roster slot.
    // InUse: another user holds the file in a conflicting mode. Failed: the lock
    // file cannot be made (read-only folder); the caller may go on unlocked.
    TResult Acquire(const std::string &caseFile, bool exclusive, bool withSlot = true);
    // Releases everything; the last user removes the lock file.
    void Release();
    bool Held() const { return m_fd >= 0; }
    bool Exclusive() const { return m_exclusive; }

    static std::string LockFileName(const std::string &caseFile);
    // Every slot that has a name recorded, with whether its holder is still there.
    static std::vector<TLockSlotInfo> ReadRoster(const std::string &caseFile);

    static constexpr int kSlotCount = 255;
    static constexpr int kSlotSize = 128;
    static constexpr int kSlotBase = 1024;

private:
    int m_fd = -1;
    int m_slot = -1;
    bool m_exclusive = false;
    std::string m_lockFile;
};

} // namespace lintara
