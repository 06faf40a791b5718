/*
 * Serves the quotation endpoints: search, reading and editing, the steps from one status to the
 * next, preparing manufacturing and issuing a delivery note. The QuotationBook owns the quotations
 * and their status rules; the handlers check the request and carry results to the sales and
 * manufacturing books. The search, reading, status step and delivery note handlers share one
 * DemoDeliveries object and call it before anything else, so that the demo's delivered quotations
 * are tied to real sales.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/client_book.h"
#include "standin/books/manufacturing_order_book.h"
#include "standin/books/quotation_book.h"
#include "standin/books/sales_book.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <memory>

namespace zantiro::standin {

namespace {

Answer quotationNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Devis introuvable."),
        QStringLiteral("QUOTATION_NOT_FOUND"), request.rawPath);
}

// The status applies only to success. With 204 the quotation is left out, since such an answer has
// no body; a refusal is always 409 and an unknown quotation 404.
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
    return quotationNotFound(request);
}

// What a server refuses before storing: a quotation without client or without lines.
std::optional<Answer> quotationRefusal(const HttpRequest& request)
{
    const QJsonObject body = request.jsonObject();
    QString detail;
    // A missing clientId, or one sent as a text, reads as 0 and is refused like a negative one.
    // Only the first problem is reported, so a body lacking both client and lines hears about the
    // client.
    if (body.value(QLatin1StringView("clientId")).toInteger() <= 0)
        detail = QStringLiteral("Client obligatoire.");
    else if (body.value(QLatin1StringView("lines")).toArray().isEmpty())
        detail = QStringLiteral("Ajoutez au moins une ligne.");
    if (detail.isEmpty())
        return std::nullopt;
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("VALIDATION_ERROR"), request.rawPath);
}

bool quotationMatches(const QJsonObject& quotation, const QJsonObject& filter)
{
    // The status must match in full, whatever its case, and an empty one lets every quotation
    // through. Both filters have to hold for a quotation to be kept.
    const QString status = filter.value(QLatin1StringView("status")).toString().toUpper();
    if (!status.isEmpty() && quotation.value(QLatin1StringView("status")).toString().toUpper() != status)
        return false;
    const QString keyword = filter.value(QLatin1StringView("keyword")).toString().trimmed();
    if (keyword.isEmpty())
        return true;
    // A keyword found anywhere in one of these three fields is enough. Case is ignored, so "dev"
    // finds a number that starts with "DEV".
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
    // Filtering comes before paging, so the total counts the matches and not all the tenant's
    // quotations.
    for (const QJsonObject& quotation : book.quotations(tenantOf(request)))
        if (quotationMatches(quotation, filter))
            found.append(quotation);
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found[i]); });
}

QuotationBook::Readers quotationReaders(StandinServer& server)
{
    ArticleBook& articles = server.book<ArticleBook>();
    ClientBook& clients = server.book<ClientBook>();
    // The readers are given by position, so their order has to follow the members of Readers:
    // product, client name, warehouse name.
    return {
        [&articles](const QString& tenant, qint64 id) -> std::optional<QuotationProduct> {
            const StandinProduct* product = articles.catalogue(tenant).product(id);
            if (!product)
                return std::nullopt;
            // These values are positional too. The last one is true for every policy other than
            // STOCK_ONLY, an empty policy included.
            return QuotationProduct { product->code, product->name, product->productUnit,
                product->sellingPriceHt, product->tva, product->fodec,
                product->manufacturingPolicy != QLatin1StringView("STOCK_ONLY") };
        },
        [&clients](const QString& tenant, qint64 id) {
            // An unknown client gives an empty name and not an error, so the caller has to cope
            // with a blank.
            const std::optional<QJsonObject> client = clients.find(tenant, id);
            return client ? customerDisplayName(*client) : QString();
        },
        [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
    };
}

// Gives the same 409 and code as a refusal in answerOf, for the handlers that hold only a reason
// and no Result.
Answer refusedStep(const QString& reason, const HttpRequest& request)
{
    return Answer::problem(
        409, QStringLiteral("Conflict"), reason, QStringLiteral("QUOTATION_STATE"), request.rawPath);
}

// The delivery note of a quotation, as the sales book keeps it: validated, numbered, unpaid.
QJsonObject deliveryNoteOf(const QJsonObject& quotation, qint64 clientId, const QString& tenant)
{
    // The client is a parameter and not read from the quotation, because the delivery note route
    // lets the request name it.
    QJsonArray details;
    for (const QJsonValue& value : quotation.value(QLatin1StringView("lines")).toArray()) {
        const QJsonObject line = value.toObject();
        QJsonObject detail;
        // Only these fields move to the sale. One that the quotation line lacks stays absent,
        // because inserting an undefined value into a QJsonObject adds no key.
        for (const char* key :
            { "productId", "productName", "quantity", "unitPriceHt", "tvaRate", "fodecRate", "discountRate" })
            detail.insert(QLatin1StringView(key), line.value(QLatin1StringView(key)));
        // The discount travels as its rate, copied above; the amount is set to zero.
        detail.insert(QStringLiteral("discountAmount"), 0);
        details.append(detail);
    }
    const qint64 warehouseId = quotation.value(QLatin1StringView("warehouseId")).toInteger();
    return QJsonObject {
        { QStringLiteral("documentType"), QStringLiteral("DELIVERY_NOTE") },
        { QStringLiteral("quotationId"), quotation.value(QLatin1StringView("id")) },
        { QStringLiteral("clientId"), clientId },
        { QStringLiteral("warehouseId"), warehouseId },
        { QStringLiteral("warehouse"),
            QJsonObject { { QStringLiteral("id"), warehouseId },
                { QStringLiteral("name"), warehouseName(tenant, warehouseId) },
                { QStringLiteral("active"), true } } },
        { QStringLiteral("saleDetails"), details },
        { QStringLiteral("paidAmount"), 0 },
        { QStringLiteral("username"), demo::adminUser.toString() },
    };
}

// The demo's delivered quotations get their delivery notes in the sales book on the company's
// first quotation request, so the sales opened before meet the book as it was seeded.
class DemoDeliveries {
public:
    // Keeps references only, so both books must outlive this object and the handlers that share
    // it.
    DemoDeliveries(QuotationBook& quotations, SalesBook& sales)
        : m_quotations(quotations)
        , m_sales(sales)
    {
    }

    // Safe to call on each request: the work is done once per tenant, and later calls return at
    // the first test.
    void ensure(const QString& tenant)
    {
        if (m_done.contains(tenant))
            return;
        // The tenant is noted before the loop and even if no quotation needs a note, so the scan
        // is not repeated for it.
        m_done.insert(tenant);
        for (const QJsonObject& quotation : m_quotations.quotations(tenant)) {
            // Picks the quotations flagged as delivered that have no numeric deliveryNoteId yet.
            // One that already has its note is passed over, so it does not get a second sale.
            if (!quotation.value(QLatin1StringView("deliveryNoteIssued")).toBool()
                || quotation.value(QLatin1StringView("deliveryNoteId")).isDouble())
                continue;
            // The sale has to come first, because its id and document number are what gets written
            // back to the quotation.
            const QJsonObject sale = m_sales.addValidatedSale(tenant,
                deliveryNoteOf(
                    quotation, quotation.value(QLatin1StringView("clientId")).toInteger(), tenant));
            m_quotations.markDelivered(tenant, quotation.value(QLatin1StringView("id")).toInteger(),
                sale.value(QLatin1StringView("id")).toInteger(),
                sale.value(QLatin1StringView("documentNumber")));
        }
    }

private:
    QuotationBook& m_quotations;
    SalesBook& m_sales;
    // Tenants already handled. It is kept in memory only, next to the books it describes.
    QSet<QString> m_done;
};

// Registers the routes that move a quotation on. The handlers that need the deliveries copy the
// shared pointer, which keeps the object alive after the registering function has returned.
void registerWorkflowRoutes(StandinServer& server, QuotationBook& book, const QString& base,
    const std::shared_ptr<DemoDeliveries>& deliveries)
{
    // One row per simple transition: the end of the path, the statuses it may start from and the
    // status it leads to. A new transition of this kind needs only a new row.
    struct Step {
        const char* tail;
        QStringList from;
        const char* to;
    };
    // The statuses from which a quotation can still be rejected or cancelled. REJECTED and
    // CANCELED are not among them, so neither step starts from the other's result.
    const QStringList open { QStringLiteral("DRAFT"), QStringLiteral("SENT"), QStringLiteral("ACCEPTED") };
    const QList<Step> steps {
        { "/send", { QStringLiteral("DRAFT") }, "SENT" },
        { "/accept", { QStringLiteral("SENT") }, "ACCEPTED" },
        { "/reject", open, "REJECTED" },
        { "/cancel", open, "CANCELED" },
    };
    for (const Step& step : steps) {
        // The handler needs its own copies, since the table is local and gone when requests
        // arrive.
        const QStringList from = step.from;
        const QString to = QString::fromLatin1(step.to);
        server.route("PUT", base + QStringLiteral("/{id}") + QLatin1StringView(step.tail),
            [&book, from, to, deliveries](const HttpRequest& request) {
                deliveries->ensure(tenantOf(request));
                const std::optional<qint64> id = pathId(request);
                // The book receives both the allowed starting statuses and the target, so the
                // check and the change happen in one call. Accepting, for instance, passes SENT as
                // the only start and ACCEPTED as the goal.
                return id ? answerOf(book.step(tenantOf(request), *id, from, to), request, 200)
                          : quotationNotFound(request);
            });
    }
    server.route("PUT", base + QStringLiteral("/{id}/prepare-manufacturing"),
        [&book, &server](const HttpRequest& request) {
            const std::optional<qint64> id = pathId(request);
            // With an unreadable id the book is not called, and the switch works on a
            // value-initialised Prepared.
            const QuotationBook::Prepared prepared
                = id ? book.prepareManufacturing(tenantOf(request), *id) : QuotationBook::Prepared {};
            switch (prepared.outcome) {
            case QuotationBook::Outcome::done:
                // The orders list and sheet find them there.
                return Answer::json(
                    200, server.book<ManufacturingOrderBook>().adopt(tenantOf(request), prepared.orders));
            case QuotationBook::Outcome::refused:
                // The reason is the book's own text, sent as a 409.
                return refusedStep(prepared.reason, request);
            case QuotationBook::Outcome::notFound:
                break;
            }
            return quotationNotFound(request);
        });
    ClientBook& clients = server.book<ClientBook>();
    SalesBook& sales = server.book<SalesBook>();
    // The checks run from the quotation to its state to the client, giving 404, 409 or 400. The
    // sale is added only after all three pass, so a refused request leaves no sale behind.
    server.route("POST", base + QStringLiteral("/{id}/delivery-note"),
        [&book, &clients, &sales, deliveries](const HttpRequest& request) {
            const QString tenant = tenantOf(request);
            deliveries->ensure(tenant);
            const std::optional<qint64> id = pathId(request);
            const std::optional<QJsonObject> quotation = id ? book.find(tenant, *id) : std::nullopt;
            if (!quotation)
                return quotationNotFound(request);
            // Here a value means a refusal: nullopt is what lets the request go on.
            if (const std::optional<QString> refused = book.deliveryNoteRefusal(tenant, *id))
                return refusedStep(*refused, request);
            // The client comes from the request and not from the quotation, so the note can be
            // made out to another one. It has to exist in the client book; a missing clientId
            // reads as 0 and is refused.
            const qint64 clientId = request.jsonObject().value(QLatin1StringView("clientId")).toInteger();
            if (clientId <= 0 || !clients.find(tenant, clientId))
                return Answer::problem(400, QStringLiteral("Bad Request"),
                    QStringLiteral("Client introuvable."), QStringLiteral("VALIDATION_ERROR"),
                    request.rawPath);
            const QJsonObject sale
                = sales.addValidatedSale(tenant, deliveryNoteOf(*quotation, clientId, tenant));
            // Ties the quotation to the new sale, using the id and number that the sales book gave
            // it.
            book.markDelivered(tenant, *id, sale.value(QLatin1StringView("id")).toInteger(),
                sale.value(QLatin1StringView("documentNumber")));
            // The answer is the sale that was created and not the quotation.
            return Answer::json(201, sale);
        });
}

} // namespace

void registerQuotationRoutes(StandinServer& server)
{
    QuotationBook& book = server.book<QuotationBook>();
    // The readers go in before the seeding is registered, so the book has them whenever the demo
    // quotations are made.
    book.setReaders(quotationReaders(server));
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });
    const QString base = QStringLiteral("/api/sales/quotations");
    // One object for all the handlers. With one each, every handler would keep its own list of
    // handled tenants and repeat the scan.
    auto deliveries = std::make_shared<DemoDeliveries>(book, server.book<SalesBook>());
    registerWorkflowRoutes(server, book, base, deliveries);

    server.route("POST", base + QStringLiteral("/search"), [&book, deliveries](const HttpRequest& request) {
        // Runs before the search, so that delivered demo quotations are listed with their note
        // already attached.
        deliveries->ensure(tenantOf(request));
        return search(book, request);
    });
    server.route("GET", base + QStringLiteral("/{id}"), [&book, deliveries](const HttpRequest& request) {
        deliveries->ensure(tenantOf(request));
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> quotation = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return quotation ? Answer::json(200, *quotation) : quotationNotFound(request);
    });
    server.route("POST", base, [&book](const HttpRequest& request) {
        // The client and the lines are checked before the book is called, so a refused body stores
        // nothing.
        if (std::optional<Answer> refused = quotationRefusal(request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject(), QDate::currentDate()));
    });
    server.route("PUT", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> held = id ? book.find(tenantOf(request), *id) : std::nullopt;
        if (!held)
            return quotationNotFound(request);
        // A draft's refusals come after the refusal of what is no longer a draft.
        const bool draft = held->value(QLatin1StringView("status")).toString() == QLatin1StringView("DRAFT");
        // For a quotation past DRAFT the body is not checked here but goes straight to the book,
        // whose answer is then the one given. An ACCEPTED quotation sent without lines therefore
        // does not get the 400 about lines.
        if (std::optional<Answer> refused = draft ? quotationRefusal(request) : std::nullopt)
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request, 200);
    });
    server.route("DELETE", base + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        // The 204 makes answerOf send an empty answer on success; a refusal by the book still
        // comes with its reason.
        return id ? answerOf(book.remove(tenantOf(request), *id), request, 204) : quotationNotFound(request);
    });
}

} // namespace zantiro::standin
