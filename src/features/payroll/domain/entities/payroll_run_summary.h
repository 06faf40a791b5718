#pragma once

#include <QJsonObject>

namespace zantiro {

// The totals of all payroll runs of the company, computed by the server.
struct PayrollRunSummary {
    qint64 count = 0;
    double totalGross = 0;
    double totalDeduction = 0;
    double totalNet = 0;
};

struct PayrollRunSummaryModel {
    static PayrollRunSummary fromJson(const QJsonObject& json);
};

} // namespace zantiro
