// The case the session-level benchmarks share: every file of the corpus of the
// size imported into BUILD/bench/session-SIZE/case.ln2, made once and reused.
#pragma once

#include "BenchOptions.h"

#include <string>

namespace lintara::bench {

// False when the case cannot be made.
bool SessionCase(const TBenchOptions &options, std::string &caseFile);

} // namespace lintara::bench
