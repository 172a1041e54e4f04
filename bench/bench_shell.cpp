// The application shell: start-up to a shown main window with the example case
// open, and opening the corpus case from the main window (the window's whole
// open: close, open, transcript list, first transcript shown, enabling).
// Usage: bench_shell [--size small|large] [--build BUILDDIR]
#include "BenchCase.h"
#include "BenchOptions.h"

#include "app/UnitForm_Main.h"
#include "platform/UnitCode_ConsoleUserInterface.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_Settings.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/resource.h>
#include <vector>

using namespace lintara;
using namespace lintara::bench;
namespace fs = std::filesystem;

namespace {

using TClock = std::chrono::steady_clock;

double Ms(TClock::time_point since)
{
    return std::chrono::duration<double, std::milli>(TClock::now() - since).count();
}

long PeakRssKb()
{
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss;
}

// Runs the event loop until the condition holds (at most a minute).
bool WaitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    const TBenchOptions options = ParseBenchOptions(argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TConsoleUserInterface console;
    console.SetQuiet(true);
    SetUserInterface(&console);
    TMemorySettingsStore settings; // the user's own settings stay untouched
    SetSettingsStore(&settings);

    // 1. Start-up: the application, the data module, the main window shown with the example case.
    const std::string example = InstallDir() + "Lintara Data/Examples/Tillbrook.ln2";
    const auto start = TClock::now();
    int qargc = 1;
    QApplication app(qargc, argv);
    if (!CreateDataModule())
        return 1;
    double startupMs = 0;
    int exampleTranscripts = 0;
    {
        TForm_Main main(example);
        main.SetEmptyReminder(false);
        main.show();
        if (!WaitFor([&] { return main.FirstShowDone() && DataModule_Lintara->IsCaseOpen(); })) {
            std::fprintf(stderr, "the example case did not open: %s\n", example.c_str());
            return 1;
        }
        startupMs = Ms(start);
        exampleTranscripts = main.Form_Case->Tree_Transcripts->topLevelItemCount();

        // 2. The corpus case opened from the window.
        std::string caseFile;
        if (!SessionCase(options, caseFile)) {
            std::fprintf(stderr, "cannot build the benchmark case\n");
            return 1;
        }
        const int runs = options.Size == "large" ? 2 : 5;
        std::vector<double> opens;
        int transcripts = 0;
        for (int i = 0; i < runs; ++i) {
            main.DoCloseCase();
            const auto t = TClock::now();
            if (!main.DoOpenCase(caseFile))
                return 1;
            QCoreApplication::processEvents();
            opens.push_back(Ms(t));
            transcripts = main.Form_Case->Tree_Transcripts->topLevelItemCount();
        }
        std::sort(opens.begin(), opens.end());
        const double openMs = opens[opens.size() / 2];
        const long lines = DataModule_Lintara->SelectInteger("Select Count(*) From TranscriptLine");
        main.DoCloseCase();

        std::printf("%-58s %10s  %s\n", "application shell", "ms", "what");
        std::printf("%-58s %10.1f  %d transcripts\n", "start-up to a shown main window with the example case open",
                    startupMs, exampleTranscripts);
        std::printf("%-58s %10.1f  median of %d; %d transcripts, %ld lines\n", "open the corpus case from the window",
                    openMs, runs, transcripts, lines);
        std::printf("peak RSS %.0f MB\n", PeakRssKb() / 1024.0);
        nlohmann::json j = {{"size", options.Size},      {"startup_ms", startupMs},         {"open_case_ms", openMs},
                            {"open_case_runs", opens},   {"case_transcripts", transcripts}, {"case_lines", lines},
                            {"peak_rss_kb", PeakRssKb()}};
        std::ofstream(fs::path(options.Build) / "bench" / "shell.json") << j.dump(2) << "\n";
    }
    DestroyDataModule();
    SetSettingsStore(nullptr);
    SetUserInterface(nullptr);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
