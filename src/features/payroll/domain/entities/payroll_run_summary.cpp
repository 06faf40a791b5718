/*
 * Reads the server's totals for payroll runs as they are, without checking that gross less
 * deduction equals net; a null or absent count reads as 0.
 */
#include "features/payroll/domain/entities/payroll_run_summary.h"

#include "features/payroll/domain/entities/payroll_json.h"

namespace zantiro {

PayrollRunSummary PayrollRunSummaryModel::fromJson(const QJsonObject& json)
{
    const payroll::JsonReader r(json);
    PayrollRunSummary summary;
    summary.count = r.optNumber("count").value_or(0);
    summary.totalGross = r.decimal("totalGross");
    summary.totalDeduction = r.decimal("totalDeduction");
    summary.totalNet = r.decimal("totalNet");
    return summary;
}

} // namespace zantiro
