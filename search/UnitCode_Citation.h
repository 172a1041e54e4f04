// Citing transcript lines as a brief does: a name the transcript is cited by
// ("Castellane Dep.", or an alias the user keeps in the case) and the pages
// and lines ("17:13-15", "17:20-18:2"). The copy commands, the facts sent to
// Corvane and the fact highlight report all cite this way.
#pragma once

#include "store/UnitCode_TranscriptData.h"

#include <string>

namespace lintara {

class TDataModule_Lintara;

// A cite of pages alone ("Smith Dep. 45-46") has LineStart and LineEnd 0.
struct TCiteSpan {
    int PageStart = 0, LineStart = 0, PageEnd = 0, LineEnd = 0;
};
// "47:3-9", "47:20-48:2" over a page break, or "47" and "47-48" for pages.
std::string CiteSpanText(const TCiteSpan &span);

// The alias when there is one; otherwise, for a deposition named after its
// witness ("Castellane, Owen - Deposition 2022-05-11", "Deposition of Owen
// Castellane"), the witness's surname and "Dep."; otherwise the name itself.
std::string CiteNameOf(const std::string &transcriptName, const std::string &alias = {});

// "Castellane Dep. 17:13-15".
std::string TranscriptCitation(const std::string &citeName, const TCiteSpan &span);

// The name a transcript of the open case is cited by: its first alias in
// alphabetical order, else as CiteNameOf makes it from the name.
std::string TranscriptCiteName(TDataModule_Lintara &dm, int transcriptID, const std::string &transcriptName);

// The name the transcript is cited by in the case ("Castellane Dep.", or its alias).
std::string SourceCiteName(TDataModule_Lintara &dm, const TTranscriptData &data);
// "Castellane Dep. 17:13-15".
std::string SourceCitation(const std::string &citeName, const TPageLineRange &range);
// The citation a fact carries: "Castellane Dep. 17:13-15 [%LF% <page-and-line
// citation>]". Corvane fills %LF% with the link text; the bracket is the source
// link by which Corvane's script leads back to the lines.
std::string FactCitation(const std::string &citeName, const TPageLineRange &range);
// Whether a fact's source holds a source link into the transcript ("[id=<id> ").
bool HasSourceLinkTo(const std::string &source, int transcriptID);

} // namespace lintara
