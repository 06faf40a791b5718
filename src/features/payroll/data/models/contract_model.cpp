/*
 * Translates contracts between the server's JSON and the Contract entity. Reading fills in
 * defaults for some missing members, while writing builds the body for a new contract only.
 */
#include "features/payroll/data/models/contract_model.h"

#include "features/payroll/data/models/json_write.h"
#include "features/payroll/domain/entities/payroll_json.h"

namespace zantiro {

Contract ContractModel::fromJson(const QJsonObject& json, const QDateTime& now)
{
    const payroll::JsonReader r(json);
    Contract c;
    c.id = r.optInt("id");
    c.employeeId = r.reqNumber("employeeId");
    c.employeeName = r.optText("employeeName");
    c.contractType = r.text("contractType", QStringLiteral("CDI"));
    // The caller's moment stands in for a missing start, so such a contract appears to start on
    // the day it was read.
    c.startDate = r.dateOr("startDate", now);
    // Has no default, unlike the start: a contract can be without an end.
    c.endDate = r.date("endDate");
    c.baseSalary = r.decimal("baseSalary");
    c.dailyRate = r.optDecimal("dailyRate");
    c.status = r.text("status", QStringLiteral("ACTIVE"));
    return c;
}

QJsonObject ContractModel::toCreateJson(qint64 employeeId, const QString& contractType,
    const QDateTime& startDate, double baseSalary, std::optional<double> dailyRate)
{
    payroll::BodyWriter out;
    out.add("employeeId", employeeId);
    out.add("contractType", contractType);
    out.add("startDate", payroll::dateOrNull(startDate));
    // A new contract is created open-ended; its end is set later by the separate terminate
    // request.
    out.add("endDate", QJsonValue(QJsonValue::Null));
    out.add("baseSalary", baseSalary);
    out.add("dailyRate", payroll::orNull(dailyRate));
    return out.object();
}

} // namespace zantiro
