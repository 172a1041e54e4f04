/*
 * Builds the import preview dialog around an importer the caller owns: it shows the parsed
 * transcript, its header, footer and anomalies, and lets the user rename it, set the first page
 * number and correct the parse. Each correction (layout, lines per page, header/footer rows,
 * left-out pages) copies the current choices, has a new importer of the chosen layout parse again,
 * and keeps it in m_corrected, which Importer() prefers to the caller's. OK moves the corrected
 * importer into the caller's pointer, while cancel restores the caller's first page number. Both
 * update the shared preview state from the checkbox.
 */
#include "import/UnitForm_ImportPreview.h"

#include "import/UnitCode_ImportRegister.h"
#include "import/UnitCode_TranscriptImportBase.h"
#include "index/UnitComp_TranscriptViewer.h"
#include "platform/UnitCode_FileUtils.h"
#include "platform/UnitCode_StringUtils.h"
#include "platform/UnitCode_TextCodec.h"
#include "platform/UnitCode_UserInterface.h"
#include "platform/UnitComp_DocumentOpener.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace lintara {

namespace {

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

// Holds references to the caller's importer pointer and preview state, which OK or cancel may
// change; the starting first page number is kept so reject can restore it.
TForm_ImportPreview::TForm_ImportPreview(std::unique_ptr<TTranscriptImportText> &importerRef, TPreviewState &state,
                                         QWidget *parent)
    : TlnForm(parent), m_importer(importerRef), m_state(state), m_firstPageNumber(importerRef->FirstPageNumber)
{
    const TTranscriptImportText &importer = *importerRef;
    setWindowTitle(QStringLiteral("Transcript Import Preview"));
    setObjectName(QStringLiteral("TForm_ImportPreview"));

    GroupBox_File = new QGroupBox(QStringLiteral("Import File: "), this);
    Label_Source = new QLabel(GroupBox_File);
    Label_Source->setToolTip(Q(importer.FileName()));
    Label_Source->setMinimumWidth(100);
    // An ignored horizontal policy lets the label shrink below the path's width, and ElideSource
    // then shortens the path to fit.
    Label_Source->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Button_ViewSource = new QPushButton(QStringLiteral("&View..."), GroupBox_File);
    auto *fileRow = new QHBoxLayout(GroupBox_File);
    fileRow->addWidget(Label_Source, 1);
    fileRow->addWidget(Button_ViewSource);

    GroupBox_Info = new QGroupBox(QStringLiteral("Transcript Information: "), this);
    Edit_TranscriptName = new QLineEdit(GroupBox_Info);
    Edit_TranscriptName->setMaxLength(255);
    Edit_TranscriptName->setText(Q(importer.Data().Name()));
    Edit_PageNum = new QSpinBox(GroupBox_Info);
    Edit_PageNum->setMinimumWidth(90);
    ListBox_Info = new QListWidget(GroupBox_Info);
    // Room for the usual entries; several header lines scroll.
    ListBox_Info->setFixedHeight(9 * ListBox_Info->fontMetrics().height() + 2 * ListBox_Info->frameWidth());
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), GroupBox_Info);
    nameLabel->setBuddy(Edit_TranscriptName);
    auto *pageLabel = new QLabel(QStringLiteral("&First Page Number:"), GroupBox_Info);
    pageLabel->setBuddy(Edit_PageNum);
    auto *fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(Edit_TranscriptName, 0, 1, 1, 2);
    fields->addWidget(pageLabel, 1, 0);
    fields->addWidget(Edit_PageNum, 1, 1);
    fields->setColumnStretch(2, 1);
    Label_Anomalies = new QLabel(QStringLiteral("Check before importing:"), GroupBox_Info);
    ListBox_Anomalies = new QListWidget(GroupBox_Info);
    // Four rows are kept for anomalies; ShowImporter hides this list and its label when it is
    // empty.
    ListBox_Anomalies->setFixedHeight(4 * ListBox_Anomalies->fontMetrics().height() +
                                      2 * ListBox_Anomalies->frameWidth());
    auto *infoLayout = new QVBoxLayout(GroupBox_Info);
    infoLayout->addLayout(fields);
    infoLayout->addWidget(ListBox_Info);
    infoLayout->addWidget(Label_Anomalies);
    infoLayout->addWidget(ListBox_Anomalies);

    GroupBox_Preview = new QGroupBox(QStringLiteral("Transcript Preview: "), this);
    Viewer = new TTranscriptViewer(GroupBox_Preview);
    QFont viewerFont(QStringLiteral("Courier New"), 9);
    viewerFont.setStyleHint(QFont::TypeWriter);
    Viewer->SetViewerFont(viewerFont);
    Viewer->SetShowPageNumbers(true);
    // Room for a full transcript line and a page's worth of rows.
    Viewer->setMinimumSize(Viewer->GutterWidth() + Viewer->TextMargin() + 84 * Viewer->CharWidth(),
                           26 * Viewer->LineHeight());
    auto *previewLayout = new QVBoxLayout(GroupBox_Preview);
    previewLayout->addWidget(Viewer);

    CheckBox_ShowPreview = new QCheckBox(QStringLiteral("&Show preview for each transcript"), this);
    // Checked only in the preview-each state, and hidden for a single transcript, a state that
    // ApplyState also leaves unchanged.
    CheckBox_ShowPreview->setChecked(state == TPreviewState::PreviewEach);
    CheckBox_ShowPreview->setVisible(state != TPreviewState::SingleTranscript);
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox_ShowPreview);
    buttons->addStretch(1);
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Cancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(GroupBox_File);
    main->addWidget(GroupBox_Info);
    main->addWidget(CreateCorrections());
    main->addWidget(GroupBox_Preview, 1);
    main->addLayout(buttons);
    // A fixed dialog: its size is what its contents need.
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Edit_TranscriptName, Edit_PageNum);
    // The corrections come after the information they correct, before the text.
    QWidget *const chain[] = {Edit_PageNum,        ComboBox_Layout,      Edit_LinesPerPage,    Edit_EdgeRow,
                              Button_AddEdgeRow,   ListBox_EdgeRows,     Button_RemoveEdgeRow, Edit_LeaveOutPage,
                              Button_LeaveOutPage, ListBox_LeftOutPages, Button_PutBackPage,   Viewer};
    // Linking each widget to the next orders the tab chain from the first page number, through the
    // correction controls, to the viewer.
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    Edit_TranscriptName->setFocus();

    connect(Button_OK, &QPushButton::clicked, this, [this] { Button_OKClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
    connect(Button_ViewSource, &QPushButton::clicked, this, [this] { Button_ViewSourceClick(); });
    // A change of first page number renumbers in place instead of parsing again.
    connect(Edit_PageNum, &QSpinBox::valueChanged, this, [this](int n) { Edit_PageNumChange(n); });
    Viewer->SetOnSelChange([this] { ViewerSelChange(); });
    // A click on the row the cursor is already in picks it too.
    Viewer->viewport()->installEventFilter(this);
    // Fills every view from the starting importer, since m_corrected is still empty.
    ShowImporter();
}

// Builds the corrections group: each control either changes the choices and parses again through
// ApplyChoices, or only refreshes which buttons are enabled.
QGroupBox *TForm_ImportPreview::CreateCorrections()
{
    GroupBox_Corrections = new QGroupBox(QStringLiteral("Corrections: "), this);
    QGroupBox *box = GroupBox_Corrections;
    ComboBox_Layout = new QComboBox(box);
    // The empty data marks the automatic choice, and ShowImporter falls back to this entry when
    // the importer's layout has no matching item.
    ComboBox_Layout->addItem(QStringLiteral("Automatic"), QString());
    for (const TImportLayout &layout : ImportLayoutChoices())
        ComboBox_Layout->addItem(Q(layout.FormatName), Q(layout.ClassName));
    Edit_LinesPerPage = new QSpinBox(box);
    Edit_LinesPerPage->setRange(1, 999);
    // A page is parsed again once the number is in, not at each digit typed.
    Edit_LinesPerPage->setKeyboardTracking(false);
    Edit_EdgeRow = new QLineEdit(box);
    Edit_EdgeRow->setPlaceholderText(QStringLiteral("Pick a row in the preview, or type it"));
    Button_AddEdgeRow = new QPushButton(QStringLiteral("&Add"), box);
    ListBox_EdgeRows = new QListWidget(box);
    Button_RemoveEdgeRow = new QPushButton(QStringLiteral("Re&move"), box);
    Edit_LeaveOutPage = new QSpinBox(box);
    Edit_LeaveOutPage->setMinimumWidth(90);
    // As with lines per page, the value arrives only when committed, so UpdateButtons sees
    // finished numbers.
    Edit_LeaveOutPage->setKeyboardTracking(false);
    Button_LeaveOutPage = new QPushButton(QStringLiteral("Leave &Out"), box);
    ListBox_LeftOutPages = new QListWidget(box);
    Button_PutBackPage = new QPushButton(QStringLiteral("Put &Back"), box);
    for (QListWidget *list : {ListBox_EdgeRows, ListBox_LeftOutPages})
        list->setFixedHeight(3 * list->fontMetrics().height() + 2 * list->frameWidth());

    // Each label gets a buddy so that its shortcut letter moves focus to the control.
    auto label = [box](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), box);
        l->setBuddy(buddy);
        return l;
    };
    auto *grid = new QGridLayout(box);
    grid->addWidget(label("&Layout:", ComboBox_Layout), 0, 0);
    grid->addWidget(ComboBox_Layout, 0, 1, 1, 2);
    grid->addWidget(label("Lines per pag&e:", Edit_LinesPerPage), 0, 3);
    grid->addWidget(Edit_LinesPerPage, 0, 4);
    grid->addWidget(label("Header/footer &row:", Edit_EdgeRow), 1, 0);
    grid->addWidget(Edit_EdgeRow, 1, 1);
    grid->addWidget(Button_AddEdgeRow, 1, 2);
    grid->addWidget(label("Pa&ge to leave out:", Edit_LeaveOutPage), 1, 3);
    grid->addWidget(Edit_LeaveOutPage, 1, 4);
    grid->addWidget(Button_LeaveOutPage, 1, 5);
    grid->addWidget(ListBox_EdgeRows, 2, 1);
    grid->addWidget(Button_RemoveEdgeRow, 2, 2, Qt::AlignTop);
    grid->addWidget(ListBox_LeftOutPages, 2, 4);
    grid->addWidget(Button_PutBackPage, 2, 5, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    // Enter in these fields applies them; it does not close the dialog.
    for (QWidget *w : std::initializer_list<QWidget *>{Edit_LinesPerPage, Edit_EdgeRow, Edit_LeaveOutPage})
        w->installEventFilter(this);

    connect(ComboBox_Layout, &QComboBox::currentIndexChanged, this, [this](int i) { ComboBox_LayoutChange(i); });
    connect(Edit_LinesPerPage, &QSpinBox::valueChanged, this, [this](int n) { Edit_LinesPerPageChange(n); });
    connect(Button_AddEdgeRow, &QPushButton::clicked, this, [this] { Button_AddEdgeRowClick(); });
    connect(Button_RemoveEdgeRow, &QPushButton::clicked, this, [this] { Button_RemoveEdgeRowClick(); });
    connect(Button_LeaveOutPage, &QPushButton::clicked, this, [this] { Button_LeaveOutPageClick(); });
    connect(Button_PutBackPage, &QPushButton::clicked, this, [this] { Button_PutBackPageClick(); });
    // Typing a row, changing the page or selecting in a list only re-enables buttons, and nothing
    // is parsed.
    connect(Edit_EdgeRow, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(Edit_LeaveOutPage, &QSpinBox::valueChanged, this, [this] { UpdateButtons(); });
    connect(ListBox_EdgeRows, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(ListBox_LeftOutPages, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    return box;
}

// Returns the corrected importer once any correction has parsed, and the caller's otherwise; every
// view and handler reads through this.
TTranscriptImportText &TForm_ImportPreview::Importer() const
{
    return m_corrected ? *m_corrected : *m_importer;
}

// Refreshes all the dialog's views from Importer(); the page number, lines and layout controls are
// set under signal blockers so that showing a value does not start another parse or renumbering.
void TForm_ImportPreview::ShowImporter()
{
    TTranscriptImportText &importer = Importer();
    const TTranscriptData &data = importer.Data();
    {
        // Loading the rows moves the cursor; that picks no row.
        const QScopedValueRollback<bool> showing(m_showing, true);
        // The flag reverts to its former value when this block ends.
        Viewer->SetCallbacks(data.ViewerCallbacks());
        Viewer->SetLines(&data.Lines);
    }
    Viewer->RecalcGutter();
    Viewer->viewport()->update();

    ListBox_Info->clear();
    for (const std::string &line : InfoLines(importer))
        ListBox_Info->addItem(Q(line));
    ListBox_Anomalies->clear();
    for (const TImportAnomaly &a : importer.ImportAnomalies())
        ListBox_Anomalies->addItem(Q(a.Text));
    // The anomaly heading and list show only when there is something to check.
    Label_Anomalies->setVisible(ListBox_Anomalies->count() > 0);
    ListBox_Anomalies->setVisible(ListBox_Anomalies->count() > 0);

    {
        const QSignalBlocker blockPageNum(Edit_PageNum);
        // Up to where renumbering the last page still fits an integer; anything
        // past the largest page number is refused on OK with its own message.
        Edit_PageNum->setRange(1, INT_MAX - std::max(importer.PageSpan(), 1));
        Edit_PageNum->setValue(importer.FirstPageNumber);
        const QSignalBlocker blockLines(Edit_LinesPerPage);
        Edit_LinesPerPage->setValue(importer.LinesPerPage());
        const QSignalBlocker blockLayout(ComboBox_Layout);
        // findData returns -1 for a layout with no item, which max turns into the Automatic entry.
        ComboBox_Layout->setCurrentIndex(std::max(0, ComboBox_Layout->findData(Q(importer.Choices.Layout))));
    }
    ListBox_EdgeRows->clear();
    for (const std::string &row : importer.Choices.EdgeRows)
        ListBox_EdgeRows->addItem(Q(row));
    ShowLeftOutPages();
}

// Lists the left-out pages in ascending order, each item carrying its number for Put Back. It then
// limits the page spinner to the transcript's first through last page, never below 1.
void TForm_ImportPreview::ShowLeftOutPages()
{
    const TTranscriptImportText &importer = Importer();
    std::vector<int> pages = importer.Choices.LeftOutPages;
    std::sort(pages.begin(), pages.end());
    ListBox_LeftOutPages->clear();
    for (int page : pages) {
        auto *item = new QListWidgetItem(Q(FormatStr("Page %d", page)), ListBox_LeftOutPages);
        item->setData(Qt::UserRole, page);
    }
    // Blocked so that clamping the value to the new range does not fire valueChanged.
    const QSignalBlocker block(Edit_LeaveOutPage);
    const TTranscriptData &data = importer.Data();
    Edit_LeaveOutPage->setRange(std::max(1, data.FirstPageNum()), std::max(1, data.LastPageNum()));
    UpdateButtons();
}

// Enables each action only when it has something to act on: a non-empty edge-row key, a selected
// row or page, or a page number that names an existing page.
void TForm_ImportPreview::UpdateButtons()
{
    const TTranscriptData &data = Importer().Data();
    const int page = Edit_LeaveOutPage->value();
    const int index = data.PageIndexOfPageNum(page);
    Button_AddEdgeRow->setEnabled(!EdgeRowKey(Edit_EdgeRow->text().toStdString()).empty());
    Button_RemoveEdgeRow->setEnabled(ListBox_EdgeRows->currentRow() >= 0);
    // The last page stays: a transcript has at least one.
    Button_LeaveOutPage->setEnabled(data.PageCount() > 1 && data.PageNumOfPage(index) == page);
    Button_PutBackPage->setEnabled(ListBox_LeftOutPages->currentRow() >= 0);
}

// Parses again with a new importer of the chosen layout built from the current one. On failure it
// shows the error and redraws from the unchanged importer, so a half-parsed result is discarded.
void TForm_ImportPreview::ApplyChoices(const TImportChoices &choices)
{
    std::unique_ptr<TTranscriptImportText> corrected;
    try {
        TWaitCursor wait;
        corrected = CreateImporterOfLayout(Importer(), choices.Layout);
        corrected->Choices = choices;
        corrected->Execute();
    } catch (const std::exception &e) {
        ErrorBox(e.what());
        ShowImporter();
        return;
    }
    // A page number the user already set carries over to the new parse; otherwise the new
    // importer's own first page number stands.
    if (m_pageNumSet)
        corrected->SetFirstPageNumber(Edit_PageNum->value());
    // The viewer lets go of the lines on show before they go.
    Viewer->SetLines(nullptr);
    m_corrected = std::move(corrected);
    ShowImporter();
}

void TForm_ImportPreview::ComboBox_LayoutChange(int index)
{
    // Each handler copies the current choices and changes one field, so earlier corrections carry
    // over into the next parse.
    TImportChoices choices = Importer().Choices;
    choices.Layout = ComboBox_Layout->itemData(index).toString().toStdString();
    ApplyChoices(choices);
}

void TForm_ImportPreview::Edit_LinesPerPageChange(int linesPerPage)
{
    TImportChoices choices = Importer().Choices;
    choices.LinesPerPage = linesPerPage;
    ApplyChoices(choices);
}

// Rows are compared by EdgeRowKey, so a row whose key is empty or matches one already held adds
// nothing.
void TForm_ImportPreview::Button_AddEdgeRowClick()
{
    const std::string row = Trim(Edit_EdgeRow->text().toStdString());
    const std::string key = EdgeRowKey(row);
    if (key.empty())
        return;
    TImportChoices choices = Importer().Choices;
    for (const std::string &held : choices.EdgeRows)
        if (EdgeRowKey(held) == key)
            return;
    choices.EdgeRows.push_back(row);
    ApplyChoices(choices);
}

void TForm_ImportPreview::Button_RemoveEdgeRowClick()
{
    const int row = ListBox_EdgeRows->currentRow();
    TImportChoices choices = Importer().Choices;
    // The list index matches the choices index because ShowImporter lists the rows in the same
    // order.
    if (row < 0 || row >= static_cast<int>(choices.EdgeRows.size()))
        return;
    choices.EdgeRows.erase(choices.EdgeRows.begin() + row);
    ApplyChoices(choices);
}

void TForm_ImportPreview::Button_LeaveOutPageClick()
{
    // Recomputed first so the same checks guard both the button and Enter in the page field.
    UpdateButtons();
    if (!Button_LeaveOutPage->isEnabled())
        return;
    TImportChoices choices = Importer().Choices;
    choices.LeftOutPages.push_back(Edit_LeaveOutPage->value());
    ApplyChoices(choices);
}

void TForm_ImportPreview::Button_PutBackPageClick()
{
    const QListWidgetItem *item = ListBox_LeftOutPages->currentItem();
    if (!item)
        return;
    TImportChoices choices = Importer().Choices;
    // The page comes from the item's stored number, not its position, because the list is sorted
    // and the choices are not.
    std::erase(choices.LeftOutPages, item->data(Qt::UserRole).toInt());
    ApplyChoices(choices);
}

// Picking a row fills the edge-row field with its trimmed text and the page field with its page,
// ready for Add or Leave Out; nothing happens while ShowImporter loads lines.
void TForm_ImportPreview::ViewerSelChange()
{
    if (m_showing)
        return;
    const TTranscriptData &data = Importer().Data();
    const int row = Viewer->LineFromChar(Viewer->SelStart());
    if (row < 0 || row >= data.LineCount())
        return;
    Edit_EdgeRow->setText(Q(Trim(data.LineText(row))));
    Edit_LeaveOutPage->setValue(data.PageNumOfLine(row));
}

// A mouse release on the viewer's viewport runs the row pick even when the selection did not
// change. Enter in the three correction fields is consumed, so it applies the field instead of
// pressing the default OK.
bool TForm_ImportPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Viewer->viewport() && event->type() == QEvent::MouseButtonRelease) {
        ViewerSelChange();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Edit_EdgeRow) {
                Button_AddEdgeRowClick();
            } else if (watched == Edit_LeaveOutPage) {
                // interpretText commits the typed digits first, since keyboard tracking is off and
                // the value would otherwise still be the old one.
                Edit_LeaveOutPage->interpretText();
                Button_LeaveOutPageClick();
            } else if (watched == Edit_LinesPerPage) {
                Edit_LinesPerPage->interpretText();
            } else {
                // Enter in any other watched widget passes on unchanged.
                return TlnForm::eventFilter(watched, event);
            }
            return true;
        }
    }
    return TlnForm::eventFilter(watched, event);
}

TForm_ImportPreview::~TForm_ImportPreview()
{
    // The viewer watches the importer's lines, which outlive this dialog.
    Viewer->SetLines(nullptr);
}

std::vector<std::string> TForm_ImportPreview::EdgeLines(const std::string &label, const std::vector<std::string> &lines)
{
    if (lines.empty())
        return {label + ":  (none)"};
    if (lines.size() == 1)
        return {label + ":  " + Trim(lines[0])};
    std::vector<std::string> out;
    for (size_t i = 0; i < lines.size(); ++i)
        out.push_back(FormatStr("%s Line %d:  %s", label.c_str(), static_cast<int>(i + 1), Trim(lines[i]).c_str()));
    return out;
}

// The signature stays last because Edit_PageNumChange rewrites the list's final item in place.
std::vector<std::string> TForm_ImportPreview::InfoLines(const TTranscriptImportText &importer)
{
    std::vector<std::string> out{
        FormatStr("File Format:  %s", importer.GetFormatName().c_str()),
        FormatStr("Lines Per Page:  %d", importer.LinesPerPage()),
        FormatStr("Page Count:  %d", importer.PageCount()),
    };
    for (const auto &[label, lines] : {std::pair{"Header", &importer.HeaderLines}, {"Footer", &importer.FooterLines}})
        for (std::string &line : EdgeLines(label, *lines))
            out.push_back(std::move(line));
    out.push_back("Signature:  " + importer.Signature());
    return out;
}

// Example: with a maximum of 1000 and 50 pages, the first page number may be at most 951, so that
// the last page lands exactly on the maximum.
std::string TForm_ImportPreview::OverflowMessage(int pageCount)
{
    const int max = TTranscriptData::MaxPageNum;
    return FormatStr("The maximum page number a transcript can have in Lintara is %s.  This transcript has exceeded "
                     "that number.  Please adjust the first page number so that it does not exceed %s.",
                     FormatNumberGrouped(max).c_str(), FormatNumberGrouped(max - pageCount + 1).c_str());
}

// Renumbers the current importer in place without parsing again, redraws the gutter and the
// signature line, and refreshes the page spinner's range; m_pageNumSet makes later parses keep
// this number.
void TForm_ImportPreview::Edit_PageNumChange(int pageNum)
{
    m_pageNumSet = true;
    Importer().SetFirstPageNumber(pageNum);
    Viewer->RecalcGutter();
    Viewer->viewport()->update();
    if (QListWidgetItem *last = ListBox_Info->item(ListBox_Info->count() - 1))
        last->setText(Q("Signature:  " + Importer().Signature()));
    ShowLeftOutPages();
}

// Unchecking the box when several transcripts are being imported moves the shared state to
// NoMorePreviews; a checked box leaves the state as it is.
void TForm_ImportPreview::ApplyState()
{
    if (m_state != TPreviewState::SingleTranscript && !CheckBox_ShowPreview->isChecked())
        m_state = TPreviewState::NoMorePreviews;
}

void TForm_ImportPreview::Button_OKClick()
{
    TTranscriptImportText &importer = Importer();
    // An overflowing page number keeps the dialog open with a warning that names the largest
    // allowed first page.
    if (importer.IsPageNumberOverflow()) {
        WarningBox(OverflowMessage(importer.PageSpan()));
        return;
    }
    std::string name = Trim(Edit_TranscriptName->text().toStdString());
    // An empty name falls back to the file's title, cut to its first 255 characters to match the
    // name field's limit.
    if (name.empty())
        name = std::string(Utf8Mid(FileTitle(importer.FileName()), 0, 255));
    importer.Data().SetName(name);
    ApplyState();
    // What the user corrected is what gets stored.
    if (m_corrected)
        m_importer = std::move(m_corrected);
    accept();
}

void TForm_ImportPreview::Button_CancelClick()
{
    reject();
}

void TForm_ImportPreview::reject()
{
    // Cancel, Escape and the close box all leave the importer as it came: the
    // corrections were made on another.
    m_importer->SetFirstPageNumber(m_firstPageNumber);
    // The preview checkbox counts on cancel too.
    ApplyState();
    TlnForm::reject();
}

void TForm_ImportPreview::Button_ViewSourceClick()
{
    OpenDocumentOrSay(Importer().FileName());
}

// Shortens the path in the middle to the label's current width, while the full path stays in the
// tooltip.
void TForm_ImportPreview::ElideSource()
{
    const QString path = Q(Importer().FileName());
    Label_Source->setText(Label_Source->fontMetrics().elidedText(path, Qt::ElideMiddle, Label_Source->width()));
}

void TForm_ImportPreview::showEvent(QShowEvent *event)
{
    TlnForm::showEvent(event);
    // Eliding waits for the show, when the label has its laid-out width.
    ElideSource();
    // Centres the dialog on the primary screen's available area each time it is shown.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace lintara
