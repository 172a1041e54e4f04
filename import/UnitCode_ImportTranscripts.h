// The path from files or pasted text to stored and indexed transcripts, and the
// update that replaces a stored transcript's text with a new version of its file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lintara {

class ICorvane;
class TDataModule_Lintara;
class TTranscriptImportText;
class TTranscriptData;
struct TReanchorReport;

// What became of one file of an import.
enum class TImportResultKind {
    Stored,           // stored and indexed
    DuplicateSkipped, // the user chose not to import a copy of a stored transcript
    Cancelled,        // the user cancelled its preview, or the import stopped before it
    RefusedLocked,    // another user holds the case lock
    RefusedReadOnly,  // the case cannot be written
    Failed            // unreadable, not a transcript, or an error while storing
};
const char *ImportResultKindName(TImportResultKind kind);

struct TImportFileResult {
    std::string FileName;
    TImportResultKind Kind = TImportResultKind::Cancelled;
    int TranscriptID = -1; // -1: not imported
    std::string Name;      // the stored name
    std::string Error;     // the message of a refusal or failure
    // Stored, or skipped as a duplicate by the user's choice.
    bool Settled() const { return Kind == TImportResultKind::Stored || Kind == TImportResultKind::DuplicateSkipped; }
};

// Imports the files (names[i], when given, names file i). Returns the first
// file's ID when every file was imported, the smallest new ID otherwise, or -1.
// A file that cannot be read or is not text is reported and skipped. An engine
// error while storing ends the import with that error; the results say what
// became of every file up to then.
int ImportTranscripts(TDataModule_Lintara &dm, const std::vector<std::string> &fileNames,
                      const std::vector<std::string> &names = {}, std::vector<TImportFileResult> *results = nullptr);
int ImportTranscriptText(TDataModule_Lintara &dm, const std::string &fileName, const std::string &name);
// What an update does with the highlights of the transcript.
enum class TUpdateHighlights {
    Ask,      // ask whether to move them with their text
    Reanchor, // move them with their text
    Keep      // leave them at their page and line numbers (after the warning)
};
inline constexpr const char *kReanchorQuestion =
    "This transcript contains one or more highlights.  Lintara can move each highlight to the page and lines where "
    "its text is in the updated transcript, and point its linked Corvane fact there.  A highlight whose text is no "
    "longer there stays where it is.\n\nDo you want to move the highlights with their text?";
// True when the transcript was replaced. When the highlights were moved, the
// report (if given) says what became of each; a Corvane, when given, has the
// sources of their linked facts updated.
bool UpdateTranscript(TDataModule_Lintara &dm, int transcriptID, const std::string &fileName,
                      TUpdateHighlights highlights = TUpdateHighlights::Ask, TReanchorReport *report = nullptr,
                      ICorvane *corvane = nullptr);
// True when the user chose not to import a transcript that looks like a stored one.
bool ConfirmDuplicateImport(TDataModule_Lintara &dm, const TTranscriptData &data);
// Keeps the IDs above 0; sorts the rest when any was dropped.
void NormalizeIDArray(std::vector<int> &ids);
// The new transcript's ID, 0 when cancelled.
int ImportFromClipboard(TDataModule_Lintara &dm);
// The warning for a transcript whose last page would pass the largest page
// number: the preview keeps the user until the first page number is lowered,
// and an import without a preview stores nothing for that file.
std::string PageNumberOverflowMessage(int pageCount);

// Names joined by commas; a name with a space, comma or double quote is quoted.
std::string JoinTranscriptNames(const std::vector<std::string> &names);

inline constexpr const char *kClipboardNamePrompt = "Enter Transcript Name Here";

} // namespace lintara
