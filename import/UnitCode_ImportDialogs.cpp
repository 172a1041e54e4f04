#include "import/UnitCode_ImportDialogs.h"

#include "platform/UnitCode_UserInterface.h"

namespace lintara {

bool ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state)
{
    IImportDialogs *dialogs = UI().Dialogs<IImportDialogs>();
    return !dialogs || dialogs->ShowImportPreview(importer, state);
}

bool ShowImportClipboard(std::string &name, std::string &text)
{
    IImportDialogs *dialogs = UI().Dialogs<IImportDialogs>();
    return dialogs && dialogs->ShowImportClipboard(name, text);
}

} // namespace lintara
