// The dialogs the import workflow opens in the middle of its work. The
// application registers an implementation with the user interface; without
// one every transcript is taken as parsed and the clipboard import is cancelled.
#pragma once

#include <memory>
#include <string>

namespace lintara {

class TTranscriptImportText;

// Which previews the import still shows.
enum class TPreviewState {
    NoMorePreviews,   // the user cleared "preview each transcript"
    PreviewEach,      // several files: preview each, the box ticked
    SingleTranscript, // one transcript: preview it, the box hidden
};

class IImportDialogs {
public:
    virtual ~IImportDialogs() = default;
    // The import preview: true on OK. The dialog sets state to NoMorePreviews
    // when the user clears the box. On OK the importer may come back replaced
    // by one that parsed with the user's corrections; on Cancel it is as it came.
    virtual bool ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state) = 0;
    // The clipboard dialog: the name and the pasted text; false on Cancel.
    virtual bool ShowImportClipboard(std::string &name, std::string &text) = 0;
};

// The registered dialogs' answers, or the defaults above when none are registered.
bool ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state);
bool ShowImportClipboard(std::string &name, std::string &text);

} // namespace lintara
