/*
 * Opens places in the manual: a target such as "Options.html#x" goes to the viewer the application
 * registered, or, when none is set, its page file in Help/ under the install folder is opened with
 * xdg-open. Topic numbers map to fixed page names, and unknown ones map to the overview.
 */
#include "app/UnitCode_Help.h"

#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_UserInterface.h"

namespace lintara {

namespace {

THelpViewer &Viewer()
{
    static THelpViewer viewer;
    return viewer;
}

} // namespace

std::string HelpFolder()
{
    return InstallDir() + "Help/";
}

std::string HelpTopicPage(int context)
{
    switch (context) {
    case htTutorial:
        return "Lintara101.html";
    case htWhatsNew:
        return "WhatsNew.html";
    case htMainWindow:
        return "MainWindow.html";
    case htOptions:
        return "Options.html";
    case htStartPane:
        return "CaseFiles.html";
    case htCustomize:
        return "Customize.html";
    default:
        return "Overview.html";
    }
}

std::string HelpTopicFile(int context)
{
    return HelpFolder() + HelpTopicPage(context);
}

void SetHelpViewer(THelpViewer viewer)
{
    Viewer() = std::move(viewer);
}

void ShowHelpTarget(const std::string &target)
{
    if (Viewer()) {
        Viewer()(target);
        return;
    }
    // The external opener gets only the file, so the anchor is cut off: "Options.html#x" opens
    // Help/Options.html.
    const std::string file = HelpFolder() + target.substr(0, target.find('#'));
    if (!FileExists(file)) {
        ErrorBox(OpenDocumentFailureText(file, 2));
        return;
    }
    const int status = RunProcess("xdg-open", {file});
    if (status != 0)
        ErrorBox(OpenDocumentFailureText(file, status));
}

void ShowHelpTopic(int context)
{
    ShowHelpTarget(HelpTopicPage(context));
}

} // namespace lintara
