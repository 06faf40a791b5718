#pragma once

#include "core/network/write_intent.h"
#include "features/payroll/domain/entities/payroll_run.h"
#include "features/payroll/domain/entities/payroll_run_summary.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

namespace zantiro {

struct PayrollRunGeneration;

class PayrollRunRepository {
public:
    virtual ~PayrollRunRepository() = default;
    virtual QCoro::Task<QList<PayrollRun>> findAll() = 0;
    // Every run as a table shows it, in the server's order.
    virtual QCoro::Task<QList<PayrollRunRow>> findAllRows() = 0;
    virtual QCoro::Task<QList<PayrollRun>> findByEmployee(qint64 employeeId) = 0;
    virtual QCoro::Task<PayrollRun> generate(PayrollRunGeneration generation, IdempotencyKey key) = 0;
    virtual QCoro::Task<PayrollRun> markPaid(qint64 runId, IdempotencyKey key) = 0;
    // The payslip's bytes, checked to be a PDF.
    virtual QCoro::Task<QByteArray> fetchPayslipPdfBytes(qint64 runId) = 0;
    virtual QCoro::Task<PayrollRunSummary> summary() = 0;
};

} // namespace zantiro
