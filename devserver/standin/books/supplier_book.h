#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

// The suppliers of each company as the supplier routes answer them (JSON records with their "id"),
// their balances and the withholding tax types. The demo company starts with thirty suppliers in
// the shapes the server has been seen to send: the company name as "raisonSociale" or "name", the
// phone as "phoneNumber" or "telephone", the withholding type flat or nested, "active" present or
// not.
class SupplierBook {
public:
    SupplierBook();

    QList<QJsonObject> suppliers(const QString& tenant) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;
    // Gives the record the next free id and returns it as stored.
    QJsonObject create(const QString& tenant, QJsonObject record);
    // The stored record with the id kept; none when there is no such supplier.
    std::optional<QJsonObject> update(const QString& tenant, qint64 id, QJsonObject record);

    // Whether another supplier than `exceptId` already has this code (compared trimmed, any case).
    bool codeTaken(const QString& tenant, const QString& code, qint64 exceptId = 0) const;
    // "FRS-" and the number after the highest one in use, on three digits at least.
    QString nextCode(const QString& tenant) const;

    // The balance a supplier starts the run with (the supplier payments move it); zeros for one
    // that has bought nothing.
    QJsonObject balance(const QString& tenant, qint64 supplierId) const;
    // The balance a supplier added to the demo starts the run with.
    void setOpeningBalance(
        const QString& tenant, qint64 supplierId, double purchases, double paid, int openOrders);

    QList<QJsonObject> withholdingTaxTypes() const { return m_types; }
    std::optional<QJsonObject> withholdingTaxType(qint64 id) const;
    // Gives the type the next free id and returns it as stored.
    QJsonObject addWithholdingTaxType(QJsonObject type);
    // The stored type with its id kept; none when there is no such type.
    std::optional<QJsonObject> updateWithholdingTaxType(qint64 id, QJsonObject type);
    bool removeWithholdingTaxType(qint64 id);

    // The company name whichever key carries it.
    static QString nameOf(const QJsonObject& record);

private:
    QHash<QString, QList<QJsonObject>> m_suppliers;
    QHash<QString, QHash<qint64, QJsonObject>> m_balances;
    QList<QJsonObject> m_types;
};

} // namespace zantiro::standin
