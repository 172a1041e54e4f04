#include "index/UnitCode_OccurrenceRuns.h"

#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_FileUtils.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <utility>

namespace lintara {

namespace {

// A run is a series of words, each as its number and its count, then its
// occurrences as the line's distance from the previous one's (the first from
// 0), WordPos and LinePos: unsigned LEB128 numbers, five to six bytes an
// occurrence where the buffer holds sixteen.
void PutNumber(std::string &out, std::uint32_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

constexpr size_t kWriteBuffer = size_t{1} << 20;
constexpr size_t kReadBuffer = size_t{1} << 16;

bool Before(const TWordData &a, const TWordData &b)
{
    if (a.WordNo != b.WordNo)
        return a.WordNo < b.WordNo;
    if (a.TranscriptLineID != b.TranscriptLineID)
        return a.TranscriptLineID < b.TranscriptLineID;
    return a.WordPos < b.WordPos;
}

} // namespace

// One run read back in its order, a buffer at a time.
class TOccurrenceRuns::TReader {
public:
    TReader(const std::string &fileName, const TRun &run) : m_left(run.Bytes)
    {
        m_file = std::fopen(fileName.c_str(), "rb");
        if (!m_file || std::fseek(m_file, static_cast<long>(run.Offset), SEEK_SET) != 0)
            Failed(fileName);
        m_name = fileName;
    }
    ~TReader()
    {
        if (m_file)
            std::fclose(m_file);
    }
    TReader(const TReader &) = delete;
    TReader &operator=(const TReader &) = delete;

    // The next occurrence, its word numbered by wordOrder; false at the run's end.
    bool Advance(const std::vector<std::uint32_t> &wordOrder)
    {
        if (m_inWord == 0) {
            if (m_pos == m_end && m_left == 0)
                return false;
            const std::uint32_t wordNo = Number();
            if (wordNo >= wordOrder.size())
                Failed(m_name);
            m_current.WordNo = wordOrder[wordNo];
            m_inWord = Number();
            m_line = 0;
        }
        m_line += Number();
        m_current.TranscriptLineID = static_cast<std::int32_t>(m_line);
        m_current.WordPos = static_cast<std::int32_t>(Number());
        m_current.LinePos = Number();
        --m_inWord;
        return true;
    }
    const TWordData &Current() const { return m_current; }

private:
    [[noreturn]] static void Failed(const std::string &fileName)
    {
        throw EOSError("Cannot read the temporary file \"" + fileName + "\".");
    }
    unsigned char Byte()
    {
        if (m_pos == m_end) {
            const size_t want = static_cast<size_t>(std::min<long long>(m_left, kReadBuffer));
            if (want == 0 || std::fread(m_buffer, 1, want, m_file) != want)
                Failed(m_name);
            m_left -= static_cast<long long>(want);
            m_pos = m_buffer;
            m_end = m_buffer + want;
        }
        return *m_pos++;
    }
    std::uint32_t Number()
    {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const unsigned char b = Byte();
            value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
        Failed(m_name);
    }

    std::FILE *m_file = nullptr;
    std::string m_name;
    long long m_left;
    unsigned char m_buffer[kReadBuffer];
    unsigned char *m_pos = m_buffer;
    unsigned char *m_end = m_buffer;
    std::uint32_t m_inWord = 0;
    std::uint32_t m_line = 0;
    TWordData m_current;
};

TOccurrenceRuns::TOccurrenceRuns(std::string folder) : m_folder(std::move(folder)) {}

TOccurrenceRuns::~TOccurrenceRuns()
{
    Clear();
}

void TOccurrenceRuns::Fail() const
{
    if (m_fileName.empty())
        throw EOSError("Cannot make a temporary file in the folder \"" +
                       (m_folder.empty() ? GetTempFolder() : m_folder) + "\".");
    throw EOSError("Cannot write the temporary file \"" + m_fileName + "\".");
}

void TOccurrenceRuns::FlushOut()
{
    if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) != m_buffer.size())
        Fail();
    m_written += static_cast<long long>(m_buffer.size());
    m_buffer.clear();
}

void TOccurrenceRuns::Write(const std::vector<TWordData> &items, const std::vector<std::uint32_t> &order)
{
    if (!m_out) {
        m_fileName = GetTempFileIn(m_folder.empty() ? GetTempFolder() : m_folder, "lnx");
        if (m_fileName.empty())
            Fail();
        m_out = std::fopen(m_fileName.c_str(), "wb");
        if (!m_out)
            Fail();
    }
    m_buffer.reserve(kWriteBuffer + 64);
    const long long start = m_written;
    size_t i = 0;
    while (i < order.size()) {
        const std::uint32_t wordNo = items[order[i]].WordNo;
        size_t next = i + 1;
        while (next < order.size() && items[order[next]].WordNo == wordNo)
            ++next;
        PutNumber(m_buffer, wordNo);
        PutNumber(m_buffer, static_cast<std::uint32_t>(next - i));
        std::uint32_t line = 0;
        for (; i < next; ++i) {
            const TWordData &d = items[order[i]];
            // The lines are written as differences: a word's lines ascend.
            assert(static_cast<std::uint32_t>(d.TranscriptLineID) >= line);
            PutNumber(m_buffer, static_cast<std::uint32_t>(d.TranscriptLineID) - line);
            line = static_cast<std::uint32_t>(d.TranscriptLineID);
            PutNumber(m_buffer, static_cast<std::uint32_t>(d.WordPos));
            PutNumber(m_buffer, d.LinePos);
            if (m_buffer.size() >= kWriteBuffer)
                FlushOut();
        }
    }
    FlushOut();
    if (std::fflush(m_out) != 0)
        Fail();
    m_runs.push_back({start, m_written - start});
    m_occurrences += static_cast<long long>(order.size());
}

void TOccurrenceRuns::StartMerge(std::vector<std::uint32_t> wordOrder)
{
    m_wordOrder = std::move(wordOrder);
    Restart();
}

void TOccurrenceRuns::Restart()
{
    m_readers.clear();
    m_heap.clear();
    if (m_out) {
        std::fclose(m_out);
        m_out = nullptr;
    }
    for (const TRun &run : m_runs) {
        m_readers.push_back(std::make_unique<TReader>(m_fileName, run));
        if (m_readers.back()->Advance(m_wordOrder))
            m_heap.push_back(m_readers.back().get());
    }
    auto after = [](const TReader *a, const TReader *b) { return Before(b->Current(), a->Current()); };
    std::make_heap(m_heap.begin(), m_heap.end(), after);
}

bool TOccurrenceRuns::Next(TWordData &item)
{
    if (m_heap.empty())
        return false;
    auto after = [](const TReader *a, const TReader *b) { return Before(b->Current(), a->Current()); };
    std::pop_heap(m_heap.begin(), m_heap.end(), after);
    TReader *reader = m_heap.back();
    item = reader->Current();
    if (reader->Advance(m_wordOrder))
        std::push_heap(m_heap.begin(), m_heap.end(), after);
    else
        m_heap.pop_back();
    return true;
}

void TOccurrenceRuns::Clear()
{
    m_heap.clear();
    m_readers.clear();
    if (m_out) {
        std::fclose(m_out);
        m_out = nullptr;
    }
    if (!m_fileName.empty())
        std::remove(m_fileName.c_str());
    m_fileName.clear();
    m_runs.clear();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_written = 0;
    m_occurrences = 0;
}

} // namespace lintara
