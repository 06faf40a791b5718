#include "standin/routes/routes.h"

#include "standin/demo_data.h"
#include "standin/standin_server.h"

#include <QJsonArray>
#include <QJsonObject>

namespace zantiro::standin {

namespace {

struct Warehouse {
    int id;
    const char* code;
    const char* name;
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

// A whole number of at least `minimum` from the query, or the default when absent.
std::optional<int> queryNumber(const HttpRequest& request, const QString& key, int fallback, int minimum)
{
    if (!request.hasQueryItem(key))
        return fallback;
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    if (!ok || value < minimum)
        return std::nullopt;
    return value;
}

Answer search(const HttpRequest& request)
{
    const std::optional<int> page = queryNumber(request, QStringLiteral("page"), 0, 0);
    const std::optional<int> size = queryNumber(request, QStringLiteral("size"), 20, 1);
    if (!page || !size)
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Les paramètres page et size doivent être des entiers positifs."),
            QStringLiteral("VALIDATION_ERROR"), request.rawPath);

    // Only the demo company has warehouses.
    const bool demo = request.session && request.session->tenant == demo::companyCode;
    const int total = demo ? int(std::size(kDemoWarehouses)) : 0;
    QJsonArray content;
    const qint64 first = qint64(*page) * *size;
    for (qint64 i = first; i < qMin<qint64>(first + *size, total); ++i)
        content.append(toJson(kDemoWarehouses[i]));
    return Answer::json(200,
        QJsonObject {
            { QStringLiteral("content"), content },
            { QStringLiteral("totalPages"), (total + *size - 1) / *size },
            { QStringLiteral("totalElements"), total },
            { QStringLiteral("number"), *page },
            { QStringLiteral("size"), *size },
        });
}

} // namespace

void registerWarehouseRoutes(StandinServer& server)
{
    server.route("POST", QStringLiteral("/api/warehouses/search"),
        [](const HttpRequest& request) { return search(request); });
}

} // namespace zantiro::standin
