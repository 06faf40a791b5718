/*
 * Fetches, generates and pays payroll runs over HTTP, and fetches their payslips and summary. The
 * list reads share runsAt(), except the row list, which is decoded from raw bytes. Two answers are
 * checked here after a successful request: rows that cannot be read and a payslip that is not a
 * PDF both become an ApiError. Several methods read the clock after their wait, so the object must
 * live until its tasks have ended.
 */
#include "features/payroll/data/datasources/payroll_run_remote_datasource.h"

#include "core/network/api_error.h"
#include "core/network/body_decoding.h"
#include "core/network/dio_client.h"
#include "core/network/pdf_answer.h"
#include "core/network/transport_error.h"
#include "core/platform/clock.h"
#include "core/util/json_read.h"
#include "features/payroll/data/payroll_endpoints.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro {

PayrollRunRemoteDatasource::PayrollRunRemoteDatasource(DioClient& client, const Clock& clock)
    : m_client(client)
    , m_clock(clock)
{
}

QString PayrollRunRemoteDatasource::runUrl(qint64 runId) const
{
    return PayrollEndpoints::payrollRunsUrl() + QLatin1Char('/') + QString::number(runId);
}

// The path is taken by value, so the coroutine owns it and the callers can pass a string built on
// the spot.
QCoro::Task<QList<PayrollRun>> PayrollRunRemoteDatasource::runsAt(QString path)
{
    QCoro::Task<QJsonArray> pending = m_client.getJson<QJsonArray>(std::move(path));
    const QJsonArray answer = co_await pending;
    // One moment for the whole list, taken when the answer is there, for runs that lack a date.
    const QDateTime now = m_clock.now();
    co_return json::objectList<PayrollRun>(
        answer, [&now](const QJsonObject& run) { return PayrollRunModel::fromJson(run, now); });
}

QCoro::Task<QList<PayrollRun>> PayrollRunRemoteDatasource::findAll()
{
    // Not a coroutine itself: it hands on the task of runsAt(), and failures appear when that task
    // is awaited.
    return runsAt(PayrollEndpoints::payrollRunsUrl());
}

QCoro::Task<QList<PayrollRunRow>> PayrollRunRemoteDatasource::findAllRows()
{
    // The answer's text, read for the members the rows show only.
    HttpOptions options;
    // Asking for bytes leaves the body undecoded, so rowsFromJson() can work on the text itself.
    options.responseType = ResponseType::bytes;
    QCoro::Task<QByteArray> pending
        = m_client.getJson<QByteArray>(PayrollEndpoints::payrollRunsUrl(), {}, std::move(options));
    const QByteArray answer = co_await pending;
    std::optional<QList<PayrollRunRow>> rows = PayrollRunModel::rowsFromJson(answer, m_clock.now());
    // No rows means the text could not be read, which is not the same as an empty list. The
    // request itself succeeded, hence status 200 in an error raised here.
    if (!rows)
        throw ApiError(std::nullopt, std::nullopt, 200, notJsonWords(), kindName(TransportErrorKind::unknown),
            std::nullopt);
    co_return std::move(*rows);
}

QCoro::Task<QList<PayrollRun>> PayrollRunRemoteDatasource::findByEmployee(qint64 employeeId)
{
    return runsAt(
        PayrollEndpoints::payrollRunsUrl() + QStringLiteral("/by-employee/") + QString::number(employeeId));
}

QCoro::Task<PayrollRun> PayrollRunRemoteDatasource::generate(
    PayrollRunGeneration generation, IdempotencyKey key)
{
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending
        = m_client.postJson<QJsonObject>(PayrollEndpoints::payrollRunsUrl() + QStringLiteral("/generate"),
            RequestData(PayrollRunModel::toGenerateJson(generation)), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return PayrollRunModel::fromJson(answer, m_clock.now());
}

QCoro::Task<PayrollRun> PayrollRunRemoteDatasource::markPaid(qint64 runId, IdempotencyKey key)
{
    // The reference is sent as an explicit null, so the member is present in the body although no
    // reference is given.
    const QJsonObject body { { QStringLiteral("paymentReference"), QJsonValue(QJsonValue::Null) } };
    HttpOptions options;
    key.applyTo(options);
    QCoro::Task<QJsonObject> pending = m_client.postJson<QJsonObject>(
        runUrl(runId) + QStringLiteral("/pay"), RequestData(body), {}, std::move(options));
    const QJsonObject answer = co_await pending;
    co_return PayrollRunModel::fromJson(answer, m_clock.now());
}

QCoro::Task<QByteArray> PayrollRunRemoteDatasource::fetchPayslipPdfBytes(qint64 runId)
{
    QCoro::Task<QByteArray> pending = fetchPdfBytes(m_client, runUrl(runId) + QStringLiteral("/payslip.pdf"));
    // The status alone does not prove the content, so the bytes are checked before they are handed
    // on. A caller gets a PDF or an exception from its co_await.
    QByteArray bytes = co_await pending;
    // Never saved, printed or shown: a JSON answer, an error page.
    if (!isPdf(bytes))
        throw ApiError(std::nullopt, std::nullopt, 200, QStringLiteral("Réponse PDF invalide"),
            QStringLiteral("NOT_A_PDF"), std::nullopt);
    co_return bytes;
}

QCoro::Task<PayrollRunSummary> PayrollRunRemoteDatasource::summary()
{
    QCoro::Task<QJsonObject> pending
        = m_client.getJson<QJsonObject>(PayrollEndpoints::payrollRunsUrl() + QStringLiteral("/summary"));
    const QJsonObject answer = co_await pending;
    co_return PayrollRunSummaryModel::fromJson(answer);
}

} // namespace zantiro
