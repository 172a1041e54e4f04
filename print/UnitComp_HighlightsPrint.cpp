/*
 * Produces the fact highlight report. CanPrint runs Gather, which connects to the fact source,
 * fetches the fact linked to each highlight and puts citations in place of source links. Gather
 * also asks the user about unfound facts and sorts the items by line range. BeginReport saves five
 * font slots and sets up the caption and value tabs and the page and line number edges. PrintPage
 * walks m_items from m_current. PrintItem moves each item through PrintState 0 to 4 (room check,
 * label, transcript lines, fact table, done), with LineCursor marking progress, so an item split
 * across pages resumes where it stopped.
 */
#include "print/UnitComp_HighlightsPrint.h"

#include "viewer/UnitCode_Highlights.h"

#include "corvane/UnitCode_HighlightFacts.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "print/UnitComp_ListPrint.h"
#include "search/UnitCode_Citation.h"
#include "store/UnitCode_TranscriptData.h"

#include <algorithm>

namespace lintara {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");

const char *const SNoHighlights = "The selected transcript does not contain any fact highlights.";
const char *const SNoCorvaneCase = "You must have a case open in Corvane to perform this operation.";
const char *const SConnectError =
    "Lintara cannot generate the fact highlight report because an error occurred while trying to connect to "
    "Corvane.  Please make sure you have Corvane 4.5 or higher installed on this computer.\n\nError (%s):  %s";
const char *const SNoLinks = "The case you have open in Corvane does not have any links to Lintara.  Lintara has "
                             "not sent any fact highlights to this Corvane case.\n\nPlease open the Corvane case "
                             "containing the facts sent from this Lintara transcript.";
const char *const SAllUnfound =
    "Lintara could not find any facts in Corvane linked to the highlights in this transcript.  There are a couple "
    "of possible reasons for this.\n\n1.  You have the wrong Corvane case open.\n2.  All of linked facts have been "
    "deleted from the Corvane case.\n\nDo you want to continue generating this report?";
const char *const SSomeUnfound =
    "Lintara found %d fact(s) in Corvane linked to the highlights in this transcript.  Lintara did not find facts "
    "for %d of the highlights.  The unfound facts may have been deleted from this Corvane case or they may exist in "
    "a different Corvane case.\n\nIn this report, do you want to skip the unfound fact highlights?";
const char *const SNotFound = "Lintara did not find a fact in Corvane for this highlight.";

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

THighlightsPrint::THighlightsPrint(const TTranscriptData &data, const std::string &caseName,
                                   std::vector<TFactHighlight> highlights)
    : m_data(data), m_caseName(Q(caseName)), m_highlights(std::move(highlights))
{
    ReportTitle = QStringLiteral("Fact Highlight Report - (") + Q(data.Name()) + QStringLiteral(")");
    CiteName = CiteNameOf(data.Name());
}

THighlightsPrint::~THighlightsPrint() = default;

bool THighlightsPrint::CanPrint()
{
    return Gather();
}

bool THighlightsPrint::Gather()
{
    m_items.clear();
    m_fieldNames.clear();
    // With no highlights there is nothing to report, so the run stops before any connection is
    // made.
    if (m_highlights.empty()) {
        WarningBox(SNoHighlights);
        return false;
    }
    std::unique_ptr<IHighlightFactSource> corvane;
    // A connection failure is reported with the exception's class name and message. When no case
    // is open, the source's window is shown and the run stops.
    try {
        corvane = ConnectHighlightFactSource();
        if (!corvane->IsCaseOpen()) {
            WarningBox(SNoCorvaneCase);
            corvane->ShowCorvane();
            return false;
        }
    } catch (const std::exception &e) {
        ErrorBox(FormatStr(SConnectError, ExceptionClassName(e), e.what()));
        return false;
    }
    // A negative entry means the open case holds no link for this identifier.
    if (corvane->LinkEntry(kLintaraLinkIdentifier) < 0) {
        WarningBox(SNoLinks);
        return false;
    }
    bool cancelled = false;
    {
        // The maximum is one step for the field layout plus one per highlight; 10 highlights give
        // 11 steps.
        auto status = UI().CreateStatusForm("Lintara Transcript Highlight Report", true);
        status->SetMax(static_cast<int>(m_highlights.size()) + 1);
        status->SetStatusText("Loading Fact field layout...");
        status->Show();
        // The raw field names are fetched before the loop because FindFact selects values by them.
        // They become display captions only afterwards.
        m_fieldNames = corvane->FactFieldNames();
        status->Step();
        status->SetStatusText("Loading Fact data...");
        for (const TFactHighlight &h : m_highlights) {
            if (status->Cancelled())
                break;
            THighlightsPrintData item;
            item.Report = this;
            item.Highlight = h;
            item.Found = corvane->FindFact(kLintaraLinkIdentifier, h.HighlightID, m_fieldNames, item.Values);
            // Values is sized to the field count so that the table can index every field, even
            // when FindFact filled fewer values or none.
            item.Values.resize(m_fieldNames.size());
            // The source link is for Corvane's way back; the reader gets the citation.
            for (std::string &value : item.Values)
                if (HasSourceLinkTo(value, m_data.TranscriptID()))
                    value = SourceCitation(CiteName, {h.PageStart, h.LineStart, h.PageEnd, h.LineEnd});
            m_items.push_back(std::move(item));
            status->Step();
        }
        // From here on m_fieldNames holds the captions, which BeginReport measures and the table
        // prints.
        for (auto &name : m_fieldNames)
            name = corvane->FieldCaption(name);
        cancelled = status->Cancelled();
        status->Hide();
    }
    // A cancelled load drops the items it had gathered, and no report runs.
    if (cancelled) {
        m_items.clear();
        return false;
    }
    const int unfound =
        static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const auto &i) { return !i.Found; }));
    const int found = static_cast<int>(m_items.size()) - unfound;
    // When nothing is unfound, there is nothing to skip. When everything is unfound, Yes goes on
    // and prints every item with the not-found note. When only some are unfound, Yes skips them,
    // No prints them, and Cancel or closing stops the run. For example, 7 found and 3 unfound puts
    // 7 and 3 in the question.
    if (unfound == 0) {
        m_printUnfound = false;
    } else if (found == 0) {
        if (!ConfirmYesNo(SAllUnfound))
            return false;
        m_printUnfound = true;
    } else {
        const TMsgResult r = ConfirmYesNoCancel(FormatStr(SSomeUnfound, found, unfound));
        if (r == TMsgResult::Cancel || r == TMsgResult::None)
            return false;
        m_printUnfound = r == TMsgResult::No;
    }
    // Orders the items by first line, then by last line. Being stable, it keeps the gathered order
    // for items with equal ranges.
    std::stable_sort(m_items.begin(), m_items.end(), [](const auto &a, const auto &b) {
        if (a.Highlight.FirstLineIndex != b.Highlight.FirstLineIndex)
            return a.Highlight.FirstLineIndex < b.Highlight.FirstLineIndex;
        return a.Highlight.LastLineIndex < b.Highlight.LastLineIndex;
    });
    return true;
}

void THighlightsPrint::BeginReport()
{
    TPageWriter &w = Writer();
    w.LeftMargin = 0.75;
    w.RightMargin = 0.75;
    w.TopMargin = 0.5;
    w.BottomMargin = 0.75;
    m_current = 0;
    m_valuePending = false;
    w.SetFont(kArial, 14);
    w.SetBold(true);
    // The slots are: 1, the bold heading font; 2, the fixed-pitch font for transcript lines; 3,
    // the body font; and 4 and 5, the small fonts whose line heights size the spacers around each
    // field row.
    w.SaveFont(1);
    w.SetFont(kCourier, 10);
    w.SetFixedPitch(true);
    w.SaveFont(2);
    w.SetFont(kArial, 10);
    w.SaveFont(3);
    w.SetFont(kArial, 2.5);
    w.SaveFont(4);
    w.SetFont(kArial, 10.0 / 3);
    w.SaveFont(5);

    w.RestoreFont(3);
    w.SetBold(true);
    double captionWidth = 0;
    for (const auto &caption : m_fieldNames)
        captionWidth = std::max(captionWidth, w.TextWidth(Q(caption)));
    // The caption column is the widest bold caption plus 0.1, and the value column takes the rest
    // of the section.
    captionWidth += 0.1;
    w.ClearTabs();
    w.SetTab(w.SectionLeft(), captionWidth, TPrintJustify::Left, 0.05, true, true, 10);
    w.SetTab(w.SectionLeft() + captionWidth, w.SectionRight() - w.SectionLeft() - captionWidth, TPrintJustify::Left,
             0.05, true, true, 0);

    w.RestoreFont(2);
    // The page-number column is as wide as the label of the last item's end page (for example
    // "123:"). It is followed by the width of two digits for line numbers, then two spaces before
    // the text.
    const int lastPage = m_items.empty() ? 0 : m_items.back().Highlight.PageEnd;
    m_pageNumEdge = w.SectionLeft() + w.TextWidth(QStringLiteral("%1:").arg(lastPage));
    m_lineNumEdge = m_pageNumEdge + w.TextWidth(QStringLiteral("99"));
    m_textStart = m_lineNumEdge + w.TextWidth(QStringLiteral("  "));
}

void THighlightsPrint::PrintHeader()
{
    TPageWriter &w = Writer();
    w.GotoHeader();
    w.SetFont(kArial, 14);
    w.SetBold(true);
    w.SetLineHeightFromFont();
    w.PrintCenter(QStringLiteral("Lintara Fact Highlight Report"), w.SectionCenterX());
    w.NewLine();
    w.SetFontSize(10);
    w.Print(QStringLiteral("Case Name:  "));
    w.SetBold(false);
    w.Print(m_caseName);
    w.NewLine();
    w.SetBold(true);
    w.Print(QStringLiteral("Transcript:  "));
    w.SetBold(false);
    w.Print(Q(m_data.Name()));
    w.NewLine();
    w.MoveTo(w.SectionLeft(), w.LineTop);
    w.LineTo(w.SectionRight(), w.LineTop);
    w.NewLine();
    w.SetBold(false);
}

void THighlightsPrint::PrintFooter()
{
    PrintDatedPageFooter(Writer(), DateTimeText(4));
}

void THighlightsPrint::SkipUnfound()
{
    // Skips unfound items unless the user chose to print them.
    while (m_current < m_items.size() && !m_items[m_current].Found && !m_printUnfound)
        ++m_current;
}

bool THighlightsPrint::PrintPage(int)
{
    TPageWriter &w = Writer();
    SkipUnfound();
    bool first = true;
    while (w.LinesLeft() > 0 && m_current < m_items.size()) {
        THighlightsPrintData &item = m_items[m_current];
        // An item resumed in its lines or its table repeats its label at the page top with a
        // smaller "continued..." note.
        if (first && (item.PrintState == 2 || item.PrintState == 3)) {
            w.RestoreFont(1);
            w.SetLineHeightFromFont();
            w.PrintLeft(Q(HighlightSourceLabel(item.Highlight)) + QChar(' '), w.SectionLeft());
            w.SetFontSize(8);
            w.Print(QStringLiteral("continued..."));
            w.RestoreFont(1);
            w.NewLine();
            w.NewLine();
        }
        first = false;
        // An item that is not done has filled the page.
        if (!PrintItem(item))
            break;
        ++m_current;
        SkipUnfound();
    }
    SkipUnfound();
    return m_current < m_items.size();
}

bool THighlightsPrint::PrintItem(THighlightsPrintData &item)
{
    TPageWriter &w = Writer();
    while (w.LinesLeft() > 0) {
        switch (item.PrintState) {
        case 0:
            w.RestoreFont(1);
            w.SetLineHeightFromFont();
            // The label and blank line need at least 4 heading-font lines. With fewer, the writer
            // moves to the footer and the item starts on the next page, still in state 0.
            if (w.LinesLeft() >= 4) {
                item.PrintState = 1;
            } else {
                w.GotoFooter();
                w.NewLine();
                return false;
            }
            break;
        case 1:
            w.RestoreFont(1);
            w.SetLineHeightFromFont();
            w.PrintLeft(Q(HighlightSourceLabel(item.Highlight)), w.SectionLeft());
            w.NewLine();
            w.NewLine();
            item.PrintState = 2;
            item.LineCursor = 0;
            break;
        case 2: {
            // LineCursor was reset to 0 in state 1, so this moves it to the first line. On a
            // resumed page it keeps its place.
            item.LineCursor = std::max(item.LineCursor, item.Highlight.FirstLineIndex);
            w.RestoreFont(2);
            w.SetLineHeightFromFont();
            // Starting at -1 makes the first line printed on each page show its page number; after
            // that, a number is shown only when the page changes.
            int lastPage = -1;
            // Stops at the page end, at the highlight's last line, or at the end of the
            // transcript's lines, whichever comes first.
            while (item.LineCursor <= item.Highlight.LastLineIndex && item.LineCursor < m_data.LineCount() &&
                   w.LinesLeft() > 0) {
                const int row = item.LineCursor;
                const int page = m_data.PageNumOfLine(row);
                if (page != lastPage) {
                    w.PrintRight(QStringLiteral("%1:").arg(page), m_pageNumEdge);
                    lastPage = page;
                }
                const std::string num = m_data.LineNumText(row);
                if (!num.empty())
                    w.PrintRight(Q(num), m_lineNumEdge);
                w.PrintLeft(Q(m_data.LineText(row)), m_textStart);
                w.NewLine();
                ++item.LineCursor;
            }
            if (item.LineCursor <= item.Highlight.LastLineIndex && item.LineCursor < m_data.LineCount())
                return false; // the page is full
            w.NewLine();
            item.PrintState = 3;
            // From here on LineCursor counts fields of the fact table rather than transcript
            // lines.
            item.LineCursor = 0;
            break;
        }
        case 3: {
            w.RestoreFont(3);
            w.SetLineHeightFromFont();
            bool complete = true;
            // An unfound item prints a single note; a found one prints a table that may span
            // pages.
            if (item.Found) {
                complete = PrintFactTable(item);
            } else {
                w.PrintLeft(QString::fromUtf8(SNotFound), w.SectionLeft());
                w.NewLine();
            }
            if (!complete)
                return false; // the page is full; the table goes on on the next one
            item.PrintState = 4;
            w.RestoreFont(1);
            w.SetLineHeightFromFont();
            w.NewLine();
            return true;
        }
        default:
            // State 4 means the item is done, so calling again prints nothing.
            return true;
        }
    }
    // Reached only when the page ran out of lines.
    return false;
}

// Prints an empty row across both tabs, as tall as the line height of the given slot's font.
void THighlightsPrint::PrintSpacer(int fontSlot)
{
    TPageWriter &w = Writer();
    w.RestoreFont(fontSlot);
    w.SetLineHeightFromFont();
    w.RestartTabs();
    w.PrintTab(QString());
    w.PrintTab(QString());
    w.NewLine();
}

// Wraps words greedily within each paragraph. A word wider than the limit stands alone on its
// line, and an empty paragraph gives an empty line. For example, "a b c", where only "a b" fits,
// gives "a b" and "c".
std::vector<QString> THighlightsPrint::Wrap(const QString &text, double width)
{
    TPageWriter &w = Writer();
    std::vector<QString> lines;
    for (const QString &paragraph : text.split(QChar('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QChar(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QChar(' ') + word;
            if (!line.isEmpty() && w.TextWidth(candidate) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

bool THighlightsPrint::PrintFactTable(THighlightsPrintData &item)
{
    TPageWriter &w = Writer();
    // Each width leaves 0.1 inside its tab.
    const double captionWidth = w.TabEnd(1) - w.TabStart(1) - 0.1;
    const double valueWidth = w.TabEnd(2) - w.TabStart(2) - 0.1;
    while (item.LineCursor < static_cast<int>(m_fieldNames.size())) {
        const size_t field = static_cast<size_t>(item.LineCursor);
        // A field starts only where one of its lines and both spacers fit.
        w.RestoreFont(3);
        w.SetLineHeightFromFont();
        const double spacers = [&w] {
            w.RestoreFont(4);
            const double h4 = w.LineHeight();
            w.RestoreFont(5);
            return h4 + w.LineHeight();
        }();
        w.RestoreFont(3);
        if (w.SectionBottom() - w.LineTop < w.LineHeight() + spacers)
            break;
        PrintSpacer(4);
        w.RestoreFont(3);
        w.SetLineHeightFromFont();
        w.SetBold(true);
        const std::vector<QString> captionLines = Wrap(Q(m_fieldNames[field]), captionWidth);
        w.SetBold(false);
        // m_valuePending keeps a value's wrapped lines and counts across pages. The caption is
        // wrapped again on each call and indexed by m_captionLinesDone. An empty value becomes a
        // single space so that it still takes one row.
        if (!m_valuePending) {
            const std::string value = item.Values[field].empty() ? std::string(" ") : item.Values[field];
            m_valueLines = Wrap(Q(value), valueWidth);
            m_valueLinesDone = 0;
            m_captionLinesDone = 0;
            m_valuePending = true;
        }
        // The rows needed are the larger of the caption and value lines left. For 2 caption lines
        // done out of 2 and 3 value lines done out of 5, that is max(0, 2) = 2. The min keeps the
        // caption count from going below zero.
        const size_t need = std::max(captionLines.size() - std::min(captionLines.size(), m_captionLinesDone),
                                     m_valueLines.size() - m_valueLinesDone);
        // Only as many rows as the page holds go out now; the rest follow on the next page.
        const size_t n = std::min(need, static_cast<size_t>(w.LinesLeft()));
        for (size_t i = 0; i < n; ++i) {
            w.RestartTabs();
            w.SetBold(true);
            const size_t c = m_captionLinesDone + i;
            w.PrintTab(c < captionLines.size() ? captionLines[c] : QString());
            w.SetBold(false);
            const size_t v = m_valueLinesDone + i;
            w.PrintTab(v < m_valueLines.size() ? m_valueLines[v] : QString());
            w.NewLine();
        }
        m_captionLinesDone += n;
        m_valueLinesDone += n;
        PrintSpacer(5);
        // The field counts as done only once every value line is out.
        if (m_valueLinesDone >= m_valueLines.size()) {
            m_valuePending = false;
            ++item.LineCursor;
        }
    }
    // True when every field has been printed.
    return item.LineCursor >= static_cast<int>(m_fieldNames.size());
}

// Drops the gathered data; the next run gathers again through CanPrint.
void THighlightsPrint::AfterPrint()
{
    m_fieldNames.clear();
    m_items.clear();
}

// Sets each loaded highlight's first and last line indexes from its start and end page and line,
// then returns the module's highlight list.
std::vector<TFactHighlight> LoadReportHighlights(TDataModule_Lintara &dm, const TTranscriptData &data)
{
    dm.LoadHighlights(data.TranscriptID(), [&data](TFactHighlight &h) {
        h.FirstLineIndex = data.LineIndexOf(h.PageStart, h.LineStart, true);
        h.LastLineIndex = data.LineIndexOf(h.PageEnd, h.LineEnd, false);
    });
    return dm.HighlightList();
}

} // namespace lintara
