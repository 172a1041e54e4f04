#include "print/UnitComp_ListPrint.h"

#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "search/UnitCode_SearchResults.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"

#include <algorithm>
#include <tuple>

namespace lintara {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kCourier = QStringLiteral("Courier New");
const QColor kSilver(192, 192, 192);

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

void PrintDatedPageFooter(TPageWriter &w, const QString &dateTime)
{
    w.GotoFooter();
    w.SetFont(kArial, 10);
    w.SetLineHeightFromFont();
    w.NewLine();
    w.NewLine();
    w.MoveTo(w.SectionLeft(), w.LineTop);
    w.LineTo(w.SectionRight(), w.LineTop);
    w.PrintLeft(dateTime, w.SectionLeft());
    w.PrintRight(QStringLiteral("Page ") + kMacroPageNum + QStringLiteral(" of ") + kMacroTotalPages, w.SectionRight());
}

// Transcript listing.

TTranscriptListingPrint::TTranscriptListingPrint(const std::string &caseName,
                                                 std::vector<std::pair<std::string, int>> transcripts)
    : m_caseName(Q(caseName)), m_transcripts(std::move(transcripts))
{
    ReportTitle = QStringLiteral("Transcript Listing - (%1)").arg(m_caseName);
}

void TTranscriptListingPrint::BeginReport()
{
    m_row = 0;
    TPageWriter &w = Writer();
    w.LeftMargin = w.RightMargin = w.TopMargin = w.BottomMargin = 1;
    w.SetFont(kArial, 10);
    const double c = std::max(w.TextWidth(QStringLiteral("2147483647")), w.TextWidth(QStringLiteral("Transcript ID")));
    const double width = w.SectionRight() - w.SectionLeft();
    w.ClearTabs();
    w.SetTab(w.SectionLeft(), width - (c + 0.25), TPrintJustify::Left, 0, false, false, 0);
    w.SetTab(w.SectionLeft() + width - (c + 0.25), c + 0.25, TPrintJustify::Right, 0, false, false, 0);
}

void TTranscriptListingPrint::PrintHeader()
{
    TPageWriter &w = Writer();
    w.SetLineHeightFromFont();
    w.SetFontSize(14);
    w.SetBold(true);
    w.GotoHeader();
    w.PrintCenter(QStringLiteral("Lintara Transcript Listing"), w.SectionCenterX());
    w.NewLine();
    w.NewLine();
    w.SetFontSize(10);
    w.PrintLabelled(QStringLiteral("Case Name:  "), m_caseName);
    w.PrintLabelled(QStringLiteral("Produced On:  "), DateTimeText(4));
    w.PrintLabelled(QStringLiteral("Page:  "), kMacroPageNum + QStringLiteral(" of ") + kMacroTotalPages);
    w.NewLine();
    w.SetBold(true);
    w.SetLineHeight(w.LineHeight() * 1.5);
    w.PrintTab(QStringLiteral("Transcript Name"));
    w.PrintTab(QStringLiteral("Transcript ID"));
    w.NewLine();
    w.SetBold(false);
}

bool TTranscriptListingPrint::PrintPage(int)
{
    TPageWriter &w = Writer();
    while (w.LinesLeft() >= 1 && m_row < m_transcripts.size()) {
        w.PrintTab(Q(m_transcripts[m_row].first));
        w.PrintTab(QString::number(m_transcripts[m_row].second));
        w.NewLine();
        ++m_row;
    }
    return m_row < m_transcripts.size();
}

// Search report.

void TSearchHitStack::Order()
{
    std::sort(m_hits.begin(), m_hits.end(), [](const TSearchHit *a, const TSearchHit *b) {
        return std::tie(a->LineIndex, a->LinePos) > std::tie(b->LineIndex, b->LinePos);
    });
}

TSearchPrint::TSearchPrint(const std::string &caseName, const std::string &description, TSearchTranscriptList &hits,
                           TTranscriptLoader loader)
    : m_caseName(Q(caseName)), m_description(Q(description)), m_hitList(hits), m_loader(std::move(loader)),
      m_data(std::make_unique<TTranscriptData>())
{
    ReportTitle = QStringLiteral("Transcript Search Report - (%1)").arg(m_caseName);
}

TSearchPrint::~TSearchPrint() = default;

void TSearchPrint::BeginReport()
{
    TPageWriter &w = Writer();
    w.LeftMargin = 0.75;
    w.RightMargin = 0.75;
    w.TopMargin = 0.5;
    w.BottomMargin = 0.75;
    m_transcriptIndex = -1;
    m_nextHit = nullptr;
    m_blockStart = 0;
    m_rowCursor = 0;
    m_blockEnd = -1;
    m_blocks.clear();
}

void TSearchPrint::PrintHeader()
{
    TPageWriter &w = Writer();
    w.GotoHeader();
    w.SetFont(kArial, 14);
    w.SetBold(true);
    w.SetLineHeightFromFont();
    w.PrintCenter(QStringLiteral("Lintara Search Report"), w.SectionCenterX());
    w.NewLine();
    w.SetFontSize(10);
    w.Print(QStringLiteral("Case Name:  "));
    w.SetBold(false);
    w.Print(m_caseName);
    w.NewLine();
    w.SetBold(true);
    w.Print(QStringLiteral("Search:  "));
    w.SetBold(false);
    w.Print(m_description);
    w.NewLine();
    w.MoveTo(w.SectionLeft(), w.LineTop);
    w.LineTo(w.SectionRight(), w.LineTop);
    w.NewLine();
    w.SetBold(false);
}

void TSearchPrint::PrintFooter()
{
    PrintDatedPageFooter(Writer(), DateTimeText(4));
}

bool TSearchPrint::PrintPage(int)
{
    TPageWriter &w = Writer();
    while (w.LinesLeft() > 0 && m_transcriptIndex < m_hitList.Count()) {
        if (m_blockEnd >= m_rowCursor) {
            PrintBlock();
        } else if (m_nextHit) {
            BuildBlock();
        } else {
            ++m_transcriptIndex;
            if (m_transcriptIndex < m_hitList.Count()) {
                const TSearchTranscript *t = m_hitList.Items(m_transcriptIndex);
                m_nextHit = t->FirstHit;
                m_data->Clear();
                m_data->SetTranscriptID(t->Transcript->ID);
                if (!m_loader(*m_data))
                    throw std::runtime_error("The transcript " + t->Transcript->Text + " could not be loaded.");
            }
        }
    }
    // Nothing left to print but transcripts after this one: no empty last page.
    const bool work = m_blockEnd >= m_rowCursor || m_nextHit != nullptr;
    return work || m_transcriptIndex + 1 < m_hitList.Count();
}

void TSearchPrint::BuildBlock()
{
    TPageWriter &w = Writer();
    const int rowCount = m_data->LineCount();
    m_stack.Clear();
    m_blockHeaded = true;
    m_blockStart = std::max(0, m_nextHit->LineIndex - 12);
    do {
        m_blockEnd = std::max(m_blockStart + 24, m_nextHit->LineIndex + 12);
        if (m_blockEnd >= rowCount) {
            m_blockEnd = rowCount - 1;
            m_blockStart = std::min(m_blockStart, std::max(0, rowCount - 25));
        }
        for (const TSearchHit *h = m_nextHit; h; h = h->NextWord)
            m_stack.Push(h);
        m_nextHit = m_nextHit->NextHit;
    } while (m_nextHit && m_nextHit->LineIndex <= m_blockEnd + 12);
    m_stack.Order();
    m_blocks.push_back({m_transcriptIndex, m_blockStart, m_blockEnd});

    w.SetFont(kCourier, 10);
    w.SetFixedPitch(true);
    m_pageNumEdge = w.SectionLeft() + w.TextWidth(QStringLiteral("%1:").arg(m_data->PageNumOfLine(m_blockEnd)));
    m_lineNumEdge = m_pageNumEdge + w.TextWidth(QStringLiteral("99"));
    m_textStart = m_lineNumEdge + w.TextWidth(QStringLiteral("  "));
    m_rowCursor = m_blockStart;
}

void TSearchPrint::PrintBlock()
{
    TPageWriter &w = Writer();
    if (m_blockHeaded) {
        w.SetFont(kArial, 14);
        w.SetBold(true);
        w.SetLineHeightFromFont();
        if (w.LinesLeft() <= 2) {
            w.GotoFooter();
            w.NewLine();
            return;
        }
        w.PrintLeft(Q(m_data->Name()) + QChar(' '), w.SectionLeft());
        w.SetFontSize(8);
        const int startPage = m_data->PageNumOfLine(m_blockStart), endPage = m_data->PageNumOfLine(m_blockEnd);
        QString range = startPage == endPage
                            ? QString::asprintf("pg %d ln %d - %d", startPage, m_data->LineNumOf(m_blockStart),
                                                m_data->LineNumOf(m_blockEnd))
                            : QString::asprintf("pg %d ln %d - pg %d ln %d", startPage, m_data->LineNumOf(m_blockStart),
                                                endPage, m_data->LineNumOf(m_blockEnd));
        if (m_rowCursor > m_blockStart)
            range += QStringLiteral(" continued...");
        w.Print(range);
        w.SetFontSize(14);
        w.NewLine();
        w.NewLine();
        m_blockHeaded = false;
    }
    w.SetFont(kCourier, 10);
    w.SetFixedPitch(true);
    w.SetBold(false);
    w.SetLineHeightFromFont();
    int lastPage = -1;
    while (m_rowCursor <= m_blockEnd && w.LinesLeft() > 0) {
        const int page = m_data->PageNumOfLine(m_rowCursor);
        if (page != lastPage) {
            w.PrintRight(QStringLiteral("%1:").arg(page), m_pageNumEdge);
            lastPage = page;
        }
        const std::string numText = m_data->LineNumText(m_rowCursor);
        if (!numText.empty())
            w.PrintRight(Q(numText), m_lineNumEdge);
        PrintRowWithHits(m_rowCursor);
        w.NewLine();
        ++m_rowCursor;
    }
    if (w.LinesLeft() > 0) {
        w.SetFont(kArial, 14);
        w.SetBold(true);
        w.SetLineHeightFromFont();
        w.NewLine();
    }
    m_blockHeaded = true;
}

void TSearchPrint::PrintRowText(const std::string &text, size_t from, size_t to)
{
    if (from < to && from < text.size())
        Writer().Print(Q(text.substr(from, std::min(to, text.size()) - from)));
}

void TSearchPrint::PrintRowWithHits(int row)
{
    TPageWriter &w = Writer();
    const std::string &text = m_data->LineText(row);
    w.CursorX = m_textStart;
    // Hit positions and lengths count characters of the printed line; the
    // text is cut at the bytes they begin at.
    auto byteOf = [&text](size_t column) { return Utf8Offset(text, column - 1); };
    size_t pos = 1; // 1-based, as the hits' positions
    while (!m_stack.Empty() && m_stack.Top()->LineIndex == row) {
        const TSearchHit *hit = m_stack.Top();
        const size_t hitPos = static_cast<size_t>(std::max(1, hit->LinePos));
        // As long as the hit's word, in printed characters ("ﬁle" for file).
        const int length =
            hit->Word ? PrintedLength(text, static_cast<int>(hitPos), static_cast<int>(Utf8Length(hit->Word->Text)))
                      : 0;
        PrintRowText(text, byteOf(pos), byteOf(hitPos));
        const size_t from = byteOf(hitPos);
        const QString word = Q(text.substr(from, byteOf(hitPos + static_cast<size_t>(length)) - from));
        const double x = w.CursorX;
        w.FillRect(x - 0.02, w.LineTop - 0.02, x + w.TextWidth(word) + 0.02, w.Baseline() + 0.02, kSilver);
        w.Print(word);
        pos = std::max(pos, hitPos + static_cast<size_t>(length));
        // This hit goes even when it covers nothing (past the row's end), then those it overlaps.
        m_stack.Pop();
        while (!m_stack.Empty() && m_stack.Top()->LineIndex == row && static_cast<size_t>(m_stack.Top()->LinePos) < pos)
            m_stack.Pop();
    }
    PrintRowText(text, byteOf(pos), text.size());
}

void TSearchPrint::AfterPrint()
{
    m_stack.Clear();
    m_data->Clear();
}

} // namespace lintara
