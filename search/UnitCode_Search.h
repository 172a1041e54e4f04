// The index search engine. A search is a set of criteria over word IDs of the
// case's word list; it runs in two stages: the preview counts the hits per
// transcript (each criterion reads its words' postings only in the transcripts
// the ones before it kept), then the hit stage reads the positions of the hits
// of the transcripts the preview kept into the result list. A posting's
// transcript and line come from the line map (store/UnitCode_LineMap), not
// from a look-up of its line row.
#pragma once

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_SearchDialogs.h"
#include "search/UnitCode_SearchResults.h"
#include "search/UnitCode_SearchWords.h"
#include "store/UnitCode_NotifyLink.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

class TDatabase;
class TLineMap;
class TTranscriptList;
class TWordList;

enum class TSearchState { ssIdle, ssSearching, ssDone };

// The search has no hits: caught by Search, never shown as an error.
class ENoHits : public EAbort {
public:
    const char *what() const noexcept override { return "No Hits"; }
    const char *ClassName() const override { return "ENoHits"; }
};

// A transcript kept by the preview with its hit count.
struct TTranscriptCount {
    int TranscriptID = 0;
    int HitCount = 0;
};
// Kept in ascending transcript ID, no duplicates.
using TTranscriptCounts = std::vector<TTranscriptCount>;

// One word of a phrase occurrence as the counting stage found it; the hit
// stage reads its line's address. A word of the phrase that is not indexed
// has WordID 0 and WordPos -1.
struct TPhrasePosting {
    int TranscriptID = 0;
    int WordPos = 0;
    int WordID = 0;
    long long LineID = 0;
    int LinePos = 0;
};

// A posting of a word as the counting stage read it, kept for the hit stage.
struct TWordPosting {
    int TranscriptID = 0;
    int LinePos = 0;
    long long LineID = 0;
};

class TCustomIndexSearch {
public:
    TCustomIndexSearch(TTranscriptList &transcriptList, TWordList &wordList);
    virtual ~TCustomIndexSearch();
    TCustomIndexSearch(const TCustomIndexSearch &) = delete;
    TCustomIndexSearch &operator=(const TCustomIndexSearch &) = delete;

    // Forgets the results and the description.
    virtual void ClearResults();
    // The transcripts in play, which restrict the SQL.
    virtual const TTranscriptCounts &GetTranscripts() const = 0;
    // A finished search goes back to idle with no results.
    virtual void Invalidate();
    // Idle with no criteria and no results (a running search stays searching).
    virtual void Clear();
    virtual void Search();

    // Each list replaces the content of its criterion.
    void SetCriteria(const std::vector<int> &allWords, const std::vector<int> &anyWords,
                     const std::vector<int> &transcripts, const std::vector<int> &phraseWords,
                     const std::vector<int> &notWords);
    void LoadCriteria(const TSearchCriteria &dialog);
    const TSearchCriteria &Criteria() const { return *m_criteria; }
    const std::vector<int> &AllWords() const { return Criteria().AllWords; }
    const std::vector<int> &AnyWords() const { return Criteria().AnyWords; }
    const std::vector<int> &NotWords() const { return Criteria().NotWords; }
    const std::vector<int> &PhraseWords() const { return Criteria().PhraseWords; }
    const std::vector<int> &Transcripts() const { return Criteria().Transcripts; }

    std::string GetDescription();
    bool IsDone() const { return m_state == TSearchState::ssDone; }
    TSearchState State() const { return m_state; }
    // Going idle is refused while a search runs.
    void SetState(TSearchState state);

    // The clause that restricts a query to the transcripts in play: none, an
    // equality, IN, or NOT IN the others when more than half are in play.
    std::string TranscriptFilterSQL() const;

    TDatabase &Connection() const { return m_connection; }
    TTranscriptList &TranscriptList() const { return m_transcriptList; }
    TWordList &WordList() const { return m_wordList; }

protected:
    virtual void Execute() = 0;
    // Where the five criteria lists live: a preview owns its lists, a search
    // uses those of its current preview.
    void SetCriteriaLists(TSearchCriteria *criteria) { m_criteria = criteria; }
    // Leaves the searching state when a search did not finish.
    void EndSearching();

private:
    TDatabase &m_connection;
    TTranscriptList &m_transcriptList;
    TWordList &m_wordList;
    TSearchCriteria *m_criteria = nullptr;
    std::string m_description;
    TSearchState m_state = TSearchState::ssIdle;
    TNotifyLinkClient m_transcriptListLink;
    TNotifyLinkClient m_wordListLink;
};

// The counting stage: which transcripts qualify, with their hit counts.
class TIndexSearchPreview : public TCustomIndexSearch {
public:
    TIndexSearchPreview(TTranscriptList &transcriptList, TWordList &wordList);
    ~TIndexSearchPreview() override;

    void ClearResults() override;
    const TTranscriptCounts &GetTranscripts() const override { return m_counts; }
    const TTranscriptCounts &Counts() const { return m_counts; }

    // Loads the dialog's criteria, searches, and returns one row per known
    // transcript in Counts, in name order.
    std::vector<TSearchPreviewEntry> RunPreview(const TSearchCriteria &dialog);
    // The rows of the last preview: known transcripts of Counts in name order.
    std::vector<TSearchPreviewEntry> Entries() const;

protected:
    void Execute() override;

private:
    friend class TIndexSearch;
    // Intersects the rows of a criterion with Counts, adding the counts.
    void Merge(TTranscriptCounts rows);

    TSearchCriteria m_criteria;
    TTranscriptCounts m_counts;
    // The phrase's occurrences (as many postings each as the phrase has
    // words, ignored ones too), kept for the hit stage so that it reads no
    // posting again.
    std::vector<TPhrasePosting> m_phrase;
    std::vector<std::string> m_phraseTexts; // the phrase's words, as held against the lines
    // The postings the within search read, by word, and its qualifying
    // occurrences pointing into them, likewise.
    std::vector<std::vector<TPhrasePosting>> m_nearPostings;
    std::vector<const TPhrasePosting *> m_near;
    // The words' postings the counting read, by word.
    std::map<int, std::vector<TWordPosting>> m_postings;
    // The line map the counting read, whose runs place those postings; the
    // hit stage takes it.
    std::unique_ptr<TLineMap> m_map;
};

// A word of the word-search pane with its transcripts and hits, as the pane
// loaded them (its word item).
class IWordSearchItem {
public:
    virtual ~IWordSearchItem() = default;
    virtual const TDBItemData *WordData() const = 0;
    virtual int TranscriptItemCount() const = 0;
    virtual const TDBItemData *TranscriptItemData(int index) const = 0;
    virtual int HitItemCount(int transcriptIndex) const = 0;
    // Line index, page number, line number and position in line of one hit.
    virtual void HitItem(int transcriptIndex, int hitIndex, int &lineIndex, int &pageNum, int &lineNum,
                         int &linePos) const = 0;
};

// The search of the open case: a preview, and the hits it read.
class TIndexSearch : public TCustomIndexSearch {
public:
    TIndexSearch(TTranscriptList &transcriptList, TWordList &wordList);
    ~TIndexSearch() override;

    void ClearResults() override;
    const TTranscriptCounts &GetTranscripts() const override { return m_preview->Counts(); }
    void Invalidate() override;
    void Clear() override;
    void Search() override;

    // Searches the criteria with the preview the advanced search dialog ran
    // them on (kept when it counted these very criteria) as the new preview.
    void SearchWith(std::unique_ptr<TIndexSearchPreview> preview, const TSearchCriteria &criteria);
    // Makes the results from a word item of the word-search pane (no SQL).
    void SearchWord(const IWordSearchItem &item);

    bool IsEmpty() const { return m_results.Count() == 0; }
    TSearchTranscriptList &Results() { return m_results; }
    TIndexSearchPreview &Preview() { return *m_preview; }

protected:
    void Execute() override;

private:
    void SetPreview(std::unique_ptr<TIndexSearchPreview> preview);

    TSearchTranscriptList m_results;
    std::unique_ptr<TIndexSearchPreview> m_preview;
};

// Gives the data module its search and the hit hints' context lines. Called
// once at start-up.
void RegisterSearchServices();

} // namespace lintara
