// The text of a brief, for the cite check: a plain text file (UTF-8, or
// Windows-1252 when it is not valid UTF-8) or a Word document (.docx), whose
// paragraphs become lines and whose runs are joined, so a quote split over
// differently formatted runs reads as one.
#pragma once

#include <string>

namespace lintara {

// EImportError with a clear message when the file cannot be read or is not a
// brief of a kind this reads (.txt, .docx).
std::string ReadBriefText(const std::string &fileName);
// The text of a .docx file's main document part.
std::string ReadDocxText(const std::string &fileName);

} // namespace lintara
