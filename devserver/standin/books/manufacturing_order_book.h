#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

struct Catalogue;
struct StandinBom;
struct StandinProduct;

// The manufacturing orders of each company, as the "/api/manufacturing/orders" routes answer
// them: JSON records with what the server owns (number, status, names, dates, lines and every
// cost) besides what the sheet sends. An order is made from its product's active bill: one line
// per component, planned for the quantity asked, valued at the component's standard cost (its
// purchase price when it has none). The demo company starts with 25 orders over the five
// statuses, two of them prepared for quotation 17 and one not numbered yet.
class ManufacturingOrderBook {
public:
    struct Sources {
        std::function<Catalogue&(const QString& tenant)> catalogue;
        std::function<QList<StandinBom>&(const QString& tenant)> boms;
        std::function<QString(const QString& tenant, qint64 id)> warehouseName;
    };
    void setSources(Sources sources) { m_sources = std::move(sources); }

    // Newest first.
    QList<QJsonObject> orders(const QString& tenant);
    std::optional<QJsonObject> find(const QString& tenant, qint64 id);

    enum class Outcome { done, notFound, refused, invalid };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject order; // done: as stored
        QString reason; // refused or invalid: why, in French
    };
    // A new draft from the sheet's body, from its product's active bill.
    Result createFromBom(const QString& tenant, const QJsonObject& body);
    // A draft's product, warehouse, quantity, costs and note; its lines follow the product's
    // active bill when the product changes, else the quantity.
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    // "release", "start", "complete" or "cancel", each only from its statuses.
    Result step(const QString& tenant, qint64 id, const QString& action);
    // The drafts a quotation's preparation made, numbered and valued here, as stored.
    QJsonArray adopt(const QString& tenant, const QJsonArray& prepared);

private:
    struct Company {
        QList<QJsonObject> orders; // by id
        bool seeded = false;
    };
    Company& company(const QString& tenant);
    QJsonObject* stored(const QString& tenant, qint64 id);
    const StandinBom* activeBill(const QString& tenant, qint64 productId);
    // The product, warehouse and quantity a creation or an update carries, or why they are refused.
    struct Header {
        const StandinProduct* product = nullptr;
        qint64 warehouseId = 0;
        QString warehouse;
        double quantity = 0;
        QString refusal;
    };
    Header header(const QString& tenant, const QJsonObject& body);
    // Lines and costs from this bill (none: no lines) for the record's quantity and costs.
    void value(const QString& tenant, QJsonObject& order, const StandinBom* bill);
    QJsonObject numbered(QJsonObject order);
    void seedDemo(const QString& tenant, Company& company);

    QHash<QString, Company> m_companies;
    Sources m_sources;
    qint64 m_lastId = 0;
    qint64 m_lastLineId = 0;
};

} // namespace zantiro::standin
