// Sending a transcript passage to Corvane as a fact: the citation texts, the
// scripts that lead Corvane back here, and the send itself, which writes the
// highlight the fact links to and removes it again when no fact is stored.
#pragma once

#include "store/UnitCode_TranscriptData.h"

#include <cstdint>
#include <string>

namespace lintara {

class ICorvane;
class TDataModule_Lintara;

// Each line of the text as "page:line  text", the rows counted from firstLine,
// each ending in CR LF.
std::string CopyPageLineText(const TTranscriptData &data, int firstLine, const std::string &text);
// "Lintara [id=%d <citation>] <name>".
std::string CopySourceLinkText(const TTranscriptData &data, const TPageLineRange &range);

// The scripts handed to Corvane with each fact.
std::string CorvaneMainScript(int caseID, const std::string &caseFile);
std::string CorvaneBrowseScript();

struct TSendToCorvaneResult {
    int FactResult = 0;  // Corvane's answer; > 0 when the fact was stored
    int HighlightID = 0; // the highlight written for it; 0 when none stays
};

// Sends rows firstLine..lastLine of the transcript on show (already widened to
// whole words by the window) as a new fact, or as an update of Corvane's
// current fact. selectedText is the plain selected text. When the transcript
// is gone, CheckTranscriptExists reports it and nothing is sent. A highlight
// stays only when Corvane answered a number above 0; an error of Corvane's
// removes it and propagates. The caller refreshes the highlights afterwards.
TSendToCorvaneResult SendToCorvane(TDataModule_Lintara &dm, ICorvane &corvane, const TTranscriptData &data,
                                   int firstLine, int lastLine, const std::string &selectedText, bool update,
                                   bool includePgLn, std::uintptr_t windowHandle = 0);

// Highlights of the chosen fact store whose sender died between writing the
// highlight and Corvane storing its fact: one whose fact is there is kept,
// one without is deleted. Leaves them when the store cannot answer. Each send
// runs it first. Answers how many were deleted.
int SettleAbandonedHighlights(TDataModule_Lintara &dm, ICorvane &corvane);

} // namespace lintara
