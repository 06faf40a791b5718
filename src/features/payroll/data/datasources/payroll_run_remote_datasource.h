#pragma once

#include "core/network/write_intent.h"
#include "features/payroll/data/models/payroll_run_model.h"
#include "features/payroll/domain/entities/payroll_run_summary.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

namespace zantiro {

class Clock;
class DioClient;

class PayrollRunRemoteDatasource {
public:
    // The clock dates a run the server gave no period.
    PayrollRunRemoteDatasource(DioClient& client, const Clock& clock);

    QCoro::Task<QList<PayrollRun>> findAll();
    QCoro::Task<QList<PayrollRunRow>> findAllRows();
    QCoro::Task<QList<PayrollRun>> findByEmployee(qint64 employeeId);
    QCoro::Task<PayrollRun> generate(PayrollRunGeneration generation, IdempotencyKey key);
    QCoro::Task<PayrollRun> markPaid(qint64 runId, IdempotencyKey key);
    // A PDF or a failure: an answer that is not one fails with "Réponse PDF invalide".
    QCoro::Task<QByteArray> fetchPayslipPdfBytes(qint64 runId);
    QCoro::Task<PayrollRunSummary> summary();

private:
    QCoro::Task<QList<PayrollRun>> runsAt(QString path);
    QString runUrl(qint64 runId) const;

    DioClient& m_client;
    const Clock& m_clock;
};

} // namespace zantiro
