#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace zantiro::standin {

// One cash session of a till device (a tenant's device UUID).
struct TillSession {
    qint64 id = 0;
    QString tenant;
    QString deviceUuid;
    qint64 storeId = 1;
    qint64 cashRegisterId = 1;
    qint64 openedByUserId = 0;
    double openingCashAmount = 0;
    QString notes;
    QDateTime openedAt;
    bool open = true;
    std::optional<qint64> closedByUserId;
    QMap<QString, double> countedByType;
};

// A server cart; its items are kept as the JSON the routes answer.
struct TillCart {
    qint64 id = 0;
    QString tenant;
    QString deviceUuid;
    qint64 cashRegisterId = 0;
    qint64 sessionId = 0;
    qint64 cashierUserId = 0;
    std::optional<qint64> clientId;
    QDateTime createdAt;
    QList<QJsonObject> items;
    std::optional<qint64> saleId; // once validated
};

// A sale made at the till, with the register and session it belongs to.
struct TillSale {
    qint64 id = 0;
    QString tenant;
    QString documentNumber;
    qint64 cartId = 0;
    qint64 cashRegisterId = 0;
    qint64 sessionId = 0;
    qint64 cashierUserId = 0;
    std::optional<qint64> clientId;
    QString type; // "SALE" or "RETURN"
    std::optional<qint64> originalSaleId;
    double globalDiscountAmount = 0;
    double totalAmount = 0; // signed: a return is negative
    QJsonArray payments;
    QList<QJsonObject> items;
    QDateTime createdAt;
    QString idempotencyKey;
};

// The till's records of the stand-in: cash sessions per device, carts with their items, and the
// sales validated from them. A session opens on the register its device is paired with (the
// cash-register book), register 1 of store 1 for a device never paired.
class TillBook {
public:
    static constexpr qint64 kDefaultStoreId = 1;
    static constexpr qint64 kDefaultCashRegisterId = 1;

    // The device's open session, on whichever register.
    TillSession* openSession(const QString& tenant, const QString& deviceUuid);
    // The device's open session on that register: a device paired anew works on its new
    // register, whose session is not the one it left open on the old one.
    TillSession* openSession(const QString& tenant, const QString& deviceUuid, qint64 cashRegisterId);
    TillSession& startSession(const QString& tenant, const QString& deviceUuid, qint64 userId,
        double openingCash, const QString& notes, const QDateTime& now);
    TillSession* session(qint64 id);

    TillCart& createCart(const QString& tenant, const QString& deviceUuid, qint64 cashRegisterId,
        qint64 sessionId, qint64 cashierUserId, std::optional<qint64> clientId, const QDateTime& now);
    TillCart* cart(const QString& tenant, qint64 id);
    // The carts of one session, validated or not, oldest first.
    QList<TillCart> sessionCarts(const QString& tenant, qint64 sessionId) const;
    TillCart* cartOfItem(const QString& tenant, qint64 itemId);

    // The stored item, with the id it was given.
    QJsonObject addItem(TillCart& cart, QJsonObject item);
    // Nothing when no cart of the tenant holds the item.
    std::optional<QJsonObject> replaceItem(
        const QString& tenant, qint64 itemId, qint64 cartId, QJsonObject item);
    bool deleteItem(const QString& tenant, qint64 itemId);

    // The sale validated under this key by the tenant, if any.
    TillSale* saleByKey(const QString& tenant, const QString& idempotencyKey);
    // The sale as validated, with the id and number the sales book gave it.
    TillSale& addSale(TillSale sale);
    QList<TillSale> sales(const QString& tenant) const;
    QList<TillSale> sessionSales(const QString& tenant, qint64 sessionId) const;

private:
    QList<TillSession> m_sessions;
    QList<TillCart> m_carts;
    QList<TillSale> m_sales;
    // Session 1 of register 1 is the demo's past, closed one: the sales book holds its tickets.
    qint64 m_nextSession = 2;
    qint64 m_nextCart = 1;
    qint64 m_nextItem = 1;
};

} // namespace zantiro::standin
