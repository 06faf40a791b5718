/*
 * Gives a B2B portal customer the dashboard, supplier directory, link requests, balances,
 * promotions and invoices. Three books share the work: the portal book knows accounts and their
 * supplier links, the shop book holds orders, and the ledger book holds directory entries, amounts
 * and invoices. Apart from the PDF route, a handler first resolves the account from the request
 * and answers unauthorized without one. Routes about one supplier's balance, promotions or
 * invoices then also require an active link to it. The demo data is seeded through a callback
 * given to the server at registration.
 */
#include "standin/books/b2b_ledger_book.h"
#include "standin/books/b2b_portal_book.h"
#include "standin/books/b2b_shop_book.h"
#include "standin/pdf/document_pdf_writer.h"
#include "standin/routes/b2b_route_helpers.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace zantiro::standin {

namespace {

const QString kImages = QStringLiteral("/dev/b2b/images/");

// Used when the account is known but has no active link to the supplier, which makes it a 403 and
// not an unauthorized answer.
Answer notLinked(const HttpRequest& request)
{
    return failure(request, 403, QStringLiteral("NOT_LINKED"),
        QStringLiteral("Vous n'êtes pas rattaché à ce fournisseur."));
}

// The link must be for this supplier and ACTIVE. A PENDING one, as attach creates, does not open
// the supplier's figures yet.
bool activeLink(const B2BAccountRecord& account, const QString& supplierTenantId)
{
    for (const B2BMembershipRecord& membership : account.memberships) {
        if (membership.supplierTenantId == supplierTenantId
            && membership.linkStatus == QLatin1String("ACTIVE"))
            return true;
    }
    return false;
}

QJsonObject invoicePage(const QList<B2BInvoiceRecord>& all, const HttpRequest& request)
{
    // A size below 1 is raised to 1, which also keeps the page count from dividing by zero.
    const int size = std::max(1, intQuery(request, QStringLiteral("size"), 20));
    const int page = intQuery(request, QStringLiteral("page"), 0);
    QJsonArray content;
    // Pages count from 0: with 45 invoices and size 20, page 1 holds indexes 20 to 39 and page 2
    // the last five. A page past the end gives empty content but still reports the totals.
    for (qsizetype i = qsizetype(page) * size; i < all.size() && i < qsizetype(page + 1) * size; ++i)
        content.append(all[i].toJson());
    // The page count rounds up, so 45 invoices of 20 a page give (45 + 19) / 20 = 3. An empty list
    // still reports one page.
    return QJsonObject {
        { QStringLiteral("content"), content },
        { QStringLiteral("page"), page },
        { QStringLiteral("size"), size },
        { QStringLiteral("totalElements"), int(all.size()) },
        { QStringLiteral("totalPages"), std::max(1, int((all.size() + size - 1) / size)) },
    };
}

QByteArray invoicePdf(const B2BInvoiceRecord& invoice)
{
    // The invoice record carries totals here, not its goods, so the PDF shows a single line of
    // quantity 1 for the whole amount.
    PrintedDocument document;
    document.kind = QStringLiteral("Facture");
    document.number = invoice.invoiceNumber;
    document.date = invoice.issuedAt.toString(QStringLiteral("dd/MM/yyyy"));
    document.clientName = invoice.supplierName;
    // The rate is worked back from the totals: 190 of tax on 1000 gives 0.19. A zero total before
    // tax gives rate 0 instead of a division by zero.
    const double rate = invoice.totalHt > 0 ? invoice.totalTva / invoice.totalHt : 0;
    document.lines.append({ QStringLiteral("Marchandises livrées"), 1, invoice.totalHt, rate, invoice.totalHt,
        invoice.totalTva, 0 });
    return writeDocumentPdf(document);
}

Answer dashboard(StandinServer& server, const HttpRequest& request)
{
    const B2BPortalBook& portal = server.book<B2BPortalBook>();
    const B2BShopBook& shop = server.book<B2BShopBook>();
    const B2BLedgerBook& ledger = server.book<B2BLedgerBook>();
    const std::optional<B2BAccountRecord> account = accountOf(portal, request);
    if (!account)
        return unauthorized(request);
    // Counts, sums and promotions cover active links only, so a pending supplier adds nothing to
    // the figures.
    int suppliers = 0;
    double balance = 0;
    double overdue = 0;
    QJsonArray promotions;
    for (const B2BMembershipRecord& membership : account->memberships) {
        if (membership.linkStatus != QLatin1String("ACTIVE"))
            continue;
        ++suppliers;
        balance += ledger.currentBalance(account->accountId, membership.supplierTenantId);
        overdue += ledger.overdue(account->accountId, membership.supplierTenantId);
        for (const QJsonValue& promotion : ledger.promotions(membership.supplierTenantId))
            promotions.append(promotion);
    }
    // The order list is not limited to active links: it is asked for by account alone, then cut to
    // the first eight in the order the shop book returns them.
    const QList<B2BOrderRecord> orders = shop.orders(account->accountId, QString(), QString());
    QJsonArray latest;
    for (qsizetype i = 0; i < orders.size() && i < 8; ++i)
        latest.append(orders[i].summaryJson());
    // Sums are rounded once at the end, to the three decimals of the dinar, so 12.34567 is sent as
    // 12.346. Rounding each supplier's amount first could shift the total.
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("suppliersCount"), suppliers },
            { QStringLiteral("pendingOrdersCount"),
                int(shop.orders(account->accountId, QString(), QStringLiteral("PENDING")).size()) },
            { QStringLiteral("currentBalanceTotal"), std::round(balance * 1000) / 1000 },
            { QStringLiteral("overdueAmountTotal"), std::round(overdue * 1000) / 1000 },
            { QStringLiteral("currency"), QStringLiteral("TND") },
            { QStringLiteral("latestOrders"), latest },
            { QStringLiteral("activePromotions"), promotions },
        });
}

// A link asked for: pending until the supplier answers.
Answer attach(StandinServer& server, const HttpRequest& request)
{
    B2BPortalBook& portal = server.book<B2BPortalBook>();
    const std::optional<B2BAccountRecord> account = accountOf(portal, request);
    if (!account)
        return unauthorized(request);
    // The supplier must be in the directory, and its name is copied from there into the new link,
    // so the client sends only the id.
    const std::optional<B2BDirectoryRecord> supplier
        = server.book<B2BLedgerBook>().directoryEntry(request.pathParams.value(QStringLiteral("supplier")));
    if (!supplier)
        return failure(request, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("Fournisseur introuvable."));
    // A false result is taken to mean that a link to this supplier is already there, so asking
    // twice gives a 409 and not a second request.
    if (!portal.addMembership(account->accountId,
            { supplier->supplierTenantId, supplier->name, QString(), QStringLiteral("PENDING") }))
        return failure(request, 409, QStringLiteral("ALREADY_LINKED"),
            QStringLiteral("Une demande existe déjà pour ce fournisseur."));
    return Answer::empty(201);
}

} // namespace

// The portal customer's home figures, the supplier directory and link requests, balances,
// invoices with their PDF, and promotions. The PDF goes without any token, as a browser asks for
// it; its address holds an id no one can guess.
void registerB2BAccountRoutes(StandinServer& server)
{
    B2BPortalBook& portal = server.book<B2BPortalBook>();
    B2BShopBook& shop = server.book<B2BShopBook>();
    B2BLedgerBook& ledger = server.book<B2BLedgerBook>();
    // The order inside matters: the account must exist before its id can be looked up, and the
    // ledger is seeded last because it is handed the shop already filled. If the demo account is
    // not found, the shop and the ledger get no demo data.
    server.seed([&] {
        portal.seedDemo(server.settings().demoPassword);
        if (const std::optional<B2BAccountRecord> demo
            = portal.findAccount(QString::fromLatin1(B2BPortalBook::kDemoEmail))) {
            shop.seedDemo(demo->accountId);
            ledger.seedDemo(demo->accountId, shop);
        }
    });
    const auto open = StandinServer::Access::Public; // the portal checks its own tokens

    server.route(
        "GET", kB2BPrefix + QStringLiteral("/dashboard"),
        [&server](const HttpRequest& request) { return dashboard(server, request); }, open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/directory"),
        [&server, &portal, &ledger](const HttpRequest& request) {
            // Being signed in to the portal is enough here. No link is required, since the
            // directory is where a customer finds suppliers to ask.
            if (!accountOf(portal, request))
                return unauthorized(request);
            // Entries get the full address of the image folder, worked out on each request, so
            // that they can build their picture links from it.
            const QString images = server.url(kImages).toString();
            QJsonArray list;
            for (const B2BDirectoryRecord& entry : ledger.directory())
                list.append(entry.toJson(images));
            return Answer::json(200, list);
        },
        open);
    server.route(
        "POST", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/attachment"),
        [&server](const HttpRequest& request) { return attach(server, request); }, open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/balance"),
        [&portal, &ledger](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
            // The supplier id comes straight from the path, so the link check has to come before
            // the ledger is asked. The promotions and invoices routes below follow the same steps.
            if (!activeLink(*account, supplier))
                return notLinked(request);
            return Answer::json(200, ledger.balance(account->accountId, supplier));
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/promotions"),
        [&portal, &ledger](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
            if (!activeLink(*account, supplier))
                return notLinked(request);
            // Promotions belong to the supplier and are the same for its customers, so the account
            // serves only for the link check.
            return Answer::json(200, ledger.promotions(supplier));
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/suppliers/{supplier}/invoices"),
        [&portal, &ledger](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            const QString supplier = request.pathParams.value(QStringLiteral("supplier"));
            if (!activeLink(*account, supplier))
                return notLinked(request);
            // The status filter is applied before the page is cut, so the totals count the
            // filtered invoices and not all of them.
            return Answer::json(200,
                invoicePage(ledger.invoices(
                                account->accountId, supplier, request.queryValue(QStringLiteral("status"))),
                    request));
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/invoices/{invoice}"),
        [&portal, &ledger](const HttpRequest& request) {
            const std::optional<B2BAccountRecord> account = accountOf(portal, request);
            if (!account)
                return unauthorized(request);
            // The lookup takes the account id as well as the invoice id, which ties the answer to
            // the signed-in customer. No active link is asked for here.
            const std::optional<B2BInvoiceRecord> invoice
                = ledger.invoice(account->accountId, request.pathParams.value(QStringLiteral("invoice")));
            if (!invoice)
                return failure(
                    request, 404, QStringLiteral("NOT_FOUND"), QStringLiteral("Facture introuvable."));
            return Answer::json(200, invoice->toJson());
        },
        open);
    server.route(
        "GET", kB2BPrefix + QStringLiteral("/invoices/{invoice}/pdf"),
        [&ledger](const HttpRequest& request) {
            // Looks up by invoice id alone, because a request without a token names no account. A
            // miss gives a bare 404 with no problem body.
            const std::optional<B2BInvoiceRecord> invoice
                = ledger.invoiceById(request.pathParams.value(QStringLiteral("invoice")));
            if (!invoice)
                return Answer::empty(404);
            return Answer::raw(200, invoicePdf(*invoice), QByteArrayLiteral("application/pdf"));
        },
        open);
}

} // namespace zantiro::standin
