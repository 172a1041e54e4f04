// The symbols of the commands whose meaning the toolkit's own set cannot
// show (it has no printer, preview, search or tree symbols): the desktop
// theme's symbol where there is one, else one drawn here. Each is distinct.
#pragma once

#include <QIcon>

namespace lintara {

enum class TCommandIcon { Print, PrintPreview, Pdf, AdvancedSearch, WordSearch, CollapseAll, ExpandAll };

// The theme's symbol, or the drawn one.
QIcon CommandIcon(TCommandIcon which);
// Always the drawn one (tests compare them).
QIcon DrawnCommandIcon(TCommandIcon which);

} // namespace lintara
