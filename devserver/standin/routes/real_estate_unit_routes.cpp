/*
 * Registers the routes for a project's units: listing, browsing, CSV export, creation, editing,
 * placing on a plan, delivery and deletion, plus one public picture. Units are JSON rows in the
 * RealEstateBook, kept per tenant. Browse and export share one filter and one row builder, which
 * adds project, price and occupant details to a copy, so those details are not written back.
 * Routes for a single unit first look it up through a common lambda, then check its state before
 * changing it. Delivery requires a sold unit, and deletion an available one that no live contract
 * lists.
 */
#include "standin/csv_sheet.h"
#include "standin/png_bytes.h"
#include "standin/routes/real_estate_api.h"

#include <QImage>
#include <QPainter>

#include <cmath>

namespace zantiro::standin::realestate {

namespace {

// A photo kept as a path of the stand-in is given as its full address.
QJsonObject withPhotoAddress(StandinServer& server, QJsonObject unit)
{
    // The unit is a copy, so the stored row keeps its short path and the address is built anew
    // from the server for each answer. A photoUrl that does not begin with a slash is left as it
    // is.
    const QString photo = text(unit, "photoUrl");
    if (photo.startsWith(QLatin1Char('/')))
        unit.insert(key("photoUrl"), server.url(photo).toString());
    return unit;
}

// The filters of the browse; the export takes no block or floor.
bool unitMatches(const HttpRequest& request, const QJsonObject& unit, bool withPlace)
{
    // Filters combine with AND, and an absent one lets the unit through. Without projectId the
    // units of all the tenant's projects pass, whereas the plain unit list insists on one.
    const std::optional<qint64> projectId = queryId(request, "projectId");
    if (projectId && unit.value(key("projectId")).toInteger() != *projectId)
        return false;
    if (withPlace && request.hasQueryItem(QStringLiteral("block"))
        && text(unit, "block") != request.queryValue(QStringLiteral("block")))
        return false;
    // The isDouble test matters because a missing floor would read as 0, and units without a floor
    // would then turn up under floor=0.
    if (withPlace && request.hasQueryItem(QStringLiteral("floor"))
        && (!unit.value(key("floor")).isDouble()
            || unit.value(key("floor")).toInt() != request.queryValue(QStringLiteral("floor")).toInt()))
        return false;
    if (request.hasQueryItem(QStringLiteral("unitType"))
        && text(unit, "unitType") != request.queryValue(QStringLiteral("unitType")))
        return false;
    if (request.hasQueryItem(QStringLiteral("status"))
        && text(unit, "status") != request.queryValue(QStringLiteral("status")))
        return false;
    // The search looks for a part of the unit number, ignoring case: "a1" finds "A12". Blank text
    // filters nothing.
    const QString search = request.queryValue(QStringLiteral("search")).trimmed();
    return search.isEmpty() || text(unit, "unitNumber").contains(search, Qt::CaseInsensitive);
}

// A unit as the browse lists it: its project's name, its price with the project's VAT when the
// project has a rate, and who holds it.
QJsonObject browseRow(
    StandinServer& server, const RealEstateBook& book, const QString& tenant, QJsonObject unit)
{
    // If the project is not found, the name is empty and the rate 0, so no price with VAT is
    // added.
    const std::optional<QJsonObject> project
        = book.find(tenant, Kind::project, unit.value(key("projectId")).toInteger());
    unit.insert(key("projectName"), project ? text(*project, "name") : QString());
    const double vat = project ? number(*project, "vatRate") : 0;
    // Multiplying by (100 + vat) and 10 gives thousandths, which are rounded and divided back,
    // leaving three decimals. For 99.999 at 19 percent: 118998.81, rounded to 118999, gives
    // 118.999.
    if (vat > 0 && unit.value(key("salePrice")).isDouble())
        unit.insert(key("salePriceTtc"), std::round(number(unit, "salePrice") * (100 + vat) * 10) / 1000);
    // A missing or null id reads as 0 and skips the lookup.
    if (const qint64 reservationId = unit.value(key("activeReservationId")).toInteger()) {
        if (const std::optional<QJsonObject> r = book.find(tenant, Kind::reservation, reservationId)) {
            unit.insert(key("occupantLabel"), text(*r, "clientName"));
            unit.insert(key("reservationExpirationDate"), r->value(key("expirationDate")));
        }
    }
    // This must stay after the reservation: when a unit has both, the contract's client replaces
    // the reservation's as occupant, while the reservation's expiry date remains in the row.
    if (const qint64 contractId = unit.value(key("activeContractId")).toInteger()) {
        if (const std::optional<QJsonObject> k = book.find(tenant, Kind::contract, contractId)) {
            unit.insert(key("occupantLabel"), text(*k, "clientName"));
            unit.insert(key("occupantReference"), text(*k, "contractNumber"));
        }
    }
    return withPhotoAddress(server, unit);
}

// A small picture of a façade for the units' photos; the route has no other file.
QByteArray unitPhoto()
{
    QImage image(320, 200, QImage::Format_ARGB32);
    image.fill(QColor(0xBB, 0xDE, 0xFB));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF5, 0xF5, 0xF5));
    // The wall is 140 wide from x = 90 and reaches the bottom edge of the 200-pixel image.
    painter.drawRect(90, 50, 140, 150);
    painter.setBrush(QColor(0x42, 0x7C, 0xB8));
    // Windows are 26 wide at a step of 42, leaving gaps of 16. Columns start at 105, 147 and 189,
    // so the last ends at 215, 15 short of the wall's right edge at 230, matching the left margin.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawRect(105 + col * 42, 65 + row * 42, 26, 26);
    // Ended by hand so that the painter is no longer active on the image while it is being
    // encoded.
    painter.end();
    return pngBytes(image);
}

} // namespace

void registerUnits(Api& api)
{
    RealEstateBook& book = api.book();
    // Gives the stored rows as they are: photo paths are not completed and nothing is joined in,
    // unlike the browse.
    api.get(QStringLiteral("/units"), [&book](const HttpRequest& request) {
        const std::optional<qint64> projectId = queryId(request, "projectId");
        if (!projectId)
            return badRequest(request, QStringLiteral("Le paramètre projectId est obligatoire."));
        return Answer::json(
            200, arrayOf(book.where(tenantOf(request), Kind::unit, key("projectId"), *projectId)));
    });
    StandinServer& server = api.server();
    api.get(QStringLiteral("/units/browse"), [&server, &book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        QJsonArray items;
        // The filter runs on the stored unit first, so the project, reservation and contract
        // lookups are made just for units that will be listed.
        for (const QJsonObject& unit : book.all(tenant, Kind::unit))
            if (unitMatches(request, unit, true))
                items.append(browseRow(server, book, tenant, unit));
        return Answer::json(200, items);
    });
    // The same rows as the browse, filtered by project, type, status and search only.
    api.get(QStringLiteral("/units/export.csv"), [&server, &book](const HttpRequest& request) {
        const QString tenant = tenantOf(request);
        // The eight headings must keep the same order as the cells built in the loop below.
        QByteArray sheet
            = csvLine(QStringLiteral("Référence;Projet;Bloc;Étage;Type;Surface habitable;Prix HT;Statut")
                          .split(QLatin1Char(';')));
        for (const QJsonObject& unit : book.all(tenant, Kind::unit)) {
            if (!unitMatches(request, unit, false))
                continue;
            const QJsonObject row = browseRow(server, book, tenant, unit);
            // Missing numbers become empty cells rather than 0, so an unknown floor is not
            // mistaken for floor 0. Prices have three decimals and a point whatever the locale:
            // 125000 is written as 125000.000.
            sheet += csvLine({ text(row, "unitNumber"), text(row, "projectName"), text(row, "block"),
                row.value(key("floor")).isDouble() ? QString::number(row.value(key("floor")).toInt())
                                                   : QString(),
                text(row, "unitType"),
                row.value(key("surfaceArea")).isDouble() ? QString::number(number(row, "surfaceArea"))
                                                         : QString(),
                row.value(key("salePrice")).isDouble() ? QString::number(number(row, "salePrice"), 'f', 3)
                                                       : QString(),
                text(row, "status") });
        }
        return Answer::raw(200, sheet, QByteArrayLiteral("text/csv; charset=utf-8"));
    });
    // An unusable id in the path and an id unknown to this tenant both give nullopt, so callers
    // need a single not-found answer. It is captured by copy, as the local lambda does not outlive
    // the registration.
    const auto unitOf = [&book](const HttpRequest& request) -> std::optional<QJsonObject> {
        const std::optional<qint64> id = positivePathId(request, "id");
        return id ? book.find(tenantOf(request), Kind::unit, *id) : std::nullopt;
    };
    api.get(QStringLiteral("/units/{id}"), [&server, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> unit = unitOf(request);
        return unit ? Answer::json(200, withPhotoAddress(server, *unit))
                    : realEstateNotFound(request, QStringLiteral("Unité"));
    });
    api.post(QStringLiteral("/units"), [&book](const HttpRequest& request) {
        QJsonObject body = request.jsonObject();
        const qint64 projectId = body.value(key("projectId")).toInteger();
        if (!book.find(tenantOf(request), Kind::project, projectId))
            return realEstateNotFound(request, QStringLiteral("Projet"));
        // Trimming serves the test alone: a number made of blanks is refused, but an accepted one
        // is stored as sent.
        if (text(body, "unitNumber").trimmed().isEmpty())
            return badRequest(request, QStringLiteral("Le numéro de l'unité est obligatoire."));
        // An explicit null counts as no status, so the unit still starts as available.
        if (!body.contains(key("status")) || body.value(key("status")).isNull())
            body.insert(key("status"), QStringLiteral("AVAILABLE"));
        return Answer::json(201, book.create(tenantOf(request), Kind::unit, body));
    });
    api.put(QStringLiteral("/units/{id}"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        QJsonObject body = request.jsonObject();
        // An edit cannot move a unit to another project: the stored projectId overrides the one in
        // the body.
        body.insert(key("projectId"), stored->value(key("projectId")));
        // The row is replaced as a whole, so values set by sales and delivery are carried over
        // from the stored one. A unit with activeContractId 12 keeps 12 whether the body omits it
        // or sends another.
        for (const char* kept : { "saleDate", "deliveryDate", "activeReservationId", "activeContractId" })
            if (stored->contains(key(kept)))
                body.insert(key(kept), stored->value(key(kept)));
        return Answer::json(
            200, *book.replace(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(), body));
    });
    api.del(QStringLiteral("/units/{id}"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        // The status is tested first, which spares the scan of contracts for units that are
        // refused anyway.
        if (text(*stored, "status") != u"AVAILABLE")
            return realEstateConflict(
                request, QStringLiteral("Seule une unité disponible peut être supprimée."));
        const qint64 unitId = stored->value(key("id")).toInteger();
        // The unit's own status does not tell whether a contract lists it, so the tenant's
        // contracts are searched too. Cancelled ones are passed over; in any other status, one
        // matching entry in its units is enough to refuse.
        for (const QJsonObject& contract : book.all(tenantOf(request), Kind::contract))
            if (text(contract, "status") != u"CANCELED")
                for (const QJsonValue& held : contract.value(key("units")).toArray())
                    if (held.toObject().value(key("unitId")).toInteger() == unitId)
                        return realEstateConflict(request,
                            QStringLiteral(
                                "Cette unité figure dans un contrat : annulez ou modifiez d'abord le "
                                "contrat."));
        book.remove(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger());
        return Answer::empty(204);
    });
    api.put(QStringLiteral("/units/{id}/position"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        const QJsonObject body = request.jsonObject();
        // Only the four position members are copied here, so anything else in the body is ignored
        // and the merge leaves the unit's other fields alone.
        QJsonObject position;
        for (const char* member : { "positionX", "positionY", "positionWidth", "positionHeight" }) {
            const QJsonValue value = body.value(key(member));
            // All four values are required: a missing one is not a number and is refused. The
            // bounds 0 and 100 are themselves accepted. Nothing is written until the loop has
            // passed, so a position is never half updated.
            if (!value.isDouble() || value.toDouble() < 0 || value.toDouble() > 100)
                return badRequest(request,
                    QStringLiteral("La position doit être donnée en pourcentage du plan (0 à 100)."));
            position.insert(key(member), value);
        }
        return Answer::json(
            200, *book.merge(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(), position));
    });
    api.post(QStringLiteral("/units/{id}/deliver"), [&book, unitOf](const HttpRequest& request) {
        const std::optional<QJsonObject> stored = unitOf(request);
        if (!stored)
            return realEstateNotFound(request, QStringLiteral("Unité"));
        const QDate date = QDate::fromString(request.queryValue(QStringLiteral("deliveryDate")), Qt::ISODate);
        // A missing date and an impossible one such as 2023-02-30 both parse as invalid. This
        // comes before the status check, so a bad date is reported even for an unsold unit.
        if (!date.isValid())
            return badRequest(
                request, QStringLiteral("La date de remise des clés est obligatoire (AAAA-MM-JJ)."));
        // A unit already DELIVERED is refused as well, so a second call cannot change its delivery
        // date.
        if (text(*stored, "status") != u"SOLD")
            return realEstateConflict(request, QStringLiteral("Seule une unité vendue peut être livrée."));
        // Status and date go into one merge, so the unit is not stored as delivered without its
        // date.
        return Answer::json(200,
            *book.merge(tenantOf(request), Kind::unit, stored->value(key("id")).toInteger(),
                { { key("status"), QStringLiteral("DELIVERED") },
                    { key("deliveryDate"), RealEstateBook::day(date) } }));
    });
    // Unit photos are read like any picture on the web: no token, no tenant.
    server.route(
        "GET", QStringLiteral("/public/real-estate/unit-photos/{file}"),
        [](const HttpRequest& request) {
            // A single file name is served; any other gets an empty 404. The picture is drawn
            // again for each request, so nothing has to be kept on disk.
            if (request.pathParams.value(QStringLiteral("file")) != u"ol-02.png")
                return Answer::empty(404);
            return Answer::raw(200, unitPhoto(), QByteArrayLiteral("image/png"));
        },
        StandinServer::Access::Public);
}

} // namespace zantiro::standin::realestate
