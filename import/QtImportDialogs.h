// The application's import dialogs, registered with the user interface at
// start-up so that the import workflow shows them.
#pragma once

#include "import/UnitCode_ImportDialogs.h"

#include <functional>

class QWidget;

namespace lintara {

class TQtImportDialogs : public IImportDialogs {
public:
    // mainWindow answers the window the clipboard dialog is centred on.
    explicit TQtImportDialogs(std::function<QWidget *()> mainWindow = {}) : m_mainWindow(std::move(mainWindow)) {}

    bool ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state) override;
    bool ShowImportClipboard(std::string &name, std::string &text) override;

private:
    std::function<QWidget *()> m_mainWindow;
};

} // namespace lintara
