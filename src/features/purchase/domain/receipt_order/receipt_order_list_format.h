#pragma once

#include <QString>

#include <optional>

namespace zantiro::ReceiptOrderListFormat {

// The order's date as the list shows it: "06/11/2025 15:20", the day alone when the server sent
// no time ("06/11/2025"); "-" for no date, "Date illisible" for a text that is none.
QString dateText(const QString& serverDate);

// Three decimals, a point, no grouping, no currency: 1234.500.
QString amount(double value);

// "Brouillon", "Validé", "Annulé"; none for any other status.
std::optional<QString> statusLabel(const std::optional<QString>& status);
// "Réglé", "Partiellement réglé", "Non réglé", "Annulé"; "-" for any other.
QString paymentLabel(const std::optional<QString>& paymentStatus);

} // namespace zantiro::ReceiptOrderListFormat
