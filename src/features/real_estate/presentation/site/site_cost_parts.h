#pragma once

#include <QLayout>
#include <QLayoutItem>
#include <QWidget>

namespace zantiro {

// Empties a list of the site's costs; its rows go once the event that asked has returned (a row's
// own button may be what asked).
inline void clearSiteCostList(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
}

} // namespace zantiro
