#include "standin/books/finance_book.h"
#include "standin/routes/routes.h"

#include "standin/page_query.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

const QStringList kExpenseTypes { QStringLiteral("RENT"), QStringLiteral("ELECTRICITY"),
    QStringLiteral("WATER"), QStringLiteral("INTERNET"), QStringLiteral("TRANSPORT"),
    QStringLiteral("SALARY"), QStringLiteral("TAX"), QStringLiteral("BANK_FEES"),
    QStringLiteral("MAINTENANCE"), QStringLiteral("OTHER") };
const QStringList kAccounts { QStringLiteral("CASHBOX"), QStringLiteral("BANK"),
    QStringLiteral("MOBILE_MONEY"), QStringLiteral("OTHER") };

QString tenantOf(const HttpRequest& request) { return request.session ? request.session->tenant : QString(); }

Answer list(const QList<QJsonObject>& records)
{
    QJsonArray array;
    for (const QJsonObject& record : records)
        array.append(record);
    return Answer::json(200, array);
}

Answer badRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

// A note is a text or null, as the client sends it.
bool isNote(const QJsonValue& value) { return value.isString() || value.isNull() || value.isUndefined(); }

// The lists of the one company, GET ".../company/{id}".
void registerLists(StandinServer& server, FinanceBook& book)
{
    const auto companyList = [&server](const QString& path,
                                 QList<QJsonObject> (FinanceBook::*read)(const QString&), FinanceBook& b) {
        server.route("GET", path + QStringLiteral("/company/{id}"),
            [&b, read](const HttpRequest& request) { return list((b.*read)(tenantOf(request))); });
    };
    companyList(QStringLiteral("/api/company-partners"), &FinanceBook::partners, book);
    companyList(QStringLiteral("/api/partner-capital-contributions"), &FinanceBook::contributions, book);
    companyList(QStringLiteral("/api/profit-distributions"), &FinanceBook::distributions, book);
    companyList(QStringLiteral("/api/cash-movements"), &FinanceBook::movements, book);
    companyList(QStringLiteral("/api/company-expenses"), &FinanceBook::expenses, book);
    companyList(QStringLiteral("/api/cash-counts"), &FinanceBook::counts, book);
    server.route("GET", QStringLiteral("/api/finance/dashboard/company/{id}"),
        [&book](const HttpRequest& request) { return Answer::json(200, book.dashboard(tenantOf(request))); });
    server.route("GET", QStringLiteral("/api/partner-profit-actions/available/{company}/{partner}"),
        [&book](const HttpRequest& request) {
            const std::optional<QJsonObject> profit = book.availableProfit(
                tenantOf(request), request.pathParams.value(QStringLiteral("partner")).toLongLong());
            if (!profit)
                return Answer::problem(404, QStringLiteral("Not Found"),
                    QStringLiteral("Associé introuvable."), QStringLiteral("NOT_FOUND"), request.rawPath);
            return Answer::json(200, *profit);
        });
    server.route(
        "POST", QStringLiteral("/api/partner-fund-movements/search"), [&book](const HttpRequest& request) {
            const std::optional<PageQuery> query = pageQueryOf(request);
            if (!query)
                return badPageQuery(request);
            const QList<QJsonObject> found = book.fundMovements(
                tenantOf(request), request.jsonObject().value(QStringLiteral("movementType")).toString());
            return pageAnswer(
                *query, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
        });
}

void registerEntries(StandinServer& server, FinanceBook& book)
{
    server.route("POST", QStringLiteral("/api/company-expenses"), [&book](const HttpRequest& request) {
        const QJsonObject body = request.jsonObject();
        const QString type = body.value(QStringLiteral("expenseType")).toString();
        const QString account = body.value(QStringLiteral("accountType")).toString();
        const QJsonValue amount = body.value(QStringLiteral("amount"));
        if (!kExpenseTypes.contains(type) || !kAccounts.contains(account)
            || !isNote(body.value(QStringLiteral("note"))))
            return badRequest(request, QStringLiteral("Type de dépense ou compte invalide."));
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
        const QJsonValue adjust = body.value(QStringLiteral("applyAdjustment"));
        if (!kAccounts.contains(account) || !adjust.isBool() || !isNote(body.value(QStringLiteral("note"))))
            return badRequest(request, QStringLiteral("Compte ou ajustement invalide."));
        if (!counted.isDouble() || counted.toDouble() < 0)
            return badRequest(request, QStringLiteral("Le montant compté doit être positif ou nul."));
        return Answer::json(201,
            book.addCount(tenantOf(request), account, counted.toDouble(), body.value(QStringLiteral("note")),
                adjust.toBool()));
    });
}

} // namespace

void registerFinanceRoutes(StandinServer& server)
{
    FinanceBook& book = server.book<FinanceBook>();
    registerLists(server, book);
    registerEntries(server, book);
}

} // namespace zantiro::standin
