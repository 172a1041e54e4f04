/*
 * Shows one transcript in a TTranscriptViewer under a header with the name, ID and page numbers,
 * or a centred caption in its place while nothing is loaded. ShowTranscript loads the lines into
 * m_data through the open case's data module, and m_loaded guards every copy, citation,
 * positioning and find command. The viewer calls back for row details, highlight state, word hits,
 * scrolling and selection changes. Status text, highlight-list work and transcript switches go to
 * the owner through On... callbacks, with the data module as fallback when a callback is unset.
 * Search results arrive through SetSearchResults, whose change events refresh or drop the hit
 * pointers used for word marks. Find runs in a modeless TForm_Find and can move on through the
 * listed transcripts.
 */
#include "viewer/UnitForm_Text.h"

#include "index/UnitComp_TranscriptViewer.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_Citation.h"
#include "search/UnitCode_SearchResults.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"
#include "viewer/UnitCode_Find.h"
#include "viewer/UnitCode_Highlights.h"
#include "viewer/UnitCode_SendToCorvane.h"
#include "viewer/UnitCode_ViewerDialogs.h"
#include "viewer/UnitForm_Find.h"
#include "viewer/UnitForm_ViewerFont.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace lintara {

namespace {

// Height of the header strip holding the name, the ID and the two page labels.
constexpr int kHeaderHeight = 38;
// Bounds that SetViewerFont puts on a point size; for example, 24 becomes 20 and 6 becomes 8.
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 20;

// Returns the global data module only while a case is open, so callers test a single pointer for
// both conditions.
TDataModule_Lintara *OpenCase()
{
    return DataModule_Lintara && DataModule_Lintara->IsCaseOpen() ? DataModule_Lintara : nullptr;
}

} // namespace

// The two result clients are bound to this form here, and are attached to a results object only in
// SetSearchResults.
TForm_Text::TForm_Text(QWidget *parent)
    : QWidget(parent), m_resultsChanged([this](void *) { TakeSearchResults(); }),
      m_resultsChanging([this](void *) { DropSearchResults(); })
{
    setObjectName("Form_Text");
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_Main = new QFrame(this);
    Panel_Main->setObjectName("Panel_Main");
    Panel_Main->setAutoFillBackground(true);
    {
        // Panel_Main is painted in the palette's dark colour, the backdrop behind the caption.
        QPalette p = Panel_Main->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Dark));
        Panel_Main->setPalette(p);
    }
    outer->addWidget(Panel_Main);
    auto *layout = new QVBoxLayout(Panel_Main);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_Header = new QFrame(Panel_Main);
    Panel_Header->setObjectName("Panel_Header");
    Panel_Header->setFixedHeight(kHeaderHeight);
    Panel_Header->setAutoFillBackground(true);
    // The filter turns a mouse press on the header into focus on the viewer.
    Panel_Header->installEventFilter(this);
    auto *header = new QHBoxLayout(Panel_Header);
    header->setContentsMargins(6, 0, 8, 0);
    header->setSpacing(4);
    Label_NameCaption = new QLabel(tr("Name:"), Panel_Header);
    Label_Name = new QLabel(Panel_Header);
    Label_Name->setObjectName("Label_Name");
    Label_IDCaption = new QLabel(tr("ID:"), Panel_Header);
    Label_ID = new QLabel(Panel_Header);
    Label_ID->setObjectName("Label_ID");
    for (QLabel *caption : {Label_NameCaption, Label_IDCaption}) {
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
    }
    header->addWidget(Label_NameCaption);
    header->addWidget(Label_Name, 1);
    header->addSpacing(12);
    header->addWidget(Label_IDCaption);
    header->addWidget(Label_ID);
    header->addSpacing(12);
    auto *pages = new QVBoxLayout;
    pages->setSpacing(0);
    Label_PageNum = new QLabel(Panel_Header);
    Label_PageNum->setObjectName("Label_PageNum");
    Label_PageRange = new QLabel(Panel_Header);
    Label_PageRange->setObjectName("Label_PageRange");
    for (QLabel *l : {Label_PageNum, Label_PageRange})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pages->addWidget(Label_PageNum);
    pages->addWidget(Label_PageRange);
    header->addLayout(pages);
    layout->addWidget(Panel_Header);

    Viewer = new TTranscriptViewer(Panel_Main);
    Viewer->setObjectName("Viewer");
    Viewer->setFrameShape(QFrame::NoFrame);
    // The filter also takes the Copy shortcut away from the viewer; see eventFilter.
    Viewer->installEventFilter(this);
    // Whoever focuses the window means the viewer.
    setFocusProxy(Viewer);
    // Hidden until a transcript loads; Label_Caption, also with stretch 1, takes its place
    // meanwhile.
    Viewer->hide();
    layout->addWidget(Viewer, 1);

    Label_Caption = new QLabel(Panel_Main);
    Label_Caption->setObjectName("Label_Caption");
    Label_Caption->setAlignment(Qt::AlignCenter);
    {
        QFont f(QStringLiteral("Times New Roman"));
        f.setPixelSize(16);
        f.setBold(true);
        Label_Caption->setFont(f);
        QPalette p = Label_Caption->palette();
        // Caption letters use the button-face colour on the dark panel.
        p.setColor(QPalette::WindowText, p.color(QPalette::Button));
        Label_Caption->setPalette(p);
    }
    layout->addWidget(Label_Caption, 1);

    // The viewer asks the transcript data and the case for its rows' details.
    Viewer->SetCallbacks(m_data.ViewerCallbacks());
    // Highlight state comes straight from the data module; with no case open, every line reads as
    // not highlighted.
    Viewer->SetOnGetHighlight([](int line) {
        TDataModule_Lintara *dm = OpenCase();
        return dm && dm->IsLineHighlighted(line);
    });
    Viewer->SetOnGetWordHit([this](int line, int &pos, int &length) { return OnGetWordHit(line, pos, length); });
    // Scrolling changes which lines are visible, so the page label is recomputed.
    Viewer->SetOnScroll([this] { UpdatePagesInView(); });
    Viewer->SetOnSelChange([this] {
        UpdateStatus();
        if (OnSelectionChanged)
            OnSelectionChanged();
    });
    // The viewer reads m_data.Lines in place; the destructor sets this back to nullptr before the
    // member is destroyed.
    Viewer->SetLines(&m_data.Lines);
    PopupMenu_Edit = new QMenu(this);
    PopupMenu_Edit->setObjectName("PopupMenu_Edit");
    Viewer->SetPopupMenu(PopupMenu_Edit);
    Viewer->SetViewerFont(DefaultViewerFont());

    // The connection is stored so the destructor can cut it before the child widgets are torn
    // down.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateHeaderColours(); });
    // -1 marks that no transcript is loaded, the same value ShowNoTranscript sets.
    m_data.SetTranscriptID(-1);
    ShowCaption(tr("No Transcript Selected"));
    ClearHeader();
    UpdateHeaderColours();
}

TForm_Text::~TForm_Text()
{
    // The children's destruction moves the focus; this window is gone by then.
    disconnect(m_focusConnection);
    // The owner may be half gone: emptying the viewer tells it nothing.
    Viewer->SetOnSelChange(nullptr);
    Viewer->SetOnScroll(nullptr);
    OnStatusText = nullptr;
    OnSelectionChanged = nullptr;
    // A still-open find dialog is closed, since its callbacks capture this form.
    CloseFindDialog();
    // Detaches both result clients so the results list no longer calls into this form.
    SetSearchResults(nullptr);
    Viewer->SetLines(nullptr);
}

QFont TForm_Text::DefaultViewerFont()
{
    // The viewer's starting font is fixed-pitch Courier New at 10 points, with the TypeWriter hint
    // for fallback.
    QFont f(QStringLiteral("Courier New"), 10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
}

void TForm_Text::SetViewerFont(const QFont &font)
{
    QFont f = font;
    // Only point-sized fonts are clamped; a font set in pixels reports a point size of -1 and
    // passes through unchanged.
    if (f.pointSize() > 0)
        f.setPointSize(std::clamp(f.pointSize(), kMinFontSize, kMaxFontSize));
    Viewer->SetViewerFont(f);
    // A new font changes how many lines fit, so the page label is recomputed.
    UpdatePagesInView();
}

void TForm_Text::ShowCaption(const QString &caption)
{
    Label_Caption->setText(caption);
    Viewer->hide();
    Label_Caption->show();
}

void TForm_Text::ClearHeader()
{
    Label_Name->clear();
    Label_ID->clear();
    Label_PageNum->clear();
    Label_PageRange->clear();
}

void TForm_Text::ShowTranscript(int transcriptID)
{
    TDataModule_Lintara *dm = OpenCase();
    // The previous state is kept so a failed load can fall back to the transcript shown before.
    const bool wasLoaded = m_loaded;
    const int previousID = m_data.TranscriptID();
    ShowCaption(tr("Loading Transcript..."));
    bool ok = false;
    std::exception_ptr failure;
    {
        // Every change to m_data.Lines below happens inside this TListUpdate's scope, up to the
        // end of the block.
        TListUpdate update(m_data.Lines);
        ClearHeader();
        m_data.Clear();
        m_data.SetTranscriptID(-1);
        m_data.SetName({});
        m_loaded = false;
        // Lets the loading caption and the emptied header paint before the load starts.
        UI().ProcessMessages();
        m_data.SetTranscriptID(transcriptID);
        // An exception is held, not thrown, so the fallback load and the display below still run;
        // it is rethrown at the end.
        try {
            // With no case open, ok stays false and the fallback below is skipped too.
            ok = dm && dm->LoadTranscript(m_data);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!ok && wasLoaded && dm) {
            // The transcript shown before stays; it comes back from the cache.
            m_data.Clear();
            m_data.SetTranscriptID(previousID);
            try {
                ok = dm->LoadTranscript(m_data);
            } catch (...) {
                ok = false;
            }
            // If both loads fail, m_data is emptied and the window shows no transcript.
            if (!ok)
                m_data.Clear();
        }
        if (ok) {
            // dm is non-null here, because ok can only be true after a load through it. The name
            // is taken from the case's transcript list, matched by ID.
            if (const TDBItemData *item = dm->TranscriptList().FindByID(m_data.TranscriptID()))
                m_data.SetName(item->Text);
            m_loaded = true;
            // The hit entry is looked up again for the transcript now loaded, or for the previous
            // one after a fallback.
            m_hitEntry = m_hitList ? m_hitList->FindTranscript(m_data.TranscriptID()) : nullptr;
        }
    }
    if (!ok) {
        ShowNoTranscript();
    } else {
        // Highlights are refreshed before the viewer is shown, so its first paint already has
        // them.
        RefreshHighlights();
        Label_Caption->hide();
        Viewer->show();
        Label_Name->setText(QString::fromStdString(m_data.Name()));
        Label_ID->setText(QString::number(m_data.TranscriptID()));
        Label_PageRange->setText(QString::fromStdString(PageRangeText(m_data)));
        UpdateStatus();
        UpdatePagesInView();
    }
    // An engine error is shown by the command that asked, after the window is whole again.
    if (failure)
        std::rethrow_exception(failure);
}

void TForm_Text::ShowNoTranscript()
{
    m_loaded = false;
    ShowCaption(tr("No Transcript Selected"));
    ClearHeader();
    {
        TListUpdate update(m_data.Lines);
        m_data.Clear();
        m_data.SetTranscriptID(-1);
        m_data.SetName({});
    }
    m_hitEntry = nullptr;
    // The owner's highlight list is cleared if the owner set the callback; otherwise the data
    // module is asked directly with -1 and no callback.
    if (OnClearHighlightList)
        OnClearHighlightList();
    else if (TDataModule_Lintara *dm = OpenCase())
        dm->LoadHighlights(-1, nullptr);
    if (OnStatusText)
        OnStatusText({});
}

void TForm_Text::RefreshHighlights()
{
    // When the owner's callback is set, the owner reloads the highlights itself. Otherwise the
    // data module loads them for the shown transcript, or with -1 when none is loaded.
    if (OnRefreshHighlightList) {
        OnRefreshHighlightList();
    } else if (TDataModule_Lintara *dm = OpenCase()) {
        if (m_loaded)
            dm->LoadHighlights(m_data.TranscriptID(), [this](TFactHighlight &h) { SetHighlightRows(h); });
        else
            dm->LoadHighlights(-1, nullptr);
    }
    // Marks are dropped and the viewport repainted, so rows take their new highlight state through
    // the highlight callback.
    Viewer->ClearMarks();
    Viewer->viewport()->update();
}

void TForm_Text::SetHighlightRows(TFactHighlight &highlight) const
{
    // The qualified name calls the free function with this form's transcript data, not this member
    // again.
    lintara::SetHighlightRows(m_data, highlight);
}

// --- labels and status ---------------------------------------------------------------

void TForm_Text::UpdateStatus()
{
    if (!OnStatusText)
        return;
    if (!m_loaded) {
        OnStatusText({});
        return;
    }
    int row = -1;
    int column = 0;
    Viewer->CaretPosition(Viewer->SelStart(), row, column);
    // The status is built from the caret's row and column at the selection start, plus the
    // viewer's row count.
    OnStatusText(CaretStatusText(m_data, row, column, Viewer->RowCount()));
}

void TForm_Text::UpdatePagesInView()
{
    // With nothing loaded or no lines, the page label is cleared instead of showing page numbers.
    if (!m_loaded || Viewer->RowCount() == 0 || m_data.LineCount() == 0) {
        Label_PageNum->clear();
        return;
    }
    const int last = m_data.LineCount() - 1;
    // Visible rows are clamped to real lines, and the end is never before the first. For example,
    // with 50 lines and rows 48 to 60 visible, first is 48 and end is 49.
    const int first = std::clamp(Viewer->FirstVisibleLine(), 0, last);
    const int end = std::clamp(Viewer->LastVisibleLine(), first, last);
    Label_PageNum->setText(
        QString::fromStdString(PagesInViewText(m_data.PageNumOfLine(first), m_data.PageNumOfLine(end))));
}

void TForm_Text::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize changes which lines are visible, so the page label follows.
    UpdatePagesInView();
}

void TForm_Text::UpdateHeaderColours()
{
    QWidget *focus = QApplication::focusWidget();
    // Focus anywhere in Panel_Main, header or viewer, counts as this window being focused.
    const bool focused = focus && (focus == Panel_Main || Panel_Main->isAncestorOf(focus));
    QPalette p = palette();
    // When focused, the header uses highlight colours with a flat frame; otherwise it uses the
    // button face with a raised frame and keeps the palette's text colour.
    if (focused) {
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
        Panel_Header->setFrameStyle(QFrame::NoFrame);
    } else {
        p.setColor(QPalette::Window, p.color(QPalette::Button));
        Panel_Header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    Panel_Header->setPalette(p);
}

bool TForm_Text::eventFilter(QObject *watched, QEvent *event)
{
    // A header click passes focus to the viewer only while a transcript is shown.
    if (watched == Panel_Header && event->type() == QEvent::MouseButtonPress && Viewer->isVisible())
        FocusViewer();
    // Ctrl+C is the main window's Copy, which copies rows joined by CR LF; the
    // edit control would claim the key for its own copy.
    if (watched == Viewer && event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm_Text::FocusViewer()
{
    if (!isVisible())
        return;
    // The window is activated first so setFocus lands in an active window.
    activateWindow();
    if (Viewer->isVisible())
        Viewer->setFocus();
}

void TForm_Text::FocusHeader()
{
    // A QFrame takes no keyboard focus by default. This grants it so setFocus can move focus
    // there, and focusChanged then repaints the header in its focused colours.
    Panel_Header->setFocusPolicy(Qt::StrongFocus);
    Panel_Header->setFocus();
}

// --- selection, citations and copies ---------------------------------------------------

bool TForm_Text::HasSelection() const
{
    // A selection exists only when a transcript is loaded and the selection's two ends differ.
    return m_loaded && Viewer->SelStart() != Viewer->SelEnd();
}

std::string TForm_Text::Citation() const
{
    if (!m_loaded || m_data.LineCount() == 0)
        return {};
    const TRowRange rows = Viewer->SelectedRows();
    // A negative first row means the viewer has no rows selected.
    if (rows.First < 0)
        return {};
    // Rows are converted to page and line numbers before the citation is formed.
    return PageLineCitation(PageLineOfRow(m_data, rows.First), PageLineOfRow(m_data, rows.Last));
}

std::string TForm_Text::PlainText() const
{
    return m_loaded ? Viewer->SelText() : std::string();
}

std::string TForm_Text::PageLineText() const
{
    if (!m_loaded)
        return {};
    // The lower end is used because a selection can run either way; its line gives the page and
    // line that head the copy.
    const int first = Viewer->LineFromChar(std::min(Viewer->SelStart(), Viewer->SelEnd()));
    return PageLineCopyText(m_data, first, Viewer->SelText());
}

std::string TForm_Text::SourceLinkText() const
{
    if (!m_loaded)
        return {};
    // The link carries the transcript ID, the page-line citation and the transcript's name.
    return lintara::SourceLinkText(m_data.TranscriptID(), Citation(), m_data.Name());
}

std::string TForm_Text::BriefCitation() const
{
    TDataModule_Lintara *dm = OpenCase();
    if (!m_loaded || !dm || m_data.LineCount() == 0)
        return {};
    const TRowRange rows = Viewer->SelectedRows();
    if (rows.First < 0)
        return {};
    const TPageLine start = PageLineOfRow(m_data, rows.First), end = PageLineOfRow(m_data, rows.Last);
    // The short citation is built from the case's source name and the start and end page and line.
    return SourceCitation(SourceCiteName(*dm, m_data), {start.Page, start.Line, end.Page, end.Line});
}

std::string TForm_Text::CitedText() const
{
    const std::string citation = BriefCitation();
    // No citation means no cited text, rather than a quote without its source.
    return citation.empty() ? std::string() : QuoteWithCitation(PlainText(), citation);
}

void TForm_Text::CopyPlain()
{
    // Each copy does nothing without a selection, so the clipboard keeps its current content.
    if (HasSelection())
        QGuiApplication::clipboard()->setText(QString::fromStdString(PlainText()));
}

void TForm_Text::CopyPageLine()
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(QString::fromStdString(PageLineText()));
}

void TForm_Text::CopySourceLink()
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(QString::fromStdString(SourceLinkText()));
}

void TForm_Text::CopyWithCitation()
{
    if (HasSelection())
        QGuiApplication::clipboard()->setText(QString::fromStdString(CitedText()));
}

bool TForm_Text::SelectedRows(int &firstLine, int &lastLine, std::string &selectedText) const
{
    if (!HasSelection())
        return false;
    const TRowRange rows = Viewer->SelectedRows();
    if (rows.First < 0)
        return false;
    firstLine = rows.First;
    lastLine = rows.Last;
    selectedText.clear();
    // Selected lines are joined by CR LF, stopping at the last loaded line; for example, rows 3 to
    // 5 give three lines with two CR LF between them.
    for (int i = firstLine; i <= lastLine && i < m_data.LineCount(); ++i) {
        if (i > firstLine)
            selectedText += "\r\n";
        selectedText += m_data.LineText(i);
    }
    return true;
}

// --- positioning ---------------------------------------------------------------------

TSendToCorvaneResult TForm_Text::SendToCorvane(ICorvane &corvane, bool update, bool includePgLn)
{
    // Pending events are handled before the selection is read.
    UI().ProcessMessages();
    TDataModule_Lintara *dm = OpenCase();
    if (!dm || !HasSelection())
        return {};
    // Whole words first: the fact text and the highlight's range follow the widened selection.
    Viewer->SelectWholeWords();
    const TRowRange rows = Viewer->SelectedRows();
    if (rows.First < 0)
        return {};
    const TSendToCorvaneResult result =
        lintara::SendToCorvane(*dm, corvane, m_data, rows.First, rows.Last, PlainText(), update, includePgLn,
                               static_cast<std::uintptr_t>(window()->winId()));
    // A positive FactResult reloads the highlights so the sent range shows as highlighted.
    if (result.FactResult > 0)
        RefreshHighlights();
    return result;
}

void TForm_Text::SelectPageLines(int pageStart, int lineStart, int pageEnd, int lineEnd)
{
    if (!m_loaded)
        return;
    // The start and end page-line pairs are mapped to row indices; if either is not found, the
    // selection is left unchanged.
    const int a = m_data.LineIndexOf(pageStart, lineStart, true);
    const int b = m_data.LineIndexOf(pageEnd, lineEnd, false);
    if (a < 0 || b < 0)
        return;
    // min and max accept the rows in either order, and the selection runs from the start of one
    // line to the end of the other.
    Viewer->SelectRange(Viewer->LineStart(std::min(a, b)), Viewer->LineEnd(std::max(a, b)));
}

void TForm_Text::GoToPageLine(int pageNum, int lineNum)
{
    if (!m_loaded)
        return;
    const int row = m_data.LineIndexOf(pageNum, lineNum, true);
    if (row < 0)
        return;
    // Moves the caret to the start of the row with an empty selection.
    Viewer->SelectRange(Viewer->LineStart(row), Viewer->LineStart(row));
}

void TForm_Text::GoToDialog()
{
    if (!m_loaded || m_data.LineCount() == 0)
        return;
    // The caret's line, clamped to the loaded lines, fills the dialog with its page and line.
    const int row = std::clamp(Viewer->LineFromChar(Viewer->SelStart()), 0, m_data.LineCount() - 1);
    const TPageLine at = PageLineOfRow(m_data, row);
    int page = at.Page;
    int line = at.Line;
    if (!ShowGoToDialog(page, line))
        return;
    // The chosen page and line are selected as a single whole line.
    SelectPageLines(page, line, page, line);
    FocusViewer();
}

// --- font and export -------------------------------------------------------------------

void TForm_Text::ChooseFont()
{
    TForm_ViewerFont dialog(this);
    dialog.SetFont(Viewer->ViewerFont(), ViewerColor());
    // m_fontDialog points at the stack dialog only while exec runs, and is cleared before the
    // dialog is destroyed.
    m_fontDialog = &dialog;
    const bool ok = dialog.exec() == QDialog::Accepted;
    m_fontDialog = nullptr;
    if (!ok)
        return;
    SetViewerFont(dialog.SelectedFont());
    SetViewerColor(dialog.SelectedColor());
    // The owner is told the font actually applied, after clamping, not the dialog's raw choice.
    if (OnFontChosen)
        OnFontChosen(Viewer->ViewerFont(), ViewerColor());
}

void TForm_Text::SetViewerColor(const QColor &color)
{
    QPalette p = Viewer->palette();
    // An invalid colour falls back to black text.
    p.setColor(QPalette::Text, color.isValid() ? color : QColor(Qt::black));
    Viewer->setPalette(p);
}

QColor TForm_Text::ViewerColor() const
{
    return Viewer->palette().color(QPalette::Text);
}

void TForm_Text::ExportTranscript(const std::string &fileName, int format)
{
    if (!m_loaded)
        return;
    TDataModule_Lintara *dm = OpenCase();
    // The case file name is passed to the export, or an empty string with no case open.
    m_data.ExportToFile(fileName, format, dm ? dm->CaseFileName() : std::string());
}

// --- search hits ---------------------------------------------------------------------

void TForm_Text::SetSearchResults(TSearchTranscriptList *results)
{
    // Each client is removed from the list it listened to before being added to the new one, so it
    // never listens to two lists.
    if (m_resultsChanged.Server())
        m_resultsChanged.Server()->RemoveClient(m_resultsChanged);
    if (m_resultsChanging.Server())
        m_resultsChanging.Server()->RemoveClient(m_resultsChanging);
    m_results = results;
    if (results) {
        results->OnChanged().AddClient(m_resultsChanged);
        results->OnChanging().AddClient(m_resultsChanging);
    }
    // Hit pointers are taken at once, not on the next change event.
    TakeSearchResults();
}

void TForm_Text::TakeSearchResults()
{
    // Runs on OnChanged: the list's new state is taken, the entry for the shown transcript is
    // looked up again, and marks are cleared so rows repaint with fresh hits.
    m_hitList = m_results;
    m_hitEntry = m_hitList && m_loaded ? m_hitList->FindTranscript(m_data.TranscriptID()) : nullptr;
    Viewer->ClearMarks();
}

void TForm_Text::DropSearchResults()
{
    // Runs on OnChanging: the pointers are dropped so no word hit is read from the list while it
    // changes.
    m_hitList = nullptr;
    m_hitEntry = nullptr;
}

bool TForm_Text::OnGetWordHit(int row, int &hitPos, int &hitLength) const
{
    if (!m_hitList || !m_hitEntry)
        return false;
    if (!FindWordHit(m_hitEntry, row, hitPos, hitPos, hitLength))
        return false;
    // A row outside the viewer keeps the hit's length as reported.
    if (row < 0 || row >= Viewer->RowCount())
        return true;
    if (hitLength > 0) {
        // The word as printed, which folding may make shorter or longer ("ﬁle" for file).
        hitLength = PrintedLength(Viewer->Text().RowUtf8(row), hitPos, hitLength);
    } else {
        // A hit whose word the word list has not loaded: the word in the text.
        const int start = Viewer->LineStart(row) + hitPos - 1;
        // hitPos counts from 1, hence the minus one; for example, a row start of 100 and hitPos 5
        // give 104, and the length runs from there to the next word break.
        hitLength = std::max(0, Viewer->Text().WordBreakRight(start) - start);
    }
    return true;
}

// --- find ----------------------------------------------------------------------------

void TForm_Text::FindDialog()
{
    // Without a find state object, no dialog is shown.
    if (!m_find)
        return;
    // Each opening resets the find state before the dialog loads it.
    m_find->Reset();
    const bool created = !m_findForm;
    if (created) {
        m_findForm = new TForm_Find(window());
        // Editing the find text resets the find state too.
        m_findForm->OnTextChanged = [this] {
            if (m_find)
                m_find->Reset();
        };
        m_findForm->OnFindNext = [this](const std::string &text, bool matchCase, bool wholeWord) {
            if (!m_find)
                return;
            m_find->FindText = text;
            m_find->MatchCase = matchCase;
            m_find->WholeWord = wholeWord;
            if (OnFindOptions)
                OnFindOptions(matchCase, wholeWord);
            // The dialog's button runs outside any command: failures end here.
            try {
                FindNext();
            } catch (const EAbort &) {
            } catch (const std::exception &e) {
                ErrorBox(e.what());
            }
        };
    }
    m_findForm->LoadState(*m_find);
    m_findForm->show();
    // The dialog is centred on the main window only when first created; later openings keep it
    // where the user left it.
    if (created) {
        m_findForm->adjustSize();
        QRect frame = m_findForm->frameGeometry();
        frame.moveCenter(window()->frameGeometry().center());
        m_findForm->move(frame.topLeft());
    }
    m_findForm->raise();
    m_findForm->activateWindow();
}

TForm_Find *TForm_Text::FindForm() const
{
    return m_findForm.data();
}

void TForm_Text::CloseFindDialog()
{
    if (m_findForm)
        m_findForm->close();
}

void TForm_Text::FindNext()
{
    // An empty find text or no loaded transcript ends the search quietly.
    if (!m_find || m_find->FindText.empty() || !m_loaded)
        return;
    int start;
    // A fresh search (SearchPosition -1) fixes the transcript to stop at and starts from the
    // selection start. A continued search starts from the selection end, past the last match.
    if (m_find->SearchPosition == -1) {
        const std::vector<int> order = TranscriptOrder ? TranscriptOrder() : std::vector<int>{};
        m_find->StopTranscriptID = StopTranscriptOf(order, CurrentTranscriptID());
        start = Viewer->SelStart();
    } else {
        start = Viewer->SelEnd();
    }
    // Each miss resets the position so the next transcript starts a fresh search.
    while (!SearchFrom(start)) {
        m_find->SearchPosition = -1;
        // A stop ID of -1 keeps the search within this transcript.
        if (m_find->StopTranscriptID == -1) {
            InfoBox(kFinishedThisTranscript);
            return;
        }
        if (CurrentTranscriptID() == m_find->StopTranscriptID) {
            InfoBox(kFinishedAllTranscripts);
            return;
        }
        if (!ConfirmYesNoDefaultNo(kSearchNextTranscript))
            return;
        const std::vector<int> order = TranscriptOrder ? TranscriptOrder() : std::vector<int>{};
        const int next = NextTranscriptOf(order, CurrentTranscriptID());
        if (next < 0)
            return;
        // The owner shows the next transcript if it set the callback; otherwise this form loads
        // it.
        if (ShowListedTranscript)
            ShowListedTranscript(next);
        else
            ShowTranscript(next);
        // If the load failed or a different transcript ended up shown, the search stops.
        if (!m_loaded || CurrentTranscriptID() != next)
            return;
        // The next transcript is searched from its first character.
        start = 0;
    }
}

bool TForm_Text::SearchFrom(int start)
{
    int position;
    int length = 0;
    {
        // The wait cursor covers only the viewer's search, not the selection or focus changes
        // after it.
        TWaitCursor wait;
        position = Viewer->FindText(m_find->FindText, m_find->MatchCase, m_find->WholeWord, start, &length);
    }
    if (position < 0)
        return false;
    MatchFound(position, length);
    return true;
}

void TForm_Text::MatchFound(int position, int length)
{
    Viewer->SelectRange(position, position + length);
    // The next FindNext continues from the end of this match.
    m_find->SearchPosition = position + length;
    if (m_findForm && m_findForm->isVisible()) {
        // The match rectangle is widened 3 pixels on each side, clipped to the viewport and handed
        // to the dialog in screen coordinates, so the dialog can move off the match.
        QRect match = Viewer->RangeRect(position, position + length).adjusted(-3, -3, 3, 3);
        match = match.intersected(Viewer->viewport()->rect());
        const QRect global(Viewer->viewport()->mapToGlobal(match.topLeft()), match.size());
        QScreen *screen = Viewer->screen() ? Viewer->screen() : QGuiApplication::primaryScreen();
        m_findForm->MoveOutOfTheWay(global, screen ? screen->availableGeometry() : QRect());
        m_findForm->raise();
        m_findForm->activateWindow();
        // Focus returns to the find box so the search can go on from the dialog.
        m_findForm->Edit_FindWhat->setFocus();
    } else {
        // Without a visible dialog, the found text is shown in the focused viewer.
        FocusViewer();
    }
}

} // namespace lintara
