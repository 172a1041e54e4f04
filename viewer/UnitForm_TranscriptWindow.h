// What the shell, the highlight list and the request channel ask of the
// transcript window (TForm_Text).
#pragma once

#include <string>

class QWidget;

namespace lintara {

class TTranscriptData;

class ITranscriptWindow {
public:
    virtual ~ITranscriptWindow() = default;
    virtual QWidget *Widget() = 0;
    // 0 when no transcript is shown.
    virtual int ShownTranscriptID() const = 0;
    virtual std::string ShownTranscriptName() const = 0;
    // Loads the transcript (again, when it is the one shown).
    virtual void LoadTranscript(int transcriptID) = 0;
    virtual void ClearTranscript() = 0;
    virtual void GoToPageLine(int pageNum, int lineNum) = 0;
    virtual void SelectPageLines(int pageStart, int lineStart, int pageEnd, int lineEnd) = 0;
    virtual bool HasSelection() const = 0;
    // The transcript on show, or none.
    virtual const TTranscriptData *ShownTranscript() const = 0;
    // The selected rows (widened to whole lines) and their plain text; false
    // without a selection.
    virtual bool SelectedRows(int &firstLine, int &lastLine, std::string &selectedText) const = 0;
    // Reloads the highlight marks of the transcript on show.
    virtual void RefreshHighlights() = 0;
    virtual void ExportTo(const std::string &fileName, int format) = 0;
    // Focus for the popped-out header ("transcript window's header").
    virtual void FocusHeader() = 0;
};

} // namespace lintara
