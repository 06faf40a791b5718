/*
 * Answers the supplier calls: create, update, two searches, a proposed code and the list of
 * withholding tax types. The handlers share one SupplierBook taken from the server, and whatever
 * concerns suppliers is asked of it for the request's tenant; the tax types are asked for without
 * one. Both searches build and sort their own list, then hand it to the paging step. Both writes
 * send the body through the same check first, so the book is written to only when nothing was
 * refused.
 */
#include "standin/books/supplier_book.h"
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/page_query.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <optional>

namespace zantiro::standin {

namespace {

const QString kSuppliersPath = QStringLiteral("/api/suppliers");

Answer supplierNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Fournisseur introuvable."),
        QStringLiteral("SUPPLIER_NOT_FOUND"), request.rawPath);
}

// The newest first when the body asks it (the client's search always does), else by id.
void sortAsAsked(QList<QJsonObject>& found, const QJsonObject& body)
{
    // Only the first entry of "sort" counts, and only its direction. A missing or empty array
    // makes at(0) undefined, which turns into an empty object and so into ascending ids. The match
    // is exact: "desc" in small letters also sorts ascending.
    const QJsonObject first = body.value(QStringLiteral("sort")).toArray().at(0).toObject();
    const bool descending = first.value(QStringLiteral("direction")).toString() == u"DESC";
    std::sort(found.begin(), found.end(), [descending](const QJsonObject& a, const QJsonObject& b) {
        return descending ? idOf(a) > idOf(b) : idOf(a) < idOf(b);
    });
}

Answer page(const HttpRequest& request, const QList<QJsonObject>& found)
{
    const std::optional<PageQuery> asked = pageQueryOf(request);
    if (!asked)
        return badPageQuery(request);
    // Rows are taken by index, so the caller must have sorted the whole list before; the size
    // given is that of all matches, not of one page.
    return pageAnswer(*asked, found.size(), [&found](qsizetype i) { return QJsonValue(found.at(i)); });
}

Answer search(const SupplierBook& book, const HttpRequest& request)
{
    QList<QJsonObject> found = book.suppliers(tenantOf(request));
    sortAsAsked(found, request.jsonObject());
    return page(request, found);
}

// The value in the code or the company name, ignoring case (an empty value keeps them all, as a
// picker opened before any typing asks); the newest first.
Answer searchByCodeOrName(const SupplierBook& book, const HttpRequest& request)
{
    // Trimmed first, so a value of spaces alone counts as empty and keeps every supplier.
    const QString value = request.queryValue(QStringLiteral("value")).trimmed();
    QList<QJsonObject> found;
    for (const QJsonObject& record : book.suppliers(tenantOf(request))) {
        // A match anywhere in the text is enough: "ab" keeps the code "FAB-1".
        if (value.isEmpty()
            || record.value(QStringLiteral("code")).toString().contains(value, Qt::CaseInsensitive)
            || SupplierBook::nameOf(record).contains(value, Qt::CaseInsensitive))
            found.append(record);
    }
    std::sort(found.begin(), found.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return idOf(a) > idOf(b); });
    return page(request, found);
}

// The record to store from the body, or the refusal: a company name and a code are needed, the
// code must be free and the withholding type known. The type is stored flat, from its own record.
std::optional<Answer> refusedBody(
    const SupplierBook& book, const HttpRequest& request, qint64 id, QJsonObject& record)
{
    if (!request.json().isObject())
        return badRequest(request, QStringLiteral("Le corps doit être un objet JSON."));
    record = request.jsonObject();
    // An id in the body is dropped: update takes the supplier from the path, and create hands over
    // a record without one.
    record.remove(QStringLiteral("id"));
    // These fields follow from the type id, so what the client sent is dropped. Otherwise a
    // supplier saved without a type would keep the code, label and rate of an earlier one.
    for (const char* key :
        { "withholdingTaxCode", "withholdingTaxLabel", "withholdingTaxRate", "withholdingTaxType" })
        record.remove(QString::fromLatin1(key));
    if (record.value(QStringLiteral("raisonSociale")).toString().trimmed().isEmpty())
        return badRequest(request, QStringLiteral("La raison sociale est obligatoire."));
    const QString code = record.value(QStringLiteral("code")).toString().trimmed();
    if (code.isEmpty())
        return badRequest(request, QStringLiteral("Le code fournisseur est obligatoire."));
    // The id tells the book which supplier is being written; create has none yet and passes 0.
    if (book.codeTaken(tenantOf(request), code, id))
        return Answer::problem(409, QStringLiteral("Conflict"),
            QStringLiteral("Le code fournisseur %1 est déjà utilisé.").arg(code), QStringLiteral("APP_1603"),
            request.rawPath);
    const QJsonValue typeId = record.value(QStringLiteral("withholdingTaxTypeId"));
    // No type is a valid choice. The key is removed so that a null is not stored.
    if (typeId.isNull() || typeId.isUndefined()) {
        record.remove(QStringLiteral("withholdingTaxTypeId"));
        return std::nullopt;
    }
    const std::optional<QJsonObject> type = book.withholdingTaxType(typeId.toInteger());
    // toInteger gives 0 for a value that is not a number, so the isDouble test is what refuses a
    // text id, whatever the lookup found.
    if (!typeId.isDouble() || !type)
        return badRequest(request, QStringLiteral("Type de retenue à la source introuvable."));
    record.insert(QStringLiteral("withholdingTaxCode"), type->value(QStringLiteral("code")));
    record.insert(QStringLiteral("withholdingTaxLabel"), type->value(QStringLiteral("label")));
    record.insert(QStringLiteral("withholdingTaxRate"), type->value(QStringLiteral("rate")));
    return std::nullopt;
}

Answer create(SupplierBook& book, const HttpRequest& request)
{
    QJsonObject record;
    // The record is filled while the checks run, so it is complete only when no refusal comes
    // back.
    if (const std::optional<Answer> refusal = refusedBody(book, request, 0, record))
        return *refusal;
    return Answer::json(201, book.create(tenantOf(request), record));
}

Answer update(SupplierBook& book, const HttpRequest& request)
{
    const std::optional<qint64> id = pathId(request);
    // An unreadable id and an id unknown to this tenant get the same 404, before the body is
    // looked at.
    if (!id || !book.find(tenantOf(request), *id))
        return supplierNotFound(request);
    QJsonObject record;
    if (const std::optional<Answer> refusal = refusedBody(book, request, *id, record))
        return *refusal;
    // The find above established that the supplier exists, which the dereference here relies on.
    return Answer::json(200, *book.update(tenantOf(request), *id, record));
}

Answer withholdingTaxTypes(const SupplierBook& book)
{
    QJsonArray types;
    for (const QJsonObject& type : book.withholdingTaxTypes())
        types.append(type);
    return Answer::json(200, types);
}

} // namespace

void registerSupplierRoutes(StandinServer& server)
{
    // The handlers keep a reference to this book and run long after this function returns, so the
    // book must live as long as the routes do.
    SupplierBook& book = server.book<SupplierBook>();
    server.route(
        "POST", kSuppliersPath, [&book](const HttpRequest& request) { return create(book, request); });
    server.route("POST", kSuppliersPath + QStringLiteral("/search"),
        [&book](const HttpRequest& request) { return search(book, request); });
    server.route("GET", kSuppliersPath + QStringLiteral("/searchByCodeOrName"),
        [&book](const HttpRequest& request) { return searchByCodeOrName(book, request); });
    // The code is only proposed: create reads the code from its own body and checks it again, so
    // one taken in the meantime still gets a 409.
    server.route("GET", kSuppliersPath + QStringLiteral("/nextCode"), [&book](const HttpRequest& request) {
        return Answer::json(
            200, QJsonObject { { QStringLiteral("code"), book.nextCode(tenantOf(request)) } });
    });
    server.route("PUT", kSuppliersPath + QStringLiteral("/{id}"),
        [&book](const HttpRequest& request) { return update(book, request); });
    server.route("GET", QStringLiteral("/api/purchase/withholding-tax-types"),
        [&book](const HttpRequest&) { return withholdingTaxTypes(book); });
}

} // namespace zantiro::standin
