// What the shell asks of the transcript window, and a plain reader that fills
// the bottom panel until the transcript window with its viewer, highlights and
// copy commands takes its place through TForm_Main::SetTranscriptWindow.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

class QLabel;
class QPlainTextEdit;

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

// Page:line and text of each line, read-only, with the transcript's name over it.
class TForm_TranscriptReader : public QWidget, public ITranscriptWindow {
public:
    explicit TForm_TranscriptReader(QWidget *parent = nullptr);
    ~TForm_TranscriptReader() override;

    QWidget *Widget() override { return this; }
    int ShownTranscriptID() const override;
    std::string ShownTranscriptName() const override;
    void LoadTranscript(int transcriptID) override;
    void ClearTranscript() override;
    void GoToPageLine(int pageNum, int lineNum) override;
    void SelectPageLines(int pageStart, int lineStart, int pageEnd, int lineEnd) override;
    bool HasSelection() const override;
    const TTranscriptData *ShownTranscript() const override { return m_data.get(); }
    bool SelectedRows(int &firstLine, int &lastLine, std::string &selectedText) const override;
    void RefreshHighlights() override;
    void ExportTo(const std::string &fileName, int format) override;
    void FocusHeader() override;

    QLabel *Label_Header;
    QPlainTextEdit *Memo_Text;

private:
    void SelectLines(int first, int last);
    std::unique_ptr<TTranscriptData> m_data;
};

} // namespace lintara
