#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The purchase orders ("bons de commande") of each company as the "/api/orders" routes answer
// them: what the editor sends (date, supplier, lines) plus what the server owns (number, status,
// total, remaining quantities, the nested supplier and products). Discounts are percentages.
// Numbers run "BC-2025-0001" on.
class PurchaseOrderBook {
public:
    struct Readers {
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> supplier;
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> product;
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // Twenty-five orders in every status, from January 2025 on.
    void seedDemo(const QString& tenant);

    // The body's "orderDate" is a prefix of the order date ("2025-03" is March); newest first.
    QList<QJsonObject> search(const QString& tenant, const QJsonObject& filter) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    enum class Outcome { done, notFound, conflict };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject order; // done: as stored
        QString reason; // conflict: why, in French
    };

    // The body's refusal (no supplier or an unknown one, a line without product or quantity), or
    // none.
    QString refusalOf(const QString& tenant, const QJsonObject& body) const;
    // A new draft, numbered.
    QJsonObject create(const QString& tenant, const QJsonObject& body);
    // Only a draft changes.
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    // Only a draft is confirmed.
    Result confirm(const QString& tenant, qint64 id);

private:
    struct Company {
        QList<QJsonObject> orders;
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        int lastNumber = 0;
    };

    QJsonObject priced(
        const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const;
    QJsonObject* stored(const QString& tenant, qint64 id);

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
