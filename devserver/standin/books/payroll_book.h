#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The payroll of each company: employees, their contracts and advances, and the runs the server
// computed. The demo company starts with its demo staff; other companies start empty.
class PayrollBook {
public:
    QList<QJsonObject> employees(const QString& tenant);
    std::optional<QJsonObject> employee(const QString& tenant, qint64 id);
    QJsonObject createEmployee(const QString& tenant, QJsonObject record);
    std::optional<QJsonObject> updateEmployee(const QString& tenant, qint64 id, QJsonObject record);
    bool removeEmployee(const QString& tenant, qint64 id);

    QList<QJsonObject> contractsOf(const QString& tenant, qint64 employeeId);
    // An open-ended, active contract from the creation body.
    QJsonObject createContract(const QString& tenant, const QJsonObject& body);
    // Ends the contract on that day; none when there is no such contract.
    std::optional<QJsonObject> terminateContract(
        const QString& tenant, qint64 contractId, const QString& endDate);
    QList<QJsonObject> advancesOf(const QString& tenant, qint64 employeeId);
    QJsonObject addAdvance(const QString& tenant, qint64 employeeId, double amount, const QJsonValue& reason);

    QList<QJsonObject> runs(const QString& tenant);
    std::optional<QJsonObject> run(const QString& tenant, qint64 runId);
    // A draft run of the employee's first active contract: the base salary (26 days of the daily
    // rate when there is none), the manual lines, the chosen pending advances as deductions.
    // `projectName` names the run's site. A refusal's French reason instead.
    struct Generated {
        std::optional<QJsonObject> run;
        QString refusal;
    };
    Generated generateRun(const QString& tenant, const QJsonObject& body, const QJsonValue& projectName);
    // Paid today; the advances it deducts are then marked deducted.
    std::optional<QJsonObject> markPaid(const QString& tenant, qint64 runId, const QJsonValue& reference);
    // count, totalGross, totalDeduction, totalNet over every run.
    QJsonObject summary(const QString& tenant);

private:
    struct Payroll {
        QList<QJsonObject> employees;
        QList<QJsonObject> contracts;
        QList<QJsonObject> advances;
        QList<QJsonObject> runs;
        qint64 nextId = 1000;
    };
    Payroll& of(const QString& tenant);

    QHash<QString, Payroll> m_payrolls;
};

} // namespace zantiro::standin
