#pragma once

#include "features/quotation/editor/presentation/quotation_detail_page.h"
#include "features/quotation/editor/presentation/quotation_header_card.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>

namespace zantiro::test {

// The editor as its shot shows it: the header card at the height its rows ask for, the scrolled
// content at its full height and the bottom bar's pills at their full width. One pass of events
// may leave them squeezed while they are laid out again.
inline bool laidOutForShot(const QuotationDetailPage* page)
{
    if (page->headerCard()->height() != page->headerCard()->sizeHint().height())
        return false;
    const auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("quotationScroll"));
    if (!scroll || !scroll->widget()
        || scroll->widget()->height()
            != std::max(scroll->viewport()->height(), scroll->widget()->sizeHint().height()))
        return false;
    const auto* bar = page->findChild<QFrame*>(QStringLiteral("quotationBottomBar"));
    if (!bar)
        return false;
    for (const QLabel* pill : bar->findChildren<QLabel*>()) {
        if (pill->isVisible() && pill->width() < pill->sizeHint().width())
            return false;
    }
    return true;
}

} // namespace zantiro::test
