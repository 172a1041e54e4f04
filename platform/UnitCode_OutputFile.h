// Files the user names as the output of a command: exported transcripts,
// reports, replicas and zips, word lists. One guard for all of them: the name
// is followed through symbolic links to the file it leads to, which is refused
// when it is a case or one of a case's working files, a folder or anything
// but an ordinary file. The new content goes to a temporary file beside it,
// flushed and renamed into place, so a kill leaves the old file or the whole
// new one, and a link stays a link.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

class TExclusiveFile;

// A target the guard does not write; the message names it.
class EOutputRefused : public EOSError {
public:
    using EOSError::EOSError;
    const char *ClassName() const override { return "EOutputRefused"; }
};

struct TOutputRules {
    // The open or source cases: neither they nor their working files are
    // written, by whatever path (hard links too).
    std::vector<std::string> Cases;
    // The refusal reads "Cannot <Verb> \"file\": ...".
    std::string Verb = "write";
    // Another case may be replaced whole (a new replica over an old one), while
    // nobody has it open: the writer holds it alone until the new file is in place.
    bool IdleCaseMayBeReplaced = false;
};

// True when the file starts with the engine's header: a case, or any other database.
bool IsDatabaseFile(const std::string &fileName);

// The file the name leads to once every symbolic link is followed; it need not exist.
std::string ResolveOutputFile(const std::string &fileName);

// Throws EOutputRefused when the file may not be written over.
void CheckOutputFile(const std::string &fileName, const TOutputRules &rules = {});

class TOutputFile {
public:
    // Checks the target, clears the temporaries that killed writers left
    // beside it, and makes an empty temporary there (mode 0600). Throws
    // EOutputRefused, or EOSError ("Cannot create file ...").
    explicit TOutputFile(const std::string &fileName, TOutputRules rules = {});
    // The temporary goes unless it was committed.
    ~TOutputFile();
    TOutputFile(const TOutputFile &) = delete;
    TOutputFile &operator=(const TOutputFile &) = delete;

    // The file the name leads to, where the content lands.
    const std::string &Target() const { return m_target; }
    // Where a writer that opens files by name (the PDF writer, the zip writer) writes.
    const std::string &TempFileName() const { return m_temp; }

    // Appends to the temporary; throws EOSError ("Cannot write file ...").
    void Write(std::string_view bytes);
    // Appends a whole file's bytes.
    void WriteFrom(const std::string &sourceFile);
    // Checks the target again, gives the temporary the final mode (the old
    // file's, or 0666 less the umask), flushes it and renames it over the target.
    void Commit();

private:
    [[noreturn]] void ThrowWriteError(int err) const;

    std::string m_fileName;
    std::string m_target;
    std::string m_temp;
    TOutputRules m_rules;
    // A case replaced whole, held alone meanwhile.
    std::unique_ptr<TExclusiveFile> m_heldCase;
    int m_fd = -1;
    bool m_committed = false;
};

// The bytes through TOutputFile.
void WriteFileReplacing(const std::string &fileName, const std::string &bytes, const TOutputRules &rules = {});

} // namespace lintara
