/*
 * Shows the fact highlights of one transcript in a three-column list, or a caption panel in its
 * place when there is nothing to list. The data module owns the highlight list. The tree only
 * holds display rows, and each row carries the index of its highlight in that list, so sorting by
 * a clicked column reorders rows without touching the data. The m_ignoreSelection flag keeps
 * selection changes made in code (clearing, refilling, re-sorting, picking a row) from reaching
 * SelectPageLines. The column layout and sort states are read from the settings in the constructor
 * and written back in the destructor.
 */
#include "viewer/UnitForm_Highlights.h"

#include "corvane/UnitCode_Corvane.h"
#include "platform/UnitCode_Exceptions.h"
#include "platform/UnitCode_Settings.h"
#include "platform/UnitCode_UserInterface.h"
#include "store/UnitCode_TranscriptData.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

namespace lintara {

namespace {

// The column set, kept with the other per-user settings.
const std::string kStoreKey = std::string(kKeyForms) + "/TForm_Highlights";

// Shows a stored time stamp as the locale's short date and long time. It tries ISO first, then the
// fixed "yyyy-MM-dd HH:mm:ss" layout, and when neither parses it shows the stored text unchanged
// rather than an empty cell.
QString TimeStampText(const std::string &stamp)
{
    QDateTime t = QDateTime::fromString(QString::fromStdString(stamp), Qt::ISODate);
    if (!t.isValid())
        t = QDateTime::fromString(QString::fromStdString(stamp), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!t.isValid())
        return QString::fromStdString(stamp);
    QLocale locale;
    return locale.toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(t.time(), QLocale::LongFormat);
}

} // namespace

TForm_Highlights::TForm_Highlights(TDataModule_Lintara &dm, QWidget *parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("Form_Highlights"));
    setWindowTitle(tr("Fact Highlights"));
    // The default factory can be replaced through the public CreateCorvane member before any
    // Corvane command runs.
    CreateCorvane = [] { return lintara::CreateCorvane(); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel_Caption = new QLabel(tr("No Fact Highlights"), this);
    Panel_Caption->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    font.setBold(true);
    Panel_Caption->setFont(font);
    // Button-face letters read only on a darker panel: on the window's own
    // colour they vanish.
    Panel_Caption->setForegroundRole(QPalette::Button);
    Panel_Caption->setBackgroundRole(QPalette::Dark);
    Panel_Caption->setAutoFillBackground(true);
    // Caption and list both take stretch 1, and only one of them is visible at a time, so the
    // visible one fills the form.
    layout->addWidget(Panel_Caption, 1);

    ListView_Highlights = new QTreeWidget(this);
    ListView_Highlights->setObjectName(QStringLiteral("ListView_Highlights"));
    ListView_Highlights->setColumnCount(3);
    ListView_Highlights->setHeaderLabels({tr("Source"), tr("Creation Time Stamp"), tr("Text")});
    ListView_Highlights->setRootIsDecorated(false);
    // Several rows may be selected for Remove, but navigation and the Corvane commands act on the
    // first selected row only.
    ListView_Highlights->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView_Highlights->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_Highlights->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_Highlights->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int c = 0; c < 3; ++c)
        ListView_Highlights->setColumnWidth(c, 150);
    ListView_Highlights->header()->setSectionsClickable(true);
    ListView_Highlights->header()->setSortIndicatorShown(true);
    // The list stays hidden until RefreshHighlights finds at least one highlight.
    ListView_Highlights->hide();
    layout->addWidget(ListView_Highlights, 1);

    PopupMenu_Highlight = new QMenu(this);
    Action_HighlightRemove = PopupMenu_Highlight->addAction(tr("Remove"));
    Action_HighlightRemoveAll = PopupMenu_Highlight->addAction(tr("Remove All"));
    PopupMenu_Highlight->addSeparator();
    Action_HighlightFactDetail = PopupMenu_Highlight->addAction(tr("Linked Corvane Fact Detail..."));
    Action_HighlightFactGoTo = PopupMenu_Highlight->addAction(tr("Go to Linked Corvane Fact"));
    // A failure of Corvane ends the command with its message; the silent abort ends it quietly.
    auto run = [](const std::function<void()> &command) {
        try {
            command();
        } catch (const EAbort &) {
        } catch (const std::exception &e) {
            ErrorBox(e.what());
        }
    };
    // The run wrapper is copied into each slot, so it outlives the constructor, and no exception
    // from a command escapes the Qt slot.
    connect(Action_HighlightRemove, &QAction::triggered, this, [this, run] { run([this] { RemoveSelected(); }); });
    connect(Action_HighlightRemoveAll, &QAction::triggered, this, [this, run] { run([this] { RemoveAll(); }); });
    connect(Action_HighlightFactDetail, &QAction::triggered, this, [this, run] { run([this] { ShowFactDetail(); }); });
    connect(Action_HighlightFactGoTo, &QAction::triggered, this, [this, run] { run([this] { GoToFact(); }); });
    connect(ListView_Highlights, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Enable states are worked out each time the menu opens. Remove All needs only rows; the
        // other three need a selected row.
        const bool selected = HasSelection();
        Action_HighlightRemove->setEnabled(selected);
        Action_HighlightRemoveAll->setEnabled(HasHighlights());
        Action_HighlightFactDetail->setEnabled(selected);
        Action_HighlightFactGoTo->setEnabled(selected);
        PopupMenu_Highlight->popup(ListView_Highlights->viewport()->mapToGlobal(p));
    });
    // This fires on every selection change, including those caused by clear() and setSelected;
    // SelectionChanged drops them while m_ignoreSelection is set.
    connect(ListView_Highlights, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
    connect(ListView_Highlights->header(), &QHeaderView::sectionClicked, this, [this](int c) { ClickColumn(c); });

    LoadColumnStore();
    // This runs after LoadColumnStore because the restored header state carries its own sort
    // indicator; calling it here makes the arrow follow m_sortStates instead.
    ShowSortArrows();
}

TForm_Highlights::~TForm_Highlights()
{
    // Writes the column widths, order and sort states so the next form built opens with them.
    SaveColumnStore();
}

void TForm_Highlights::LoadColumnStore()
{
    ISettingsStore &settings = Settings();
    // An absent or empty blob leaves the constructor's column widths in place.
    if (auto header = settings.ReadBinary(kStoreKey, "Columns"); header && !header->empty())
        ListView_Highlights->header()->restoreState(QByteArray::fromStdString(*header));
    const QStringList states = QString::fromStdString(settings.ReadString(kStoreKey, "SortStates").value_or(""))
                                   .split(' ', Qt::SkipEmptyParts);
    // Only exactly three space-separated integers, each in -1..1, replace the initial sort, e.g.
    // "1 0 -1". A wrong count, a non-number or a 2 leaves kInitialHighlightSort.
    if (states.size() == 3) {
        THighlightSortStates s;
        bool valid = true;
        for (int i = 0; i < 3; ++i) {
            bool number = false;
            s[static_cast<std::size_t>(i)] = states[i].toInt(&number);
            valid = valid && number && s[static_cast<std::size_t>(i)] >= -1 && s[static_cast<std::size_t>(i)] <= 1;
        }
        if (valid)
            m_sortStates = s;
    }
}

void TForm_Highlights::SaveColumnStore() const
{
    ISettingsStore &settings = Settings();
    settings.WriteBinary(kStoreKey, "Columns", ListView_Highlights->header()->saveState().toStdString());
    std::string states;
    // Joins the three states with single spaces, e.g. {0, 1, 0} becomes "0 1 0", the form
    // LoadColumnStore reads back.
    for (int s : m_sortStates)
        states += (states.empty() ? "" : " ") + std::to_string(s);
    settings.WriteString(kStoreKey, "SortStates", states);
}

QString TForm_Highlights::PanelCaption() const
{
    return Panel_Caption->text();
}

void TForm_Highlights::ClearHighlights()
{
    m_ignoreSelection = true;
    // The data module is asked only while a case is open. -1 with no callback is the same call
    // RefreshHighlights makes when no transcript is current.
    if (m_dm.IsCaseOpen())
        m_dm.LoadHighlights(-1, nullptr);
    ListView_Highlights->clear();
    ListView_Highlights->hide();
    Panel_Caption->setText(tr("No Transcript Selected"));
    Panel_Caption->show();
    // Selection changes stay ignored until the next load.
}

void TForm_Highlights::RefreshHighlights()
{
    Panel_Caption->setText(tr("Loading Highlights..."));
    Panel_Caption->show();
    ListView_Highlights->hide();
    // Lets the loading caption paint before the data module is asked.
    UI().ProcessMessages();
    // Selection is muted from here until after FillList, so loading cannot move the transcript's
    // selection.
    m_ignoreSelection = true;
    const TTranscriptData *data = CurrentTranscript ? CurrentTranscript() : nullptr;
    if (data && m_dm.IsCaseOpen())
        m_dm.LoadHighlights(data->TranscriptID(), [data](TFactHighlight &h) { SetHighlightRows(*data, h); });
    else if (m_dm.IsCaseOpen())
        m_dm.LoadHighlights(-1, nullptr);
    FillList();
    m_ignoreSelection = false;
    // Set before the visibility switch, so PanelCaption reports this text whether or not the list
    // ends up shown.
    Panel_Caption->setText(tr("No Fact Highlights in Transcript"));
    const bool any = HasHighlights();
    Panel_Caption->setVisible(!any);
    ListView_Highlights->setVisible(any);
}

void TForm_Highlights::FillList()
{
    const std::vector<TFactHighlight> &list = m_dm.HighlightList();
    // Sorts a vector of indices rather than the highlights, so HighlightList keeps its order and
    // each row can store its own index. stable_sort keeps list order among rows the comparison
    // calls equal.
    std::vector<int> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return CompareHighlights(list[static_cast<std::size_t>(a)], list[static_cast<std::size_t>(b)], m_sortStates) <
               0;
    });
    // clear() and adding items raise selection signals. The flag is forced on here and restored
    // afterwards, so a caller's own setting survives.
    const bool ignore = m_ignoreSelection;
    m_ignoreSelection = true;
    ListView_Highlights->setUpdatesEnabled(false);
    ListView_Highlights->clear();
    for (int index : order) {
        const TFactHighlight &h = list[static_cast<std::size_t>(index)];
        auto *item = new QTreeWidgetItem(ListView_Highlights);
        item->setText(0, QString::fromStdString(HighlightSourceLabel(h)));
        item->setText(1, TimeStampText(h.CreationTimeStamp));
        item->setText(2, QString::fromStdString(h.FirstLineText));
        // The list index stored in UserRole is how HighlightOf finds the highlight behind a row
        // after any sort.
        item->setData(0, Qt::UserRole, index);
    }
    ListView_Highlights->setUpdatesEnabled(true);
    m_ignoreSelection = ignore;
    ShowSortArrows();
}

void TForm_Highlights::ShowSortArrows()
{
    bool ascending = true;
    int column = HighlightSortColumn(m_sortStates, ascending);
    ListView_Highlights->header()->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void TForm_Highlights::ClickColumn(int column)
{
    // Only the three list columns are accepted.
    if (column < 0 || column > 2)
        return;
    ClickHighlightColumn(m_sortStates, column);
    // Keep the selection across the re-sort.
    std::vector<int> selected;
    // Stores list indices, not row numbers. The list itself is not reloaded, so each index still
    // names the same highlight after FillList reorders the rows.
    for (QTreeWidgetItem *item : ListView_Highlights->selectedItems())
        selected.push_back(item->data(0, Qt::UserRole).toInt());
    const bool ignore = m_ignoreSelection;
    m_ignoreSelection = true;
    FillList();
    for (int i = 0; i < ListView_Highlights->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = ListView_Highlights->topLevelItem(i);
        // Reselects by index with the flag still on, so the transcript selection does not jump
        // during the re-sort.
        if (std::find(selected.begin(), selected.end(), item->data(0, Qt::UserRole).toInt()) != selected.end())
            item->setSelected(true);
    }
    m_ignoreSelection = ignore;
}

bool TForm_Highlights::HasHighlights() const
{
    return ListView_Highlights->topLevelItemCount() > 0;
}

bool TForm_Highlights::HasSelection() const
{
    return !ListView_Highlights->selectedItems().isEmpty();
}

const TFactHighlight *TForm_Highlights::HighlightOf(const QTreeWidgetItem *item) const
{
    if (!item)
        return nullptr;
    const auto &list = m_dm.HighlightList();
    int index = item->data(0, Qt::UserRole).toInt();
    // An index outside the loaded list gives nullptr rather than a reference past its end.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

int TForm_Highlights::SelectedRow() const
{
    // Returns the first selected row in display order, or -1 when none is selected; with several
    // rows selected, the topmost wins.
    for (int i = 0; i < ListView_Highlights->topLevelItemCount(); ++i)
        if (ListView_Highlights->topLevelItem(i)->isSelected())
            return i;
    return -1;
}

void TForm_Highlights::SelectionChanged()
{
    if (m_ignoreSelection)
        return;
    int row = SelectedRow();
    // An emptied selection leaves the transcript's selection where it is.
    if (row < 0)
        return;
    const TFactHighlight *h = HighlightOf(ListView_Highlights->topLevelItem(row));
    if (h && SelectPageLines)
        SelectPageLines(h->PageStart, h->LineStart, h->LineEnd, h->PageEnd);
}

void TForm_Highlights::PickRow(int row)
{
    QTreeWidgetItem *item = ListView_Highlights->topLevelItem(row);
    if (!item)
        return;
    // The selection is rebuilt under the flag, so only the explicit SelectionChanged call reaches
    // the transcript. NoUpdate makes the item current without a second selection change.
    m_ignoreSelection = true;
    ListView_Highlights->clearSelection();
    item->setSelected(true);
    ListView_Highlights->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    ListView_Highlights->scrollToItem(item);
    m_ignoreSelection = false;
    SelectionChanged();
    // Focus moves only while the form is shown, so navigating a hidden list does not pull focus.
    if (isVisible())
        ListView_Highlights->setFocus();
}

void TForm_Highlights::GoToFirst()
{
    if (HasHighlights())
        PickRow(0);
}

void TForm_Highlights::GoToLast()
{
    if (HasHighlights())
        PickRow(ListView_Highlights->topLevelItemCount() - 1);
}

void TForm_Highlights::GoToNext()
{
    if (!HasHighlights())
        return;
    int row = SelectedRow();
    // With nothing selected, Next starts at the first row; past the last row it beeps instead of
    // wrapping. For example, with 4 rows and row 3 selected, it beeps.
    if (row < 0)
        PickRow(0);
    else if (row + 1 >= ListView_Highlights->topLevelItemCount())
        QApplication::beep();
    else
        PickRow(row + 1);
}

void TForm_Highlights::GoToPrior()
{
    if (!HasHighlights())
        return;
    int row = SelectedRow();
    // Mirrors GoToNext: with nothing selected, Prior starts at the last row, and from row 0 it
    // beeps.
    if (row < 0)
        PickRow(ListView_Highlights->topLevelItemCount() - 1);
    else if (row == 0)
        QApplication::beep();
    else
        PickRow(row - 1);
}

void TForm_Highlights::RemoveSelected()
{
    if (!HasSelection() || !ConfirmYesNoDefaultNo(kRemoveSelectedQuestion))
        return;
    // Highlight IDs are collected before any delete, and the list is reloaded once after all the
    // deletes.
    std::vector<int> ids;
    for (QTreeWidgetItem *item : ListView_Highlights->selectedItems())
        if (const TFactHighlight *h = HighlightOf(item))
            ids.push_back(h->HighlightID);
    for (int id : ids)
        m_dm.DeleteHighlight(id);
    RefreshHighlights();
    // The transcript's marks are cleared after the reload so they are redrawn from the highlights
    // that remain.
    if (ClearMarks)
        ClearMarks();
}

void TForm_Highlights::RemoveAll()
{
    // Remove All works on the current transcript, not on the list's rows, so it needs
    // CurrentTranscript to return data.
    const TTranscriptData *data = CurrentTranscript ? CurrentTranscript() : nullptr;
    if (!data || !ConfirmYesNoDefaultNo(kRemoveAllQuestion))
        return;
    m_dm.DeleteTranscriptHighlights(data->TranscriptID());
    RefreshHighlights();
    if (ClearMarks)
        ClearMarks();
}

void TForm_Highlights::ShowFactDetail()
{
    // With no selection, SelectedRow gives -1, topLevelItem returns nullptr, and the command ends
    // quietly.
    const TFactHighlight *h = HighlightOf(ListView_Highlights->topLevelItem(SelectedRow()));
    if (!h)
        return;
    // A fresh Corvane object is made for each command and released on return; the top-level
    // window's native id is passed along with the request.
    std::unique_ptr<ICorvane> corvane = CreateCorvane();
    ShowLinkedRecordDetail(*corvane, kCvRecordFact, h->HighlightID, kFactNotFound,
                           static_cast<std::uintptr_t>(window()->winId()));
}

void TForm_Highlights::GoToFact()
{
    const TFactHighlight *h = HighlightOf(ListView_Highlights->topLevelItem(SelectedRow()));
    if (!h)
        return;
    std::unique_ptr<ICorvane> corvane = CreateCorvane();
    GoToLinkedRecord(*corvane, kCvRecordFact, h->HighlightID, kFactNotFound,
                     static_cast<std::uintptr_t>(window()->winId()));
}

} // namespace lintara
