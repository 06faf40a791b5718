/*
 * Exposes a FinanceBook over HTTP: lists, dashboard and searches on one side, and on the other the
 * entries that add expenses, cash counts, partners, contributions and distributions. Handlers
 * check the JSON body, then hand the values to the book under the tenant of the request, so the
 * book gets no entry that failed a check here. All routes share one book, held by reference, which
 * must live as long as the server can call them. Amounts taken from profit are compared with what
 * the book reports as left just before the entry is added.
 */
#include "standin/books/finance_book.h"
#include "standin/routes/routes.h"

#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

// Matching is exact and case-sensitive. A missing or non-text field reads as an empty string,
// which is in neither list, so the contains test also catches absent fields.
const QStringList kExpenseTypes { QStringLiteral("RENT"), QStringLiteral("ELECTRICITY"),
    QStringLiteral("WATER"), QStringLiteral("INTERNET"), QStringLiteral("TRANSPORT"),
    QStringLiteral("SALARY"), QStringLiteral("TAX"), QStringLiteral("BANK_FEES"),
    QStringLiteral("MAINTENANCE"), QStringLiteral("OTHER") };
const QStringList kAccounts { QStringLiteral("CASHBOX"), QStringLiteral("BANK"),
    QStringLiteral("MOBILE_MONEY"), QStringLiteral("OTHER") };

// A note is a text or null, as the client sends it.
bool isNote(const QJsonValue& value) { return value.isString() || value.isNull() || value.isUndefined(); }

// The lists of the one company, GET ".../company/{id}".
void registerLists(StandinServer& server, FinanceBook& book)
{
    // Registers one GET route for a reader given as a pointer to a FinanceBook method. The handler
    // copies that pointer, since the parameter is gone once this lambda returns, but refers to the
    // book itself, which outlives the call. The {id} in the path is not read: the tenant decides
    // whose list is returned.
    const auto companyList = [&server](const QString& path,
                                 QList<QJsonObject> (FinanceBook::*read)(const QString&), FinanceBook& b) {
        server.route("GET", path + QStringLiteral("/company/{id}"),
            [&b, read](const HttpRequest& request) { return listAnswer((b.*read)(tenantOf(request))); });
    };
    // A list added here needs a FinanceBook method with the same signature, taking the tenant and
    // returning QList<QJsonObject>.
    companyList(QStringLiteral("/api/company-partners"), &FinanceBook::partners, book);
    companyList(QStringLiteral("/api/partner-capital-contributions"), &FinanceBook::contributions, book);
    companyList(QStringLiteral("/api/profit-distributions"), &FinanceBook::distributions, book);
    companyList(QStringLiteral("/api/cash-movements"), &FinanceBook::movements, book);
    companyList(QStringLiteral("/api/company-expenses"), &FinanceBook::expenses, book);
    companyList(QStringLiteral("/api/cash-counts"), &FinanceBook::counts, book);
    server.route("GET", QStringLiteral("/api/finance/dashboard/company/{id}"),
        [&book](const HttpRequest& request) { return Answer::json(200, book.dashboard(tenantOf(request))); });
    // Only {partner} is read from the path; a segment that is not a number becomes 0 and is looked
    // up as such. A partner without a result answers 404, whereas the entry routes below answer a
    // bad request for a partner wrongly named in the body.
    server.route("GET", QStringLiteral("/api/partner-profit-actions/available/{company}/{partner}"),
        [&book](const HttpRequest& request) {
            const std::optional<QJsonObject> profit = book.availableProfit(
                tenantOf(request), request.pathParams.value(QStringLiteral("partner")).toLongLong());
            if (!profit)
                return Answer::problem(404, QStringLiteral("Not Found"),
                    QStringLiteral("Associé introuvable."), QStringLiteral("NOT_FOUND"), request.rawPath);
            return Answer::json(200, *profit);
        });
    // A search, so it changes nothing although it is a POST: the filter comes in the body. A body
    // without movementType passes an empty string to the book.
    server.route(
        "POST", QStringLiteral("/api/partner-fund-movements/search"), [&book](const HttpRequest& request) {
            const std::optional<PageQuery> query = pageQueryOf(request);
            if (!query)
                return badPageQuery(request);
            const QList<QJsonObject> found = book.fundMovements(
                tenantOf(request), request.jsonObject().value(QStringLiteral("movementType")).toString());
            // The lambda refers to the local list, so pageAnswer must take its rows before this
            // handler returns.
            return pageAnswer(
                *query, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
        });
}

void registerEntries(StandinServer& server, FinanceBook& book)
{
    // The type, account and note are checked before the amount, so a request wrong in both
    // respects gets the first message. A missing note passes.
    server.route("POST", QStringLiteral("/api/company-expenses"), [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QString type = body.value(QStringLiteral("expenseType")).toString();
        const QString account = body.value(QStringLiteral("accountType")).toString();
        const QJsonValue amount = body.value(QStringLiteral("amount"));
        if (!kExpenseTypes.contains(type) || !kAccounts.contains(account)
            || !isNote(body.value(QStringLiteral("note"))))
            return badRequest(request, QStringLiteral("Type de dépense ou compte invalide."));
        // The amount must be a JSON number: the text "12" is refused, and so are 0 and a missing
        // amount.
        if (!amount.isDouble() || !(amount.toDouble() > 0))
            return badRequest(request, QStringLiteral("Le montant de la dépense doit être positif."));
        return Answer::json(201,
            book.addExpense(
                tenantOf(request), type, amount.toDouble(), account, body.value(QStringLiteral("note"))));
    });
    server.route("POST", QStringLiteral("/api/cash-counts"), [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QString account = body.value(QStringLiteral("accountType")).toString();
        const QJsonValue counted = body.value(QStringLiteral("countedAmount"));
        // Must be a real true or false. A missing value or a 1 is refused, so an adjustment is
        // never applied or skipped by default.
        const QJsonValue adjust = body.value(QStringLiteral("applyAdjustment"));
        if (!kAccounts.contains(account) || !adjust.isBool() || !isNote(body.value(QStringLiteral("note"))))
            return badRequest(request, QStringLiteral("Compte ou ajustement invalide."));
        // Unlike an expense, a count may be zero, since an empty cashbox is a valid result.
        if (!counted.isDouble() || counted.toDouble() < 0)
            return badRequest(request, QStringLiteral("Le montant compté doit être positif ou nul."));
        return Answer::json(201,
            book.addCount(tenantOf(request), account, counted.toDouble(), body.value(QStringLiteral("note")),
                adjust.toBool()));
    });
}

bool isAmount(const QJsonValue& value) { return value.isDouble() && value.toDouble() > 0; }

// Beyond what is left to take, with the client's three decimals.
bool exceeds(double amount, double left) { return amount > left + 0.0005; }

// The partner a request names, none when the book has no such partner.
std::optional<qint64> partnerOf(FinanceBook& book, const HttpRequest& request, const QJsonObject& body)
{
    // The id must be a JSON number, so "3" as text is refused. toInteger gives 0 for a number with
    // a fraction, so 1.5 is looked up as partner 0. The book is asked under the request's tenant,
    // which keeps one tenant from naming another's partner.
    const QJsonValue id = body.value(QStringLiteral("partnerId"));
    if (!id.isDouble() || !book.hasPartner(tenantOf(request), id.toInteger()))
        return std::nullopt;
    return id.toInteger();
}

// Partners, their contributions, the distributions and what a partner does with a share.
void registerPartnerEntries(StandinServer& server, FinanceBook& book)
{
    server.route("POST", QStringLiteral("/api/company-partners"), [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QJsonValue name = body.value(QStringLiteral("fullName"));
        const QJsonValue share = body.value(QStringLiteral("profitSharePercent"));
        // A name of blanks only counts as missing. The trimmed form is also the one handed to the
        // book.
        if (!name.isString() || name.toString().trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le nom de l'associé est obligatoire."));
        // Both ends are allowed: a partner may have a share of 0 or the whole 100.
        if (!share.isDouble() || share.toDouble() < 0 || share.toDouble() > 100)
            return badRequest(
                request, QStringLiteral("La part de bénéfice doit être comprise entre 0 et 100."));
        // These three may be absent or null; a number or an object in their place is refused.
        for (const char* key : { "phone", "email", "notes" })
            if (!isNote(body.value(QLatin1StringView(key))))
                return badRequest(request, QStringLiteral("Coordonnées invalides."));
        return Answer::json(201,
            book.addPartner(tenantOf(request), name.toString().trimmed(), body.value(QStringLiteral("phone")),
                body.value(QStringLiteral("email")), share.toDouble(), body.value(QStringLiteral("notes"))));
    });
    server.route(
        "POST", QStringLiteral("/api/partner-capital-contributions"), [&book](const HttpRequest& request) {
            const QJsonObject body = request.jsonObject();
            // Looked up first but dereferenced only after the test below, which must stay ahead of
            // addContribution.
            const std::optional<qint64> partner = partnerOf(book, request, body);
            const QString type = body.value(QStringLiteral("contributionType")).toString();
            const QString account = body.value(QStringLiteral("cashAccountType")).toString();
            if (!partner)
                return badRequest(request, QStringLiteral("Associé introuvable."));
            if (!QStringList { QStringLiteral("INITIAL"), QStringLiteral("ADDITIONAL") }.contains(type)
                || !kAccounts.contains(account) || !isNote(body.value(QStringLiteral("note"))))
                return badRequest(request, QStringLiteral("Type d'apport ou compte invalide."));
            if (!isAmount(body.value(QStringLiteral("amount"))))
                return badRequest(request, QStringLiteral("Le montant de l'apport doit être positif."));
            return Answer::json(201,
                book.addContribution(tenantOf(request), *partner,
                    body.value(QStringLiteral("amount")).toDouble(), type, account,
                    body.value(QStringLiteral("note"))));
        });
    server.route("POST", QStringLiteral("/api/profit-distributions"), [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QJsonValue amount = body.value(QStringLiteral("amountTotal"));
        // Comes before the limit check, which reads the amount as a double and would let a missing
        // one through as 0.
        if (!isAmount(amount) || !isNote(body.value(QStringLiteral("note"))))
            return badRequest(request, QStringLiteral("Le montant de la distribution doit être positif."));
        // Without a partner there is nobody to split the amount between, so this is refused
        // whatever the profit.
        if (book.partners(tenantOf(request)).isEmpty())
            return badRequest(request, QStringLiteral("Aucun associé entre qui répartir."));
        // The limit comes from the dashboard figure that the client is shown, read afresh for each
        // request so that earlier distributions count. With 100 left, the tolerance of exceeds
        // lets 100.0004 through and stops 100.001; an exact 100 is not refused over a binary
        // rounding remainder.
        const double left
            = book.dashboard(tenantOf(request)).value(QStringLiteral("maxDistributable")).toDouble();
        if (exceeds(amount.toDouble(), left))
            return badRequest(request, QStringLiteral("Le montant dépasse le bénéfice distribuable."));
        return Answer::json(201,
            book.addDistribution(tenantOf(request), amount.toDouble(), body.value(QStringLiteral("note"))));
    });
    // Reinvesting and paying both take from the partner's available profit.
    const auto profitAction = [&server, &book](const QString& path, bool withAccount) {
        // withAccount is copied because the outer parameter no longer exists when a request
        // arrives.
        server.route("POST", path, [&book, withAccount](const HttpRequest& request) {
            const QJsonObject body = request.jsonObject();
            const std::optional<qint64> partner = partnerOf(book, request, body);
            const QString account = body.value(QStringLiteral("cashAccountType")).toString();
            const QJsonValue amount = body.value(QStringLiteral("amount"));
            const QJsonValue note = body.value(QStringLiteral("note"));
            if (!partner)
                return badRequest(request, QStringLiteral("Associé introuvable."));
            // The account is checked only when paying. A reinvestment ignores cashAccountType,
            // even when the client sends one.
            if ((withAccount && !kAccounts.contains(account)) || !isNote(note))
                return badRequest(request, QStringLiteral("Compte invalide."));
            if (!isAmount(amount))
                return badRequest(request, QStringLiteral("Le montant doit être positif."));
            // The optional is dereferenced without a test, which relies on partnerOf having
            // accepted the partner. The book must therefore have an available profit for each
            // partner that hasPartner knows.
            const double available = book.availableProfit(tenantOf(request), *partner)
                                         ->value(QStringLiteral("availableProfit"))
                                         .toDouble();
            if (exceeds(amount.toDouble(), available))
                return badRequest(request, QStringLiteral("Le montant dépasse le bénéfice disponible."));
            // The two actions share all the checks above and part only here: paying also passes
            // the account that the money leaves.
            return Answer::json(201,
                withAccount ? book.pay(tenantOf(request), *partner, amount.toDouble(), account, note)
                            : book.reinvest(tenantOf(request), *partner, amount.toDouble(), note));
        });
    };
    profitAction(QStringLiteral("/api/partner-profit-actions/reinvest"), false);
    profitAction(QStringLiteral("/api/partner-profit-actions/pay"), true);
}

} // namespace

// Fetches the book once and gives the same one to the three groups, so that what an entry adds
// shows in the lists and the dashboard.
void registerFinanceRoutes(StandinServer& server)
{
    FinanceBook& book = server.book<FinanceBook>();
    registerLists(server, book);
    registerEntries(server, book);
    registerPartnerEntries(server, book);
    // The permissions are set by method and path, each path spelled out a second time, so renaming
    // a route means renaming it here too. The seven routes that add an entry are covered; the fund
    // movement search, a POST that only reads, has no requirement here.
    server.requirePermission(
        "POST", QStringLiteral("/api/company-expenses"), QStringLiteral("EXPENSE_CREATE"));
    server.requirePermission("POST", QStringLiteral("/api/cash-counts"), QStringLiteral("CASH_COUNT_MANAGE"));
    const QString partners = QStringLiteral("PARTNER_FINANCE_MANAGE");
    server.requirePermission("POST", QStringLiteral("/api/company-partners"), partners);
    server.requirePermission("POST", QStringLiteral("/api/partner-capital-contributions"), partners);
    // Distributing a profit, paying a share and reinvesting it need one permission, separate from
    // the one for managing partners and their contributions.
    const QString profits = QStringLiteral("PROFIT_DISTRIBUTION_MANAGE");
    server.requirePermission("POST", QStringLiteral("/api/profit-distributions"), profits);
    server.requirePermission("POST", QStringLiteral("/api/partner-profit-actions/pay"), profits);
    server.requirePermission("POST", QStringLiteral("/api/partner-profit-actions/reinvest"), profits);
}

} // namespace zantiro::standin
