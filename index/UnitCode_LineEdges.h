// Which lines hold words on the ignore list at their edges: before the line's
// first indexed word, and after its last. The index's positions skip ignored
// words; with these the search tells, without reading the lines, whether two
// words at consecutive positions on neighbouring lines are printed side by
// side. The index pass writes them for transcripts whose lines form one run
// on the line map (a line is its place in the run); a transcript without them
// has its lines read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lintara {

class TDatabase;
class TStatement;

inline constexpr std::uint8_t kIgnoredAtStart = 1;
inline constexpr std::uint8_t kIgnoredAtEnd = 2;

// The edges of one transcript's run of lines, as stored: two bits a line,
// four lines a byte, the first line in the low bits.
struct TLineEdges {
    long long FirstLineID = 0;
    long long LineCount = 0;
    std::vector<std::uint8_t> Packed;

    // Lines from firstLineID on, each its flags.
    static TLineEdges Pack(long long firstLineID, const std::vector<std::uint8_t> &flags);
    // The flags of a line of the run; a line outside it has both.
    std::uint8_t At(long long lineID) const
    {
        const long long i = lineID - FirstLineID;
        if (i < 0 || i >= LineCount)
            return kIgnoredAtStart | kIgnoredAtEnd;
        return (Packed[static_cast<size_t>(i / 4)] >> (2 * (i % 4))) & 3;
    }
};

// Stores them, replacing what the transcript had.
void WriteLineEdges(TDatabase &db, int transcriptID, const TLineEdges &edges);
// Reads transcripts' edges, the statement prepared once.
class TLineEdgesReader {
public:
    explicit TLineEdgesReader(TDatabase &db);
    ~TLineEdgesReader();
    TLineEdgesReader(const TLineEdgesReader &) = delete;
    TLineEdgesReader &operator=(const TLineEdgesReader &) = delete;
    // The transcript's edges when they were written for this very run; false otherwise.
    bool Read(int transcriptID, long long firstLineID, long long lineCount, TLineEdges &edges);

private:
    std::unique_ptr<TStatement> m_query;
};
// Forgets a transcript's, or (0) every transcript's.
void DeleteLineEdges(TDatabase &db, int transcriptID = 0);

} // namespace lintara
