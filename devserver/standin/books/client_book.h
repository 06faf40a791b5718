#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The customers of each company, as the client routes answer them (JSON records with their "id"),
// in id order. Other routes read them by id: a sale's client, a debt's customer, a cart's client.
class ClientBook {
public:
    // What a customer owes on credit, in dinars.
    using OutstandingReader = std::function<double(const QString& tenant, qint64 clientId)>;

    // The demo company starts with its demo customers.
    ClientBook();

    QList<QJsonObject> clients(const QString& tenant) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;
    // Gives the record the next free id and returns it as stored.
    QJsonObject create(const QString& tenant, QJsonObject record);
    // The stored record with the id kept; none when there is no such customer.
    std::optional<QJsonObject> update(const QString& tenant, qint64 id, QJsonObject record);
    bool remove(const QString& tenant, qint64 id);

    // The outstanding credit of a customer. Until a debt book feeds it, the demo customers' seeded
    // amounts (0 for any other); the debts' routes replace the reader with one over their debts.
    double outstanding(const QString& tenant, qint64 clientId) const;
    void setOutstandingReader(OutstandingReader reader) { m_outstanding = std::move(reader); }
    // The seeded amounts, for a reader that starts from them.
    double seededOutstanding(const QString& tenant, qint64 clientId) const;

    // The name a customer's records carry: the company's, else first and last names.
    static QString nameOf(const QJsonObject& record);

    // The credit-status answer: limit, outstanding, what is left and the share in use.
    QJsonObject creditStatus(const QString& tenant, const QJsonObject& record) const;

private:
    QHash<QString, QList<QJsonObject>> m_clients;
    QHash<QString, QHash<qint64, double>> m_seededOutstanding;
    OutstandingReader m_outstanding;
};

// The name a customer's documents carry: the company's, else first and last names; empty when the
// record has none.
QString customerDisplayName(const QJsonObject& record);

} // namespace zantiro::standin
