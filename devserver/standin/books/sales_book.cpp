/*
 * Keeps each company's sales documents in memory and takes them from draft to validated or
 * cancelled. A record enters through store(), which fills in missing keys, gives an id, counts the
 * lines and appends the result; setPaid() and number() then complete a copy, which the caller
 * writes back over the stored one. Answers go through view(), which looks up the client and the
 * related returns afresh, so neither is kept in the stored document. Order matters: the id comes
 * before the line count, the total before the payment, the sale date before the number.
 */
#include "standin/books/sales_book.h"

#include "common/money/sale_line_math.h"
#include "standin/books/book_helpers.h"
#include "standin/books/records.h"
#include "standin/demo_data.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace zantiro::standin {

namespace {

// Local time to the second, without milliseconds or offset; number() reads the year back from this
// form with Qt::ISODate.
QString wireTime(const QDateTime& time) { return time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")); }

// The line's totals as the server counts them; rates travel as fractions. A till's line was counted
// from its price with taxes: what it charged is kept and split.
QJsonObject countedLine(QJsonObject line, qint64 saleId, qint64 lineId, bool fromTill)
{
    // A missing or non-numeric key reads as 0, so a line sent without a discount is counted at its
    // full price.
    const auto number = [&line](const char* name) { return line.value(QLatin1StringView(name)).toDouble(); };
    // A till line starts from its totalTtc: without FODEC, 11.9 at a rate of 0.19 splits into 10
    // before tax and 1.9 of VAT. Other lines start from quantity and unit price, and a totalTtc
    // sent with them is replaced: 2 at 4.2 make 8.4 before tax and 9.996 with 19 % VAT.
    const SaleLineTotals totals = fromTill
        ? saleLineTotalsOfTtc(
            Money::of(number("totalTtc")), Decimal::of(number("tvaRate")), Decimal::of(number("fodecRate")))
        : saleLineTotals(Decimal::of(number("quantity")), Decimal::of(number("unitPriceHt")),
            Decimal::of(number("discountRate")), Money::of(number("discountAmount")),
            Decimal::of(number("tvaRate")), Decimal::of(number("fodecRate")));
    const double ht = totals.ht.toDouble();
    const double tva = totals.tva.toDouble();
    const double fodec = totals.fodec.toDouble();
    // The ids given here replace those sent with the line, so a line copied from another document
    // belongs to its new one.
    line.insert(QStringLiteral("id"), lineId);
    line.insert(QStringLiteral("saleId"), saleId);
    line.insert(QStringLiteral("totalHt"), ht);
    line.insert(QStringLiteral("totalTva"), tva);
    line.insert(QStringLiteral("totalFodec"), fodec);
    line.insert(QStringLiteral("totalTtc"), totals.ttc.toDouble());
    return line;
}

// Lines numbered and counted, and the total with the stamp when one is applied.
void countLines(QJsonObject& document, bool fromTill = false)
{
    // The document must already have its id, since the line ids derive from it: the lines of sale
    // 7 become 701, 702 and so on. They are given again at each count, by position in the list.
    const qint64 saleId = document.value(QLatin1StringView("id")).toInteger();
    QJsonArray lines;
    double total = 0;
    qint64 lineId = saleId * 100;
    for (const QJsonValue& value : document.value(QLatin1StringView("saleDetails")).toArray()) {
        const QJsonObject line = countedLine(value.toObject(), saleId, ++lineId, fromTill);
        total += line.value(QLatin1StringView("totalTtc")).toDouble();
        lines.append(line);
    }
    // The stamp amount counts only under its flag: lines of 11.9 with a stamp of 1 make 12.9 when
    // stampApplied is true, and 11.9 when it is false or null.
    if (document.value(QLatin1StringView("stampApplied")).toBool())
        total += document.value(QLatin1StringView("stampAmount")).toDouble();
    document.insert(QStringLiteral("saleDetails"), lines);
    document.insert(QStringLiteral("totalAmount"), r3(total));
}

// Reads totalAmount, so it must run after countLines(). The paid amount is capped at the total,
// which keeps the remainder from going below zero: 150 paid on 100 is stored as 100 with 0
// remaining, 40 as PARTIAL_PAID with 60 remaining. A total of zero gives PAID even when nothing
// was paid, because the first test is paid >= total.
void setPaid(QJsonObject& document, double paid)
{
    const double total = document.value(QLatin1StringView("totalAmount")).toDouble();
    paid = r3(std::min(paid, total));
    document.insert(QStringLiteral("paidAmount"), paid);
    document.insert(QStringLiteral("remainingAmount"), r3(total - paid));
    const char* status = paid >= total ? "PAID" : paid > 0 ? "PARTIAL_PAID" : "UNPAID";
    document.insert(QStringLiteral("paymentStatus"), QString::fromLatin1(status));
}

// The return test comes first because a return also has a documentType: one made from a ticket is
// a RECEIPT, yet must be numbered RT and not TK. A type not tested here falls back to TK.
QString numberPrefix(const QJsonObject& document)
{
    if (document.value(QLatin1StringView("type")).toString() == QLatin1StringView("RETURN"))
        return QStringLiteral("RT");
    const QString type = document.value(QLatin1StringView("documentType")).toString();
    if (type == QLatin1StringView("INVOICE"))
        return QStringLiteral("FA");
    if (type == QLatin1StringView("DELIVERY_NOTE"))
        return QStringLiteral("BL");
    return QStringLiteral("TK");
}

// Every key of a document, so that the answers always carry them.
QJsonObject blankDocument()
{
    QJsonObject d;
    // A null value keeps the key in the object, whereas inserting an undefined one would remove
    // it.
    for (const char* key : { "id", "code", "pointOfSale", "paidAmount", "remainingAmount", "renderedAmount",
             "documentNumber", "username", "paymentStatus", "docStatus", "canceled", "canceledAt",
             "cancelReason", "originalSaleId", "shoppingCart", "payments", "client", "clientId", "warehouse",
             "warehouseId", "quotationId", "quotationNumber", "manufacturingOrderId",
             "manufacturingOrderNumber", "sourceSaleId", "sourceSaleNumber", "stampApplied", "stampAmount",
             "cashRegisterId", "cashRegisterSessionId" })
        d.insert(QLatin1StringView(key), QJsonValue());
    d.insert(QStringLiteral("active"), true);
    d.insert(QStringLiteral("type"), QStringLiteral("SALE"));
    d.insert(QStringLiteral("documentType"), QStringLiteral("RECEIPT"));
    d.insert(QStringLiteral("totalAmount"), 0);
    d.insert(QStringLiteral("saleDetails"), QJsonArray());
    return d;
}

// The record over the blank document; what the server owns is set afterwards by the caller.
QJsonObject merged(const QJsonObject& record)
{
    // A null in the record replaces a default too, so an explicit null "type" does not fall back
    // to SALE. The last two keys are dropped because view() works them out for each answer; a
    // stored copy would go stale.
    QJsonObject d = blankDocument();
    for (auto it = record.begin(); it != record.end(); ++it)
        d.insert(it.key(), it.value());
    d.remove(QStringLiteral("relatedReturns"));
    d.remove(QStringLiteral("client"));
    return d;
}

// The short form nested under a sale's relatedReturns. Its own relatedReturns stays empty, which
// stops the nesting at one level, and the lines and payments are left out.
QJsonObject summaryOf(const QJsonObject& document)
{
    QJsonObject summary = document;
    summary.insert(QStringLiteral("saleDetails"), QJsonArray());
    summary.insert(QStringLiteral("relatedReturns"), QJsonArray());
    summary.insert(QStringLiteral("payments"), QJsonValue());
    return summary;
}

// Compares ids, not sale dates: a document entered later comes first even when it is dated
// earlier.
bool isNewestFirst(const QJsonObject& a, const QJsonObject& b) { return idOf(a) > idOf(b); }

// The demo catalogue the documents' lines are made of.
struct DemoProduct {
    // The id is one more than the row's index here, and demo lines refer to the index: product 6
    // in a SaleDemoLine is the paper with id 7.
    qint64 id;
    const char* name;
    double priceHt;
    // Both taxes are fractions, as on the wire: 0.19 is 19 %.
    double tva;
    double fodec;
};

// Keep ten rows, or change the "% 10" in longInvoice() and clientFileDocuments() with them. The
// order matters too, because the demo documents pick products by position.
constexpr DemoProduct kDemoProducts[] = {
    { 1, "Café moulu 250 g", 4.2, 0.19, 0 },
    { 2, "Thé vert 100 g", 2.5, 0.19, 0 },
    { 3, "Huile d'olive 1 L", 12.8, 0.07, 0 },
    { 4, "Sucre 1 kg", 1.4, 0, 0 },
    { 5, "Lait demi-écrémé 1 L", 1.35, 0, 0 },
    { 6, "Câble HDMI 2 m", 15, 0.19, 0.01 },
    { 7, "Ramette papier A4", 11.5, 0.19, 0 },
    { 8, "Clé USB 32 Go", 22, 0.19, 0.01 },
    { 9, "Savon liquide 500 ml", 3.9, 0.19, 0 },
    { 10, "Eau minérale 1,5 L", 0.75, 0.07, 0 },
};

struct SaleDemoLine {
    int product; // index in kDemoProducts
    double quantity;
    double discountRate = 0;
};

enum class DemoState { draft, validated, canceled };

struct DemoDocument {
    const char* documentType;
    DemoState state;
    // From 0 for unpaid to 1 for paid in full; the seeding multiplies the total by it. Drafts
    // ignore it and start at 0.
    double paidShare; // of the total, for validated documents
    qint64 clientId; // 0: none
    qint64 warehouseId;
    int daysAgo;
    QList<SaleDemoLine> lines;
};

// There are two demo warehouses: id 1 is the central one, and another id gets the name and code of
// the shop while keeping the id it was given.
QJsonObject demoWarehouse(qint64 id)
{
    const bool central = id == 1;
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("code"), central ? QStringLiteral("DEP-001") : QStringLiteral("MAG-002") },
        { QStringLiteral("name"),
            central ? QStringLiteral("Dépôt central Tunis") : QStringLiteral("Magasin La Marsa") },
        { QStringLiteral("active"), true },
        { QStringLiteral("central"), central },
    };
}

// Gives the lines as a client would send them, without ids or totals; countLines() adds those when
// the document is stored.
QJsonArray demoLines(const QList<SaleDemoLine>& lines)
{
    QJsonArray out;
    for (const SaleDemoLine& line : lines) {
        // The index is not checked, so it must lie between 0 and 9.
        const DemoProduct& p = kDemoProducts[line.product];
        out.append(QJsonObject {
            { QStringLiteral("productId"), p.id },
            { QStringLiteral("productName"), QString::fromUtf8(p.name) },
            { QStringLiteral("quantity"), line.quantity },
            { QStringLiteral("numberPiece"), QJsonValue() },
            { QStringLiteral("unitPriceHt"), p.priceHt },
            { QStringLiteral("tvaRate"), p.tva },
            { QStringLiteral("fodecRate"), p.fodec },
            { QStringLiteral("discountRate"), line.discountRate },
            { QStringLiteral("discountAmount"), 0 },
        });
    }
    return out;
}

// About thirty documents of the three kinds: drafts, validated (paid, partly paid, unpaid) and
// cancelled. Tickets come from the till's first register, in its first (closed) session. Those of
// the client file's demo customer are left unpaid: the payments of their debts pay them.
QList<DemoDocument> demoDocuments()
{
    using S = DemoState;
    // The first row must stay a validated ticket with products 0 and 3, since seedDemo() builds
    // its two returns on the first stored document. Rows run from the oldest to the newest, so ids
    // and dates rise together. A row added in the middle shifts the ids and numbers of those after
    // it.
    return {
        { "RECEIPT", S::validated, 1, 1, 1, 30, { { 0, 2 }, { 3, 1 } } },
        { "RECEIPT", S::validated, 1, 2, 1, 29, { { 2, 1 }, { 9, 6 } } },
        { "INVOICE", S::validated, 0, 11, 1, 28, { { 5, 10 }, { 6, 20, 0.05 } } },
        { "DELIVERY_NOTE", S::validated, 0, 11, 1, 27, { { 7, 5 }, { 5, 4 } } },
        { "INVOICE", S::validated, 0, 11, 1, 26, { { 6, 40 }, { 7, 10 } } },
        { "RECEIPT", S::validated, 1, 1, 2, 25, { { 1, 3 }, { 4, 6 } } },
        { "RECEIPT", S::canceled, 0, 11, 1, 24, { { 0, 1 } } },
        { "INVOICE", S::validated, 0, 11, 1, 23, { { 2, 24 }, { 3, 10 } } },
        { "DELIVERY_NOTE", S::validated, 0, 11, 2, 22, { { 6, 15 } } },
        { "INVOICE", S::draft, 0, 35, 1, 21, { { 5, 3 }, { 7, 2 } } },
        { "RECEIPT", S::validated, 0, 11, 1, 20, { { 8, 2 }, { 9, 12 } } },
        { "INVOICE", S::canceled, 0, 11, 1, 19, { { 2, 6 } } },
        { "DELIVERY_NOTE", S::draft, 0, 40, 2, 18, { { 3, 50 }, { 4, 30 } } },
        { "INVOICE", S::validated, 0, 11, 1, 17, { { 7, 3 }, { 5, 2 } } },
        { "RECEIPT", S::validated, 0, 11, 2, 16, { { 0, 1 }, { 1, 1 }, { 8, 1 } } },
        { "DELIVERY_NOTE", S::validated, 0, 11, 1, 15, { { 2, 12 }, { 9, 48 } } },
        { "INVOICE", S::validated, 0, 11, 1, 14, { { 0, 20 }, { 1, 20 } } },
        { "RECEIPT", S::draft, 0, 0, 1, 13, { { 4, 2 } } },
        { "INVOICE", S::validated, 0, 11, 2, 12, { { 6, 8 }, { 7, 4, 0.1 } } },
        { "DELIVERY_NOTE", S::canceled, 0, 12, 1, 11, { { 5, 1 } } },
        { "RECEIPT", S::validated, 1, 1, 1, 10, { { 9, 24 } } },
        { "INVOICE", S::draft, 0, 14, 1, 9, { { 2, 2 } } },
        { "DELIVERY_NOTE", S::validated, 0, 11, 2, 8, { { 3, 25 }, { 2, 5 } } },
        { "INVOICE", S::validated, 0, 11, 1, 7, { { 5, 2 } } },
        { "RECEIPT", S::validated, 1, 18, 1, 6, { { 0, 3 }, { 2, 1 } } },
        { "INVOICE", S::validated, 0, 11, 1, 5, { { 8, 30 }, { 9, 60 } } },
        { "DELIVERY_NOTE", S::draft, 0, 50, 2, 4, { { 0, 10 } } },
        { "RECEIPT", S::canceled, 0, 1, 1, 3, { { 1, 2 } } },
    };
}

// A paid invoice of two hundred lines, long enough for several printed pages.
DemoDocument longInvoice()
{
    QList<SaleDemoLine> lines;
    // Cycles through the ten products with quantities from 1 to 7, and takes 5 % off every fifth
    // line. For i = 15 that gives product index 5, quantity 2 (15 % 7 is 1) and the discount; for
    // i = 12, index 2, quantity 6 and none.
    for (int i = 0; i < 200; ++i)
        lines.append({ i % 10, double(1 + i % 7), i % 5 == 0 ? 0.05 : 0 });
    return { "INVOICE", DemoState::validated, 1, 5, 1, 2, lines };
}

// The client file's demo customer's other purchases, bought on credit, after the long invoice.
QList<DemoDocument> clientFileDocuments()
{
    using S = DemoState;
    QList<DemoDocument> out;
    // Alternates invoices and delivery notes, six days apart. The first is an invoice 60 days old
    // with 2 of product index 0 and 1 of index 3; the last, for i = 8, is an invoice 12 days old
    // with 10 of index 8 and 1 of index 1.
    for (int i = 0; i < 9; ++i)
        out.append({ i % 2 ? "DELIVERY_NOTE" : "INVOICE", S::validated, 0, demo::clientFileCustomer, 1,
            60 - i * 6, { { i % 10, double(2 + i) }, { (i + 3) % 10, 1 } } });
    return out;
}

} // namespace

SalesBook::SalesBook() = default;

// Creates the company on first use, so an unknown tenant starts with an empty book instead of
// failing. The demo company is inserted before it is seeded, so the seeding fills the stored entry
// and runs once.
SalesBook::Company& SalesBook::company(const QString& tenant)
{
    auto it = m_companies.find(tenant);
    if (it == m_companies.end()) {
        it = m_companies.insert(tenant, Company {});
        if (tenant == demo::companyCode)
            seedDemo(*it);
    }
    return *it;
}

// The pointer gives direct access to the stored document, or is null for an unknown id. Don't hold
// it across store(), which appends to the list and may move its elements: fetch it again, as
// addDraft() does.
QJsonObject* SalesBook::stored(const QString& tenant, qint64 id)
{
    return recordWithId(company(tenant).documents, id);
}

// Works on a copy, so the added keys do not reach the stored document. The client is null when the
// document has no client id, no reader is set or the reader finds none.
QJsonObject SalesBook::view(const QString& tenant, const QJsonObject& document)
{
    QJsonObject out = document;
    const QJsonValue clientId = document.value(QLatin1StringView("clientId"));
    std::optional<QJsonObject> client;
    if (clientId.isDouble() && m_clientReader)
        client = m_clientReader(tenant, clientId.toInteger());
    out.insert(QStringLiteral("client"), client ? QJsonValue(*client) : QJsonValue());
    QJsonArray returns;
    // A document without an original reads as -1 here and so matches no sale. Cancelled returns
    // are listed as well.
    for (const QJsonObject& other : company(tenant).documents) {
        if (other.value(QLatin1StringView("originalSaleId")).toInteger(-1) == idOf(document))
            returns.append(summaryOf(other));
    }
    out.insert(QStringLiteral("relatedReturns"), returns);
    return out;
}

QList<QJsonObject> SalesBook::documents(const QString& tenant)
{
    QList<QJsonObject> out;
    for (const QJsonObject& document : company(tenant).documents)
        out.append(view(tenant, document));
    std::sort(out.begin(), out.end(), isNewestFirst);
    return out;
}

std::optional<QJsonObject> SalesBook::find(const QString& tenant, qint64 id)
{
    const QJsonObject* document = stored(tenant, id);
    if (!document)
        return std::nullopt;
    return view(tenant, *document);
}

// Both ids must match, because a null register or session reads as -1. The status is not looked
// at: the session's drafts, returns and cancelled tickets are included.
QList<QJsonObject> SalesBook::sessionSales(const QString& tenant, qint64 cashRegisterId, qint64 sessionId)
{
    QList<QJsonObject> out;
    for (const QJsonObject& document : documents(tenant)) {
        if (document.value(QLatin1StringView("cashRegisterId")).toInteger(-1) == cashRegisterId
            && document.value(QLatin1StringView("cashRegisterSessionId")).toInteger(-1) == sessionId)
            out.append(document);
    }
    return out;
}

// Returns a copy of the document it appended. Whatever the caller changes afterwards, such as
// payment or number, must be written back or it is lost. An id in the record is ignored in favour
// of the company's next one.
QJsonObject SalesBook::store(Company& company, QJsonObject record, Priced priced)
{
    QJsonObject document = merged(record);
    document.insert(QStringLiteral("id"), company.nextId++);
    // A null date means now; issueInvoice() relies on this to date the invoice on the day it is
    // issued.
    if (!document.value(QLatin1StringView("saleDate")).isString())
        document.insert(QStringLiteral("saleDate"), wireTime(QDateTime::currentDateTime()));
    countLines(document, priced == Priced::ttc);
    company.documents.append(document);
    return document;
}

// Needs a readable saleDate, as the year comes from it and not from today: a sale of December 2024
// validated in January is numbered 2024.
void SalesBook::number(Company& company, QJsonObject& document)
{
    const QString prefix = numberPrefix(document);
    const int year
        = QDateTime::fromString(document.value(QLatin1StringView("saleDate")).toString(), Qt::ISODate)
              .date()
              .year();
    // There is one counter for each prefix, and it runs on across years: after FA-2024-0007 comes
    // FA-2025-0008. Four digits is a minimum width, so 10000 is written in full.
    const int next = ++company.lastNumber[prefix];
    document.insert(QStringLiteral("documentNumber"),
        QStringLiteral("%1-%2-%3").arg(prefix).arg(year).arg(next, 4, 10, QLatin1Char('0')));
}

// Status, number and payment are forced here: a record that claims to be validated, numbered or
// paid is still stored as an unpaid draft without a number.
QJsonObject SalesBook::addDraft(const QString& tenant, QJsonObject record)
{
    Company& c = company(tenant);
    record.insert(QStringLiteral("docStatus"), QStringLiteral("DRAFT"));
    record.insert(QStringLiteral("documentNumber"), QJsonValue());
    QJsonObject document = store(c, record);
    setPaid(document, 0);
    *stored(tenant, idOf(document)) = document;
    return view(tenant, document);
}

// Stores a sale that is validated from the start, without passing through a draft. Unlike
// validate(), it does not call the validation listener.
QJsonObject SalesBook::addValidatedSale(const QString& tenant, QJsonObject record, Priced priced)
{
    Company& c = company(tenant);
    record.insert(QStringLiteral("docStatus"), QStringLiteral("VALIDATED"));
    QJsonObject document = store(c, record, priced);
    // Without a numeric paidAmount the sale counts as paid in full. On a total of 11.9, a null
    // gives PAID, an explicit 0 gives UNPAID, and 5 gives PARTIAL_PAID with 6.9 remaining.
    const QJsonValue paid = record.value(QLatin1StringView("paidAmount"));
    setPaid(document,
        paid.isDouble() ? paid.toDouble() : document.value(QLatin1StringView("totalAmount")).toDouble());
    // Must come before the ticket code below, which copies the number.
    number(c, document);
    // A till ticket is known by its ticket number, as the server codes it.
    if (document.value(QLatin1StringView("cashRegisterSessionId")).isDouble()
        && document.value(QLatin1StringView("code")).toString().isEmpty())
        document.insert(QStringLiteral("code"), document.value(QLatin1StringView("documentNumber")));
    *stored(tenant, idOf(document)) = document;
    return view(tenant, document);
}

// Replaces the draft and does not patch it: a key absent from the record goes back to its blank
// value, except for those carried over below.
SalesBook::Result SalesBook::updateDraft(const QString& tenant, qint64 id, QJsonObject record)
{
    QJsonObject* document = stored(tenant, id);
    if (!document)
        return {};
    if (document->value(QLatin1StringView("docStatus")).toString() != QLatin1StringView("DRAFT"))
        return { Outcome::refused, {}, QStringLiteral("Seul un brouillon peut être modifié.") };
    QJsonObject updated = merged(record);
    // These stay as stored whatever the record says, so an edit can't validate a draft, give it a
    // number or move it to another till session.
    for (const char* owned :
        { "id", "documentNumber", "docStatus", "cashRegisterId", "cashRegisterSessionId" })
        updated.insert(QLatin1StringView(owned), document->value(QLatin1StringView(owned)));
    // The one optional key that keeps its old value when absent: a draft edited days later stays
    // on its first date.
    if (!updated.value(QLatin1StringView("saleDate")).isString())
        updated.insert(QStringLiteral("saleDate"), document->value(QLatin1StringView("saleDate")));
    countLines(updated);
    setPaid(updated, 0);
    *document = updated;
    return { Outcome::done, view(tenant, updated), {} };
}

// The checks come before number(), so a refused validation uses up no number and leaves no gap in
// the sequence.
SalesBook::Result SalesBook::validate(const QString& tenant, qint64 id)
{
    QJsonObject* document = stored(tenant, id);
    if (!document)
        return {};
    if (document->value(QLatin1StringView("docStatus")).toString() != QLatin1StringView("DRAFT"))
        return { Outcome::refused, {}, QStringLiteral("Seul un brouillon peut être validé.") };
    if (document->value(QLatin1StringView("saleDetails")).toArray().isEmpty())
        return { Outcome::refused, {}, QStringLiteral("Le document ne contient aucune ligne.") };
    document->insert(QStringLiteral("docStatus"), QStringLiteral("VALIDATED"));
    number(company(tenant), *document);
    // The whole total is owed at this point; recordDebtPayment() brings the payments in later.
    setPaid(*document, 0);
    // The listener and the answer share this copy, since a listener that changes the book could
    // move the stored document.
    const QJsonObject validated = *document;
    if (m_validationListener)
        m_validationListener(tenant, validated);
    return { Outcome::done, view(tenant, validated), {} };
}

// Accepts drafts as well as validated documents, and refuses a second cancellation. Number, lines
// and amounts stay on record: paidAmount keeps its value while paymentStatus becomes CANCELED.
SalesBook::Result SalesBook::cancel(const QString& tenant, qint64 id, const QString& reason)
{
    QJsonObject* document = stored(tenant, id);
    if (!document)
        return {};
    if (document->value(QLatin1StringView("canceled")).toBool())
        return { Outcome::refused, {}, QStringLiteral("Ce document est déjà annulé.") };
    document->insert(QStringLiteral("canceled"), true);
    document->insert(QStringLiteral("canceledAt"), wireTime(QDateTime::currentDateTime()));
    document->insert(QStringLiteral("cancelReason"), reason.isEmpty() ? QJsonValue() : QJsonValue(reason));
    document->insert(QStringLiteral("docStatus"), QStringLiteral("CANCELED"));
    document->insert(QStringLiteral("paymentStatus"), QStringLiteral("CANCELED"));
    const QJsonObject canceled = *document;
    if (m_cancellationListener)
        m_cancellationListener(tenant, canceled);
    return { Outcome::done, view(tenant, canceled), {} };
}

// Makes a new validated invoice from a delivery note and leaves the note as it is. The note is
// read through its pointer until the last step, because addValidatedSale() appends to the list and
// may move it.
SalesBook::Result SalesBook::issueInvoice(const QString& tenant, qint64 id)
{
    const QJsonObject* note = stored(tenant, id);
    if (!note)
        return {};
    if (note->value(QLatin1StringView("documentType")).toString() != QLatin1StringView("DELIVERY_NOTE")
        || note->value(QLatin1StringView("docStatus")).toString() != QLatin1StringView("VALIDATED"))
        return { Outcome::refused, {}, QStringLiteral("Seul un bon de livraison validé peut être facturé.") };
    // A cancelled invoice does not block the note, so it can be invoiced again after a
    // cancellation.
    for (const QJsonObject& other : company(tenant).documents) {
        if (other.value(QLatin1StringView("sourceSaleId")).toInteger(-1) == id
            && other.value(QLatin1StringView("documentType")).toString() == QLatin1StringView("INVOICE")
            && !other.value(QLatin1StringView("canceled")).toBool())
            return { Outcome::refused, {}, QStringLiteral("Ce bon de livraison est déjà facturé.") };
    }
    QJsonObject record = *note;
    // What belongs to the note alone is cleared. The null date makes store() use the current time,
    // and the null register and session keep the invoice out of the till's sales.
    for (const char* reset :
        { "id", "documentNumber", "saleDate", "code", "payments", "cashRegisterId", "cashRegisterSessionId" })
        record.insert(QLatin1StringView(reset), QJsonValue());
    record.insert(QStringLiteral("documentType"), QStringLiteral("INVOICE"));
    record.insert(QStringLiteral("sourceSaleId"), id);
    record.insert(QStringLiteral("sourceSaleNumber"), note->value(QLatin1StringView("documentNumber")));
    // Must be a number here: with a null, addValidatedSale() would take the invoice as paid in
    // full. An unpaid note gives an unpaid invoice.
    record.insert(QStringLiteral("paidAmount"), note->value(QLatin1StringView("paidAmount")));
    return { Outcome::done, addValidatedSale(tenant, record), {} };
}

// Cancels the validated document and opens a draft in its place, linked to it by sourceSaleId. The
// draft gets its own number once it is validated. A refusal leaves the original untouched.
SalesBook::Result SalesBook::correct(const QString& tenant, qint64 id, QJsonObject record)
{
    const QJsonObject* original = stored(tenant, id);
    if (!original)
        return {};
    if (original->value(QLatin1StringView("docStatus")).toString() != QLatin1StringView("VALIDATED"))
        return { Outcome::refused, {}, QStringLiteral("Seul un document validé peut être corrigé.") };
    // Copied out now, because the pointer may no longer hold once cancel() has run its listener.
    const QJsonValue originalNumber = original->value(QLatin1StringView("documentNumber"));
    cancel(tenant, id, QStringLiteral("Correction"));
    record.insert(QStringLiteral("sourceSaleId"), id);
    record.insert(QStringLiteral("sourceSaleNumber"), originalNumber);
    // The draft must not start out cancelled when the record carries these keys from the original.
    record.insert(QStringLiteral("canceled"), QJsonValue());
    record.insert(QStringLiteral("canceledAt"), QJsonValue());
    record.insert(QStringLiteral("cancelReason"), QJsonValue());
    return { Outcome::done, addDraft(tenant, record), {} };
}

void SalesBook::seedDemo(Company& company)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Writes straight into the company, without the public methods, so no listener hears of the
    // demo documents.
    const auto seedOne = [&](const DemoDocument& seed) {
        // The hour varies with the age so that the documents don't all share one time: 30 days ago
        // is moved back 2 more hours, as 30 % 7 is 2.
        QJsonObject record {
            { QStringLiteral("documentType"), QString::fromLatin1(seed.documentType) },
            { QStringLiteral("saleDate"),
                wireTime(now.addDays(-seed.daysAgo).addSecs(-3600 * (seed.daysAgo % 7))) },
            { QStringLiteral("saleDetails"), demoLines(seed.lines) },
            { QStringLiteral("warehouseId"), seed.warehouseId },
            { QStringLiteral("warehouse"), demoWarehouse(seed.warehouseId) },
            { QStringLiteral("username"), demo::adminUser.toString() },
            { QStringLiteral("clientId"), seed.clientId ? QJsonValue(seed.clientId) : QJsonValue() },
        };
        const bool ticket
            = record.value(QLatin1StringView("documentType")).toString() == QLatin1StringView("RECEIPT");
        if (ticket) {
            record.insert(QStringLiteral("cashRegisterId"), 1);
            record.insert(QStringLiteral("cashRegisterSessionId"), 1);
            record.insert(QStringLiteral("username"), demo::cashierUser.toString());
        }
        // Drafts leave before number(), so they take no number from the sequence.
        if (seed.state == DemoState::draft) {
            record.insert(QStringLiteral("docStatus"), QStringLiteral("DRAFT"));
            QJsonObject document = store(company, record);
            setPaid(document, 0);
            company.documents.last() = document;
            return;
        }
        // A cancelled document is seeded as a validated one first, so it has a number and amounts
        // like one cancelled through cancel().
        record.insert(QStringLiteral("docStatus"), QStringLiteral("VALIDATED"));
        QJsonObject document = store(company, record);
        setPaid(document, document.value(QLatin1StringView("totalAmount")).toDouble() * seed.paidShare);
        number(company, document);
        if (seed.state == DemoState::canceled) {
            document.insert(QStringLiteral("canceled"), true);
            // Half an hour after the same moment on that day; the sale is dated at or before that
            // moment, so the cancellation always follows it.
            document.insert(QStringLiteral("canceledAt"), wireTime(now.addDays(-seed.daysAgo).addSecs(1800)));
            document.insert(QStringLiteral("cancelReason"), QStringLiteral("Erreur de saisie"));
            document.insert(QStringLiteral("docStatus"), QStringLiteral("CANCELED"));
            document.insert(QStringLiteral("paymentStatus"), QStringLiteral("CANCELED"));
        }
        company.documents.last() = document;
    };
    for (const DemoDocument& seed : demoDocuments())
        seedOne(seed);

    // The first ticket came back twice: one bag of coffee, then the sugar.
    const QJsonObject sold = company.documents.first();
    // Indexes in kDemoProducts, within what the first ticket sold: 2 of index 0 and 1 of index 3.
    // One bag of coffee is never returned.
    const QList<QList<SaleDemoLine>> returned { { { 0, 1 } }, { { 3, 1 } } };
    for (int i = 0; i < returned.size(); ++i) {
        // The type RETURN gives the RT prefix, and originalSaleId makes view() list the return
        // under the ticket. The dates are 29 and 28 days ago, after the sale 30 days ago.
        QJsonObject record {
            { QStringLiteral("documentType"), QStringLiteral("RECEIPT") },
            { QStringLiteral("type"), QStringLiteral("RETURN") },
            { QStringLiteral("docStatus"), QStringLiteral("VALIDATED") },
            { QStringLiteral("originalSaleId"), idOf(sold) },
            { QStringLiteral("saleDate"), wireTime(now.addDays(-29 + i)) },
            { QStringLiteral("saleDetails"), demoLines(returned[i]) },
            { QStringLiteral("clientId"), sold.value(QLatin1StringView("clientId")) },
            { QStringLiteral("warehouseId"), sold.value(QLatin1StringView("warehouseId")) },
            { QStringLiteral("warehouse"), sold.value(QLatin1StringView("warehouse")) },
            { QStringLiteral("username"), demo::cashierUser.toString() },
            { QStringLiteral("cashRegisterId"), 1 },
            { QStringLiteral("cashRegisterSessionId"), 1 },
        };
        QJsonObject document = store(company, record);
        // A return counts as settled in full.
        setPaid(document, document.value(QLatin1StringView("totalAmount")).toDouble());
        number(company, document);
        company.documents.last() = document;
    }
    // Last, so the ids of the documents above stay as they were.
    seedOne(longInvoice());
    // These go back as far as 60 days but have higher ids than the documents above, so lists
    // sorted by id show them first.
    for (const DemoDocument& seed : clientFileDocuments())
        seedOne(seed);
    // The newest document was cancelled: the home page's latest tickets leave it out.
    seedOne({ "DELIVERY_NOTE", DemoState::canceled, 0, 12, 1, 1, { { 5, 1 } } });
}

// Falls back on the id when the code is null or empty: sale 12 reads VTE-00012.
QString saleCodeOf(const QJsonObject& document)
{
    const QString code = document.value(QLatin1StringView("code")).toString();
    return code.isEmpty() ? QStringLiteral("VTE-%1").arg(idOf(document), 5, 10, QLatin1Char('0')) : code;
}

// A payment for an unknown or cancelled sale is dropped without a word to the caller.
void SalesBook::recordDebtPayment(
    const QString& tenant, qint64 saleId, double amount, const QJsonObject& payment)
{
    QJsonObject* document = stored(tenant, saleId);
    if (!document || document->value(QLatin1StringView("canceled")).toBool())
        return;
    // The amount adds to what was paid before and is capped by setPaid(): 30 more on a total of
    // 100 with 80 paid gives 100 and PAID. The payment appended below keeps its own amount.
    setPaid(*document, document->value(QLatin1StringView("paidAmount")).toDouble() + amount);
    // A null "payments" reads as an empty array, so the first payment starts the list.
    QJsonArray payments = document->value(QLatin1StringView("payments")).toArray();
    payments.append(payment);
    document->insert(QStringLiteral("payments"), payments);
}

} // namespace zantiro::standin
