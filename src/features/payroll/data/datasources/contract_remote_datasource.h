/*
 * Declares the HTTP calls for contracts, where reading takes no key and both writes need one from
 * the caller.
 */
#pragma once

#include "core/network/write_intent.h"
#include "features/payroll/domain/entities/contract.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>

#include <optional>

namespace zantiro {

class Clock;
class DioClient;

class ContractRemoteDatasource {
public:
    // The clock dates a contract the server gave no start.
    ContractRemoteDatasource(DioClient& client, const Clock& clock);

    QCoro::Task<QList<Contract>> findByEmployee(qint64 employeeId);
    QCoro::Task<Contract> create(qint64 employeeId, QString contractType, QDateTime startDate,
        double baseSalary, std::optional<double> dailyRate, IdempotencyKey key);
    QCoro::Task<Contract> terminate(qint64 contractId, QDateTime endDate, IdempotencyKey key);

private:
    // Held by reference: the client and the clock must outlive this object and its running tasks.
    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
