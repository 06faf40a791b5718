#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// An employment contract of one employee; "ACTIVE" while it runs, any other status once ended.
struct Contract {
    std::optional<qint64> id;
    qint64 employeeId = 0;
    std::optional<QString> employeeName;
    QString contractType = QStringLiteral("CDI");
    QDateTime startDate;
    std::optional<QDateTime> endDate;
    double baseSalary = 0;
    std::optional<double> dailyRate;
    QString status = QStringLiteral("ACTIVE");

    bool isActive() const { return status == QLatin1String("ACTIVE"); }
    QString typeLabel() const;
};

// The label of a contract type code ("CDI", "CDD", "STAGE", "FREELANCE"); an unknown code as it is.
QString contractTypeLabel(const QString& code);

} // namespace zantiro
