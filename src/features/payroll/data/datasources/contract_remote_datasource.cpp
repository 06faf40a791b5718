/*
 * Reads and writes contracts over HTTP and turns the JSON answers into Contract values. Both
 * writes apply the caller's key to the request options, so a repeated call with the same key can
 * be recognised as one request. After an answer arrives the clock is read for contracts that have
 * no start date. The object must therefore live until its tasks have ended.
 */
#include "features/payroll/data/datasources/contract_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/platform/clock.h"
#include "core/util/json_read.h"
#include "features/payroll/data/models/contract_model.h"
#include "features/payroll/data/models/json_write.h"
#include "features/payroll/data/payroll_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

ContractRemoteDatasource::ContractRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

QCoro::Task<QList<Contract>> ContractRemoteDatasource::findByEmployee(qint64 employeeId)
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(
        PayrollEndpoints::contractsUrl() + QStringLiteral("/by-employee/") + QString::number(employeeId));
    const QJsonArray answer = co_await pending;
    // Read once after the answer, so contracts without a start date in one list all get the same
    // moment.
    const QDateTime now = m_clock.now();
    co_return json::objectList<Contract>(
        answer, [&now](const QJsonObject& contract) { return ContractModel::fromJson(contract, now); });
}

QCoro::Task<Contract> ContractRemoteDatasource::create(qint64 employeeId, QString contractType,
    QDateTime startDate, double baseSalary, std::optional<double> dailyRate, IdempotencyKey key)
{
    HttpOptions options;
    // The key goes into the options before they are moved into the request; applied later, it
    // would not be sent.
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(PayrollEndpoints::contractsUrl(),
        RequestData(ContractModel::toCreateJson(employeeId, contractType, startDate, baseSalary, dailyRate)),
        {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ContractModel::fromJson(answer, m_clock.now());
}

QCoro::Task<Contract> ContractRemoteDatasource::terminate(
    qint64 contractId, QDateTime endDate, IdempotencyKey key)
{
    // Only the end date is in the body; the contract is named by the path, as in /42/terminate for
    // id 42.
    const QJsonObject body { { QStringLiteral("endDate"), payroll::dateOrNull(endDate) } };
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(PayrollEndpoints::contractsUrl()
            + QLatin1Char('/') + QString::number(contractId) + QStringLiteral("/terminate"),
        RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return ContractModel::fromJson(answer, m_clock.now());
}

} // namespace zantiro
