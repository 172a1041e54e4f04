// The Word Index commands' questions and what follows them: deleting the word
// index (then the case optimizer), and the word list offered as a file during
// an index pass. The word index itself (index/) asks nothing.
#pragma once

#include <functional>
#include <string>

namespace lintara {

class TDataModule_Lintara;
class TWordDataList;

// The "Delete Word Index" question, then the word list and index deleted
// under the case lock. True when the index was deleted.
bool DeleteWordIndex(TDataModule_Lintara &dm);
// The whole "Delete Word Index" command: DeleteWordIndex, then runOptimizer
// (the "Case Optimizer..." command) when this is the only user of the case,
// else a warning that it cannot run.
void DeleteWordIndexCommand(TDataModule_Lintara &dm, const std::function<void()> &runOptimizer);

// Asks whether to save the word list, then where; writes it on Yes. A file
// that cannot be written is reported and the index pass goes on. Shift+Ctrl+D
// held while a pass sorts its words brings it up.
void OfferWordListExport(const TWordDataList &list, const std::string &caseFile = {});

} // namespace lintara
