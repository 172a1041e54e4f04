/*
 * Merges another case's transcripts and fact highlights into the open case. Run goes through the
 * steps in order. It copies the other case while holding it alone and opens the copy exclusively
 * as m_source. It compares transcript signatures to split source IDs into new and existing,
 * renumbering source IDs in the copy to match the target. New IDs that clash with the target are
 * moved to free ones, and only the highlights the target lacks are loaded. After the user
 * confirms, it inserts and indexes the new transcripts and stores the highlights. Only the
 * temporary copy is ever modified on the source side. The destructor closes it and deletes it.
 */
#include "maintenance/UnitCode_CaseSynchronize.h"

#include "import/UnitCode_ImportTranscripts.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "maintenance/UnitCode_MaintenanceSteps.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_TranscriptData.h"

#include <algorithm>

namespace lintara {

namespace {

using TSignatures = std::vector<std::pair<std::string, int>>;

// Upper-cases ASCII a–z only, so signatures compare without regard to their case: "Smith depo"
// becomes "SMITH DEPO".
std::string SigKey(const std::string &s)
{
    std::string r = s;
    for (char &c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

} // namespace

TCaseSynchronize::TCaseSynchronize(TDataModule_Lintara &target, std::string otherFile)
    : m_target(target), m_source(std::make_unique<TDataModule_Lintara>()), m_otherFile(std::move(otherFile))
{}

// The copy is closed before it is deleted, since it is the source's open database.
TCaseSynchronize::~TCaseSynchronize()
{
    m_status.reset();
    if (m_source)
        m_source->CloseCase();
    m_source.reset();
    DeleteFileQuietly(m_copyFile);
}

bool TCaseSynchronize::Execute(TDataModule_Lintara &target, const std::string &otherFile)
{
    TCaseSynchronize synch(target, otherFile);
    return synch.Run();
}

void TCaseSynchronize::Register()
{
    // Makes Execute the data module's synchronize entry point.
    TDataModule_Lintara::RegisterSynchronizer(&TCaseSynchronize::Execute);
}

bool TCaseSynchronize::CopyOtherFile()
{
    // Held alone until it is copied: a write meanwhile would tear the copy.
    auto held = ShouldFailStep("synch.open") ? nullptr : OpenFileExclusive(m_otherFile);
    if (!held) {
        m_status->Hide();
        ErrorBox(FormatStr("An error occurred while trying to open the case file to synchronize with.  Please make "
                           "sure this file is not currently in use and is not read-only.\n\nFile Name:  %s",
                           m_otherFile.c_str()));
        return false;
    }
    m_copyFile = GetTempFile("lnt");
    if (m_copyFile.empty() || !CopyFileOver("synch.copy", m_otherFile, m_copyFile)) {
        m_status->Hide();
        ErrorBox("An error occurred while trying to copy the case file to the temporary folder.  This process cannot "
                 "continue.");
        return false;
    }
    return true;
}

// Renumbers only the temporary copy. It throws EDatabaseError when the copy already uses newID,
// and CompareTranscripts catches that.
void TCaseSynchronize::RenumberSource(int newID, int oldID)
{
    m_source->ExecSQLFmt("Update Transcript Set TranscriptID = %d Where TranscriptID = %d", newID, oldID);
}

void TCaseSynchronize::CompareTranscripts()
{
    m_status->SetStatusText("Comparing case transcripts");
    TSignatures target = m_target.GetTranscriptSignatures();
    TSignatures source = m_source->GetTranscriptSignatures();
    TSignatures deleted = m_target.GetDeletedTranscriptSignatures();
    TSignatures sourceDeleted = m_source->GetDeletedTranscriptSignatures();
    for (auto *list : {&target, &source, &deleted, &sourceDeleted})
        for (auto &e : *list)
            e.first = SigKey(e.first);

    // Deleted in both under the same ID: that deletion came with the copy, not after it.
    std::sort(sourceDeleted.begin(), sourceDeleted.end());
    // What is left of the target's deletions happened after the copy, so source transcripts with
    // those signatures are not brought back.
    std::erase_if(deleted,
                  [&](const auto &e) { return std::binary_search(sourceDeleted.begin(), sourceDeleted.end(), e); });

    for (const auto &entry : source) {
        // Named copies, not structured bindings: clang 14 (the fuzz build) cannot capture those.
        const auto &sig = entry.first;
        const auto &id = entry.second;
        auto same =
            std::find_if(target.begin(), target.end(), [&](const auto &t) { return t.first == sig && t.second == id; });
        auto any = std::find_if(target.begin(), target.end(), [&](const auto &t) { return t.first == sig; });
        // Three cases: unknown to the target and not deleted there means new; same signature and
        // ID means existing; same signature under another ID means the source is renumbered.
        // Example: source ("A", 7) and target ("A", 3) renumber 7 to 3, so highlights match by ID
        // 3.
        if (any == target.end()) {
            bool wasDeleted =
                std::any_of(deleted.begin(), deleted.end(), [&](const auto &d) { return d.first == sig; });
            if (!wasDeleted)
                m_new.push_back(id);
        } else if (same != target.end()) {
            m_existing.push_back(id);
        } else {
            try {
                // If the renumber fails, the transcript is copied as new under its own ID.
                RenumberSource(any->second, id);
                m_existing.push_back(any->second);
            } catch (const EDatabaseError &) {
                m_new.push_back(id);
            }
        }
    }
}

void TCaseSynchronize::ReviewNewTranscripts()
{
    m_status->SetStatusText("Reviewing new transcripts");
    // Edited in place, so every later step uses the replacement ID; it must be free in both the
    // target and the copy.
    for (int &id : m_new) {
        if (m_target.IsTranscriptIDFree(id))
            continue;
        int fresh = 0;
        do {
            fresh = NewRandomID();
        } while (!m_target.IsTranscriptIDFree(fresh) || !m_source->IsTranscriptIDFree(fresh));
        RenumberSource(fresh, id);
        id = fresh;
    }
}

void TCaseSynchronize::LoadHighlights()
{
    m_status->SetPosition(0);
    // Two steps per existing transcript (read, filter) and one per new one; 3 existing and 2 new
    // give a maximum of 8.
    m_status->SetMax(2 * static_cast<int>(m_existing.size()) + static_cast<int>(m_new.size()));
    m_status->SetStatusText("Loading highlights from new transcripts");
    for (int id : m_new) {
        // Keyed by the decimal ID, which StoreHighlights parses back. New transcripts bring all of
        // their highlights.
        m_highlights[std::to_string(id)] = m_source->ReadHighlights(id);
        m_status->Step();
    }
    m_status->SetStatusText("Loading highlights from existing transcripts");
    for (int id : m_existing) {
        std::vector<TFactHighlight> list = m_source->ReadHighlights(id);
        m_status->Step();
        std::vector<int> known = m_target.GetHighlightIDs(id);
        std::vector<int> deleted = m_target.GetDeletedHighlightIDs(id);
        known.insert(known.end(), deleted.begin(), deleted.end());
        std::sort(known.begin(), known.end());
        std::sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.HighlightID < b.HighlightID; });
        // Highlights whose IDs the target holds or has deleted are dropped, so a highlight deleted
        // in the open case is not restored.
        std::erase_if(list, [&](const TFactHighlight &h) {
            return std::binary_search(known.begin(), known.end(), h.HighlightID);
        });
        m_highlights[std::to_string(id)] = std::move(list);
        m_status->Step();
    }
}

bool TCaseSynchronize::Confirm()
{
    m_status->Hide();
    m_highlightCount = 0;
    for (const auto &[key, list] : m_highlights)
        m_highlightCount += static_cast<int>(list.size());
    // Existing transcripts count only through their highlights.
    if (m_highlightCount == 0 && m_new.empty()) {
        WarningBox("Lintara did not identify any transcripts or highlights in the selected case to "
                   "synchronize.\n\nThe current Lintara case is already in synch with the selected case.");
        return false;
    }
    return ConfirmYesNo(FormatStr("Lintara has identified %d transcript(s) and %d fact highlight(s) in the selected "
                                  "case to synchronize.  Lintara will copy the identified transcripts and highlights "
                                  "into the current case.\n\nDo you want to proceed?",
                                  static_cast<int>(m_new.size()), m_highlightCount));
}

void TCaseSynchronize::CopyTranscripts()
{
    m_status->Show();
    std::vector<int> copied;
    for (int id : m_new) {
        TTranscriptData data;
        data.SetTranscriptID(id);
        bool loaded = false;
        try {
            loaded = m_source->LoadTranscript(data);
        } catch (const EDatabaseError &) {
            loaded = false;
        }
        if (!loaded) {
            // A transcript that fails to load is recorded as 0 and skipped.
            copied.push_back(0);
            continue;
        }
        // Before the first transcript goes in: a copy stopped before its indexing
        // must leave the index marked incomplete, as an import does.
        if (std::count(copied.begin(), copied.end(), 0) == static_cast<long>(copied.size()))
            m_target.SetWordIndexIncomplete(true);
        copied.push_back(id);
        m_status->SetStatusText("Processing Transcript " + data.Name());
        m_target.InsertTranscript(data, m_status.get());
    }
    NormalizeIDArray(copied);
    // Indexing is only started when at least one entry remains.
    if (!copied.empty())
        IndexTranscripts(m_target, copied, m_status.get());
}

void TCaseSynchronize::StoreHighlights()
{
    m_status->SetStatusText("Storing fact highlights");
    m_status->SetPosition(0);
    m_status->SetMax(m_highlightCount);
    // One prepared statement serves every row, reset and rebound each time.
    TStatement st(m_target.Connection(), "Insert Into Highlight\n(HighlightID, TranscriptID, PageStart, LineStart, "
                                         "PageEnd, \nLineEnd, CreationTimeStamp) VALUES\n(:HighlightID, "
                                         ":TranscriptID, :PageStart, :LineStart, :PageEnd, \n:LineEnd, "
                                         ":CreationTimeStamp)");
    for (const auto &[key, list] : m_highlights) {
        const int transcriptID = std::stoi(key);
        for (const TFactHighlight &h : list) {
            try {
                st.Reset();
                st.Bind("HighlightID", h.HighlightID);
                st.Bind("TranscriptID", transcriptID);
                st.Bind("PageStart", h.PageStart);
                st.Bind("LineStart", h.LineStart);
                st.Bind("PageEnd", h.PageEnd);
                st.Bind("LineEnd", h.LineEnd);
                st.Bind("CreationTimeStamp", h.CreationTimeStamp);
                st.Execute();
            } catch (const EDatabaseError &) {
                // A highlight ID already used in the open case: that one stays out.
            }
            // Counted even for a rejected row, so the bar reaches m_highlightCount.
            m_status->Step();
        }
    }
}

bool TCaseSynchronize::Run()
{
    m_status = UI().CreateStatusForm("Lintara Case Synchronization", false);
    m_status->SetStatusText("Connecting to database to synchronize with");
    m_status->Show();
    // Each early false leaves the target unchanged; only the temporary copy may have been
    // renumbered.
    if (!CopyOtherFile())
        return false;
    if (!m_source->ConnectCaseExclusive(m_copyFile))
        return false;
    CompareTranscripts();
    ReviewNewTranscripts();
    LoadHighlights();
    if (!Confirm())
        return false;
    // Transcripts go in before highlights, so each highlight's transcript ID is present when it is
    // stored.
    CopyTranscripts();
    StoreHighlights();
    m_status->Hide();
    return true;
}

} // namespace lintara
