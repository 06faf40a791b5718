#pragma once

#include "standin/answer.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

namespace zantiro::standin {

// One debt as the server keeps it; dates are texts as the server writes them (empty: none).
struct DebtRecord {
    qint64 id = 0;
    qint64 saleId = 0;
    QString saleCode;
    QString documentNumber;
    QString saleDate;
    qint64 customerId = 0;
    QString customerName;
    double totalAmount = 0;
    double paidAmount = 0;
    double remainingAmount = 0;
    QString status = QStringLiteral("OPEN"); // OPEN, PARTIAL, PAID, CANCELED
    QString dueDate;

    bool owing() const { return status == u"OPEN" || status == u"PARTIAL"; }
    QJsonObject toJson() const;
};

// One payment recorded against a debt.
struct DebtPaymentRecord {
    qint64 id = 0;
    qint64 debtId = 0;
    double amount = 0;
    QString paymentType; // the wire name sent
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;
    QString status = QStringLiteral("COMPLETED");
    QString createdAt;
    qint64 cashierUserId = 0;
    std::optional<qint64> cashRegisterId;
    std::optional<qint64> cashRegisterSessionId;

    QJsonObject toJson() const;
};

// What a payment request asks for, read from its body.
struct DebtPaymentInput {
    double amount = 0;
    QString paymentType;
    qint64 cashierUserId = 0;
    std::optional<qint64> cashRegisterId;
    std::optional<qint64> cashRegisterSessionId;
    std::optional<double> givenAmount;
    std::optional<double> renderedAmount;
};

struct DebtAllocation {
    qint64 debtId = 0;
    QString saleCode;
    double appliedAmount = 0;
};

// The account of a client payment spread oldest first.
struct ClientPaymentOutcome {
    qint64 customerId = 0;
    double requestedAmount = 0;
    double appliedTotal = 0;
    double leftover = 0;
    QList<DebtAllocation> allocations;

    QJsonObject toJson() const;
};

// Why a payment was not recorded: the status to answer and a French message.
struct DebtRefusal {
    int status = 400;
    QString message;
};

class ClientBook;

// The debts of every company and their payments.
// The demo company gets its demo debts from the debt routes; other features open debts for their
// credit sales.
class DebtBook {
public:
    // The customers of the demo company whose debts the demo holds: one with many debts, one whose
    // small debts a single payment spreads over, then the others.
    static constexpr qint64 kManyDebtsCustomer = 5;
    static constexpr qint64 kSmallDebtsCustomer = 14;
    // One who owes more debts than a page of 200 holds, for sales the demo does not keep.
    static constexpr qint64 kLongLedgerCustomer = 40;
    static constexpr int kLongLedgerDebts = 205;

    // The demo company's debts, owed by its customers in the client book; only the first call seeds.
    void seedDemo(const ClientBook& clients);

    // In the order they were opened.
    QList<DebtRecord> debts(const QString& tenant) const;
    std::optional<DebtRecord> debt(const QString& tenant, qint64 id) const;
    QList<DebtPaymentRecord> payments(const QString& tenant, qint64 debtId) const;

    // Opens a debt (for a sale left unpaid); an id of 0 gets the next free one. Gives the debt kept.
    DebtRecord openDebt(const QString& tenant, DebtRecord debt);
    // The debt of a validated invoice or delivery note left unpaid, for its customer; nothing for
    // another document, one without customer or one already paid.
    std::optional<DebtRecord> openSaleDebt(
        const QString& tenant, const QJsonObject& document, const QString& customerName);
    // The owing debts of a cancelled sale are cancelled: nothing is left to pay on them.
    void cancelSaleDebts(const QString& tenant, qint64 saleId);
    // What a customer still owes over its OPEN and PARTIAL debts.
    double outstanding(const QString& tenant, qint64 customerId) const;

    // Told of every payment recorded by pay and payClient, after its debt changed.
    using PaymentListener = std::function<void(
        const QString& tenant, const DebtRecord& debt, const DebtPaymentRecord& payment)>;
    void setPaymentListener(PaymentListener listener) { m_paymentListener = std::move(listener); }

    // Records one payment; the debt's paid, remaining and status follow.
    std::variant<DebtRecord, DebtRefusal> pay(
        const QString& tenant, qint64 debtId, const DebtPaymentInput& input);
    // Spreads the amount over the customer's owing debts, oldest sale first (undated last).
    std::variant<ClientPaymentOutcome, DebtRefusal> payClient(
        const QString& tenant, qint64 customerId, const DebtPaymentInput& input);

private:
    struct Company {
        QList<DebtRecord> debts;
        QList<DebtPaymentRecord> payments;
        qint64 nextDebtId = 1;
        qint64 nextPaymentId = 1;
    };

    DebtRecord* find(const QString& tenant, qint64 id);
    DebtPaymentRecord record(
        Company& company, const DebtRecord& debt, double amount, const DebtPaymentInput& input);

    void told(const QString& tenant, const DebtRecord& debt, const DebtPaymentRecord& payment) const;

    QHash<QString, Company> m_companies;
    bool m_demoSeeded = false;
    PaymentListener m_paymentListener;
};

} // namespace zantiro::standin
