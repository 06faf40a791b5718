#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// A customer's request to be linked to a supplier company, and the link once approved.
struct B2BLinkRecord {
    QString linkId;
    QString customerAccountId;
    QString customerEmail; // empty: not sent
    QString status = QStringLiteral("PENDING"); // PENDING, ACTIVE, SUSPENDED, REVOKED
    QJsonValue supplierCustomerRef;
    QJsonObject terms;

    QJsonObject toJson() const;
};

// An order a customer placed with the company through the portal, as the company sees it.
struct B2BIncomingOrderRecord {
    QString id;
    QString status; // as stored, in the case it was seeded with
    double totalAmount = 0;
    QJsonArray lines;
    std::optional<qint64> deliveryNoteSaleId;

    QJsonObject toJson() const;
};

// The company's side of the portal: enabling it as a supplier, its trade name, its customers' link
// requests and the orders they placed; and, as a customer, how its delivered portal orders map
// onto its own suppliers and products.
class B2BSupplierBook {
public:
    // The company's portal identity, made on first enable.
    QString enable(const QString& tenant);
    void setDisplayName(const QString& tenant, const QString& name);
    QString displayName(const QString& tenant) const;
    std::optional<QString> supplierTenantId(const QString& tenant) const;

    // Three requests (one without e-mail) and orders in every status, one of them in lower case.
    void seedDemo(const QString& supplierTenantId);

    QList<B2BLinkRecord> pendingLinks(const QString& supplierTenantId) const;
    // Null when the supplier has no such link.
    B2BLinkRecord* link(const QString& supplierTenantId, const QString& linkId);

    QList<B2BIncomingOrderRecord> orders(const QString& supplierTenantId) const;
    B2BIncomingOrderRecord* order(const QString& supplierTenantId, const QString& orderId);
    // Appends an order to a supplier's list (the suites' long lists).
    void addOrder(const QString& supplierTenantId, B2BIncomingOrderRecord order);

    // Purchase mapping of the customer side: the ERP supplier known for a portal order, and the
    // ERP product of a portal product of a supplier.
    std::optional<qint64> purchaseSupplier(const QString& tenant, const QString& orderId) const;
    void setPurchaseSupplier(const QString& tenant, const QString& orderId, qint64 supplierId);
    std::optional<qint64> productMapping(
        const QString& tenant, const QString& supplierTenantId, const QString& b2bProductId) const;
    void setProductMapping(const QString& tenant, const QString& supplierTenantId,
        const QString& b2bProductId, qint64 productId);
    // The receipt order already made from a portal order.
    std::optional<qint64> receiptOrderOf(const QString& tenant, const QString& orderId) const;
    void setReceiptOrder(const QString& tenant, const QString& orderId, qint64 receiptOrderId);

private:
    struct Supplier {
        QString displayName;
        QList<B2BLinkRecord> links;
        QList<B2BIncomingOrderRecord> orders;
    };

    QHash<QString, QString> m_identities; // tenant → supplier tenant id
    QHash<QString, Supplier> m_suppliers; // by supplier tenant id
    QHash<QString, qint64> m_purchaseSuppliers; // tenant + order id
    QHash<QString, qint64> m_productMappings; // tenant + supplier tenant id + portal product id
    QHash<QString, qint64> m_receiptOrders; // tenant + order id
    int m_nextLink = 1;
};

} // namespace zantiro::standin
