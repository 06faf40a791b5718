/*
 * Serves the fixed warehouse lists of the two demo companies, as a full paged search and as a
 * search by code or name, and gives other code a warehouse's name by id. Each lookup goes through
 * warehousesOf, which picks the table from the tenant, so one company's warehouses never show up
 * for the other. The tables are constants, so spans and pointers into them stay valid for the
 * whole run and nothing here changes state.
 */
#include "standin/routes/routes.h"
#include "standin/routes/warehouse_names.h"

#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/standin_server.h"
#include "standin/till_demo_data.h"

#include <QJsonObject>
#include <QList>

#include <span>

namespace zantiro::standin {

namespace {

// The texts are UTF-8 bytes and need QString::fromUtf8, or accented names come out garbled. An id
// is unique within one table only: 1 is the central depot of one company and the workshop of the
// other.
struct Warehouse {
    int id;
    const char* code;
    const char* name;
    // Passed on to the client as it is; neither search leaves out closed warehouses.
    bool active;
    bool central;
};

// The demo company's warehouses, in the order the search gives them; a few are closed.
constexpr Warehouse kDemoWarehouses[] = {
    { 1, "DEP-001", "Dépôt central Tunis", true, true },
    { 2, "MAG-002", "Magasin La Marsa", true, false },
    { 3, "ENT-003", "Entrepôt Ben Arous", true, false },
    { 4, "DEP-004", "Dépôt Sfax Nord", true, false },
    { 5, "MAG-005", "Magasin Sousse Centre", true, false },
    { 6, "DEP-006", "Dépôt Nabeul", false, false },
    { 7, "MAG-007", "Magasin Ariana", true, false },
    { 8, "ENT-008", "Entrepôt Radès Port", true, false },
    { 9, "DEP-009", "Dépôt Monastir", true, false },
    { 10, "MAG-010", "Magasin Bizerte", true, false },
    { 11, "DEP-011", "Dépôt Kairouan", false, false },
    { 12, "MAG-012", "Magasin Lac 2", true, false },
    { 13, "ENT-013", "Entrepôt Mégrine", true, false },
    { 14, "DEP-014", "Dépôt Gabès", true, false },
    { 15, "MAG-015", "Magasin Menzah 6", true, false },
    { 16, "DEP-016", "Dépôt Gafsa", false, false },
    { 17, "MAG-017", "Magasin Hammamet", true, false },
    { 18, "ENT-018", "Entrepôt Sfax Sud", true, false },
    { 19, "DEP-019", "Dépôt Médenine", true, false },
    { 20, "MAG-020", "Magasin Djerba Houmt Souk", true, false },
    { 21, "DEP-021", "Dépôt Béja", true, false },
    { 22, "MAG-022", "Magasin Manouba", false, false },
    { 23, "ENT-023", "Entrepôt Charguia", true, false },
    { 24, "DEP-024", "Dépôt Jendouba", true, false },
    { 25, "MAG-025", "Magasin Mahdia", true, false },
    { 26, "DEP-026", "Dépôt Kasserine", true, false },
    { 27, "MAG-027", "Magasin Zarzis", false, false },
    { 28, "ENT-028", "Entrepôt Enfidha", true, false },
    { 29, "DEP-029", "Dépôt Siliana", true, false },
    { 30, "MAG-030", "Magasin Tozeur", true, false },
    { 31, "DEP-031", "Dépôt Le Kef", true, false },
    { 32, "MAG-032", "Magasin Sidi Bou Saïd", true, false },
    { 33, "DEP-033", "Dépôt Zaghouan", false, false },
    { 34, "MAG-034", "Magasin Kélibia", true, false },
    { 35, "DEP-035", "Dépôt Tataouine", true, false },
    { 36, "ENT-036", "Entrepôt Sousse Kalâa", true, false },
};

// The jeweller has one workshop only: its documents need no warehouse choice.
constexpr Warehouse kJewelryWarehouses[] = {
    { 1, "ATL-001", "Atelier Bijouterie", true, true },
};

QJsonObject toJson(const Warehouse& w)
{
    return QJsonObject {
        { QStringLiteral("id"), w.id },
        { QStringLiteral("code"), QString::fromUtf8(w.code) },
        { QStringLiteral("name"), QString::fromUtf8(w.name) },
        { QStringLiteral("active"), w.active },
        { QStringLiteral("central"), w.central },
    };
}

// A view on the table, not a copy. An unknown tenant gets an empty span, which the callers handle
// as a list without entries.
std::span<const Warehouse> warehousesOf(const QString& tenant)
{
    if (tenant == demo::companyCode)
        return kDemoWarehouses;
    if (tenant == demo::jewelryCompanyCode)
        return kJewelryWarehouses;
    return {};
}

Answer search(const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    // Only the demo company and the jeweller have warehouses.
    const std::span<const Warehouse> warehouses
        = warehousesOf(request.session ? request.session->tenant : QString());
    return pageAnswer(
        *query, qsizetype(warehouses.size()), [warehouses](qsizetype i) { return toJson(warehouses[i]); });
}

// The value in the code or the name, ignoring case; an empty value keeps them all.
Answer searchByCodeOrName(const HttpRequest& request)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    // Trimmed first, so a value made of spaces keeps all warehouses, as a missing one does.
    const QString value = request.queryValue(QStringLiteral("value")).trimmed();
    QList<const Warehouse*> found;
    // The loop variable has to stay a reference: its address is kept in found and must point into
    // the table, not to a copy that ends with the iteration.
    for (const Warehouse& w : warehousesOf(request.session ? request.session->tenant : QString())) {
        // "sfax" finds warehouses 4 and 18 by name, "dep-00" finds 1, 4, 6 and 9 by code. Case is
        // ignored but accents are not: "medenine" does not find "Médenine".
        if (value.isEmpty() || QString::fromUtf8(w.code).contains(value, Qt::CaseInsensitive)
            || QString::fromUtf8(w.name).contains(value, Qt::CaseInsensitive))
            found.append(&w);
    }
    // The total is the number of matches, not the size of the table, so the pages cover the
    // filtered list.
    return pageAnswer(*query, found.size(), [&found](qsizetype i) { return toJson(*found.at(i)); });
}

} // namespace

QString warehouseName(const QString& tenant, qint64 id)
{
    // Closed warehouses are named too, so a document that refers to one keeps its label: id 6 of
    // the demo company gives "Dépôt Nabeul".
    for (const Warehouse& w : warehousesOf(tenant))
        if (w.id == id)
            return QString::fromUtf8(w.name);
    return {};
}

void registerWarehouseRoutes(StandinServer& server)
{
    // The handlers capture nothing, as their data comes from the tables and the request alone.
    server.route("POST", QStringLiteral("/api/warehouses/search"),
        [](const HttpRequest& request) { return search(request); });
    server.route("GET", QStringLiteral("/api/warehouses/searchByCodeOrName"),
        [](const HttpRequest& request) { return searchByCodeOrName(request); });
}

} // namespace zantiro::standin
