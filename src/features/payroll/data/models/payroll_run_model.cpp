#include "features/payroll/data/models/payroll_run_model.h"

#include "core/util/json_read.h"
#include "features/analytics/public/analytics_readers.h"
#include "features/payroll/data/models/json_write.h"
#include "features/payroll/domain/entities/payroll_json.h"

#include <QHash>
#include <QJsonArray>

namespace zantiro {

PayrollRun PayrollRunModel::fromJson(const QJsonObject& json, const QDateTime& now)
{
    const payroll::JsonReader r(json);
    PayrollRun run;
    run.id = r.optInt("id");
    run.employeeId = r.reqNumber("employeeId");
    run.contractId = r.reqNumber("contractId");
    run.projectId = r.optInt("projectId");
    run.projectName = r.optText("projectName");
    run.periodStart = r.dateOr("periodStart", now);
    run.periodEnd = r.dateOr("periodEnd", now);
    run.paymentDate = r.date("paymentDate");
    run.paymentMethod = r.text("paymentMethod", QStringLiteral("BANK_TRANSFER"));
    run.paymentReference = r.optText("paymentReference");
    run.status = r.text("status", QStringLiteral("DRAFT"));
    run.grossAmount = r.decimal("grossAmount");
    run.deductionAmount = r.decimal("deductionAmount");
    run.netAmount = r.decimal("netAmount");
    run.notes = r.optText("notes");
    run.employeeNameSnapshot = r.text("employeeNameSnapshot");
    run.employeePositionSnapshot = r.optText("employeePositionSnapshot");
    run.baseSalarySnapshot = r.decimal("baseSalarySnapshot");
    run.contractTypeSnapshot = r.text("contractTypeSnapshot");
    const QJsonValue lines = json.value(QStringLiteral("lines"));
    if (!lines.isNull() && !lines.isUndefined()) {
        if (!lines.isArray())
            throw JsonTypeError(QStringLiteral("\"lines\": expected array"));
        for (const QJsonValue& line : lines.toArray()) {
            if (!line.isObject())
                throw JsonTypeError(QStringLiteral("\"lines\": expected objects"));
            run.lines.append(PayrollLineModel::fromJson(line.toObject()));
        }
    }
    return run;
}

QList<PayrollRunRow> PayrollRunModel::rowsFromJson(const QJsonArray& runs, const QDateTime& now)
{
    // A payroll's dates repeat (a period's ends, a pay day): each distinct text is read once.
    QHash<QString, std::optional<QDateTime>> days;
    const auto date = [&days](const QJsonObject& json, QLatin1StringView key) -> std::optional<QDateTime> {
        const QJsonValue value = json.value(key);
        if (!value.isString())
            return analytics::toDateTime(value);
        const QString text = value.toString();
        auto found = days.constFind(text);
        if (found == days.constEnd())
            found = days.insert(text, analytics::toDateTime(value));
        return *found;
    };
    QList<PayrollRunRow> rows;
    rows.reserve(runs.size());
    for (const QJsonValue& value : runs) {
        if (!value.isObject())
            throw JsonTypeError(QStringLiteral("payroll runs: expected objects"));
        const QJsonObject json = value.toObject();
        const payroll::JsonReader r(json);
        PayrollRunRow row;
        row.employeeNameSnapshot = r.text("employeeNameSnapshot");
        row.periodStart = date(json, QLatin1StringView("periodStart")).value_or(now);
        row.periodEnd = date(json, QLatin1StringView("periodEnd")).value_or(now);
        row.paymentDate = date(json, QLatin1StringView("paymentDate"));
        row.status = r.text("status", QStringLiteral("DRAFT"));
        row.grossAmount = r.decimal("grossAmount");
        row.deductionAmount = r.decimal("deductionAmount");
        row.netAmount = r.decimal("netAmount");
        rows.append(std::move(row));
    }
    return rows;
}

QJsonObject PayrollRunModel::toGenerateJson(const PayrollRunGeneration& g)
{
    QJsonArray manual;
    for (const ManualPayrollLine& line : g.manualLines)
        manual.append(
            QJsonObject { { QStringLiteral("code"), line.code }, { QStringLiteral("label"), line.label },
                { QStringLiteral("type"), line.type }, { QStringLiteral("amount"), line.amount } });
    QJsonArray advances;
    for (const qint64 id : g.advanceIds)
        advances.append(id);
    payroll::BodyWriter out;
    out.add("employeeId", g.employeeId);
    out.add("projectId", payroll::orNull(g.projectId));
    out.add("periodStart", payroll::dateOrNull(g.periodStart));
    out.add("periodEnd", payroll::dateOrNull(g.periodEnd));
    out.add("paymentMethod", g.paymentMethod);
    out.add("paymentReference", payroll::orNull(g.paymentReference));
    out.add("notes", payroll::orNull(g.notes));
    out.add("manualLines", manual);
    out.add("advanceIds", advances);
    return out.object();
}

} // namespace zantiro
