/*
 * Shows the current search's results as a two-level tree: one top-level node per transcript and
 * one child node per hit, with each node holding a raw pointer into the results. The form follows
 * the results' OnChanging and OnChanged notifications. Between the two, m_resultsChanging keeps
 * the tree empty and blocks clicks, navigation and hints, and OnChanged clears the flag and
 * rebuilds the tree from scratch. The tree widget passes clicks and plain Enter to the form's
 * handlers, offers hit hints through a hint controller, and paints the form's EmptyText when it
 * has no nodes. Hit navigation walks the nodes in tree order and ends in SelectAndClick, and the
 * strip below the tree paints the search's description, cut to one line or wrapped when expanded.
 */
#include "search/UnitForm_SearchResults.h"

#include "platform/UnitCode_StringUtils.h"
#include "search/UnitCode_Search.h"
#include "search/UnitCode_SearchResults.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lintara {

namespace {

// Holds, as a void pointer, the node's TSearchTranscript on top-level nodes or its TSearchHit on
// child nodes; TranscriptOf and HitOf tell the two apart by whether the node has a parent.
constexpr int kNodeData = Qt::UserRole + 1;
// A transcript node's name and hit count, painted apart.
constexpr int kNameRole = Qt::UserRole + 2;
// Set only on transcript nodes, so its presence is what lets ShownText cut a label in the middle.
constexpr int kCountRole = Qt::UserRole + 3;
// Gap in pixels between the strip's edges and its text, used alike by LayoutDescription and the
// paint, so the measured and the drawn widths agree.
constexpr int kDescInset = 3;
// Width kept free at the strip's right for the chevron, taken off the text width in both layout
// and paint.
constexpr int kChevronRoom = 20;
// The chevron circle is drawn kChevronSize - 1 pixels across, 2 pixels in from the strip's right
// and top edges.
constexpr int kChevronSize = 17;

// Shared by every pane, because SetBeepHook is static; while it is empty, Beep falls back to
// QApplication::beep.
std::function<void()> g_beepHook;

// Returns the node offset places away among its own siblings, which are the top-level items when
// it has no parent; an index outside the range gives null, so offset 1 on the last child returns
// null.
QTreeWidgetItem *Sibling(QTreeWidget *tree, QTreeWidgetItem *node, int offset)
{
    QTreeWidgetItem *parent = node->parent();
    const int index = (parent ? parent->indexOfChild(node) : tree->indexOfTopLevelItem(node)) + offset;
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    if (index < 0 || index >= count)
        return nullptr;
    return parent ? parent->child(index) : tree->topLevelItem(index);
}

// The next node in tree order, whether its parent is expanded or not.
QTreeWidgetItem *NextNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    // Pre-order: a node with children goes to its first child next, so a transcript leads to its
    // first hit.
    if (node->childCount() > 0)
        return node->child(0);
    // A node without children climbs until it or some ancestor has a next sibling; past the very
    // last node this gives null.
    for (; node; node = node->parent())
        if (QTreeWidgetItem *next = Sibling(tree, node, 1))
            return next;
    return nullptr;
}

// Mirrors NextNode: the prior sibling's deepest last descendant, or the parent when the node is
// first among its siblings; the first top-level node gives null.
QTreeWidgetItem *PriorNode(QTreeWidget *tree, QTreeWidgetItem *node)
{
    QTreeWidgetItem *prior = Sibling(tree, node, -1);
    if (!prior)
        return node->parent();
    while (prior->childCount() > 0)
        prior = prior->child(prior->childCount() - 1);
    return prior;
}

std::string HitLabel(const TSearchHit &hit)
{
    std::string text = FormatStr("%d:%d %s", hit.PageNum, hit.LineNum, hit.Word ? hit.Word->Text.c_str() : "");
    for (const TSearchHit *w = hit.NextWord; w; w = w->NextWord)
        text += " " + (w->Word ? w->Word->Text : std::string());
    return text;
}

// A transcript's hit count is always shown whole: a name too long for the
// pane is cut in the middle instead, and the node's tooltip gives it whole.
QString ShownText(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Hit nodes carry no count and keep the default text; a rectangle not yet laid out has no
    // width to fit the text into.
    const QVariant count = index.data(kCountRole);
    if (!count.isValid() || option.rect.width() <= 0)
        return option.text;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The room is the style's text area less its focus-frame margin on each side, the same margins
    // NodeTextRect adds back.
    const int room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget).width() -
                     2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1);
    const QFontMetrics &fm = option.fontMetrics;
    // A label that fits is left alone; only a label too long for the pane is rebuilt from its name
    // and count.
    if (fm.horizontalAdvance(option.text) <= room)
        return option.text;
    const QString tail = QStringLiteral(" (%1)").arg(count.toInt());
    const QString name = index.data(kNameRole).toString();
    // The name gets whatever room the " (count)" tail leaves, cut in the middle; for example, 200
    // pixels of room and a 30-pixel tail leave 170 for the name. When the tail alone overflows,
    // the name gets zero width.
    return fm.elidedText(name, Qt::ElideMiddle, std::max(0, room - fm.horizontalAdvance(tail))) + tail;
}

// Puts ShownText into each item's style option, so the paint draws the label with its count kept
// whole.
class TResultsItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = ShownText(*option, index);
    }
};

} // namespace

// ---------------------------------------------------------------------------

TTreeViewResults::TTreeViewResults(TForm_SearchResults &pane, QWidget *parent) : QTreeWidget(parent), m_pane(pane)
{
    setObjectName("ResultsTree");
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setIndentation(15);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // The delegate is parented to the tree, so it is deleted with the tree.
    setItemDelegate(new TResultsItemDelegate(this));
    // The selection stays visible without the focus.
    QPalette pal = palette();
    // Copies the active highlight colours into the inactive group, so a selected node looks the
    // same when the tree has no focus.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(pal);

    // A single click acts at once; plain Enter does the same through keyPressEvent.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { ClickNode(node); });
    // The controller watches the viewport, asks GetHint what lies under a viewport point, and
    // builds a TSearchHitHintWindow to show it.
    m_hints = new THitHintController(
        viewport(), [this](const QPoint &pos, THitHintInfo &info) { return GetHint(pos, info); },
        [](QWidget *parent) { return new TSearchHitHintWindow(parent); });
    // Scrolling moves the nodes under an open hint, so the hint is cancelled.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { m_hints->CancelHint(); });
}

// Only top-level nodes hold transcripts; a null node and any hit node give null.
TSearchTranscript *TTreeViewResults::TranscriptOf(const QTreeWidgetItem *node)
{
    if (!node || node->parent())
        return nullptr;
    return static_cast<TSearchTranscript *>(node->data(0, kNodeData).value<void *>());
}

// Only nodes with a parent hold hits; a null node and any transcript node give null.
TSearchHit *TTreeViewResults::HitOf(const QTreeWidgetItem *node)
{
    if (!node || !node->parent())
        return nullptr;
    return static_cast<TSearchHit *>(node->data(0, kNodeData).value<void *>());
}

void TTreeViewResults::ClickNode(QTreeWidgetItem *node)
{
    // While the results change, the pointers held in the nodes are not followed.
    if (!node || m_pane.ResultsChanging())
        return;
    if (const TSearchHit *hit = HitOf(node)) {
        // A hit click passes the word text (empty when the hit has none), then the transcript's
        // ID, the page, the line and the position in the line.
        if (OnWordHitClick)
            OnWordHitClick(hit->Word ? hit->Word->Text : std::string(), hit->Entry->Transcript->ID, hit->PageNum,
                           hit->LineNum, hit->LinePos);
    } else if (const TSearchTranscript *entry = TranscriptOf(node)) {
        // A transcript click passes an empty word and only the transcript's ID.
        if (OnTranscriptClick)
            OnTranscriptClick(std::string(), entry->Transcript->ID);
    }
}

// Builds the same style option the view paints with, so the text returned matches what the
// delegate draws, including a name cut in the middle.
QString TTreeViewResults::NodeShownText(QTreeWidgetItem *node)
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    const QModelIndex index = indexFromItem(node);
    // visualRect gives the node's rectangle in viewport coordinates; ShownText needs its width to
    // decide whether to cut.
    opt.rect = visualRect(index);
    opt.text = node->text(0);
    opt.icon = node->icon(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (!opt.icon.isNull())
        opt.features |= QStyleOptionViewItem::HasDecoration;
    return ShownText(opt, index);
}

QRect TTreeViewResults::NodeTextRect(QTreeWidgetItem *node)
{
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    opt.rect = visualItemRect(node);
    opt.text = node->text(0);
    opt.icon = node->icon(0);
    opt.features |= QStyleOptionViewItem::HasDisplay;
    if (!opt.icon.isNull())
        opt.features |= QStyleOptionViewItem::HasDecoration;
    QRect r = style()->subElementRect(QStyle::SE_ItemViewItemText, &opt, this);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // Narrows the style's text area to the label's full text width plus the focus margins, so a
    // hint shows only over the words and not over the blank part of the row.
    r.setWidth(std::min(r.width(), opt.fontMetrics.horizontalAdvance(opt.text) + 2 * margin));
    return r;
}

bool TTreeViewResults::GetHint(const QPoint &pos, THitHintInfo &info)
{
    // With no hint handler, or while the results change, no hint is offered.
    if (!OnWordHitHint || m_pane.ResultsChanging())
        return false;
    QTreeWidgetItem *node = itemAt(pos);
    const TSearchHit *hit = HitOf(node);
    if (!hit)
        return false;
    // The cursor must be on the label itself; the indent, the icon and the blank part of the row
    // give no hint.
    const QRect label = NodeTextRect(node);
    if (!label.contains(pos))
        return false;
    // The hint is tied to the label's rectangle and to the hit it shows.
    info.CursorRect = label;
    info.Data = hit;
    // The hint text comes from the handler, which is given the hit's transcript ID and line index.
    info.HintText = OnWordHitHint(hit->Entry->Transcript->ID, hit->LineIndex);
    return true;
}

void TTreeViewResults::paintEvent(QPaintEvent *event)
{
    // A tree with nodes paints normally; only an empty tree paints the pane's text.
    if (topLevelItemCount() > 0) {
        QTreeWidget::paintEvent(event);
        return;
    }
    // The empty pane shows EmptyText two points larger than the tree's font, in the disabled text
    // colour, wrapped and centred.
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), palette().color(QPalette::Base));
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() + 2);
    p.setFont(f);
    p.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    QRect r = viewport()->rect().adjusted(16, 2, -16, -2);
    const QString text = m_pane.EmptyText();
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    const int textHeight = p.boundingRect(r, flags, text).height();
    // Moves the text down by a tenth of the spare height; a 300-pixel area holding 60 pixels of
    // text starts 24 pixels lower.
    r.setTop(r.top() + std::max(0, r.height() - textHeight) / 10);
    p.drawText(r, flags, text);
}

void TTreeViewResults::keyPressEvent(QKeyEvent *event)
{
    // Any key cancels an open hint before it is handled.
    m_hints->CancelHint();
    // Only unmodified Return or Enter acts as a click on the current node; every other key goes to
    // the tree's own handling.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        ClickNode(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TTreeViewResults::mousePressEvent(QMouseEvent *event)
{
    // A right click first makes the node under the cursor current; the base handler then runs as
    // usual.
    if (event->button() == Qt::RightButton)
        if (QTreeWidgetItem *node = itemAt(event->position().toPoint()))
            setCurrentItem(node);
    QTreeWidget::mousePressEvent(event);
}

// ---------------------------------------------------------------------------

TSearchDescStrip::TSearchDescStrip(TForm_SearchResults &pane, QWidget *parent) : QWidget(parent), m_pane(pane)
{
    setObjectName("PaintBox_SearchDesc");
    // Only a starting height: LayoutDescription sets the strip's height from its text.
    setFixedHeight(17);
}

void TSearchDescStrip::paintEvent(QPaintEvent *event)
{
    (void)event;
    QPainter p(this);
    // The pane does the painting, since it holds the shown text and the expanded state.
    m_pane.PaintBox_SearchDescPaint(p);
}

void TSearchDescStrip::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release (the click) comes here too.
    event->accept();
}

void TSearchDescStrip::mouseReleaseEvent(QMouseEvent *event)
{
    // A click counts only when the left button is released inside the strip, so pressing and then
    // dragging off does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_pane.PaintBox_SearchDescClick();
}

void TSearchDescStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width changes where the text is cut or wrapped, so the layout and height are redone.
    m_pane.LayoutDescription();
}

// ---------------------------------------------------------------------------

TForm_SearchResults::TForm_SearchResults(QWidget *parent)
    : TTranscriptListTaskPane(QStringLiteral("Search Results"), parent), m_resultsLink([this](void *) {
          // The flag is cleared before the rebuild, since Rebuild leaves the tree empty while it
          // is set.
          m_resultsChanging = false;
          Rebuild();
      }),
      m_resultsChangingLink([this](void *) { m_resultsChanging = true; })
{
    setObjectName("Form_SearchResults");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Holds the docked toolbar and stays hidden until DockToolBar adds one.
    dxBarDockControl = new QWidget(this);
    dxBarDockControl->setObjectName("dxBarDockControl");
    auto *dock = new QVBoxLayout(dxBarDockControl);
    dock->setContentsMargins(0, 0, 0, 0);
    dock->setSpacing(0);
    dxBarDockControl->hide();
    // The tree and the strip keep a reference to this form for ResultsChanging, EmptyText and the
    // strip's painting and clicks.
    ResultsTree = new TTreeViewResults(*this, this);
    PaintBox_SearchDesc = new TSearchDescStrip(*this, this);
    layout->addWidget(dxBarDockControl);
    layout->addWidget(ResultsTree, 1);
    layout->addWidget(PaintBox_SearchDesc);
    // Focus given to the pane goes to the tree.
    setFocusProxy(ResultsTree);
}

TForm_SearchResults::~TForm_SearchResults() = default;

void TForm_SearchResults::SetSearch(TIndexSearch *search)
{
    // Leaves the earlier results' notifications before joining the new ones, so a replaced search
    // can no longer rebuild this tree.
    if (TNotifyLinkServer *s = m_resultsLink.Server())
        s->RemoveClient(m_resultsLink);
    if (TNotifyLinkServer *s = m_resultsChangingLink.Server())
        s->RemoveClient(m_resultsChangingLink);
    m_search = search;
    m_resultsChanging = false;
    if (search) {
        search->Results().OnChanged().AddClient(m_resultsLink);
        search->Results().OnChanging().AddClient(m_resultsChangingLink);
        // Results already part-way through an update (UpdateCount above zero) start in the
        // changing state, so the tree stays empty until their OnChanged.
        m_resultsChanging = search->Results().UpdateCount() > 0;
    }
    // Always rebuilds, so a null search empties the tree and shows the no-search text.
    Rebuild();
}

void TForm_SearchResults::SetImageList(std::vector<QIcon> images)
{
    m_images = std::move(images);
}

QIcon TForm_SearchResults::Image(int index) const
{
    // An index out of range, including the default -1, gives a null icon, so nodes are drawn
    // without one.
    if (index < 0 || index >= static_cast<int>(m_images.size()))
        return QIcon();
    return m_images[static_cast<size_t>(index)];
}

void TForm_SearchResults::DockToolBar(QToolBar *bar)
{
    // The dock's vertical layout puts the bar in a row of its own above the tree.
    dxBarDockControl->layout()->addWidget(bar);
    // The pane's small symbols let every button fit at its default width.
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->show();
    dxBarDockControl->show();
}

void TForm_SearchResults::SetBeepHook(std::function<void()> beep)
{
    // Replaces the hook for every pane at once; an empty function restores the toolkit beep.
    g_beepHook = std::move(beep);
}

void TForm_SearchResults::Beep()
{
    if (g_beepHook)
        g_beepHook();
    else
        QApplication::beep();
}

void TForm_SearchResults::Rebuild()
{
    // The hint is cancelled first, because it may refer to a hit node that the clear below
    // deletes.
    ResultsTree->HintController().CancelHint();
    ResultsTree->setUpdatesEnabled(false);
    ResultsTree->clear();
    // With no search, or while the results change, the tree stays empty, so paintEvent shows
    // EmptyText instead.
    if (m_search && !m_resultsChanging) {
        TSearchTranscriptList &results = m_search->Results();
        const QIcon transcriptIcon = Image(m_transcriptImageIndex);
        const QIcon hitIcon = Image(m_hitImageIndex);
        QList<QTreeWidgetItem *> nodes;
        nodes.reserve(results.Count());
        for (int i = 0; i < results.Count(); ++i) {
            TSearchTranscript *entry = results.Items(i);
            // The label is "name (count)" and is kept whole in the tooltip; the name and the count
            // are also stored apart for ShownText.
            auto *node = new QTreeWidgetItem(QStringList(
                QString::fromStdString(FormatStr("%s (%d)", entry->Transcript->Text.c_str(), entry->HitCount))));
            node->setData(0, kNodeData, QVariant::fromValue(static_cast<void *>(entry)));
            node->setData(0, kNameRole, QString::fromStdString(entry->Transcript->Text));
            node->setData(0, kCountRole, entry->HitCount);
            node->setToolTip(0, node->text(0));
            node->setIcon(0, transcriptIcon);
            QList<QTreeWidgetItem *> children;
            // Hit nodes follow the entry's FirstHit/NextHit chain in order; a transcript with no
            // hits gets no children.
            for (TSearchHit *hit = entry->FirstHit; hit; hit = hit->NextHit) {
                auto *child = new QTreeWidgetItem(QStringList(QString::fromStdString(HitLabel(*hit))));
                child->setData(0, kNodeData, QVariant::fromValue(static_cast<void *>(hit)));
                child->setIcon(0, hitIcon);
                children << child;
            }
            node->addChildren(children);
            nodes << node;
        }
        // All nodes are added in one batch; expanding comes after, because an item expands only
        // once it is in a tree.
        ResultsTree->addTopLevelItems(nodes);
        for (QTreeWidgetItem *node : nodes)
            node->setExpanded(true);
    }
    ResultsTree->setUpdatesEnabled(true);
    // The first transcript becomes current, so GoToNextHit from there goes to its first hit.
    if (ResultsTree->topLevelItemCount() > 0)
        ResultsTree->setCurrentItem(ResultsTree->topLevelItem(0));
    ResultsTree->viewport()->update();
    // A new result can change the description, so the strip is laid out again.
    LayoutDescription();
    PaintBox_SearchDesc->update();
}

QString TForm_SearchResults::EmptyText() const
{
    // A missing or idle search, a running search and a finished search with no hits each get their
    // own message; only the last states the search.
    if (!m_search || m_search->State() == TSearchState::ssIdle)
        return QStringLiteral("You do not have an active search.");
    if (m_search->State() == TSearchState::ssSearching)
        return QStringLiteral("Peforming search, please wait...");
    return QString::fromStdString(
        FormatStr("The search you entered produced no hits.\n\nSearch:\n\n%s", m_search->GetDescription().c_str()));
}

QString TForm_SearchResults::DescriptionText() const
{
    // The search is described only once it is done; until then the strip says "(No Search)".
    if (m_search && m_search->IsDone())
        return QStringLiteral("Search:  ") + QString::fromStdString(m_search->GetDescription());
    return QStringLiteral("Search:  (No Search)");
}

// --- navigation ---------------------------------------------------------------------

void TForm_SearchResults::SelectAndClick(QTreeWidgetItem *node)
{
    // A transcript node stands for its first hit; a transcript with no hits, like a null node,
    // ends in a beep.
    if (node && !node->parent())
        node = node->childCount() > 0 ? node->child(0) : nullptr;
    if (!node) {
        Beep();
        return;
    }
    QTreeWidgetItem *transcript = node->parent();
    // Expands the hit's transcript so the hit can be shown.
    transcript->setExpanded(true);
    // For a transcript's first hit, scrolls to the transcript first, so its row shows above the
    // hit.
    if (transcript->indexOfChild(node) == 0)
        ResultsTree->scrollToItem(transcript);
    ResultsTree->setCurrentItem(node);
    ResultsTree->scrollToItem(node);
    // Selecting with the keyboard or a command reports the hit just as a mouse click does.
    ResultsTree->ClickNode(node);
}

void TForm_SearchResults::GoToFirstHit()
{
    if (m_resultsChanging)
        return;
    // On an empty tree topLevelItem(0) gives null, which SelectAndClick answers with a beep.
    SelectAndClick(ResultsTree->topLevelItem(0));
}

void TForm_SearchResults::GoToLastHit()
{
    if (m_resultsChanging)
        return;
    // On an empty tree the index -1 gives null and a beep; otherwise this is the last transcript's
    // last hit.
    QTreeWidgetItem *last = ResultsTree->topLevelItem(ResultsTree->topLevelItemCount() - 1);
    if (last && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    SelectAndClick(last);
}

void TForm_SearchResults::GoToNextHit()
{
    if (m_resultsChanging)
        return;
    QTreeWidgetItem *current = ResultsTree->currentItem();
    // With no current node, or one that is not selected, navigation starts over from the first
    // hit.
    if (!current || !current->isSelected()) {
        GoToFirstHit();
        return;
    }
    // From a transcript's last hit NextNode gives the next transcript, which SelectAndClick turns
    // into that transcript's first hit; past the last hit it gives null and a beep.
    SelectAndClick(NextNode(ResultsTree, current));
}

void TForm_SearchResults::GoToPriorHit()
{
    if (m_resultsChanging)
        return;
    QTreeWidgetItem *current = ResultsTree->currentItem();
    if (!current || !current->isSelected()) {
        GoToLastHit();
        return;
    }
    // Transcript nodes are stepped over to reach a hit: from transcript B's first hit, PriorNode
    // gives B, then transcript A's last hit. Before the first hit it gives null and a beep.
    QTreeWidgetItem *prior = PriorNode(ResultsTree, current);
    while (prior && !prior->parent())
        prior = PriorNode(ResultsTree, prior);
    SelectAndClick(prior);
}

void TForm_SearchResults::CollapseAll()
{
    // A selected hit hands the current node to its transcript, so the current node is not left
    // inside a collapsed branch.
    QTreeWidgetItem *current = ResultsTree->currentItem();
    if (current && current->parent() && current->isSelected())
        ResultsTree->setCurrentItem(current->parent());
    ResultsTree->setUpdatesEnabled(false);
    for (int i = 0; i < ResultsTree->topLevelItemCount(); ++i)
        ResultsTree->topLevelItem(i)->setExpanded(false);
    ResultsTree->setUpdatesEnabled(true);
}

void TForm_SearchResults::ExpandAll()
{
    ResultsTree->setUpdatesEnabled(false);
    for (int i = 0; i < ResultsTree->topLevelItemCount(); ++i)
        ResultsTree->topLevelItem(i)->setExpanded(true);
    ResultsTree->setUpdatesEnabled(true);
}

// --- description strip --------------------------------------------------------------

void TForm_SearchResults::LayoutDescription()
{
    const QString text = DescriptionText();
    const QFontMetrics fm(PaintBox_SearchDesc->font());
    // The text width leaves the inset and the chevron room and is kept at least 1 pixel, even on a
    // strip too narrow for both.
    const int width = std::max(1, PaintBox_SearchDesc->width() - kDescInset - kChevronRoom);
    int textHeight;
    // When expanded, the whole text is wrapped and its height measured against a very tall bound.
    if (m_descriptionExpanded) {
        m_descriptionShown = text;
        m_descriptionCut = false;
        textHeight = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    } else {
        // When collapsed, the text is cut to one line at the right; the cut flag decides the
        // tooltip and whether the chevron is live.
        m_descriptionShown = fm.elidedText(text, Qt::ElideRight, width);
        m_descriptionCut = m_descriptionShown != text;
        textHeight = fm.height();
    }
    PaintBox_SearchDesc->setToolTip(m_descriptionCut ? text : QString());
    // The height is at least 20 pixels; a 15-pixel line gives 15 + 3 + 3 = 21.
    PaintBox_SearchDesc->setFixedHeight(std::max(20, textHeight + kDescInset + 3));
}

void TForm_SearchResults::PaintBox_SearchDescPaint(QPainter &p)
{
    const QWidget *strip = PaintBox_SearchDesc;
    const QPalette &pal = strip->palette();
    p.fillRect(strip->rect(), pal.color(QPalette::Button));
    // A raised flat top edge.
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(0, 0, strip->width() - 1, 0);
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 1, strip->width() - 1, 1);

    p.setPen(pal.color(QPalette::ButtonText));
    // The text width matches the one LayoutDescription measured, so the cut text fits exactly.
    const QRect textRect(kDescInset, kDescInset, strip->width() - kDescInset - kChevronRoom,
                         strip->height() - kDescInset);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | (m_descriptionExpanded ? Qt::TextWordWrap : 0),
               m_descriptionShown);

    // The chevron button: live when there is more to show or less to hide.
    const bool live = m_descriptionExpanded || m_descriptionCut;
    const QRect circle(strip->width() - kChevronSize - 2, 2, kChevronSize - 1, kChevronSize - 1);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = live ? pal.color(QPalette::Link) : pal.color(QPalette::Dark);
    p.setBrush(live ? pal.color(QPalette::Window) : pal.color(QPalette::Button));
    p.setPen(ink);
    p.drawEllipse(circle);
    p.setBrush(Qt::NoBrush);
    QPen pen(ink, 1.5);
    p.setPen(pen);
    const QPointF c = QRectF(circle).center();
    const double dir = m_descriptionExpanded ? 1.0 : -1.0; // down when expanded, up when collapsed
    // Two chevrons 4 pixels apart, stacked about the circle's centre; dir flips both their offsets
    // and their point.
    for (double dy : {-2.5, 1.5}) {
        const double y = c.y() + dy * dir;
        QPainterPath chevron;
        chevron.moveTo(c.x() - 3.5, y - 1.5 * dir);
        chevron.lineTo(c.x(), y + 1.5 * dir);
        chevron.lineTo(c.x() + 3.5, y - 1.5 * dir);
        p.drawPath(chevron);
    }
}

void TForm_SearchResults::PaintBox_SearchDescClick()
{
    // With nothing cut and nothing expanded, the chevron is dead and a click does nothing.
    if (!m_descriptionExpanded && !m_descriptionCut)
        return;
    m_descriptionExpanded = !m_descriptionExpanded;
    // Toggling changes the text and height, so the strip is laid out again before it repaints.
    LayoutDescription();
    PaintBox_SearchDesc->update();
}

// --- task pane ----------------------------------------------------------------------

void TForm_SearchResults::TaskPaneNotify(int message)
{
    TTranscriptListTaskPane::TaskPaneNotify(message);
    // A cleared search notifies only when it had results.
    RefreshTexts();
}

void TForm_SearchResults::RefreshTexts()
{
    // The empty-pane text depends on the search's state, so the tree's viewport is repainted as
    // well as the strip.
    ResultsTree->viewport()->update();
    LayoutDescription();
    PaintBox_SearchDesc->update();
}

void TForm_SearchResults::Activate()
{
    ResultsTree->setFocus();
}

} // namespace lintara
