/*
 * Reads and stores a company's fiscal settings over HTTP, through the server's FiscalSettingsBook
 * and under the tenant of the caller's session. Both handlers parse the id from the path first,
 * and answer a 404 problem without touching the book when it is not a whole number.
 */
#include "standin/routes/routes.h"

#include "standin/books/fiscal_settings_book.h"
#include "standin/standin_server.h"

namespace zantiro::standin {

namespace {

Answer companyNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Société introuvable."),
        QStringLiteral("COMPANY_NOT_FOUND"), request.rawPath);
}

} // namespace

void registerFiscalSettingsRoutes(StandinServer& server)
{
    // The handlers keep this reference after the function returns, so the book must live as long
    // as the routes.
    FiscalSettingsBook& book = server.book<FiscalSettingsBook>();
    server.route(
        "GET", QStringLiteral("/api/company-fiscal-settings/{id}"), [&book](const HttpRequest& request) {
            bool ok = false;
            // Empty, non-numeric and out-of-range text all clear ok: "12" passes, "12a" does not.
            const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
            if (!ok)
                return companyNotFound(request);
            return Answer::json(200, book.settingsJson(request.session->tenant, id));
        });
    server.route("PUT", QStringLiteral("/api/company-fiscal-settings/{id}/fiscal-settings"),
        [&book](const HttpRequest& request) {
            bool ok = false;
            const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
            if (!ok)
                return companyNotFound(request);
            return Answer::json(200, book.store(request.session->tenant, id, request.jsonObject()));
        });
}

} // namespace zantiro::standin
