/*
 * Serves receipt printing settings and records snapshots for sales. Both configuration routes turn
 * the query into a Scope of tenant, company and optional store, then read or write the
 * ReceiptPrintBook under it. The snapshot route takes its ids from the path and the body instead.
 * The tenant comes from the session in all three, so the handlers need a request that has one.
 */
#include "standin/books/receipt_print_book.h"
#include "standin/routes/routes.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

// A whole number of at least 1, or none.
std::optional<qint64> positive(const QString& text)
{
    // ok turns false for text that is not a whole number within qint64, so "", "abc" and "1.5"
    // give none; "0" and "-4" parse but fail the lower bound.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value >= 1 ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<ReceiptPrintBook::Scope> scopeOf(const HttpRequest& request)
{
    const std::optional<qint64> company = positive(request.queryValue(QStringLiteral("companyId")));
    if (!company)
        return std::nullopt;
    std::optional<qint64> store;
    // An absent storeId leaves the scope without a store, but one that is present must be valid:
    // storeId=0 refuses the request instead of quietly falling back to the company alone.
    if (request.hasQueryItem(QStringLiteral("storeId"))) {
        store = positive(request.queryValue(QStringLiteral("storeId")));
        if (!store)
            return std::nullopt;
    }
    return ReceiptPrintBook::Scope { request.session->tenant, *company, store };
}

Answer badScope()
{
    return Answer::problem(400, QStringLiteral("Requête invalide"),
        QStringLiteral("companyId (et storeId s'il est donné) doivent être des entiers positifs."));
}

// The types the server accepts for each key of a configuration.
bool wellTyped(const QJsonObject& body)
{
    for (const char* key : { "shopName", "shopAddress", "shopPhone", "taxId", "footer" }) {
        // A missing key reads as undefined, which Qt keeps apart from null, so both are tested.
        // Keys that are not named in this function are ignored, and {} passes.
        const QJsonValue v = body.value(QLatin1StringView(key));
        if (!v.isUndefined() && !v.isNull() && !v.isString())
            return false;
    }
    const QJsonValue flag = body.value(QLatin1StringView("is80mm"));
    const QJsonValue cpl = body.value(QLatin1StringView("charsPerLineOverride"));
    return (flag.isUndefined() || flag.isNull() || flag.isBool())
        && (cpl.isUndefined() || cpl.isNull() || cpl.isDouble());
}

} // namespace

void registerReceiptPrintRoutes(StandinServer& server)
{
    const QString config = QStringLiteral("/api/receipt-print/config");
    server.route("GET", config, [&server](const HttpRequest& request) {
        const std::optional<ReceiptPrintBook::Scope> scope = scopeOf(request);
        if (!scope)
            return badScope();
        return Answer::json(200, server.book<ReceiptPrintBook>().config(*scope));
    });

    server.route("PUT", config, [&server](const HttpRequest& request) {
        const std::optional<ReceiptPrintBook::Scope> scope = scopeOf(request);
        if (!scope)
            return badScope();
        if (!request.json().isObject() || !wellTyped(request.jsonObject()))
            return Answer::problem(400, QStringLiteral("Requête invalide"),
                QStringLiteral("La configuration du ticket est mal formée."));
        ReceiptPrintBook& book = server.book<ReceiptPrintBook>();
        book.setConfig(*scope, request.jsonObject());
        // Read back from the book, so the client gets the configuration as the book now gives it
        // rather than an echo of the body.
        return Answer::json(200, book.config(*scope));
    });

    server.route("POST", QStringLiteral("/api/receipt-print/sales/{saleId}/snapshot"),
        [&server](const HttpRequest& request) {
            const std::optional<qint64> sale = positive(request.pathParams.value(QStringLiteral("saleId")));
            const QJsonObject body = request.jsonObject();
            const QJsonValue company = body.value(QLatin1StringView("companyId"));
            const QJsonValue store = body.value(QLatin1StringView("storeId"));
            // toInteger gives 0 for a number that is not whole, so a companyId of 1.5 fails the
            // lower bound. storeId has to be sent, as a number or an explicit null: a missing key
            // is undefined, which isNull does not match.
            if (!sale || !company.isDouble() || company.toInteger() < 1
                || !(store.isNull() || store.isDouble()))
                return Answer::problem(400, QStringLiteral("Requête invalide"),
                    QStringLiteral("saleId et companyId doivent être des entiers positifs."));
            ReceiptPrintBook::Snapshot snapshot { request.session->tenant, *sale, company.toInteger(),
                store.isDouble() ? std::optional<qint64>(store.toInteger()) : std::nullopt };
            server.book<ReceiptPrintBook>().addSnapshot(snapshot);
            return Answer::json(201,
                QJsonObject { { QStringLiteral("saleId"), *sale },
                    { QStringLiteral("companyId"), snapshot.companyId },
                    { QStringLiteral("storeId"), store } });
        });
}

} // namespace zantiro::standin
