#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <utility>

namespace zantiro::ReceiptOrderListFormat {

// 05/03/2025.
QString dateOnly(const QDate& date);
// The day's first and last second as the server takes them: local, no zone, milliseconds zero
// ("2025-03-05T00:00:00.000", "2025-03-05T23:59:59.000").
QString startOfDayIso(const QDate& date);
QString endOfDayIso(const QDate& date);
// Three decimals, a point, no grouping, no currency: 1234.500.
QString amount(double value);
// The first and last day the date picker offers around today: 1 January ten years back to
// 1 January five years ahead.
std::pair<QDate, QDate> pickerBounds(const QDate& today);

// "Brouillon", "Validé", "Annulé"; none for any other status.
std::optional<QString> statusLabel(const std::optional<QString>& status);
// "Réglé", "Partiellement réglé", "Non réglé", "Annulé"; "-" for any other.
QString paymentLabel(const std::optional<QString>& paymentStatus);

} // namespace zantiro::ReceiptOrderListFormat
