#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zantiro {

// A salary advance, deducted later by a paid payroll run.
struct AdvancePayment {
    std::optional<qint64> id;
    qint64 employeeId = 0;
    double amount = 0;
    std::optional<QString> reason;
    std::optional<QDateTime> paymentDate;
    bool deducted = false;
};

} // namespace zantiro
