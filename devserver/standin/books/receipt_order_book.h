#pragma once

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The receipt orders ("bons d'entrée") of each company as the "/api/receipt-orders" routes answer
// them: what the editor sends plus what the server owns (number, status, payment follow-up, every
// total, the nested supplier and warehouse). Rates travel as fractions; totals are rounded to
// 3 decimals after every step. Numbers run "BE-2025-0001" on.
class ReceiptOrderBook {
public:
    struct Readers {
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> supplier;
        std::function<QString(const QString& tenant, qint64 id)> warehouse; // empty: unknown
        std::function<std::optional<QJsonObject>(const QString& tenant, qint64 id)> product;
        std::function<std::optional<QJsonObject>(qint64 id)> withholdingType; // code, label, rate
    };
    void setReaders(Readers readers) { m_readers = std::move(readers); }
    // About forty receipt orders in every status and payment status, some with withholding, one
    // from a purchase order, one with a historical payment waiting for regularisation.
    void seedDemo(const QString& tenant);

    // The search body's filters: keyword (number, invoice number or supplier name, any case),
    // status, supplierId, dateFrom and dateTo (on the order date), excludeCanceled. Newest first.
    QList<QJsonObject> search(const QString& tenant, const QJsonObject& filter) const;
    std::optional<QJsonObject> find(const QString& tenant, qint64 id) const;

    enum class Outcome { done, notFound, conflict, refused };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject order; // done: as stored
        QString reason; // conflict or refused: why, in French
    };

    // The body's refusal (no supplier, no warehouse, a line without article or quantity), or none.
    QString refusalOf(const QString& tenant, const QJsonObject& body) const;
    // A new draft from the body, numbered.
    QJsonObject create(const QString& tenant, const QJsonObject& body);
    // A draft's content replaced, its lines with it.
    Result update(const QString& tenant, qint64 id, const QJsonObject& body);
    Result validate(const QString& tenant, qint64 id);
    // A validated document replaced by a new validated one built from the body; the old one is
    // cancelled. Refused once paid.
    Result correct(const QString& tenant, qint64 id, const QJsonObject& body, const QString& user);
    // Refused once something is paid.
    Result cancel(
        const QString& tenant, qint64 id, const std::optional<QString>& reason, const QString& user);
    // [{"lineId", "newUnitCostHt"}] on a validated document: every line known, every cost above 0.
    Result correctPrices(const QString& tenant, qint64 id, const QJsonValue& lines);

    // A supplier payment's allocation added to what a validated order has paid (a negative amount
    // takes one back); refused past what remains due or below nothing paid.
    Result addPayment(const QString& tenant, qint64 id, double amount);

    // Historical regularisation: {"receiptOrderId", "numberBE", "eligible", ...}.
    std::optional<QJsonObject> eligibility(const QString& tenant, qint64 id) const;
    // The historical payment made a supplier payment; refused when there is none.
    Result regularize(const QString& tenant, qint64 id);

    // The draft an invoice capture proposes (no id, not stored).
    QJsonObject ocrDraft(const QString& tenant, qint64 supplierId, qint64 warehouseId) const;

    static constexpr double kStamp = 1.0;

private:
    struct Company {
        QList<QJsonObject> orders; // by id
        QHash<qint64, double> historicalPayments; // by receipt order: the amount paid outside
        qint64 nextId = 1;
        qint64 nextLineId = 1;
        qint64 nextPaymentId = 1;
        int lastNumber = 0;
    };

    // The body as stored: lines numbered with ids, names nested, every total counted.
    QJsonObject priced(
        const QString& tenant, Company& company, QJsonObject record, const QJsonObject& body) const;
    QJsonObject withPayment(QJsonObject order, double paid) const;
    QJsonObject* stored(const QString& tenant, qint64 id);
    QString nextNumber(Company& company) const;

    QHash<QString, Company> m_companies;
    Readers m_readers;
};

} // namespace zantiro::standin
