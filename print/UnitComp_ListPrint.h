// The two list-like reports: the transcripts of a case with their IDs, and the
// search report (blocks of lines around the hits, the hit words boxed in grey).
#pragma once

#include "print/UnitComp_BasePrintControl.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

class TTranscriptData;
class TSearchTranscriptList;
struct TSearchHit;

class TTranscriptListingPrint : public TBasePrintControl {
public:
    // transcripts: (name, TranscriptID) in list order.
    TTranscriptListingPrint(const std::string &caseName, std::vector<std::pair<std::string, int>> transcripts);

protected:
    void BeginReport() override;
    void PrintHeader() override;
    bool PrintPage(int pageNum) override;

private:
    QString m_caseName;
    std::vector<std::pair<std::string, int>> m_transcripts;
    size_t m_row = 0;
};

// The hits of the current block, smallest (row, position) on top.
class TSearchHitStack {
public:
    void Clear() { m_hits.clear(); }
    void Push(const TSearchHit *hit) { m_hits.push_back(hit); }
    void Order();
    bool Empty() const { return m_hits.empty(); }
    const TSearchHit *Top() const { return m_hits.back(); }
    void Pop() { m_hits.pop_back(); }

private:
    std::vector<const TSearchHit *> m_hits; // descending, so the top is the back
};

class TSearchPrint : public TBasePrintControl {
public:
    using TTranscriptLoader = std::function<bool(TTranscriptData &)>;
    // loader fills a transcript data whose TranscriptID is set (the data module's LoadTranscript).
    TSearchPrint(const std::string &caseName, const std::string &description, TSearchTranscriptList &hits,
                 TTranscriptLoader loader);
    ~TSearchPrint() override;

    // Every block placed in the last run: transcript index, first and last row.
    struct TBlock {
        int Transcript = 0, Start = 0, End = 0;
    };
    const std::vector<TBlock> &Blocks() const { return m_blocks; }

protected:
    void BeginReport() override;
    void PrintHeader() override;
    void PrintFooter() override;
    bool PrintPage(int pageNum) override;
    void AfterPrint() override;

private:
    void BuildBlock();
    void PrintBlock();
    void PrintRowWithHits(int row);
    void PrintRowText(const std::string &text, size_t from, size_t to);

    QString m_caseName, m_description;
    TSearchTranscriptList &m_hitList;
    TTranscriptLoader m_loader;
    int m_transcriptIndex = -1;
    std::unique_ptr<TTranscriptData> m_data;
    const TSearchHit *m_nextHit = nullptr;
    int m_blockStart = 0, m_blockEnd = -1, m_rowCursor = 0;
    TSearchHitStack m_stack;
    bool m_blockHeaded = false;
    double m_pageNumEdge = 0, m_lineNumEdge = 0, m_textStart = 0;
    std::vector<TBlock> m_blocks;
};

// The report footer shared by the highlight and the search reports: a line,
// the date and time at the left and "Page n of m" at the right.
void PrintDatedPageFooter(TPageWriter &w, const QString &dateTime);

} // namespace lintara
