/*
 * A task pane for finding indexed words: typing in the edit filters the word list box or moves it
 * to the typed word, and the box's active word is handed to the session's index search.
 * ConnectSession connects the box's hit-count, hit and hint callbacks to the session, follows the
 * session's word list through a notify link, and hands the search on; DisconnectSession undoes all
 * of this and the destructor calls it. Words are loaded only while the pane shows, through
 * EnsureLoaded on show and on activation. A status line painted by the pane gives the word count,
 * or says that a typed word is on the ignore list.
 */
#include "search/UnitForm_WordSearch.h"

#include "index/UnitCode_IgnoreWords.h"
#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_UserInterface.h"
#include "search/UnitCode_SearchWords.h"
#include "store/UnitCode_WordList.h"
#include "store/UnitDataModule_Lintara.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace lintara {

namespace {

// The status line: painted by the pane.
class TStatusPaintBox : public QWidget {
public:
    explicit TStatusPaintBox(QWidget *parent) : QWidget(parent) { setObjectName("PaintBox_Status"); }
    std::function<void(QPainter &)> OnPaint;

protected:
    // Painting is passed to OnPaint; with no handler the box paints nothing.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (OnPaint)
            OnPaint(p);
    }
};

} // namespace

TForm_WordSearch::TForm_WordSearch(QWidget *parent)
    : TTranscriptListTaskPane("Word Search", parent), m_wordListLink([this](void *) { WordListChanged(); }),
      m_activeWordLink([this](void *) { ActiveWordChanged(); })
{
    setObjectName("Form_WordSearch");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel_Top = new QWidget(this);
    Panel_Top->setObjectName("Panel_Top");
    Panel_Top->setFixedHeight(30);
    auto *top = new QHBoxLayout(Panel_Top);
    top->setContentsMargins(3, 3, 3, 3);
    top->setSpacing(4);
    Edit_Search = new QLineEdit(Panel_Top);
    Edit_Search->setObjectName("Edit_Search");
    Edit_Search->setPlaceholderText("Enter Search Word");
    // The edit's keys and focus pass through this pane's eventFilter first.
    Edit_Search->installEventFilter(this);
    top->addWidget(Edit_Search, 1);
    Button_Options = new QToolButton(Panel_Top);
    Button_Options->setObjectName("Button_Options");
    Button_Options->setText("Options");
    Button_Options->setPopupMode(QToolButton::InstantPopup);
    Button_Options->setToolButtonStyle(Qt::ToolButtonTextOnly);
    top->addWidget(Button_Options);
    layout->addWidget(Panel_Top);

    Bevel_Search = new QFrame(this);
    Bevel_Search->setObjectName("Bevel_Search");
    Bevel_Search->setFrameShape(QFrame::HLine);
    Bevel_Search->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel_Search);

    WordListBox = new TWordListBox(this);
    // The status line shows the box's word count, so it repaints whenever the box changes.
    WordListBox->OnChange = [this] { PaintBox_Status->update(); };
    WordListBox->ActiveChanged().AddClient(m_activeWordLink);
    layout->addWidget(WordListBox, 1);

    auto *status = new TStatusPaintBox(this);
    status->OnPaint = [this](QPainter &p) { PaintBox_StatusPaint(p); };
    PaintBox_Status = status;
    layout->addWidget(PaintBox_Status);
    // Sizes the status line to its font.
    UpdateStatusHeight();

    PopupMenu_Options = new QMenu(Button_Options);
    PopupMenu_Options->setObjectName("PopupMenu_Options");
    MenuItem_Filter = PopupMenu_Options->addAction("Filter During Search");
    MenuItem_Filter->setObjectName("MenuItem_Filter");
    MenuItem_Filter->setCheckable(true);
    // Both the filter and the hit counts start switched on.
    MenuItem_Filter->setChecked(true);
    MenuItem_ShowHitCounts = PopupMenu_Options->addAction("Show Hit Counts");
    MenuItem_ShowHitCounts->setObjectName("MenuItem_ShowHitCounts");
    MenuItem_ShowHitCounts->setCheckable(true);
    MenuItem_ShowHitCounts->setChecked(true);
    MenuItem_HintTimeOut = PopupMenu_Options->addAction("Set Hit Hint Time Out...");
    MenuItem_HintTimeOut->setObjectName("MenuItem_HintTimeOut");
    Button_Options->setMenu(PopupMenu_Options);
    connect(MenuItem_Filter, &QAction::triggered, this, [this] { MenuItem_FilterClick(); });
    connect(MenuItem_ShowHitCounts, &QAction::triggered, this, [this] { MenuItem_ShowHitCountsClick(); });
    connect(MenuItem_HintTimeOut, &QAction::triggered, this, [this] { MenuItem_HintTimeOutClick(); });

    // Calling setText from this handler does not emit textEdited again, so it cannot loop; it does
    // emit textChanged.
    connect(Edit_Search, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The edit takes lower-case letters only.
        const QString lower = text.toLower();
        if (lower != text) {
            // The caret position is kept because setText moves the caret to the end.
            const int pos = Edit_Search->cursorPosition();
            Edit_Search->setText(lower);
            Edit_Search->setCursorPosition(pos);
        }
    });
    connect(Edit_Search, &QLineEdit::textChanged, this, [this] { Edit_SearchChange(); });
    setFocusProxy(Edit_Search);
}

TForm_WordSearch::~TForm_WordSearch()
{
    // Detaches from the session and drops the box's change callback, since these callbacks capture
    // this pane.
    DisconnectSession();
    WordListBox->OnChange = nullptr;
}

void TForm_WordSearch::ConnectSession(TDataModule_Lintara &session)
{
    // Drops any earlier session first, so the callbacks and the links never point at two sessions.
    DisconnectSession();
    m_session = &session;
    WordListBox->OnWordSearchGetHitCount = [this](TWordListBox &, int wordID, int &count) {
        // The callbacks read m_session when they are called, so after DisconnectSession they are
        // cleared rather than left pointing at a freed session.
        count = m_session->OnWordSearchGetHitCount(wordID);
    };
    WordListBox->OnWordSearchGetHits = [this](TWordListBox &, TWordItem &word) {
        // A word item without data gets no transcripts.
        if (!word.Data())
            return;
        // Each transcript's hits are moved into a new item that the word owns.
        for (TWordHitTranscript &t : m_session->OnWordSearchGetHits(word.Data()->ID)) {
            auto item = std::make_unique<TTranscriptItem>(word, t.Transcript);
            item->Hits = std::move(t.Hits);
            word.Transcripts.push_back(std::move(item));
        }
    };
    WordListBox->OnWordHitHint = [this](TWordListBox &, int transcriptID, std::string &text, int lineIndex) {
        text = m_session->OnWordHitHint(transcriptID, lineIndex);
    };
    SetTranscriptList(&session.TranscriptList());
    SetWordList(&session.WordList());
    m_search = &session.IndexSearch();
    // Runs once at connection, so a word already active in the box is searched at once.
    ActiveWordChanged();
}

void TForm_WordSearch::ActiveWordChanged()
{
    const IWordSearchItem *item = WordListBox->ActiveWordItem();
    // With no active word, or with no connected search, nothing is searched.
    if (!item || !m_search)
        return;
    // The search takes the word and the box lets go of it, which notifies
    // again, without effect.
    WordListBox->ClearActiveWordItem();
    m_search->SearchWord(*item);
}

void TForm_WordSearch::DisconnectSession()
{
    // Cleared first, so an active-word change while the lists below are dropped starts no search.
    m_search = nullptr;
    SetWordList(nullptr);
    SetTranscriptList(nullptr);
    m_session = nullptr;
    WordListBox->OnWordSearchGetHitCount = nullptr;
    WordListBox->OnWordSearchGetHits = nullptr;
    WordListBox->OnWordHitHint = nullptr;
}

void TForm_WordSearch::SetWordList(TWordList *wordList)
{
    // Leaves the old word list's notifications before following the new one.
    if (m_wordListLink.Server())
        m_wordListLink.Server()->RemoveClient(m_wordListLink);
    m_wordList = wordList;
    if (wordList)
        wordList->Notifier().AddClient(m_wordListLink);
    // Reloads the box for the new list, or empties it when the list is null.
    WordListChanged();
}

void TForm_WordSearch::SetTranscriptList(TTranscriptList *list)
{
    m_transcriptList = list;
    WordListBox->SetTranscriptList(list);
}

bool TForm_WordSearch::FilterEnabled() const
{
    return MenuItem_Filter->isChecked();
}

void TForm_WordSearch::SetFilterEnabled(bool enabled)
{
    // Setting the same value does nothing; a change is applied just as a menu click would apply
    // it.
    if (enabled == MenuItem_Filter->isChecked())
        return;
    MenuItem_Filter->setChecked(enabled);
    MenuItem_FilterClick();
}

bool TForm_WordSearch::ShowHitCounts() const
{
    return MenuItem_ShowHitCounts->isChecked();
}

void TForm_WordSearch::SetShowHitCounts(bool show)
{
    // setChecked does not emit triggered, so the box is told directly.
    MenuItem_ShowHitCounts->setChecked(show);
    WordListBox->SetShowHitCounts(show);
}

void TForm_WordSearch::WordListChanged()
{
    // Words are built only while the pane shows; a hidden pane empties and
    // loads again when shown.
    const bool load = PaneShown() && m_wordList && m_wordList->Connection().Connected();
    WordListBox->LoadWords(load ? m_wordList : nullptr);
    // Clearing the search text runs Edit_SearchChange through textChanged against the new words.
    if (!Edit_Search->text().isEmpty())
        Edit_Search->clear();
    PaintBox_Status->update();
}

void TForm_WordSearch::EnsureLoaded()
{
    // With no connected list, a box that still holds rows or words is emptied.
    if (!m_wordList || !m_wordList->Connection().Connected()) {
        if (WordListBox->RowCount() > 0 || WordListBox->AllWordItems().Count() > 0)
            WordListChanged();
        return;
    }
    // A list that needs a refresh is reloaded under a wait cursor; otherwise an empty box is
    // filled from the current list.
    if (m_wordList->NeedsRefresh()) {
        TWaitCursor wait;
        m_wordList->Load();
    } else if (WordListBox->RowCount() == 0)
        WordListChanged();
}

void TForm_WordSearch::DoShowPane()
{
    // The base show runs first, then loading, which WordListChanged allows only while PaneShown
    // holds.
    TTranscriptListTaskPane::DoShowPane();
    EnsureLoaded();
}

void TForm_WordSearch::Activate()
{
    EnsureLoaded();
    Edit_Search->setFocus();
    Edit_Search->selectAll();
}

void TForm_WordSearch::TaskPaneNotify(int message)
{
    TTranscriptListTaskPane::TaskPaneNotify(message);
    // Closing a case reloads the box, which empties it once the list is no longer connected.
    if (message == UM_CASECLOSED)
        WordListChanged();
}

void TForm_WordSearch::Edit_SearchChange()
{
    // Folded as the index folds the words it holds: "don’t" typed finds "don't".
    const std::string text = FoldWord(Edit_Search->text().toStdString());
    // With the filter on, the text narrows the list; with it off, the box only moves to the word.
    if (MenuItem_Filter->isChecked())
        WordListBox->SetFilter(text);
    else
        WordListBox->SelectWord(text);
    // A common word typed whole is on no list: say so rather than show none.
    m_ignoredText.clear();
    int index = 0;
    // The ignore note is looked for only when the text is not blank and is not itself a listed
    // word, and only a single typed word that resolves as ignored sets it. A typed word that
    // differs from its ignored form names both.
    if (m_session && m_wordList && m_wordList->Connection().Connected() && !Trim(text).empty() &&
        !m_wordList->FindText(Trim(text), index)) {
        const auto typed =
            TSearchWords(*m_wordList, LoadIgnoreWords(*m_session)).Resolve(Trim(Edit_Search->text().toStdString()));
        if (typed.size() == 1 && typed[0].Kind == TTypedWordKind::Ignored)
            m_ignoredText = typed[0].IgnoredAs == typed[0].Typed
                                ? FormatStr("\"%s\" is on the ignore list: not indexed", typed[0].Typed.c_str())
                                : FormatStr("\"%s\" reads as \"%s\", on the ignore list: not indexed",
                                            typed[0].Typed.c_str(), typed[0].IgnoredAs.c_str());
    }
    PaintBox_Status->update();
}

void TForm_WordSearch::MenuItem_FilterClick()
{
    // Turning the filter off clears it, and rerunning the text then selects the word instead of
    // filtering.
    if (!MenuItem_Filter->isChecked())
        WordListBox->ClearFilter();
    Edit_SearchChange();
}

void TForm_WordSearch::MenuItem_ShowHitCountsClick()
{
    WordListBox->SetShowHitCounts(MenuItem_ShowHitCounts->isChecked());
}

void TForm_WordSearch::MenuItem_HintTimeOutClick()
{
    if (OnEditHintTimeOut)
        OnEditHintTimeOut();
}

bool TForm_WordSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit_Search && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Escape:
            Edit_Search->clear();
            // Escape clears the edit and is taken, so it goes no further.
            return true;
        case Qt::Key_Space:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The list moves while the caret stays in the edit; the edit takes no blank.
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
            // The copy goes to the list and the original is taken, so the edit never receives
            // these keys, including the space.
            QCoreApplication::sendEvent(WordListBox, &copy);
            return true;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(WordListBox, &copy);
            // Left and Right reach the list and, because false is returned, the edit as well,
            // which keeps moving its caret.
            return false;
        }
        default:
            break;
        }
    }
    if (watched == Edit_Search && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(Edit_Search, &QLineEdit::selectAll, Qt::QueuedConnection);
    return TTranscriptListTaskPane::eventFilter(watched, event);
}

std::string TForm_WordSearch::StatusText() const
{
    // The ignore note takes the place of the word count while it is set.
    if (!m_ignoredText.empty())
        return m_ignoredText;
    const int n = WordListBox->CurrentWordItems().Count();
    // An empty or unloaded box shows no status text.
    if (n <= 0)
        return {};
    return "Word Count:  " + FormatNumberGrouped(n) + (WordListBox->Filtered() ? "  (filtered)" : "");
}

void TForm_WordSearch::UpdateStatusHeight()
{
    // The status line is its font's line height plus 6 pixels tall.
    PaintBox_Status->setFixedHeight(QFontMetrics(PaintBox_Status->font()).height() + 6);
}

void TForm_WordSearch::PaintBox_StatusPaint(QPainter &p)
{
    const QRect r = PaintBox_Status->rect();
    const QPalette &pal = PaintBox_Status->palette();
    p.fillRect(r, pal.color(QPalette::Window));
    // A raised flat edge.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const std::string text = StatusText();
    if (text.empty())
        return;
    p.setPen(pal.color(QPalette::WindowText));
    // The text sits 4 pixels in from each side and is cut at the right to fit the line.
    const QRect inner = r.adjusted(4, 1, -4, -1);
    p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(p.font()).elidedText(QString::fromStdString(text), Qt::ElideRight, inner.width()));
}

} // namespace lintara
