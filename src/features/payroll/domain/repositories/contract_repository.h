/*
 * Sets what the domain needs for contracts, with no word on where they are kept; every call
 * returns a task to be awaited.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/payroll/domain/entities/contract.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

namespace zantiro {

class ContractRepository {
public:
    virtual ~ContractRepository() = default;
    virtual QCoro::Task<QList<Contract>> findByEmployee(qint64 employeeId) = 0;
    // A daily rate of none means no rate given, which differs from 0.
    virtual QCoro::Task<Contract> create(qint64 employeeId, QString contractType, QDateTime startDate,
        double baseSalary, std::optional<double> dailyRate, IdempotencyKey key)
        = 0;
    virtual QCoro::Task<Contract> terminate(qint64 contractId, QDateTime endDate, IdempotencyKey key) = 0;
};

} // namespace zantiro
