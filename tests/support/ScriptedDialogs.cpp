#include "tests/support/ScriptedDialogs.h"

#include <tuple>

namespace lintara {

TScriptedImportDialogs::TScriptedImportDialogs(IUserInterface &ui) : m_ui(ui)
{
    m_ui.RegisterDialogs<IImportDialogs>(this);
}

TScriptedImportDialogs::~TScriptedImportDialogs()
{
    m_ui.RegisterDialogs<IImportDialogs>(nullptr);
}

bool TScriptedImportDialogs::ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state)
{
    m_previewStates.push_back(state);
    if (m_previewAnswers.empty())
        return true;
    TPreviewAnswer answer = std::move(m_previewAnswers.front());
    m_previewAnswers.pop_front();
    if (answer.ClearBox && state == TPreviewState::PreviewEach)
        state = TPreviewState::NoMorePreviews;
    // As the real dialog: corrections count only on OK.
    if (answer.Ok && answer.Correct)
        answer.Correct(importer);
    return answer.Ok;
}

bool TScriptedImportDialogs::ShowImportClipboard(std::string &name, std::string &text)
{
    if (m_clipboard.empty())
        return false;
    std::optional<std::pair<std::string, std::string>> answer = m_clipboard.front();
    m_clipboard.pop_front();
    if (!answer)
        return false;
    name = answer->first;
    text = answer->second;
    return true;
}

TScriptedSearchDialogs::TScriptedSearchDialogs(IUserInterface &ui) : m_ui(ui)
{
    m_ui.RegisterDialogs<ISearchDialogs>(this);
}

TScriptedSearchDialogs::~TScriptedSearchDialogs()
{
    m_ui.RegisterDialogs<ISearchDialogs>(nullptr);
}

bool TScriptedSearchDialogs::ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria)
{
    m_searchesShown.push_back(criteria);
    if (m_searches.empty())
        return false;
    TSearchAnswer answer = m_searches.front();
    m_searches.pop_front();
    if (!answer.Criteria)
        return false;
    if (setup.OnCriteriaChanged)
        setup.OnCriteriaChanged(); // the user typed the criteria
    if (answer.RunPreview && setup.OnPreview)
        m_previewsShown.push_back(setup.OnPreview(*answer.Criteria));
    criteria = *answer.Criteria;
    return true;
}

TScriptedViewerDialogs::TScriptedViewerDialogs(IUserInterface &ui) : m_ui(ui)
{
    m_ui.RegisterDialogs<IViewerDialogs>(this);
}

TScriptedViewerDialogs::~TScriptedViewerDialogs()
{
    m_ui.RegisterDialogs<IViewerDialogs>(nullptr);
}

bool TScriptedViewerDialogs::ShowGoTo(int &pageNum, int &lineNum)
{
    m_goToShown.emplace_back(pageNum, lineNum);
    if (m_goTo.empty() || !m_goTo.front()) {
        if (!m_goTo.empty())
            m_goTo.pop_front();
        return false;
    }
    std::tie(pageNum, lineNum) = *m_goTo.front();
    m_goTo.pop_front();
    return true;
}

} // namespace lintara
