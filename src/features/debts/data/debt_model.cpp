/*
 * Builds debts and per-customer totals from the server's JSON objects. Ids and the debt count go
 * through the strict readers, so a bad one aborts the whole object, whereas amounts go through
 * DebtJson and fall back to 0. The two dates of a debt are read by different rules: the sale date
 * keeps its written clock time, the due date honours its zone.
 */
#include "features/debts/data/debt_model.h"

#include "core/time/api_time.h"
#include "core/util/json_read.h"
#include "features/debts/public/debt_json.h"

namespace zantiro {

namespace {

QString text(const QJsonObject& json, const QString& key)
{
    // An absent text becomes an empty string, so callers cannot tell the two apart.
    return json::optText(json, key).value_or(QString());
}

// The wall-clock fields as written; any zone is ignored.
std::optional<QDateTime> wallTime(const QJsonValue& value)
{
    const std::optional<QString> written = json::lenientText(value);
    if (!written)
        return std::nullopt;
    const std::optional<ApiTime::WallTime> time = ApiTime::businessWallTime(*written);
    if (!time)
        return std::nullopt;
    return time->dateTime;
}

} // namespace

DebtModel DebtModel::fromJson(const QJsonObject& json)
{
    DebtModel model;
    model.id = json::reqIntegerPart(json, QStringLiteral("id"));
    model.saleId = json::reqIntegerPart(json, QStringLiteral("saleId"));
    model.saleCode = text(json, QStringLiteral("saleCode"));
    model.documentNumber = text(json, QStringLiteral("documentNumber"));
    model.saleDate = wallTime(json.value(QStringLiteral("saleDate")));
    model.customerId = json::reqIntegerPart(json, QStringLiteral("customerId"));
    model.customerName = text(json, QStringLiteral("customerName"));
    model.totalAmount = DebtJson::amount(json.value(QStringLiteral("totalAmount")));
    model.paidAmount = DebtJson::amount(json.value(QStringLiteral("paidAmount")));
    const QJsonValue remaining = json.value(QStringLiteral("remainingAmount"));
    // An unreadable amount also gives 0.0 here, which would look like a debt with nothing left to
    // pay. The flag below keeps the cases apart: absent or null leaves it false, a value that is
    // present but has no number sets it.
    model.remainingAmount = DebtJson::amount(remaining);
    model.remainingUnreadable
        = !remaining.isUndefined() && !remaining.isNull() && !json::pointNumber(remaining);
    model.status = debtStatusFromJson(json.value(QStringLiteral("status")));
    model.dueDate = DebtJson::optionalDateTime(json.value(QStringLiteral("dueDate")));
    return model;
}

ClientDebtSummaryModel ClientDebtSummaryModel::fromJson(const QJsonObject& json)
{
    ClientDebtSummaryModel model;
    model.customerId = json::reqIntegerPart(json, QStringLiteral("customerId"));
    model.customerName = text(json, QStringLiteral("customerName"));
    model.totalDebt = DebtJson::amount(json.value(QStringLiteral("totalDebt")));
    model.totalPaid = DebtJson::amount(json.value(QStringLiteral("totalPaid")));
    model.totalRemaining = DebtJson::amount(json.value(QStringLiteral("totalRemaining")));
    // The count is read like the ids and then narrowed to the int member.
    model.debtsCount = json::narrowed<int>(
        json::reqIntegerPart(json, QStringLiteral("debtsCount")), QStringLiteral("debtsCount"));
    return model;
}

} // namespace zantiro
