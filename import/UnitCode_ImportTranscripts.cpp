#include "import/UnitCode_ImportTranscripts.h"

#include "import/UnitCode_ImportDialogs.h"
#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_Reanchor.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "index/UnitCode_TranscriptIndex.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_Citation.h"
#include "store/UnitCode_Database.h"
#include "store/UnitCode_TranscriptData.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>

namespace lintara {

namespace {

// Frees the progress window however the import ends.
struct TStatusHolder {
    std::unique_ptr<IStatusForm> Form;
    explicit TStatusHolder(const std::string &caption) : Form(CreateStatusForm(caption, false)) { Form->Show(); }
    ~TStatusHolder() { Form->Hide(); }
};

} // namespace

void NormalizeIDArray(std::vector<int> &ids)
{
    size_t before = ids.size();
    ids.erase(std::remove_if(ids.begin(), ids.end(), [](int id) { return id <= 0; }), ids.end());
    if (ids.size() != before)
        std::sort(ids.begin(), ids.end());
}

std::string JoinTranscriptNames(const std::vector<std::string> &names)
{
    std::string out;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string &n = names[i];
        if (i)
            out += ",";
        if (n.find_first_of(" ,\"") == std::string::npos) {
            out += n;
            continue;
        }
        out += '"';
        for (char c : n) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

std::string PageNumberOverflowMessage(int pageCount)
{
    const long long max = TTranscriptData::MaxPageNum;
    return FormatStr("The maximum page number a transcript can have in Lintara is %s.  This transcript has exceeded "
                     "that number.  Please adjust the first page number so that it does not exceed %s.",
                     FormatNumberGrouped(max).c_str(), FormatNumberGrouped(max - pageCount + 1).c_str());
}

bool ConfirmDuplicateImport(TDataModule_Lintara &dm, const TTranscriptData &data)
{
    auto found = dm.FindTranscriptsBySignature(data.Signature());
    if (found.empty())
        return false;
    if (found.size() == 1)
        return !ConfirmYesNo(FormatStr(
            "There is an existing transcript in this Lintara case that appears to be identical to the transcript you "
            "are importing.\n\nImporting Transcript Name:  %s\n\nDuplicate Transcript Name:  %s\n\nDo you want to "
            "continue importing this transcript?",
            data.Name().c_str(), found[0].first.c_str()));
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto &f : found)
        names.push_back(f.first);
    return !ConfirmYesNo(FormatStr(
        "There are %d existing transcripts in this Lintara case that appear to be identical to the transcript you are "
        "importing.\n\nImporting Transcript Name:  %s\n\nDuplicate Transcript Names:  %s\n\nDo you want to continue "
        "importing this transcript?",
        static_cast<int>(found.size()), data.Name().c_str(), JoinTranscriptNames(names).c_str()));
}

const char *ImportResultKindName(TImportResultKind kind)
{
    switch (kind) {
    case TImportResultKind::Stored:
        return "stored";
    case TImportResultKind::DuplicateSkipped:
        return "duplicate skipped";
    case TImportResultKind::Cancelled:
        return "cancelled";
    case TImportResultKind::RefusedLocked:
        return "refused: locked";
    case TImportResultKind::RefusedReadOnly:
        return "refused: read-only";
    case TImportResultKind::Failed:
        return "failed";
    }
    return "";
}

namespace {

// Indexes what an import or update stored. A word index that an earlier pass
// left incomplete is rebuilt whole instead, which completes it.
// A file read and parsed: its importer, or why the file was refused.
struct TParsedFile {
    std::unique_ptr<TTranscriptImportText> Importer;
    std::string Error;
};

// Touches nothing but the file and the parse, so it may run on a thread of its
// own; form is null there (the progress window belongs to the main thread).
TParsedFile ParseFile(const std::string &file, const std::string &name, IStatusForm *form)
{
    TParsedFile parsed;
    try {
        parsed.Importer = CreateImporter(file);
        parsed.Importer->SetStatusForm(form);
        if (!name.empty())
            parsed.Importer->Data().SetName(name);
        parsed.Importer->Execute();
        parsed.Importer->SetStatusForm(nullptr);
    } catch (const EImportError &e) {
        parsed.Importer.reset();
        parsed.Error = e.what();
    }
    return parsed;
}

void IndexStored(TDataModule_Lintara &dm, const std::vector<int> &ids, IStatusForm &form, bool wasIncomplete)
{
    if (wasIncomplete)
        RebuildWordIndex(dm, form);
    else
        IndexTranscripts(dm, ids, &form);
}

} // namespace

int ImportTranscripts(TDataModule_Lintara &dm, const std::vector<std::string> &fileNames,
                      const std::vector<std::string> &names, std::vector<TImportFileResult> *results)
{
    TPreviewState previewState = fileNames.size() == 1 ? TPreviewState::SingleTranscript : TPreviewState::PreviewEach;
    std::vector<int> ids(fileNames.size(), -1);
    std::vector<TImportFileResult> local;
    std::vector<TImportFileResult> &out = results ? *results : local;
    out.clear();
    for (const auto &f : fileNames)
        out.push_back({f, TImportResultKind::Cancelled, -1, {}, {}});
    auto refuseAll = [&](TImportResultKind kind, const std::string &message) {
        for (auto &r : out) {
            r.Kind = kind;
            r.Error = message;
        }
    };
    TCaseLockGuard lock(dm, TCaseLockKind::lkImportTranscripts);
    if (!lock.Locked()) {
        const int number = dm.LastLockErrorNumber();
        if (number == engine_error::ReadOnly || number == engine_error::ReadOnly2)
            refuseAll(TImportResultKind::RefusedReadOnly, "refused: the case file cannot be written");
        else
            refuseAll(TImportResultKind::RefusedLocked, "refused: another user holds the case lock");
        return -1;
    }
    TStatusHolder status("Transcript Import");
    IStatusForm &form = *status.Form;
    // A stored transcript is unindexed until the pass at the end: the index
    // counts as incomplete from before the first one is stored, so that a
    // kill in between is known at the next open.
    const bool wasIncomplete = dm.IsWordIndexIncomplete();
    bool markedIncomplete = false;

    // Whatever was stored gets indexed, also when a later file fails to store.
    auto indexStored = [&]() -> int {
        std::vector<int> stored = ids;
        NormalizeIDArray(stored);
        if (stored.empty()) {
            if (wasIncomplete) {
                RebuildWordIndex(dm, form);
                dm.ReloadLists();
            } else if (markedIncomplete) {
                dm.SetWordIndexIncomplete(false);
            }
            return -1;
        }
        IndexStored(dm, stored, form, wasIncomplete);
        dm.ReloadLists();
        return stored.front();
    };

    auto nameOf = [&](size_t i) { return i < names.size() ? Trim(MakeTranscriptName(names[i])) : std::string(); };
    // The next file is read and parsed on a second thread while this one is
    // stored: parsing is a third of a large import, and the engine's writes
    // leave the other core idle.
    std::future<TParsedFile> ahead;
    size_t current = 0;
    try {
        for (size_t i = 0; i < fileNames.size(); ++i) {
            current = i;
            const std::string &file = fileNames[i];
            form.SetStatusText("Processing " + ExtractFileName(file));
            TParsedFile parsed;
            if (ahead.valid()) {
                while (ahead.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready)
                    form.SetPosition(form.Position());
                parsed = ahead.get();
            } else {
                parsed = ParseFile(file, nameOf(i), &form);
            }
            if (i + 1 < fileNames.size())
                ahead = std::async(std::launch::async, ParseFile, fileNames[i + 1], nameOf(i + 1), nullptr);
            if (!parsed.Importer) {
                // A refused file loses nothing: report it and go on with the next.
                out[i].Kind = TImportResultKind::Failed;
                out[i].Error = parsed.Error;
                ErrorBox(parsed.Error);
                continue;
            }
            std::unique_ptr<TTranscriptImportText> importer = std::move(parsed.Importer);
            importer->Data().SetName(dm.MakeUniqueTranscriptName(importer->Data().Name(), 0));
            bool ok = previewState == TPreviewState::NoMorePreviews || ShowImportPreview(importer, previewState);
            // The preview may have replaced the importer with one holding the user's corrections.
            TTranscriptData &data = importer->Data();
            // Stored as it is, every page would be renumbered to fit: refuse it instead.
            if (ok && importer->IsPageNumberOverflow()) {
                const std::string message = PageNumberOverflowMessage(importer->PageSpan());
                if (results)
                    (*results)[i].Error = message;
                WarningBox(message);
                continue;
            }
            if (ok) {
                if (ConfirmDuplicateImport(dm, data)) {
                    out[i].Kind = TImportResultKind::DuplicateSkipped;
                } else {
                    if (!markedIncomplete) {
                        dm.SetWordIndexIncomplete(true);
                        markedIncomplete = true;
                    }
                    data.SetTranscriptID(dm.NewRandomID());
                    dm.InsertTranscript(data, &form);
                    ids[i] = data.TranscriptID();
                    out[i].Kind = TImportResultKind::Stored;
                    out[i].TranscriptID = ids[i];
                    out[i].Name = dm.MakeUniqueTranscriptName(data.Name(), data.TranscriptID());
                }
            } else if (i + 1 < fileNames.size()) {
                int remaining = static_cast<int>(fileNames.size() - i - 1);
                if (WarningBoxButtons(FormatStr("You have cancelled the import of one transcript.  There are %d "
                                                "transcript(s) which Lintara has not yet processed.\n\nDo you want to "
                                                "continue importing the remaining transcripts?",
                                                remaining),
                                      TMsgButtons::YesNo, 0) != TMsgResult::Yes)
                    break;
            }
        }
    } catch (const std::exception &e) {
        if (current < out.size() && out[current].Kind == TImportResultKind::Cancelled) {
            out[current].Kind = TImportResultKind::Failed;
            out[current].Error = e.what();
        }
        try {
            indexStored();
        } catch (...) {
        }
        throw;
    }
    return indexStored();
}

int ImportTranscriptText(TDataModule_Lintara &dm, const std::string &fileName, const std::string &name)
{
    return ImportTranscripts(dm, {fileName}, {name});
}

bool UpdateTranscript(TDataModule_Lintara &dm, int transcriptID, const std::string &fileName,
                      TUpdateHighlights highlights, TReanchorReport *report, ICorvane *corvane)
{
    if (!dm.CheckTranscriptExists(transcriptID))
        return false;
    bool reanchor = false;
    if (dm.TranscriptHasHighlights(transcriptID)) {
        if (highlights == TUpdateHighlights::Ask) {
            const TMsgResult answer = ConfirmYesNoCancel(kReanchorQuestion);
            if (answer == TMsgResult::Cancel)
                return false;
            highlights = answer == TMsgResult::Yes ? TUpdateHighlights::Reanchor : TUpdateHighlights::Keep;
        }
        reanchor = highlights == TUpdateHighlights::Reanchor;
        if (!reanchor &&
            WarningBoxButtons("WARNING:  The transcript you are about to update contains one or more highlights.  The "
                              "update process does not change the location of the current highlights.  The highlights "
                              "will remain in their current page and line number locations.  If the updated transcript "
                              "has changed significantly, the highlights will no longer reference their original "
                              "selections.\n\nDo you want to continue with the update?",
                              TMsgButtons::YesNo, 0) != TMsgResult::Yes)
            return false;
    }
    TCaseLockGuard lock(dm, TCaseLockKind::lkImportTranscripts);
    if (!lock.Locked())
        return false;
    TStatusHolder status("Transcript Update");
    IStatusForm &form = *status.Form;
    form.SetStatusText("Processing " + ExtractFileName(fileName));
    auto importer = CreateImporter(fileName);
    importer->SetStatusForm(&form);
    importer->Data().SetTranscriptID(transcriptID);
    importer->Data().SetName(dm.TranscriptList().TextOf(transcriptID));
    importer->Execute();
    TPreviewState previewState = TPreviewState::SingleTranscript;
    if (!ShowImportPreview(importer, previewState))
        return false;
    if (importer->IsPageNumberOverflow()) {
        WarningBox(PageNumberOverflowMessage(importer->PageSpan()));
        return false;
    }
    TTranscriptData &data = importer->Data();
    data.SetTranscriptID(transcriptID);
    TReanchorReport moved;
    if (reanchor) {
        TTranscriptData old;
        old.SetTranscriptID(transcriptID);
        dm.LoadTranscript(old);
        moved.Highlights = ReanchorHighlights(old, data, dm.ReadHighlights(transcriptID));
    }
    const bool wasIncomplete = dm.IsWordIndexIncomplete();
    {
        // The old lines go only together with the new ones coming in: an update
        // that fails keeps the transcript as it was.
        TTransaction tr(dm.Connection());
        dm.SetWordIndexIncomplete(true);
        DeleteTranscriptWordIndex(dm.Connection(), transcriptID);
        dm.ExecSQLFmt("Delete From TranscriptLine Where TranscriptID = %d", transcriptID);
        dm.UpdateTranscriptRecord(data, &form);
        StoreReanchoredHighlights(dm, moved);
        tr.Commit();
    }
    dm.TranscriptCache().Remove(transcriptID);
    dm.ReloadLists();
    IndexStored(dm, {transcriptID}, form, wasIncomplete);
    form.SetStatusText("Cleaning up word list");
    DeleteOrphanWords(dm);
    if (reanchor && corvane)
        UpdateReanchoredFacts(*corvane, SourceCiteName(dm, data), moved);
    if (report)
        *report = std::move(moved);
    return true;
}

int ImportFromClipboard(TDataModule_Lintara &dm)
{
    std::string name = kClipboardNamePrompt;
    std::string text;
    for (;;) {
        if (!ShowImportClipboard(name, text))
            return 0;
        std::string trimmed = Trim(name);
        if (trimmed.empty() || trimmed == kClipboardNamePrompt) {
            ErrorBox("Please enter a name for this transcript.");
            continue;
        }
        if (!HasTranscriptText(text)) {
            ErrorBox("The transcript does not have any text.");
            continue;
        }
        break;
    }
    TWaitCursor wait;
    std::string temp = GetTempFile();
    struct TRemove {
        std::string File;
        ~TRemove() { std::remove(File.c_str()); }
    } remover{temp};
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out)
            throw EOSError("Cannot write the temporary file \"" + temp + "\".");
    }
    int id = ImportTranscriptText(dm, temp, Trim(name));
    return id > 0 ? id : 0;
}

} // namespace lintara
