// The result model of a search: the transcripts with hits, each with its chain
// of hits. Hits are plain records (a search may produce many thousands), owned
// by their transcript entry, which the result list owns.
#pragma once

#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_WordList.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace lintara {

class TDatabase;
struct TSearchTranscript;

struct TSearchHit {
    const TDBItemData *Word = nullptr; // the word list entry of the hit's word
    int LineIndex = 0;
    int PageNum = 0;
    int LineNum = 0;
    int LinePos = 0; // 1-based column of the word's first character
    TSearchHit *NextHit = nullptr;
    // The following word of a phrase; only a phrase's first word is in the hit chain.
    TSearchHit *NextWord = nullptr;
    TSearchTranscript *Entry = nullptr;
};

struct TSearchTranscript {
    explicit TSearchTranscript(const TDBItemData *transcript) : Transcript(transcript) {}
    TSearchTranscript(const TSearchTranscript &) = delete;
    TSearchTranscript &operator=(const TSearchTranscript &) = delete;

    const TDBItemData *Transcript; // the transcript list entry
    int HitCount = 0;              // a phrase occurrence counts once
    TSearchHit *FirstHit = nullptr;

    // A new hit record owned by this entry, not yet in the chain.
    TSearchHit *NewHit();
    // Appends a record after the last hit of the chain.
    void AppendHit(TSearchHit *hit);

private:
    friend class TSearchTranscriptList;
    std::deque<TSearchHit> m_records; // stable addresses
    TSearchHit *m_lastHit = nullptr;
};

class TSearchTranscriptList {
public:
    TSearchTranscriptList();
    ~TSearchTranscriptList();
    TSearchTranscriptList(const TSearchTranscriptList &) = delete;
    TSearchTranscriptList &operator=(const TSearchTranscriptList &) = delete;

    TNotifyLinkServer &OnChanging() { return m_onChanging; }
    TNotifyLinkServer &OnChanged() { return m_onChanged; }

    TSearchTranscript *Add(std::unique_ptr<TSearchTranscript> entry);
    void BeginUpdate();
    void EndUpdate();
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    TSearchTranscript *Items(int index) const { return m_items.at(static_cast<size_t>(index)).get(); }
    TSearchTranscript *FindTranscript(int transcriptID) const;
    int UpdateCount() const { return m_updateCount; }

    // Entries by transcript name; hits by line, then position in line; counts filled in.
    void Finish();

    // The entry of a word a phrase holds that the word list does not (an
    // ignored word), for its hits; ID 0. Kept while the entries are.
    const TDBItemData *PrintedWord(const std::string &text);

private:
    std::vector<std::unique_ptr<TSearchTranscript>> m_items;
    std::deque<TDBItemData> m_printedWords; // stable addresses
    TNotifyLinkServer m_onChanged;
    TNotifyLinkServer m_onChanging;
    int m_updateCount = 0;
};

// Five lines around a hit, one per line: line index, tab, page-and-line label,
// tab, line text. The page number leads the label on the first line of each page.
std::string HitContextLines(TDatabase &connection, int transcriptID, int lineIndex);

// The title of a hit hint: "%s - (%d:%d) %s" with transcript name, page, line
// and word, then a blank and each further word of a phrase.
std::string SearchHitTitle(const TSearchHit &hit);

} // namespace lintara
