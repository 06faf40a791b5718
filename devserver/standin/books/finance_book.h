#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The finance of each company: partners, their contributions and withdrawals, the profit
// distributions, the cash movements with the expenses and counts that made some of them. The
// totals are worked out from those records at each request, so an expense or an adjusting count
// shows in the dashboard at once. The demo company starts with three partners, their
// contributions, a distribution (the first partner's share of it paid out), 30 movements and a
// count short of the system's cash; other companies start empty.
class FinanceBook {
public:
    QList<QJsonObject> partners(const QString& tenant);
    QList<QJsonObject> contributions(const QString& tenant);
    QList<QJsonObject> distributions(const QString& tenant);
    QList<QJsonObject> movements(const QString& tenant);
    QList<QJsonObject> expenses(const QString& tenant);
    QList<QJsonObject> counts(const QString& tenant);
    // The partner fund movements of that type, newest first.
    QList<QJsonObject> fundMovements(const QString& tenant, const QString& movementType);
    std::optional<QJsonObject> availableProfit(const QString& tenant, qint64 partnerId);
    QJsonObject dashboard(const QString& tenant);

    // An expense and the movement paying it.
    QJsonObject addExpense(const QString& tenant, const QString& type, double amount, const QString& account,
        const QJsonValue& note);
    // A count of an account against its balance; with applyAdjustment a movement closes the gap.
    QJsonObject addCount(const QString& tenant, const QString& account, double counted,
        const QJsonValue& note, bool applyAdjustment);

    QJsonObject addPartner(const QString& tenant, const QString& fullName, const QJsonValue& phone,
        const QJsonValue& email, double share, const QJsonValue& notes);
    bool hasPartner(const QString& tenant, qint64 partnerId);
    // A contribution and the money it brought into the account.
    QJsonObject addContribution(const QString& tenant, qint64 partnerId, double amount, const QString& type,
        const QString& account, const QJsonValue& note);
    // A validated distribution, split among the partners by their shares.
    QJsonObject addDistribution(const QString& tenant, double amount, const QJsonValue& note);
    // Distributed profit left in the company: a contribution, no money moved.
    QJsonObject reinvest(const QString& tenant, qint64 partnerId, double amount, const QJsonValue& note);
    // Distributed profit paid out: a withdrawal and the money leaving the account.
    QJsonObject pay(const QString& tenant, qint64 partnerId, double amount, const QString& account,
        const QJsonValue& note);

    // The balance of one account ("CASHBOX"...), from its movements.
    double balanceOf(const QString& tenant, const QString& account);

private:
    struct Ledger {
        QList<QJsonObject> partners;
        QList<QJsonObject> contributions;
        QList<QJsonObject> distributions;
        QList<QJsonObject> fundMovements;
        QList<QJsonObject> movements;
        QList<QJsonObject> expenses;
        QList<QJsonObject> counts;
        qint64 nextId = 1000;
    };
    Ledger& of(const QString& tenant);
    static void seedDemo(Ledger& ledger);
    QJsonObject fundMovement(Ledger& ledger, qint64 partnerId, const QString& type, double amount,
        const QJsonValue& note, const QString& referenceType, const QJsonValue& referenceId);
    static QJsonObject movement(qint64 id, const QString& type, const QString& account, double amount,
        const QDateTime& when, const QJsonValue& note, const QString& referenceType,
        const QJsonValue& referenceId);

    QHash<QString, Ledger> m_ledgers;
};

} // namespace zantiro::standin
