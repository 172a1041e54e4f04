/*
 * Runs the case window's transcript pane: a tree of the open case's transcripts, built from the
 * data module's transcript list and sorted by name. The selected node decides which transcript the
 * text window shows. Opening, closing, importing, renaming and deleting go through
 * DataModule_Lintara; the window then rebuilds the tree with LoadTranscriptList and reports the
 * title, status text and out-bar caption to its ICaseWindowHost. SelectTranscriptNode loads a node
 * only when it differs from the shown transcript, while ShowTranscriptNode always loads it. m_busy
 * stops the list-change notification from rebuilding the tree while the window's own deletes and
 * imports are still running.
 */
#include "app/UnitForm_Case.h"

#include "app/UnitForm_Properties.h"
#include "corvane/UnitCode_Corvane.h"
#include "import/UnitCode_ImportTranscripts.h"
#include "import/UnitCode_Reanchor.h"
#include "import/UnitForm_ReanchorReport.h"
#include "platform/UnitCode_Globals.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitForm_lnForm.h"
#include "store/UnitCode_NotifyLink.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitForm_TranscriptWindow.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

// RenameSelected cuts names to this many characters.
constexpr size_t kMaxTranscriptName = 255;

// Restores a flag however the scope is left.
class TFlagScope {
public:
    explicit TFlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TFlagScope() { m_flag = false; }
    TFlagScope(const TFlagScope &) = delete;
    TFlagScope &operator=(const TFlagScope &) = delete;

private:
    bool &m_flag;
};

TDataModule_Lintara *OpenCase()
{
    // The data module counts only while a case is open, so callers test one pointer for both
    // conditions.
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
}

} // namespace

// Counts UTF-8 characters by their lead bytes, skipping continuation bytes (top bits 10), and cuts
// just before the character that follows the first count characters, so a multibyte character is
// never split. For "héllo" and count 2 it returns "hé", three bytes. Text of count characters or
// fewer comes back whole.
std::string CutToCharacters(const std::string &text, size_t count)
{
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == count)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

TForm_Case::TForm_Case(ICaseWindowHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName("Form_Case");
    m_lnForm = new TlnFormBehaviour(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Nulled before CreateTree, which deletes any earlier tree.
    Tree_Transcripts = nullptr;
    Popup_Tree = new QMenu(this);
    CreateTree();
    // The callback ignores its argument and rebuilds through TranscriptListChanged.
    m_listClient = std::make_unique<TNotifyLinkClient>([this](void *) { TranscriptListChanged(); });
}

TForm_Case::~TForm_Case() = default;

void TForm_Case::CreateTree()
{
    // Made in code, replacing any earlier tree.
    delete Tree_Transcripts;
    Tree_Transcripts = new QTreeWidget(this);
    Tree_Transcripts->setObjectName("Tree_Transcripts");
    Tree_Transcripts->setHeaderHidden(true);
    Tree_Transcripts->setRootIsDecorated(false);
    Tree_Transcripts->setItemsExpandable(false);
    Tree_Transcripts->setIndentation(19);
    Tree_Transcripts->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree_Transcripts->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree_Transcripts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree_Transcripts->setFrameShape(QFrame::NoFrame);
    Tree_Transcripts->setTextElideMode(Qt::ElideMiddle);
    Tree_Transcripts->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The selection stays visible without the focus.
    QPalette pal = Tree_Transcripts->palette();
    pal.setBrush(QPalette::Inactive, QPalette::Highlight, pal.brush(QPalette::Active, QPalette::Highlight));
    pal.setBrush(QPalette::Inactive, QPalette::HighlightedText, pal.brush(QPalette::Active, QPalette::HighlightedText));
    Tree_Transcripts->setPalette(pal);
    // Key and context-menu events reach the tree itself and mouse events reach its viewport, so
    // both are filtered.
    Tree_Transcripts->installEventFilter(this);
    Tree_Transcripts->viewport()->installEventFilter(this);
    // layout() is the QVBoxLayout made in the constructor, so CreateTree must run after it exists.
    layout()->addWidget(Tree_Transcripts);
}

bool TForm_Case::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree_Transcripts) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            // Enter shows the selected node and is consumed. Escape, Tab and Ctrl+C below release
            // the out-bar button but still reach the tree.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ShowTranscriptNode(GetSelectedNode());
                return true;
            }
            if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab ||
                (key->key() == Qt::Key_C && key->modifiers() & Qt::ControlModifier))
                m_host.ReleaseOutBarButton();
        } else if (event->type() == QEvent::ContextMenu) {
            auto *menuEvent = static_cast<QContextMenuEvent *>(event);
            // The event's position is in tree coordinates, while itemAt takes viewport
            // coordinates, hence the mapping. A right-click on a node makes it current before the
            // menu opens. The event is consumed even when the menu is empty.
            if (QTreeWidgetItem *node =
                    Tree_Transcripts->itemAt(Tree_Transcripts->viewport()->mapFrom(Tree_Transcripts, menuEvent->pos())))
                Tree_Transcripts->setCurrentItem(node);
            if (!Popup_Tree->isEmpty())
                Popup_Tree->popup(menuEvent->globalPos());
            return true;
        }
    } else if (watched == Tree_Transcripts->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Only a left press records a node; any other button clears it, so the following
            // release shows nothing.
            m_pressedNode =
                mouse->button() == Qt::LeftButton ? Tree_Transcripts->itemAt(mouse->position().toPoint()) : nullptr;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            QTreeWidgetItem *node = Tree_Transcripts->itemAt(mouse->position().toPoint());
            // Shown only when released over the node pressed, and that node is selected.
            if (mouse->button() == Qt::LeftButton && node && node == m_pressedNode) {
                QTreeWidgetItem *pressed = m_pressedNode;
                m_pressedNode = nullptr;
                // The tree selects on press; let it finish before looking.
                if (Tree_Transcripts->currentItem() == pressed && pressed->isSelected())
                    ShowTranscriptNode(pressed);
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A double-click on a node opens its properties and is consumed; on empty space it
            // goes on to the tree.
            if (mouse->button() == Qt::LeftButton && Tree_Transcripts->itemAt(mouse->position().toPoint())) {
                ShowProperties();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TForm_Case::CreateNewCase(const std::string &fileName)
{
    // SetTitle runs whether or not the case came up, so the caption matches the state the data
    // module is left in.
    bool ok = DataModule_Lintara && DataModule_Lintara->CreateCase(fileName);
    SetTitle();
    return ok;
}

bool TForm_Case::OpenExistingCase(const std::string &fileName)
{
    bool ok = DataModule_Lintara && DataModule_Lintara->OpenCase(fileName);
    SetTitle();
    return ok;
}

void TForm_Case::CloseCaseWindow()
{
    // The find is closed and its state reset before the case goes. Then the text window and the
    // tree are emptied, and the title is set from the resulting state.
    if (m_closeFind)
        m_closeFind();
    ResetFindState();
    if (DataModule_Lintara)
        DataModule_Lintara->CloseCase();
    if (m_textWindow)
        m_textWindow->ClearTranscript();
    Tree_Transcripts->clear();
    SetTitle();
}

bool TForm_Case::IsCaseOpen() const
{
    return OpenCase() != nullptr;
}

int TForm_Case::NodeTranscriptID(QTreeWidgetItem *node) const
{
    // IDs live in the node's Qt::UserRole data; a null node gives 0.
    return node ? node->data(0, Qt::UserRole).toInt() : 0;
}

int TForm_Case::ShownTranscriptID() const
{
    return m_textWindow ? m_textWindow->ShownTranscriptID() : 0;
}

void TForm_Case::LoadTranscriptList(int transcriptID)
{
    // The status is cleared and the tree emptied with its signals blocked, so the clear emits no
    // selection signals. Painting stays off until the nodes are in, and is turned back on before
    // an exception leaves.
    m_host.SetStatusTranscript({});
    Tree_Transcripts->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(Tree_Transcripts);
        Tree_Transcripts->clear();
    }
    try {
        TDataModule_Lintara *dm = OpenCase();
        // The out-bar caption is cleared when there is no case or the case has no transcript.
        if (!dm || dm->TranscriptList().Count() == 0)
            m_host.SetOutBarCaption(std::nullopt);
        if (dm) {
            const TTranscriptList &list = dm->TranscriptList();
            QList<QTreeWidgetItem *> items;
            items.reserve(list.Count());
            for (int i = 0; i < list.Count(); ++i) {
                auto *node = new QTreeWidgetItem;
                node->setText(0, QString::fromStdString(list.Texts(i)));
                node->setToolTip(0, node->text(0)); // the pane cuts long names
                node->setData(0, Qt::UserRole, list.IDs(i));
                node->setIcon(0, QIcon::fromTheme(QStringLiteral("text-x-generic"),
                                                  QApplication::style()->standardIcon(QStyle::SP_FileIcon)));
                items.append(node);
            }
            // By name without regard to case, as every other list of the program.
            std::stable_sort(items.begin(), items.end(), [](const QTreeWidgetItem *a, const QTreeWidgetItem *b) {
                const int folded = a->text(0).compare(b->text(0), Qt::CaseInsensitive);
                // Names equal without case fall back to a case-sensitive order, so the order is
                // fixed: "ABC" comes before "abc", since upper-case letters have lower code units.
                return folded != 0 ? folded < 0 : a->text(0) < b->text(0);
            });
            Tree_Transcripts->addTopLevelItems(items);
        }
    } catch (...) {
        Tree_Transcripts->setUpdatesEnabled(true);
        throw;
    }
    Tree_Transcripts->setUpdatesEnabled(true);
    // Uses the node for transcriptID, or else the first node, so an ID with no node, such as -1,
    // selects the first. A node that is already current and selected is shown directly, since
    // SelectTranscriptNode may skip the load.
    QTreeWidgetItem *node = FindTranscriptNode(transcriptID);
    if (!node && Tree_Transcripts->topLevelItemCount() > 0)
        node = Tree_Transcripts->topLevelItem(0);
    if (!node)
        return;
    if (node == Tree_Transcripts->currentItem() && node->isSelected())
        ShowTranscriptNode(node);
    else
        SelectTranscriptNode(node);
}

void TForm_Case::SelectTranscriptNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    Tree_Transcripts->setCurrentItem(node);
    node->setSelected(true);
    Tree_Transcripts->scrollToItem(node);
    // Loads only when another transcript, or none, is shown. Otherwise it only refreshes the
    // status, e.g. "Transcript 3 of 7" for the third of seven nodes.
    if (ShownTranscriptID() != NodeTranscriptID(node) || ShownTranscriptID() == 0)
        ShowTranscriptNode(node);
    else
        m_host.SetStatusTranscript(FormatStr("Transcript %d of %d", Tree_Transcripts->indexOfTopLevelItem(node) + 1,
                                             Tree_Transcripts->topLevelItemCount()));
}

void TForm_Case::ShowTranscriptNode(QTreeWidgetItem *node)
{
    if (!node)
        return;
    const int id = NodeTranscriptID(node);
    if (m_textWindow)
        m_textWindow->LoadTranscript(id);
    // Loading can reload the list (a change found on the way), and its nodes with it.
    node = FindTranscriptNode(id);
    m_host.SetStatusTranscript(node ? FormatStr("Transcript %d of %d", Tree_Transcripts->indexOfTopLevelItem(node) + 1,
                                                Tree_Transcripts->topLevelItemCount())
                                    : std::string());
    // The out-bar caption becomes the shown transcript's name, or is cleared when nothing is shown
    // after the load.
    if (IsCaseOpen())
        m_host.SetOutBarCaption(m_textWindow && m_textWindow->ShownTranscriptID()
                                    ? std::optional<std::string>(m_textWindow->ShownTranscriptName())
                                    : std::nullopt);
}

QTreeWidgetItem *TForm_Case::GetSelectedNode()
{
    if (!IsCaseOpen())
        return nullptr;
    QList<QTreeWidgetItem *> selected = Tree_Transcripts->selectedItems();
    // With nothing selected, the node of the shown transcript is selected and returned instead.
    // Returns null when no case is open or neither node exists.
    if (!selected.isEmpty())
        return selected.front();
    QTreeWidgetItem *node = FindTranscriptNode(ShownTranscriptID());
    if (node) {
        Tree_Transcripts->setCurrentItem(node);
        node->setSelected(true);
    }
    return node;
}

QTreeWidgetItem *TForm_Case::FindTranscriptNode(int transcriptID) const
{
    // Linear search over the top-level nodes; returns null when no node has the ID.
    for (int i = 0; i < Tree_Transcripts->topLevelItemCount(); ++i)
        if (NodeTranscriptID(Tree_Transcripts->topLevelItem(i)) == transcriptID)
            return Tree_Transcripts->topLevelItem(i);
    return nullptr;
}

void TForm_Case::TranscriptListChanged()
{
    // The case window's own deletes and imports reload the list themselves.
    if (m_busy || !IsCaseOpen())
        return;
    // The reading place and the shown ID are taken before the text window is cleared. The rebuilt
    // list then reselects the same transcript, and the place is put back.
    const TReaderPlace place = m_host.RememberPlace();
    int shown = ShownTranscriptID();
    if (m_textWindow)
        m_textWindow->ClearTranscript();
    LoadTranscriptList(shown);
    m_host.RestorePlace(place);
}

void TForm_Case::DeleteTranscriptNode(int transcriptID)
{
    // 0 means the selected node. Returns without deleting when there is no node or the answer is
    // No.
    QTreeWidgetItem *node = transcriptID == 0 ? GetSelectedNode() : FindTranscriptNode(transcriptID);
    if (!node)
        return;
    if (!ConfirmYesNoDefaultNoFmt("Delete %s?", node->text(0).toStdString().c_str()))
        return;
    TWaitCursor wait;
    // m_busy stays set until the method ends, covering the reload below.
    TFlagScope busy(m_busy);
    if (m_textWindow)
        m_textWindow->ClearTranscript();
    const int id = NodeTranscriptID(node);
    DataModule_Lintara->DeleteTranscript(id);
    // The neighbour is read from the tree, which still holds the deleted node until the reload:
    // the node below, or else the one above. Deleting C from A, B, C selects B; deleting the only
    // node passes -1 and reloads an empty list.
    const int index = Tree_Transcripts->indexOfTopLevelItem(node);
    QTreeWidgetItem *next = Tree_Transcripts->topLevelItem(index + 1);
    if (!next && index > 0)
        next = Tree_Transcripts->topLevelItem(index - 1);
    LoadTranscriptList(next ? NodeTranscriptID(next) : -1);
}

void TForm_Case::RenameSelected()
{
    QTreeWidgetItem *node = GetSelectedNode();
    if (!node)
        return;
    const int id = NodeTranscriptID(node);
    std::string proposed = node->text(0).toStdString();
    // Asks until the rename succeeds. A cancelled or blank answer ends it, and the name is trimmed
    // and cut to kMaxTranscriptName characters. A taken name shows an error and asks again with
    // the cut name proposed.
    for (;;) {
        auto answer = UI().InputBox("Rename", "Enter New Name:", proposed);
        if (!answer)
            return;
        std::string name = Trim(*answer);
        if (name.empty())
            return;
        name = CutToCharacters(name, kMaxTranscriptName);
        // The transcript may have gone while the dialog was open; then nothing is renamed.
        if (!DataModule_Lintara->CheckTranscriptExists(id))
            return;
        // The reading place is put back only after a successful rename.
        const TReaderPlace place = m_host.RememberPlace();
        if (DataModule_Lintara->RenameTranscript(id, name)) {
            m_host.RestorePlace(place);
            return;
        }
        ErrorBox("There is already a transcript with that name.");
        proposed = name;
    }
}

void TForm_Case::ShowProperties()
{
    QTreeWidgetItem *node = GetSelectedNode();
    if (!node)
        return;
    TForm_Properties dialog(NodeTranscriptID(node), window());
    dialog.exec();
}

void TForm_Case::ImportFiles(const std::vector<std::string> &fileNames)
{
    // m_busy covers the import and the reload, and the inner block ends it before RestorePlace. A
    // positive result returns without restoring, and that result is passed as the transcript to
    // select.
    const TReaderPlace place = m_host.RememberPlace();
    {
        TFlagScope busy(m_busy);
        const int imported = ImportTranscripts(*DataModule_Lintara, fileNames);
        if (imported > 0) {
            LoadTranscriptList(imported);
            return;
        }
        // Nothing came in (a cancelled preview, a refusal): the reader stays where they were.
        LoadTranscriptList(place.TranscriptID ? place.TranscriptID : ShownTranscriptID());
    }
    m_host.RestorePlace(place);
}

void TForm_Case::ImportFromClipboard()
{
    TFlagScope busy(m_busy);
    // Only a positive result reloads the list, selecting that ID; otherwise the tree stays as it
    // was.
    int id = lintara::ImportFromClipboard(*DataModule_Lintara);
    if (id > 0)
        LoadTranscriptList(id);
}

void TForm_Case::UpdateShownTranscript(const std::string &fileName)
{
    const int shown = ShownTranscriptID();
    // Does nothing when no transcript is shown.
    if (shown == 0)
        return;
    std::unique_ptr<ICorvane> corvane = CreateCorvane();
    TReanchorReport report;
    // Asks about the highlights, then reloads the selected node whatever the outcome. The report
    // window opens only when the update went through and the report lists highlights.
    const bool updated =
        UpdateTranscript(*DataModule_Lintara, shown, fileName, TUpdateHighlights::Ask, &report, corvane.get());
    ShowTranscriptNode(GetSelectedNode());
    if (updated && !report.Highlights.empty()) {
        TForm_ReanchorReport window(report, this);
        window.exec();
    }
}

void TForm_Case::OnTranscriptClick(void *sender, const std::string &wordText, int transcriptID)
{
    (void)sender;
    (void)wordText;
    // A click on the transcript already shown does nothing. A node that is already current and
    // selected is shown directly, without touching the selection.
    if (!IsCaseOpen() || ShownTranscriptID() == transcriptID)
        return;
    QTreeWidgetItem *node = FindTranscriptNode(transcriptID);
    if (!node)
        return;
    if (Tree_Transcripts->currentItem() == node && node->isSelected())
        ShowTranscriptNode(node);
    else
        SelectTranscriptNode(node);
}

void TForm_Case::OnWordHitClick(void *sender, const std::string &wordText, int transcriptID, int pageNum, int lineNum,
                                int linePos)
{
    (void)sender;
    (void)wordText;
    (void)linePos;
    QTreeWidgetItem *node = FindTranscriptNode(transcriptID);
    if (!node) {
        ErrorBox("Cannot find Transcript ID = " + std::to_string(transcriptID) + ".");
        return;
    }
    // Reselects before moving to the line when the node is not current and selected, or when
    // another transcript is shown.
    if (!(Tree_Transcripts->currentItem() == node && node->isSelected()) || ShownTranscriptID() != transcriptID)
        SelectTranscriptNode(node);
    UI().ProcessMessages();
    if (m_textWindow)
        m_textWindow->GoToPageLine(pageNum, lineNum);
}

void TForm_Case::SelectPageLines(int transcriptID, int pageStart, int lineStart, int pageEnd, int lineEnd)
{
    // Does nothing without an open case; a transcript with no node gets an error box. At the end,
    // the text window's widget takes the focus.
    if (!IsCaseOpen())
        return;
    QTreeWidgetItem *node = FindTranscriptNode(transcriptID);
    if (!node) {
        ErrorBox("Cannot find Transcript ID = " + std::to_string(transcriptID) + ".");
        return;
    }
    if (!(Tree_Transcripts->currentItem() == node && node->isSelected()) || ShownTranscriptID() != transcriptID)
        SelectTranscriptNode(node);
    UI().ProcessMessages();
    if (m_textWindow) {
        // Arguments pass on in the order page start, line start, page end, line end.
        m_textWindow->SelectPageLines(pageStart, lineStart, pageEnd, lineEnd);
        m_textWindow->Widget()->setFocus();
    }
}

void TForm_Case::SetTitle(const std::optional<std::string> &text)
{
    TDataModule_Lintara *dm = OpenCase();
    std::string title;
    // A non-empty text wins. Otherwise, with a case open, the title is the caption, " - " and the
    // case name, e.g. a case named Case1 gives the caption followed by " - Case1"; with no case,
    // it is the caption alone.
    if (text && !text->empty())
        title = *text;
    else if (dm)
        title = MessageCaption() + " - " + dm->GetCaseName();
    else
        title = MessageCaption();
    m_host.SetCaption(title);
    // With a case open, the out-bar caption names the shown transcript; without one, the status
    // and the out-bar caption are cleared.
    if (dm) {
        const int shown = ShownTranscriptID();
        m_host.SetOutBarCaption(shown ? std::optional<std::string>(m_textWindow->ShownTranscriptName()) : std::nullopt);
    } else {
        m_host.SetStatusTranscript({});
        m_host.SetOutBarCaption(std::nullopt);
    }
}

void TForm_Case::FindNext()
{
    // Needs both a search text and a find-next callback, and otherwise does nothing.
    if (m_find.FindText.empty() || !m_findNext)
        return;
    m_findNext();
}

} // namespace lintara
