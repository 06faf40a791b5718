#pragma once

#include <QString>

#include <optional>

namespace zantiro::ReceiptOrderListFormat {

// Three decimals, a point, no grouping, no currency: 1234.500.
QString amount(double value);

// "Brouillon", "Validé", "Annulé"; none for any other status.
std::optional<QString> statusLabel(const std::optional<QString>& status);
// "Réglé", "Partiellement réglé", "Non réglé", "Annulé"; "-" for any other.
QString paymentLabel(const std::optional<QString>& paymentStatus);

} // namespace zantiro::ReceiptOrderListFormat
