// File and folder utilities.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

class TCaseFileLock;

// The temporary folder, with a trailing slash; empty on failure.
std::string GetTempFolder();
// A new, empty, uniquely named file in the temporary folder ("lnt" by default).
std::string GetTempFile(const std::string &prefix = "lnt");
// A new unique empty file (mode 0600) in the folder, named prefix + this
// process's id + "-" + random + ".tmp"; empty on failure.
std::string GetTempFileIn(const std::string &folder, const std::string &prefix);
// The desktop folder, with a trailing slash.
std::string GetDesktopFolder();

// Each \ / : * ? " < > | becomes a space.
std::string MakeValidFileName(const std::string &text);
// The trimmed file name without folder and extension.
std::string FileTitle(const std::string &path);
std::string ExtractFileName(const std::string &path);
std::string ExtractFileDir(const std::string &path);
std::string ExtractFileExt(const std::string &path); // with the dot
std::string ChangeFileExt(const std::string &path, const std::string &ext);
// The path from the root, so that it means the same from any folder; the
// path as given when the current folder cannot be read.
std::string AbsoluteFileName(const std::string &path);
bool FileExists(const std::string &path);

// The most a transcript or brief file may hold. The longest real transcripts
// are a few dozen MB of text; a PDF or Word document with pictures is larger,
// still far below this.
inline constexpr uint64_t kMaxInputFileBytes = uint64_t{512} << 20;
// The whole of a file the user named, which must be a regular file of at most
// maxBytes. A named pipe, a device (also through a symbolic link), a folder or
// a larger file is refused without reading it, and the size is checked again
// while reading. Throws EOSError naming the file and, for a size, the limit.
std::string ReadRegularFile(const std::string &path, uint64_t maxBytes);

// True when the file exists but cannot be had for reading and writing without sharing.
bool IsFileInUse(const std::string &fileName);

// Why this user cannot take part in a case's lock protocol (its lock file or
// folder is not writable; the lock file's owner when that is someone else).
std::string LockFileUnwritableMessage(const std::string &caseFile);
// A case file with a second name (a hard link) is refused: each name would be
// locked on its own.
std::string SecondNameMessage(const std::string &caseFile);

// Holds a file for this process alone; released when destroyed.
class TExclusiveFile {
public:
    explicit TExclusiveFile(std::unique_ptr<TCaseFileLock> lock);
    ~TExclusiveFile();
    // False once the lock file was removed or replaced under this holder.
    bool Intact() const;
    TExclusiveFile(const TExclusiveFile &) = delete;
    TExclusiveFile &operator=(const TExclusiveFile &) = delete;

private:
    std::unique_ptr<TCaseFileLock> m_lock;
};
// Null when another user holds the file or its lock cannot be taken. When the
// lock file itself could not be written (a full disk, a read-only folder),
// lockError says so; it stays empty when others hold the file.
std::unique_ptr<TExclusiveFile> OpenFileExclusive(const std::string &fileName, std::string *lockError = nullptr);

// The mount point (root) of the file system that holds the path.
std::string DriveRoot(const std::string &path);
// True for a fixed disk or a network file system; false for removable media
// (USB sticks, floppies, optical discs).
bool IsFixedOrNetworkDrive(const std::string &path);
// Fixed or network: true. Otherwise the question (a format with %s for the
// drive root) with No as the default.
bool ConfirmFixedDrive(const std::string &fileName, const char *questionFormat);

// Opens a file or address with the desktop's default program (xdg-open).
bool OpenDocument(const std::string &target);
// What the user is told when xdg-open could not open the file: its exit
// status, or -1 when it could not be run at all.
std::string OpenDocumentFailureText(const std::string &target, int status);

// Runs a program with arguments, no shell; returns its exit status (-1 when it did not run).
int RunProcess(const std::string &program, const std::vector<std::string> &args);

} // namespace lintara
