// What the maintenance operations share: the file steps of their swaps (each
// one a named step that a test can make fail), the compaction into a temporary
// file, and the failure class that carries a message of the operation's own.
#pragma once

#include "FaultInjection.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"

#include <functional>
#include <string>
#include <sys/stat.h>

namespace lintara {

// A failure whose message is the operation's own text, shown as it is.
class EMaintenanceError : public Exception {
public:
    using Exception::Exception;
    const char *ClassName() const override { return "EMaintenanceError"; }
};

// The test seam: a step named here (or in $LINTARA_FAIL_STEP, a comma-separated
// list) fails as if the system had refused it. Empty clears the test's choice.
// Only a build with the tests has it; elsewhere no step fails and the checks
// fold away.
#ifdef LINTARA_FAULT_INJECTION
void SetFailStep(const std::string &steps);
bool ShouldFailStep(const char *step);
// Throws EOSError("Injected failure of step ...") when the step is to fail.
void CheckFailStep(const char *step);
#else
constexpr bool ShouldFailStep(const char *)
{
    return false;
}
constexpr void CheckFailStep(const char *) {}
#endif

// File steps that honour the seam. All return false on failure and never throw.
// Copies over whatever is at dest, which stays as it was until the copy is
// whole; a dest that was there keeps its mode, owner and group.
bool CopyFileOver(const char *step, const std::string &source, const std::string &dest);
// Copies to dest only when nothing is there yet.
bool CopyFileToNew(const char *step, const std::string &source, const std::string &dest);
bool RenameFileStep(const char *step, const std::string &from, const std::string &to);
// Gives the file the second name `to` (a hard link; a rename where the file
// system has none), so that a swap never leaves the first name empty.
bool BackUpFileStep(const char *step, const std::string &from, const std::string &to);
// Gives the open file the mode, owner and group of another (owner and group as
// far as this user may); false when the mode could not be set.
bool KeepAttributes(int fd, const struct stat &of);
// Removes the file when it exists; a name that is empty is skipped.
void DeleteFileQuietly(const std::string &fileName);

// The text of "MSysCompactError" found in a compacted copy.
inline constexpr const char *kCompactCorruptionText =
    "The database has corruption.  Contact our technical support team about repairing the case file.";

// Compacts source into a new temporary file whose name is stored in compacted
// before the work starts (so the caller removes it whatever happens), then
// checks the copy. A failure raises EMaintenanceError with the template (two
// %s) formatted with the failure's class name and message, or with
// "MSysCompactError" and the corruption text.
void CompactToTempFile(const std::string &source, const char *messageTemplate, std::string &compacted);

// Compacts source into dest (which must not exist, or be empty: an empty file
// keeps its mode) and reports whether the copy holds the corruption marker;
// engine failures raise EDatabaseError. The caller holds source alone, or it
// is a private copy: the lock protocol is not asked.
bool CompactInto(const std::string &source, const std::string &dest);

} // namespace lintara
