#include "import/UnitForm_ReanchorReport.h"

#include "platform/UnitComp_FormSize.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace lintara {

namespace {

QString GroupCaption(TReanchorOutcome outcome, int count)
{
    switch (outcome) {
    case TReanchorOutcome::Moved:
        return QStringLiteral("Moved (%1)").arg(count);
    case TReanchorOutcome::Unchanged:
        return QStringLiteral("Unchanged (%1)").arg(count);
    case TReanchorOutcome::Changed:
        return QStringLiteral("Changed in text (%1)").arg(count);
    case TReanchorOutcome::Lost:
        return QStringLiteral("Lost: text no longer present, left where it was (%1)").arg(count);
    }
    return {};
}

} // namespace

TForm_ReanchorReport::TForm_ReanchorReport(const TReanchorReport &report, QWidget *parent) : TlnForm(parent)
{
    setObjectName(QStringLiteral("Form_ReanchorReport"));
    setWindowTitle(QStringLiteral("Highlights After the Update"));
    auto *layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("TreeWidget_Highlights"));
    m_list->setColumnCount(4);
    m_list->setHeaderLabels(
        {QStringLiteral("Was"), QStringLiteral("Now"), QStringLiteral("Old Text"), QStringLiteral("New Text")});
    m_list->setRootIsDecorated(true);
    m_list->setWordWrap(true);
    for (TReanchorOutcome outcome :
         {TReanchorOutcome::Moved, TReanchorOutcome::Changed, TReanchorOutcome::Lost, TReanchorOutcome::Unchanged}) {
        const int count = report.Count(outcome);
        if (count == 0)
            continue;
        auto *group = new QTreeWidgetItem(m_list, {GroupCaption(outcome, count)});
        group->setFirstColumnSpanned(true);
        for (const TReanchoredHighlight &h : report.Highlights) {
            if (h.Outcome != outcome)
                continue;
            const bool placed = outcome != TReanchorOutcome::Lost;
            auto *row = new QTreeWidgetItem(
                group, {QString::fromStdString(PageLineCitation(h.Old)),
                        placed ? QString::fromStdString(PageLineCitation(h.New)) : QString(),
                        QString::fromStdString(h.OldText), placed ? QString::fromStdString(h.NewText) : QString()});
            for (int c = 2; c < 4; ++c)
                row->setToolTip(c, row->text(c));
        }
        group->setExpanded(outcome != TReanchorOutcome::Unchanged);
    }
    m_list->header()->resizeSection(0, 170);
    m_list->header()->resizeSection(1, 170);
    m_list->header()->resizeSection(2, 300);
    layout->addWidget(m_list);
    if (!report.FactError.empty()) {
        auto *note = new QLabel(QStringLiteral("The linked Corvane facts were not updated: ") +
                                    QString::fromStdString(report.FactError),
                                this);
        note->setObjectName(QStringLiteral("Label_FactError"));
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(960, 420);
    KeepFormSize(this, "TForm_ReanchorReport");
}

} // namespace lintara
