// The seam the main window's print commands call: each makes its report for
// the destination (Print 0, Preview 2, PDF 4, PDF e-mail 5) and runs it once.
#pragma once

#include "print/UnitComp_BasePrintControl.h"
#include "search/UnitCode_CiteCheck.h"

#include <string>
#include <utility>
#include <vector>

namespace lintara {

class TDataModule_Lintara;
class TIndexSearch;
class TTranscriptData;

void PrintTranscript(const TTranscriptData &data, TPrintDestination destination, IPrintPreviewHost *host);
void PrintTranscriptCondensed(const TTranscriptData &data, TPrintDestination destination, IPrintPreviewHost *host);
// The fact highlight report of the transcript on show, with its highlights from the case.
void PrintFactHighlights(TDataModule_Lintara &dm, const TTranscriptData &data, TPrintDestination destination,
                         IPrintPreviewHost *host);
// The case's transcripts as the listing prints them: (name, TranscriptID) in name order.
std::vector<std::pair<std::string, int>> TranscriptListingRows(TDataModule_Lintara &dm);
void PrintTranscriptListing(TDataModule_Lintara &dm, TPrintDestination destination, IPrintPreviewHost *host);
// The search report of the case's current search.
// The concordance of the case's transcripts (every one when ids is empty), each on pages of its own.
void PrintConcordance(TDataModule_Lintara &dm, const std::vector<int> &ids, TPrintDestination destination,
                      IPrintPreviewHost *host);
void PrintSearchReport(TDataModule_Lintara &dm, TIndexSearch &search, TPrintDestination destination,
                       IPrintPreviewHost *host);

// The cite check of a brief.
void PrintCiteCheck(const std::string &caseName, const std::string &briefName, const std::vector<TCiteResult> &results,
                    TPrintDestination destination, IPrintPreviewHost *host);

} // namespace lintara
