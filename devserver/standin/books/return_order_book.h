#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The supplier returns ("bons de retour") of each company as the "/api/return-orders" routes
// answer them. A return is free (supplier, warehouse and lines sent) or built from a validated
// receipt order, never beyond what of each receipt line is still returnable. Rates are
// percentages. Validation numbers a return "RET-2025-0001" on; only a validated one is cancelled.
class ReturnOrderBook {
public:
    struct Readers {
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> supplier;
        std::function<QString(const QString& tenant, qint64 id)> warehouse; // empty: unknown
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> product;
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> receiptOrder;
        // The validated receipt orders, for the demo.
        std::function<QList<QJsonObject>(const QString& tenant)> validatedReceiptOrders;
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // Twenty-three returns: drafts without number, validated and cancelled ones, some from a
    // receipt order, some whose supplier name is only nested or missing.
    void seedDemo(const QString& tenant);

    // The body's "keyword" matches the number or the supplier name, any case; newest first.
    QList<QJsonObject> search(const QString& tenant, const QJsonObject& filter) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    enum class Outcome { done, notFound, conflict, refused };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject order;
        QString reason; // conflict or refused: why, in French
    };

    Result create(const QString& tenant, const QJsonObject& body);
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    Result validate(const QString& tenant, qint64 id);
    Result cancel(const QString& tenant, qint64 id, const std::optional<QString>& reason);
    // What of each line of a validated receipt order can still go back; none for an unknown one.
    std::optional<QList<QJsonObject>> returnables(const QString& tenant, qint64 receiptOrderId) const;
    // {"receiptOrderId", "lines": [{"receiptOrderLineId", "quantity", ...}], "returnReason"?}: the
    // supplier and warehouse come from the receipt order, whatever the body says.
    Result createFromReceipt(const QString& tenant, const QJsonObject& body);

private:
    struct Company {
        QList<QJsonObject> orders;
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        int lastNumber = 0;
    };

    // The body's refusal, or none.
    QString refusalOf(const QString& tenant, const QJsonObject& body) const;
    QJsonObject priced(
        const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const;
    QJsonObject* stored(const QString& tenant, qint64 id);
    // Returned so far of one receipt line by the returns that are not cancelled.
    double alreadyReturned(const QString& tenant, qint64 receiptLineId) const;

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
