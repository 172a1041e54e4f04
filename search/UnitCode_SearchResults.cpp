#include "search/UnitCode_SearchResults.h"

#include "platform/UnitCode_StringUtils.h"
#include "store/UnitCode_Database.h"

#include <algorithm>

namespace lintara {

TSearchHit *TSearchTranscript::NewHit()
{
    TSearchHit &hit = m_records.emplace_back();
    hit.Entry = this;
    return &hit;
}

void TSearchTranscript::AppendHit(TSearchHit *hit)
{
    hit->NextHit = nullptr;
    if (m_lastHit)
        m_lastHit->NextHit = hit;
    else
        FirstHit = hit;
    m_lastHit = hit;
}

TSearchTranscriptList::TSearchTranscriptList() : m_onChanged(this), m_onChanging(this) {}

TSearchTranscriptList::~TSearchTranscriptList() = default;

TSearchTranscript *TSearchTranscriptList::Add(std::unique_ptr<TSearchTranscript> entry)
{
    if (m_updateCount == 0)
        m_onChanging.Notify();
    m_items.push_back(std::move(entry));
    if (m_updateCount == 0)
        m_onChanged.Notify();
    return m_items.back().get();
}

void TSearchTranscriptList::BeginUpdate()
{
    if (m_updateCount == 0)
        m_onChanging.Notify();
    ++m_updateCount;
}

void TSearchTranscriptList::EndUpdate()
{
    if (m_updateCount <= 0)
        return; // unbalanced: nothing to end
    if (--m_updateCount == 0)
        m_onChanged.Notify();
}

void TSearchTranscriptList::Clear()
{
    if (m_items.empty())
        return;
    BeginUpdate();
    m_items.clear();
    m_printedWords.clear();
    EndUpdate();
}

const TDBItemData *TSearchTranscriptList::PrintedWord(const std::string &text)
{
    for (const TDBItemData &w : m_printedWords)
        if (w.Text == text)
            return &w;
    return &m_printedWords.emplace_back(TDBItemData{0, text});
}

TSearchTranscript *TSearchTranscriptList::FindTranscript(int transcriptID) const
{
    for (const auto &item : m_items)
        if (item->Transcript && item->Transcript->ID == transcriptID)
            return item.get();
    return nullptr;
}

void TSearchTranscriptList::Finish()
{
    std::sort(m_items.begin(), m_items.end(), [](const auto &a, const auto &b) {
        return CompareTextAscii(a->Transcript->Text, b->Transcript->Text) < 0;
    });
    std::vector<TSearchHit *> hits;
    for (auto &entry : m_items) {
        hits.clear();
        for (TSearchHit *h = entry->FirstHit; h; h = h->NextHit)
            hits.push_back(h);
        entry->HitCount = static_cast<int>(hits.size());
        auto before = [](const TSearchHit *a, const TSearchHit *b) {
            return a->LineIndex != b->LineIndex ? a->LineIndex < b->LineIndex : a->LinePos < b->LinePos;
        };
        // One word's hits arrive in order already.
        if (std::is_sorted(hits.begin(), hits.end(), before))
            continue;
        std::sort(hits.begin(), hits.end(), before);
        entry->FirstHit = nullptr;
        entry->m_lastHit = nullptr;
        for (TSearchHit *h : hits)
            entry->AppendHit(h);
    }
}

std::string HitContextLines(TDatabase &connection, int transcriptID, int lineIndex)
{
    const int from = std::max(0, lineIndex - 2);
    TStatement q(connection, "SELECT LineIndex, PageNum, LineNumText, LineText\n"
                             "FROM TranscriptLine\n"
                             "WHERE TranscriptID=:TranscriptID AND \n"
                             "  LineIndex Between :LineIndexFrom And :LineIndexTo\n"
                             "ORDER BY LineIndex");
    q.Bind("TranscriptID", transcriptID);
    q.Bind("LineIndexFrom", from);
    q.Bind("LineIndexTo", from + 4);
    std::string result;
    bool first = true;
    int lastPage = 0;
    while (q.Step()) {
        const int page = q.Int(1);
        std::string label = q.Text(2);
        if (label.size() < 2)
            label.insert(0, 2 - label.size(), ' ');
        const std::string pagePrefix = std::to_string(page) + ":";
        if (first || page != lastPage)
            label.insert(0, pagePrefix);
        else
            label.insert(0, pagePrefix.size(), ' ');
        first = false;
        lastPage = page;
        result += '\n';
        result += std::to_string(q.Int(0));
        result += '\t';
        result += label;
        result += '\t';
        result += q.Text(3);
    }
    if (!result.empty())
        result.erase(0, 1);
    return result;
}

std::string SearchHitTitle(const TSearchHit &hit)
{
    const std::string name = hit.Entry && hit.Entry->Transcript ? hit.Entry->Transcript->Text : std::string();
    std::string title =
        FormatStr("%s - (%d:%d) %s", name.c_str(), hit.PageNum, hit.LineNum, hit.Word ? hit.Word->Text.c_str() : "");
    for (const TSearchHit *w = hit.NextWord; w; w = w->NextWord)
        title += " " + (w->Word ? w->Word->Text : std::string());
    return title;
}

} // namespace lintara
