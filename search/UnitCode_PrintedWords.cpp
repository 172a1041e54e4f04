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

const std::string &TPrintedLines::Text(long long lineID)
{
    auto it = m_texts.find(lineID);
    if (it != m_texts.end())
        return it->second;
    if (!m_text)
        m_text = std::make_unique<TStatement>(m_db, "SELECT LineText FROM TranscriptLine WHERE TranscriptLineID = ?");
    m_text->BindInt64(1, lineID);
    std::string text;
    if (m_text->Step())
        text = m_text->TextView(0);
    m_text->Reset();
    return m_texts.emplace(lineID, std::move(text)).first->second;
}

const std::vector<TParsedWord> &TPrintedLines::Words(long long lineID)
{
    auto it = m_lines.find(lineID);
    if (it != m_lines.end())
        return it->second;
    return m_lines.emplace(lineID, ParseWords(Text(lineID))).first->second;
}

const TLineEdges *TPrintedLines::EdgesOf(int transcriptID)
{
    auto it = m_edges.find(transcriptID);
    if (it == m_edges.end()) {
        std::unique_ptr<TLineEdges> edges;
        if (const TLineMap::TRun *run = m_map.RunOfTranscript(transcriptID)) {
            edges = std::make_unique<TLineEdges>();
            if (!m_edgesReader)
                m_edgesReader = std::make_unique<TLineEdgesReader>(m_db);
            if (!m_edgesReader->Read(transcriptID, run->FirstLineID, run->LineCount, *edges))
                edges.reset();
        }
        it = m_edges.emplace(transcriptID, std::move(edges)).first;
    }
    return it->second.get();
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
    if (m_texts.size() > 4096) {
        m_texts.clear();
        m_lines.clear();
    }
}

namespace {} // namespace

THeldWord::THeldWord(std::string text) : Text(std::move(text)), Length(static_cast<int>(Utf8Length(Text)))
{
    // A ligature or an ellipsis prints one character for two or three: the
    // most those the word may come from save, laid end to end.
    std::vector<int> best(Text.size() + 1, 0);
    for (size_t i = Text.size(); i-- > 0;) {
        best[i] = best[i + 1];
        for (const auto &[folded, saves] : {std::pair<const char *, int>{"ffi", 2},
                                            {"ffl", 2},
                                            {"...", 2},
                                            {"ff", 1},
                                            {"fi", 1},
                                            {"fl", 1},
                                            {"st", 1}}) {
            const size_t n = std::char_traits<char>::length(folded);
            if (Text.compare(i, n, folded) == 0)
                best[i] = std::max(best[i], saves + best[i + n]);
        }
    }
    MaySave = best[0];
}

namespace {

// No ASCII character of a word's start in the text (already known as ASCII).
bool NoWordStarts(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return IsStartChar(static_cast<unsigned char>(c)); });
}

} // namespace

bool TPrintedLines::SideBySide(int transcriptID, long long lineA, int columnA, const THeldWord &a, long long lineB,
                               int columnB, const THeldWord &b, bool loneAmpersandIgnored)
{
    // A word between them takes a character of its own and, before b, one
    // that ends it, and (unless it begins with "&", which no word continues)
    // one that ends a. So two characters between a and b hold no word but a
    // lone "&", one holds none; b beginning with "&" could end the word itself.
    const int length = a.Length;
    if (b.Text.empty() || b.Text[0] == '&' || length >= kMaxWordLength)
        return false; // a cut word may print longer than it is held
    if (lineA == lineB) {
        const int between = columnB - columnA - length + a.MaySave;
        if (between <= (loneAmpersandIgnored ? 1 : 2))
            return true;
        const std::string &text = Text(lineA);
        if (!IsAscii(text) || static_cast<size_t>(columnB - 1) > text.size())
            return false;
        // Plain text prints a word as long as it reads.
        return NoWordStarts(std::string_view(text).substr(static_cast<size_t>(columnA - 1 + length),
                                                          static_cast<size_t>(columnB - columnA - length)));
    }
    if (const TLineEdges *edges = EdgesOf(transcriptID)) {
        // No ignored word after a on its line, none before b on its line, and
        // the lines between (which hold no indexed word) empty.
        if (lineB <= lineA || lineB - lineA > 64 || (edges->At(lineA) & kIgnoredAtEnd) ||
            (edges->At(lineB) & kIgnoredAtStart))
            return false;
        for (long long line = lineA + 1; line < lineB; ++line)
            if (edges->At(line))
                return false;
        return true;
    }
    if (Neighbour(transcriptID, lineA, 1) != lineB)
        return false;
    const std::string &end = Text(lineA);
    if (!IsAscii(end) || static_cast<size_t>(columnA - 1 + length) > end.size() ||
        !NoWordStarts(std::string_view(end).substr(static_cast<size_t>(columnA - 1 + length))))
        return false;
    // One character before b holds no word.
    if (columnB <= 2)
        return true;
    const std::string &start = Text(lineB);
    return IsAscii(start) && static_cast<size_t>(columnB - 1) <= start.size() &&
           NoWordStarts(std::string_view(start).substr(0, static_cast<size_t>(columnB - 1)));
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
