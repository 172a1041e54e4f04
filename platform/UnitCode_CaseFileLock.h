// The case-file lock protocol: a sidecar lock file beside the case file with
// open-file-description locks (they also separate connections of one process).
// Byte 0 is the mode byte: shared users hold a read lock on it, an exclusive
// user a write lock. Every connection owns a slot (a write-locked byte range)
// holding its computer name, login name and program instance; the roster lists
// the slots. A slot's lock is held exactly while its holder lives, whatever its
// OS user, environment or host, so a slot whose lock is free was left by a user
// that crashed.
#pragma once

#include <string>
#include <vector>

namespace lintara {

struct TLockSlotInfo {
    std::string ComputerName;
    std::string LoginName;
    std::string InstanceID; // the holder's AppInstanceID
    bool Connected = false;
};

// How long a lock held by another user is tried again before giving up (the
// command line's --wait); 0, the default, gives up at once.
void SetLockWaitSeconds(int seconds);
int LockWaitSeconds();

class TCaseFileLock {
public:
    // InUse: another user holds the file in a conflicting mode. ReadOnly: this
    // user cannot write the lock file or its folder, so cannot take part in the
    // protocol. SecondName: the case file has another name (a hard link), whose
    // users would lock a lock file of their own. Failed: any other failure (no
    // free slot, a system error).
    enum class TResult { Ok, InUse, ReadOnly, SecondName, Failed };

    TCaseFileLock() = default;
    ~TCaseFileLock();
    TCaseFileLock(const TCaseFileLock &) = delete;
    TCaseFileLock &operator=(const TCaseFileLock &) = delete;

    // Takes the mode byte (shared or exclusive) and, when withSlot, a roster slot.
    // A new lock file gets the case file's permissions and group, so everyone
    // who can write the case can lock it.
    TResult Acquire(const std::string &caseFile, bool exclusive, bool withSlot = true);
    // Releases everything; the last user removes the lock file.
    void Release();
    bool Held() const { return m_fd >= 0; }
    bool Exclusive() const { return m_exclusive; }
    // False once the lock file this holder locked has been removed or replaced
    // under it: others may then lock a new file unseen, so nothing may be written.
    bool Intact() const;
    // Why the lock file cannot be written by this user, naming its owner when
    // that is someone else ("... belongs to user 'x'"); empty when it is writable.
    static std::string UnwritableReason(const std::string &caseFile);
    // The system error behind the last ReadOnly or Failed.
    int LastErrno() const { return m_errno; }

    // Beside the file the path resolves to, so every path to one case names one lock file.
    static std::string LockFileName(const std::string &caseFile);
    // Every slot that has a name recorded, with whether its holder is still there.
    static std::vector<TLockSlotInfo> ReadRoster(const std::string &caseFile);

    static constexpr int kSlotCount = 255;
    static constexpr int kSlotSize = 256;
    static constexpr int kSlotBase = 1024;
    static constexpr int kFileSize = kSlotBase + kSlotCount * kSlotSize;
    // Computer names are kept whole up to the width the case stores them in.
    static constexpr size_t kMaxComputerName = 100;

private:
    TResult TakeSlot();

    int m_fd = -1;
    int m_slot = -1;
    int m_errno = 0;
    bool m_exclusive = false;
    std::string m_lockFile;
};

} // namespace lintara
