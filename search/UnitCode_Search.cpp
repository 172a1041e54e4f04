#include "search/UnitCode_Search.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "search/UnitCode_PrintedWords.h"
#include "search/UnitCode_Proximity.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_LineMap.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <functional>
#include <map>
#include <set>

namespace lintara {

namespace {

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

bool PostingLess(const TPhrasePosting &a, const TPhrasePosting &b)
{
    return a.TranscriptID != b.TranscriptID ? a.TranscriptID < b.TranscriptID : a.WordPos < b.WordPos;
}

// The transcripts a stage reads: all of them, or a set.
class TInPlay {
public:
    TInPlay() = default;
    explicit TInPlay(std::vector<int> ids) : m_all(false), m_ids(std::move(ids))
    {
        std::sort(m_ids.begin(), m_ids.end());
        m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
    }
    explicit TInPlay(const TTranscriptCounts &counts) : m_all(counts.empty())
    {
        for (const auto &c : counts) {
            // Has() searches them: the counts ascend by transcript, once each.
            assert(m_ids.empty() || m_ids.back() < c.TranscriptID);
            m_ids.push_back(c.TranscriptID);
        }
    }
    bool All() const { return m_all; }
    bool Has(int id) const { return m_all || std::binary_search(m_ids.begin(), m_ids.end(), id); }
    const std::vector<int> &IDs() const { return m_ids; }

private:
    bool m_all = true;
    std::vector<int> m_ids;
};

// Calls row(transcriptID, lineID, wordPos, linePos) for every posting of a word
// in the transcripts in play. When each of those has a run of lines, only its
// key range is read; otherwise the word's postings are read whole and each
// one's transcript found from the line map (or, off the map, its line).
template <class F>
void ForEachPosting(TDatabase &db, TLineMap &map, int wordID, const TInPlay &inPlay, F &&row)
{
    if (!inPlay.All()) {
        std::vector<const TLineMap::TRun *> runs;
        for (int id : inPlay.IDs()) {
            const TLineMap::TRun *run = map.RunOfTranscript(id);
            if (!run) {
                runs.clear();
                break;
            }
            runs.push_back(run);
        }
        if (!runs.empty() || inPlay.IDs().empty()) {
            TStatement q(db, "SELECT TranscriptLineID, WordPos, LinePos FROM WordIndex "
                             "WHERE WordID = :WordID AND TranscriptLineID BETWEEN :First AND :Last");
            for (const TLineMap::TRun *run : runs) {
                q.Bind("WordID", wordID);
                q.Bind("First", run->FirstLineID);
                q.Bind("Last", run->FirstLineID + run->LineCount - 1);
                while (q.Step())
                    row(run->TranscriptID, q.Int64(0), q.Int(1), q.Int(2));
                q.Reset();
            }
            return;
        }
    }
    TStatement q(db, "SELECT TranscriptLineID, WordPos, LinePos FROM WordIndex WHERE WordID = :WordID");
    q.Bind("WordID", wordID);
    const TLineMap::TRun *run = nullptr;
    long long lastLine = -1;
    int transcriptID = 0;
    bool inScope = false;
    while (q.Step()) {
        const long long line = q.Int64(0);
        if (line != lastLine && (!run || line < run->FirstLineID || line >= run->FirstLineID + run->LineCount)) {
            const int before = transcriptID;
            run = map.RunOf(line);
            transcriptID = run ? run->TranscriptID : map.TranscriptOf(line);
            if (transcriptID != before)
                inScope = transcriptID != 0 && inPlay.Has(transcriptID);
        }
        lastLine = line;
        if (inScope)
            row(transcriptID, line, q.Int(1), q.Int(2));
    }
}

// Hit counts per transcript of a set of words (each counted once). The
// postings read go to kept, for the hit stage, unless a word's are there already.
TTranscriptCounts CountWords(TDatabase &db, TLineMap &map, std::vector<int> words, const TInPlay &inPlay,
                             std::map<int, std::vector<TWordPosting>> &kept)
{
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::map<int, int> counts;
    for (int w : words) {
        int last = 0;
        int *slot = nullptr;
        std::vector<TWordPosting> *keep = kept.count(w) ? nullptr : &kept[w];
        ForEachPosting(db, map, w, inPlay, [&](int transcriptID, long long line, int, int linePos) {
            if (!slot || transcriptID != last) {
                last = transcriptID;
                slot = &counts[transcriptID];
            }
            ++*slot;
            if (keep)
                keep->push_back({transcriptID, linePos, line});
        });
    }
    TTranscriptCounts rows;
    rows.reserve(counts.size());
    for (const auto &[id, n] : counts)
        rows.push_back({id, n});
    return rows;
}

// The transcripts in which any of the words occurs.
std::vector<int> TranscriptsHolding(TDatabase &db, TLineMap &map, const std::vector<int> &words, int transcriptCount)
{
    std::set<int> found;
    if (static_cast<int>(map.Runs().size()) == transcriptCount) {
        // Every line lies in a run: one probe per transcript and word.
        TStatement q(db, "SELECT 1 FROM WordIndex WHERE WordID = :WordID AND TranscriptLineID BETWEEN :First AND :Last "
                         "LIMIT 1");
        for (const TLineMap::TRun &run : map.Runs())
            for (int w : words) {
                q.Bind("WordID", w);
                q.Bind("First", run.FirstLineID);
                q.Bind("Last", run.FirstLineID + run.LineCount - 1);
                const bool hit = q.Step();
                q.Reset();
                if (hit) {
                    found.insert(run.TranscriptID);
                    break;
                }
            }
    } else {
        for (int w : words)
            ForEachPosting(db, map, w, TInPlay(),
                           [&](int transcriptID, long long, int, int) { found.insert(transcriptID); });
    }
    return {found.begin(), found.end()};
}

// The words with their numbers of postings, fewest first. Each is counted up to
// a bound that grows until one of them stays below it, so about as many
// postings are counted per word as the rarest one has; a number at the bound
// means "at least".
std::vector<std::pair<int, long long>> RarestFirst(TDatabase &db, const std::vector<int> &words)
{
    std::vector<std::pair<int, long long>> counted;
    for (int w : words)
        counted.emplace_back(w, 0);
    if (words.size() < 2)
        return counted;
    TStatement q(db, "SELECT Count(*) FROM (SELECT 1 FROM WordIndex WHERE WordID = :WordID LIMIT :Bound) Sample");
    for (long long bound = 4096;; bound *= 4) {
        bool below = false;
        for (auto &[w, n] : counted) {
            q.Bind("WordID", w);
            q.Bind("Bound", bound);
            n = q.Step() ? q.Int64(0) : 0;
            q.Reset();
            below = below || n < bound;
        }
        if (below || bound > (1LL << 40))
            break;
    }
    std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    return counted;
}

// Whether the word has at least this many postings (counting no further).
bool HasPostings(TDatabase &db, int wordID, long long count)
{
    TStatement q(db, "SELECT Count(*) FROM (SELECT 1 FROM WordIndex WHERE WordID = :WordID LIMIT :Bound) Sample");
    q.Bind("WordID", wordID);
    q.Bind("Bound", count);
    return q.Step() && q.Int64(0) >= count;
}

// Finds a word at one position of a transcript on the line map by a key seek
// from a line near it: positions grow with the lines of a transcript, so the
// first posting of the word at or past the position (or the last at or before
// it, looking back) is the one there if any is.
class TPositionSeek {
public:
    explicit TPositionSeek(TDatabase &db)
        : m_forward(db, "SELECT TranscriptLineID, WordPos, LinePos FROM WordIndex WHERE WordID = :WordID AND "
                        "TranscriptLineID BETWEEN :From AND :To AND WordPos >= :Pos "
                        "ORDER BY TranscriptLineID, WordPos LIMIT 1"),
          m_back(db, "SELECT TranscriptLineID, WordPos, LinePos FROM WordIndex WHERE WordID = :WordID AND "
                     "TranscriptLineID BETWEEN :From AND :To AND WordPos <= :Pos "
                     "ORDER BY TranscriptLineID DESC, WordPos DESC LIMIT 1")
    {}

    // The word at pos in the transcript of run, whose posting near is on line nearLine.
    bool Find(int wordID, const TLineMap::TRun &run, long long nearLine, int nearPos, int pos, TPhrasePosting &out)
    {
        const bool ahead = pos >= nearPos;
        TStatement &q = ahead ? m_forward : m_back;
        q.Bind("WordID", wordID);
        q.Bind("From", ahead ? nearLine : run.FirstLineID);
        q.Bind("To", ahead ? run.FirstLineID + run.LineCount - 1 : nearLine);
        q.Bind("Pos", pos);
        const bool found = q.Step() && q.Int(1) == pos;
        if (found)
            out = {run.TranscriptID, pos, wordID, q.Int64(0), q.Int(2)};
        q.Reset();
        return found;
    }

private:
    TStatement m_forward;
    TStatement m_back;
};

// Every occurrence of the phrase, words.size() postings each, in transcript
// order. The rarest word's postings are read first; every other word is read
// only in the transcripts that hold the words read before it, or, when it is
// far more frequent and those transcripts are on the line map, not read at
// all but sought at each place the phrase would have it. The positions are
// merged here by transcript and word position, so a phrase runs across line
// and page breaks; ignored words have no position, so these are candidates
// that FindExactPhrase holds against the printed words.
std::vector<TPhrasePosting> FindPhrase(TDatabase &db, TLineMap &map, const std::vector<int> &words,
                                       const TInPlay &inPlay)
{
    std::vector<int> distinct = words;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const std::vector<std::pair<int, long long>> ranked = RarestFirst(db, distinct);

    std::map<int, std::vector<TPhrasePosting>> lists;
    std::set<int> sought;
    TInPlay scope = inPlay;
    bool scopeMapped = false;
    for (const auto &ranking : ranked) {
        const int w = ranking.first; // a named copy: lambdas below capture it
        // A seek costs about as much as reading eight postings in a row.
        const long long places = lists.empty() ? 0 : static_cast<long long>(lists[ranked.front().first].size());
        if (scopeMapped && w != ranked.front().first && HasPostings(db, w, 8 * places + 1)) {
            sought.insert(w);
            continue;
        }
        std::vector<TPhrasePosting> &list = lists[w];
        ForEachPosting(db, map, w, scope, [&](int transcriptID, long long line, int wordPos, int linePos) {
            list.push_back({transcriptID, wordPos, w, line, linePos});
        });
        if (list.empty())
            return {};
        if (!std::is_sorted(list.begin(), list.end(), PostingLess))
            std::sort(list.begin(), list.end(), PostingLess);
        std::vector<int> holding;
        for (const TPhrasePosting &p : list)
            if (holding.empty() || holding.back() != p.TranscriptID)
                holding.push_back(p.TranscriptID);
        scopeMapped =
            std::all_of(holding.begin(), holding.end(), [&](int id) { return map.RunOfTranscript(id) != nullptr; });
        scope = TInPlay(std::move(holding));
    }

    // Each occurrence of the rarest word, at its first place in the phrase,
    // proposes where the phrase starts.
    const int rarest = ranked.front().first;
    const auto anchor = static_cast<int>(std::find(words.begin(), words.end(), rarest) - words.begin());
    TPositionSeek seek(db);
    std::vector<TPhrasePosting> out;
    std::vector<TPhrasePosting> occurrence(words.size());
    for (const TPhrasePosting &a : lists[rarest]) {
        bool match = a.WordPos >= anchor;
        const TLineMap::TRun *run = sought.empty() ? nullptr : map.RunOfTranscript(a.TranscriptID);
        for (size_t j = 0; j < words.size() && match; ++j) {
            const int pos = a.WordPos - anchor + static_cast<int>(j);
            if (sought.count(words[j])) {
                match = run && seek.Find(words[j], *run, a.LineID, a.WordPos, pos, occurrence[j]);
                continue;
            }
            const std::vector<TPhrasePosting> &list = lists[words[j]];
            TPhrasePosting key;
            key.TranscriptID = a.TranscriptID;
            key.WordPos = pos;
            auto it = std::lower_bound(list.begin(), list.end(), key, PostingLess);
            match = it != list.end() && it->TranscriptID == key.TranscriptID && it->WordPos == key.WordPos;
            if (match)
                occurrence[j] = *it;
        }
        if (match)
            out.insert(out.end(), occurrence.begin(), occurrence.end());
    }
    return out;
}

// Whether the ignore list holds "&", the one word that fits in two characters
// between two others.
bool LoneAmpersandIgnored(TDatabase &db)
{
    TStatement q(db, "SELECT 1 FROM IgnoreList WHERE WordText = '&'");
    return q.Step();
}

// The words of the exact phrase as printed: the criteria's, or those of its
// word IDs.
std::vector<std::string> PhraseTexts(const TSearchCriteria &c, TWordList &words)
{
    if (!c.PhraseTexts.empty())
        return c.PhraseTexts;
    std::vector<std::string> texts;
    texts.reserve(c.PhraseWords.size());
    for (int id : c.PhraseWords)
        texts.push_back(words.TextOf(id));
    return texts;
}

// A phrase of one word is that word: one more all-words word.
bool IsOneWord(const TSearchCriteria &c)
{
    return c.PhraseWords.size() == 1 && c.PhraseTexts.size() <= 1;
}

// Every occurrence of the phrase as printed, one posting per word (an ignored
// word's has WordID 0 and no position), in transcript order. The candidates
// come from the index: its indexed words at consecutive positions (FindPhrase),
// or each posting of its one indexed word. Each is then held against the
// printed words of its lines, so that an ignored word of the phrase stands
// where the phrase has it and no word stands where the phrase has none. Where
// every word of the phrase is indexed, the words are taken as side by side
// without reading them when their columns, or their lines' plain text, leave
// no room for a word between them.
std::vector<TPhrasePosting> FindExactPhrase(TDatabase &db, TLineMap &map, const std::vector<int> &ids,
                                            std::vector<std::string> &texts, TWordList &words, const TInPlay &inPlay,
                                            bool loneAmpersandIgnored)
{
    if (ids.empty())
        return {};
    // Where the indexed words stand in the phrase.
    std::vector<size_t> place;
    for (size_t j = 0; j < texts.size() && place.size() < ids.size(); ++j)
        if (texts[j] == words.TextOf(ids[place.size()]))
            place.push_back(j);
    if (place.size() != ids.size()) {
        // Texts that do not hold the words: the words alone are the phrase.
        texts.clear();
        place.clear();
        for (int id : ids) {
            place.push_back(texts.size());
            texts.push_back(words.TextOf(id));
        }
    }
    std::vector<TPhrasePosting> candidates;
    if (ids.size() > 1)
        candidates = FindPhrase(db, map, ids, inPlay);
    else {
        ForEachPosting(db, map, ids[0], inPlay, [&](int transcriptID, long long line, int wordPos, int linePos) {
            candidates.push_back({transcriptID, wordPos, ids[0], line, linePos});
        });
        if (!std::is_sorted(candidates.begin(), candidates.end(), PostingLess))
            std::sort(candidates.begin(), candidates.end(), PostingLess);
    }
    const size_t k = ids.size();
    const size_t n = texts.size();
    const std::vector<THeldWord> held(texts.begin(), texts.end());
    TPrintedLines lines(db, map);
    std::vector<TPrintedWordAt> at;
    std::vector<TPhrasePosting> out;
    for (size_t i = 0; i + k <= candidates.size(); i += k) {
        const TPhrasePosting *c = &candidates[i];
        bool sideBySide = n == k;
        for (size_t j = 0; j + 1 < k && sideBySide; ++j)
            sideBySide = lines.SideBySide(c->TranscriptID, c[j].LineID, c[j].LinePos, held[j], c[j + 1].LineID,
                                          c[j + 1].LinePos, held[j + 1], loneAmpersandIgnored);
        if (sideBySide) {
            out.insert(out.end(), c, c + k);
            continue;
        }
        const bool match = lines.MatchPhrase(c->TranscriptID, c->LineID, c->LinePos, place[0], texts, at);
        lines.Forget();
        if (!match)
            continue;
        size_t indexed = 0;
        for (size_t j = 0; j < n; ++j) {
            const bool isIndexed = indexed < k && place[indexed] == j;
            out.push_back({c->TranscriptID, isIndexed ? c[indexed].WordPos : -1, isIndexed ? ids[indexed] : 0,
                           at[j].LineID, at[j].Column});
            indexed += isIndexed;
        }
    }
    return out;
}

// One word of a hit with its line's address.
struct THitWord {
    int WordID = 0;
    int LineIndex = 0;
    int PageNum = 0;
    int LineNum = 0;
    int LinePos = 0;
    // The entry of a word the word list does not hold (WordID 0).
    const TDBItemData *Word = nullptr;
};

// The printed word positions of one transcript's postings (positions[d]: the
// index positions of word d's postings, which are lists[d] from from[d] on),
// counting every printed word. The index's positions count indexed words
// only, so printed words are never nearer than they: the postings are cut into
// clusters wherever two in a row lie further apart than the distance, and
// only the lines of a cluster in which the index finds words near each other
// are read. Clusters stay further apart than the distance.
std::vector<std::vector<int>> PrintedPositions(TPrintedLines &lines, int transcriptID,
                                               const std::vector<std::vector<TPhrasePosting>> &lists,
                                               const std::vector<THeldWord> &texts, const std::vector<size_t> &from,
                                               const std::vector<std::vector<int>> &positions,
                                               const std::vector<int> &counts, int distance, bool loneAmpersandIgnored)
{
    struct TRef {
        int Pos;
        size_t Word;
        size_t K;
    };
    std::vector<TRef> all;
    std::vector<std::vector<int>> printed(positions.size());
    for (size_t d = 0; d < positions.size(); ++d) {
        printed[d].resize(positions[d].size());
        for (size_t k = 0; k < positions[d].size(); ++k)
            all.push_back({positions[d][k], d, k});
    }
    std::sort(all.begin(), all.end(), [](const TRef &a, const TRef &b) { return a.Pos < b.Pos; });
    int base = 0;
    std::vector<std::vector<int>> cluster(positions.size());
    std::vector<TPrintedWordAt> spots;
    for (size_t i = 0; i < all.size();) {
        size_t end = i + 1;
        while (end < all.size() && all[end].Pos - all[end - 1].Pos <= distance)
            ++end;
        bool near = false;
        if (end - i > 1) {
            for (auto &c : cluster)
                c.clear();
            for (size_t r = i; r < end; ++r)
                cluster[all[r].Word].push_back(all[r].Pos);
            for (const auto &q : NearOccurrences(cluster, counts, distance))
                near = near || !q.empty();
        }
        // Words side by side in the index and in print need no counting.
        bool adjacent = near;
        for (size_t r = i + 1; r < end && adjacent; ++r) {
            const TPhrasePosting &p = lists[all[r - 1].Word][from[all[r - 1].Word] + all[r - 1].K];
            const TPhrasePosting &q = lists[all[r].Word][from[all[r].Word] + all[r].K];
            adjacent = all[r].Pos - all[r - 1].Pos == 1 &&
                       lines.SideBySide(transcriptID, p.LineID, p.LinePos, texts[all[r - 1].Word], q.LineID, q.LinePos,
                                        texts[all[r].Word], loneAmpersandIgnored);
        }
        if (near && !adjacent) {
            spots.clear();
            for (size_t r = i; r < end; ++r) {
                const TPhrasePosting &p = lists[all[r].Word][from[all[r].Word] + all[r].K];
                spots.push_back({p.LineID, p.LinePos});
            }
            const std::vector<int> ordinals = lines.Ordinals(transcriptID, spots);
            lines.Forget();
            for (size_t r = i; r < end; ++r)
                printed[all[r].Word][all[r].K] = base + ordinals[r - i];
            base += ordinals.back() + distance + 1;
        } else {
            // Nothing near in the index, so nothing near in print; or the words side by side
            // in both: the index's spacing will do.
            for (size_t r = i; r < end; ++r)
                printed[all[r].Word][all[r].K] = base + all[r].Pos - all[i].Pos;
            base += all[end - 1].Pos - all[i].Pos + distance + 1;
        }
        i = end;
    }
    return printed;
}

// Calls found(occurrence) for every occurrence of the group's words that has
// each other word of the group within distance printed words, transcript by
// transcript, in position order. The occurrences lie in lists, the postings
// read (by distinct word), which the caller may keep.
void ForEachNear(TDatabase &db, TLineMap &map, TWordList &wordList, const std::vector<int> &words, int distance,
                 const TInPlay &inPlay, std::vector<std::vector<TPhrasePosting>> &lists,
                 const std::function<void(const TPhrasePosting &)> &found)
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
    lists.clear();
    for (int w : distinct) {
        std::vector<TPhrasePosting> &list = lists.emplace_back();
        ForEachPosting(db, map, w, inPlay, [&](int transcriptID, long long line, int wordPos, int linePos) {
            list.push_back({transcriptID, wordPos, w, line, linePos});
        });
        if (list.empty())
            return;
        if (!std::is_sorted(list.begin(), list.end(), PostingLess))
            std::sort(list.begin(), list.end(), PostingLess);
    }
    TPrintedLines lines(db, map);
    std::vector<THeldWord> texts;
    for (int w : distinct)
        texts.emplace_back(wordList.TextOf(w));
    const bool loneAmpersandIgnored = LoneAmpersandIgnored(db);
    // Transcript by transcript: each list's run of that transcript.
    std::vector<size_t> at(lists.size(), 0);
    std::vector<std::vector<int>> positions(lists.size());
    std::vector<const TPhrasePosting *> hits;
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
        const auto printed =
            PrintedPositions(lines, transcript, lists, texts, from, positions, counts, distance, loneAmpersandIgnored);
        const auto qualifying = NearOccurrences(printed, counts, distance);
        hits.clear();
        for (size_t d = 0; d < lists.size(); ++d) {
            size_t k = 0;
            for (int p : qualifying[d]) {
                while (printed[d][k] != p)
                    ++k;
                hits.push_back(&lists[d][from[d] + k]);
            }
        }
        std::sort(hits.begin(), hits.end(),
                  [](const TPhrasePosting *a, const TPhrasePosting *b) { return a->WordPos < b->WordPos; });
        for (const TPhrasePosting *hit : hits)
            found(*hit);
    }
}

// Turns hit rows (k words each, grouped by transcript) into result entries.
class THitReader {
public:
    THitReader(TSearchTranscriptList &results, TTranscriptList &transcripts, TWordList &words)
        : m_results(results), m_transcripts(transcripts), m_words(words), m_hadEntries(results.Count() > 0)
    {}

    void Row(int transcriptID, const THitWord *words, size_t k)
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
            if (words[j].Word)
                hit->Word = words[j].Word;
            else {
                if (words[j].WordID != m_lastWordID || !m_lastWord) {
                    m_lastWordID = words[j].WordID;
                    m_lastWord = m_words.FindByID(m_lastWordID);
                }
                hit->Word = m_lastWord;
            }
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
    // A word's entry, looked up once per run of its hits rather than per hit.
    int m_lastWordID = 0;
    const TDBItemData *m_lastWord = nullptr;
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
    m_criteria->PhraseTexts.clear();
    m_criteria->NotWords = notWords;
    // Also when idle: a description built before would describe the old criteria.
    m_description.clear();
    Invalidate();
}

void TCustomIndexSearch::LoadCriteria(const TSearchCriteria &dialog)
{
    SetCriteria(dialog.AllWords, dialog.AnyWords, dialog.Transcripts, dialog.PhraseWords, dialog.NotWords);
    m_criteria->PhraseTexts = dialog.PhraseTexts;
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
        const std::vector<std::string> words = PhraseTexts(c, m_wordList);
        std::string phrase = JoinTexts(words, " ");
        if (words.size() > 1)
            phrase = "\"" + phrase + "\"";
        groups.push_back({phrase, words.size()});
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

TIndexSearchPreview::~TIndexSearchPreview() = default;

void TIndexSearchPreview::ClearResults()
{
    TCustomIndexSearch::ClearResults();
    m_map.reset();
    m_counts.clear();
    m_phrase.clear();
    m_phraseTexts.clear();
    m_near.clear();
    m_nearPostings.clear();
    m_postings.clear();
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

void TIndexSearchPreview::Execute()
{
    const TSearchCriteria &c = Criteria();
    m_counts.clear();
    m_phrase.clear();
    m_phraseTexts.clear();
    m_near.clear();
    m_nearPostings.clear();
    m_postings.clear();
    for (int id : c.Transcripts) {
        auto it = std::lower_bound(m_counts.begin(), m_counts.end(), id,
                                   [](const TTranscriptCount &a, int b) { return a.TranscriptID < b; });
        if (it == m_counts.end() || it->TranscriptID != id)
            m_counts.insert(it, {id, 0});
    }
    TDatabase &db = Connection();
    TReadTransaction read(db);
    m_map = std::make_unique<TLineMap>(db);
    TLineMap &map = *m_map;
    // Each criterion reads only the transcripts the ones before it kept.
    auto inPlay = [this] { return TInPlay(m_counts); };

    if (!c.NotWords.empty()) {
        std::vector<int> all;
        {
            TStatement q(db, "SELECT TranscriptID FROM Transcript");
            while (q.Step())
                all.push_back(q.Int(0));
        }
        const std::vector<int> holding = TranscriptsHolding(db, map, c.NotWords, static_cast<int>(all.size()));
        TTranscriptCounts rows;
        for (int id : all)
            if (!std::binary_search(holding.begin(), holding.end(), id))
                rows.push_back({id, 0});
        Merge(std::move(rows));
    }

    if (IsOneWord(c))
        Merge(CountWords(db, map, c.PhraseWords, inPlay(), m_postings));
    else if (!c.PhraseWords.empty() || !c.PhraseTexts.empty()) {
        m_phraseTexts = PhraseTexts(c, WordList());
        m_phrase =
            FindExactPhrase(db, map, c.PhraseWords, m_phraseTexts, WordList(), inPlay(), LoneAmpersandIgnored(db));
        TTranscriptCounts rows;
        for (size_t i = 0; i < m_phrase.size(); i += m_phraseTexts.size()) {
            if (rows.empty() || rows.back().TranscriptID != m_phrase[i].TranscriptID)
                rows.push_back({m_phrase[i].TranscriptID, 0});
            ++rows.back().HitCount;
        }
        Merge(std::move(rows));
    }

    // All words: a transcript must hold each, and counts the sum.
    for (int w : c.AllWords)
        Merge(CountWords(db, map, {w}, inPlay(), m_postings));

    if (!c.AnyWords.empty())
        Merge(CountWords(db, map, c.AnyWords, inPlay(), m_postings));

    if (!c.NearWords.empty()) {
        std::map<int, int> counts;
        ForEachNear(db, map, WordList(), c.NearWords, c.NearDistance, inPlay(), m_nearPostings,
                    [&](const TPhrasePosting &hit) {
                        ++counts[hit.TranscriptID];
                        m_near.push_back(&hit);
                    });
        TTranscriptCounts rows;
        for (const auto &[id, n] : counts)
            rows.push_back({id, n});
        Merge(std::move(rows));
    }

    std::erase_if(m_counts, [](const TTranscriptCount &e) { return e.HitCount == 0; });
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
      m_preview(std::make_unique<TIndexSearchPreview>(transcriptList, wordList))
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
}

void TIndexSearch::Search()
{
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
    const TInPlay inPlay(m_preview->Counts());
    TDatabase &db = Connection();
    TReadTransaction read(db);
    // The counting's map, which placed the postings kept: its runs need no second
    // read. The hit stage takes it; a search run again reads its own.
    std::unique_ptr<TLineMap> owned = std::move(m_preview->m_map);
    if (!owned)
        owned = std::make_unique<TLineMap>(db);
    TLineMap &map = *owned;
    map.ReadAddresses(inPlay.IDs());
    TLineAddress address;
    if (!c.AllWords.empty() || !c.AnyWords.empty() || IsOneWord(c)) {
        std::vector<int> words = c.AllWords;
        words.insert(words.end(), c.AnyWords.begin(), c.AnyWords.end());
        if (IsOneWord(c))
            words.push_back(c.PhraseWords[0]);
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        // Grouped by transcript here; the result list orders each one's hits.
        std::map<int, std::vector<THitWord>> byTranscript;
        for (int w : words) {
            int last = 0;
            bool inScope = false;
            std::vector<THitWord> *list = nullptr;
            auto add = [&](int transcriptID, long long line, int, int linePos) {
                if (!list || transcriptID != last) {
                    last = transcriptID;
                    inScope = inPlay.Has(transcriptID);
                    list = &byTranscript[transcriptID];
                }
                if (inScope && map.Locate(line, address))
                    list->push_back({w, address.LineIndex, address.PageNum, address.LineNum, linePos});
            };
            // The count stage's postings, else read anew.
            auto kept = m_preview->m_postings.find(w);
            if (kept != m_preview->m_postings.end()) {
                for (const TWordPosting &p : kept->second)
                    add(p.TranscriptID, p.LineID, 0, p.LinePos);
            } else
                ForEachPosting(db, map, w, inPlay, add);
        }
        std::erase_if(byTranscript, [](const auto &entry) { return entry.second.empty(); });
        THitReader reader(m_results, TranscriptList(), WordList());
        for (const auto &[transcriptID, hits] : byTranscript)
            for (const THitWord &hit : hits)
                reader.Row(transcriptID, &hit, 1);
    }
    if (!IsOneWord(c) && (!c.PhraseWords.empty() || !c.PhraseTexts.empty())) {
        // Made after the words' hits: a phrase joins the entries they made.
        THitReader reader(m_results, TranscriptList(), WordList());
        const std::vector<TPhrasePosting> &phrase = m_preview->m_phrase;
        // The words as the counting held them against the lines.
        const std::vector<std::string> &texts = m_preview->m_phraseTexts;
        const size_t k = texts.size();
        std::vector<THitWord> words(k);
        for (size_t i = 0; k > 0 && i + k <= phrase.size(); i += k) {
            if (!inPlay.Has(phrase[i].TranscriptID))
                continue;
            bool located = true;
            for (size_t j = 0; j < k && located; ++j) {
                located = map.Locate(phrase[i + j].LineID, address);
                words[j] = {phrase[i + j].WordID,  address.LineIndex,
                            address.PageNum,       address.LineNum,
                            phrase[i + j].LinePos, phrase[i + j].WordID ? nullptr : m_results.PrintedWord(texts[j])};
            }
            if (located)
                reader.Row(phrase[i].TranscriptID, words.data(), k);
        }
    }
    if (!c.NearWords.empty()) {
        // The count stage's occurrences: merging the postings again would cost as much as it did.
        THitReader reader(m_results, TranscriptList(), WordList());
        const TPhrasePosting *before = nullptr;
        bool inScope = false;
        for (const TPhrasePosting *hit : m_preview->m_near) {
            if (!before || hit->TranscriptID != before->TranscriptID)
                inScope = inPlay.Has(hit->TranscriptID);
            before = hit;
            if (!inScope || !map.Locate(hit->LineID, address))
                continue;
            const THitWord word{hit->WordID, address.LineIndex, address.PageNum, address.LineNum, hit->LinePos};
            reader.Row(hit->TranscriptID, &word, 1);
        }
    }
    m_results.Finish();
}

void TIndexSearch::SearchWith(std::unique_ptr<TIndexSearchPreview> preview, const TSearchCriteria &criteria)
{
    try {
        // A preview the user already ran on these very criteria is reused.
        if (!preview->IsDone() || preview->Criteria() != criteria)
            preview->LoadCriteria(criteria);
        SetPreview(std::move(preview));
        Search();
    } catch (...) {
        EndSearching();
        throw;
    }
    EndSearching();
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

void RegisterSearchServices()
{
    TDataModule_Lintara::SetSearchServices({[](TTranscriptList &transcripts, TWordList &words) {
                                                return std::make_shared<TIndexSearch>(transcripts, words);
                                            },
                                            HitContextLines});
}

} // namespace lintara
