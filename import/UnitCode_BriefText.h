// The text of a brief, for the cite check: a plain text file (UTF-8, or
// Windows-1252 when it is not valid UTF-8), a Word document (.docx) or a PDF
// document's text layer, whose paragraphs become lines and whose runs or
// printed lines are joined, so a quote split over differently formatted runs
// or over a line break reads as one.
#pragma once

#include "platform/UnitCode_PdfText.h"

#include <string>
#include <vector>

namespace lintara {

// EImportError with a clear message when the file cannot be read or is not a
// brief of a kind this reads (.txt, .docx, .pdf).
std::string ReadBriefText(const std::string &fileName);
// The text of a .docx file's main document part.
std::string ReadDocxText(const std::string &fileName);
// The paragraphs of a PDF document's pages, one to a line.
std::string PdfBriefText(const std::vector<TPdfPageLines> &pages);

} // namespace lintara
