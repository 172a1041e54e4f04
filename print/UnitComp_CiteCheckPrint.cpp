/*
 * Lays out the cite check results as a three-column table of cite, transcript and result, with a
 * quoted cite's text on the line below it. BeginReport resets the row cursor and sets the margins,
 * body font and column tabs. PrintHeader draws the title block and column headings on every page.
 * PrintPage then prints rows from m_row until the page has no room, so m_row carries the position
 * from one page to the next.
 */
#include "print/UnitComp_CiteCheckPrint.h"

#include "print/UnitComp_PageWriter.h"

namespace lintara {

namespace {

const QString kArial = QStringLiteral("Arial");

} // namespace

TCiteCheckPrint::TCiteCheckPrint(const std::string &caseName, const std::string &briefName,
                                 std::vector<TCiteResult> results)
    : m_caseName(QString::fromStdString(caseName)), m_briefName(QString::fromStdString(briefName)),
      m_results(std::move(results))
{}

void TCiteCheckPrint::BeginReport()
{
    // Reset here so that a second run starts again from the first result.
    m_row = 0;
    TPageWriter &w = Writer();
    w.LeftMargin = w.RightMargin = w.TopMargin = w.BottomMargin = 1;
    w.SetFont(kArial, 10);
    const double width = w.SectionRight() - w.SectionLeft();
    w.ClearTabs();
    // The columns take 32%, 28% and 40% of the section width; a width of 6.5 gives 2.08, 1.82 and
    // 2.6.
    w.SetTab(w.SectionLeft(), width * 0.32, TPrintJustify::Left, 0, false, false, 0);
    w.SetTab(w.SectionLeft() + width * 0.32, width * 0.28, TPrintJustify::Left, 0, false, false, 0);
    w.SetTab(w.SectionLeft() + width * 0.60, width * 0.40, TPrintJustify::Left, 0, false, false, 0);
}

void TCiteCheckPrint::PrintHeader()
{
    TPageWriter &w = Writer();
    w.SetLineHeightFromFont();
    w.SetFontSize(14);
    w.SetBold(true);
    w.GotoHeader();
    w.PrintCenter(QStringLiteral("Lintara Cite Check"), w.SectionCenterX());
    w.NewLine();
    w.NewLine();
    w.SetFontSize(10);
    w.PrintLabelled(QStringLiteral("Case Name:  "), m_caseName);
    w.PrintLabelled(QStringLiteral("Brief:  "), m_briefName);
    // Index 4 is the short date and time.
    w.PrintLabelled(QStringLiteral("Produced On:  "), DateTimeText(4));
    w.PrintLabelled(QStringLiteral("Page:  "), kMacroPageNum + QStringLiteral(" of ") + kMacroTotalPages);
    w.NewLine();
    w.SetBold(true);
    // The headings row is spaced at one and a half times the font's line height, so 0.2 becomes
    // 0.3.
    w.SetLineHeight(w.LineHeight() * 1.5);
    w.PrintTab(QStringLiteral("Cite"));
    w.PrintTab(QStringLiteral("Transcript"));
    w.PrintTab(QStringLiteral("Result"));
    w.NewLine();
    w.SetBold(false);
}

bool TCiteCheckPrint::PrintPage(int)
{
    TPageWriter &w = Writer();
    while (m_row < m_results.size()) {
        const TCiteResult &r = m_results[m_row];
        const bool quoted = !r.Cite.Quote.empty();
        // A quoted cite needs its row and the quote line, so it is kept whole: with one line left
        // it moves to the next page.
        if (w.LinesLeft() < (quoted ? 2 : 1))
            break;
        w.PrintTab(QString::fromStdString(r.Cite.Text));
        w.PrintTab(QString::fromStdString(r.TranscriptName));
        w.PrintTab(QString::fromStdString(r.Message()));
        w.NewLine();
        if (quoted) {
            w.PrintLeft(QStringLiteral("    \u201C") + QString::fromStdString(r.Cite.Quote) + QStringLiteral("\u201D"),
                        w.SectionLeft());
            w.NewLine();
        }
        ++m_row;
    }
    // True while results remain to print.
    return m_row < m_results.size();
}

} // namespace lintara
