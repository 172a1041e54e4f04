// The transcript viewer on a long transcript: loading 20,000 lines (800 pages)
// and one scroll step, page by page through it, each with its repaint. The
// marks are on (every 40th row highlighted, two hits on every 7th row), so a
// step includes marking the rows that come into view. A 20-line transcript's
// repaint is the yardstick: a step should cost about as much.
// Usage: bench_viewer [--size small|large] [--build BUILDDIR]
#include "BenchOptions.h"
#include "BenchStats.h"

#include "index/UnitComp_TranscriptViewer.h"
#include "store/UnitCode_TranscriptData.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace lintara;
using namespace lintara::bench;
using Clock = std::chrono::steady_clock;

namespace {

// Each synthetic page has 25 lines, so 800 pages give 20,000 lines, and ScrollToLine(p *
// LinesPerPage) lands on the first line of page p + 1.
constexpr int LinesPerPage = 25;
// Each load run uses a fresh viewer, so every one of the five samples times SetLines on a viewer
// that has shown nothing yet.
constexpr int LoadRuns = 5;

// Refills data with pages pages of 25 lines each, then records each page's end. Each line's text
// is one of five samples chosen by (p * 7 + l) % 5, so neighbouring pages do not repeat the same
// order; for p = 1, l = 1 the index is 8 % 5 = 3. Each line's label is its number on the page, 1
// to 25.
void MakeTranscript(TTranscriptData &data, int pages)
{
    static const char *text[] = {"Q.   Did you see the truck at the loading dock that morning?",
                                 "A.   I did.  The truck was parked at the loading dock by six.",
                                 "Q.   Who was driving it?",
                                 "A.   Mr. Hollis.  He always drove the early route, as far as I know.",
                                 "          MS. ORTEGA:  Objection.  Foundation."};
    // The update object is made before Clear and lives until the function returns, so it spans the
    // whole refill of data.Lines.
    TListUpdate update(data.Lines);
    data.Clear();
    for (int p = 0; p < pages; ++p) {
        for (int l = 1; l <= LinesPerPage; ++l)
            data.AddLine(text[(p * 7 + l) % 5], std::to_string(l));
        // LineCount() - 1 is the index of the line just added, the page's last: 24 for the first
        // page, 49 for the second.
        data.AddPage(data.LineCount() - 1, p + 1);
    }
}

// Gives the viewer the same font, data callbacks, page numbers and marks on every run, so the
// load, scroll and short-transcript timings all measure the same work.
void SetUpViewer(TTranscriptViewer &viewer, const TTranscriptData &data)
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    viewer.SetViewerFont(font);
    viewer.SetCallbacks(data.ViewerCallbacks());
    viewer.SetShowPageNumbers(true);
    // Rows 0 and 1 of every 40 are highlighted, for example rows 0, 1, 40 and 41: 1,000 of the
    // 20,000 rows.
    viewer.SetOnGetHighlight([](int row) { return row % 40 < 2; });
    // Only rows divisible by 7 have hits, fixed at columns 6 and 30 and 5 characters long. The
    // callback returns the first hit at or after pos: pos 0 gives 6, pos 7 to 30 give 30, and pos
    // 31 or more gives false.
    viewer.SetOnGetWordHit([](int row, int &pos, int &len) {
        if (row % 7 != 0)
            return false;
        for (int hit : {6, 30})
            if (hit >= pos) {
                pos = hit;
                len = 5;
                return true;
            }
        return false;
    });
    // A fixed 800 by 600 size makes the number of visible rows, and so the work in each repaint,
    // the same on every run.
    viewer.resize(800, 600);
    viewer.show();
    // Offscreen windows paint once they are exposed.
    for (int i = 0; i < 1000 && !(viewer.windowHandle() && viewer.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// repaint() paints at once instead of queuing an update, so the time taken lands inside the
// caller's measured span. The viewport goes first, then every other visible direct child.
void Repaint(TTranscriptViewer &viewer)
{
    viewer.viewport()->repaint();
    for (QWidget *child : viewer.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child != viewer.viewport() && child->isVisible())
            child->repaint();
}

} // namespace

namespace {

int Run(int argc, char **argv)
{
    const bench::TBenchOptions options = bench::ParseBenchOptions(argc, argv);
    // Offscreen is only a default: a platform already set in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Only the program name reaches QApplication, so Qt does not read the bench options. qargc
    // must outlive app, because QApplication keeps a reference to argc.
    int qargc = 1;
    QApplication app(qargc, argv);

    const int pages = 800;
    TTranscriptData data;
    MakeTranscript(data, pages);

    // Loading: SetLines with the first paint of the view.
    std::vector<double> loads;
    for (int run = 0; run < LoadRuns; ++run) {
        TTranscriptViewer viewer;
        SetUpViewer(viewer, data);
        QApplication::processEvents();
        const auto t0 = Clock::now();
        // The viewer keeps a pointer to data.Lines, so data has to outlive every viewer; it is
        // declared before them and destroyed after them.
        viewer.SetLines(&data.Lines);
        Repaint(viewer);
        loads.push_back(Ms(Clock::now() - t0));
    }

    // Scrolling page by page, each step with its repaint.
    TTranscriptViewer viewer;
    SetUpViewer(viewer, data);
    viewer.SetLines(&data.Lines);
    Repaint(viewer);
    std::vector<double> steps;
    // The loop makes 799 steps, p = 1 to 799, each scrolling to line p * 25, which is the top of
    // the next page.
    for (int p = 1; p < pages; ++p) {
        const auto t0 = Clock::now();
        viewer.ScrollToLine(p * LinesPerPage);
        Repaint(viewer);
        steps.push_back(Ms(Clock::now() - t0));
    }
    // This counts the rows whose mark bit is set after the walk, which shows how many rows the
    // marks were actually asked for.
    int marked = 0;
    for (int r = 0; r < data.LineCount(); ++r)
        marked += viewer.MarkedLines().Test(r);

    // The yardstick: repainting a full view of a long and of a 20-line transcript.
    auto repaints = [](TTranscriptViewer &v) {
        std::vector<double> t;
        for (int i = 0; i < 50; ++i) {
            const auto t0 = Clock::now();
            Repaint(v);
            t.push_back(Ms(Clock::now() - t0));
        }
        // The median of 50 repaints, so a single slow paint does not set the figure.
        return Percentile(t, 0.5);
    };
    viewer.ScrollToLine(10000);
    const double longRepaint = repaints(viewer);
    TTranscriptData small;
    // One page, so the short transcript has 25 lines.
    MakeTranscript(small, 1);
    TTranscriptViewer shortViewer;
    SetUpViewer(shortViewer, small);
    shortViewer.SetLines(&small.Lines);
    const double shortRepaint = repaints(shortViewer);

    std::printf("transcript viewer, %d lines (%d pages), view %d rows\n", data.LineCount(), pages,
                viewer.VisibleLineCount());
    // Percentile at 1 is the maximum of the load samples.
    std::printf("  load (SetLines + first paint)   median %7.1f ms   max %7.1f ms\n", Percentile(loads, 0.5),
                Percentile(loads, 1));
    std::printf("  scroll one page + repaint       median %7.2f ms   p95 %6.2f ms   max %6.2f ms   (%zu steps)\n",
                Percentile(steps, 0.5), Percentile(steps, 0.95), Percentile(steps, 1), steps.size());
    std::printf("  repaint of a full view          %d lines: %.2f ms   25 lines: %.2f ms\n", data.LineCount(),
                longRepaint, shortRepaint);
    std::printf("  rows marked after the walk      %d of %d (marks are asked for visible rows only)\n", marked,
                data.LineCount());

    // These figures repeat the printed ones, with the raw load samples added.
    nlohmann::json out = {{"lines", data.LineCount()},
                          {"loadMedianMs", Percentile(loads, 0.5)},
                          {"scrollStepMedianMs", Percentile(steps, 0.5)},
                          {"scrollStepP95Ms", Percentile(steps, 0.95)},
                          {"scrollStepMaxMs", Percentile(steps, 1)},
                          {"repaintLongMs", longRepaint},
                          {"repaintShortMs", shortRepaint},
                          {"loads", loads}};
    // The file goes to the bench folder under the build directory given by --build.
    std::ofstream(options.Build + "/bench/viewer.json") << out.dump(2) << "\n";
    return 0;
}

} // namespace

// RunBench runs Run and gives main its exit status.
int main(int argc, char **argv)
{
    return RunBench(Run, argc, argv);
}
