// The writing commands that only the windows offer, run as a process of their
// own so that a test can kill it at any moment. Each action makes the calls the
// window makes, with a fact entry that always confirms:
//   lintara-windowworker CASE FACTSTORE ACTION COUNT SEED [SECONDS [PAUSE_MS]]
// ACTION: send (the transcript window's send to Corvane, which writes a
// highlight), remove (the highlight list's Remove), rename (the case window's
// Rename), delete (the case window's Delete). Stops after COUNT actions or
// SECONDS, pausing PAUSE_MS between two actions as a user does. Prints "HIGHLIGHT id" for each highlight that stays,
// "CONFLICT message" for each action another user's work refused (and goes on), and "DONE n" at the end.
#include "corvane/UnitCode_CorvaneStandIn.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_InstanceChannel.h"
#include "search/UnitCode_Search.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitDataModule_Lintara.h"
#include "tests/support/ScriptedCorvaneDialogs.h"
#include "viewer/UnitCode_SendToCorvane.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <thread>

using namespace lintara;

namespace {

std::vector<int> TranscriptIDs(TDataModule_Lintara &dm)
{
    std::vector<int> ids;
    TStatement st(dm.Connection(), "Select TranscriptID From Transcript Order By TranscriptID");
    while (st.Step())
        ids.push_back(st.Int(0));
    return ids;
}

std::vector<int> HighlightIDs(TDataModule_Lintara &dm)
{
    std::vector<int> ids;
    TStatement st(dm.Connection(), "Select HighlightID From Highlight Order By HighlightID");
    while (st.Step())
        ids.push_back(st.Int(0));
    return ids;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 6)
        return 2;
    RegisterIndexServices();
    RegisterSearchServices();
    TConsoleUserInterface ui;
    ui.SetQuiet(true);
    SetUserInterface(&ui);
    TScriptedCorvaneDialogs dialogs(ui);
    TInstanceChannel::Start();
    const std::string action = argv[3];
    const int count = std::atoi(argv[4]);
    std::mt19937 rng(static_cast<unsigned>(std::atoi(argv[5])));
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(argc > 6 ? std::atoi(argv[6]) : 1000000);
    const auto pause = std::chrono::milliseconds(argc > 7 ? std::atoi(argv[7]) : 0);
    TDataModule_Lintara dm;
    if (!dm.OpenCase(argv[1])) {
        std::printf("FAILED\n");
        return 1;
    }
    TCorvaneStandIn corvane(argv[2]);
    int done = 0;
    for (int i = 0; i < count && std::chrono::steady_clock::now() < deadline; ++i) {
        try {
            const std::vector<int> transcripts = TranscriptIDs(dm);
            if (action == "send" && !transcripts.empty()) {
                TTranscriptData data;
                data.SetTranscriptID(transcripts[rng() % transcripts.size()]);
                if (!dm.LoadTranscript(data) || data.LineCount() == 0)
                    continue;
                const int first = static_cast<int>(rng() % static_cast<unsigned>(data.LineCount()));
                const int last = std::min(data.LineCount() - 1, first + static_cast<int>(rng() % 5));
                dialogs.QueueConfirm(true);
                const int id =
                    SendToCorvane(dm, corvane, data, first, last, data.LineText(first), false, true).HighlightID;
                if (id > 0) {
                    std::printf("HIGHLIGHT %d\n", id);
                    ++done;
                }
            } else if (action == "remove") {
                const std::vector<int> highlights = HighlightIDs(dm);
                if (highlights.empty())
                    break;
                dm.DeleteHighlight(highlights[rng() % highlights.size()]);
                ++done;
            } else if (action == "rename" && !transcripts.empty()) {
                const int id = transcripts[rng() % transcripts.size()];
                if (dm.RenameTranscript(id, dm.MakeUniqueTranscriptName("Renamed " + std::to_string(i), id)))
                    ++done;
            } else if (action == "delete" && !transcripts.empty()) {
                dm.DeleteTranscript(transcripts[rng() % transcripts.size()]);
                ++done;
            }
        } catch (const EDatabaseError &e) {
            // Another user's write held the case longer than the wait: the user is told and tries again.
            std::printf("CONFLICT %s\n", e.what());
        } catch (const std::exception &e) {
            std::printf("FAILED %s\n", e.what());
            return 1;
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(pause);
    }
    dm.CloseCase();
    std::printf("DONE %d\n", done);
    return 0;
}
