/*
 * Converts receipt orders, with their lines, payments and payment instruments, between JSON and
 * models, and builds the search filter's JSON. Reading an order settles the supplier and warehouse
 * ids first, then parses the rest in named sections, so that a failure says which part of which
 * order broke. Writing is narrower than reading: nested records are reduced to their ids, and an
 * order's totals and status are left out. Several ids are read from either of two names, and some
 * are written under both.
 */
#include "features/purchase/data/receipt_order/achat_model.h"

#include "features/depots/public/depot_model.h"
#include "features/purchase/data/fournisseur/fournisseur_model.h"
#include "features/purchase/domain/purchase_json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonValue>
#include <QStringList>

#include <exception>
#include <functional>

namespace zantiro {

namespace {

using purchase_json::decimal;
using purchase_json::key;
using purchase_json::objectOf;
using purchase_json::orNull;
using purchase_json::text;

// Reads 64 bits first and narrows afterwards, so that a large number meets the range conversion
// and is not cut silently. No value stays no value.
std::optional<int> smallInt(const QJsonObject& json, const char* name)
{
    const std::optional<qint64> value = json::optInt(json, key(name));
    if (!value)
        return std::nullopt;
    return json::narrowed<int>(*value, key(name));
}

// A list member: empty when absent or null, else it must be a list.
QJsonArray listOf(const QJsonObject& json, const char* name)
{
    const QString k = key(name);
    if (json::isAbsent(json, k))
        return {};
    const QJsonValue value = json.value(k);
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a list").arg(k));
    return value.toArray();
}

// The index must lie inside the list. It is put in the message counted from 0, so a bad second
// entry reads as [1].
QJsonObject objectAt(const QJsonArray& list, qsizetype index, const char* name)
{
    const QJsonValue value = list.at(index);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\"[%2]: expected an object").arg(key(name)).arg(index));
    return value.toObject();
}

// The day of an ISO-8601 date or date-time; none when the text reads as neither.
std::optional<QDate> dayOf(const QJsonValue& value)
{
    const std::optional<QString> text = json::lenientText(value);
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    // The day is taken as written: a time of 23:30 with a UTC mark keeps its own date, because
    // date() does not convert to local time. Text that cannot be read gives no day and no error.
    const QDateTime moment = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment.date();
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

bool blank(const std::optional<QString>& text) { return !text || text->trimmed().isEmpty(); }

// A flat id that is a number (cut toward zero), else the nested record's "id" by the same rule.
std::optional<qint64> idOf(
    const QJsonObject& json, const char* flat, const std::optional<QJsonObject>& nested)
{
    // The test is for presence and not for a non-zero value, so a flat id of 0 is accepted and the
    // nested record is not consulted.
    if (const std::optional<qint64> id = json::integerPart(json.value(key(flat))))
        return id;
    if (nested)
        return json::integerPart(nested->value(QStringLiteral("id")));
    return std::nullopt;
}

// The id as received, for the diagnostics.
QString receivedId(const QJsonObject& json)
{
    return json::lenientText(json.value(QStringLiteral("id"))).value_or(QStringLiteral("null"));
}

// Lists member names only, so the values of the order do not enter the message through this list.
QString receivedKeys(const QJsonObject& json)
{
    return QLatin1Char('[') + json.keys().join(QStringLiteral(", ")) + QLatin1Char(']');
}

// `member` is the bare name, to which the text adds "Id": "supplier" reads as "supplierId". The
// four values go in through one arg call because it replaces them in a single pass; with chained
// calls, a received key containing "%4" would itself be replaced.
QString missingDiagnostic(const QJsonObject& json, const char* member, bool nestedPresent)
{
    return QStringLiteral("ReceiptOrder (BE) JSON incomplet : %1Id absent pour le BE %2. %1 présent dans "
                          "la réponse: %3. Clés reçues: %4")
        .arg(key(member), receivedId(json), nestedPresent ? QStringLiteral("true") : QStringLiteral("false"),
            receivedKeys(json));
}

// Rethrows to get at the message. Only a std::exception is handled, so the pointer must be
// non-null and hold one, as it does when it comes from section().
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// Runs one section of the parse; a failure inside becomes the diagnostic naming it.
void section(const QJsonObject& json, const char* name, const std::function<void()>& parse)
{
    // The exception is kept beyond its handler so that the new error is thrown from outside the
    // catch block. What is not a std::exception passes through without a diagnostic. `parse` runs
    // before this returns, which is why the callers' lambdas may capture locals by reference.
    std::exception_ptr failure;
    try {
        parse();
        return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    throw AchatFormatError(QStringLiteral("AchatModel.fromJson a échoué en parsant \"%1\" pour le BE %2 : %3")
                               .arg(QString::fromUtf8(name), receivedId(json), errorText(failure)));
}

} // namespace

PurchaseInstrumentModel PurchaseInstrumentModel::fromJson(const QJsonObject& json)
{
    PurchaseInstrumentModel m;
    m.id = json::optInt(json, key("id"));
    m.numberInstrument = text(json, "numberInstrument");
    m.bank = text(json, "bank");
    m.amount = decimal(json, "amount");
    // A date that cannot be read leaves the field empty and does not fail the instrument.
    m.date = dayOf(json.value(key("date")));
    return m;
}

// Blank texts are left out, but texts that are sent go out as held, untrimmed. The amount is
// written even when it is 0.
QJsonObject PurchaseInstrumentModel::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(key("id"), *id);
    if (!blank(numberInstrument))
        out.insert(key("numberInstrument"), *numberInstrument);
    if (!blank(bank))
        out.insert(key("bank"), *bank);
    out.insert(key("amount"), amount);
    // The day goes out as a date-time at midnight, while a line's expiry date is sent as a bare
    // day. The outer QString is needed where + yields a QStringBuilder, which does not convert to
    // a JSON value by itself.
    if (date)
        out.insert(key("date"),
            QString(date->toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000")));
    return out;
}

PurchasePaymentModel PurchasePaymentModel::fromJson(const QJsonObject& json)
{
    PurchasePaymentModel m;
    m.id = json::optInt(json, key("id"));
    m.paymentType = text(json, "paymentType").value_or(QString());
    m.status = text(json, "status");
    m.amount = decimal(json, "amount");
    // An absent member leaves the field unset, and toJson then leaves it out again. contains() is
    // also true for an explicit null, so a null goes through decimal and sets the field. The same
    // holds for "renderedAmount".
    if (json.contains(key("givenAmount")))
        m.givenAmount = decimal(json, "givenAmount");
    if (json.contains(key("renderedAmount")))
        m.renderedAmount = decimal(json, "renderedAmount");
    m.flow = text(json, "flow");
    const QJsonArray instruments = listOf(json, "instruments");
    // One malformed instrument fails the whole payment, and with it the "payments" section of the
    // order.
    for (qsizetype i = 0; i < instruments.size(); ++i)
        m.instruments.append(PurchaseInstrumentModel::fromJson(objectAt(instruments, i, "instruments")));
    return m;
}

QJsonObject PurchasePaymentModel::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(key("id"), *id);
    // The type and the amount are sent in every case, the type even when empty. The optional
    // members appear only when set.
    out.insert(key("paymentType"), paymentType);
    if (status)
        out.insert(key("status"), *status);
    out.insert(key("amount"), amount);
    if (givenAmount)
        out.insert(key("givenAmount"), *givenAmount);
    if (renderedAmount)
        out.insert(key("renderedAmount"), *renderedAmount);
    if (flow)
        out.insert(key("flow"), *flow);
    // An empty list is left out here, whereas the order sends its payments even when that list is
    // empty.
    if (!instruments.isEmpty()) {
        QJsonArray list;
        for (const PurchaseInstrumentModel& instrument : instruments)
            list.append(instrument.toJson());
        out.insert(key("instruments"), list);
    }
    return out;
}

// An unset change means "keep", so a quantity of 0 is applied but numberPiece, orderLineId and
// lineIndex cannot be cleared this way. Fields not assigned here keep their old value: changing
// discountRate from 10 to 20 leaves discountAmountHt as it was.
ReceiptOrderLine ReceiptOrderLine::copyWith(const Changes& changes) const
{
    ReceiptOrderLine line = *this;
    line.quantity = changes.quantity.value_or(quantity);
    line.numberPiece = changes.numberPiece ? changes.numberPiece : numberPiece;
    line.grossPurchasePriceHt = changes.grossPurchasePriceHt.value_or(grossPurchasePriceHt);
    line.unitCostHt = changes.unitCostHt.value_or(unitCostHt);
    line.discountRate = changes.discountRate.value_or(discountRate);
    line.tvaRate = changes.tvaRate.value_or(tvaRate);
    line.fodecRate = changes.fodecRate.value_or(fodecRate);
    line.orderLineId = changes.orderLineId ? changes.orderLineId : orderLineId;
    line.lineIndex = changes.lineIndex ? changes.lineIndex : lineIndex;
    return line;
}

ReceiptOrderLine ReceiptOrderLine::fromJson(const QJsonObject& json)
{
    ReceiptOrderLine line;
    line.id = json::optInt(json, key("id"));
    line.lineIndex = smallInt(json, "lineIndex");
    // A null "orderLineId" counts as absent, so null beside a "purchaseOrderLineId" of 14 gives
    // 14. When both are filled, "orderLineId" wins.
    line.orderLineId = json::isAbsent(json, key("orderLineId"))
        ? json::optInt(json, key("purchaseOrderLineId"))
        : json::optInt(json, key("orderLineId"));
    const std::optional<QJsonObject> product = objectOf(json, "product");
    // The dereference relies on optInt giving a value for a member that is neither absent nor
    // null, which the test has just ensured. With a flat id of 4 and a nested product of id 6,
    // productId is 4 and the product record is still kept.
    if (!json::isAbsent(json, key("productId")))
        line.productId = *json::optInt(json, key("productId"));
    else if (product)
        line.productId = json::optInt(*product, key("id")).value_or(0);
    if (product)
        line.product = Article::fromJson(*product);
    line.quantity = decimal(json, "quantity");
    line.numberPiece = smallInt(json, "numberPiece");
    line.grossPurchasePriceHt = decimal(json, "grossPurchasePriceHt");
    line.unitCostHt = decimal(json, "unitCostHt");
    line.discountRate = decimal(json, "discountRate");
    line.discountAmountHt = decimal(json, "discountAmountHt");
    line.tvaRate = decimal(json, "tvaRate");
    line.fodecRate = decimal(json, "fodecRate");
    line.lotNumber = text(json, "lotNumber");
    line.expiryDate = dayOf(json.value(key("expiryDate")));
    return line;
}

// Unset members are treated in two ways: id and the order line are left out, while lineIndex,
// numberPiece, lotNumber and expiryDate are sent as explicit nulls. unitCostHt and the nested
// product are not sent.
QJsonObject ReceiptOrderLine::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(key("id"), *id);
    out.insert(key("lineIndex"), orNull(lineIndex));
    // One value goes out under both names that fromJson accepts, so the pair can never disagree.
    if (orderLineId) {
        out.insert(key("orderLineId"), *orderLineId);
        out.insert(key("purchaseOrderLineId"), *orderLineId);
    }
    out.insert(key("productId"), productId);
    out.insert(key("quantity"), quantity);
    out.insert(key("numberPiece"), orNull(numberPiece));
    out.insert(key("grossPurchasePriceHt"), grossPurchasePriceHt);
    out.insert(key("discountRate"), discountRate);
    out.insert(key("discountAmountHt"), discountAmountHt);
    out.insert(key("tvaRate"), tvaRate);
    out.insert(key("fodecRate"), fodecRate);
    out.insert(key("lotNumber"), orNull(lotNumber));
    out.insert(key("expiryDate"),
        expiryDate ? QJsonValue(expiryDate->toString(QStringLiteral("yyyy-MM-dd"))) : QJsonValue());
    return out;
}

// Case does not matter, so "validated" matches too. Surrounding spaces are not removed, and an
// order without a status is neither validated nor canceled.
bool Achat::isValidated() const { return status && status->toUpper() == u"VALIDATED"; }
bool Achat::isCanceled() const { return status && status->toUpper() == u"CANCELED"; }

// Only criteria that are set are sent, so an empty filter gives {}. The keyword is trimmed; the
// status and the two dates go out as held.
QJsonObject AchatFilterRequest::toJson() const
{
    QJsonObject out;
    if (!blank(keyword))
        out.insert(key("keyword"), keyword->trimmed());
    if (!blank(status))
        out.insert(key("status"), *status);
    if (supplierId)
        out.insert(key("supplierId"), *supplierId);
    if (!blank(dateFrom))
        out.insert(key("dateFrom"), *dateFrom);
    if (!blank(dateTo))
        out.insert(key("dateTo"), *dateTo);
    // Tests whether the flag is set and not whether it is true, so an explicit false is sent and
    // stays distinct from no choice.
    if (excludeCanceled)
        out.insert(key("excludeCanceled"), *excludeCanceled);
    return out;
}

AchatModel AchatModel::fromJson(const QJsonObject& json)
{
    const std::optional<QJsonObject> supplier = objectOf(json, "supplier");
    const std::optional<QJsonObject> warehouse = objectOf(json, "warehouse");

    // The two ids are settled before any section runs, because an order without a supplier or
    // warehouse is refused outright. With no flat id and a nested supplier of id 5, the result is
    // 5; with neither, the error lists the received keys.
    const std::optional<qint64> supplierId = idOf(json, "supplierId", supplier);
    if (!supplierId)
        throw AchatFormatError(missingDiagnostic(json, "supplier", supplier.has_value()));
    const std::optional<qint64> warehouseId = idOf(json, "warehouseId", warehouse);
    if (!warehouseId)
        throw AchatFormatError(missingDiagnostic(json, "warehouse", warehouse.has_value()));

    AchatModel m;
    m.supplierId = *supplierId;
    m.warehouseId = *warehouseId;
    // The name is the text shown in the error. Lines are appended straight to `m`, which is
    // harmless on failure since the throw leaves the function and the half-filled model is never
    // returned.
    section(json, "orderDetails (lignes)", [&] {
        const QJsonArray lines = listOf(json, "orderDetails");
        for (qsizetype i = 0; i < lines.size(); ++i)
            m.orderDetails.append(ReceiptOrderLine::fromJson(objectAt(lines, i, "orderDetails")));
    });
    if (supplier)
        section(json, "supplier (objet imbriqué)",
            [&] { m.supplier = FournisseurModel::fromJson(*supplier).toEntity(); });
    if (warehouse)
        section(json, "warehouse (objet imbriqué)",
            [&] { m.warehouse = DepotModel::fromJson(*warehouse).toEntity(); });
    section(json, "payments (paiements historiques)", [&] {
        QList<PurchasePaymentModel> payments;
        const QJsonArray list = listOf(json, "payments");
        for (qsizetype i = 0; i < list.size(); ++i)
            payments.append(PurchasePaymentModel::fromJson(objectAt(list, i, "payments")));
        // Set even when the member was absent or null, so a parsed order holds an empty list and
        // not "no payments given". toJson then writes "payments" as [] for it, while a model built
        // without payments leaves the member out.
        m.payments = payments;
    });
    section(json, "construction finale AchatModel", [&] {
        m.id = json::optInt(json, key("id"));
        m.numberBE = json::optText(json, key("numberBE"));
        m.invoiceNumber = text(json, "invoiceNumber");
        m.orderDate = text(json, "orderDate").value_or(QString());
        // The first name that is neither absent nor null wins: a null "orderId", no
        // "purchaseOrderId" and a purchaseOrder with id 31 give 31. With none of them the order id
        // stays unset.
        if (!json::isAbsent(json, key("orderId")))
            m.orderId = json::optInt(json, key("orderId"));
        else if (!json::isAbsent(json, key("purchaseOrderId")))
            m.orderId = json::optInt(json, key("purchaseOrderId"));
        else if (const std::optional<QJsonObject> order = objectOf(json, "purchaseOrder"))
            m.orderId = json::optInt(*order, key("id"));
        m.totalAmount = decimal(json, "totalAmount");
        m.totalHt = decimal(json, "totalHt");
        m.totalTva = decimal(json, "totalTva");
        m.totalTpf = decimal(json, "totalTpf");
        m.totalTtc = decimal(json, "totalTtc");
        m.forfaitAmount = decimal(json, "forfaitAmount");
        m.totalFinal = decimal(json, "totalFinal");
        m.forfaitBase = json::optText(json, key("forfaitBase"));
        m.forfaitRate = decimal(json, "forfaitRate");
        // Kept unset when the member is missing, so that the choice of a default is left to
        // toJson.
        m.applyStamp = json::optBool(json, key("applyStamp"));
        m.stampAmount = json::optNumber(json, key("stampAmount")).value_or(0.0);
        // Only the JSON value true counts. Absent, null, 1 and the text "true" all give false, and
        // none of them throws.
        m.needsReview = json.value(key("needsReview")) == QJsonValue(true);
        m.status = json::optText(json, key("status"));
        m.cancelReason = json::optText(json, key("cancelReason"));
        m.canceledBy = json::optText(json, key("canceledBy"));
        m.canceledAt = json::optText(json, key("canceledAt"));
        m.paidAmount = decimal(json, "paidAmount");
        m.remainingAmount = decimal(json, "remainingAmount");
        m.paymentStatus = text(json, "paymentStatus");
        m.withholdingTaxTypeId = json::optInt(json, key("withholdingTaxTypeId"));
        m.withholdingTaxLabel = text(json, "withholdingTaxLabel");
        m.withholdingTaxRate = decimal(json, "withholdingTaxRate");
        m.withholdingTaxAmount = decimal(json, "withholdingTaxAmount");
        m.totalNetToPay = decimal(json, "totalNetToPay");
    });
    return m;
}

// Sends what a client may set. Totals, status, cancellation, paid amounts and the withholding
// label, rate and amount are read by fromJson but not written, so changing them on the model has
// no effect on the server through this body.
QJsonObject AchatModel::toJson() const
{
    QJsonObject out;
    if (id)
        out.insert(key("id"), *id);
    // An unset numberBE is sent as null, but an unset invoice number is left out altogether.
    out.insert(key("numberBE"), orNull(numberBE));
    if (invoiceNumber)
        out.insert(key("invoiceNumber"), *invoiceNumber);
    out.insert(key("orderDate"), orderDate);
    // An unset flag goes out as true, so a caller who wants no stamp must set it to false; leaving
    // it empty is not enough.
    out.insert(key("applyStamp"), applyStamp.value_or(true));
    // Written under both names, as for the order line ids, and left out under both when the
    // receipt has no purchase order.
    if (orderId) {
        out.insert(key("orderId"), *orderId);
        out.insert(key("purchaseOrderId"), *orderId);
    }
    if (withholdingTaxTypeId)
        out.insert(key("withholdingTaxTypeId"), *withholdingTaxTypeId);
    out.insert(key("supplierId"), supplierId);
    out.insert(key("warehouseId"), warehouseId);
    QJsonArray lines;
    for (const ReceiptOrderLine& line : orderDetails)
        lines.append(line.toJson());
    out.insert(key("orderDetails"), lines);
    // Tests whether a list was given and not whether it has entries, so an empty list is still
    // sent as [].
    if (payments) {
        QJsonArray list;
        for (const PurchasePaymentModel& payment : *payments)
            list.append(payment.toJson());
        out.insert(key("payments"), list);
    }
    out.insert(key("stampAmount"), orNull(stampAmount));
    return out;
}

} // namespace zantiro
