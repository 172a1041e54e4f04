/*
 * Builds the advanced-search dialog, checks what the user typed, and turns it into search criteria
 * stored in m_lists. The constructor lays out five word edits, a near-distance edit, a preview
 * list and a checkable transcript list. On the first show the dialog refreshes its lists and fills
 * the controls from m_lists. A user edit or check change goes through ResetCriteria, which empties
 * the criteria and the preview, while m_loading suppresses those resets during changes made from
 * code. Search and Preview run Validate under RunGuarded, which turns an EAbortError into a
 * message and ends an EAbort silently.
 */
#include "search/UnitForm_AdvancedSearch.h"

#include "index/UnitCode_WordParser.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TypographicFolding.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_FormSize.h"
#include "search/UnitCode_Proximity.h"
#include "search/UnitCode_SearchCriteria.h"
#include "search/UnitCode_SearchWords.h"
#include "search/UnitComp_SNPopupBox.h"
#include "store/UnitCode_WordList.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace lintara {

namespace {

const char *const kNoTranscriptChecked = "You must select at least one transcript to search.";
const char *const kNotIndexedNotice = "You cannot perform a search because the transcripts in this case are not "
                                      "indexed.\n\nWould you like to rebuild the word index now?";
const char *const kModified =
    "Lintara modified the search string in one or more of the edits.  Lintara removed invalid characters.";

// Preview rows keep a name and a hit count in these roles; transcript rows reuse kNumberRole for
// the transcript ID, which Validate reads back.
constexpr int kNameRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;

// Typographic characters folded as the index folds them (’ to ', a no-break
// space to a blank), trimmed, with A-Z made a-z (what leaving an edit does).
QString LeftText(const QString &text)
{
    QString t = QString::fromStdString(FoldTypographic(text.toStdString())).trimmed();
    // Only ASCII capitals are lowered, so "ÄB" becomes "Äb"; other letters keep their case.
    for (QChar &c : t)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return t;
}

// The words of a text as the word index cuts them, joined by single blanks.
QString IndexWords(const QString &text)
{
    // Whatever ParseWords does not yield as word text drops out and separators collapse to one
    // blank, so Validate can compare the result with its input to see whether anything was
    // removed.
    std::string joined;
    for (const TParsedWord &w : ParseWords(text.toStdString())) {
        if (!joined.empty())
            joined += ' ';
        joined += w.Text;
    }
    return QString::fromStdString(joined);
}

} // namespace

// ---------------------------------------------------------------------------

void EAbortError::Handle() const
{
    UI().ShowMessageBox(m_text, TMsgIcon::Warning, TMsgButtons::Ok, 0);
}

void EEditAbortError::SelectRange() const
{
    // SelEnd below 0 selects the whole text; Validate passes 0, -1 for refusals that concern a
    // whole edit.
    if (!Edit)
        return;
    if (SelEnd < 0)
        Edit->selectAll();
    else
        Edit->setSelection(SelStart, SelEnd - SelStart);
}

void EEditAbortError::Handle() const
{
    // Selected before the box so the range shows while the message is up, and again after
    // setFocus, which may change the selection.
    SelectRange();
    EAbortError::Handle();
    if (Edit)
        Edit->setFocus();
    SelectRange();
}

// ---------------------------------------------------------------------------

TBoldedLabel::TBoldedLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent) {}

void TBoldedLabel::paintEvent(QPaintEvent *)
{
    // Three parts at the first two dots; '&' marks the mnemonic, drawn underlined.
    const QString caption = text();
    QStringList parts;
    int from = 0;
    // At most two dots split the caption: "with .&all. of the words" gives "with ", "&all" and "
    // of the words", and only the middle part is drawn bold.
    for (int i = 0; i < 2; ++i) {
        const int dot = caption.indexOf(QLatin1Char('.'), from);
        if (dot < 0)
            break;
        parts << caption.mid(from, dot - from);
        from = dot + 1;
    }
    // The rest after the last split is always a part, so a caption without dots is one plain part.
    parts << caption.mid(from);

    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect area = contentsRect();
    int x = area.left();
    for (int i = 0; i < parts.size(); ++i) {
        QFont f = font();
        f.setBold(i == 1);
        QString part = parts[i];
        int mnemonic = -1;
        // "&&" stands for a literal '&': removing the first leaves the second at k, and the loop
        // then steps past it. A single '&' marks the next character, and a later one overrides an
        // earlier one.
        for (int k = 0; k < part.size(); ++k) {
            if (part.at(k) == QLatin1Char('&')) {
                part.remove(k, 1);
                if (k < part.size() && part.at(k) != QLatin1Char('&'))
                    mnemonic = k;
            }
        }
        const QFontMetrics fm(f);
        // Baseline that centres one line of this part's font vertically in the contents.
        const int y = area.top() + (area.height() - fm.height()) / 2 + fm.ascent();
        // Drawn one character at a time so only the mnemonic is underlined; x advances by each
        // character's width in the part's own font and carries into the next part.
        for (int k = 0; k < part.size(); ++k) {
            QFont cf = f;
            cf.setUnderline(k == mnemonic);
            p.setFont(cf);
            p.drawText(x, y, QString(part.at(k)));
            x += fm.horizontalAdvance(part.at(k));
        }
    }
}

// ---------------------------------------------------------------------------

TSearchEdit::TSearchEdit(QWidget *parent) : TbxDBSNEdit(parent)
{
    setFrame(false);
    SetLowerCaseOnly(true);
}

// ---------------------------------------------------------------------------

// Preview rows: the name from the left, the number right-aligned in a column
// as wide as the largest number; a row of 0 reads "No Hits", centred.
class TPreviewItemDelegate : public QStyledItemDelegate {
public:
    TPreviewItemDelegate(TForm_AdvancedSearch &form) : QStyledItemDelegate(&form), m_form(form) {}
    // Default row height until FormShow sets it from the list's font height plus 2.
    int ItemHeight = 13;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), ItemHeight};
    }

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // -1 marks the maximum as stale. The first row painted after the list is refilled or
        // cleared scans every row once, and the form sets the maximum back to -1 whenever it does
        // so.
        if (m_form.m_maxPreviewCount == -1) {
            m_form.m_maxPreviewCount = 0;
            for (int i = 0; i < m_form.ListBox_Preview->count(); ++i)
                m_form.m_maxPreviewCount =
                    std::max(m_form.m_maxPreviewCount, m_form.ListBox_Preview->item(i)->data(kNumberRole).toInt());
        }
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        p->fillRect(option.rect, pal.color(selected ? QPalette::Highlight : QPalette::Base));
        p->setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        p->setFont(option.font);
        const int number = index.data(kNumberRole).toInt();
        if (number == 0) {
            p->drawText(option.rect, Qt::AlignCenter, QStringLiteral("No Hits"));
            return;
        }
        const QFontMetrics fm(option.font);
        // The number column is as wide as the widest count: a maximum of 1234 gives the width of
        // "1234", so the counts line up on the right.
        const int column = fm.horizontalAdvance(QString::number(m_form.m_maxPreviewCount));
        const QRect numberRect(option.rect.right() - 2 - column + 1, option.rect.top(), column, option.rect.height());
        p->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        // The name starts 2 pixels in and stops 4 pixels before the number column.
        const QRect nameRect(option.rect.left() + 2, option.rect.top(), numberRect.left() - option.rect.left() - 6,
                             option.rect.height());
        p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                    fm.elidedText(index.data(kNameRole).toString(), Qt::ElideMiddle, nameRect.width()));
    }

private:
    TForm_AdvancedSearch &m_form;
};

// ---------------------------------------------------------------------------

TForm_AdvancedSearch::TForm_AdvancedSearch(QWidget *parent, const TAdvancedSearchSetup &setup)
    : TlnForm(parent), m_setup(setup)
{
    setObjectName(QStringLiteral("Form_AdvancedSearch"));
    setWindowTitle(QStringLiteral("Advanced Search"));
    setSizeGripEnabled(true);

    GroupBox_Find = new QGroupBox(QStringLiteral("Find Transcripts:"), this);
    auto *find = new QGridLayout(GroupBox_Find);
    find->setColumnStretch(1, 1);
    find->setVerticalSpacing(5);
    Edit_All = MakeEdit("Edit_All");
    Edit_Exact = MakeEdit("Edit_Exact");
    Edit_AtLeast = MakeEdit("Edit_AtLeast");
    Edit_Not = MakeEdit("Edit_Not");
    Edit_Near = MakeEdit("Edit_Near");
    // Each call appends the label and its edit on a new grid row, so the rows follow the order of
    // the calls below.
    auto label = [this, find](const char *caption, TSearchEdit *edit) {
        auto *l = new TBoldedLabel(QString::fromUtf8(caption), GroupBox_Find);
        // Measured in the plain font: the bold part needs room of its own.
        l->setMinimumSize(l->sizeHint().width() + 20, 21);
        l->setBuddy(edit);
        const int row = find->rowCount();
        find->addWidget(l, row, 0);
        find->addWidget(edit, row, 1);
        return l;
    };
    Label_All = label("with .&all. of the words", Edit_All);
    Label_Exact = label("with the .&exact phrase.", Edit_Exact);
    Label_AtLeast = label("with .at &least one. of the words", Edit_AtLeast);
    Label_Not = label(".with&out. the words", Edit_Not);
    Label_Near = label("with the words .&near. each other", Edit_Near);
    Label_Within = new QLabel(QStringLiteral("w&ithin"), GroupBox_Find);
    // Starts at 5 and takes at most three characters; the value is only parsed in Validate.
    Edit_NearDistance = new QLineEdit(QStringLiteral("5"), GroupBox_Find);
    Edit_NearDistance->setObjectName(QStringLiteral("Edit_NearDistance"));
    Edit_NearDistance->setFixedWidth(40);
    Edit_NearDistance->setMaxLength(3);
    Label_Within->setBuddy(Edit_NearDistance);
    Label_WithinWords = new QLabel(QStringLiteral("printed words"), GroupBox_Find);
    auto *within = new QHBoxLayout;
    within->addWidget(Label_Within);
    within->addWidget(Edit_NearDistance);
    within->addWidget(Label_WithinWords);
    within->addStretch(1);
    find->addLayout(within, find->rowCount(), 1);
    // What a lawyer means by N words: every word on the page between them.
    const QString withinHint = QStringLiteral("Every printed word between them counts, common words on the ignore "
                                              "list too; line and page breaks do not.");
    Label_Within->setToolTip(withinHint);
    Edit_NearDistance->setToolTip(withinHint);
    Label_WithinWords->setToolTip(withinHint);
    // A change of the distance resets the criteria and the preview, just as a change of a word
    // edit does.
    connect(Edit_NearDistance, &QLineEdit::textChanged, this, [this] { EditChange(); });

    // Long transcript names are cut in the middle, where names of one
    // witness's volumes differ least; the whole name is the row's tooltip.
    GroupBox_Preview = new QGroupBox(QStringLiteral("Preview:"), this);
    auto *preview = new QVBoxLayout(GroupBox_Preview);
    ListBox_Preview = new QListWidget(GroupBox_Preview);
    ListBox_Preview->setObjectName(QStringLiteral("ListBox_Preview"));
    ListBox_Preview->setUniformItemSizes(true);
    ListBox_Preview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_Preview->setTextElideMode(Qt::ElideMiddle);
    // The delegate keeps a reference to the form, which also owns it, to share m_maxPreviewCount.
    ListBox_Preview->setItemDelegate(new TPreviewItemDelegate(*this));
    // The placeholder is replaced when ResetCriteria calls UpdateTotal a few lines below.
    Label_Hits = new QLabel(QStringLiteral("Total Hits:  XX"), GroupBox_Preview);
    Label_Hits->setObjectName(QStringLiteral("Label_Hits"));
    Label_Hits->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    preview->addWidget(ListBox_Preview, 1);
    preview->addWidget(Label_Hits);

    GroupBox_SelectTranscripts = new QGroupBox(QStringLiteral("Select &Transcripts:"), this);
    auto *select = new QVBoxLayout(GroupBox_SelectTranscripts);
    ListBox_Transcripts = new QListWidget(GroupBox_SelectTranscripts);
    ListBox_Transcripts->setObjectName(QStringLiteral("ListBox_Transcripts"));
    ListBox_Transcripts->setUniformItemSizes(true);
    ListBox_Transcripts->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_Transcripts->setTextElideMode(Qt::ElideMiddle);
    CheckBox_SearchAll = new QCheckBox(QStringLiteral("Sea&rch all transcripts"), GroupBox_SelectTranscripts);
    CheckBox_SearchAll->setObjectName(QStringLiteral("CheckBox_SearchAll"));
    select->addWidget(ListBox_Transcripts, 1);
    select->addWidget(CheckBox_SearchAll);

    Button_Preview = new QPushButton(QStringLiteral("&Preview"), this);
    Button_Search = new QPushButton(QStringLiteral("&Search"), this);
    // Enter runs Search; Preview and Cancel are not auto-default, so focusing them does not take
    // Enter over.
    Button_Search->setDefault(true);
    Button_Search->setAutoDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    Button_Preview->setAutoDefault(false);
    Button_Cancel->setAutoDefault(false);

    auto *lists = new QHBoxLayout;
    lists->addWidget(GroupBox_Preview, 1);
    lists->addWidget(GroupBox_SelectTranscripts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button_Preview);
    buttons->addWidget(Button_Search);
    buttons->addWidget(Button_Cancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(GroupBox_Find);
    main->addLayout(lists, 1);
    main->addLayout(buttons);

    connect(Button_Search, &QPushButton::clicked, this, [this] { Button_SearchClick(); });
    connect(Button_Preview, &QPushButton::clicked, this, [this] { Button_PreviewClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    // clicked fires only on user clicks, so setChecked calls from LoadCriteria and
    // TranscriptItemChanged do not run CheckBox_SearchAllClick.
    connect(CheckBox_SearchAll, &QCheckBox::clicked, this, [this] { CheckBox_SearchAllClick(); });
    // itemChanged also fires on setCheckState from code, which is why TranscriptItemChanged checks
    // m_loading.
    connect(ListBox_Transcripts, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { TranscriptItemChanged(item); });

    setTabOrder(Edit_All, Edit_Exact);
    setTabOrder(Edit_Exact, Edit_AtLeast);
    setTabOrder(Edit_AtLeast, Edit_Not);
    setTabOrder(Edit_Not, Edit_Near);
    setTabOrder(Edit_Near, Edit_NearDistance);
    setTabOrder(Edit_NearDistance, ListBox_Preview);
    setTabOrder(ListBox_Preview, ListBox_Transcripts);
    setTabOrder(ListBox_Transcripts, CheckBox_SearchAll);
    setTabOrder(CheckBox_SearchAll, Button_Preview);
    setTabOrder(Button_Preview, Button_Search);
    setTabOrder(Button_Search, Button_Cancel);

    // Runs before the dialog is visible, so OnCriteriaChanged is not called here.
    ResetCriteria();
    ListBox_Transcripts->clear();
    resize(560, 440);
    KeepFormSize(this, "TForm_AdvancedSearch");
}

TForm_AdvancedSearch::~TForm_AdvancedSearch() = default;

TSearchEdit *TForm_AdvancedSearch::MakeEdit(const char *name)
{
    auto *edit = new TSearchEdit(GroupBox_Find);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMinimumSize(165, 21);
    // Word completion is offered only when the setup has a word list.
    if (m_setup.WordList)
        edit->SetPopupBox(&TSNPopupBox::OfWordList(*m_setup.WordList));
    connect(edit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    // The filter lets eventFilter normalise the text when the edit loses focus.
    edit->installEventFilter(this);
    return edit;
}

bool TForm_AdvancedSearch::eventFilter(QObject *watched, QEvent *event)
{
    // Only the five word edits are normalised on leaving; the distance edit is not.
    if (event->type() == QEvent::FocusOut)
        for (TSearchEdit *edit : {Edit_All, Edit_Exact, Edit_AtLeast, Edit_Not, Edit_Near})
            if (watched == edit)
                EditExit(edit);
    return TlnForm::eventFilter(watched, event);
}

void TForm_AdvancedSearch::showEvent(QShowEvent *event)
{
    TlnForm::showEvent(event);
    // The lists are loaded and the controls filled once, not on every later show.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    FormShow();
}

void TForm_AdvancedSearch::FormShow()
{
    {
        // The wait cursor covers only the reloads.
        TWaitCursor wait;
        if (m_setup.TranscriptList && m_setup.TranscriptList->NeedsRefresh())
            m_setup.TranscriptList->Load();
        if (m_setup.WordList && m_setup.WordList->NeedsRefresh())
            m_setup.WordList->Load();
    }
    LoadCriteria();

    // The constructor installed this delegate, so the cast holds.
    auto *delegate = static_cast<TPreviewItemDelegate *>(ListBox_Preview->itemDelegate());
    delegate->ItemHeight = ListBox_Preview->fontMetrics().height() + 2;

    UpdateButtons();
    // Posted through a zero timer so the notice appears after the dialog is on screen;
    // ShowPostedNotice checks again which case applies.
    if (ListBox_Transcripts->count() == 0 || (m_setup.WordList && m_setup.WordList->Count() == 0))
        QTimer::singleShot(0, this, [this] { ShowPostedNotice(); });
}

void TForm_AdvancedSearch::LoadCriteria()
{
    // Checking "search all" resets the lists: load from a copy.
    const TSearchCriteria given = m_lists;
    // Keeps the textChanged and itemChanged signals caused by filling the controls from resetting
    // the criteria.
    ++m_loading;
    ListBox_Transcripts->clear();
    if (m_setup.TranscriptList)
        for (int i = 0; i < m_setup.TranscriptList->Count(); ++i) {
            auto *item = new QListWidgetItem(QString::fromStdString(m_setup.TranscriptList->Texts(i)));
            item->setToolTip(item->text());
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setCheckState(Qt::Unchecked);
            item->setData(kNumberRole, m_setup.TranscriptList->IDs(i));
            ListBox_Transcripts->addItem(item);
        }
    // Each transcript ID is matched to a row by exact name; an ID with no name or no matching row
    // is skipped. An empty list means every transcript.
    if (!given.Transcripts.empty()) {
        for (int id : given.Transcripts) {
            const std::string name = m_setup.TranscriptList ? m_setup.TranscriptList->TextOf(id) : std::string();
            const auto found = ListBox_Transcripts->findItems(QString::fromStdString(name), Qt::MatchExactly);
            if (!name.empty() && !found.isEmpty())
                found.first()->setCheckState(Qt::Checked);
        }
        CheckBox_SearchAll->setChecked(false);
    } else {
        CheckBox_SearchAll->setChecked(true);
        SetAllTranscriptChecks(true);
    }
    // Word IDs are turned back into text joined by blanks; for example, the IDs of "court" and
    // "order" give "court order".
    auto words = [this](const std::vector<int> &ids) {
        std::string text;
        for (int id : ids) {
            const std::string w = m_setup.WordList ? m_setup.WordList->TextOf(id) : std::string();
            if (!text.empty())
                text += ' ';
            text += w;
        }
        return QString::fromStdString(Trim(text));
    };
    Edit_All->setText(words(given.AllWords));
    // PhraseTexts is preferred because it holds every phrase word, ignored ones included, while
    // PhraseWords holds IDs of indexed words only.
    if (given.PhraseTexts.empty())
        Edit_Exact->setText(words(given.PhraseWords));
    else {
        std::string phrase;
        for (const std::string &w : given.PhraseTexts)
            phrase += (phrase.empty() ? "" : " ") + w;
        Edit_Exact->setText(QString::fromStdString(phrase));
    }
    Edit_AtLeast->setText(words(given.AnyWords));
    Edit_Not->setText(words(given.NotWords));
    Edit_Near->setText(words(given.NearWords));
    // A distance of 0 or less shows the default 5.
    Edit_NearDistance->setText(QString::number(given.NearDistance > 0 ? given.NearDistance : 5));
    --m_loading;
    // The copy is put back so the criteria survive any reset that ran while the controls were
    // filled.
    m_lists = given;
}

void TForm_AdvancedSearch::ShowPostedNotice()
{
    if (ListBox_Transcripts->count() == 0) {
        // Lets pending events run, so the dialog has been drawn before the box opens.
        UI().ProcessMessages();
        if (UI().ShowMessageBox(SNoTranscriptsToSearch, TMsgIcon::Warning, TMsgButtons::OkCancel, 0) ==
            TMsgResult::Cancel)
            reject();
    } else if (m_setup.WordList && m_setup.WordList->Count() == 0) {
        // Yes closes the dialog and asks the main window to rebuild the index; without
        // PostToMainWindow it only closes.
        if (UI().ShowMessageBox(kNotIndexedNotice, TMsgIcon::Question, TMsgButtons::YesNo, 0) == TMsgResult::Yes) {
            reject();
            if (PostToMainWindow)
                PostToMainWindow(UM_REBUILDWORDINDEX);
        }
    }
}

void TForm_AdvancedSearch::ResetCriteria()
{
    // Marks the preview maximum as stale for the delegate.
    m_maxPreviewCount = -1;
    m_lists = {};
    ListBox_Preview->clear();
    UpdateTotal();
    UpdateButtons();
    // Callers are told only once the dialog is visible, which keeps construction quiet.
    if (isVisible() && m_setup.OnCriteriaChanged)
        m_setup.OnCriteriaChanged();
}

void TForm_AdvancedSearch::UpdateButtons()
{
    bool any = false;
    // Only the five word edits count; a distance alone enables nothing.
    for (TSearchEdit *edit : {Edit_All, Edit_Exact, Edit_AtLeast, Edit_Not, Edit_Near})
        any = any || !edit->text().trimmed().isEmpty();
    Button_Search->setEnabled(any);
    // Preview also needs a preview callback in the setup.
    Button_Preview->setEnabled(any && static_cast<bool>(m_setup.OnPreview));
}

std::string TForm_AdvancedSearch::FormatTotal(long long total)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::DefaultNumberOptions); // group digits also in the C locale
    // For example, 1234567 reads "Total Hits:  1,234,567" in an English locale; the C locale
    // leaves out group separators unless its options are reset.
    return "Total Hits:  " + locale.toString(total).toStdString();
}

void TForm_AdvancedSearch::UpdateTotal()
{
    // Summed as long long, so many large per-transcript counts do not overflow an int.
    long long total = 0;
    for (int i = 0; i < ListBox_Preview->count(); ++i)
        total += ListBox_Preview->item(i)->data(kNumberRole).toInt();
    Label_Hits->setEnabled(ListBox_Preview->count() > 0);
    Label_Hits->setText(QString::fromStdString(FormatTotal(total)));
}

void TForm_AdvancedSearch::EditChange()
{
    if (m_loading)
        return;
    ResetCriteria();
}

void TForm_AdvancedSearch::EditExit(TSearchEdit *edit)
{
    const QString left = LeftText(edit->text());
    // setText only on a real difference, because it emits textChanged, which resets the criteria.
    if (left != edit->text())
        edit->setText(left);
}

void TForm_AdvancedSearch::SetAllTranscriptChecks(bool checked)
{
    // Checks every row without a reset for each one; the caller resets once afterwards.
    ++m_loading;
    for (int i = 0; i < ListBox_Transcripts->count(); ++i)
        ListBox_Transcripts->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    --m_loading;
}

bool TForm_AdvancedSearch::AllTranscriptsChecked() const
{
    // Also true when the list has no rows (0 of 0).
    return CheckedTranscriptCount() == ListBox_Transcripts->count();
}

int TForm_AdvancedSearch::CheckedTranscriptCount() const
{
    int n = 0;
    for (int i = 0; i < ListBox_Transcripts->count(); ++i)
        n += ListBox_Transcripts->item(i)->checkState() == Qt::Checked;
    return n;
}

void TForm_AdvancedSearch::TranscriptItemChanged(QListWidgetItem *)
{
    if (m_loading)
        return;
    // Keeps "search all" in step with the individual checks, then drops the stale criteria and
    // preview.
    CheckBox_SearchAll->setChecked(AllTranscriptsChecked());
    ResetCriteria();
}

void TForm_AdvancedSearch::CheckBox_SearchAllClick()
{
    // Unchecking clears the checks only when all were checked, since the box stays in step with
    // the checks.
    if (CheckBox_SearchAll->isChecked())
        SetAllTranscriptChecks(true);
    else if (AllTranscriptsChecked())
        SetAllTranscriptChecks(false);
    ResetCriteria();
}

void TForm_AdvancedSearch::Validate()
{
    // 1. Transcripts.
    const int rows = ListBox_Transcripts->count();
    if (rows == 0)
        throw EAbortError(SNoTranscriptsToSearch);
    if (CheckedTranscriptCount() == 0)
        throw EAbortError(kNoTranscriptChecked);
    // Stays empty when every transcript is checked, which the criteria read as "all"; only a
    // partial choice is listed by ID.
    std::vector<int> transcripts;
    if (!AllTranscriptsChecked())
        for (int i = 0; i < rows; ++i)
            if (ListBox_Transcripts->item(i)->checkState() == Qt::Checked)
                transcripts.push_back(ListBox_Transcripts->item(i)->data(kNumberRole).toInt());

    // 2. Index.
    if (!m_setup.WordList || m_setup.WordList->Count() == 0)
        throw EAbortError(SNotIndexedToSearch);

    // 3. Invalid characters.
    TSearchEdit *const edits[] = {Edit_All, Edit_Exact, Edit_AtLeast, Edit_Not, Edit_Near};
    constexpr int kEdits = static_cast<int>(std::size(edits));
    bool rewritten = false;
    QString texts[kEdits];
    for (int i = 0; i < kEdits; ++i) {
        // Each edit is normalised as on leaving, then cut into index words. A change made only by
        // LeftText is written back silently; a change made by the parser counts as a rewrite.
        const QString left = LeftText(edits[i]->text());
        texts[i] = IndexWords(left);
        rewritten = rewritten || texts[i] != left;
        if (left != edits[i]->text() && texts[i] == left)
            edits[i]->setText(left);
    }
    // After a rewrite, every edit shows its parsed text, and the user confirms or cancels. Cancel
    // throws EAbort, which RunGuarded ends without a message.
    if (rewritten) {
        for (int i = 0; i < kEdits; ++i)
            if (edits[i]->text() != texts[i])
                edits[i]->setText(texts[i]);
        if (UI().ShowMessageBox(kModified, TMsgIcon::Warning, TMsgButtons::OkCancel, 0) != TMsgResult::Ok)
            throw EAbort();
    }

    // 4. Words, in the order all, phrase, at least one, without, near. An
    // exact phrase may hold ignored words, as long as one of its words is indexed.
    TSearchCriteria lists = m_lists;
    lists.Transcripts = transcripts;
    // Same order as edits, so targets[i] receives the IDs of edits[i].
    std::vector<int> *const targets[] = {&lists.AllWords, &lists.PhraseWords, &lists.AnyWords, &lists.NotWords,
                                         &lists.NearWords};
    // A blank near edit is skipped below, so this clearing leaves it with no near words and no
    // distance check.
    lists.NearWords.clear();
    const TSearchWords searchWords(*m_setup.WordList, m_setup.IgnoreWords);
    for (int i = 0; i < kEdits; ++i) {
        const std::string text = edits[i]->text().toStdString();
        if (text.empty())
            continue;
        const bool phrase = edits[i] == Edit_Exact;
        const std::vector<TTypedWord> words = searchWords.Resolve(text);
        std::vector<int> ids;
        std::vector<std::string> phraseTexts;
        for (const TTypedWord &w : words) {
            // Unknown words are always refused, and ignored words are refused outside the phrase;
            // the refusal selects that word's characters in its edit.
            if (w.Kind == TTypedWordKind::Unknown || (w.Kind == TTypedWordKind::Ignored && !phrase))
                throw EEditAbortError(TSearchWords::Refusal(w), edits[i], w.Start, w.Start + w.Length);
            // Only indexed words get IDs, while phraseTexts keeps every word, ignored ones
            // included, for LoadCriteria to show later.
            if (w.Kind == TTypedWordKind::Indexed)
                ids.push_back(w.WordID);
            phraseTexts.push_back(w.Word);
        }
        if (phrase) {
            // The phrase as a whole is checked as well; a refusal selects the whole edit.
            if (const std::string refusal = PhraseRefusal(words); !refusal.empty())
                throw EEditAbortError(refusal, Edit_Exact, 0, -1);
            lists.PhraseTexts = phraseTexts;
        }
        *targets[i] = ids;
    }

    // 5. Limits, the criteria's own rules.
    lists.NearDistance = 0;
    if (!lists.NearWords.empty()) {
        try {
            // Parsed only when there are near words; otherwise the distance stays 0.
            lists.NearDistance = ParseNearDistance(Edit_NearDistance->text().toStdString());
        } catch (const Exception &) {
            // Left at 0, which the rule refuses with the range's message.
        }
    }
    try {
        lists.Validate();
    } catch (const ESearchCriteria &e) {
        // The criterion named by the failure picks the edit that gets the focus; any criterion not
        // listed falls to the all-words edit.
        QLineEdit *edit = Edit_All;
        switch (e.Criterion) {
        case TSearchCriterion::AllWords:
            break;
        case TSearchCriterion::PhraseWords:
            edit = Edit_Exact;
            break;
        case TSearchCriterion::NearWords:
            edit = Edit_Near;
            break;
        case TSearchCriterion::NearDistance:
            edit = Edit_NearDistance;
            break;
        }
        throw EEditAbortError(e.what(), edit, 0, -1);
    }
    // m_lists is replaced only after every step has passed, so a failed check leaves the earlier
    // criteria in place.
    m_lists = lists;
}

void TForm_AdvancedSearch::RunGuarded(const std::function<void()> &action)
{
    try {
        // EAbortError shows its message, EAbort ends quietly, and any other exception passes on to
        // the caller.
        action();
    } catch (const EAbortError &e) {
        e.Handle();
    } catch (const EAbort &) {
    }
}

void TForm_AdvancedSearch::Button_SearchClick()
{
    RunGuarded([this] {
        Validate();
        // The dialog closes only after Validate succeeds, so a caller reading m_lists gets
        // validated criteria.
        accept();
    });
}

void TForm_AdvancedSearch::Button_PreviewClick()
{
    if (!m_setup.OnPreview)
        return;
    RunGuarded([this] {
        Validate();
        std::vector<TSearchPreviewEntry> rows;
        {
            TWaitCursor wait;
            // The callback receives the criteria Validate has just stored.
            rows = m_setup.OnPreview(m_lists);
        }
        ListBox_Preview->clear();
        // A fresh maximum is needed for the new counts, so the delegate will scan the rows again.
        m_maxPreviewCount = -1;
        for (const TSearchPreviewEntry &row : rows) {
            auto *item = new QListWidgetItem(ListBox_Preview);
            item->setData(kNameRole, QString::fromStdString(row.Name));
            item->setData(kNumberRole, row.HitCount);
            item->setToolTip(QString::fromStdString(row.Name));
        }
        // An empty result still shows one row with count 0, which the delegate draws centred as
        // "No Hits", and the total reads 0.
        if (ListBox_Preview->count() == 0) {
            auto *item = new QListWidgetItem(ListBox_Preview);
            item->setData(kNameRole, QStringLiteral("No Hits"));
            item->setData(kNumberRole, 0);
        }
        UpdateTotal();
        // Stays disabled until a change runs ResetCriteria, whose UpdateButtons enables it again.
        Button_Preview->setEnabled(false);
    });
}

} // namespace lintara
