#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// A product a supplier offers on the portal. Absent optional values are left out of the JSON.
struct B2BProductRecord {
    QString productId;
    QString reference;
    QString name;
    QString description;
    QString categoryName;
    QString unit = QStringLiteral("U");
    double priceHt = 0;
    double priceTtc = 0;
    std::optional<double> promotionPriceTtc;
    bool hasPromotion = false;
    QString stockStatus; // empty: not sent
    std::optional<double> availableQuantity;
    std::optional<double> minOrderQty;
    std::optional<double> packageQty;
    bool hasImage = false;

    // imageBase: where the images are served, ending with "/".
    QJsonObject toJson(const QString& imageBase) const;
};

struct B2BOrderLineRecord {
    QString productId;
    QString name;
    double quantity = 0;
    double unitPriceHt = 0;
    double discount = 0;
    double lineTotalTtc = 0;
};

struct B2BTimelineRecord {
    QString status;
    QString label;
    QDateTime at;
};

struct B2BOrderRecord {
    QString orderId;
    QString orderNumber;
    QString accountId;
    QString supplierTenantId;
    QString supplierName;
    QString status;
    QDateTime createdAt;
    QString requestedDeliveryDate;
    QDateTime deliveredAt;
    QString note;
    QList<B2BOrderLineRecord> lines;
    QList<B2BTimelineRecord> timeline;

    double totalHt() const;
    double totalTtc() const;
    QJsonObject summaryJson() const;
    QJsonObject detailJson() const;
};

// The suppliers' catalogues and the orders placed through the portal.
class B2BShopBook {
public:
    // 45 products of the dairy, a few of the mill, and the demo account's orders in every status;
    // once per run.
    void seedDemo(const QString& accountId);

    // In catalogue order; onlyAvailable keeps what is in stock or low, q matches name or reference.
    QList<B2BProductRecord> products(
        const QString& supplierTenantId, const QString& q, bool onlyAvailable, bool onlyPromotions) const;
    std::optional<B2BProductRecord> product(const QString& supplierTenantId, const QString& productId) const;

    // Newest first; an empty status keeps them all.
    QList<B2BOrderRecord> orders(
        const QString& accountId, const QString& supplierTenantId, const QString& status) const;
    std::optional<B2BOrderRecord> order(const QString& accountId, const QString& orderId) const;

    // The order already made with this key, if any.
    std::optional<B2BOrderRecord> orderForKey(const QString& accountId, const QString& key) const;
    B2BOrderRecord addOrder(B2BOrderRecord order, const QString& key);
    // False when the order is unknown or past the point of cancelling.
    bool cancel(const QString& accountId, const QString& orderId);

    QString supplierName(const QString& supplierTenantId) const;

private:
    QHash<QString, QList<B2BProductRecord>> m_products; // by supplier tenant id
    QList<B2BOrderRecord> m_orders; // oldest first
    QHash<QString, QString> m_keys; // account id + key → order id
    bool m_seeded = false;
    int m_nextOrder = 1;
};

} // namespace zantiro::standin
