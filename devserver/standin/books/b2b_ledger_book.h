#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro::standin {

class B2BShopBook;

// An invoice a supplier issued to a portal account.
struct B2BInvoiceRecord {
    QString invoiceId; // not guessable: its PDF is served without a token
    QString invoiceNumber;
    QString accountId;
    QString supplierTenantId;
    QString supplierName;
    QString status; // UNPAID, PARTIALLY_PAID, PAID, OVERDUE, CANCELLED
    QDate issuedAt;
    std::optional<QDate> dueDate;
    double totalHt = 0;
    double totalTva = 0;
    double paidAmount = 0;

    double totalTtc() const;
    double remaining() const;
    QJsonObject toJson() const;
};

// A supplier open to link requests.
struct B2BDirectoryRecord {
    QString supplierTenantId;
    QString name;
    QString logoFile; // empty: no logo

    // imageBase: where the images are served, ending with "/".
    QJsonObject toJson(const QString& imageBase) const;
};

// The portal customer's accounts with its suppliers: invoices, promotions, the directory of
// suppliers to ask for a link.
class B2BLedgerBook {
public:
    // The dairy's 25 invoices in every status and a few of the mill, four promotions of the
    // dairy (one with a single date), five suppliers in the directory; once per run.
    void seedDemo(const QString& accountId, const B2BShopBook& shop);

    // Newest first; an empty status keeps them all.
    QList<B2BInvoiceRecord> invoices(
        const QString& accountId, const QString& supplierTenantId, const QString& status) const;
    std::optional<B2BInvoiceRecord> invoice(const QString& accountId, const QString& invoiceId) const;
    // Whoever asks: the PDF's address is the only key.
    std::optional<B2BInvoiceRecord> invoiceById(const QString& invoiceId) const;

    QJsonArray promotions(const QString& supplierTenantId) const;
    const QList<B2BDirectoryRecord>& directory() const { return m_directory; }
    std::optional<B2BDirectoryRecord> directoryEntry(const QString& supplierTenantId) const;

    // The account's position with one supplier, from its invoices. The dairy gives a credit limit;
    // the mill neither a limit nor an update time.
    QJsonObject balance(const QString& accountId, const QString& supplierTenantId) const;
    double currentBalance(const QString& accountId, const QString& supplierTenantId) const;
    double overdue(const QString& accountId, const QString& supplierTenantId) const;

private:
    QList<B2BInvoiceRecord> m_invoices; // oldest first
    QHash<QString, QJsonArray> m_promotions; // by supplier tenant id
    QList<B2BDirectoryRecord> m_directory;
    bool m_seeded = false;
};

} // namespace zantiro::standin
