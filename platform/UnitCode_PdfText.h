// The text layer of a PDF document, page by page: its words with their boxes,
// and the same words laid out as text on one character grid for the whole
// document (text in columns stays in its columns and blank space between rows
// becomes blank lines, so a line-numbered page reads like the text file it was
// printed from). Nothing of the PDF library shows through here.
#pragma once

#include "platform/UnitCode_Exceptions.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lintara {

// Whether the bytes begin as a PDF document does.
bool IsPdfData(std::string_view bytes);

// Why a PDF gives no text.
enum class TPdfFault {
    Damaged,   // not readable as a PDF document
    Encrypted, // needs a password to be opened
    TooLarge,  // past one of the limits; the message says which
};

// What one document may hold. A PDF can describe far more work than its size
// suggests (a few KB of compressed page contents can expand to gigabytes), so
// the pages, the text read and what the streams the text comes from expand to
// are bounded; a document past a limit is refused without reading its text.
struct TPdfLimits {
    int MaxPages = 10000;
    uint64_t MaxTextBytes = uint64_t{64} << 20;
    uint64_t MaxWords = 5000000;
    // Each stream but images, inflated, and all of them together.
    uint64_t MaxStreamBytes = uint64_t{64} << 20;
    uint64_t MaxAllStreamsBytes = uint64_t{256} << 20;
};

class EPdfText : public Exception {
public:
    EPdfText(TPdfFault fault, const std::string &message) : Exception(message), m_fault(fault) {}
    const char *ClassName() const override { return "EPdfText"; }
    TPdfFault Fault() const { return m_fault; }

private:
    TPdfFault m_fault;
};

// A word (or run of glyphs) as the page places it: UTF-8 as printed, its box
// in points from the page's top left corner.
struct TPdfWord {
    std::string Text; // never empty
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool SpaceAfter = false; // the text flow puts a blank before its next word
    double FontSize = 0;     // in points as set on the page; 0 when the document does not tell
};

// A page in points (as displayed, its rotation applied) and its words in the
// order the text flow gives them; a page without a text layer has no words.
struct TPdfPage {
    double Width = 0, Height = 0;
    std::vector<TPdfWord> Words;
};

// Every page of the document, in order. Throws EPdfText; for TooLarge its
// message ends a sentence that names the file ("... is too large to read: ").
std::vector<TPdfPage> ReadPdfWords(std::string_view bytes, const TPdfLimits &limits = {});

// The width of a typical glyph in points: the median over the words of each
// one's width over its characters (6 when no word tells).
double TypicalGlyphWidth(const std::vector<TPdfPage> &pages);

// One page's lines as UTF-8, blanks at their ends removed; a page without a
// text layer has no lines.
using TPdfPageLines = std::vector<std::string>;

// The pages' words on the document's character grid.
std::vector<TPdfPageLines> LayOutPdfWords(const std::vector<TPdfPage> &pages);

// ReadPdfWords laid out by LayOutPdfWords.
std::vector<TPdfPageLines> ReadPdfTextPages(std::string_view bytes, const TPdfLimits &limits = {});

} // namespace lintara
