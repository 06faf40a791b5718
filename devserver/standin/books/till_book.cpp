/*
 * Holds the till's sessions, carts and sales of all companies in three lists, searched from the
 * start on each call. Lookups that return a pointer, and the methods that add a record, give
 * access to the stored element, so callers change it in place; the methods returning lists hand
 * out copies. A session is started first, carts and sales then refer to it by id, and cart items
 * are JSON records inside their cart.
 */
#include "standin/books/till_book.h"

#include "standin/books/records.h"

namespace zantiro::standin {

TillSession* TillBook::openSession(const QString& tenant, const QString& deviceUuid)
{
    for (TillSession& s : m_sessions) {
        if (s.open && s.tenant == tenant && s.deviceUuid == deviceUuid)
            return &s;
    }
    return nullptr;
}

// Narrower than the overload above: the open session must also be on this cash register.
TillSession* TillBook::openSession(const QString& tenant, const QString& deviceUuid, qint64 cashRegisterId)
{
    for (TillSession& s : m_sessions) {
        if (s.open && s.tenant == tenant && s.deviceUuid == deviceUuid && s.cashRegisterId == cashRegisterId)
            return &s;
    }
    return nullptr;
}

// Does not look for a session already open on the device; openSession answers that. The reference
// leads into the list, so look the session up again after another start, as appending may move the
// elements.
TillSession& TillBook::startSession(const QString& tenant, const QString& deviceUuid, qint64 userId,
    double openingCash, const QString& notes, const QDateTime& now)
{
    TillSession s;
    s.id = m_nextSession++;
    s.tenant = tenant;
    s.deviceUuid = deviceUuid;
    s.storeId = kDefaultStoreId;
    s.cashRegisterId = kDefaultCashRegisterId;
    s.openedByUserId = userId;
    s.openingCashAmount = openingCash;
    s.notes = notes;
    s.openedAt = now;
    m_sessions.append(s);
    return m_sessions.last();
}

// The id alone is enough, because one counter numbers the sessions of every company.
TillSession* TillBook::session(qint64 id)
{
    for (TillSession& s : m_sessions) {
        if (s.id == id)
            return &s;
    }
    return nullptr;
}

TillCart& TillBook::createCart(const QString& tenant, const QString& deviceUuid, qint64 cashRegisterId,
    qint64 sessionId, qint64 cashierUserId, std::optional<qint64> clientId, const QDateTime& now)
{
    TillCart c;
    c.id = m_nextCart++;
    c.tenant = tenant;
    c.deviceUuid = deviceUuid;
    c.cashRegisterId = cashRegisterId;
    c.sessionId = sessionId;
    c.cashierUserId = cashierUserId;
    c.clientId = clientId;
    c.createdAt = now;
    m_carts.append(c);
    return m_carts.last();
}

QList<TillCart> TillBook::sessionCarts(const QString& tenant, qint64 sessionId) const
{
    QList<TillCart> found;
    for (const TillCart& c : m_carts) {
        if (c.tenant == tenant && c.sessionId == sessionId)
            found.append(c);
    }
    return found;
}

TillCart* TillBook::cart(const QString& tenant, qint64 id)
{
    for (TillCart& c : m_carts) {
        if (c.id == id && c.tenant == tenant)
            return &c;
    }
    return nullptr;
}

TillCart* TillBook::cartOfItem(const QString& tenant, qint64 itemId)
{
    for (TillCart& c : m_carts) {
        if (c.tenant != tenant)
            continue;
        // The const view keeps a mere search from detaching the item list.
        if (recordWithId(std::as_const(c.items), itemId))
            return &c;
    }
    return nullptr;
}

// Overwrites any id the item came with. The cart has to be the stored one, since an item added to
// a copy is lost with it.
QJsonObject TillBook::addItem(TillCart& cart, QJsonObject item)
{
    item.insert(QStringLiteral("id"), m_nextItem++);
    cart.items.append(item);
    return item;
}

// Looks only in the named cart, so an item that sits in another cart is not replaced.
std::optional<QJsonObject> TillBook::replaceItem(
    const QString& tenant, qint64 itemId, qint64 cartId, QJsonObject item)
{
    TillCart* c = cart(tenant, cartId);
    if (!c)
        return std::nullopt;
    return replaceRecord(c->items, itemId, std::move(item));
}

// Needs no cart id: the company's carts are tried in turn until one gives the item up.
bool TillBook::deleteItem(const QString& tenant, qint64 itemId)
{
    for (TillCart& c : m_carts) {
        if (c.tenant != tenant)
            continue;
        if (removeRecord(c.items, itemId))
            return true;
    }
    return false;
}

TillSale* TillBook::saleByKey(const QString& tenant, const QString& idempotencyKey)
{
    // Without this, an empty key would match the first sale stored without one.
    if (idempotencyKey.isEmpty())
        return nullptr;
    for (TillSale& s : m_sales) {
        if (s.tenant == tenant && s.idempotencyKey == idempotencyKey)
            return &s;
    }
    return nullptr;
}

// Stores the sale as given, without comparing keys; a repeated request is recognised only by
// asking saleByKey beforehand.
TillSale& TillBook::addSale(TillSale sale)
{
    m_sales.append(sale);
    return m_sales.last();
}

QList<TillSale> TillBook::sales(const QString& tenant) const
{
    QList<TillSale> out;
    for (const TillSale& s : m_sales) {
        if (s.tenant == tenant)
            out.append(s);
    }
    return out;
}

QList<TillSale> TillBook::sessionSales(const QString& tenant, qint64 sessionId) const
{
    QList<TillSale> out;
    for (const TillSale& s : m_sales) {
        if (s.tenant == tenant && s.sessionId == sessionId)
            out.append(s);
    }
    return out;
}

} // namespace zantiro::standin
