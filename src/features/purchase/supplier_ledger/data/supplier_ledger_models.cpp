/*
 * Translates between the server's JSON and the domain's ledger. A filter becomes a request body;
 * an answer is first read into models that mirror its keys, then reduced by toEntity to the fields
 * the domain keeps. Type errors are raised while reading, so a model that reaches toEntity is
 * complete and the conversion itself checks nothing.
 */
#include "features/purchase/supplier_ledger/data/supplier_ledger_models.h"

#include "core/util/json_read.h"
#include "features/purchase/domain/purchase_json.h"

#include <QJsonArray>

namespace zantiro {

namespace {

using purchase_json::optionalId;
using purchase_json::text;

double amount(const QJsonObject& json, const char* key)
{
    return json::toDouble(json.value(QLatin1StringView(key)));
}

} // namespace

QJsonObject supplierLedgerFilterJson(const SupplierLedgerFilterRequest& filter)
{
    // Presence is what counts, not content: a date that is set but empty is still inserted. With
    // only dateTo set, the body holds two keys, "dateTo" and "includeCanceled".
    QJsonObject body;
    if (filter.dateFrom)
        body.insert(QStringLiteral("dateFrom"), *filter.dateFrom);
    if (filter.dateTo)
        body.insert(QStringLiteral("dateTo"), *filter.dateTo);
    body.insert(QStringLiteral("includeCanceled"), filter.includeCanceled);
    return body;
}

SupplierLedgerLineModel SupplierLedgerLineModel::fromJson(const QJsonObject& json)
{
    SupplierLedgerLineModel m;
    m.date = text(json, "date");
    m.type = text(json, "type");
    m.documentId = optionalId(json, "documentId");
    m.documentCode = text(json, "documentCode");
    m.label = text(json, "label");
    m.debitAmount = amount(json, "debitAmount");
    m.creditAmount = amount(json, "creditAmount");
    m.balance = amount(json, "balance");
    m.status = text(json, "status");
    m.receiptOrderId = optionalId(json, "receiptOrderId");
    m.numberBE = text(json, "numberBE");
    m.supplierPaymentId = optionalId(json, "supplierPaymentId");
    m.supplierPaymentCode = text(json, "supplierPaymentCode");
    m.paymentType = text(json, "paymentType");
    m.bank = text(json, "bank");
    m.numberInstrument = text(json, "numberInstrument");
    m.dueDate = text(json, "dueDate");
    return m;
}

// Drops the three identifiers, the payment code, "numberBE", the bank and the instrument number: a
// screen that needs one of them must have it added to the entity and here.
SupplierLedgerLine SupplierLedgerLineModel::toEntity() const
{
    return SupplierLedgerLine { .date = date,
        .type = type,
        .documentCode = documentCode,
        .label = label,
        .debitAmount = debitAmount,
        .creditAmount = creditAmount,
        .balance = balance,
        .status = status,
        .paymentType = paymentType,
        .dueDate = dueDate };
}

// All or nothing: one line that cannot be read throws out of the whole ledger, and no partial
// result is returned.
SupplierLedgerModel SupplierLedgerModel::fromJson(const QJsonObject& json)
{
    SupplierLedgerModel m;
    m.supplierId = optionalId(json, "supplierId").value_or(0);
    m.supplierName = text(json, "supplierName");
    m.totalDebit = amount(json, "totalDebit");
    m.totalCredit = amount(json, "totalCredit");
    m.balance = amount(json, "balance");
    // These totals are taken as sent; none is worked out from the others or checked against the
    // lines.
    m.totalPurchases = amount(json, "totalPurchases");
    m.totalPaid = amount(json, "totalPaid");
    m.advanceAvailable = amount(json, "advanceAvailable");
    m.remainingDue = amount(json, "remainingDue");
    m.netBalance = amount(json, "netBalance");
    const QJsonValue lines = json.value(QLatin1StringView("lines"));
    // An absent key and an explicit null both leave the list empty, whereas another kind, such as
    // a string or an object, throws.
    if (!lines.isUndefined() && !lines.isNull()) {
        if (!lines.isArray())
            throw JsonTypeError(QStringLiteral("\"lines\" is not a list"));
        const QJsonArray array = lines.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            // Checked before toObject, which would turn a non-object into an empty object and so
            // add a blank line. The index counts from zero: a bad second element is reported as
            // "lines"[1].
            if (!array.at(i).isObject())
                throw JsonTypeError(QStringLiteral("\"lines\"[%1] is not an object").arg(i));
            m.lines.append(SupplierLedgerLineModel::fromJson(array.at(i).toObject()));
        }
    }
    return m;
}

// The supplier's id and name, the debit and credit totals and the overall balance stay behind in
// the model. Lines keep the server's order.
SupplierLedger SupplierLedgerModel::toEntity() const
{
    SupplierLedger ledger { .totalPurchases = totalPurchases,
        .totalPaid = totalPaid,
        .advanceAvailable = advanceAvailable,
        .remainingDue = remainingDue,
        .netBalance = netBalance,
        .lines = {} };
    ledger.lines.reserve(lines.size());
    for (const SupplierLedgerLineModel& line : lines)
        ledger.lines.append(line.toEntity());
    return ledger;
}

} // namespace zantiro
