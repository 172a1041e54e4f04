// Opening a file with the desktop's program (xdg-open) from a window, without
// waiting for that program: a failure to open it is said, naming the file.
#pragma once

#include <string>

namespace lintara {

// Starts xdg-open on the file and returns. When xdg-open cannot be run, or
// ends with an error before kOpenDocumentGraceMs have passed, an error box
// names the file and why; after that the program it started is the one that
// ended, and nothing is said.
void OpenDocumentOrSay(const std::string &file);
inline constexpr int kOpenDocumentGraceMs = 15000;

} // namespace lintara
