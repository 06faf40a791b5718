#pragma once

#include <QString>

#include <optional>

namespace zantiro::b2b {

// The badge colours of the portal's statuses, from the material palette.
enum class StatusColour { orange, blue, green, red, grey };
// "#FF9800" and so on: the palette's 500 shade.
QString statusColourHex(StatusColour colour);

// Every parse is exact and case-sensitive; anything else (null, absent, "pending") is unknown,
// shown as "—" in grey, never a failure.
enum class OrderStatus {
    pending,
    confirmed,
    preparing,
    ready,
    delivered,
    invoiced,
    closed,
    rejected,
    cancelled,
    unknown
};
enum class InvoiceStatus { unpaid, partiallyPaid, paid, overdue, cancelled, unknown };
enum class LinkStatus { pending, active, suspended, revoked, unknown };
enum class StockStatus { available, lowStock, outOfStock, unknown };

OrderStatus parseOrderStatus(const QString& code);
InvoiceStatus parseInvoiceStatus(const QString& code);
LinkStatus parseLinkStatus(const QString& code);
StockStatus parseStockStatus(const QString& code);

// The wire code ("PARTIALLY_PAID"); none for unknown. It is what the lists send as a filter.
std::optional<QString> wire(OrderStatus status);
std::optional<QString> wire(InvoiceStatus status);
std::optional<QString> wire(LinkStatus status);
std::optional<QString> wire(StockStatus status);

QString label(OrderStatus status);
QString label(InvoiceStatus status);
QString label(LinkStatus status);
QString label(StockStatus status);

StatusColour colour(OrderStatus status);
StatusColour colour(InvoiceStatus status);
StatusColour colour(StockStatus status);
// A link is green when active; otherwise the theme's muted outline colour, which the badge picks.
bool isHighlighted(LinkStatus status);

} // namespace zantiro::b2b
