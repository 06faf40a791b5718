#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The reminders of the cheques ("CHECK") and bills of exchange ("TRAITE") given to suppliers,
// per company, as "/api/supplier-payments/reminders" answers them. An instrument's own status is
// "PENDING", "CLEARED", "REJECTED" or "CANCELED"; its due status is worked out from the day at
// each answer: "COMPLETED", "CANCELLED" (two Ls), "REJECTED", then for a pending one "OVERDUE",
// "DUE_TODAY" or "UPCOMING".
class PaymentReminderBook {
public:
    struct DemoSupplier {
        qint64 id = 0;
        QString name;
    };
    // A receipt order some instruments pay.
    struct DemoReceiptOrder {
        qint64 id = 0;
        DemoSupplier supplier;
    };
    // About thirty instruments of these suppliers due around `today`: overdue, due today, within
    // the week and later, some cleared, rejected or cancelled, a few paying these receipt orders.
    void seedDemo(const QString& tenant, const QList<DemoSupplier>& suppliers,
        const QList<DemoReceiptOrder>& receiptOrders, QDate today);

    // Stores the record under the next free id ("dueDate" as "yyyy-MM-dd" or a date-time,
    // "status" "PENDING" when absent) and returns it as answered on `today`.
    QJsonObject add(const QString& tenant, QJsonObject record, QDate today);
    QList<QJsonObject> lines(const QString& tenant, QDate today) const;

    // The search body's filters: paymentType, status, dueToday, overdueOnly, finalized (false
    // keeps the pending ones only; true or absent keeps every line) and receiptOrderId. Earliest
    // due date first.
    QList<QJsonObject> search(const QString& tenant, const QJsonObject& filter, QDate today) const;
    // The counts and amounts of the pending instruments.
    QJsonObject summary(const QString& tenant, QDate today) const;

    enum class Outcome { done, notFound, finalized, invalid };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject line; // done: as answered
    };
    // The action ("cancel", "reschedule", "mark-rejected", "mark-cleared") on a pending line;
    // reschedule needs "newDueDate", mark-cleared "actualPaymentDate", mark-rejected keeps an
    // optional "reason".
    Result act(const QString& tenant, qint64 id, const QString& action, const QJsonObject& body, QDate today);

private:
    struct Company {
        QList<QJsonObject> lines;
        qint64 nextId = 1;
    };
    static QJsonObject answered(const QJsonObject& stored, QDate today);

    QHash<QString, Company> m_companies;
};

} // namespace zantiro::standin
