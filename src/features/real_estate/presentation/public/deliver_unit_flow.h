#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace zantiro {

class ProviderContainer;

// The key handover of a sold unit: reads the unit, asks the day (from its sale day, else
// 1 January 2000, up to today), delivers it through the unit list, which reloads itself. On success
// "Unité livrée avec succès." and onDelivered; a 409 shows the server's words with onDelivered as
// "Actualiser". True only when the unit was delivered.
QCoro::Task<bool> deliverUnitFlow(QWidget* context, ProviderContainer& container,
    std::function<void()> onDelivered, qint64 unitId, QString unitLabel);

} // namespace zantiro
