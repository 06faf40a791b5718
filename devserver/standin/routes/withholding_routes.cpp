/*
 * Registers three routes that create, change and delete withholding tax types in the supplier
 * book, which holds the records these handlers share. POST and PUT pass the sent JSON through one
 * check that yields either the object to store or a refusal text, so both keep the same rules. PUT
 * and DELETE first need an id that parses and that the book knows, else they answer 404. The three
 * routes ask for the same permission code.
 */
#include "standin/routes/routes.h"

#include "standin/books/supplier_book.h"
#include "standin/routes/route_helpers.h"
#include "standin/standin_server.h"

#include <optional>
#include <variant>

namespace zantiro::standin {

namespace {

const QString kTypes = QStringLiteral("/api/purchase/withholding-tax-types");

Answer withholdingNotFound(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Retenue introuvable."),
        QStringLiteral("WITHHOLDING_TAX_TYPE_NOT_FOUND"), request.rawPath);
}

// The stored form of a sent type, or the reason it is refused: a code and a label, a rate between
// 0 and 1, a code no other type has.
std::variant<QJsonObject, QString> checked(const SupplierBook& book, const QJsonObject& body, qint64 exceptId)
{
    // Trimming comes before the tests, so a code of blanks counts as missing, and the trimmed text
    // is what gets compared and stored.
    const QString code = body.value(QLatin1StringView("code")).toString().trimmed();
    const QString label = body.value(QLatin1StringView("label")).toString().trimmed();
    const QJsonValue rate = body.value(QLatin1StringView("rate"));
    if (code.isEmpty() || label.isEmpty())
        return QStringLiteral("Le code et le libellé sont obligatoires.");
    // The rate is a fraction: 0.015 passes, as do 0 and 1 themselves, while 1.5 and the string
    // "0.2" are refused.
    if (!rate.isDouble() || rate.toDouble() < 0 || rate.toDouble() > 1)
        return QStringLiteral("Le taux doit être entre 0 et 1.");
    // The type being changed is skipped by its id, so a PUT may keep its own code. Case is ignored
    // for the others: "RS1" clashes with "rs1".
    for (const QJsonObject& type : book.withholdingTaxTypes()) {
        if (type.value(QLatin1StringView("id")).toInteger() != exceptId
            && type.value(QLatin1StringView("code")).toString().compare(code, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Le code %1 est déjà utilisé.").arg(code);
    }
    // A missing or non-boolean flag is stored as true, on PUT as well as on POST.
    const QJsonValue active = body.value(QLatin1StringView("active"));
    return QJsonObject { { QStringLiteral("code"), code }, { QStringLiteral("label"), label },
        { QStringLiteral("rate"), rate.toDouble() },
        { QStringLiteral("active"), active.isBool() ? active.toBool() : true } };
}

} // namespace

// The list itself is answered with the suppliers' routes; these write it.
void registerWithholdingRoutes(StandinServer& server)
{
    SupplierBook& book = server.book<SupplierBook>();
    server.route("POST", kTypes, [&book](const HttpRequest& request) {
        const auto type = checked(book, request.jsonObject(), 0);
        if (const QString* refused = std::get_if<QString>(&type))
            return badRequest(request, *refused);
        return Answer::json(201, book.addWithholdingTaxType(std::get<QJsonObject>(type)));
    });
    server.route("PUT", kTypes + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.withholdingTaxType(*id))
            return withholdingNotFound(request);
        const auto type = checked(book, request.jsonObject(), *id);
        if (const QString* refused = std::get_if<QString>(&type))
            return badRequest(request, *refused);
        // This dereference relies on the lookup above, which has already answered 404 for an id
        // the book does not know.
        return Answer::json(200, *book.updateWithholdingTaxType(*id, std::get<QJsonObject>(type)));
    });
    server.route("DELETE", kTypes + QStringLiteral("/{id}"), [&book](const HttpRequest& request) {
        const std::optional<qint64> id = pathId(request);
        if (!id || !book.removeWithholdingTaxType(*id))
            return withholdingNotFound(request);
        return Answer::empty(204);
    });
    // Creating, changing and deleting a type are the purchases' writes.
    const QString write = QStringLiteral("PURCHASE_CREATE");
    server.requirePermission("POST", kTypes, write);
    server.requirePermission("PUT", kTypes + QStringLiteral("/{id}"), write);
    server.requirePermission("DELETE", kTypes + QStringLiteral("/{id}"), write);
}

} // namespace zantiro::standin
