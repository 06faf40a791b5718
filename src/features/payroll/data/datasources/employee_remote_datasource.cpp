/*
 * Carries employees and their advances to and from the server as JSON. Reads go out plainly, while
 * creating, updating, removing and adding an advance first put the caller's key in the request
 * options. Each method builds its request, waits for the answer and hands it to a model for
 * decoding. No member is used after the wait, unlike in the contract calls, which then need their
 * clock.
 */
#include "features/payroll/data/datasources/employee_remote_datasource.h"

#include "core/network/dio_client.h"
#include "core/util/json_read.h"
#include "features/payroll/data/models/advance_payment_model.h"
#include "features/payroll/data/models/employee_model.h"
#include "features/payroll/data/models/json_write.h"
#include "features/payroll/data/payroll_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

namespace {
// The base for one employee's address: id 42 gives the employees' URL followed by /42, to which
// the advances add their own part.
QString employeeUrl(qint64 id)
{
    return PayrollEndpoints::employeesUrl() + QLatin1Char('/') + QString::number(id);
}
} // namespace

EmployeeRemoteDatasource::EmployeeRemoteDatasource(DioClient& client)
    : m_client(client)
{
}

// Sent as a POST with an empty object for body, so no criteria are given; the page and its size
// travel beside it as text.
QCoro::Task<PaginatedResponse<Employee>> EmployeeRemoteDatasource::search(int page, int size)
{
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        PayrollEndpoints::employeesUrl() + QStringLiteral("/search"), RequestData(QJsonObject {}),
        { { QStringLiteral("page"), QString::number(page) },
            { QStringLiteral("size"), QString::number(size) } });
    const QJsonObject answer = co_await pending;
    co_return PaginatedResponse<Employee>::fromJson(answer, &EmployeeModel::fromJson);
}

QCoro::Task<Employee> EmployeeRemoteDatasource::create(Employee employee, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(PayrollEndpoints::employeesUrl(),
        RequestData(EmployeeModel::toJson(employee)), {}, std::move(options));
    co_return EmployeeModel::fromJson(co_await pending);
}

// The path names the employee to change, and the result is decoded from the server's answer, not
// copied from the argument.
QCoro::Task<Employee> EmployeeRemoteDatasource::update(qint64 id, Employee employee, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.putJson<QJsonObject>(
        employeeUrl(id), RequestData(EmployeeModel::toJson(employee)), {}, std::move(options));
    co_return EmployeeModel::fromJson(co_await pending);
}

// There is no answer to decode: the task simply ends when the request has succeeded, and a failure
// reaches whoever awaits it.
QCoro::Task<> EmployeeRemoteDatasource::remove(qint64 id, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<> pending = m_client.deleteVoid(employeeUrl(id), std::move(options));
    co_await pending;
}

QCoro::Task<QList<AdvancePayment>> EmployeeRemoteDatasource::findAdvancesByEmployee(qint64 employeeId)
{
    QCoro::Task<QJsonArray> pending
        = m_client.getJson<QJsonArray>(employeeUrl(employeeId) + QStringLiteral("/advances"));
    const QJsonArray answer = co_await pending;
    co_return json::objectList<AdvancePayment>(answer, &AdvancePaymentModel::fromJson);
}

QCoro::Task<AdvancePayment> EmployeeRemoteDatasource::createAdvance(
    qint64 employeeId, double amount, std::optional<QString> reason, IdempotencyKey key)
{
    // Both members are written even without a reason, so the body keeps one shape.
    const QJsonObject body { { QStringLiteral("amount"), amount },
        { QStringLiteral("reason"), payroll::orNull(reason) } };
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        employeeUrl(employeeId) + QStringLiteral("/advances"), RequestData(body), {}, std::move(options));
    co_return AdvancePaymentModel::fromJson(co_await pending);
}

} // namespace zantiro
