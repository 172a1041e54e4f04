// A transcript delivered as PDF: its text layer, page by page, becomes the
// text a court reporter's file would hold (a form feed between pages), and the
// layouts then read it as they read a text file.
#pragma once

#include "platform/UnitCode_PdfText.h"

#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// The words of the PDF held in bytes. Throws EImportError naming the file for
// a protected or damaged PDF and for one past the limits of TPdfLimits.
std::vector<TPdfPage> ReadPdfTranscriptWords(std::string_view bytes, const std::string &fileName);

// The transcript text of a PDF's pages. Throws EImportError naming the file for
// a PDF without text (a scan).
std::string PdfTranscriptText(const std::vector<TPdfPage> &pages, const std::string &fileName);

} // namespace lintara
