// The help: one HTML page per topic in the install folder's Help/, opened with
// the desktop's browser.
#pragma once

#include <string>

namespace lintara {

// Context numbers of the help topics.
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
// The page of a context number (the overview for an unknown one).
std::string HelpTopicFile(int context);
// Opens the topic's page; false when it could not be opened.
bool ShowHelpTopic(int context);

} // namespace lintara
