// Any bytes as a case file: a real case truncated, with flipped pages, or a
// database of another schema. Opening it, listing and reading its transcripts
// and its highlights ends in the case or in a clear message; never a crash or
// a hang.
#include "maintenance/UnitCode_Services.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace lintara;

namespace {

std::string CaseFileName()
{
    const char *tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzz-case-" + std::to_string(getpid()) + ".ln2";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InstallServices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::string file = CaseFileName();
    for (const char *suffix : {"", "-journal", ".lck"})
        unlink((file + suffix).c_str());
    FILE *f = std::fopen(file.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    TScriptedUserInterface ui;
    // Every question (rebuild an incomplete index, convert an old case) answered No.
    for (int i = 0; i < 8; ++i)
        ui.QueueAnswer(TMsgResult::No);
    TDataModule_Lintara dm;
    try {
        if (dm.OpenCase(file)) {
            std::vector<int> ids;
            for (TStatement st(dm.Connection(), "Select TranscriptID From Transcript"); st.Step();)
                ids.push_back(st.Int(0));
            for (int id : ids) {
                TTranscriptData t;
                t.SetTranscriptID(id);
                if (dm.LoadTranscript(t))
                    dm.ReadHighlights(id);
            }
            (void)dm.IsWordIndexIncomplete();
            dm.CloseCase();
        } else if (ui.Messages().empty()) {
            std::abort(); // a case that does not open says why
        }
    } catch (const std::exception &) {
        // an engine error on a damaged file is reported by the callers
    }
    return 0;
}
