#pragma once

#include "features/payroll/domain/entities/payroll_line.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One pay of one employee for one period; the server computes its lines and amounts.
struct PayrollRun {
    std::optional<qint64> id;
    qint64 employeeId = 0;
    qint64 contractId = 0;
    std::optional<qint64> projectId;
    std::optional<QString> projectName;
    QDateTime periodStart;
    QDateTime periodEnd;
    std::optional<QDateTime> paymentDate;
    QString paymentMethod = QStringLiteral("BANK_TRANSFER");
    std::optional<QString> paymentReference;
    QString status = QStringLiteral("DRAFT");
    double grossAmount = 0;
    double deductionAmount = 0;
    double netAmount = 0;
    std::optional<QString> notes;
    QString employeeNameSnapshot; // the name when the run was made
    std::optional<QString> employeePositionSnapshot;
    double baseSalarySnapshot = 0;
    QString contractTypeSnapshot;
    QList<PayrollLine> lines;

    bool isPaid() const { return status == QLatin1String("PAID"); }
    QString statusLabel() const { return isPaid() ? QStringLiteral("Payée") : QStringLiteral("Brouillon"); }
};

// What a table of every run shows of one: read alone, so that a payroll of thousands of runs costs
// these members, not every member, line and snapshot of each.
struct PayrollRunRow {
    QString employeeNameSnapshot;
    QDateTime periodStart;
    QDateTime periodEnd;
    std::optional<QDateTime> paymentDate;
    QString status = QStringLiteral("DRAFT");
    double grossAmount = 0;
    double deductionAmount = 0;
    double netAmount = 0;

    bool isPaid() const { return status == QLatin1String("PAID"); }
    QString statusLabel() const { return isPaid() ? QStringLiteral("Payée") : QStringLiteral("Brouillon"); }
};

} // namespace zantiro
