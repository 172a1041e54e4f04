/*
 * Returns the case file for the session benchmarks of one corpus size, making it only when needed.
 * The corpus is generated or reused under BUILD/bench. An existing case.ln2 under session-SIZE is
 * kept when it opens and holds at least as many transcripts as the corpus has files. Otherwise the
 * file is deleted, created afresh and every corpus file is imported. Success means the import
 * returned a positive count.
 */
#include "BenchCase.h"

#include "CorpusGenerator.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "store/UnitDataModule_Lintara.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace lintara::bench {

bool SessionCase(const TBenchOptions &options, std::string &caseFile)
{
    const fs::path benchDir = fs::path(options.Build) / "bench";
    bool reused = false;
    TCorpusSummary corpus =
        TCorpusGenerator::ForSize(options.Size, (benchDir / ("corpus-" + options.Size)).string(), reused);
    const fs::path work = benchDir / ("session-" + options.Size);
    fs::create_directories(work);
    caseFile = (work / "case.ln2").string();
    std::vector<std::string> files;
    for (auto &t : corpus.Transcripts)
        files.push_back(t.File);
    TDataModule_Lintara dm;
    // A missing file skips the open, and extra transcripts still count as ready.
    const bool ready = fs::exists(caseFile) && dm.OpenCase(caseFile) &&
                       dm.SelectInteger("Select Count(*) From Transcript") >= static_cast<int>(files.size());
    // Closed on both paths so the file is free for the caller or for removal.
    dm.CloseCase();
    if (ready)
        return true;
    // The stale or incomplete case is deleted before it is created again.
    fs::remove(caseFile);
    const bool ok = dm.CreateCase(caseFile) && ImportTranscripts(dm, files) > 0;
    dm.CloseCase();
    return ok;
}

} // namespace lintara::bench
