// The tests' answers for the dialogs core workflows open: each registers itself
// with a scripted user interface, answers from a queue and records what it was shown.
#pragma once

#include "import/UnitCode_ImportDialogs.h"
#include "platform/UnitCode_ScriptedUserInterface.h"
#include "search/UnitCode_SearchDialogs.h"
#include "viewer/UnitCode_ViewerDialogs.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lintara {

class TScriptedImportDialogs : public IImportDialogs {
public:
    explicit TScriptedImportDialogs(IUserInterface &ui);
    ~TScriptedImportDialogs() override;

    // What the user corrects in a preview: it may replace the importer.
    using TPreviewCorrection = std::function<void(std::unique_ptr<TTranscriptImportText> &)>;
    // Import preview answers (OK or Cancel, whether the user cleared the
    // "preview each" box, and what was corrected before OK); when none is
    // queued, OK. Records the states shown.
    void QueuePreviewAnswer(bool ok, bool clearBox = false, TPreviewCorrection correct = {})
    {
        m_previewAnswers.push_back({ok, clearBox, std::move(correct)});
    }
    const std::vector<TPreviewState> &PreviewStates() const { return m_previewStates; }
    // Clipboard dialog answers: the name and text the user leaves in it, or Cancel.
    void QueueClipboard(std::optional<std::pair<std::string, std::string>> answer) { m_clipboard.push_back(answer); }

    bool ShowImportPreview(std::unique_ptr<TTranscriptImportText> &importer, TPreviewState &state) override;
    bool ShowImportClipboard(std::string &name, std::string &text) override;

private:
    IUserInterface &m_ui;
    struct TPreviewAnswer {
        bool Ok;
        bool ClearBox;
        TPreviewCorrection Correct;
    };
    std::deque<TPreviewAnswer> m_previewAnswers;
    std::vector<TPreviewState> m_previewStates;
    std::deque<std::optional<std::pair<std::string, std::string>>> m_clipboard;
};

class TScriptedSearchDialogs : public ISearchDialogs {
public:
    explicit TScriptedSearchDialogs(IUserInterface &ui);
    ~TScriptedSearchDialogs() override;

    // The next advanced search dialog: nullopt cancels it; otherwise the user
    // enters these criteria, runs the preview first when asked, and starts the search.
    void QueueAdvancedSearch(std::optional<TSearchCriteria> criteria, bool runPreview = false)
    {
        m_searches.push_back({std::move(criteria), runPreview});
    }
    // The criteria each advanced search dialog was opened with, and each preview it showed.
    const std::vector<TSearchCriteria> &AdvancedSearchesShown() const { return m_searchesShown; }
    const std::vector<std::vector<TSearchPreviewEntry>> &PreviewsShown() const { return m_previewsShown; }

    bool ShowAdvancedSearch(const TAdvancedSearchSetup &setup, TSearchCriteria &criteria) override;

private:
    struct TSearchAnswer {
        std::optional<TSearchCriteria> Criteria;
        bool RunPreview;
    };
    IUserInterface &m_ui;
    std::deque<TSearchAnswer> m_searches;
    std::vector<TSearchCriteria> m_searchesShown;
    std::vector<std::vector<TSearchPreviewEntry>> m_previewsShown;
};

class TScriptedViewerDialogs : public IViewerDialogs {
public:
    explicit TScriptedViewerDialogs(IUserInterface &ui);
    ~TScriptedViewerDialogs() override;

    // The next Go To dialog: the page and line the user goes to, or nullopt (Cancel).
    void QueueGoTo(std::optional<std::pair<int, int>> answer) { m_goTo.push_back(answer); }
    // The page and line each Go To dialog opened with.
    const std::vector<std::pair<int, int>> &GoToShown() const { return m_goToShown; }

    bool ShowGoTo(int &pageNum, int &lineNum) override;

private:
    IUserInterface &m_ui;
    std::deque<std::optional<std::pair<int, int>>> m_goTo;
    std::vector<std::pair<int, int>> m_goToShown;
};

} // namespace lintara
