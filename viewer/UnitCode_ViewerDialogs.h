// The dialogs the transcript window opens: Go To. The application registers
// them with the user interface; without one the dialog answers Cancel.
#pragma once

namespace lintara {

class IViewerDialogs {
public:
    virtual ~IViewerDialogs() = default;
    // Go To, opened with a page and line; true (with the user's page and
    // line, each 1 to 2147483647) on "Go To".
    virtual bool ShowGoTo(int &pageNum, int &lineNum) = 0;
};

// The registered dialog's answer, or false (Cancel) when none is registered.
bool ShowGoToDialog(int &pageNum, int &lineNum);

} // namespace lintara
