#include "search/UnitCode_Search.h"

#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Proximity.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <map>

namespace lintara {

const char *const SWordNotInIndex =
    "The word \"%s\" is not in the index word list for this case.\n\nPlease remove this word from the search.  "
    "Valid words are displayed as you type in the edits.  Many common words, i.e. if, they, and the, are not "
    "included in the index word list.";

namespace {

// Every occurrence of a word reads its postings first and finds its line by
// row id; the join order is forced (CROSS JOIN) so that a transcript filter
// never makes the engine walk the lines of whole transcripts instead.
const char *const PostingsFrom =
    "FROM WordIndex B CROSS JOIN TranscriptLine A ON A.TranscriptLineID = B.TranscriptLineID";

std::string JoinIDs(const std::vector<int> &ids)
{
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            s += ",";
        s += std::to_string(ids[i]);
    }
    return s;
}

std::string JoinTexts(const std::vector<std::string> &texts, const char *sep)
{
    std::string s;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i)
            s += sep;
        s += texts[i];
    }
    return s;
}

// One indexed occurrence with its line address.
struct TPosting {
    int TranscriptID = 0;
    int WordPos = 0;
    int WordID = 0;
    int LineIndex = 0;
    int PageNum = 0;
    int LineNum = 0;
    int LinePos = 0;
};

bool PostingLess(const TPosting &a, const TPosting &b)
{
    return a.TranscriptID != b.TranscriptID ? a.TranscriptID < b.TranscriptID : a.WordPos < b.WordPos;
}

std::vector<TPosting> ReadPostings(TDatabase &db, int wordID, const std::string &filter)
{
    TStatement q(db, std::string("SELECT A.TranscriptID, B.WordPos, A.LineIndex, A.PageNum, A.LineNum, B.LinePos ") +
                         PostingsFrom + " WHERE B.WordID = :WordID" + filter);
    q.Bind("WordID", wordID);
    std::vector<TPosting> out;
    while (q.Step())
        out.push_back({q.Int(0), q.Int(1), wordID, q.Int(2), q.Int(3), q.Int(4), q.Int(5)});
    std::sort(out.begin(), out.end(), PostingLess);
    return out;
}

// Calls found(words) for every occurrence of the phrase, in transcript order.
// Only the postings of the phrase's words are read; they are merged here by
// transcript and word position, so a phrase runs across line and page breaks
// and across ignored words (which have no position).
void ForEachPhrase(TDatabase &db, const std::vector<int> &words, const std::string &filter,
                   const std::function<void(const std::vector<TPosting> &)> &found)
{
    std::vector<std::vector<TPosting>> lists;
    std::map<int, size_t> byWord; // a repeated word is read once
    for (int w : words) {
        auto it = byWord.find(w);
        if (it == byWord.end()) {
            it = byWord.emplace(w, lists.size()).first;
            lists.push_back(ReadPostings(db, w, filter));
            if (lists.back().empty())
                return;
        }
    }
    std::vector<TPosting> occurrence(words.size());
    for (const TPosting &first : lists[byWord[words[0]]]) {
        occurrence[0] = first;
        bool match = true;
        for (size_t j = 1; j < words.size() && match; ++j) {
            const auto &list = lists[byWord[words[j]]];
            TPosting key;
            key.TranscriptID = first.TranscriptID;
            key.WordPos = first.WordPos + static_cast<int>(j);
            auto it = std::lower_bound(list.begin(), list.end(), key, PostingLess);
            match = it != list.end() && it->TranscriptID == key.TranscriptID && it->WordPos == key.WordPos;
            if (match)
                occurrence[j] = *it;
        }
        if (match)
            found(occurrence);
    }
}

// Calls found(occurrence) for every occurrence of the group's words that has
// each other word of the group within distance positions, transcript by
// transcript, in position order.
void ForEachNear(TDatabase &db, const std::vector<int> &words, int distance, const std::string &filter,
                 const std::function<void(const TPosting &)> &found)
{
    std::vector<int> distinct;
    std::vector<int> counts;
    for (int w : words) {
        auto it = std::find(distinct.begin(), distinct.end(), w);
        if (it == distinct.end()) {
            distinct.push_back(w);
            counts.push_back(1);
        } else {
            ++counts[static_cast<size_t>(it - distinct.begin())];
        }
    }
    std::vector<std::vector<TPosting>> lists;
    for (int w : distinct) {
        lists.push_back(ReadPostings(db, w, filter));
        if (lists.back().empty())
            return;
    }
    // Transcript by transcript: each list's run of that transcript.
    std::vector<size_t> at(lists.size(), 0);
    std::vector<std::vector<int>> positions(lists.size());
    std::vector<const TPosting *> hits;
    for (;;) {
        int transcript = INT_MAX;
        for (size_t d = 0; d < lists.size(); ++d)
            if (at[d] < lists[d].size())
                transcript = std::min(transcript, lists[d][at[d]].TranscriptID);
        if (transcript == INT_MAX)
            break;
        std::vector<size_t> from(at);
        bool everyWord = true;
        for (size_t d = 0; d < lists.size(); ++d) {
            positions[d].clear();
            while (at[d] < lists[d].size() && lists[d][at[d]].TranscriptID == transcript)
                positions[d].push_back(lists[d][at[d]++].WordPos);
            everyWord = everyWord && !positions[d].empty();
        }
        if (!everyWord)
            continue;
        const auto qualifying = NearOccurrences(positions, counts, distance);
        hits.clear();
        for (size_t d = 0; d < lists.size(); ++d) {
            size_t k = from[d];
            for (int p : qualifying[d]) {
                while (lists[d][k].WordPos != p)
                    ++k;
                hits.push_back(&lists[d][k]);
            }
        }
        std::sort(hits.begin(), hits.end(),
                  [](const TPosting *a, const TPosting *b) { return a->WordPos < b->WordPos; });
        for (const TPosting *hit : hits)
            found(*hit);
    }
}

// Turns hit rows (k words each, grouped by transcript) into result entries.
class THitReader {
public:
    THitReader(TSearchTranscriptList &results, TTranscriptList &transcripts, TWordList &words)
        : m_results(results), m_transcripts(transcripts), m_words(words), m_hadEntries(results.Count() > 0)
    {}

    void Row(int transcriptID, const TPosting *words, size_t k)
    {
        if (transcriptID != m_lastTranscriptID || m_first) {
            m_first = false;
            m_lastTranscriptID = transcriptID;
            m_current = m_hadEntries ? m_results.FindTranscript(transcriptID) : nullptr;
            if (!m_current) {
                // Rows of a transcript the list does not know are skipped.
                if (const TDBItemData *t = m_transcripts.FindByID(transcriptID))
                    m_current = m_results.Add(std::make_unique<TSearchTranscript>(t));
            }
        }
        if (!m_current)
            return;
        TSearchHit *next = nullptr;
        for (size_t j = k; j-- > 0;) {
            TSearchHit *hit = m_current->NewHit();
            hit->Word = m_words.FindByID(words[j].WordID);
            hit->LineIndex = words[j].LineIndex;
            hit->PageNum = words[j].PageNum;
            hit->LineNum = words[j].LineNum;
            hit->LinePos = words[j].LinePos;
            hit->NextWord = next;
            next = hit;
        }
        m_current->AppendHit(next);
    }

private:
    TSearchTranscriptList &m_results;
    TTranscriptList &m_transcripts;
    TWordList &m_words;
    bool m_hadEntries;
    bool m_first = true;
    int m_lastTranscriptID = 0;
    TSearchTranscript *m_current = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------

TCustomIndexSearch::TCustomIndexSearch(TTranscriptList &transcriptList, TWordList &wordList)
    : m_connection(transcriptList.Connection()), m_transcriptList(transcriptList), m_wordList(wordList),
      m_transcriptListLink([this](void *) { Clear(); }), m_wordListLink([this](void *) { Clear(); })
{
    // Results point into both dictionaries: any change of either clears the search.
    transcriptList.Notifier().AddClient(m_transcriptListLink);
    wordList.Notifier().AddClient(m_wordListLink);
}

TCustomIndexSearch::~TCustomIndexSearch() = default;

void TCustomIndexSearch::ClearResults()
{
    m_description.clear();
}

void TCustomIndexSearch::Invalidate()
{
    if (m_state == TSearchState::ssDone) {
        m_state = TSearchState::ssIdle;
        ClearResults();
    }
}

void TCustomIndexSearch::Clear()
{
    SetState(TSearchState::ssIdle);
    ClearResults();
    if (m_criteria)
        *m_criteria = TSearchCriteria();
}

void TCustomIndexSearch::Search()
{
    m_state = TSearchState::ssSearching;
    try {
        ClearResults();
        try {
            Execute();
        } catch (const ENoHits &) {
            ClearResults();
        }
        m_state = TSearchState::ssDone;
    } catch (...) {
        EndSearching();
        throw;
    }
}

void TCustomIndexSearch::EndSearching()
{
    if (m_state == TSearchState::ssSearching)
        m_state = TSearchState::ssIdle;
}

void TCustomIndexSearch::SetState(TSearchState state)
{
    if (state == TSearchState::ssIdle && m_state == TSearchState::ssSearching)
        return;
    m_state = state;
}

void TCustomIndexSearch::SetCriteria(const std::vector<int> &allWords, const std::vector<int> &anyWords,
                                     const std::vector<int> &transcripts, const std::vector<int> &phraseWords,
                                     const std::vector<int> &notWords)
{
    m_criteria->AllWords = allWords;
    m_criteria->AnyWords = anyWords;
    m_criteria->Transcripts = transcripts;
    m_criteria->PhraseWords = phraseWords;
    m_criteria->NotWords = notWords;
    // Also when idle: a description built before would describe the old criteria.
    m_description.clear();
    Invalidate();
}

void TCustomIndexSearch::LoadCriteria(const TSearchCriteria &dialog)
{
    SetCriteria(dialog.AllWords, dialog.AnyWords, dialog.Transcripts, dialog.PhraseWords, dialog.NotWords);
    m_criteria->NearWords = dialog.NearWords;
    m_criteria->NearDistance = dialog.NearDistance;
}

std::string TCustomIndexSearch::GetDescription()
{
    if (!m_description.empty())
        return m_description;
    struct TGroup {
        std::string Text;
        size_t Count;
    };
    auto texts = [this](const std::vector<int> &ids) {
        std::vector<std::string> out;
        out.reserve(ids.size());
        for (int id : ids)
            out.push_back(m_wordList.TextOf(id));
        return out;
    };
    const TSearchCriteria &c = Criteria();
    std::vector<TGroup> groups;
    if (!c.AllWords.empty())
        groups.push_back({JoinTexts(texts(c.AllWords), " AND "), c.AllWords.size()});
    if (!c.PhraseWords.empty()) {
        std::string phrase = JoinTexts(texts(c.PhraseWords), " ");
        if (c.PhraseWords.size() > 1)
            phrase = "\"" + phrase + "\"";
        groups.push_back({phrase, c.PhraseWords.size()});
    }
    if (!c.AnyWords.empty())
        groups.push_back({JoinTexts(texts(c.AnyWords), " OR "), c.AnyWords.size()});
    if (!c.NearWords.empty())
        groups.push_back({DescribeNear(texts(c.NearWords), c.NearDistance), c.NearWords.size()});
    if (!c.NotWords.empty())
        groups.push_back({"NOT " + JoinTexts(texts(c.NotWords), " OR "), c.NotWords.size()});

    if (groups.empty())
        m_description = "(Empty)";
    else if (groups.size() == 1)
        m_description = groups[0].Text;
    else {
        std::vector<std::string> parts;
        parts.reserve(groups.size());
        for (const auto &g : groups)
            parts.push_back(g.Count > 1 ? "(" + g.Text + ")" : g.Text);
        m_description = JoinTexts(parts, " AND ");
    }
    return m_description;
}

std::string TCustomIndexSearch::TranscriptFilterSQL() const
{
    const TTranscriptCounts &t = GetTranscripts();
    const int n = m_transcriptList.Count();
    const int count = static_cast<int>(t.size());
    if (t.empty() || count >= n)
        return {};
    if (count == 1)
        return " AND A.TranscriptID = " + std::to_string(t[0].TranscriptID);
    std::vector<int> ids;
    if (count > n / 2) {
        for (int i = 0; i < n; ++i) {
            const int id = m_transcriptList.IDs(i);
            auto it = std::lower_bound(t.begin(), t.end(), id,
                                       [](const TTranscriptCount &a, int b) { return a.TranscriptID < b; });
            if (it == t.end() || it->TranscriptID != id)
                ids.push_back(id);
        }
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        if (ids.empty())
            return {}; // every known transcript is in play
        if (ids.size() == 1)
            return " AND A.TranscriptID <> " + std::to_string(ids[0]);
        return " AND A.TranscriptID NOT IN (" + JoinIDs(ids) + ")";
    }
    for (const auto &e : t)
        ids.push_back(e.TranscriptID);
    return " AND A.TranscriptID IN (" + JoinIDs(ids) + ")";
}

// ---------------------------------------------------------------------------

TIndexSearchPreview::TIndexSearchPreview(TTranscriptList &transcriptList, TWordList &wordList)
    : TCustomIndexSearch(transcriptList, wordList)
{
    SetCriteriaLists(&m_criteria);
}

void TIndexSearchPreview::ClearResults()
{
    TCustomIndexSearch::ClearResults();
    m_counts.clear();
}

std::vector<TSearchPreviewEntry> TIndexSearchPreview::RunPreview(const TSearchCriteria &dialog)
{
    LoadCriteria(dialog);
    Search();
    return Entries();
}

std::vector<TSearchPreviewEntry> TIndexSearchPreview::Entries() const
{
    std::vector<TSearchPreviewEntry> rows;
    for (const auto &c : m_counts)
        if (const TDBItemData *t = TranscriptList().FindByID(c.TranscriptID))
            rows.push_back({t->Text, c.HitCount, t->ID});
    std::sort(rows.begin(), rows.end(), [](const TSearchPreviewEntry &a, const TSearchPreviewEntry &b) {
        return CompareTextLocale(a.Name, b.Name) < 0;
    });
    return rows;
}

std::string TIndexSearchPreview::SingleWordCountSQL(int wordID) const
{
    return FormatStr("SELECT A.TranscriptID, Count(*) AS HitCount %s WHERE B.WordID = %d", PostingsFrom, wordID) +
           TranscriptFilterSQL() + " GROUP BY A.TranscriptID";
}

void TIndexSearchPreview::Execute()
{
    const TSearchCriteria &c = Criteria();
    m_counts.clear();
    for (int id : c.Transcripts) {
        auto it = std::lower_bound(m_counts.begin(), m_counts.end(), id,
                                   [](const TTranscriptCount &a, int b) { return a.TranscriptID < b; });
        if (it == m_counts.end() || it->TranscriptID != id)
            m_counts.insert(it, {id, 0});
    }

    if (!c.NotWords.empty()) {
        const std::string cond =
            c.NotWords.size() == 1 ? " = " + std::to_string(c.NotWords[0]) : " IN (" + JoinIDs(c.NotWords) + ")";
        Merge(std::string("SELECT TranscriptID, 0 AS HitCount FROM Transcript WHERE TranscriptID NOT IN "
                          "(SELECT DISTINCT A.TranscriptID ") +
              PostingsFrom + " WHERE B.WordID" + cond + ")");
    }

    if (c.PhraseWords.size() == 1)
        Merge(SingleWordCountSQL(c.PhraseWords[0]));
    else if (c.PhraseWords.size() > 1)
        CountPhrase();

    if (c.AllWords.size() == 1)
        Merge(SingleWordCountSQL(c.AllWords[0]));
    else if (c.AllWords.size() > 1) {
        // One counting subquery per word, joined on the transcript: each reads
        // only its word's postings; the count is the sum of the words' counts.
        std::string select = "SELECT W1.TranscriptID, W1.HitCount";
        std::string from = "(" + SingleWordCountSQL(c.AllWords[0]) + ") W1";
        for (size_t k = 1; k < c.AllWords.size(); ++k) {
            const std::string alias = "W" + std::to_string(k + 1);
            select += " + " + alias + ".HitCount";
            from += "\n    INNER JOIN (";
            from += SingleWordCountSQL(c.AllWords[k]);
            from.append(") ").append(alias).append(" ON ").append(alias).append(".TranscriptID = W1.TranscriptID");
        }
        Merge(select + "\nFROM " + from);
    }

    if (c.AnyWords.size() == 1)
        Merge(SingleWordCountSQL(c.AnyWords[0]));
    else if (c.AnyWords.size() > 1)
        Merge(std::string("SELECT A.TranscriptID, Count(*) AS HitCount ") + PostingsFrom + " WHERE B.WordID IN (" +
              JoinIDs(c.AnyWords) + ")" + TranscriptFilterSQL() + " GROUP BY A.TranscriptID");

    if (!c.NearWords.empty())
        CountNear();

    std::erase_if(m_counts, [](const TTranscriptCount &e) { return e.HitCount == 0; });
}

void TIndexSearchPreview::CountNear()
{
    std::map<int, int> counts;
    ForEachNear(Connection(), Criteria().NearWords, Criteria().NearDistance, TranscriptFilterSQL(),
                [&](const TPosting &hit) { ++counts[hit.TranscriptID]; });
    TTranscriptCounts rows;
    for (const auto &[id, n] : counts)
        rows.push_back({id, n});
    Merge(std::move(rows));
}

void TIndexSearchPreview::CountPhrase()
{
    std::map<int, int> counts;
    ForEachPhrase(Connection(), Criteria().PhraseWords, TranscriptFilterSQL(),
                  [&](const std::vector<TPosting> &words) { ++counts[words[0].TranscriptID]; });
    TTranscriptCounts rows;
    for (const auto &[id, n] : counts)
        rows.push_back({id, n});
    Merge(std::move(rows));
}

void TIndexSearchPreview::Merge(const std::string &sql)
{
    TStatement q(Connection(), sql);
    TTranscriptCounts rows;
    while (q.Step())
        rows.push_back({q.Int(0), q.Int(1)});
    Merge(std::move(rows));
}

void TIndexSearchPreview::Merge(TTranscriptCounts rows)
{
    auto less = [](const TTranscriptCount &a, const TTranscriptCount &b) { return a.TranscriptID < b.TranscriptID; };
    std::stable_sort(rows.begin(), rows.end(), less);
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const TTranscriptCount &a, const TTranscriptCount &b) {
                               return a.TranscriptID == b.TranscriptID;
                           }),
               rows.end());
    if (m_counts.empty())
        m_counts = std::move(rows);
    else {
        for (size_t i = m_counts.size(); i-- > 0;) {
            auto it = std::lower_bound(rows.begin(), rows.end(), m_counts[i], less);
            if (it != rows.end() && it->TranscriptID == m_counts[i].TranscriptID)
                m_counts[i].HitCount += it->HitCount;
            else
                m_counts.erase(m_counts.begin() + static_cast<long>(i));
        }
    }
    if (m_counts.empty())
        throw ENoHits();
}

// ---------------------------------------------------------------------------

TIndexSearch::TIndexSearch(TTranscriptList &transcriptList, TWordList &wordList)
    : TCustomIndexSearch(transcriptList, wordList),
      m_preview(std::make_unique<TIndexSearchPreview>(transcriptList, wordList)),
      m_wordListBoxLink([this](void *) { WordListBoxChanged(); })
{
    SetCriteriaLists(&m_preview->m_criteria);
}

TIndexSearch::~TIndexSearch() = default;

void TIndexSearch::ClearResults()
{
    TCustomIndexSearch::ClearResults();
    m_results.Clear();
}

void TIndexSearch::Invalidate()
{
    m_preview->Invalidate();
    TCustomIndexSearch::Invalidate();
}

void TIndexSearch::Clear()
{
    m_preview->Clear();
    TCustomIndexSearch::Clear();
    if (m_wordListBox)
        m_wordListBox->ClearActiveWordItem();
}

void TIndexSearch::Search()
{
    if (m_wordListBox)
        m_wordListBox->ClearActiveWordItem();
    m_results.BeginUpdate();
    try {
        TCustomIndexSearch::Search();
    } catch (...) {
        m_results.EndUpdate();
        throw;
    }
    m_results.EndUpdate();
}

void TIndexSearch::Execute()
{
    if (!m_preview->IsDone())
        m_preview->Search();
    if (m_preview->Counts().empty())
        throw ENoHits();

    const TSearchCriteria &c = Criteria();
    const std::string filter = TranscriptFilterSQL();
    if (!c.AllWords.empty() || !c.AnyWords.empty() || c.PhraseWords.size() == 1) {
        std::vector<int> words = c.AllWords;
        words.insert(words.end(), c.AnyWords.begin(), c.AnyWords.end());
        if (c.PhraseWords.size() == 1)
            words.push_back(c.PhraseWords[0]);
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        const std::string cond =
            words.size() == 1 ? "B.WordID = " + std::to_string(words[0]) : "B.WordID IN (" + JoinIDs(words) + ")";
        TStatement q(Connection(),
                     std::string("SELECT A.TranscriptID, B.WordID, A.LineIndex, A.PageNum, A.LineNum, B.LinePos\n") +
                         PostingsFrom + "\nWHERE " + cond + " " + filter + "\nORDER BY A.TranscriptID");
        THitReader reader(m_results, TranscriptList(), WordList());
        TPosting word;
        while (q.Step()) {
            word.WordID = q.Int(1);
            word.LineIndex = q.Int(2);
            word.PageNum = q.Int(3);
            word.LineNum = q.Int(4);
            word.LinePos = q.Int(5);
            reader.Row(q.Int(0), &word, 1);
        }
    }
    if (c.PhraseWords.size() > 1) {
        THitReader reader(m_results, TranscriptList(), WordList());
        ForEachPhrase(Connection(), c.PhraseWords, filter, [&](const std::vector<TPosting> &words) {
            reader.Row(words[0].TranscriptID, words.data(), words.size());
        });
    }
    if (!c.NearWords.empty()) {
        THitReader reader(m_results, TranscriptList(), WordList());
        ForEachNear(Connection(), c.NearWords, c.NearDistance, filter,
                    [&](const TPosting &hit) { reader.Row(hit.TranscriptID, &hit, 1); });
    }
    m_results.Finish();
}

bool TIndexSearch::NewSearch()
{
    return RunDialog(false);
}

bool TIndexSearch::EditSearch()
{
    return RunDialog(true);
}

bool TIndexSearch::RunDialog(bool edit)
{
    auto fresh = std::make_unique<TIndexSearchPreview>(TranscriptList(), WordList());
    TIndexSearchPreview *preview = fresh.get();
    TAdvancedSearchSetup setup;
    setup.OnCriteriaChanged = [preview] { preview->Invalidate(); };
    setup.OnPreview = [preview](const TSearchCriteria &criteria) { return preview->RunPreview(criteria); };
    setup.TranscriptList = &TranscriptList();
    setup.WordList = &WordList();
    TSearchCriteria criteria;
    if (edit)
        criteria = Criteria();
    if (!ShowAdvancedSearch(setup, criteria))
        return false;

    SetState(TSearchState::ssSearching);
    UI().ProcessMessages();
    TWaitCursor wait;
    try {
        // A preview the user already ran on these very criteria is reused.
        if (!preview->IsDone() || preview->Criteria() != criteria)
            preview->LoadCriteria(criteria);
        SetPreview(std::move(fresh));
        Search();
    } catch (...) {
        EndSearching();
        throw;
    }
    EndSearching();
    return true;
}

void TIndexSearch::SetPreview(std::unique_ptr<TIndexSearchPreview> preview)
{
    m_preview = std::move(preview);
    SetCriteriaLists(&m_preview->m_criteria);
    // Only the search itself: invalidating the new preview would throw away
    // a preview already run in the dialog.
    TCustomIndexSearch::Invalidate();
}

void TIndexSearch::SearchWord(const IWordSearchItem &item)
{
    SetState(TSearchState::ssSearching);
    m_results.BeginUpdate();
    try {
        Clear();
        if (const TDBItemData *word = item.WordData()) {
            m_preview->m_criteria.AllWords.push_back(word->ID);
            Invalidate();
        }
        for (int t = 0; t < item.TranscriptItemCount(); ++t) {
            auto entry = std::make_unique<TSearchTranscript>(item.TranscriptItemData(t));
            entry->HitCount = item.HitItemCount(t);
            for (int h = 0; h < entry->HitCount; ++h) {
                TSearchHit *hit = entry->NewHit();
                hit->Word = item.WordData();
                item.HitItem(t, h, hit->LineIndex, hit->PageNum, hit->LineNum, hit->LinePos);
                entry->AppendHit(hit);
            }
            m_results.Add(std::move(entry));
        }
    } catch (...) {
        SetState(TSearchState::ssDone);
        m_results.EndUpdate();
        throw;
    }
    SetState(TSearchState::ssDone);
    m_results.EndUpdate();
}

void TIndexSearch::SetWordListBox(IWordListBox *box)
{
    if (m_wordListBoxLink.Server())
        m_wordListBoxLink.Server()->RemoveClient(m_wordListBoxLink);
    m_wordListBox = box;
    if (box) {
        box->ActiveChanged().AddClient(m_wordListBoxLink);
        WordListBoxChanged();
    }
}

void TIndexSearch::WordListBoxChanged()
{
    if (m_wordListBox)
        if (const IWordSearchItem *item = m_wordListBox->ActiveWordItem())
            SearchWord(*item);
}

void RegisterSearchServices()
{
    TDataModule_Lintara::SetSearchServices({[](TTranscriptList &transcripts, TWordList &words) {
                                                return std::make_shared<TIndexSearch>(transcripts, words);
                                            },
                                            HitContextLines});
}

} // namespace lintara
