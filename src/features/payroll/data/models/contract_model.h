#pragma once

#include "features/payroll/domain/entities/contract.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>

namespace zantiro {

struct ContractModel {
    // A contract without a start date starts at now (the reading's moment, from the app's clock).
    static Contract fromJson(const QJsonObject& json, const QDateTime& now);
    // An open-ended contract: "endDate" is always null.
    static QJsonObject toCreateJson(qint64 employeeId, const QString& contractType,
        const QDateTime& startDate, double baseSalary, std::optional<double> dailyRate);
};

} // namespace zantiro
