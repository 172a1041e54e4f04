// What an update did with the transcript's highlights: the moved, unchanged,
// changed (old and new text side by side) and lost ones, one group each.
#pragma once

#include "import/UnitCode_Reanchor.h"
#include "platform/UnitForm_lnForm.h"

class QTreeWidget;

namespace lintara {

class TForm_ReanchorReport : public TlnForm {
public:
    explicit TForm_ReanchorReport(const TReanchorReport &report, QWidget *parent = nullptr);
    QTreeWidget *List() const { return m_list; }

private:
    QTreeWidget *m_list;
};

} // namespace lintara
