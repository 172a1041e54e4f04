// Where a user points in the word search pane's list.
#pragma once

#include "search/UnitComp_WordListBox.h"

#include <QPoint>
#include <QRect>

namespace lintara::test {

// The centre of a hit's text on a hit row.
inline QPoint HitPoint(TWordListBox &box, int row, int hit)
{
    auto *item = static_cast<THitListItem *>(box.RowAt(row));
    const auto &span = item->Spans.at(static_cast<size_t>(hit));
    const QRect r = box.RowRect(row);
    const int x =
        item->Indent() + box.TextWidth(item->RowText.substr(0, static_cast<size_t>(span.Start))) +
        box.TextWidth(item->RowText.substr(static_cast<size_t>(span.Start), static_cast<size_t>(span.Length))) / 2;
    return {x, r.center().y()};
}

} // namespace lintara::test
