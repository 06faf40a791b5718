#pragma once

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// What an exit line takes from the catalogue.
struct ExitProduct {
    QJsonObject json; // the product as documents embed it
    QString name;
    double tva = 0; // fractions
    double fodec = 0;
    double onHand = 0;
};

// The stock exits of each company as the "/api/stock-exit-orders" routes answer them: JSON records
// with what the server owns (number, status, the warehouse and product objects, the costs with
// taxes and the line totals) besides what the editor sends. Only drafts change; posting one takes
// its goods out of stock.
class StockExitBook {
public:
    struct Readers {
        std::function<std::optional<ExitProduct>(const QString& tenant, qint64 id)> product;
        std::function<QString(const QString& tenant, qint64 id)> warehouse; // empty when unknown
        std::function<void(const QString& tenant, qint64 id, double quantity)> takeOut;
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // Twelve exits of the company, BS-2026-0001 on: drafts, validated and cancelled ones, one with
    // its status in lower case, one without status and one that lists a product twice.
    void seedDemo(const QString& tenant);

    // Newest first.
    QList<QJsonObject> exits(const QString& tenant) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    enum class Outcome { done, notFound, refused };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject exit; // done: as stored
        QString reason; // refused: why, in French
    };
    // Why the body may not be stored; none when it may.
    static std::optional<QString> refusal(const QJsonObject& body);
    // A new draft numbered in the year of `today`; a typed number is kept.
    QJsonObject create(const QString& tenant, const QJsonObject& body, QDate today);
    // A draft's content and lines replaced; its number stays unless one is typed.
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    // A draft with lines, each within the stock on hand, becomes validated.
    Result post(const QString& tenant, qint64 id);
    // Anything not cancelled yet.
    Result cancel(const QString& tenant, qint64 id);

private:
    struct Company {
        QList<QJsonObject> exits; // by id
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        int lastNumber = 0;
    };

    QJsonObject filled(const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body);
    QJsonObject* stored(const QString& tenant, qint64 id);

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
