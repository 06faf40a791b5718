/*
 * Answers the HTTP calls on receipt orders by translating between requests and a ReceiptOrderBook,
 * which decides what may happen to an order. registerReceiptOrderRoutes gives the book its readers
 * and a seed callback, then binds the paths to short handlers. A typical handler reads the id from
 * the path, checks the body, calls the book for the caller's tenant and lets answerOf map the
 * outcome to a status. The upload route differs: its reading of the invoice is a fixed sample
 * built around a draft from the book, whatever the file's bytes hold.
 */
#include "standin/routes/routes.h"

#include "standin/books/article_book.h"
#include "standin/books/receipt_order_book.h"
#include "standin/books/supplier_book.h"
#include "standin/demo_data.h"
#include "standin/multipart.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

const QString kRegularization
    = QStringLiteral("/api/admin/finance/historical-regularization/receipt-order/{id}");

// A request without a session yields an empty name instead of a null dereference. The correct and
// cancel routes pass the result to the book.
QString userOf(const HttpRequest& request) { return request.session ? request.session->username : QString(); }

Answer receiptOrderNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Bon d'entrée introuvable."),
        QStringLiteral("RECEIPT_ORDER_NOT_FOUND"), request.rawPath);
}

// Maps the book's verdict to HTTP: done sends the order with the given status, conflict becomes
// 409, refused a bad request and notFound a 404. The reason is read only for conflict and refused,
// the order only for done.
Answer answerOf(const ReceiptOrderBook::Result& result, const HttpRequest& request, int status = 200)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new outcome. notFound leaves the switch to reach the final return.
    switch (result.outcome) {
    case ReceiptOrderBook::Outcome::done:
        return Answer::json(status, result.order);
    case ReceiptOrderBook::Outcome::conflict:
        return Answer::problem(409, QStringLiteral("Conflict"), result.reason,
            QStringLiteral("RECEIPT_ORDER_STATE"), request.rawPath);
    case ReceiptOrderBook::Outcome::refused:
        return badRequest(request, result.reason);
    case ReceiptOrderBook::Outcome::notFound:
        break;
    }
    return receiptOrderNotFound(request);
}

// A body that must be an object; its refusal, or none.
std::optional<Answer> refusedBody(const ReceiptOrderBook& book, const HttpRequest& request)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    // The book's rules are asked only once the body is known to be an object. An empty text means
    // no objection; any other text goes to the client as the message.
    const QString refusal = book.refusalOf(tenantOf(request), request.jsonObject());
    if (!refusal.isEmpty())
        return badRequest(request, refusal);
    return std::nullopt;
}

Answer search(const ReceiptOrderBook& book, const HttpRequest& request)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    const QList<QJsonObject> found = book.search(tenantOf(request), request.jsonObject());
    // The callback turns an index into a row and borrows found, so it is valid only while this
    // function runs.
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
}

// Builds the review entry of a single value. The reason alone drives the flag: field(19, 7, 0.9,
// "VAT_MISMATCH") has needsReview true and field(3, 3, 0.96, nullptr) has it false. Neither the
// confidence nor a difference between the two values is looked at.
QJsonObject field(
    const QJsonValue& detected, const QJsonValue& existing, double confidence, const char* reason)
{
    QJsonObject review { { QStringLiteral("detectedValue"), detected },
        { QStringLiteral("existingValue"), existing }, { QStringLiteral("confidence"), confidence },
        { QStringLiteral("needsReview"), reason != nullptr } };
    // Without a reason the key is still present and holds null, so an entry has the same five keys
    // either way.
    review.insert(
        QStringLiteral("reviewReason"), reason ? QJsonValue(QString::fromLatin1(reason)) : QJsonValue());
    return review;
}

// The invoice as read and the review of the draft: the three lines of the draft, between them
// every reason the server gives.
QJsonObject ocrAnswer(const QJsonObject& draft)
{
    // The sample varies its forms: the second line gives quantity and price as texts, with a
    // decimal comma in "4,200", and the third has no discount_rate. Line totals are quantity ×
    // price × (1 − discount): 24 × 12.5 = 300, 10 × 4.2 × 0.95 = 39.9, 2 × 35 = 70. amount_ttc is
    // the draft's total plus 0.5, so 100 becomes "100,500", which fits coherent being false.
    const QJsonObject ocr {
        { QStringLiteral("supplier"), QStringLiteral("Société Tunisienne des Emballages") },
        { QStringLiteral("invoice_number"), draft.value(QStringLiteral("invoiceNumber")) },
        { QStringLiteral("invoice_date"), QStringLiteral("12/11/2025") },
        { QStringLiteral("currency"), QStringLiteral("TND") },
        { QStringLiteral("amount_ht"), draft.value(QStringLiteral("totalHt")) },
        { QStringLiteral("amount_vat"), draft.value(QStringLiteral("totalTva")) },
        { QStringLiteral("amount_ttc"),
            QStringLiteral("%1")
                .arg(draft.value(QStringLiteral("totalTtc")).toDouble() + 0.5, 0, 'f', 3)
                .replace(QLatin1Char('.'), QLatin1Char(',')) },
        { QStringLiteral("confidence"), 0.87 },
        { QStringLiteral("coherent"), false },
        { QStringLiteral("lines"),
            QJsonArray {
                QJsonObject { { QStringLiteral("description"), QStringLiteral("Eau minérale grand") },
                    { QStringLiteral("quantity"), 24 }, { QStringLiteral("unit_price"), 12.5 },
                    { QStringLiteral("discount_rate"), 0 }, { QStringLiteral("total"), 300 } },
                QJsonObject { { QStringLiteral("description"), QStringLiteral("Huile d'olive moyen") },
                    { QStringLiteral("quantity"), QStringLiteral("10") },
                    { QStringLiteral("unit_price"), QStringLiteral("4,200") },
                    { QStringLiteral("discount_rate"), 0.05 }, { QStringLiteral("total"), 39.9 } },
                QJsonObject { { QStringLiteral("description"), QStringLiteral("Cahier lot de 3") },
                    { QStringLiteral("quantity"), 2 }, { QStringLiteral("unit_price"), 35 },
                    { QStringLiteral("total"), 70 } },
            } },
    };
    // On matched lines, margin is the product confidence less secondBestScore: 0.96 − 0.41 = 0.55
    // passes, 0.58 − 0.56 = 0.02 is flagged as ambiguous. The third line has no product, so its
    // productId is null and both scores are left out. totalTtc repeats the 0.5 added in
    // amount_ttc; change the two together, or the review contradicts the invoice as read.
    const QJsonObject review {
        { QStringLiteral("lines"),
            QJsonArray {
                QJsonObject { { QStringLiteral("productId"), 3 },
                    { QStringLiteral("product"), field(3, 3, 0.96, nullptr) },
                    { QStringLiteral("unitCostHt"), field(12.5, 11.8, 0.93, "PRICE_GAP") },
                    { QStringLiteral("tvaRate"), field(19, 7, 0.9, "VAT_MISMATCH") },
                    { QStringLiteral("secondBestScore"), 0.41 }, { QStringLiteral("margin"), 0.55 } },
                QJsonObject { { QStringLiteral("productId"), 14 },
                    { QStringLiteral("product"), field(14, 14, 0.58, "AMBIGUOUS_MATCH") },
                    { QStringLiteral("unitCostHt"), field(4.2, 4.2, 0.42, "LOW_CONFIDENCE") },
                    { QStringLiteral("tvaRate"), field(19, 19, 0.95, nullptr) },
                    { QStringLiteral("secondBestScore"), 0.56 }, { QStringLiteral("margin"), 0.02 } },
                QJsonObject { { QStringLiteral("productId"), QJsonValue() },
                    { QStringLiteral("product"),
                        field(QJsonValue(), QJsonValue(), 0.2, "NO_RELIABLE_MATCH") },
                    { QStringLiteral("unitCostHt"), field(35, QJsonValue(), 0.88, nullptr) },
                    { QStringLiteral("tvaRate"), field(QJsonValue(), 7, 0, "MISSING") } },
            } },
        { QStringLiteral("totalHt"),
            field(draft.value(QStringLiteral("totalHt")), draft.value(QStringLiteral("totalHt")), 0.9,
                nullptr) },
        { QStringLiteral("totalTva"),
            field(draft.value(QStringLiteral("totalTva")), draft.value(QStringLiteral("totalTva")), 0.9,
                nullptr) },
        { QStringLiteral("stampAmount"), field(1, 1, 0.97, nullptr) },
        { QStringLiteral("totalTtc"),
            field(draft.value(QStringLiteral("totalTtc")).toDouble() + 0.5,
                draft.value(QStringLiteral("totalTtc")), 0.8, "MATH_INCOHERENT") },
    };
    return QJsonObject { { QStringLiteral("receiptOrder"), draft }, { QStringLiteral("ocr"), ocr },
        { QStringLiteral("review"), review } };
}

// Reads a form part as an id. Spaces around the digits are dropped, so " 12 " gives 12; a missing
// part, other text, 0 and negative numbers give nullopt.
std::optional<qint64> formId(const QList<FormPart>& parts, const QString& name)
{
    const std::optional<FormPart> part = formPart(parts, name);
    bool ok = false;
    const qint64 id = part ? part->data.trimmed().toLongLong(&ok) : 0;
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// Checks the file first, then both ids, then the file name that simulates an outage, so the 503
// appears only for an otherwise complete form.
Answer fromOcr(const ReceiptOrderBook& book, const HttpRequest& request)
{
    const QList<FormPart> parts = formParts(request);
    const std::optional<FormPart> file = formPart(parts, QStringLiteral("file"));
    // A part named file but sent without a file name, like a plain form field, is refused just as
    // a missing or empty one. The later use of file->fileName relies on this check.
    if (!file || !file->fileName || file->data.isEmpty())
        return badRequest(request, QStringLiteral("Le fichier de la facture est obligatoire."));
    const std::optional<qint64> supplierId = formId(parts, QStringLiteral("supplierId"));
    const std::optional<qint64> warehouseId = formId(parts, QStringLiteral("warehouseId"));
    if (!supplierId || !warehouseId)
        return badRequest(request, QStringLiteral("Le fournisseur et le dépôt sont obligatoires."));
    // The demo's way to see the reading service down.
    if (file->fileName->compare(QStringLiteral("panne.pdf"), Qt::CaseInsensitive) == 0)
        return Answer::problem(503, QStringLiteral("Service Unavailable"),
            QStringLiteral("Le service de lecture des factures est indisponible. Réessayez plus tard."),
            QStringLiteral("OCR_UNAVAILABLE"), request.rawPath);
    return Answer::json(200, ocrAnswer(book.ocrDraft(tenantOf(request), *supplierId, *warehouseId)));
}

// Builds the lookups through which the receipt book reaches suppliers, warehouses, products and
// withholding types. The captured local references bind to the books themselves, not to the
// locals, so the lambdas stay usable after this function returns, for as long as those books live.
ReceiptOrderBook::Readers receiptOrderReaders(StandinServer& server)
{
    SupplierBook& suppliers = server.book<SupplierBook>();
    ArticleBook& articles = server.book<ArticleBook>();
    return ReceiptOrderBook::Readers {
        .supplier = [&suppliers](const QString& tenant, qint64 id) { return suppliers.find(tenant, id); },
        .warehouse = [](const QString& tenant, qint64 id) { return warehouseName(tenant, id); },
        .product = [&articles](const QString& tenant, qint64 id) -> std::optional<QJsonObject> {
            Catalogue& catalogue = articles.catalogue(tenant);
            const StandinProduct* product = catalogue.product(id);
            if (!product)
                return std::nullopt;
            return articles.productJson(catalogue, *product);
        },
        .withholdingType = [&suppliers](qint64 id) { return suppliers.withholdingTaxType(id); },
    };
}

} // namespace

void registerReceiptOrderRoutes(StandinServer& server)
{
    const QString kBase = QStringLiteral("/api/receipt-orders");
    ReceiptOrderBook& book = server.book<ReceiptOrderBook>();
    // Set before the seed callback is handed over, so the book has its lookups whenever the server
    // runs that callback.
    book.setReaders(receiptOrderReaders(server));
    server.seed([&] { book.seedDemo(demo::companyCode.toString()); });

    server.route("POST", kBase + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("GET", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        const std::optional<QJsonObject> order = id ? book.find(tenantOf(request), *id) : std::nullopt;
        return order ? Answer::json(200, *order) : receiptOrderNotFound(request);
    });
    // create has no outcome to map: its result is sent as it comes with 201, so whatever can be
    // refused must be caught by refusedBody beforehand.
    server.route("POST", kBase, [&book](const HttpRequest& request) {
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return Answer::json(201, book.create(tenantOf(request), request.jsonObject()));
    });
    // The receipt is looked up before the body is judged, so an unknown id gives 404 even with an
    // invalid body. The outcome of update is still mapped, as the lookup says nothing about the
    // receipt's state.
    server.route("PUT", kBase + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.find(tenantOf(request), *id))
            return receiptOrderNotFound(request);
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return answerOf(book.update(tenantOf(request), *id, request.jsonObject()), request);
    });
    // Takes no body: validate works from the tenant and the id, and a missing receipt shows in its
    // outcome rather than in a prior find.
    server.route("POST", kBase + QStringLiteral("/{id}/post"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.validate(tenantOf(request), *id), request) : receiptOrderNotFound(request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/correct"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.find(tenantOf(request), *id))
            return receiptOrderNotFound(request);
        if (std::optional<Answer> refused = refusedBody(book, request))
            return *refused;
        return answerOf(book.correct(tenantOf(request), *id, request.jsonObject(), userOf(request)), request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/cancel"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id)
            return receiptOrderNotFound(request);
        // A missing, null or non-text reason reaches the book as nullopt, while an empty string
        // still counts as given. What to make of either is left to cancel.
        const QJsonValue reason = request.jsonObject().value(QStringLiteral("reason"));
        const std::optional<QString> text
            = reason.isString() ? std::optional<QString>(reason.toString()) : std::nullopt;
        return answerOf(book.cancel(tenantOf(request), *id, text, userOf(request)), request);
    });
    server.route("POST", kBase + QStringLiteral("/{id}/correct-prices"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id)
            return receiptOrderNotFound(request);
        return answerOf(
            book.correctPrices(tenantOf(request), *id, request.jsonObject().value(QStringLiteral("lines"))),
            request);
    });
    // Cancelling a receipt, or correcting a validated one (which replaces it), take their rights.
    server.requirePermission(
        "POST", kBase + QStringLiteral("/{id}/cancel"), QStringLiteral("PURCHASE_CANCEL"));
    // The rule repeats the method and pattern of its route, so a renamed path has to change in
    // both places.
    server.requirePermission("POST", kBase + QStringLiteral("/{id}/correct"),
        QStringLiteral("PURCHASE_RECEIPT_CORRECT_VALIDATED"));
    // No POST route is bound to a bare /{id}, so /from-ocr and /search cannot be mistaken for a
    // receipt number.
    server.route("POST", kBase + QStringLiteral("/from-ocr"),
        [&book](const HttpRequest& request) { return fromOcr(book, request); });

    server.route(
        "GET", kRegularization + QStringLiteral("/eligibility"), [&book](const HttpRequest& request) {
            const std::optional<qint64> id = pathId(request);
            const std::optional<QJsonObject> answer
                = id ? book.eligibility(tenantOf(request), *id) : std::nullopt;
            return answer ? Answer::json(200, *answer) : receiptOrderNotFound(request);
        });
    // eligibility returns a plain object or nothing, but regularize returns a Result, so a refusal
    // or conflict reaches the client with its reason.
    server.route("POST", kRegularization, [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        return id ? answerOf(book.regularize(tenantOf(request), *id), request)
                  : receiptOrderNotFound(request);
    });
    // A validated receipt's prices corrected, an old one regularised: the super-administrator's.
    server.requireRoot("POST", kBase + QStringLiteral("/{id}/correct-prices"));
    server.requireRoot("POST", kRegularization);
}

} // namespace zantiro::standin
