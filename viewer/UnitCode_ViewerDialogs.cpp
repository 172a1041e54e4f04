/*
 * Forwards Go To to the dialogs registered with UI(), answering false when none are.
 */
#include "viewer/UnitCode_ViewerDialogs.h"

#include "platform/UnitCode_UserInterface.h"

namespace lintara {

bool ShowGoToDialog(int &pageNum, int &lineNum)
{
    IViewerDialogs *dialogs = UI().Dialogs<IViewerDialogs>();
    return dialogs && dialogs->ShowGoTo(pageNum, lineNum);
}

} // namespace lintara
