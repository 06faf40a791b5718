#include "standin/routes/routes.h"

#include "standin/answer.h"
#include "standin/standin_server.h"

#include <QJsonObject>

namespace zantiro::standin {

namespace {

struct ReferenceProduct {
    const char* barcode;
    const char* name;
    const char* brand; // null: none
    const char* categoryCode; // null: no category
    const char* categoryName;
};

// A few products of the shared catalogue that the demo shop does not sell yet; the categories
// carry the demo families' codes.
constexpr ReferenceProduct kProducts[] = {
    { "6191234567890", "Eau minérale naturelle 1,5 L", "Source Bleue", "FAM001", "Boissons" },
    { "6199876543210", "Chocolat au lait 100 g", "Carthago Choco", "FAM008", "Confiserie" },
    { "6195550001112", "Savon à l'huile d'olive", nullptr, nullptr, nullptr },
};

// Codes a shop prints for its own goods (prefix 2) are never in the shared catalogue.
bool isShopOwnCode(const QString& barcode) { return barcode.startsWith(QLatin1Char('2')); }

QJsonObject productJson(const ReferenceProduct& p)
{
    QJsonObject json { { QStringLiteral("barcode"), QString::fromUtf8(p.barcode) },
        { QStringLiteral("name"), QString::fromUtf8(p.name) } };
    if (p.brand)
        json.insert(QStringLiteral("brandName"), QString::fromUtf8(p.brand));
    if (p.categoryCode)
        json.insert(QStringLiteral("category"),
            QJsonObject { { QStringLiteral("code"), QString::fromUtf8(p.categoryCode) },
                { QStringLiteral("name"), QString::fromUtf8(p.categoryName) } });
    return json;
}

Answer byBarcode(const HttpRequest& request)
{
    const QString barcode = request.pathParams.value(QStringLiteral("barcode"));
    if (isShopOwnCode(barcode))
        return Answer::problem(400, QStringLiteral("Bad Request"),
            QStringLiteral("Ce code n'est pas éligible au catalogue de référence."),
            QStringLiteral("BARCODE_NOT_ELIGIBLE"), request.rawPath);
    for (const ReferenceProduct& p : kProducts) {
        if (barcode == QLatin1String(p.barcode))
            return Answer::json(200, productJson(p));
    }
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Code-barres inconnu."),
        QStringLiteral("REFERENCE_PRODUCT_NOT_FOUND"), request.rawPath);
}

} // namespace

void registerReferenceCatalogRoutes(StandinServer& server)
{
    server.route("GET", QStringLiteral("/api/reference/products/by-barcode/{barcode}"), &byBarcode);
}

} // namespace zantiro::standin
