// The help: the manual's pages in the install folder's Help/, shown in the
// program's help window (registered by the application with SetHelpViewer),
// found by the old topic numbers or by the name of a window or command.
#pragma once

#include <functional>
#include <string>

namespace lintara {

// Context numbers of the help topics (the start pane and the Help menu use them).
enum THelpTopic {
    htTutorial = 1,    // "Lintara 101"
    htWhatsNew = 2,    // "What's New in Lintara 2"
    htMainWindow = 10, // the main window and its commands
    htOptions = 11,    // the Options dialog
    htStartPane = 12,  // the start pane and case files
    htCustomize = 13   // toolbar and keyboard customization
};

// The help folder: InstallDir + "Help/".
std::string HelpFolder();
// The page of a context number (the overview for an unknown one), relative to the help folder.
std::string HelpTopicPage(int context);
// The page of a context number, with its folder.
std::string HelpTopicFile(int context);

// Shows a place in the manual ("Page.html" or "Page.html#anchor"). The
// application's viewer when one is set; else the page is opened with the
// desktop's browser, and a failure is said naming the file.
using THelpViewer = std::function<void(const std::string &target)>;
void SetHelpViewer(THelpViewer viewer);
void ShowHelpTarget(const std::string &target);
// Opens the topic's page.
void ShowHelpTopic(int context);

} // namespace lintara
