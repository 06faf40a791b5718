/*
 * Holds the rules of the sale records that need no network: the names of statuses and sale types
 * as exchanged in text, their French labels, the recomputation of a line's totals and the copying
 * of a sale. One name table per enum serves both directions, so reading and writing cannot drift
 * apart.
 */
#include "features/selling/public/sale.h"

#include "common/money/sale_line_math.h"

#include <algorithm>
#include <array>
#include <utility>

namespace zantiro {

namespace {

// Upper-cases the text before comparing, so "draft" finds DRAFT. The table's names must therefore
// be in capitals, and surrounding spaces are not removed. No match gives an empty result.
template <typename Enum, std::size_t N>
std::optional<Enum> byUpperName(const std::array<std::pair<Enum, const char*>, N>& names, const QString& text)
{
    const QString upper = text.toUpper();
    for (const auto& [value, name] : names) {
        if (upper == QLatin1StringView(name))
            return value;
    }
    return std::nullopt;
}

// Gives an empty string for a value that has no row, so a new enum value needs its row in the
// table.
template <typename Enum, std::size_t N>
QString nameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value)
{
    for (const auto& [candidate, name] : names) {
        if (candidate == value)
            return QString::fromLatin1(name);
    }
    return {};
}

constexpr std::array<std::pair<DocStatus, const char*>, 3> kDocStatusNames { {
    { DocStatus::DRAFT, "DRAFT" },
    { DocStatus::VALIDATED, "VALIDATED" },
    { DocStatus::CANCELED, "CANCELED" },
} };

constexpr std::array<std::pair<PaymentStatus, const char*>, 4> kPaymentStatusNames { {
    { PaymentStatus::UNPAID, "UNPAID" },
    { PaymentStatus::PARTIAL_PAID, "PARTIAL_PAID" },
    { PaymentStatus::PAID, "PAID" },
    { PaymentStatus::CANCELED, "CANCELED" },
} };

// Here the text differs from the enum's own names: normal is "SALE" and returnSale is "RETURN".
constexpr std::array<std::pair<SaleType, const char*>, 2> kSaleTypeNames { {
    { SaleType::normal, "SALE" },
    { SaleType::returnSale, "RETURN" },
} };

} // namespace

std::optional<DocStatus> DocStatusX::fromString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return byUpperName(kDocStatusNames, *text);
}

QString DocStatusX::name(DocStatus status) { return nameOf(kDocStatusNames, status); }

QString DocStatusX::label(DocStatus status)
{
    // The switch has no default, so a compiler can point out an enum value added later without a
    // label. CANCELED leaves the switch and takes the final return.
    switch (status) {
    case DocStatus::DRAFT:
        return QStringLiteral("Brouillon");
    case DocStatus::VALIDATED:
        return QStringLiteral("Validé");
    case DocStatus::CANCELED:
        break;
    }
    return QStringLiteral("Annulé");
}

std::optional<PaymentStatus> PaymentStatusX::fromString(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // Unlike the document status, an unknown text counts as UNPAID here; an absent text stays
    // empty.
    return byUpperName(kPaymentStatusNames, *text).value_or(PaymentStatus::UNPAID);
}

QString PaymentStatusX::name(PaymentStatus status) { return nameOf(kPaymentStatusNames, status); }

QString PaymentStatusX::label(PaymentStatus status)
{
    switch (status) {
    case PaymentStatus::UNPAID:
        return QStringLiteral("Non payé");
    case PaymentStatus::PARTIAL_PAID:
        return QStringLiteral("Partiel");
    case PaymentStatus::PAID:
        return QStringLiteral("Payé");
    case PaymentStatus::CANCELED:
        break;
    }
    return QStringLiteral("Annulé");
}

std::optional<SaleType> SaleTypeX::fromBackend(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    return byUpperName(kSaleTypeNames, *text);
}

QString SaleTypeX::toBackend(SaleType type) { return nameOf(kSaleTypeNames, type); }

QString docTypeLabel(DocType type)
{
    switch (type) {
    case DocType::receipt:
        return QStringLiteral("Ticket");
    case DocType::deliveryNote:
        return QStringLiteral("Bon de livraison (BL)");
    case DocType::invoice:
        break;
    }
    return QStringLiteral("Facture");
}

// Overwrites the four totals from quantity, unit price, discount and rates. The rates must be
// percentages, 19 and not 0.19. The sum is done in decimal types and turned into doubles at the
// end.
void Saleligne::computeTotalsFallback()
{
    const SaleLineTotals totals
        = saleLineTotals(Decimal::of(quantity), Decimal::of(unitPriceHt), Decimal::percent(discountRate),
            Money::of(discountAmount), Decimal::percent(tvaRate), Decimal::percent(fodecRate));
    totalHt = totals.ht.toDouble();
    totalTva = totals.tva.toDouble();
    totalFodec = totals.fodec.toDouble();
    totalTtc = totals.ttc.toDouble();
}

// The given value replaces the flag even when it is empty, so passing none clears it. The original
// sale is left untouched.
SalePtr Sale::copyWith(std::optional<bool> canceledNow) const
{
    auto copy = std::make_shared<Sale>(*this);
    copy->canceled = canceledNow;
    return copy;
}

} // namespace zantiro
