// The application's interface with the dialogs answered by the test: file
// dialogs and input boxes from queues (cancel when empty), message boxes
// recorded and answered from a queue or with their default button.
#pragma once

#include "app/QtUserInterface.h"
#include "import/UnitCode_ImportDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace lintara::test {

class TTestUserInterface : public TQtUserInterface {
public:
    // Imports take every transcript as parsed, without the modal preview;
    // a test that wants the real dialogs registers them again.
    TTestUserInterface() { RegisterDialogs<IImportDialogs>(nullptr); }

    std::deque<std::vector<std::string>> FileAnswers;
    std::vector<TFileDialogOptions> Dialogs;
    std::deque<std::optional<std::string>> Inputs;
    std::deque<std::optional<std::string>> Folders;
    std::deque<TMsgResult> Answers;
    struct TMessage {
        std::string Text;
        TMsgIcon Icon;
        TMsgButtons Buttons;
    };
    std::vector<TMessage> Messages;

    std::vector<std::string> PromptForFileName(const TFileDialogOptions &options) override
    {
        Dialogs.push_back(options);
        if (FileAnswers.empty())
            return {};
        auto r = FileAnswers.front();
        FileAnswers.pop_front();
        return r;
    }
    std::optional<std::string> InputBox(const std::string &, const std::string &, const std::string &value) override
    {
        InputValues.push_back(value);
        if (Inputs.empty())
            return std::nullopt;
        auto r = Inputs.front();
        Inputs.pop_front();
        return r;
    }
    std::optional<std::string> BrowseForFolder(const std::string &title, const std::string &) override
    {
        FolderTitles.push_back(title);
        if (Folders.empty())
            return std::nullopt;
        auto r = Folders.front();
        Folders.pop_front();
        return r;
    }
    TMsgResult ShowMessageBox(const std::string &text, TMsgIcon icon, TMsgButtons buttons, int defaultButton) override
    {
        Messages.push_back({text, icon, buttons});
        if (!Answers.empty()) {
            auto r = Answers.front();
            Answers.pop_front();
            return r;
        }
        return ButtonsOf(buttons).at(static_cast<size_t>(defaultButton));
    }
    std::vector<std::string> InputValues;
    std::vector<std::string> FolderTitles;
};

} // namespace lintara::test
