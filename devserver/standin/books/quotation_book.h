#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zantiro::standin {

// What a quotation line takes from the catalogue.
struct QuotationProduct {
    QString code;
    QString name;
    QString unit;
    double sellingPriceHt = 0;
    double tva = 0; // a fraction: 0.19
    double fodec = 0;
    bool needsManufacturing = false;
};

// The quotations of each company as the "/api/sales/quotations" routes answer them: JSON records
// with what the server owns (number, date, status, names, totals, deposit amount, flags) besides
// what the editor sends. Line rates are fractions, as they travel; each line carries its code,
// name and totals. Only drafts change.
class QuotationBook {
public:
    using ProductReader = std::function<std::optional<QuotationProduct>(const QString& tenant, qint64 id)>;
    // A name, empty when unknown.
    using NameReader = std::function<QString(const QString& tenant, qint64 id)>;

    struct Readers {
        ProductReader product;
        NameReader client;
        NameReader warehouse;
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // Thirty-one quotations of every status for the company, numbered DV-2026-0001 on; the newest
    // is a draft that needs manufacturing.
    void seedDemo(const QString& tenant);

    // Newest first.
    QList<QJsonObject> quotations(const QString& tenant) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    enum class Outcome { done, notFound, refused };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject quotation; // done: as stored
        QString reason; // refused: why, in French
    };
    // A new draft from the editor's body, numbered and dated `today`.
    QJsonObject create(const QString& tenant, const QJsonObject& body, QDate today);
    // A draft's content replaced; its number, date and status stay.
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    Result remove(const QString& tenant, qint64 id);

    // One step along the chain, taken only from one of `from`; refused from any other status.
    Result step(const QString& tenant, qint64 id, const QStringList& from, const QString& to);
    // Reject and cancel: until the quotation is closed, prepared or delivered.
    static bool canClose(const QJsonObject& quotation);

    struct Prepared {
        Outcome outcome = Outcome::notFound;
        QJsonArray orders; // done: one draft order per line to make
        QString reason;
    };
    // An accepted quotation that needs manufacturing and has a warehouse, once.
    Prepared prepareManufacturing(const QString& tenant, qint64 id);
    // Why no delivery note may be made from it now; none when one may.
    std::optional<QString> deliveryNoteRefusal(const QString& tenant, qint64 id) const;
    // The delivery note made from it, once.
    Result markDelivered(const QString& tenant, qint64 id, qint64 saleId, const QJsonValue& number);

private:
    struct Company {
        QList<QJsonObject> quotations; // by id
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        int lastNumber = 0;
        qint64 nextOrderId = 1;
    };

    QJsonObject priced(const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body);
    QJsonObject* stored(const QString& tenant, qint64 id);

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
