/*
 * Makes sure that a folder given by absolute path exists and belongs to the effective user alone:
 * a real folder, not a link, owned by that user, with no group or other bits, and inside a parent
 * whose entries other users cannot swap. UsePrivateFolder checks the parent first and creates the
 * folder with mode 0700 if it is missing. It then opens the folder relative to the parent without
 * following links and checks what it opened, putting any refusal into problem as a sentence.
 * PeerIsSameUser tells whether the process at the other end of a local socket runs as the same
 * effective user.
 */
#include "platform/UnitCode_PrivateFolder.h"

#include "platform/UnitCode_StringUtils.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lintara {

namespace {

// Closes the descriptor at the end of the scope.
class TFd {
public:
    explicit TFd(int fd) : m_fd(fd) {}
    ~TFd()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    TFd(const TFd &) = delete;
    TFd &operator=(const TFd &) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Stores the reason and returns false, so each refusal is a single return statement.
bool Fail(std::string &problem, const std::string &text)
{
    problem = text;
    return false;
}

// The folder itself: this user's, a folder, nobody else's bits.
bool IsPrivate(const struct stat &st, const std::string &path, std::string &problem)
{
    if (S_ISLNK(st.st_mode))
        return Fail(problem, "The folder " + path + " is a symbolic link.");
    if (!S_ISDIR(st.st_mode))
        return Fail(problem, "The folder " + path + " is not a folder.");
    if (st.st_uid != geteuid())
        return Fail(problem, FormatStr("The folder %s belongs to another user (uid %u).", path.c_str(),
                                       static_cast<unsigned>(st.st_uid)));
    // 077 covers the group and other bits: a folder with mode 0750 gives 050 here, so it is
    // refused and reported as 0750.
    if ((st.st_mode & 077) != 0)
        return Fail(problem, FormatStr("The folder %s is open to other users (mode %04o).", path.c_str(),
                                       static_cast<unsigned>(st.st_mode & 07777)));
    return true;
}

} // namespace

bool UsePrivateFolder(const std::string &path, std::string &problem)
{
    std::string folder = path;
    // Trailing slashes are dropped, so "/run/x/" splits into parent "/run" and name "x". A bare
    // "/" keeps its slash and is refused, because its name would be empty.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash + 1 == folder.size())
        return Fail(problem, "The folder " + path + " is not an absolute path.");
    const std::string parentPath = slash == 0 ? "/" : folder.substr(0, slash);
    const std::string name = folder.substr(slash + 1);

    // Whoever may write the parent without its sticky bit can rename our folder
    // away after the checks below and put one of theirs in its place.
    TFd parent(open(parentPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (parent.Get() < 0 || fstat(parent.Get(), &st) != 0)
        return Fail(problem, "The folder " + parentPath + " cannot be opened (" + std::strerror(errno) + ").");
    // The parent must be owned by root or this user, and it may be writable by group or others
    // only with the sticky bit set, as /tmp is.
    if ((st.st_uid != 0 && st.st_uid != geteuid()) ||
        ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0))
        return Fail(problem, "The folder " + parentPath + " lets other users replace the folders in it.");

    bool created = false;
    if (fstatat(parent.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return Fail(problem, "The folder " + folder + " cannot be read (" + std::strerror(errno) + ").");
        // EEXIST means the folder appeared between the check and mkdirat; it still has to pass
        // IsPrivate after opening below.
        if (mkdirat(parent.Get(), name.c_str(), 0700) != 0 && errno != EEXIST)
            return Fail(problem, "The folder " + folder + " cannot be made (" + std::strerror(errno) + ").");
        created = true;
    } else if (!IsPrivate(st, folder, problem)) {
        return false;
    }
    // Checked again on what was opened: the name may have changed hands since.
    TFd fd(openat(parent.Get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // O_NOFOLLOW makes a symbolic link fail with ELOOP, and O_DIRECTORY makes anything other than
    // a folder fail with ENOTDIR.
    if (fd.Get() < 0) {
        if (errno == ELOOP || errno == ENOTDIR)
            return Fail(problem, "The folder " + folder + " is not a folder.");
        return Fail(problem, "The folder " + folder + " cannot be opened (" + std::strerror(errno) + ").");
    }
    if (fstat(fd.Get(), &st) != 0)
        return Fail(problem, "The folder " + folder + " cannot be read (" + std::strerror(errno) + ").");
    if (!IsPrivate(st, folder, problem))
        return false;
    // A umask may have taken our own bits off the new folder.
    if (created && (st.st_mode & 0700) != 0700)
        fchmod(fd.Get(), 0700);
    return true;
}

bool PeerIsSameUser(int socketFD)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // An unreadable credential counts as a different user.
    if (getsockopt(socketFD, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == geteuid();
}

} // namespace lintara
