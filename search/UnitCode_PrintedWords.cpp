#include "search/UnitCode_PrintedWords.h"

#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_TextCodec.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_LineMap.h"

#include <algorithm>

namespace lintara {

namespace {

// A printed word as the index would hold it.
bool SameWord(const std::string &printed, const std::string &indexed)
{
    if (printed.size() <= static_cast<size_t>(kMaxWordLength))
        return printed == indexed;
    return Utf8Mid(printed, 0, kMaxWordLength) == indexed;
}

} // namespace

TPrintedLines::TPrintedLines(TDatabase &db, TLineMap &map) : m_db(db), m_map(map) {}

TPrintedLines::~TPrintedLines() = default;

const std::vector<TParsedWord> &TPrintedLines::Words(long long lineID)
{
    auto it = m_lines.find(lineID);
    if (it != m_lines.end())
        return it->second;
    if (!m_text)
        m_text = std::make_unique<TStatement>(m_db, "SELECT LineText FROM TranscriptLine WHERE TranscriptLineID = ?");
    m_text->BindInt64(1, lineID);
    std::vector<TParsedWord> words;
    if (m_text->Step())
        words = ParseWords(m_text->TextView(0));
    m_text->Reset();
    return m_lines.emplace(lineID, std::move(words)).first->second;
}

long long TPrintedLines::Neighbour(int transcriptID, long long lineID, int step)
{
    if (const TLineMap::TRun *run = m_map.RunOfTranscript(transcriptID);
        run && lineID >= run->FirstLineID && lineID < run->FirstLineID + run->LineCount) {
        // A run holds the lines in line order, one id each.
        const long long next = lineID + step;
        return next >= run->FirstLineID && next < run->FirstLineID + run->LineCount ? next : 0;
    }
    std::unique_ptr<TStatement> &q = step > 0 ? m_next : m_previous;
    if (!q)
        q = std::make_unique<TStatement>(
            m_db, step > 0 ? "SELECT B.TranscriptLineID FROM TranscriptLine A, TranscriptLine B WHERE "
                             "A.TranscriptLineID = ?1 AND B.TranscriptID = A.TranscriptID AND B.LineIndex > "
                             "A.LineIndex ORDER BY B.LineIndex LIMIT 1"
                           : "SELECT B.TranscriptLineID FROM TranscriptLine A, TranscriptLine B WHERE "
                             "A.TranscriptLineID = ?1 AND B.TranscriptID = A.TranscriptID AND B.LineIndex < "
                             "A.LineIndex ORDER BY B.LineIndex DESC LIMIT 1");
    q->BindInt64(1, lineID);
    const long long found = q->Step() ? q->Int64(0) : 0;
    q->Reset();
    return found;
}

void TPrintedLines::Forget()
{
    if (m_lines.size() > 4096)
        m_lines.clear();
}

int TPrintedLines::WordAt(const std::vector<TParsedWord> &words, int column)
{
    const auto it =
        std::lower_bound(words.begin(), words.end(), column, [](const TParsedWord &w, int c) { return w.Column < c; });
    return static_cast<int>(it - words.begin());
}

bool TPrintedLines::MatchPhrase(int transcriptID, long long anchorLine, int anchorColumn, size_t anchor,
                                const std::vector<std::string> &phrase, std::vector<TPrintedWordAt> &at)
{
    at.resize(phrase.size());
    const std::vector<TParsedWord> *words = &Words(anchorLine);
    const int first = WordAt(*words, anchorColumn);
    if (first >= static_cast<int>(words->size()) || (*words)[static_cast<size_t>(first)].Column != anchorColumn)
        return false; // the line no longer holds the posting's word
    // Back from the anchor to the phrase's first word, then on to its last.
    long long line = anchorLine;
    int k = first;
    for (size_t j = anchor + 1; j-- > 0;) {
        while (k < 0) {
            if (!(line = Neighbour(transcriptID, line, -1)))
                return false;
            words = &Words(line);
            k = static_cast<int>(words->size()) - 1;
        }
        const TParsedWord &w = (*words)[static_cast<size_t>(k)];
        if (!SameWord(w.Text, phrase[j]))
            return false;
        at[j] = {line, w.Column};
        --k;
    }
    line = anchorLine;
    words = &Words(line);
    k = first;
    for (size_t j = anchor + 1; j < phrase.size(); ++j) {
        ++k;
        while (k >= static_cast<int>(words->size())) {
            if (!(line = Neighbour(transcriptID, line, 1)))
                return false;
            words = &Words(line);
            k = 0;
        }
        const TParsedWord &w = (*words)[static_cast<size_t>(k)];
        if (!SameWord(w.Text, phrase[j]))
            return false;
        at[j] = {line, w.Column};
    }
    return true;
}

std::vector<int> TPrintedLines::Ordinals(int transcriptID, const std::vector<TPrintedWordAt> &spots)
{
    std::vector<int> out;
    out.reserve(spots.size());
    if (spots.empty())
        return out;
    long long line = spots.front().LineID;
    int before = 0; // printed words on the lines before this one
    for (const TPrintedWordAt &spot : spots) {
        while (line != spot.LineID && line != 0) {
            before += static_cast<int>(Words(line).size());
            line = Neighbour(transcriptID, line, 1);
        }
        if (line == 0) {
            // Not in reading order after all: the rest count as far apart.
            while (out.size() < spots.size())
                out.push_back((out.empty() ? 0 : out.back()) + 1000000);
            return out;
        }
        out.push_back(before + WordAt(Words(line), spot.Column));
    }
    return out;
}

} // namespace lintara
