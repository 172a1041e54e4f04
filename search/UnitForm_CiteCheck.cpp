/*
 * Builds a non-modal dialog that reports a brief's cite check: a summary count, then one tree row
 * per result with cite, transcript, result message and quote. Tree rows are added in the order of
 * m_results and never removed, so a row's index is its result's index. Clicking or activating a
 * row passes that result's transcript and span to OnShowCite. The Preview button hands the whole
 * result list to OnPreview.
 */
#include "search/UnitForm_CiteCheck.h"

#include "platform/UnitComp_FormSize.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

TForm_CiteCheck::TForm_CiteCheck(const std::string &briefName, std::vector<TCiteResult> results, QWidget *parent)
    : TlnForm(parent), m_results(std::move(results))
{
    setObjectName(QStringLiteral("Form_CiteCheck"));
    setWindowTitle(QStringLiteral("Cite Check - ") + QString::fromStdString(briefName));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    // Counts OK results for the summary; for example, 10 results with 7 OK shows "10 cites, 7 OK,
    // 3 to look at".
    int ok = 0;
    for (const TCiteResult &r : m_results)
        ok += r.Status == TCiteStatus::Ok ? 1 : 0;
    auto *summary = new QLabel(QStringLiteral("%1 cites, %2 OK, %3 to look at")
                                   .arg(m_results.size())
                                   .arg(ok)
                                   .arg(static_cast<int>(m_results.size()) - ok),
                               this);
    summary->setObjectName(QStringLiteral("Label_Summary"));
    layout->addWidget(summary);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("TreeWidget_Cites"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels(
        {QStringLiteral("Cite"), QStringLiteral("Transcript"), QStringLiteral("Result"), QStringLiteral("Quote")});
    for (const TCiteResult &r : m_results) {
        auto *item =
            new QTreeWidgetItem(m_list, {QString::fromStdString(r.Cite.Text), QString::fromStdString(r.TranscriptName),
                                         QString::fromStdString(r.Message()), QString::fromStdString(r.Cite.Quote)});
        // Cites, transcript names and quotes are cut when their column is narrow.
        for (int c = 0; c < 4; ++c)
            item->setToolTip(c, item->text(c));
        // Only the first three columns are tinted for a failed cite; the quote column keeps its
        // normal colour.
        if (r.Status != TCiteStatus::Ok)
            for (int c = 0; c < 3; ++c)
                item->setForeground(c, QColor(0xB0, 0x20, 0x20));
    }
    m_list->header()->resizeSection(0, 200);
    m_list->header()->resizeSection(1, 180);
    m_list->header()->resizeSection(2, 300);
    // Click and activation share one path, so a keyboard Enter and a mouse click both show the
    // cite.
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item, int) { ShowCite(m_list->indexOfTopLevelItem(item)); });
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { ShowCite(m_list->indexOfTopLevelItem(item)); });
    layout->addWidget(m_list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *preview = buttons->addButton(QStringLiteral("&Preview..."), QDialogButtonBox::ActionRole);
    preview->setObjectName(QStringLiteral("Button_Preview"));
    connect(preview, &QPushButton::clicked, this, [this] {
        // Either callback may be left unset, and then the action does nothing.
        if (OnPreview)
            OnPreview(m_results);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(1000, 460);
    KeepFormSize(this, "TForm_CiteCheck");
}

void TForm_CiteCheck::ShowCite(int row)
{
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row, so the range check
    // drops it.
    if (row < 0 || row >= static_cast<int>(m_results.size()))
        return;
    const TCiteResult &r = m_results[static_cast<size_t>(row)];
    // A result with transcript ID 0 or with lines out of range has nowhere to jump to, so it is
    // ignored.
    if (r.TranscriptID == 0 || r.Status == TCiteStatus::LinesOutOfRange || !OnShowCite)
        return;
    OnShowCite(r.TranscriptID, r.Cite.Span);
}

} // namespace lintara
