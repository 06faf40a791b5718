#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro::standin {

// The sales documents of each company (tickets, delivery notes, invoices; sales and returns), as
// the "/api/sales" routes answer them. Other routes add and read them: the till's validation adds a
// validated ticket, its history reads the sales of a cash session.
//
// A document is kept as its JSON record, with two keys of the server's own besides the client's:
// "cashRegisterId" and "cashRegisterSessionId". Reads give it with its customer record and the
// summaries of the returns made against it.
class SalesBook {
public:
    // The customer record of an id, or none; set by the sales routes over the customers' book.
    using ClientReader = std::function<std::optional<QJsonObject>(const QString& tenant, qint64 clientId)>;

    SalesBook();

    void setClientReader(ClientReader reader) { m_clientReader = std::move(reader); }
    // Told of each draft validated, numbered and unpaid, as stored.
    using ValidationListener = std::function<void(const QString& tenant, const QJsonObject& document)>;
    void setValidationListener(ValidationListener listener) { m_validationListener = std::move(listener); }
    // Told of each document cancelled, by a cancel or a correction, as stored.
    using CancellationListener = ValidationListener;
    void setCancellationListener(CancellationListener listener)
    {
        m_cancellationListener = std::move(listener);
    }

    // Newest first; the demo company starts with its demo documents.
    QList<QJsonObject> documents(const QString& tenant);
    std::optional<QJsonObject> find(const QString& tenant, qint64 id);
    // The sales of one cash session of one register, newest first.
    QList<QJsonObject> sessionSales(const QString& tenant, qint64 cashRegisterId, qint64 sessionId);

    // A draft from the editor's record: a new id, no number, lines and total as the server counts
    // them. Returns it as stored.
    QJsonObject addDraft(const QString& tenant, QJsonObject record);
    // A sale or return validated at once (the till's): numbered, paid as its "paidAmount" says (the
    // whole total when absent), dated now when it has no date. A till ticket without a code is
    // coded with its number. A till's lines come priced with taxes: each keeps the "totalTtc" it
    // charged, split into HT, VAT and FODEC by its rates.
    enum class Priced { ht, ttc };
    QJsonObject addValidatedSale(const QString& tenant, QJsonObject record, Priced priced = Priced::ht);
    enum class Outcome { done, notFound, refused };
    struct Result {
        Outcome outcome = Outcome::notFound;
        QJsonObject document; // done: the document changed or made
        QString reason; // refused: why, in French
    };
    // Replaces a draft's content; its number, state and till stay the server's.
    Result updateDraft(const QString& tenant, qint64 id, QJsonObject record);
    // A draft becomes validated and numbered.
    Result validate(const QString& tenant, qint64 id);
    Result cancel(const QString& tenant, qint64 id, const QString& reason = {});
    // A payment on the debt of a document: what it was paid and its payments follow. Nothing for
    // an unknown or cancelled document.
    void recordDebtPayment(const QString& tenant, qint64 saleId, double amount, const QJsonObject& payment);
    // A validated delivery note gets its invoice, once.
    Result issueInvoice(const QString& tenant, qint64 id);
    // A validated document is cancelled and replaced by a new draft made of the record.
    Result correct(const QString& tenant, qint64 id, QJsonObject record);

private:
    struct Company {
        QList<QJsonObject> documents; // by id
        qint64 nextId = 1;
        QHash<QString, int> lastNumber; // per number prefix
    };

    Company& company(const QString& tenant);
    QJsonObject* stored(const QString& tenant, qint64 id);
    QJsonObject view(const QString& tenant, const QJsonObject& document);
    QJsonObject store(Company& company, QJsonObject record, Priced priced = Priced::ht);
    void number(Company& company, QJsonObject& document);
    void seedDemo(Company& company);

    QHash<QString, Company> m_companies;
    ClientReader m_clientReader;
    ValidationListener m_validationListener;
    CancellationListener m_cancellationListener;
};

// The code a document is known by: its own, else one made of its id ("VTE-00012").
QString saleCodeOf(const QJsonObject& document);

} // namespace zantiro::standin
