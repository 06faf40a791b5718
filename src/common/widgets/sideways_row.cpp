#include "common/widgets/sideways_row.h"

#include <QScrollBar>

namespace zantiro {

SidewaysRow::SidewaysRow(QWidget* row, QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Its fields are the stops, and the area scrolls to the one that takes the keyboard.
    setFocusPolicy(Qt::NoFocus);
    setWidget(row);
}

void SidewaysRow::fit(QWidget* stretching, int cellWidth, int rowWidth, int available)
{
    QWidget* line = widget();
    stretching->setFixedWidth(cellWidth);
    // The row's own hint, after its cell's width: a layout's hint alone leaves out the row's edge
    // and would cut its fields at the bottom.
    line->setFixedSize(rowWidth, line->sizeHint().height());
    const int bar = rowWidth > available ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(line->height() + bar);
}

} // namespace zantiro
