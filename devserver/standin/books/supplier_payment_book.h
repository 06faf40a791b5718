#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The supplier payments ("règlements fournisseurs") of each company as "/api/supplier-payments"
// answers them: lines with ids, allocations tied to their line, the amount allocated and what
// is left. Created as drafts; validating one pays its receipt orders, cancelling it takes that
// back (the demo's validated payments are history the receipt orders already count). Numbers run
// "RGF-2025-0001" on.
class SupplierPaymentBook {
public:
    struct Readers {
        std::function<std::optional<QString>(const QString& tenant, qint64 supplierId)> supplierName;
        // The supplier's validated receipt orders, oldest first.
        std::function<QList<QJsonObject>(const QString& tenant, qint64 supplierId)> validatedOrders;
        // Adds to what a receipt order has paid (negative: takes back); the refusal, or empty.
        std::function<QString(const QString& tenant, qint64 receiptOrderId, double amount)> pay;
        // The balance the supplier had before this run's payments.
        std::function<QJsonObject(const QString& tenant, qint64 supplierId)> openingBalance;
        // Why a site's service expense refuses this allocation, or empty.
        std::function<QString(const QString& tenant, qint64 expenseId, qint64 supplierId, double amount)>
            expenseRefusal;
        // Told of each payment created, validated or cancelled, for the service expenses it covers.
        std::function<void(const QString& tenant, const QJsonObject& payment)> expenseChanged;
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // Forty-five payments of three suppliers over three months, in every status; one allocates
    // 100.0004 of 100. The drafts fit what their receipt orders still owe.
    void seedDemo(const QString& tenant);

    // The search body's criteria: status, dateFrom and dateTo (on the payment date), keyword (code
    // or supplier name, any case), excludeCanceled. By payment date, then by id.
    QList<QJsonObject> search(const QString& tenant, const QJsonObject& filter, bool ascending) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    // Why the server would refuse this creation body, or empty.
    QString refusalOf(const QString& tenant, const QJsonObject& body) const;
    // A new draft, numbered, dated now.
    QJsonObject create(const QString& tenant, const QJsonObject& body);

    enum class Outcome { done, notFound, conflict };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject payment;
        QString reason;
    };
    Result validate(const QString& tenant, qint64 id);
    Result cancel(const QString& tenant, qint64 id);

    // Validated receipt orders with something left to pay, oldest first.
    QJsonArray openReceiptOrders(const QString& tenant, qint64 supplierId) const;
    // The opening balance moved by the payments validated (and cancelled) since.
    QJsonObject balance(const QString& tenant, qint64 supplierId) const;

private:
    struct Moves {
        double paid = 0;
        double allocated = 0;
    };
    struct Company {
        QList<QJsonObject> payments;
        QHash<qint64, Moves> moves; // by supplier
        QSet<qint64> paidIn; // payments validated in this run, their receipt orders paid
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        qint64 nextAllocationId = 1;
        int lastNumber = 0;
    };

    QJsonObject stored(Company& company, const QString& tenant, const QJsonObject& body, const QString& date);
    // Pays (sign 1) or takes back (sign -1) every receipt-order allocation; all or nothing.
    QString applyAllocations(const QString& tenant, const QJsonObject& payment, int sign);
    QJsonObject* findStored(const QString& tenant, qint64 id);

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
