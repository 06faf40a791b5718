#pragma once

#include <functional>

class QAbstractItemView;

namespace zantiro {

// A table whose rows open by a click opens them by the keyboard too: the current row is drawn
// selected (the first one once the table takes the keyboard), Enter or Space on it opens it, and
// Tab leaves the table for the widgets of its cells (a row's "›") instead of walking its cells.
// `open` receives the row, in the view's model. Belongs to the view.
void openRowsByKeys(QAbstractItemView* view, std::function<void(int row)> open);

} // namespace zantiro
