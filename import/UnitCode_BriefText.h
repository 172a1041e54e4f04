// The text of a brief, for the cite check: a plain text file (UTF-8, or
// Windows-1252 when it is not valid UTF-8), a Word document (.docx) or a PDF
// document's text layer, whose paragraphs become lines and whose runs or
// printed lines are joined, so a quote split over differently formatted runs
// or over a line break reads as one. A brief's footnotes and endnotes become
// lines of their own after the paragraph that refers to them.
#pragma once

#include "platform/UnitCode_PdfText.h"

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// EImportError with a clear message when the file cannot be read, is not a
// regular file, is too large (kMaxInputFileBytes; a Word document's text part
// or a PDF document past their own limits) or is not a brief of a kind this
// reads (.txt, .docx, .pdf).
std::string ReadBriefText(const std::string &fileName);
// ReadBriefText for the bytes of a file already in memory: the name's
// extension says .docx, the bytes themselves say PDF.
std::string BriefTextOfBytes(std::string_view bytes, const std::string &fileName);
// The paragraphs of a PDF document's pages, one to a line, each footnote on a
// line of its own after the paragraph that refers to it.
std::string PdfBriefText(const std::vector<TPdfPage> &pages);

} // namespace lintara
