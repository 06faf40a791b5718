/*
 * Turns the server's ticket answer into a SaleTicketDetails in one pass: header fields, then
 * article lines and payments through one shared list reader. The small helpers fix how each kind
 * of field is read, so a key is handled the same way in the header, a line or a payment. Nothing
 * partial comes back: when an id or a list item is refused, the exception leaves fromJson and the
 * half-filled struct is dropped.
 */
#include "features/selling/ticket_details/sale_ticket_details.h"

#include "core/time/api_time.h"
#include "core/util/json_read.h"
#include "features/debts/public/debt_json.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// A missing key reaches the reader as an undefined JSON value and a null one as null, so the
// DebtJson readers are handed both cases.
double amountOf(const QJsonObject& json, const char* key)
{
    return DebtJson::amount(json.value(QLatin1StringView(key)));
}

QString textOf(const QJsonObject& json, const char* key)
{
    return DebtJson::freeText(json.value(QLatin1StringView(key)));
}

// For the fields the structs hold as optional; textOf serves those held as a plain QString.
std::optional<QString> optionalTextOf(const QJsonObject& json, const char* key)
{
    return json::lenientText(json.value(QLatin1StringView(key)));
}

// A number when present, cut toward zero; 0 when absent.
qint64 idOf(const QJsonObject& json, const char* key)
{
    return json::optIntegerPart(json, QLatin1StringView(key)).value_or(0);
}

// Keeps the server's order. A key that is missing, null or not an array gives an empty list, but
// inside an array each item must be an object: [{...}, null] throws instead of giving one item.
template <class Item, class Read> QList<Item> itemsOf(const QJsonObject& json, const char* key, Read read)
{
    const QJsonValue value = json.value(QLatin1StringView(key));
    QList<Item> out;
    if (!value.isArray())
        return out;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isObject())
            throw JsonTypeError(
                QStringLiteral("\"%1\": an item is not an object").arg(QLatin1StringView(key)));
        out.append(read(item.toObject()));
    }
    return out;
}

SaleTicketLine lineOf(const QJsonObject& json)
{
    json::optIntegerPart(json, QStringLiteral("productId")); // checked, not kept
    SaleTicketLine line;
    line.id = idOf(json, "id");
    // A line sent without an id or a number gets 0 for it, so neither can be taken as unique
    // within a ticket.
    line.lineNo = idOf(json, "lineNo");
    line.productName = textOf(json, "productName");
    line.quantity = amountOf(json, "quantity");
    line.unitPriceHt = amountOf(json, "unitPriceHt");
    line.totalHt = amountOf(json, "totalHt");
    line.totalTva = amountOf(json, "totalTva");
    line.totalFodec = amountOf(json, "totalFodec");
    line.totalTtc = amountOf(json, "totalTtc");
    line.lineType = optionalTextOf(json, "lineType");
    return line;
}

SaleTicketPayment paymentOf(const QJsonObject& json)
{
    json::optIntegerPart(json, QStringLiteral("paymentId")); // checked, not kept
    SaleTicketPayment payment;
    payment.paymentType = optionalTextOf(json, "paymentType");
    payment.status = optionalTextOf(json, "status");
    payment.flow = optionalTextOf(json, "flow");
    payment.amount = amountOf(json, "amount");
    payment.givenAmount = amountOf(json, "givenAmount");
    payment.renderedAmount = amountOf(json, "renderedAmount");
    payment.createdAt = DebtJson::optionalDateTime(json.value(QStringLiteral("createdAt")));
    return payment;
}

} // namespace

SaleTicketDetails SaleTicketDetailsModel::fromJson(const QJsonObject& json)
{
    json::optIntegerPart(json, QStringLiteral("saleId")); // checked, not kept
    SaleTicketDetails d;
    d.code = textOf(json, "code");
    d.documentNumber = textOf(json, "documentNumber");
    // When no wall-clock time can be read, saleDate stays empty and the rest of the ticket is
    // still filled. This is a different reader from the one for a payment's createdAt, which is
    // held in UTC: the two times are not comparable as they stand.
    if (const auto wall = ApiTime::businessWallTime(json.value(QStringLiteral("saleDate")).toVariant()))
        d.saleDate = wall->dateTime;
    d.customerName = textOf(json, "customerName");
    d.customerPhone = optionalTextOf(json, "customerPhone");
    d.warehouseName = optionalTextOf(json, "warehouseName");
    d.storeName = optionalTextOf(json, "storeName");
    d.documentType = optionalTextOf(json, "documentType");
    d.docStatus = optionalTextOf(json, "docStatus");
    d.saleType = optionalTextOf(json, "saleType");
    d.paymentStatus = optionalTextOf(json, "paymentStatus");
    // Only a JSON true counts as canceled: a missing key, null, 1 or the text "true" all give
    // false.
    d.canceled = json.value(QStringLiteral("canceled")) == QJsonValue(true);
    d.totalAmount = amountOf(json, "totalAmount");
    d.paidAmount = amountOf(json, "paidAmount");
    d.remainingAmount = amountOf(json, "remainingAmount");
    d.renderedAmount = amountOf(json, "renderedAmount");
    d.saleAmount = amountOf(json, "saleAmount");
    d.returnedAmount = amountOf(json, "returnedAmount");
    d.netAmount = amountOf(json, "netAmount");
    d.lines = itemsOf<SaleTicketLine>(json, "lines", &lineOf);
    d.payments = itemsOf<SaleTicketPayment>(json, "payments", &paymentOf);
    return d;
}

} // namespace zantiro
