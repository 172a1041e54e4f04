// The result of checking a brief's cites: one row per cite with the
// transcript it names and what was found. Activating a row shows the cited
// lines in the transcript window (through OnShowCite).
#pragma once

#include "platform/UnitForm_lnForm.h"
#include "search/UnitCode_CiteCheck.h"

#include <functional>

class QTreeWidget;

namespace lintara {

class TForm_CiteCheck : public TlnForm {
public:
    TForm_CiteCheck(const std::string &briefName, std::vector<TCiteResult> results, QWidget *parent = nullptr);
    QTreeWidget *List() const { return m_list; }
    // Shows the cited lines of the row's cite; rows without a transcript do nothing.
    void ShowCite(int row);

    std::function<void(int transcriptID, const TCiteSpan &span)> OnShowCite;
    // The "Preview..." button: the report of these results.
    std::function<void(const std::vector<TCiteResult> &results)> OnPreview;

private:
    std::vector<TCiteResult> m_results;
    QTreeWidget *m_list;
};

} // namespace lintara
