#include "import/QtImportDialogs.h"

#include "import/UnitForm_ImportClipboard.h"
#include "import/UnitForm_ImportPreview.h"

namespace lintara {

bool TQtImportDialogs::ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state)
{
    // No parent: the progress window has disabled the other windows, and a
    // child of one of them could not take input. It centres on the screen.
    TForm_ImportPreview form(importer, state, nullptr);
    return form.exec() == QDialog::Accepted;
}

bool TQtImportDialogs::ShowImportClipboard(std::string &name, std::string &text)
{
    TForm_ImportClipboard form(m_mainWindow ? m_mainWindow() : nullptr);
    form.SetName(name);
    if (form.exec() != QDialog::Accepted)
        return false;
    name = form.Name();
    text = form.Text();
    return true;
}

} // namespace lintara
