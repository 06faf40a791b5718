#pragma once

#include "features/real_estate/domain/real_estate_sale.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zantiro::sales_desk {

// "85.0 m² · 120 000,000 TND"; "-" for the price it lacks.
QString unitSubtitle(const RealEstateUnit& unit);
QColor unitStatusColour(const QString& status);

QString contractTitle(const RealEstateClientContract& contract);
QString contractSubtitle(const RealEstateClientContract& contract);
QColor contractStatusColour(const QString& status);

// Three whole days or fewer to the expiry, counted toward zero; a past expiry is soon too.
bool expiresSoon(const RealEstateReservation& reservation, const QDateTime& now);
QString reservationTitle(const RealEstateReservation& reservation);
QString reservationSubtitle(const RealEstateReservation& reservation, const QDateTime& now);
// Those still to be confirmed or cancelled, in their order.
QList<RealEstateReservation> openReservations(const QList<RealEstateReservation>& reservations);

QString scheduleTitle(const RealEstatePaymentSchedule& schedule);
QString scheduleSubtitle(const RealEstatePaymentSchedule& schedule);
QString scheduleChip(const RealEstatePaymentSchedule& schedule);
QColor scheduleChipColour(const RealEstatePaymentSchedule& schedule);
QList<RealEstatePaymentSchedule> byDueDate(QList<RealEstatePaymentSchedule> schedule);

} // namespace zantiro::sales_desk
