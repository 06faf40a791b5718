/*
 * Translates the portal's status codes to enum members and back, and supplies the labels and
 * colours shown for them. One table per status type holds the facts and the templates below search
 * it, so the public functions mostly just pick the table. A code outside the table parses to
 * unknown, which has no row: wire() then gives nothing, and label and colour fall back to a dash
 * and grey.
 */
#include "features/b2b_portal/public/b2b_status.h"

#include <array>

namespace zantiro::b2b {

namespace {

// The code is read as Latin-1 and the label as UTF-8; both point at string literals, which live as
// long as the program.
template <class Enum> struct Row {
    Enum member;
    const char* code;
    const char* label;
    StatusColour colour;
};

// The count in the type has to match the rows: too small does not compile, too large leaves zeroed
// rows at the end.
constexpr std::array<Row<OrderStatus>, 9> kOrderRows { {
    { OrderStatus::pending, "PENDING", "En attente", StatusColour::orange },
    { OrderStatus::confirmed, "CONFIRMED", "Confirmée", StatusColour::blue },
    { OrderStatus::preparing, "PREPARING", "En préparation", StatusColour::blue },
    { OrderStatus::ready, "READY", "Prête", StatusColour::blue },
    { OrderStatus::delivered, "DELIVERED", "Livrée", StatusColour::green },
    { OrderStatus::invoiced, "INVOICED", "Facturée", StatusColour::green },
    { OrderStatus::closed, "CLOSED", "Clôturée", StatusColour::green },
    { OrderStatus::rejected, "REJECTED", "Rejetée", StatusColour::red },
    { OrderStatus::cancelled, "CANCELLED", "Annulée", StatusColour::red },
} };

// The same code may have another colour in another table: CANCELLED is grey here and red for an
// order.
constexpr std::array<Row<InvoiceStatus>, 5> kInvoiceRows { {
    { InvoiceStatus::unpaid, "UNPAID", "Impayée", StatusColour::orange },
    { InvoiceStatus::partiallyPaid, "PARTIALLY_PAID", "Partiellement payée", StatusColour::blue },
    { InvoiceStatus::paid, "PAID", "Payée", StatusColour::green },
    { InvoiceStatus::overdue, "OVERDUE", "En retard", StatusColour::red },
    { InvoiceStatus::cancelled, "CANCELLED", "Annulée", StatusColour::grey },
} };

// PENDING appears here and among the orders, so a code has meaning only together with its type.
constexpr std::array<Row<LinkStatus>, 4> kLinkRows { {
    { LinkStatus::pending, "PENDING", "En attente", StatusColour::grey },
    { LinkStatus::active, "ACTIVE", "Actif", StatusColour::green },
    { LinkStatus::suspended, "SUSPENDED", "Suspendu", StatusColour::grey },
    { LinkStatus::revoked, "REVOKED", "Révoqué", StatusColour::grey },
} };

constexpr std::array<Row<StockStatus>, 3> kStockRows { {
    { StockStatus::available, "AVAILABLE", "En stock", StatusColour::green },
    { StockStatus::lowStock, "LOW_STOCK", "Stock faible", StatusColour::orange },
    { StockStatus::outOfStock, "OUT_OF_STOCK", "Rupture", StatusColour::red },
} };

const QString kUnknownLabel = QStringLiteral("—");

// Compares exactly, case included: "PAID" among the invoices gives paid, while "Paid" gives
// unknown.
template <class Enum, std::size_t N> Enum parseIn(const std::array<Row<Enum>, N>& rows, const QString& code)
{
    for (const Row<Enum>& row : rows) {
        if (code == QLatin1String(row.code))
            return row.member;
    }
    return Enum::unknown;
}

// The pointer goes into a static table and stays valid for the whole run; null means the member
// has no row.
template <class Enum, std::size_t N> const Row<Enum>* rowOf(const std::array<Row<Enum>, N>& rows, Enum member)
{
    for (const Row<Enum>& row : rows) {
        if (row.member == member)
            return &row;
    }
    return nullptr;
}

// Empty for unknown, so callers can leave out a filter instead of sending an invented code.
template <class Enum, std::size_t N>
std::optional<QString> wireIn(const std::array<Row<Enum>, N>& rows, Enum member)
{
    const Row<Enum>* row = rowOf(rows, member);
    return row ? std::optional<QString>(QString::fromLatin1(row->code)) : std::nullopt;
}

// fromUtf8() is needed for the accents, as in "Livrée".
template <class Enum, std::size_t N> QString labelIn(const std::array<Row<Enum>, N>& rows, Enum member)
{
    const Row<Enum>* row = rowOf(rows, member);
    return row ? QString::fromUtf8(row->label) : kUnknownLabel;
}

template <class Enum, std::size_t N> StatusColour colourIn(const std::array<Row<Enum>, N>& rows, Enum member)
{
    const Row<Enum>* row = rowOf(rows, member);
    return row ? row->colour : StatusColour::grey;
}

} // namespace

QString statusColourHex(StatusColour colour)
{
    // With no default case a compiler can warn when a new colour is not handled; grey leaves the
    // switch for the return below.
    switch (colour) {
    case StatusColour::orange:
        return QStringLiteral("#FF9800");
    case StatusColour::blue:
        return QStringLiteral("#2196F3");
    case StatusColour::green:
        return QStringLiteral("#4CAF50");
    case StatusColour::red:
        return QStringLiteral("#F44336");
    case StatusColour::grey:
        break;
    }
    return QStringLiteral("#9E9E9E");
}

// The function picks the table: parseOrderStatus("READY") gives ready, whose label is "Prête" and
// whose colour is blue.
OrderStatus parseOrderStatus(const QString& code) { return parseIn(kOrderRows, code); }
InvoiceStatus parseInvoiceStatus(const QString& code) { return parseIn(kInvoiceRows, code); }
LinkStatus parseLinkStatus(const QString& code) { return parseIn(kLinkRows, code); }
StockStatus parseStockStatus(const QString& code) { return parseIn(kStockRows, code); }

std::optional<QString> wire(OrderStatus status) { return wireIn(kOrderRows, status); }
std::optional<QString> wire(InvoiceStatus status) { return wireIn(kInvoiceRows, status); }
std::optional<QString> wire(LinkStatus status) { return wireIn(kLinkRows, status); }
std::optional<QString> wire(StockStatus status) { return wireIn(kStockRows, status); }

QString label(OrderStatus status) { return labelIn(kOrderRows, status); }
QString label(InvoiceStatus status) { return labelIn(kInvoiceRows, status); }
QString label(LinkStatus status) { return labelIn(kLinkRows, status); }
QString label(StockStatus status) { return labelIn(kStockRows, status); }

StatusColour colour(OrderStatus status) { return colourIn(kOrderRows, status); }
StatusColour colour(InvoiceStatus status) { return colourIn(kInvoiceRows, status); }
StatusColour colour(StockStatus status) { return colourIn(kStockRows, status); }
// Pending, suspended, revoked and unknown links all count as not highlighted.
bool isHighlighted(LinkStatus status) { return status == LinkStatus::active; }

} // namespace zantiro::b2b
