/*
 * Turns the portal's JSON answers into records. Each fromJson reads its fields through the small
 * helpers at the top, and nested lists go through readObjects with the element's own fromJson. The
 * helpers differ in strictness: texts, whole numbers and flags go through the json readers, where
 * a wrong type fails, while decimals and dates that cannot be read become unset or a fallback. At
 * the end, pageItems and pageNumbers read the envelope of a paged answer, whose keys may have
 * either of two names.
 */
#include "features/b2b_portal/public/b2b_records.h"

#include "core/util/json_read.h"
#include "features/b2b_portal/public/b2b_format.h"

#include <cmath>

namespace zantiro::b2b {

namespace {

const QString kSupplierFallback = QStringLiteral("Fournisseur");
const QString kProductFallback = QStringLiteral("Produit");
const QString kCurrencyFallback = QStringLiteral("TND");

// The value under the first key when it is present and not null, else the one under the second.
QJsonValue either(const QJsonObject& json, const QString& first, const QString& second)
{
    // An absent key gives Undefined and an explicit null gives Null, so both are tested.
    // {"totalTtc": null, "totalAmount": 12} gives 12, but a first value of the wrong type is still
    // chosen and the second is not tried.
    const QJsonValue value = json.value(first);
    return value.isUndefined() || value.isNull() ? json.value(second) : value;
}

QString text(const QJsonObject& json, const QString& key, const QString& fallback = {})
{
    return json::optText(json, key).value_or(fallback);
}

// Either key, read as a text field: the chosen value must be a text.
QString textEither(
    const QJsonObject& json, const QString& first, const QString& second, const QString& fallback = {})
{
    // optText wants an object and a key, so the chosen value is wrapped under the first name, even
    // when it came from the second. When both keys are missing, inserting Undefined leaves the
    // object empty and the fallback applies.
    const QJsonObject chosen { { first, either(json, first, second) } };
    return json::optText(chosen, first).value_or(fallback);
}

qint64 whole(const QJsonObject& json, const QString& key, qint64 fallback = 0)
{
    return json::optIntegerPart(json, key).value_or(fallback);
}

bool flag(const QJsonObject& json, const QString& key, bool fallback = false)
{
    return json::optBool(json, key).value_or(fallback);
}

// Keeps "no figure" apart from zero, for fields where the difference matters to the reader of the
// record.
std::optional<double> decimal(const QJsonObject& json, const QString& key)
{
    return asDouble(json.value(key));
}
// Missing, null and unreadable values all end as the fallback here, so the record cannot tell them
// from a real figure of that amount.
double decimalOr(const QJsonObject& json, const QString& key, double fallback = 0)
{
    return asDoubleOr(json.value(key), fallback);
}

// An ISO-8601 date or date-time, with or without zone; nothing for anything else.
std::optional<QDateTime> dateTime(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? Fmt::tryDate(value.toString()) : std::nullopt;
}

// Keys the answers carry that no record keeps: read all the same, so a wrong type still fails.
void acceptTexts(const QJsonObject& json, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        json::optText(json, QString::fromLatin1(key));
}

// A missing or null account gives an empty object, from which Account::fromJson makes an account
// with an empty email and no other details. A value of another type is an error.
QJsonObject accountObject(const QJsonObject& json)
{
    const QJsonValue value = json.value(QStringLiteral("account"));
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"account\": expected an object"));
    return value.toObject();
}

// The explicit code wins, and the quantity is looked at only without one. No quantity either means
// unknown.
StockStatus stockStatusOf(const QJsonObject& json)
{
    if (const std::optional<QString> code = json::optText(json, QStringLiteral("stockStatus")))
        return parseStockStatus(*code);
    const QJsonValue quantity = json.value(QStringLiteral("availableQuantity"));
    if (quantity.isUndefined() || quantity.isNull())
        return StockStatus::unknown;
    // A quantity that is present but not a number counts as out of stock, not as unknown: 4 gives
    // available, while 0, -2 and true give outOfStock.
    const std::optional<double> available = asDouble(quantity);
    return available && *available > 0 ? StockStatus::available : StockStatus::outOfStock;
}

// A missing status reaches the parser as an empty text, so parseOrderStatus decides what that
// means.
OrderStatus orderStatusOf(const QJsonObject& json)
{
    return parseOrderStatus(text(json, QStringLiteral("status")));
}

} // namespace

// Booleans, arrays, objects, null and absent values stop at the type test. Numbers and texts go on
// to pointNumber, so a figure sent as "12.5" is read like 12.5.
std::optional<double> asDouble(const QJsonValue& value)
{
    // A decimal point only, no grouping, blanks around and an exponent accepted.
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    return json::pointNumber(value);
}

double asDoubleOr(const QJsonValue& value, double fallback) { return asDouble(value).value_or(fallback); }

// An empty display name counts as none and gives the email, but a name made of blanks is kept. The
// email may itself be empty when the answer had none.
QString Account::title() const { return displayName && !displayName->isEmpty() ? *displayName : email; }

Account Account::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "accountId" });
    // Designated initializers must follow the order in which the struct declares its fields, here
    // and in the records below. Reordering a struct means reordering its fromJson.
    return Account {
        .email = text(json, QStringLiteral("email")),
        .phone = json::optText(json, QStringLiteral("phone")),
        .displayName = json::optText(json, QStringLiteral("displayName")),
        .status = json::optText(json, QStringLiteral("status")),
    };
}

// The link status is handled like an order status: when missing, an empty text goes to its parser.
// A missing tenant id becomes an empty text and does not fail the membership.
Membership Membership::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "role" });
    return Membership {
        .supplierTenantId = text(json, QStringLiteral("supplierTenantId")),
        .supplierName = text(json, QStringLiteral("supplierName"), kSupplierFallback),
        .customerCode = json::optText(json, QStringLiteral("customerCode")),
        .linkStatus = parseLinkStatus(text(json, QStringLiteral("linkStatus"))),
    };
}

Session Session::fromJson(const QJsonObject& json)
{
    // The result is dropped on purpose: the call is the whole-number counterpart of acceptTexts.
    json::optIntegerPart(json, QStringLiteral("expiresIn"));
    // Missing tokens read as empty texts, so a Session can exist without usable tokens.
    return Session {
        .accessToken = text(json, QStringLiteral("accessToken")),
        .refreshToken = text(json, QStringLiteral("refreshToken")),
        .account = Account::fromJson(accountObject(json)),
        .memberships
        = readObjects<Membership>(json.value(QStringLiteral("memberships")), Membership::fromJson),
    };
}

// Account and memberships follow the same rules as in Session, so a change to one reader usually
// concerns the other.
Me Me::fromJson(const QJsonObject& json)
{
    return Me {
        .account = Account::fromJson(accountObject(json)),
        .memberships
        = readObjects<Membership>(json.value(QStringLiteral("memberships")), Membership::fromJson),
    };
}

SupplierDirectoryEntry SupplierDirectoryEntry::fromJson(const QJsonObject& json)
{
    return SupplierDirectoryEntry {
        .supplierTenantId = text(json, QStringLiteral("supplierTenantId")),
        .name = text(json, QStringLiteral("name"), kSupplierFallback),
        .logoUrl = json::optText(json, QStringLiteral("logoUrl")),
    };
}

Product Product::fromJson(const QJsonObject& json)
{
    // Neither value is kept; both are read for their type check alone.
    json::optIntegerPart(json, QStringLiteral("categoryId"));
    json::optBool(json, QStringLiteral("favorite"));
    // One price can fill both fields: an answer with only "unitPrice": 10 gives priceHt 10 and
    // priceTtc 10. No tax is worked out between them.
    const QString unitPrice = QStringLiteral("unitPrice");
    // The promotion price stays unset when absent, and hasPromotion comes from its own key, not
    // from that price. minOrderQty is 1 when missing or unreadable, but an explicit 0 is kept.
    return Product {
        .productId = text(json, QStringLiteral("productId")),
        .reference = text(json, QStringLiteral("reference")),
        .name = text(json, QStringLiteral("name"), kProductFallback),
        .description = json::optText(json, QStringLiteral("description")),
        .categoryName = json::optText(json, QStringLiteral("categoryName")),
        .imageUrl = json::optText(json, QStringLiteral("imageUrl")),
        .unit = text(json, QStringLiteral("unit"), QStringLiteral("U")),
        .priceHt = asDoubleOr(either(json, QStringLiteral("priceHt"), unitPrice)),
        .priceTtc = asDoubleOr(either(json, QStringLiteral("priceTtc"), unitPrice)),
        .promotionPriceTtc = decimal(json, QStringLiteral("promotionPriceTtc")),
        .hasPromotion = flag(json, QStringLiteral("hasPromotion")),
        .stockStatus = stockStatusOf(json),
        .minOrderQty = decimalOr(json, QStringLiteral("minOrderQty"), 1),
        .packageQty = decimal(json, QStringLiteral("packageQty")),
    };
}

// Unlike Product, a missing name stays empty and a missing promotion price becomes 0, so the two
// records cannot be compared field by field for absence.
PromotionProduct PromotionProduct::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "imageUrl" });
    return PromotionProduct {
        .productId = text(json, QStringLiteral("productId")),
        .name = text(json, QStringLiteral("name")),
        .priceTtc = decimalOr(json, QStringLiteral("priceTtc")),
        .promotionPriceTtc = decimalOr(json, QStringLiteral("promotionPriceTtc")),
    };
}

// The start and end dates stay as the texts received. They are not parsed, so a malformed one
// passes through to whoever displays it.
Promotion Promotion::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "promotionId" });
    return Promotion {
        .title = text(json, QStringLiteral("title"), QStringLiteral("Promotion")),
        .description = json::optText(json, QStringLiteral("description")),
        .startDate = json::optText(json, QStringLiteral("startDate")),
        .endDate = json::optText(json, QStringLiteral("endDate")),
        .products
        = readObjects<PromotionProduct>(json.value(QStringLiteral("products")), PromotionProduct::fromJson),
    };
}

OrderSummary OrderSummary::fromJson(const QJsonObject& json)
{
    const QString id = QStringLiteral("id");
    const QJsonValue lines = json.value(QStringLiteral("lines"));
    // Used only when "linesCount" is missing: three entries in "lines" give 3, but a "linesCount"
    // of 5 wins over them. Every array element counts, whatever its type.
    const qint64 countedLines = lines.isArray() ? lines.toArray().size() : 0;
    // orderId and orderNumber each fall back to "id", not to one another. With only "id": "A7"
    // both are "A7"; with only "orderId" the number stays empty.
    return OrderSummary {
        .orderId = textEither(json, QStringLiteral("orderId"), id),
        .orderNumber = textEither(json, QStringLiteral("orderNumber"), id),
        .supplierTenantId = text(json, QStringLiteral("supplierTenantId")),
        .supplierName = text(json, QStringLiteral("supplierName"), kSupplierFallback),
        .status = orderStatusOf(json),
        .totalTtc = asDoubleOr(either(json, QStringLiteral("totalTtc"), QStringLiteral("totalAmount"))),
        .linesCount = whole(json, QStringLiteral("linesCount"), countedLines),
        .createdAt = dateTime(json, QStringLiteral("createdAt")),
    };
}

// The three amounts are read independently and not checked against each other, so the total need
// not equal the sum of the other two.
OrderTotals OrderTotals::fromJson(const QJsonObject& json)
{
    return OrderTotals {
        .totalHt = decimalOr(json, QStringLiteral("totalHt")),
        .totalTva = decimalOr(json, QStringLiteral("totalTva")),
        .totalTtc = decimalOr(json, QStringLiteral("totalTtc")),
        .currency = text(json, QStringLiteral("currency"), kCurrencyFallback),
    };
}

// The line total comes from "lineTotalTtc" or "subtotal" and is not computed from quantity, price
// and discount. When both keys are missing it is 0.
OrderLine OrderLine::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "reference" });
    return OrderLine {
        .productId = text(json, QStringLiteral("productId")),
        .name = text(json, QStringLiteral("name"), kProductFallback),
        .quantity = decimalOr(json, QStringLiteral("quantity")),
        .unitPriceHt = asDoubleOr(either(json, QStringLiteral("unitPriceHt"), QStringLiteral("unitPrice"))),
        .discount = decimalOr(json, QStringLiteral("discount")),
        .lineTotalTtc = asDoubleOr(either(json, QStringLiteral("lineTotalTtc"), QStringLiteral("subtotal"))),
    };
}

// An event whose time cannot be read is kept, with its time unset.
TimelineEvent TimelineEvent::fromJson(const QJsonObject& json)
{
    return TimelineEvent {
        .status = orderStatusOf(json),
        .at = dateTime(json, QStringLiteral("at")),
        .label = text(json, QStringLiteral("label")),
    };
}

OrderDetail OrderDetail::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "supplierTenantId" });
    const QString id = QStringLiteral("id");
    // Anything but an object means no totals, where accountObject would throw for a wrong type. An
    // empty object still gives totals, with zero amounts and the fallback currency, so "absent"
    // and "zero" stay distinct.
    const QJsonValue totals = json.value(QStringLiteral("totals"));
    return OrderDetail {
        .orderId = textEither(json, QStringLiteral("orderId"), id),
        .orderNumber = textEither(json, QStringLiteral("orderNumber"), id),
        .supplierName = text(json, QStringLiteral("supplierName"), kSupplierFallback),
        .status = orderStatusOf(json),
        .createdAt = dateTime(json, QStringLiteral("createdAt")),
        .requestedDeliveryDate = json::optText(json, QStringLiteral("requestedDeliveryDate")),
        .deliveredAt = dateTime(json, QStringLiteral("deliveredAt")),
        .note = json::optText(json, QStringLiteral("note")),
        .totals = totals.isObject() ? std::optional<OrderTotals>(OrderTotals::fromJson(totals.toObject()))
                                    : std::nullopt,
        .lines = readObjects<OrderLine>(json.value(QStringLiteral("lines")), OrderLine::fromJson),
        .timeline
        = readObjects<TimelineEvent>(json.value(QStringLiteral("timeline")), TimelineEvent::fromJson),
    };
}

// Uses the same id and number fallbacks as the order records, so a created order can be matched
// with them later.
OrderCreated OrderCreated::fromJson(const QJsonObject& json)
{
    const QString id = QStringLiteral("id");
    return OrderCreated {
        .orderId = textEither(json, QStringLiteral("orderId"), id),
        .orderNumber = textEither(json, QStringLiteral("orderNumber"), id),
        .status = orderStatusOf(json),
        .createdAt = dateTime(json, QStringLiteral("createdAt")),
    };
}

// The remaining amount is taken as sent and not derived from the total and the paid amount. Issue
// and due dates stay texts, unlike the parsed dates of an order.
Invoice Invoice::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "supplierTenantId", "orderId", "pdfUrl" });
    return Invoice {
        .invoiceId = text(json, QStringLiteral("invoiceId")),
        .invoiceNumber = text(json, QStringLiteral("invoiceNumber")),
        .supplierName = text(json, QStringLiteral("supplierName"), kSupplierFallback),
        .status = parseInvoiceStatus(text(json, QStringLiteral("status"))),
        .issuedAt = json::optText(json, QStringLiteral("issuedAt")),
        .dueDate = json::optText(json, QStringLiteral("dueDate")),
        .totalHt = decimalOr(json, QStringLiteral("totalHt")),
        .totalTva = decimalOr(json, QStringLiteral("totalTva")),
        .totalTtc = decimalOr(json, QStringLiteral("totalTtc")),
        .paidAmount = decimalOr(json, QStringLiteral("paidAmount")),
        .remainingAmount = decimalOr(json, QStringLiteral("remainingAmount")),
        .currency = text(json, QStringLiteral("currency"), kCurrencyFallback),
    };
}

// The credit limit and available credit stay unset when absent, which differs from a limit of 0.
// The balance and overdue amounts become 0 instead.
Balance Balance::fromJson(const QJsonObject& json)
{
    acceptTexts(json, { "supplierTenantId" });
    return Balance {
        .currentBalance = decimalOr(json, QStringLiteral("currentBalance")),
        .creditLimit = decimal(json, QStringLiteral("creditLimit")),
        .availableCredit = decimal(json, QStringLiteral("availableCredit")),
        .overdueAmount = decimalOr(json, QStringLiteral("overdueAmount")),
        .nextDueDate = json::optText(json, QStringLiteral("nextDueDate")),
        .currency = text(json, QStringLiteral("currency"), kCurrencyFallback),
        .lastUpdatedAt = dateTime(json, QStringLiteral("lastUpdatedAt")),
    };
}

// Counts and totals are read on their own, not worked out from the orders and promotions listed
// beside them.
Dashboard Dashboard::fromJson(const QJsonObject& json)
{
    return Dashboard {
        .suppliersCount = whole(json, QStringLiteral("suppliersCount")),
        .pendingOrdersCount = whole(json, QStringLiteral("pendingOrdersCount")),
        .currentBalanceTotal = decimalOr(json, QStringLiteral("currentBalanceTotal")),
        .overdueAmountTotal = decimalOr(json, QStringLiteral("overdueAmountTotal")),
        .currency = text(json, QStringLiteral("currency"), kCurrencyFallback),
        .latestOrders
        = readObjects<OrderSummary>(json.value(QStringLiteral("latestOrders")), OrderSummary::fromJson),
        .activePromotions
        = readObjects<Promotion>(json.value(QStringLiteral("activePromotions")), Promotion::fromJson),
    };
}

// An empty "content" array is still chosen over "items"; only a missing or null one gives way. The
// result may be of any type, as nothing is checked here.
QJsonValue pageItems(const QJsonObject& json)
{
    return either(json, QStringLiteral("content"), QStringLiteral("items"));
}

PageNumbers pageNumbers(const QJsonObject& json, qsizetype itemCount)
{
    PageNumbers numbers;
    // Puts the page index under one name, whichever key it came from, so whole() can check and
    // read it. It is 0 when neither is present.
    const QJsonObject page { { QStringLiteral("page"),
        either(json, QStringLiteral("page"), QStringLiteral("number")) } };
    numbers.page = whole(page, QStringLiteral("page"));
    std::optional<qint64> total = json::optIntegerPart(json, QStringLiteral("totalPages"));
    if (!total) {
        // Without a page size, the number of items received stands in for it, or 20 for an empty
        // page. Without "totalElements", those items count as the full set, so 7 items and no
        // other figures give one page.
        const qint64 size
            = json::optIntegerPart(json, QStringLiteral("size")).value_or(itemCount > 0 ? itemCount : 20);
        const qint64 elements
            = json::optIntegerPart(json, QStringLiteral("totalElements")).value_or(itemCount);
        // Rounds up: 41 elements at 20 a page give (41 + 19) / 20 = 3. A size below 1 gives one
        // page, which also avoids dividing by zero.
        total = size >= 1 ? (elements + size - 1) / size : 1;
    }
    // An empty result still has one page: 0 elements at size 20 give 19 / 20 = 0, raised to 1
    // here. A "totalPages" sent as 0 or less is raised too.
    numbers.totalPages = *total <= 0 ? 1 : *total;
    return numbers;
}

// Binds Product's reader to the shared page template; the two functions below do the same for
// invoices and order summaries.
Paged<Product> productPageFromJson(const QJsonObject& json)
{
    return Paged<Product>::fromJson(json, Product::fromJson);
}
Paged<Invoice> invoicePageFromJson(const QJsonObject& json)
{
    return Paged<Invoice>::fromJson(json, Invoice::fromJson);
}
Paged<OrderSummary> orderSummaryPageFromJson(const QJsonObject& json)
{
    return Paged<OrderSummary>::fromJson(json, OrderSummary::fromJson);
}

} // namespace zantiro::b2b
