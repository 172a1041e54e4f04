#include "app/UnitCode_Help.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"

namespace lintara {

std::string HelpFolder()
{
    return InstallDir() + "Help/";
}

std::string HelpTopicFile(int context)
{
    const char *page = "Overview.html";
    switch (context) {
    case htTutorial:
        page = "Lintara101.html";
        break;
    case htWhatsNew:
        page = "WhatsNew.html";
        break;
    case htMainWindow:
        page = "MainWindow.html";
        break;
    case htOptions:
        page = "Options.html";
        break;
    case htStartPane:
        page = "CaseFiles.html";
        break;
    case htCustomize:
        page = "Customize.html";
        break;
    default:
        break;
    }
    return HelpFolder() + page;
}

bool ShowHelpTopic(int context)
{
    const std::string file = HelpTopicFile(context);
    return FileExists(file) && OpenDocument(file);
}

} // namespace lintara
