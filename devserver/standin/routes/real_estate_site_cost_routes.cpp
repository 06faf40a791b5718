/*
 * Registers the HTTP routes for two kinds of project cost: service expenses and stock allocated
 * from a warehouse. Handlers read the tenant from the request, check the body against the books
 * and then store JSON rows in the shared RealEstateBook. Names, costs and payment figures are
 * filled in here from the books rather than left to the client. An allocation also lowers the
 * on-hand quantities in the article catalogue. Checks come before the first write, so a refused
 * request leaves rows and stock as they were.
 */
#include "standin/routes/real_estate_api.h"

#include "standin/books/article_book.h"
#include "standin/books/site_expense_payments.h"
#include "standin/books/supplier_book.h"
#include "standin/routes/warehouse_names.h"

#include <cmath>

namespace zantiro::standin::realestate {

namespace {

void registerServiceExpenses(Api& api)
{
    RealEstateBook& book = api.book();
    // The handler runs long after this function has returned. Capturing the reference book by
    // reference binds to the object it refers to, not to the local name, so the book itself must
    // outlive the routes.
    api.get(QStringLiteral("/service-expenses"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::serviceExpense, key("projectId"), *project)));
    });
    const SupplierBook& suppliers = api.server().book<SupplierBook>();
    api.post(QStringLiteral("/service-expenses"), [&book, &suppliers](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        // A missing or non-integer projectId reads as 0 and is looked up as such.
        if (!book.find(tenant, Kind::project, body.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        // The supplier's name as the server joins it; an unknown supplier is refused.
        if (body.value(key("supplierId")).isDouble()) {
            // This lookup runs just for a numeric supplierId; an expense with none, or with null,
            // is accepted without it.
            const std::optional<QJsonObject> supplier
                = suppliers.find(tenant, body.value(key("supplierId")).toInteger());
            if (!supplier)
                return realEstateNotFound(request, QStringLiteral("Fournisseur"));
            body.insert(key("supplierName"), SupplierBook::nameOf(*supplier));
        }
        const double amount = body.value(key("amount")).toDouble();
        // A missing or non-numeric amount reads as 0, so it is refused together with zero and
        // negative ones.
        if (!(amount > 0))
            return badRequest(request, QStringLiteral("Le montant de la dépense doit être positif."));
        if (!body.contains(key("status")) || body.value(key("status")).isNull())
            body.insert(key("status"), QStringLiteral("PLANIFIEE"));
        // These inserts overwrite whatever the client sent under the same keys. A new expense of
        // 250 starts with 0 paid, 0 validated, 250 remaining and version 0.
        body.insert(key("paidAmount"), 0);
        body.insert(key("validatedPaidAmount"), 0);
        body.insert(key("remainingAmount"), amount);
        body.insert(key("paymentStatus"), expenseCoverageOf(amount, 0));
        body.insert(key("version"), 0);
        return Answer::json(201, book.create(tenant, Kind::serviceExpense, body));
    });
    // Finds the expense named by the path, but only if the projectId of the query is the project
    // it belongs to. Expense 7 of project 3 asked for with projectId=4 gives nullopt, just like an
    // unknown id, so callers answer both with the same not-found. Handlers capture this lambda by
    // copy because the local one ends with the function.
    const auto expenseOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        const std::optional<qint64> project = queryId(request, "projectId");
        const std::optional<QJsonObject> found
            = id ? book.find(tenantOf(request), Kind::serviceExpense, *id) : std::nullopt;
        if (!found || !project || found->value(key("projectId")).toInteger() != *project)
            return std::nullopt;
        return found;
    };
    api.post(QStringLiteral("/service-expenses/{id}/status"), [&book, expenseOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = expenseOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Dépense"));
        // The new status comes from the query string, not from a JSON body.
        const QString target = request.queryValue(QStringLiteral("target"));
        static const QStringList targets { QStringLiteral("PLANIFIEE"), QStringLiteral("REALISEE"),
            QStringLiteral("ANNULEE") };
        if (!targets.contains(target))
            return badRequest(request, QStringLiteral("Statut inconnu : %1").arg(target));
        // Another user keeps editing the shared demo expense: every change of it is stale.
        if (text(*stored, "description") == u"Prestation partagée")
            return realEstateConflict(request, QStringLiteral("La prestation a été modifiée entre-temps."));
        // Cancelled is a final state: even a repeated ANNULEE is refused here.
        if (text(*stored, "status") == u"ANNULEE")
            return realEstateConflict(
                request, QStringLiteral("Une dépense annulée ne change plus de statut."));
        // A payment blocks just the cancellation; moves between PLANIFIEE and REALISEE stay
        // possible in both directions.
        if (target == u"ANNULEE" && number(*stored, "paidAmount") > 0)
            return realEstateConflict(
                request, QStringLiteral("Une dépense déjà payée en partie ne peut pas être annulée."));
        const qint64 id = stored->value(key("id")).toInteger();
        // The version grows by one with each accepted call, even when the target equals the
        // current status. Dereferencing the merge result relies on expenseOf having just found
        // this row.
        return Answer::json(200,
            *book.merge(tenantOf(request), Kind::serviceExpense, id,
                { { key("status"), target },
                    { key("version"), stored->value(key("version")).toInt() + 1 } }));
    });
    api.get(
        QStringLiteral("/service-expenses/{id}/payments"), [&book, expenseOf](const HttpRequest& request) {
            const std::optional<QJsonObject> stored = expenseOf(request);
            if (!stored)
                return realEstateNotFound(request, QStringLiteral("Dépense"));
            // Payments are selected by expense alone, since expenseOf has already tied the expense
            // to the tenant and project.
            return Answer::json(200,
                arrayOf(book.where(tenantOf(request), Kind::expensePayment, key("serviceExpenseId"),
                    stored->value(key("id")).toInteger())));
        });
}

void registerStockAllocations(Api& api)
{
    RealEstateBook& book = api.book();
    StandinServer& server = api.server();
    api.get(QStringLiteral("/stock-allocations"), [&book](const HttpRequest& request) {
        const std::optional<qint64> project = queryId(request, "projectId");
        if (!project)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::stockAllocation, key("projectId"), *project)));
    });
    api.post(QStringLiteral("/stock-allocations"), [&book, &server](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonObject body = request.jsonObject();
        if (!book.find(tenant, Kind::project, body.value(key("projectId")).toInteger()))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        // An empty name is how an unknown warehouse shows itself here.
        const QString warehouse = warehouseName(tenant, body.value(key("sourceWarehouseId")).toInteger());
        if (warehouse.isEmpty())
            return realEstateNotFound(request, QStringLiteral("Dépôt"));
        const QJsonArray lines = body.value(key("lines")).toArray();
        // A missing or non-array lines member reads as an empty array and gets the same answer.
        if (lines.isEmpty())
            return badRequest(request, QStringLiteral("Ajoutez au moins un article."));
        // Each line as stored: the product's name, code and unit, its cost at the standard cost.
        Catalogue& catalogue = server.book<ArticleBook>().catalogue(tenant);
        // Lines are all checked and priced into this array before any stock moves. With a single
        // pass, a bad third line would refuse the request after the first two had already been
        // deducted.
        QJsonArray stored;
        for (const QJsonValue& value : lines) {
            const QJsonObject line = value.toObject();
            const double quantity = line.value(key("quantity")).toDouble();
            if (!(quantity > 0))
                return badRequest(request, QStringLiteral("Chaque quantité doit être positive."));
            const StandinProduct* product = catalogue.product(line.value(key("productId")).toInteger());
            if (!product)
                return realEstateNotFound(request, QStringLiteral("Produit"));
            // Of the client's line, just the product id and quantity are used. The cost is copied
            // at its present value and the total rounded to three decimals: 3 at 0.3333 gives
            // 0.9999, then 999.9, rounded to 1000, stored as 1.
            stored.append(
                QJsonObject { { key("productId"), product->id }, { key("productName"), product->name },
                    { key("productReference"), product->code }, { key("productUnit"), product->productUnit },
                    { key("quantity"), quantity }, { key("unitCostHt"), product->standardCostHt },
                    { key("totalCostHt"), std::round(quantity * product->standardCostHt * 1000) / 1000 } });
        }
        // What leaves the warehouse for the site is no longer on hand.
        for (const QJsonValue& line : std::as_const(stored))
            if (StandinProduct* product
                = catalogue.product(line.toObject().value(key("productId")).toInteger()))
                product->quantity -= line.toObject().value(key("quantity")).toDouble();
        // The priced lines replace the client's, and the date is the book's own today, whatever
        // the body held.
        body.insert(key("lines"), stored);
        body.insert(key("sourceWarehouseName"), warehouse);
        body.insert(key("allocationDate"), RealEstateBook::day(book.today()));
        return Answer::json(201, book.create(tenant, Kind::stockAllocation, body));
    });
}

} // namespace

// Entry point for both groups; their paths are distinct and neither registration uses a result of
// the other.
void registerSiteCosts(Api& api)
{
    registerServiceExpenses(api);
    registerStockAllocations(api);
}

} // namespace zantiro::standin::realestate
