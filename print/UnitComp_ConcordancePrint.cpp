/*
 * Prints each transcript's concordance in kColumns columns, starting every transcript on a fresh
 * page. The cursors m_transcript, m_entry, m_rows and m_row keep the position between PrintPage
 * calls, and BeginReport resets them. PrintHeader names the transcript the cursor is on and
 * records in m_bodyTop where the columns begin. PrintPage fills each column downward from
 * m_bodyTop. It turns entries into rows with EntryRows, and an entry's rows may carry on into the
 * next column or page.
 */
#include "print/UnitComp_ConcordancePrint.h"

#include "print/UnitComp_ListPrint.h"

namespace lintara {

namespace {

const QString kArial = QStringLiteral("Arial");
constexpr double kBodyFontSize = 9;
constexpr double kColumnGap = 0.2;
constexpr double kRefsIndent = 0.25;

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

TConcordancePrint::TConcordancePrint(const std::string &caseName, std::vector<TConcordance> transcripts)
    : m_caseName(Q(caseName)), m_transcripts(std::move(transcripts))
{
    ReportTitle = QStringLiteral("Concordance - (%1)").arg(m_caseName);
}

void TConcordancePrint::BeginReport()
{
    TPageWriter &w = Writer();
    w.LeftMargin = 0.75;
    w.RightMargin = 0.75;
    w.TopMargin = 0.5;
    w.BottomMargin = 0.75;
    m_transcript = 0;
    m_entry = 0;
    m_rows.clear();
    m_row = 0;
}

void TConcordancePrint::PrintHeader()
{
    TPageWriter &w = Writer();
    w.GotoHeader();
    w.SetFont(kArial, 14);
    w.SetBold(true);
    w.SetLineHeightFromFont();
    w.PrintCenter(QStringLiteral("Lintara Concordance"), w.SectionCenterX());
    w.NewLine();
    w.SetFontSize(10);
    w.SetLineHeightFromFont();
    w.PrintLabelled(QStringLiteral("Case Name:  "), m_caseName);
    if (m_transcript < m_transcripts.size())
        w.PrintLabelled(QStringLiteral("Transcript:  "), Q(m_transcripts[m_transcript].TranscriptName));
    w.MoveTo(w.SectionLeft(), w.LineTop);
    w.LineTo(w.SectionRight(), w.LineTop);
    w.NewLine();
    // Every column starts at this line, just under the rule.
    m_bodyTop = w.LineTop;
}

void TConcordancePrint::PrintFooter()
{
    PrintDatedPageFooter(Writer(), DateTimeText(4));
}

// Packs the references greedily into rows, keeping track of the room left. Each reference except
// the last gets a comma. The first row's room is the width less the bold word and its space; for
// example, 2.0 less 0.5 leaves 1.5.
std::vector<QString> TConcordancePrint::EntryRows(const TConcordanceEntry &entry, double width)
{
    TPageWriter &w = Writer();
    const QString word = Q(entry.Word);
    w.SetBold(true);
    const double wordWidth = w.TextWidth(word + QLatin1Char(' '));
    w.SetBold(false);
    // The first row is "word<TAB>refs": the word goes bold, the references beside it.
    std::vector<QString> rows{word + QLatin1Char('\t')};
    double room = width - wordWidth;
    for (size_t i = 0; i < entry.Refs.size(); ++i) {
        QString ref = QStringLiteral("%1:%2").arg(entry.Refs[i].Page).arg(entry.Refs[i].Line);
        if (i + 1 < entry.Refs.size())
            ref += QLatin1Char(',');
        QString &row = rows.back();
        // A row that ends in the tab holds no reference yet. Its first reference is placed
        // whatever its width, so no row stays empty.
        const bool empty = row.endsWith(QLatin1Char('\t'));
        const QString piece = empty ? ref : QLatin1Char(' ') + ref;
        const double pieceWidth = w.TextWidth(piece);
        if (!empty && pieceWidth > room) {
            rows.push_back(QStringLiteral("\t") + ref);
            // A new row's room is the width less the indent less its first reference; for example,
            // 1.8 - 0.25 - 0.3 = 1.25.
            room = width - kRefsIndent - w.TextWidth(ref);
            continue;
        }
        row += piece;
        room -= pieceWidth;
    }
    return rows;
}

void TConcordancePrint::PrintRow(const QString &word, const QString &refs, double left)
{
    TPageWriter &w = Writer();
    double x = left;
    // An empty word marks a continuation row, which is indented by kRefsIndent.
    if (!word.isEmpty()) {
        w.SetBold(true);
        w.PrintLeft(word, x);
        // The advance matches the bold word-and-space width measured in EntryRows, so the
        // references start where their room was computed.
        x += w.TextWidth(word + QLatin1Char(' '));
        w.SetBold(false);
    } else {
        x += kRefsIndent;
    }
    if (!refs.isEmpty())
        w.PrintLeft(refs, x);
    w.NewLine();
}

bool TConcordancePrint::PrintPage(int)
{
    TPageWriter &w = Writer();
    // The body font is set again on every page because the header and footer change the font.
    w.SetFont(kArial, kBodyFontSize);
    w.SetLineHeightFromFont();
    // With no transcripts left, or none at all, there is nothing to print.
    if (m_transcript >= m_transcripts.size())
        return false;
    const TConcordance &t = m_transcripts[m_transcript];
    // The gap is added before dividing so that the last column needs no trailing gap. A section of
    // 7.0 with a gap of 0.2 gives columns of 2.4, each holding text 2.2 wide.
    const double columnWidth = (w.SectionRight() - w.SectionLeft() + kColumnGap) / kColumns;
    // A transcript with no entries prints the note once. Setting m_entry to 1 then counts it as
    // done, since 1 is not less than an entry count of 0.
    if (t.Entries.empty() && m_entry == 0) {
        w.LineTop = m_bodyTop;
        w.PrintLeft(QStringLiteral("(no indexed words)"), w.SectionLeft());
        w.NewLine();
        m_entry = 1;
    }
    for (int column = 0; column < kColumns; ++column) {
        const double left = w.SectionLeft() + column * columnWidth;
        // Every column restarts at the body top.
        w.LineTop = m_bodyTop;
        while (w.LinesLeft() >= 1) {
            if (m_row >= m_rows.size()) {
                if (m_entry >= t.Entries.size())
                    break;
                m_rows = EntryRows(t.Entries[m_entry++], columnWidth - kColumnGap);
                m_row = 0;
            }
            const QString &row = m_rows[m_row++];
            // Every row from EntryRows holds a tab. The text before it is the word (empty on a
            // continuation row) and the text after it is the references.
            const qsizetype tab = row.indexOf(QLatin1Char('\t'));
            PrintRow(row.left(tab), row.mid(tab + 1), left);
        }
    }
    // Rows or entries of this transcript remain, so the next page continues it.
    if (m_row < m_rows.size() || m_entry < t.Entries.size())
        return true;
    // This transcript is done; the next one starts on a page of its own.
    ++m_transcript;
    m_entry = 0;
    m_rows.clear();
    m_row = 0;
    return m_transcript < m_transcripts.size();
}

} // namespace lintara
