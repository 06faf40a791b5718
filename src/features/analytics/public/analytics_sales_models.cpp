/*
 * Turns JSON objects from the dashboard, sales, purchases, customers, suppliers and finance
 * answers into plain structs. Each fromJson wraps its object in a Members reader, picks the
 * members by key and returns the filled struct; trends and nested lists have readers of their own
 * that take the raw object. Figures are copied as received: no total, margin or share is computed
 * here or checked against another. DashboardModel and FinanceFlows are composites that call the
 * fromJson of the structs they hold, so an exception from an inner reader abandons the whole
 * answer.
 */
#include "features/analytics/public/analytics_sales_models.h"

#include "core/util/json_read.h"
#include "features/analytics/public/analytics_json.h"

#include <QHash>

namespace zantiro {

using analytics::Members;
using namespace Qt::StringLiterals;

// The trends are read from json itself and not through m, as Trend::member does its own lookup by
// key.
SalesSummary SalesSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    // C++20 wants designated initialisers in the order the header declares the fields, here and in
    // the readers below, so a field moved there must move here too. One left out still compiles
    // and keeps its default, so a new field reads as 0 until it gets its own line.
    return SalesSummary {
        .numberOfSales = m.integer("numberOfSales"_L1),
        .numberOfTickets = m.integer("numberOfTickets"_L1),
        .numberOfReturns = m.integer("numberOfReturns"_L1),
        .quantitySold = m.number("quantitySold"_L1),
        .revenue = m.number("revenue"_L1),
        .cost = m.number("cost"_L1),
        .margin = m.number("margin"_L1),
        .marginRate = m.number("marginRate"_L1),
        .averageBasket = m.number("averageBasket"_L1),
        .averageSale = m.number("averageSale"_L1),
        .averageDiscount = m.number("averageDiscount"_L1),
        .returnRate = m.number("returnRate"_L1),
        .revenueTrend = Trend::member(json, u"revenueTrend"_s),
        .marginTrend = Trend::member(json, u"marginTrend"_s),
    };
}

// margin and marginRate are not derived from revenue and cost: an answer with revenue 100, cost 60
// and margin 35 gives a row whose margin is 35, not 40.
ProductSalesRow ProductSalesRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return ProductSalesRow {
        .productId = m.integer("productId"_L1),
        .code = m.text("code"_L1),
        .name = m.text("name"_L1),
        .numberOfSales = m.integer("numberOfSales"_L1),
        .quantitySold = m.number("quantitySold"_L1),
        .revenue = m.number("revenue"_L1),
        .cost = m.number("cost"_L1),
        .margin = m.number("margin"_L1),
        .marginRate = m.number("marginRate"_L1),
        .averageSellingPrice = m.number("averageSellingPrice"_L1),
        .returnsQuantity = m.number("returnsQuantity"_L1),
        .returnRate = m.number("returnRate"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// One reader serves the rows of whichever dimension was asked for; the answer's own "dimension"
// text is kept beside the id, since ids of two dimensions may coincide.
DimensionSalesRow DimensionSalesRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return DimensionSalesRow {
        .dimension = m.text("dimension"_L1),
        .dimensionId = m.integer("dimensionId"_L1),
        .label = m.text("label"_L1),
        .numberOfSales = m.integer("numberOfSales"_L1),
        .quantitySold = m.number("quantitySold"_L1),
        .revenue = m.number("revenue"_L1),
        .cost = m.number("cost"_L1),
        .margin = m.number("margin"_L1),
        .marginRate = m.number("marginRate"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// The averages come ready made, so a period with no purchases needs no guard against a division by
// zero here.
PurchaseSummary PurchaseSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return PurchaseSummary {
        .numberOfPurchases = m.integer("numberOfPurchases"_L1),
        .numberOfLines = m.integer("numberOfLines"_L1),
        .quantityPurchased = m.number("quantityPurchased"_L1),
        .amountHt = m.number("amountHt"_L1),
        .amountTtc = m.number("amountTtc"_L1),
        .averagePurchasePrice = m.number("averagePurchasePrice"_L1),
        .averageReceiptAmount = m.number("averageReceiptAmount"_L1),
        .averageDiscount = m.number("averageDiscount"_L1),
        .amountTrend = Trend::member(json, u"amountTrend"_s),
        .quantityTrend = Trend::member(json, u"quantityTrend"_s),
    };
}

// Shares its figures and their keys with PurchaseDimensionRow; only the identifying members
// differ, so a key renamed in the answers has to change in both readers.
PurchaseProductRow PurchaseProductRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return PurchaseProductRow {
        .productId = m.integer("productId"_L1),
        .code = m.text("code"_L1),
        .name = m.text("name"_L1),
        .numberOfPurchases = m.integer("numberOfPurchases"_L1),
        .quantityPurchased = m.number("quantityPurchased"_L1),
        .amountHt = m.number("amountHt"_L1),
        .averagePurchasePrice = m.number("averagePurchasePrice"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

PurchaseDimensionRow PurchaseDimensionRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return PurchaseDimensionRow {
        .dimension = m.text("dimension"_L1),
        .dimensionId = m.integer("dimensionId"_L1),
        .label = m.text("label"_L1),
        .numberOfPurchases = m.integer("numberOfPurchases"_L1),
        .quantityPurchased = m.number("quantityPurchased"_L1),
        .amountHt = m.number("amountHt"_L1),
        .averagePurchasePrice = m.number("averagePurchasePrice"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// The four client counts are separate members; nothing here makes active plus inactive add up to
// the total.
CustomersSummary CustomersSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return CustomersSummary {
        .totalClients = m.integer("totalClients"_L1),
        .newClients = m.integer("newClients"_L1),
        .activeClients = m.integer("activeClients"_L1),
        .inactiveClients = m.integer("inactiveClients"_L1),
        .revenue = m.number("revenue"_L1),
        .totalDebt = m.number("totalDebt"_L1),
        .averageBasket = m.number("averageBasket"_L1),
        .averagePurchasesPerActiveClient = m.number("averagePurchasesPerActiveClient"_L1),
    };
}

// lastPurchase ends in an optional, so a customer can have no date while the other fields hold
// plain values.
TopCustomerRow TopCustomerRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return TopCustomerRow {
        .clientId = m.integer("clientId"_L1),
        .label = m.text("label"_L1),
        .numberOfPurchases = m.integer("numberOfPurchases"_L1),
        .revenue = m.number("revenue"_L1),
        .debt = m.number("debt"_L1),
        .lastPurchase = m.date("lastPurchase"_L1),
        .averageBasket = m.number("averageBasket"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

// numberOfActiveSuppliers and suppliersWithPurchases are distinct keys and may differ. The average
// is taken as sent, without dividing totalPurchaseHt by either.
SuppliersSummary SuppliersSummary::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return SuppliersSummary {
        .numberOfActiveSuppliers = m.integer("numberOfActiveSuppliers"_L1),
        .suppliersWithPurchases = m.integer("suppliersWithPurchases"_L1),
        .numberOfOrders = m.integer("numberOfOrders"_L1),
        .numberOfReceipts = m.integer("numberOfReceipts"_L1),
        .totalPurchaseHt = m.number("totalPurchaseHt"_L1),
        .totalDebt = m.number("totalDebt"_L1),
        .averagePurchasePerSupplier = m.number("averagePurchasePerSupplier"_L1),
    };
}

TopSupplierRow TopSupplierRow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return TopSupplierRow {
        .supplierId = m.integer("supplierId"_L1),
        .label = m.text("label"_L1),
        .numberOfReceipts = m.integer("numberOfReceipts"_L1),
        .totalPurchaseHt = m.number("totalPurchaseHt"_L1),
        .debt = m.number("debt"_L1),
        .sharePct = m.number("sharePct"_L1),
    };
}

QString PaymentModeFlow::label() const
{
    // Built on the first call and shared by later ones; the language makes that initialisation
    // thread-safe, and the table is const afterwards. Keys must be in capitals, or the lookup
    // below cannot find them.
    static const QHash<QString, QString> labels {
        { u"CASH"_s, u"Espèces"_s },
        { u"CREDIT_CARD"_s, u"Carte bancaire"_s },
        { u"CHECK"_s, u"Chèque"_s },
        { u"TRAITE"_s, u"Traite"_s },
        { u"GIFT_CARD"_s, u"Carte cadeau"_s },
        { u"MEAL_TICKET"_s, u"Ticket resto"_s },
        { u"ON_ACCOUNT"_s, u"À crédit"_s },
        { u"BANK_TRANSFER"_s, u"Virement"_s },
    };
    // The lookup uses a copy in capitals while the fallback is mode itself: "credit_card" gives
    // "Carte bancaire", but "Voucher" comes back as "Voucher", not "VOUCHER". Blanks are not
    // trimmed, so "CASH " is unknown, and an empty mode gives an empty label.
    return labels.value(mode.toUpper(), mode);
}

// mode keeps the letter case of the answer, since label() does its own capitalising. net is read,
// not worked out as inAmount less outAmount.
PaymentModeFlow PaymentModeFlow::fromJson(const QJsonObject& json)
{
    const Members m(json);
    return PaymentModeFlow {
        .mode = m.text("mode"_L1),
        .inAmount = m.number("inAmount"_L1),
        .outAmount = m.number("outAmount"_L1),
        .net = m.number("net"_L1),
    };
}

FinanceFlows FinanceFlows::fromJson(const QJsonObject& json)
{
    const Members m(json);
    // Not const, unlike the direct returns of the other readers, because byMode is filled after
    // the scalar members are read.
    FinanceFlows flows {
        .totalIn = m.number("totalIn"_L1),
        .totalOut = m.number("totalOut"_L1),
        .netCashFlow = m.number("netCashFlow"_L1),
        .inTrend = Trend::member(json, u"inTrend"_s),
        .outTrend = Trend::member(json, u"outTrend"_s),
        .byMode = {},
    };
    // Rows keep the order in which objectsOf gives them, and two with the same mode stay two rows.
    // The totals above are not adjusted to them.
    for (const QJsonObject& mode : analytics::objectsOf(json, u"byMode"_s))
        flows.byMode.append(PaymentModeFlow::fromJson(mode));
    return flows;
}

FinanceDashboard FinanceDashboard::fromJson(const QJsonObject& json)
{
    const Members m(json);
    // Looked at raw first, because a plain integer could not tell a missing company from id 0:
    // absent or null gives no value, while 0 gives an id of 0.
    const QJsonValue company = json.value("companyId"_L1);
    return FinanceDashboard {
        .companyId
        = company.isUndefined() || company.isNull() ? std::nullopt : std::optional(m.integer("companyId"_L1)),
        .totalSalesNet = m.number("totalSalesNet"_L1),
        .totalMarginEstimated = m.number("totalMarginEstimated"_L1),
        .totalExpenses = m.number("totalExpenses"_L1),
        .totalProfitEstimated = m.number("totalProfitEstimated"_L1),
        .totalContributions = m.number("totalContributions"_L1),
        .totalDistributedProfit = m.number("totalDistributedProfit"_L1),
        .totalPaidToPartners = m.number("totalPaidToPartners"_L1),
        .totalReinvestedProfit = m.number("totalReinvestedProfit"_L1),
        .totalRemainingToPartners = m.number("totalRemainingToPartners"_L1),
        .cashAvailable = m.number("cashAvailable"_L1),
        .stockValuation = m.number("stockValuation"_L1),
        .latestCashCountedAmount = m.number("latestCashCountedAmount"_L1),
        .latestCashDifference = m.number("latestCashDifference"_L1),
        .maxDistributable = m.number("maxDistributable"_L1),
    };
}

namespace {

// A member that must be an object when present: absent or null reads as the empty object.
QJsonObject requiredObject(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue member = json.value(key);
    // This has to come before the isObject() test, which is false for absent and null too; without
    // it, "sales": null would throw where it now reads as an empty object.
    if (member.isUndefined() || member.isNull())
        return {};
    // A list, text, number or boolean ends here: "sales": [] throws with the message "sales" is
    // not an object, the key standing in quotes.
    if (!member.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\" is not an object").arg(key));
    return member.toObject();
}

} // namespace

// Strict on sales and purchases, lenient on finance: a wrong kind in the first two throws through
// requiredObject, while finance is simply left out.
DashboardModel DashboardModel::fromJson(const QJsonObject& json)
{
    const Members m(json);
    const std::optional<QJsonObject> finance = m.object("finance"_L1);
    // Initialisers run from top to bottom, so when both members are of the wrong kind the error
    // names "sales". An absent one is still parsed, from an empty object.
    return DashboardModel {
        .sales = SalesSummary::fromJson(requiredObject(json, "sales"_L1)),
        .purchases = PurchaseSummary::fromJson(requiredObject(json, "purchases"_L1)),
        .stockValue = m.number("stockValue"_L1),
        .finance = finance ? std::optional(FinanceDashboard::fromJson(*finance)) : std::nullopt,
    };
}

} // namespace zantiro
