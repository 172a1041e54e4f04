// The words of stored lines as printed: every word, ignored ones too, cut as
// the index cuts them. An exact phrase and "within N words" are about what is
// printed, while the index holds positions of indexed words only; so the
// search takes its candidates from the index and reads here the lines around
// each of them, never a transcript whole.
#pragma once

#include "index/UnitCode_LineEdges.h"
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

// A word as the index holds it, measured once for SideBySide.
struct THeldWord {
    explicit THeldWord(std::string text);
    std::string Text;
    int Length = 0;  // in characters
    int MaySave = 0; // how many characters fewer it may print (ﬁ for fi, ﬃ for ffi, … for ...)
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

    // Whether nothing is printed between two words whose positions in the
    // index follow each other: word a (as the index holds it) at columnA of
    // lineA, word b at columnB of lineB. Answers from the columns alone where
    // there is no room for a word between them on one line, else from the
    // text of the lines when it is plain ASCII; false when it cannot tell
    // that cheaply (the caller then reads the words). loneAmpersandIgnored:
    // the ignore list holds "&", a word of one character.
    bool SideBySide(int transcriptID, long long lineA, int columnA, const THeldWord &a, long long lineB, int columnB,
                    const THeldWord &b, bool loneAmpersandIgnored);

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
    // The stored text of a line; empty for a line that does not exist.
    const std::string &Text(long long lineID);
    // Where the transcript's lines hold ignored words, when the index pass
    // noted it for its run of lines; else nullptr.
    const TLineEdges *EdgesOf(int transcriptID);

    TDatabase &m_db;
    TLineMap &m_map;
    std::unique_ptr<TStatement> m_text;
    std::unique_ptr<TStatement> m_next;
    std::unique_ptr<TStatement> m_previous;
    std::unordered_map<long long, std::string> m_texts;
    std::unique_ptr<TLineEdgesReader> m_edgesReader;
    std::unordered_map<int, std::unique_ptr<TLineEdges>> m_edges; // nullptr: none
    std::unordered_map<long long, std::vector<TParsedWord>> m_lines;
};

} // namespace lintara
