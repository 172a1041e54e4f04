// What a killed run leaves behind, and how the next run tells it is stale.
// Temporary files carry the process id of their maker in their name, so a file
// whose maker is gone can go; the back-up name of a case swap is a second name
// of the case, so it can go once nobody runs maintenance on that case.
#pragma once

#include <string>

namespace lintara {

// True when no process has the id (a temporary file's maker is gone).
bool ProcessGone(long pid);

// A temporary file name for this process: PREFIX<pid>-XXXXXX.tmp (for mkstemps).
std::string TempFileTemplate(const std::string &folder, const std::string &prefix);

// Removes this user's temporary files and folders of ours in the temporary
// folder whose maker is no longer running. Programs call it at start-up.
void RemoveStaleTempFiles();

// Removes the back-up names of file that a killed case swap left in its
// folder; true when file then has one name only. Only while holding the case's
// mode byte (no maintenance run can be under way).
bool RemoveStaleBackupLinks(const std::string &file);

// Removes the partial copies (".NAME.XXXXXX"), the unused back-up names and
// the half-made lock files that killed runs left beside file. Only while
// holding the case alone.
void RemoveStalePartialCopies(const std::string &file);

// Removes "FILE.<pid>-<n>.creating" files whose maker is gone.
void RemoveStaleCreatingFiles(const std::string &file);

} // namespace lintara
