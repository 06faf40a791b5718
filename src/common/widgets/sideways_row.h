#pragma once

#include <QScrollArea>

namespace zantiro {

// A row of fields kept on one line (the documents' quick-add rows): a scroll area without a frame
// or a vertical bar, holding the row, that scrolls sideways once the row is wider than the room
// it has. The row is as high as it asks, its own edge included, and the area as high as the row
// plus the scroll bar while it scrolls.
class SidewaysRow final : public QScrollArea {
    Q_OBJECT

public:
    explicit SidewaysRow(QWidget* row, QWidget* parent = nullptr);

    QWidget* row() const { return widget(); }
    // The row at `rowWidth` in `available` pixels, its stretching cell at `cellWidth`.
    void fit(QWidget* stretching, int cellWidth, int rowWidth, int available);
};

} // namespace zantiro
