// The case window: the transcripts of the open case as a flat list sorted by
// name, the commands on the selected transcript, the title of the program,
// and the find state of the find-in-transcripts search.
#pragma once

#include "app/UnitCode_ReaderPlace.h"
#include "viewer/UnitCode_Find.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;

namespace lintara {

class ITranscriptWindow;
class TlnFormBehaviour;
class TNotifyLinkClient;

// What the case window asks of the main window.
class ICaseWindowHost {
public:
    virtual ~ICaseWindowHost() = default;
    virtual void SetCaption(const std::string &title) = 0;
    // None: "Lintara" with the application image.
    virtual void SetOutBarCaption(const std::optional<std::string> &text) = 0;
    virtual void SetStatusTranscript(const std::string &text) = 0;
    virtual void ReleaseOutBarButton() = 0;
    // The reader's place, taken before the lists reload and given back after;
    // a host that keeps none leaves the reader at the start of the transcript.
    virtual TReaderPlace RememberPlace() { return {}; }
    virtual void RestorePlace(const TReaderPlace &place) { (void)place; }
};

class TForm_Case : public QWidget {
public:
    TForm_Case(ICaseWindowHost &host, QWidget *parent = nullptr);
    ~TForm_Case() override;

    void SetTranscriptWindow(ITranscriptWindow *window) { m_textWindow = window; }
    ITranscriptWindow *TranscriptWindow() const { return m_textWindow; }

    bool CreateNewCase(const std::string &fileName);
    bool OpenExistingCase(const std::string &fileName);
    void CloseCaseWindow();
    bool IsCaseOpen() const;
    void LoadTranscriptList(int transcriptID);
    void SelectTranscriptNode(QTreeWidgetItem *node);
    void ShowTranscriptNode(QTreeWidgetItem *node);
    QTreeWidgetItem *GetSelectedNode();
    QTreeWidgetItem *FindTranscriptNode(int transcriptID) const;
    void DeleteTranscriptNode(int transcriptID);
    void RenameSelected();
    void ShowProperties();
    void ImportFiles(const std::vector<std::string> &fileNames);
    void ImportFromClipboard();
    void UpdateShownTranscript(const std::string &fileName);
    void OnTranscriptClick(void *sender, const std::string &wordText, int transcriptID);
    void OnWordHitClick(void *sender, const std::string &wordText, int transcriptID, int pageNum, int lineNum,
                        int linePos);
    // "transcriptID,pageStart,lineStart,pageEnd,lineEnd" — the parsed source reference.
    void SelectPageLines(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd);
    void SetTitle(const std::optional<std::string> &text = std::nullopt);

    // The find state; reset when the case closes.
    TFindState &FindState() { return m_find; }
    void ResetFindState() { m_find.Reset(); }
    // Runs the find-next routine the Find window registered, when the find text is not empty.
    void FindNext();
    void SetFindNextRoutine(std::function<void()> routine) { m_findNext = std::move(routine); }
    // Closes the Find window when the case closes.
    void SetCloseFindWindow(std::function<void()> routine) { m_closeFind = std::move(routine); }

    // Attached to the transcript list's notifier by the main window at first show.
    TNotifyLinkClient &TranscriptListClient() { return *m_listClient; }
    bool Busy() const { return m_busy; }
    int ShownTranscriptID() const;
    int NodeTranscriptID(QTreeWidgetItem *node) const;

    QTreeWidget *Tree_Transcripts;
    QMenu *Popup_Tree;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void TranscriptListChanged();
    void CreateTree();
    ICaseWindowHost &m_host;
    ITranscriptWindow *m_textWindow = nullptr;
    TlnFormBehaviour *m_lnForm;
    std::unique_ptr<TNotifyLinkClient> m_listClient;
    bool m_busy = false;
    TFindState m_find;
    std::function<void()> m_findNext;
    std::function<void()> m_closeFind;
    QTreeWidgetItem *m_pressedNode = nullptr;
};

// Cuts a UTF-8 text to at most that many characters, never inside one.
std::string CutToCharacters(const std::string &text, size_t count);

} // namespace lintara
