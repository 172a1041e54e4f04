#include "index/UnitCode_LineEdges.h"

#include "store/UnitCode_Database.h"

#include <sqlite3.h>

namespace lintara {

TLineEdges TLineEdges::Pack(long long firstLineID, const std::vector<std::uint8_t> &flags)
{
    TLineEdges edges;
    edges.FirstLineID = firstLineID;
    edges.LineCount = static_cast<long long>(flags.size());
    edges.Packed.assign((flags.size() + 3) / 4, 0);
    for (size_t i = 0; i < flags.size(); ++i)
        edges.Packed[i / 4] = static_cast<std::uint8_t>(edges.Packed[i / 4] | ((flags[i] & 3) << (2 * (i % 4))));
    return edges;
}

void WriteLineEdges(TDatabase &db, int transcriptID, const TLineEdges &edges)
{
    TStatement ins(db, "INSERT OR REPLACE INTO TranscriptLineEdges (TranscriptID, FirstLineID, LineCount, Edges) "
                       "VALUES (?, ?, ?, ?)");
    ins.BindInt64(1, transcriptID);
    ins.BindInt64(2, edges.FirstLineID);
    ins.BindInt64(3, edges.LineCount);
    sqlite3_bind_blob(ins.Handle(), 4, edges.Packed.data(), static_cast<int>(edges.Packed.size()), SQLITE_TRANSIENT);
    ins.Execute();
}

TLineEdgesReader::TLineEdgesReader(TDatabase &db)
    : m_query(std::make_unique<TStatement>(
          db, "SELECT FirstLineID, LineCount, Edges FROM TranscriptLineEdges WHERE TranscriptID = ?"))
{}

TLineEdgesReader::~TLineEdgesReader() = default;

bool TLineEdgesReader::Read(int transcriptID, long long firstLineID, long long lineCount, TLineEdges &edges)
{
    TStatement &q = *m_query;
    q.BindInt64(1, transcriptID);
    bool found = q.Step() && q.Int64(0) == firstLineID && q.Int64(1) == lineCount;
    const auto *packed = found ? static_cast<const unsigned char *>(sqlite3_column_blob(q.Handle(), 2)) : nullptr;
    found = packed && sqlite3_column_bytes(q.Handle(), 2) == (lineCount + 3) / 4;
    if (found) {
        edges.FirstLineID = firstLineID;
        edges.LineCount = lineCount;
        edges.Packed.assign(packed, packed + (lineCount + 3) / 4);
    }
    q.Reset();
    return found;
}

void DeleteLineEdges(TDatabase &db, int transcriptID)
{
    if (transcriptID == 0) {
        db.Execute("DELETE FROM TranscriptLineEdges");
        return;
    }
    TStatement del(db, "DELETE FROM TranscriptLineEdges WHERE TranscriptID = :TranscriptID");
    del.Bind("TranscriptID", transcriptID);
    del.Execute();
}

} // namespace lintara
