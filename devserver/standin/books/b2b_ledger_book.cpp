/*
 * Holds a customer's invoices from its suppliers, with the promotions and the supplier directory,
 * and works out what is still owed. seedDemo() fills all three once, taking supplier names and
 * promoted products from the shop book, so the shop must have its data first. After that the
 * ledger is only read, and its queries return copies, apart from directory(). Balances are not
 * stored: they are summed from the invoices on each call through remaining(), so amounts and
 * status on the invoice decide the result.
 */
#include "standin/books/b2b_ledger_book.h"

#include "standin/books/b2b_shop_book.h"
#include "standin/books/book_helpers.h"

#include <QUuid>

#include <cmath>

namespace zantiro::standin {

namespace {

constexpr double kDairyCreditLimit = 15000;

// A random UUID rather than a counter, because invoiceById() gives the invoice to whoever presents
// the id, with no account check.
QString freshInvoiceId()
{
    return QStringLiteral("inv-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A product without a promotion price shows its normal price in both fields, so the promotion
// field is never null.
QJsonObject promotionProduct(const B2BProductRecord& product)
{
    return QJsonObject {
        { QStringLiteral("productId"), product.productId },
        { QStringLiteral("name"), product.name },
        { QStringLiteral("priceTtc"), product.priceTtc },
        { QStringLiteral("promotionPriceTtc"), product.promotionPriceTtc.value_or(product.priceTtc) },
    };
}

} // namespace

// Computed from the two stored parts on each call, so it cannot drift from them; set both before
// relying on it.
double B2BInvoiceRecord::totalTtc() const { return r3(totalHt + totalTva); }

// A cancelled invoice owes nothing whatever was paid, and an overpaid one stops at zero, so
// neither can lower the sums in currentBalance().
double B2BInvoiceRecord::remaining() const
{
    return status == QLatin1String("CANCELLED") ? 0 : r3(std::max(0.0, totalTtc() - paidAmount));
}

QJsonObject B2BInvoiceRecord::toJson() const
{
    return QJsonObject {
        { QStringLiteral("invoiceId"), invoiceId },
        { QStringLiteral("invoiceNumber"), invoiceNumber },
        { QStringLiteral("supplierTenantId"), supplierTenantId },
        { QStringLiteral("supplierName"), supplierName },
        { QStringLiteral("status"), status },
        { QStringLiteral("issuedAt"), issuedAt.toString(Qt::ISODate) },
        { QStringLiteral("dueDate"), dueDate ? QJsonValue(dueDate->toString(Qt::ISODate)) : QJsonValue() },
        { QStringLiteral("totalHt"), totalHt },
        { QStringLiteral("totalTva"), totalTva },
        { QStringLiteral("totalTtc"), totalTtc() },
        { QStringLiteral("paidAmount"), paidAmount },
        { QStringLiteral("remainingAmount"), remaining() },
        { QStringLiteral("currency"), QStringLiteral("TND") },
    };
}

QJsonObject B2BDirectoryRecord::toJson(const QString& imageBase) const
{
    return QJsonObject {
        { QStringLiteral("supplierTenantId"), supplierTenantId },
        { QStringLiteral("name"), name },
        { QStringLiteral("logoUrl"), logoFile.isEmpty() ? QJsonValue() : QJsonValue(imageBase + logoFile) },
    };
}

// The flag belongs to the book, not to the account: a second call does nothing, even with another
// accountId, and the invoices stay with the first account.
void B2BLedgerBook::seedDemo(const QString& accountId, const B2BShopBook& shop)
{
    if (m_seeded)
        return;
    m_seeded = true;
    // Read once, so that every date below is offset from the same day even if midnight passes
    // during the seeding.
    const QDate today = QDate::currentDate();
    static const QStringList statuses { QStringLiteral("UNPAID"), QStringLiteral("PARTIALLY_PAID"),
        QStringLiteral("PAID"), QStringLiteral("OVERDUE"), QStringLiteral("CANCELLED") };
    // Oldest first: the 25th is the newest.
    for (int i = 0; i < 25; ++i) {
        B2BInvoiceRecord invoice;
        invoice.invoiceId = freshInvoiceId();
        invoice.invoiceNumber = QStringLiteral("FAC-LCB-%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        invoice.accountId = accountId;
        invoice.supplierTenantId = kDairy;
        invoice.supplierName = shop.supplierName(kDairy);
        // The five statuses take turns over 25 invoices, which gives five of each.
        invoice.status = statuses[i % statuses.size()];
        // Three days apart: the first invoice is 75 days old and the last one 3 days old.
        // Appending them in this order is what lets invoices() return the newest first without
        // sorting.
        invoice.issuedAt = today.addDays(-3 * (25 - i));
        // Every seventh invoice was issued without a due date.
        if (i % 7 != 2)
            invoice.dueDate = invoice.status == QLatin1String("OVERDUE") ? today.addDays(-5 - i)
                                                                         : invoice.issuedAt.addDays(30);
        invoice.totalHt = r3(120 + 37.5 * i);
        invoice.totalTva = moneyTimes(invoice.totalHt, kVat);
        // Must follow both totals, since totalTtc() reads them. A paid invoice ends with nothing
        // remaining and a partly paid one with about half; the other statuses keep a paid amount
        // of zero.
        if (invoice.status == QLatin1String("PAID"))
            invoice.paidAmount = invoice.totalTtc();
        else if (invoice.status == QLatin1String("PARTIALLY_PAID"))
            invoice.paidAmount = r3(invoice.totalTtc() / 2);
        m_invoices.append(invoice);
    }
    for (int i = 0; i < 3; ++i) {
        B2BInvoiceRecord invoice;
        invoice.invoiceId = freshInvoiceId();
        invoice.invoiceNumber = QStringLiteral("MS-%1").arg(2026001 + i);
        invoice.accountId = accountId;
        invoice.supplierTenantId = kMill;
        invoice.supplierName = shop.supplierName(kMill);
        invoice.status = i == 0 ? QStringLiteral("PAID") : QStringLiteral("UNPAID");
        // Issued 20, 13 and 6 days ago and due 45 days later, so the two unpaid ones fall due 32
        // and 39 days from the seeding and give the mill a next due date.
        invoice.issuedAt = today.addDays(-20 + 7 * i);
        invoice.dueDate = invoice.issuedAt.addDays(45);
        invoice.totalHt = r3(900 + 150 * i);
        invoice.totalTva = moneyTimes(invoice.totalHt, kVat);
        if (invoice.status == QLatin1String("PAID"))
            invoice.paidAmount = invoice.totalTtc();
        m_invoices.append(invoice);
    }

    const QList<B2BProductRecord> offers = shop.products(kDairy, QString(), false, true);
    // Positions past the end of the dairy's offers are skipped, so a shorter product list leaves a
    // promotion with fewer products, or none, instead of reading out of range.
    auto productsAt = [&offers](std::initializer_list<int> indexes) {
        QJsonArray list;
        for (int index : indexes) {
            if (index < offers.size())
                list.append(promotionProduct(offers[index]));
        }
        return list;
    };
    const QString start = today.addDays(-7).toString(Qt::ISODate);
    const QString end = today.addDays(21).toString(Qt::ISODate);
    m_promotions.insert(kDairy,
        QJsonArray {
            QJsonObject { { QStringLiteral("title"), QStringLiteral("Semaine du frais") },
                { QStringLiteral("description"),
                    QStringLiteral("Remise de 10 % sur une sélection de laitages.") },
                { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), end },
                { QStringLiteral("products"), productsAt({ 0, 1 }) } },
            QJsonObject { { QStringLiteral("title"), QStringLiteral("Yaourts en fête") },
                { QStringLiteral("description"), QStringLiteral("Les packs de yaourts à prix doux.") },
                { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), end },
                { QStringLiteral("products"), productsAt({ 2, 3 }) } },
            // Only a start date: the period is not shown.
            QJsonObject { { QStringLiteral("title"), QStringLiteral("Offre de lancement") },
                { QStringLiteral("description"), QStringLiteral("Nouveau fromage à tartiner.") },
                { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), QJsonValue() },
                { QStringLiteral("products"), productsAt({ 4 }) } },
            QJsonObject { { QStringLiteral("title"), QStringLiteral("Déstockage crèmes") },
                { QStringLiteral("startDate"), start }, { QStringLiteral("endDate"), end },
                { QStringLiteral("products"), productsAt({ 5 }) } },
        });

    // Each row follows the field order of B2BDirectoryRecord: tenant id, name, logo file. Names of
    // the first two come from the shop, so they match those on the invoices.
    m_directory = {
        { kDairy, shop.supplierName(kDairy), QStringLiteral("logo-laiterie.png") },
        { kMill, shop.supplierName(kMill), QString() },
        { QStringLiteral("grossiste-sousse"), QStringLiteral("Grossiste du Sahel"), QString() },
        { QStringLiteral("conserverie-nabeul"), QStringLiteral("Conserverie de Nabeul"),
            QStringLiteral("logo-conserverie.png") },
        { QStringLiteral("huilerie-zaghouan"), QStringLiteral("Huilerie de Zaghouan"), QString() },
    };
}

QList<B2BInvoiceRecord> B2BLedgerBook::invoices(
    const QString& accountId, const QString& supplierTenantId, const QString& status) const
{
    QList<B2BInvoiceRecord> found;
    // The list is walked backwards and never sorted, so newest first holds only as long as a
    // supplier's invoices are appended in order of issue.
    for (auto it = m_invoices.crbegin(); it != m_invoices.crend(); ++it) {
        if (it->accountId == accountId && it->supplierTenantId == supplierTenantId
            && (status.isEmpty() || it->status == status))
            found.append(*it);
    }
    return found;
}

// Another account's invoice gives the same empty answer as an unknown id, so the caller cannot
// tell the two apart.
std::optional<B2BInvoiceRecord> B2BLedgerBook::invoice(
    const QString& accountId, const QString& invoiceId) const
{
    const std::optional<B2BInvoiceRecord> found = invoiceById(invoiceId);
    return found && found->accountId == accountId ? found : std::nullopt;
}

std::optional<B2BInvoiceRecord> B2BLedgerBook::invoiceById(const QString& invoiceId) const
{
    for (const B2BInvoiceRecord& invoice : m_invoices) {
        if (invoice.invoiceId == invoiceId)
            return invoice;
    }
    return std::nullopt;
}

// A supplier without promotions gets an empty array, as QHash::value() returns a default one for a
// missing key.
QJsonArray B2BLedgerBook::promotions(const QString& supplierTenantId) const
{
    return m_promotions.value(supplierTenantId);
}

std::optional<B2BDirectoryRecord> B2BLedgerBook::directoryEntry(const QString& supplierTenantId) const
{
    for (const B2BDirectoryRecord& entry : m_directory) {
        if (entry.supplierTenantId == supplierTenantId)
            return entry;
    }
    return std::nullopt;
}

// Takes in every status, because remaining() already brings paid and cancelled invoices to zero.
// Overdue amounts are therefore part of this figure, not an addition to it.
double B2BLedgerBook::currentBalance(const QString& accountId, const QString& supplierTenantId) const
{
    double total = 0;
    for (const B2BInvoiceRecord& invoice : invoices(accountId, supplierTenantId, QString()))
        total += invoice.remaining();
    return r3(total);
}

// The status alone decides, not the due date: an invoice marked OVERDUE counts even without a
// date, and an UNPAID one does not count however old it is.
double B2BLedgerBook::overdue(const QString& accountId, const QString& supplierTenantId) const
{
    double total = 0;
    for (const B2BInvoiceRecord& invoice : invoices(accountId, supplierTenantId, QStringLiteral("OVERDUE")))
        total += invoice.remaining();
    return r3(total);
}

QJsonObject B2BLedgerBook::balance(const QString& accountId, const QString& supplierTenantId) const
{
    const double current = currentBalance(accountId, supplierTenantId);
    std::optional<QDate> next;
    // Looks for the earliest date from today onwards among invoices with something left to pay.
    // Those without a due date or with one already past are passed over, and if none is left
    // nextDueDate is null.
    for (const B2BInvoiceRecord& invoice : invoices(accountId, supplierTenantId, QString())) {
        if (invoice.remaining() > 0 && invoice.dueDate && *invoice.dueDate >= QDate::currentDate()
            && (!next || *invoice.dueDate < *next))
            next = invoice.dueDate;
    }
    QJsonObject json {
        { QStringLiteral("currentBalance"), current },
        { QStringLiteral("overdueAmount"), overdue(accountId, supplierTenantId) },
        { QStringLiteral("nextDueDate"), next ? QJsonValue(next->toString(Qt::ISODate)) : QJsonValue() },
        { QStringLiteral("currency"), QStringLiteral("TND") },
    };
    // These three keys are absent, not null, for other suppliers. Available credit is the limit
    // less the balance and stops at zero: a balance of 4000 leaves 11000, one of 16000 leaves 0.
    if (supplierTenantId == kDairy) {
        json.insert(QStringLiteral("creditLimit"), kDairyCreditLimit);
        json.insert(QStringLiteral("availableCredit"), r3(std::max(0.0, kDairyCreditLimit - current)));
        json.insert(QStringLiteral("lastUpdatedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    }
    return json;
}

} // namespace zantiro::standin
