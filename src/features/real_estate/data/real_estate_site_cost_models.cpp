/*
 * Converts project service expenses, their payment history and stock allocations between JSON and
 * domain structs. Reading also checks some members the structs have no place for, so a wrongly
 * typed answer is refused even where the value would be dropped. History entries are only read and
 * expenses have one written form. Allocations have two: toJson is the short one, and toPageJson
 * builds on it to add names, costs and the date, with the line model following the same split.
 * Only expenses take a clock, for a missing expense date.
 */
#include "features/real_estate/data/real_estate_site_cost_models.h"

#include "core/time/api_time.h"
#include "features/real_estate/data/real_estate_json.h"

#include <QJsonArray>

namespace zantiro {

RealEstateProjectServiceExpense RealEstateProjectServiceExpenseModel::fromJson(
    const QJsonObject& json, const Clock& clock)
{
    using namespace rejson;
    // Not kept, still checked.
    flag(json, QStringLiteral("legacyPaid"));

    RealEstateProjectServiceExpense e;
    e.id = id(json, QStringLiteral("id"));
    // Kept only to be sent back by toJson, so an edit should start from the expense as it was read
    // and carry its version along.
    e.version = id(json, QStringLiteral("version"));
    e.projectId = requiredInteger(json, QStringLiteral("projectId"));
    e.supplierId = id(json, QStringLiteral("supplierId"));
    e.supplierName = optionalText(json, QStringLiteral("supplierName"));
    e.description = text(json, QStringLiteral("description"));
    e.amount = decimal(json, QStringLiteral("amount"));
    e.expenseDate = strictDateOrNow(json, QStringLiteral("expenseDate"), clock);
    e.status = optionalTextOr(json, QStringLiteral("status"), QStringLiteral("PLANIFIEE"));
    e.serviceType = optionalTextOr(json, QStringLiteral("serviceType"), QStringLiteral("AUTRE"));
    e.attachmentReference = optionalText(json, QStringLiteral("attachmentReference"));
    // The payment figures and paymentStatus are read but not written by toJson, so changing them
    // in the struct does not reach the request.
    e.paidAmount = decimal(json, QStringLiteral("paidAmount"));
    e.remainingAmount = decimal(json, QStringLiteral("remainingAmount"));
    e.paymentStatus = optionalTextOr(json, QStringLiteral("paymentStatus"), QStringLiteral("NON_PAYE"));
    e.validatedPaidAmount = decimal(json, QStringLiteral("validatedPaidAmount"));
    return e;
}

QJsonObject RealEstateProjectServiceExpenseModel::toJson(const RealEstateProjectServiceExpense& e)
{
    using rejson::writtenValue;
    QJsonObject json {
        { QStringLiteral("projectId"), e.projectId },
        { QStringLiteral("supplierId"), writtenValue(e.supplierId) },
        { QStringLiteral("description"), e.description },
        { QStringLiteral("amount"), e.amount },
        { QStringLiteral("expenseDate"), rejson::writtenDate(e.expenseDate) },
        { QStringLiteral("serviceType"), e.serviceType },
        { QStringLiteral("attachmentReference"), writtenValue(e.attachmentReference) },
    };
    if (e.id)
        json.insert(QStringLiteral("id"), *e.id);
    // id and version are tested separately, and an expense that has neither is written without
    // both keys.
    if (e.version)
        json.insert(QStringLiteral("version"), *e.version);
    // For a status where isRealisee() is false the key is missing from the body, so a change to
    // such a status cannot be sent this way.
    if (e.isRealisee())
        json.insert(QStringLiteral("status"), e.status);
    return json;
}

ServiceExpensePaymentHistoryEntry ServiceExpensePaymentHistoryEntryModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // Not kept, still checked.
    for (const char* key : { "allocationId", "supplierPaymentId" })
        id(json, QString::fromLatin1(key));
    // QStringLiteral accepts only literals, so keys taken from a list are converted at run time.
    for (const char* key : { "bank", "numberInstrument", "note" })
        optionalText(json, QString::fromLatin1(key));

    ServiceExpensePaymentHistoryEntry entry;
    entry.supplierPaymentCode = optionalText(json, QStringLiteral("supplierPaymentCode"));
    entry.supplierPaymentStatus = optionalText(json, QStringLiteral("supplierPaymentStatus"));
    const QString dateKey = QStringLiteral("paymentDate");
    // Before ::, only namespaces and types are looked up, so json:: is the namespace even though
    // the parameter has the same name.
    if (!json::isAbsent(json, dateKey)) {
        // When no wall time comes back, paymentDate keeps its default and the entry is still
        // returned. Only the dateTime part of the result is kept.
        if (const auto wall = ApiTime::businessWallTime(json.value(dateKey).toVariant()))
            entry.paymentDate = wall->dateTime;
    }
    entry.paymentType = optionalText(json, QStringLiteral("paymentType"));
    entry.allocatedAmount = decimal(json, QStringLiteral("allocatedAmount"));
    return entry;
}

RealEstateStockAllocationLine RealEstateStockAllocationLineModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    strictNumber(json, QStringLiteral("unitCostHt")); // not kept, still checked
    // {"productId": 5} gives a quantity of 0 and an empty totalCostHt: an unknown cost stays
    // empty, so it is not taken for a cost of 0.
    return RealEstateStockAllocationLine {
        .productId = requiredInteger(json, QStringLiteral("productId")),
        .productName = optionalText(json, QStringLiteral("productName")),
        .productReference = optionalText(json, QStringLiteral("productReference")),
        .productUnit = optionalText(json, QStringLiteral("productUnit")),
        .quantity = strictNumber(json, QStringLiteral("quantity")).value_or(0),
        .totalCostHt = strictNumber(json, QStringLiteral("totalCostHt")),
    };
}

QJsonObject RealEstateStockAllocationLineModel::toJson(const RealEstateStockAllocationLine& line)
{
    // Names and cost are left out, so a line read back from this form has only its product and
    // quantity.
    return QJsonObject {
        { QStringLiteral("productId"), line.productId },
        { QStringLiteral("quantity"), line.quantity },
    };
}

QJsonObject RealEstateStockAllocationLineModel::toPageJson(const RealEstateStockAllocationLine& line)
{
    using rejson::writtenValue;
    // Uses the keys fromJson reads, apart from unitCostHt, which the struct does not hold. A
    // member added to one should be added to the other.
    return QJsonObject {
        { QStringLiteral("productId"), line.productId },
        { QStringLiteral("productName"), writtenValue(line.productName) },
        { QStringLiteral("productReference"), writtenValue(line.productReference) },
        { QStringLiteral("productUnit"), writtenValue(line.productUnit) },
        { QStringLiteral("quantity"), line.quantity },
        { QStringLiteral("totalCostHt"), writtenValue(line.totalCostHt) },
    };
}

RealEstateStockAllocation RealEstateStockAllocationModel::fromJson(const QJsonObject& json)
{
    using namespace rejson;
    // The allocation date has no clock fallback and may stay empty, which toPageJson allows for. A
    // refused line refuses the whole allocation.
    return RealEstateStockAllocation {
        .id = id(json, QStringLiteral("id")),
        .projectId = requiredInteger(json, QStringLiteral("projectId")),
        .sourceWarehouseId = requiredInteger(json, QStringLiteral("sourceWarehouseId")),
        .sourceWarehouseName = optionalText(json, QStringLiteral("sourceWarehouseName")),
        .allocationDate = date(json, QStringLiteral("allocationDate")),
        .responsible = optionalText(json, QStringLiteral("responsible")),
        .lines = readMemberItems(json, QStringLiteral("lines"), RealEstateStockAllocationLineModel::fromJson),
    };
}

QJsonObject RealEstateStockAllocationModel::toJson(const RealEstateStockAllocation& allocation)
{
    QJsonArray lines;
    for (const RealEstateStockAllocationLine& line : allocation.lines)
        lines.append(RealEstateStockAllocationLineModel::toJson(line));
    // The allocation date and the warehouse name are not part of this form; toPageJson adds them.
    QJsonObject json {
        { QStringLiteral("projectId"), allocation.projectId },
        { QStringLiteral("sourceWarehouseId"), allocation.sourceWarehouseId },
        { QStringLiteral("responsible"), rejson::writtenValue(allocation.responsible) },
        { QStringLiteral("lines"), lines },
    };
    if (allocation.id)
        json.insert(QStringLiteral("id"), *allocation.id);
    return json;
}

QJsonObject RealEstateStockAllocationModel::toPageJson(const RealEstateStockAllocation& allocation)
{
    QJsonArray lines;
    for (const RealEstateStockAllocationLine& line : allocation.lines)
        lines.append(RealEstateStockAllocationLineModel::toPageJson(line));
    // toJson has already put short lines under "lines", and insert replaces the value of an
    // existing key, so this must run before the inserts below. For one line of product 5, quantity
    // 3, the two-member object gives way to the six-member one.
    QJsonObject json = toJson(allocation);
    json.insert(QStringLiteral("lines"), lines);
    json.insert(QStringLiteral("sourceWarehouseName"), rejson::writtenValue(allocation.sourceWarehouseName));
    // The wall time as it was read, without a zone to convert.
    json.insert(QStringLiteral("allocationDate"),
        allocation.allocationDate
            ? QJsonValue(allocation.allocationDate->toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
            : QJsonValue());
    // Without a date the key is present and null. With one, 14:30 is written as 14:30:00 with no
    // offset, and any milliseconds are dropped.
    return json;
}

} // namespace zantiro
