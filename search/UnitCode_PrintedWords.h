// The words of stored lines as printed: every word, ignored ones too, cut as
// the index cuts them. An exact phrase and "within N words" are about what is
// printed, while the index holds positions of indexed words only; so the
// search takes its candidates from the index and reads here the lines around
// each of them, never a transcript whole.
#pragma once

#include "index/UnitCode_WordParser.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lintara {

class TDatabase;
class TLineMap;
class TStatement;

// Where a printed word stands: its line and 1-based column.
struct TPrintedWordAt {
    long long LineID = 0;
    int Column = 0;
};

class TPrintedLines {
public:
    TPrintedLines(TDatabase &db, TLineMap &map);
    ~TPrintedLines();
    TPrintedLines(const TPrintedLines &) = delete;
    TPrintedLines &operator=(const TPrintedLines &) = delete;

    // The words of a line (none for a line that does not exist). The
    // reference holds until Forget.
    const std::vector<TParsedWord> &Words(long long lineID);
    // The line after (step 1) or before (step -1) a line of the transcript;
    // 0 past either end.
    long long Neighbour(int transcriptID, long long lineID, int step);
    // Drops the lines read when they are many.
    void Forget();

    // Whether the printed words around the word at anchorColumn of anchorLine,
    // taken as the phrase's word anchor, are the phrase's words (each cut to
    // the index's length), across line and page breaks. Fills where each
    // word stands.
    bool MatchPhrase(int transcriptID, long long anchorLine, int anchorColumn, size_t anchor,
                     const std::vector<std::string> &phrase, std::vector<TPrintedWordAt> &at);

    // The printed word count, from the first word of the first spot's line, of
    // each spot (line, column) of a word; the spots come in reading order.
    std::vector<int> Ordinals(int transcriptID, const std::vector<TPrintedWordAt> &spots);

private:
    // The index of the word at a column of the line's words, else of the first past it.
    static int WordAt(const std::vector<TParsedWord> &words, int column);

    TDatabase &m_db;
    TLineMap &m_map;
    std::unique_ptr<TStatement> m_text;
    std::unique_ptr<TStatement> m_next;
    std::unique_ptr<TStatement> m_previous;
    std::unordered_map<long long, std::vector<TParsedWord>> m_lines;
};

} // namespace lintara
