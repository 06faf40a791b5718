#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/client_book.h"
#include "standin/books/quotation_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

QString tenantOf(const HttpRequest& request) { return request.session->tenant; }

std::optional<qint64> idOf(const HttpRequest& request)
{
    bool ok = false;
    const qint64 id = request.pathParams.value(QStringLiteral("id")).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

Answer notFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Devis introuvable."),
        QStringLiteral("QUOTATION_NOT_FOUND"), request.rawPath);
}

Answer answerOf(const QuotationBook::Result& result, const HttpRequest& request, int status)
{
    switch (result.outcome) {
    case QuotationBook::Outcome::done:
        return status == 204 ? Answer::empty(204) : Answer::json(status, result.quotation);
    case QuotationBook::Outcome::refused:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("QUOTATION_STATE"), request.rawPath);
    case QuotationBook::Outcome::notFound:
        break;
    }
    return notFound(request);
}

// What a server refuses before storing: a quotation without client or without lines.
std::optional<Answer> refusal(const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    QString detail;
    if (body.value(QLatin1StringView("clientId")).toInteger() <= 0)
        detail = QStringLiteral("Client obligatoire.");
    else if (body.value(QLatin1StringView("lines")).toArray().isEmpty())
        detail = QStringLiteral("Ajoutez au moins une ligne.");
    if (detail.isEmpty())
        return std::nullopt;
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

bool matches(const QJsonObject& quotation, const QJsonObject& filter)
{
    const QString status = filter.value(QLatin1StringView("status")).toString().toUpper();
    if (!status.isEmpty() && quotation.value(QLatin1StringView("status")).toString().toUpper() != status)
        return false;
    const QString keyword = filter.value(QLatin1StringView("keyword")).toString().trimmed();
    if (keyword.isEmpty())
        return true;
    for (const char* key : { "number", "clientName", "projectName" })
        if (quotation.value(QLatin1StringView(key)).toString().contains(keyword, Qt::CaseInsensitive))
            return true;
    return false;
}

Answer search(QuotationBook& book, const HttpRequest& request)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    const QJsonObject filter = request.jsonObject();
    QList<QJsonObject> found;
    for (const QJsonObject& quotation : book.quotations(tenantOf(request)))
        if (matches(quotation, filter))
            found.append(quotation);
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found[i]); });
}

QuotationBook::Readers readers(StandinServer& server)
{
    ArticleBook& articles = server.book<ArticleBook>();
    ClientBook& clients = server.book<ClientBook>();
    return {
        [&articles](const QString& tenant, qint64 id) -> std::optional<QuotationProduct> {
            const StandinProduct* product = articles.catalogue(tenant).product(id);
            if (!product)
                return std::nullopt;
            return QuotationProduct { product->code, product->name, product->productUnit,
                product->sellingPriceHt, product->tva, product->fodec,
                product->manufacturingPolicy != QLatin1StringView("STOCK_ONLY") };
        },
        [&clients](const QString& tenant, qint64 id) {
            const std::optional<QJsonObject> client = clients.find(tenant, id);
            return client ? customerDisplayName(*client) : QString();
        },
        [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
    };
}

} // namespace

void registerQuotationRoutes(StandinServer& server)
{
    QuotationBook& book = server.book<QuotationBook>();
    book.setReaders(readers(server));
    book.seedDemo(demo::companyCode.toString());
    const QString base = QStringLiteral("/api/sales/quotations");

    server.route("POST", base + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("GET", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        const std::optional<QJsonObject> quotation = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return quotation ? Answer::json(200, *quotation) : notFound(request);
    });
    server.route("POST", base, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = refusal(request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject(), QDate::currentDate()));
    });
    server.route("PUT", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        const std::optional<QJsonObject> held = id ? book.find(tenantOf(request), *id) : std::nullopt;
        if (!held)
            return notFound(request);
        // A draft's refusals come after the refusal of what is no longer a draft.
        const bool draft = held->value(QLatin1StringView("status")).toString() == QLatin1StringView("DRAFT");
        if (std::optional<Answer> refused = draft ? refusal(request) : std::nullopt)
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request, 200);
    });
    server.route("DELETE", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = idOf(request);
        return id ? answerOf(book.remove(tenantOf(request), *id), request, 204) : notFound(request);
    });
}

} // namespace zantiro::standin
