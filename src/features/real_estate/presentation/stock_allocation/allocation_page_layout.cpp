/*
 * Puts the header above a scroll area holding the content, so the header stays in place while the
 * content scrolls.
 */
#include "features/real_estate/presentation/stock_allocation/allocation_page_layout.h"

#include <QBoxLayout>
#include <QFrame>
#include <QScrollArea>

namespace zantiro {

void layOutAllocationPage(QWidget* page, QWidget* header, QWidget* content)
{
    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch(1);
    // The content outweighs the side stretches 100 to 1; once it reaches its maximum width, they
    // share the rest equally.
    centre->addWidget(content, 100);
    centre->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);

    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    column->addWidget(scroll, 1);
}

} // namespace zantiro
