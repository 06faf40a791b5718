#pragma once

#include "features/payroll/domain/entities/payroll_run.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

namespace zantiro {

// A line typed by hand into a run generation.
struct ManualPayrollLine {
    QString code; // "PRIME" or "RETENUE"
    QString label;
    QString type; // "GAIN" or "DEDUCTION"
    double amount = 0;
};

struct PayrollRunGeneration {
    qint64 employeeId = 0;
    std::optional<qint64> projectId;
    QDateTime periodStart;
    QDateTime periodEnd;
    QString paymentMethod;
    std::optional<QString> paymentReference;
    std::optional<QString> notes;
    QList<ManualPayrollLine> manualLines;
    QList<qint64> advanceIds;
};

struct PayrollRunModel {
    // The period's ends default to now (the reading's moment, from the app's clock).
    static PayrollRun fromJson(const QJsonObject& json, const QDateTime& now);
    // The rows of a list of runs from the answer's text, each member as fromJson reads it; none when
    // the text is no JSON. Another JSON than an array, or an element that is not an object, fails
    // the whole list.
    static std::optional<QList<PayrollRunRow>> rowsFromJson(const QByteArray& text, const QDateTime& now);
    static QJsonObject toGenerateJson(const PayrollRunGeneration& generation);
};

} // namespace zantiro
