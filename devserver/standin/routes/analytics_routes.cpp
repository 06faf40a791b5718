#include "standin/routes/routes.h"
#include "standin/routes/warehouse_names.h"

#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"
#include "standin/page_query.h"
#include "standin/pdf/report_pdf_writer.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zantiro::standin {

namespace {

// The demo company's figures for one filter: every figure is a base one times the scale of the
// period and of the ids narrowing it, so another period or id shows other figures.
struct Scope {
    QString period;
    double scale = 1;
    double idScale = 1; // the ids' part of the scale alone
    bool demo = false;
    std::optional<qint64> warehouseId;
};

constexpr std::array kPeriods {
    std::pair { "TODAY", 1.0 / 30 }, std::pair { "YESTERDAY", 0.9 / 30 }, std::pair { "THIS_WEEK", 0.24 },
    std::pair { "LAST_WEEK", 0.27 }, std::pair { "THIS_MONTH", 1.0 }, std::pair { "LAST_MONTH", 1.12 },
    std::pair { "THIS_YEAR", 11.5 }, std::pair { "LAST_YEAR", 12.8 },
    std::pair { "CUSTOM", 0.0 }, // from the range
};

constexpr std::array kIdKeys { "companyId", "storeId", "warehouseId", "sellerId", "clientId", "supplierId",
    "productId", "categoryId", "familyId", "subFamilyId", "brandId", "userId" };

double r1(double value) { return std::round(value * 10.0) / 10.0; }

Answer analyticsBadRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("BAD_REQUEST"), request.rawPath);
}

// None, with the 400 in `refusal`, for a period or id the server would not take.
std::optional<Scope> scopeOf(const HttpRequest& request, Answer& refusal)
{
    Scope scope;
    scope.demo = request.session && request.session->tenant == demo::companyCode;
    scope.period = request.hasQueryItem(QStringLiteral("period"))
        ? request.queryValue(QStringLiteral("period"))
        : QStringLiteral("THIS_MONTH");
    const auto period = std::find_if(kPeriods.begin(), kPeriods.end(),
        [&](const auto& entry) { return scope.period == QLatin1String(entry.first); });
    if (period == kPeriods.end()) {
        refusal = analyticsBadRequest(request, QStringLiteral("Période inconnue : %1.").arg(scope.period));
        return std::nullopt;
    }
    scope.scale = period->second;
    if (scope.period == QLatin1String("CUSTOM")) {
        const QDateTime from
            = QDateTime::fromString(request.queryValue(QStringLiteral("dateFrom")), Qt::ISODate);
        const QDateTime to = QDateTime::fromString(request.queryValue(QStringLiteral("dateTo")), Qt::ISODate);
        if ((request.hasQueryItem(QStringLiteral("dateFrom")) && !from.isValid())
            || (request.hasQueryItem(QStringLiteral("dateTo")) && !to.isValid())) {
            refusal = analyticsBadRequest(request, QStringLiteral("Date de la période invalide."));
            return std::nullopt;
        }
        // A range missing an end runs to today or from 30 days before it, the last day included.
        const QDate last = to.isValid() ? to.date() : QDate::currentDate();
        const QDate first = from.isValid() ? from.date() : last.addDays(-29);
        scope.scale = std::max<qint64>(1, first.daysTo(last) + 1) / 30.0;
    }
    for (const char* key : kIdKeys) {
        const QString name = QLatin1String(key);
        if (!request.hasQueryItem(name))
            continue;
        bool ok = false;
        const qint64 id = request.queryValue(name).toLongLong(&ok);
        if (!ok || id < 0) {
            refusal = analyticsBadRequest(request, QStringLiteral("Identifiant invalide pour %1.").arg(name));
            return std::nullopt;
        }
        if (name == QLatin1String("warehouseId"))
            scope.warehouseId = id;
        scope.idScale *= 0.25 + double(id % 7) * 0.1;
    }
    scope.scale *= scope.idScale;
    if (!scope.demo) {
        scope.scale = 0;
        scope.idScale = 0;
    }
    return scope;
}

const std::array<const char*, 20> kProducts { "Huile d'olive extra vierge 1 L", "Café moulu 250 g",
    "Sucre blanc 1 kg", "Farine de blé 1 kg", "Lait demi-écrémé 1 L", "Thon à l'huile 160 g",
    "Harissa du Cap Bon 380 g", "Pâtes spaghetti 500 g", "Couscous moyen 1 kg", "Tomate concentrée 800 g",
    "Eau minérale 1,5 L", "Jus d'orange 1 L", "Yaourt nature x4", "Fromage fondu x8", "Biscuits au chocolat",
    "Savon de Marseille", "Lessive liquide 2 L", "Dentifrice menthe", "Shampooing 400 ml", "Thé vert 200 g" };

const std::array<const char*, 6> kCategories { "Épicerie", "Boissons", "Produits laitiers", "Hygiène",
    "Entretien", "Conserves" };
const std::array<const char*, 6> kBrands { "Zitouna", "Délice", "Vitalait", "Safia", "Randa", "Sicam" };
const std::array<const char*, 6> kSuppliers { "Grossiste Sud", "Distribution Sahel", "Centrale Tunis Nord",
    "Import Méditerranée", "Laiterie du Cap Bon", "Hygiène Plus" };
const std::array<const char*, 6> kSellers { "Amira Ben Salah", "Karim Trabelsi", "Sami Jaziri", "Nour Gharbi",
    "Yassine Mejri", "Ines Chaabane" };
const std::array<const char*, 6> kClients { "Ben Salah Mohamed", "Trabelsi Leila", "Café des Amis",
    "Restaurant El Medina", "Hôtel Les Palmiers", "Épicerie Khadija" };

QString codeOf(int index) { return QStringLiteral("ART-%1").arg(index + 1, 4, 10, QLatin1Char('0')); }

// Revenue of the product at this rank: each one a little less than the one before.
double productRevenue(const Scope& scope, int rank)
{
    return r3(scope.scale * 18500.0 / (1.0 + rank * 0.35));
}

QJsonObject trend(double current, double previous)
{
    const double variation = previous == 0 ? 0 : r1((current - previous) / previous * 100.0);
    const char* direction = variation > 0.5 ? "UP" : variation < -0.5 ? "DOWN" : "FLAT";
    return QJsonObject { { "current", current }, { "previous", previous }, { "variationPct", variation },
        { "direction", QLatin1String(direction) } };
}

QJsonObject salesSummary(const Scope& s)
{
    const double revenue = r3(s.scale * 126480.5);
    const double cost = r3(revenue * 0.72);
    const int sales = int(std::round(s.scale * 1432));
    const int tickets = int(std::round(s.scale * 1385));
    return QJsonObject {
        { "numberOfSales", sales },
        { "numberOfTickets", tickets },
        { "numberOfReturns", int(std::round(s.scale * 21)) },
        { "quantitySold", r3(s.scale * 5230.5) },
        { "revenue", revenue },
        { "cost", cost },
        { "margin", r3(revenue - cost) },
        { "marginRate", s.scale == 0 ? 0.0 : 28.0 },
        { "averageBasket", tickets == 0 ? 0.0 : r3(revenue / tickets) },
        { "averageSale", sales == 0 ? 0.0 : r3(revenue / sales) },
        { "averageDiscount", s.scale == 0 ? 0.0 : 2.4 },
        { "returnRate", s.scale == 0 ? 0.0 : 1.5 },
        { "revenueTrend", trend(revenue, r3(revenue * 0.91)) },
        { "marginTrend", trend(r3(revenue - cost), r3((revenue - cost) * 1.04)) },
    };
}

QJsonObject purchaseSummary(const Scope& s)
{
    const double amountHt = r3(s.scale * 84210.25);
    const int purchases = int(std::round(s.scale * 64));
    return QJsonObject {
        { "numberOfPurchases", purchases },
        { "numberOfLines", int(std::round(s.scale * 412)) },
        { "quantityPurchased", r3(s.scale * 6120) },
        { "amountHt", amountHt },
        { "amountTtc", r3(amountHt * 1.19) },
        { "averagePurchasePrice", s.scale == 0 ? 0.0 : 13.76 },
        { "averageReceiptAmount", purchases == 0 ? 0.0 : r3(amountHt / purchases) },
        { "averageDiscount", s.scale == 0 ? 0.0 : 1.2 },
        { "amountTrend", trend(amountHt, r3(amountHt * 1.06)) },
        { "quantityTrend", trend(r3(s.scale * 6120), r3(s.scale * 6000)) },
    };
}

QJsonObject stockSummary(const Scope& s)
{
    // The stock is what is held now: it narrows with the ids, not with the period.
    const double held = s.idScale;
    return QJsonObject {
        { "numberOfArticles", int(std::round(held * 245)) },
        { "totalQuantity", r3(held * 18340) },
        { "stockValuePmp", r3(held * 152380.6) },
        { "stockValuePurchase", r3(held * 158020.1) },
        { "stockValueSale", r3(held * 211540.9) },
        { "lowStockCount", int(std::round(held * 14)) },
        { "criticalStockCount", int(std::round(held * 6)) },
        { "outOfStockCount", int(std::round(held * 9)) },
        { "negativeStockCount", int(std::round(held * 3)) },
        { "totalIn", r3(s.scale * 6120) },
        { "totalOut", r3(s.scale * 5230.5) },
        { "adjustmentsQty", r3(s.scale * 42) },
        { "transfersInQty", r3(s.scale * 310) },
        { "transfersOutQty", r3(s.scale * 310) },
        { "rotation", s.scale == 0 ? 0.0 : r3(3.4 * s.scale) },
    };
}

QJsonObject chart(const Scope& s, const char* title, double base, double secondary)
{
    QJsonArray series;
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 30; ++i) {
        const double wave = 1.0 + 0.25 * std::sin(i * 0.7);
        series.append(QJsonObject {
            { "bucket", QDateTime(today.addDays(i - 29), QTime(0, 0)).toString(Qt::ISODate) },
            { "value", r3(s.scale * base * wave) },
            { "secondaryValue", r3(s.scale * secondary * wave) },
        });
    }
    return QJsonObject { { "type", "LINE" }, { "title", QLatin1String(title) }, { "xAxisLabel", "Date" },
        { "yAxisLabel", "Montant" }, { "series", series } };
}

// The first page of `total` rows, cut at the size asked for.
Answer rankedPage(
    const HttpRequest& request, qsizetype total, const std::function<QJsonValue(qsizetype)>& rowAt)
{
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    return pageAnswer(*query, total, rowAt);
}

const char* const* namesOf(const QString& dimension, std::size_t& count)
{
    count = 6;
    if (dimension == QLatin1String("by-category"))
        return kCategories.data();
    if (dimension == QLatin1String("by-brand"))
        return kBrands.data();
    if (dimension == QLatin1String("by-supplier"))
        return kSuppliers.data();
    if (dimension == QLatin1String("by-seller"))
        return kSellers.data();
    if (dimension == QLatin1String("by-client"))
        return kClients.data();
    count = 0;
    return nullptr;
}

// The rows of a ranking by dimension: label, id and the share of each (the shares add to 100).
struct DimensionRow {
    QString dimension;
    qint64 id;
    QString label;
    double share;
};

std::optional<QList<DimensionRow>> dimensionRows(const QString& tenant, const QString& path)
{
    QList<DimensionRow> rows;
    const QString dimension = path.mid(3).toUpper().replace(QLatin1Char('-'), QLatin1Char('_'));
    if (path == QLatin1String("by-warehouse")) {
        for (qint64 id = 1; id <= 6; ++id)
            rows.append({ dimension, id, warehouseName(tenant, id), 0 });
    } else {
        std::size_t count = 0;
        const char* const* names = namesOf(path, count);
        if (!names)
            return std::nullopt;
        for (std::size_t i = 0; i < count; ++i)
            rows.append({ dimension, qint64(i + 1), QString::fromUtf8(names[i]), 0 });
    }
    constexpr std::array shares { 31.5, 22.0, 17.5, 13.0, 9.5, 6.5 };
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].share = shares.at(std::size_t(i));
    return rows;
}

Answer unknownDimension(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Axe d'analyse inconnu."),
        QStringLiteral("NOT_FOUND"), request.rawPath);
}

struct AbcEntry {
    int index;
    double revenue;
};

// 45 products by revenue, best first, each with its cumulative share and class (A to 80 %, B to 95 %).
QJsonObject productsAbc(const Scope& s)
{
    constexpr int count = 45;
    QList<double> revenues;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        revenues.append(r3(s.scale * 9200.0 / std::pow(1.0 + i, 1.1)));
        total += revenues.last();
    }
    QJsonArray rows;
    double cumulative = 0;
    std::array<int, 3> counts {};
    std::array<double, 3> classRevenue {};
    for (int i = 0; i < count && s.scale > 0; ++i) {
        const double before = cumulative;
        cumulative += revenues[i];
        const double cumulativePct = r1(cumulative / total * 100.0);
        const int klass = before / total < 0.8 ? 0 : before / total < 0.95 ? 1 : 2;
        ++counts[std::size_t(klass)];
        classRevenue[std::size_t(klass)] += revenues[i];
        const QString name = i < int(kProducts.size()) ? QString::fromUtf8(kProducts[std::size_t(i)])
                                                       : QStringLiteral("Article divers %1").arg(i + 1);
        rows.append(QJsonObject {
            { "productId", i + 1 },
            { "code", codeOf(i) },
            { "name", name },
            { "revenue", revenues[i] },
            { "margin", r3(revenues[i] * 0.27) },
            { "sharePct", r1(revenues[i] / total * 100.0) },
            { "cumulativePct", cumulativePct },
            // The server writes the class of some products in lower case.
            { "abcClass", i % 2 == 0 ? QString(QChar(u'A' + klass)) : QString(QChar(u'a' + klass)) },
        });
    }
    return QJsonObject { { "rows", rows }, { "countA", counts[0] }, { "countB", counts[1] },
        { "countC", counts[2] }, { "revenueA", r3(classRevenue[0]) }, { "revenueB", r3(classRevenue[1]) },
        { "revenueC", r3(classRevenue[2]) }, { "totalRevenue", s.scale > 0 ? r3(total) : 0.0 } };
}

QJsonArray warehouseOverview(const HttpRequest& request, const Scope& s)
{
    QJsonArray rows;
    if (!s.demo)
        return rows;
    const QString tenant = request.session->tenant;
    QList<qint64> ids;
    for (qint64 id = 1; !warehouseName(tenant, id).isEmpty(); ++id) {
        if (!s.warehouseId || *s.warehouseId == id)
            ids.append(id);
    }
    double totalValue = 0;
    for (const qint64 id : ids)
        totalValue += 152380.6 / (1.0 + double(id) * 0.3);
    for (const qint64 id : ids) {
        const double value = 152380.6 / (1.0 + double(id) * 0.3);
        rows.append(QJsonObject {
            { "warehouseId", id },
            { "warehouseName", warehouseName(tenant, id) },
            { "numberOfArticles", int(245 / (1 + id / 4)) },
            { "totalQuantity", r3(18340.0 / (1.0 + double(id) * 0.3)) },
            { "stockValuePmp", r3(value) },
            { "outOfStockCount", int(id % 4) },
            { "totalIn", r3(s.scale * 640.0 / double(id)) },
            { "totalOut", r3(s.scale * 590.0 / double(id)) },
            { "transfersInQty", r3(s.scale * 35.0 * double(id % 3)) },
            { "transfersOutQty", r3(s.scale * 30.0 * double((id + 1) % 3)) },
            { "rotation", r3(s.scale * 3.1 / (1.0 + double(id) * 0.1)) },
            { "sharePct", r1(value / totalValue * 100.0) },
        });
    }
    return rows;
}

const std::array<const char*, 5> kReports { "sales-by-product", "top-customers", "top-suppliers", "low-stock",
    "products-abc" };

QString money(double amount)
{
    return QString::number(amount, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

PrintedReport report(const QString& key, const Scope& s)
{
    PrintedReport out;
    out.period = QStringLiteral("Période : %1").arg(s.period);
    if (key == QLatin1String("sales-by-product") || key == QLatin1String("products-abc")) {
        out.title = key == QLatin1String("products-abc") ? QStringLiteral("Analyse ABC des produits")
                                                         : QStringLiteral("Ventes par produit");
        out.headings = { QStringLiteral("Code"), QStringLiteral("Désignation"), QStringLiteral("CA") };
        for (int i = 0; i < 10 && s.scale > 0; ++i)
            out.rows.append(
                { codeOf(i), QString::fromUtf8(kProducts[std::size_t(i)]), money(productRevenue(s, i)) });
    } else if (key == QLatin1String("top-customers") || key == QLatin1String("top-suppliers")) {
        const bool customers = key == QLatin1String("top-customers");
        out.title
            = customers ? QStringLiteral("Meilleurs clients") : QStringLiteral("Principaux fournisseurs");
        out.headings = { customers ? QStringLiteral("Client") : QStringLiteral("Fournisseur"),
            QStringLiteral("Montant") };
        for (int i = 0; i < 6 && s.scale > 0; ++i)
            out.rows.append(
                { QString::fromUtf8(customers ? kClients[std::size_t(i)] : kSuppliers[std::size_t(i)]),
                    money(r3(s.scale * 9800.0 / (1 + i))) });
    } else {
        out.title = QStringLiteral("Stock bas");
        out.headings = { QStringLiteral("Code"), QStringLiteral("Désignation"), QStringLiteral("Quantité") };
        for (int i = 0; i < 8 && s.demo; ++i)
            out.rows.append({ codeOf(i), QString::fromUtf8(kProducts[std::size_t(i)]), QString::number(i) });
    }
    return out;
}

using Figures = std::function<Answer(const HttpRequest&, const Scope&)>;

// Every analytics route reads the filter first; a filter the server refuses is a 400.
StandinServer::Handler withScope(Figures figures)
{
    return [figures = std::move(figures)](const HttpRequest& request) {
        Answer refusal;
        const std::optional<Scope> scope = scopeOf(request, refusal);
        return scope ? figures(request, *scope) : refusal;
    };
}

} // namespace

void registerAnalyticsRoutes(StandinServer& server)
{
    const auto get = [&server](const char* path, Figures figures) {
        server.route(
            "GET", QStringLiteral("/api/analytics") + QLatin1String(path), withScope(std::move(figures)));
    };

    get("/dashboard", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200,
            QJsonObject { { "sales", salesSummary(s) }, { "purchases", purchaseSummary(s) },
                { "stockValue", stockSummary(s).value("stockValuePmp") },
                { "finance",
                    QJsonObject { { "companyId", 1 }, { "totalSalesNet", r3(s.scale * 126480.5) },
                        { "totalMarginEstimated", r3(s.scale * 35414.5) },
                        { "totalExpenses", r3(s.scale * 12400) },
                        { "cashAvailable", r3(s.demo ? 18250.75 : 0) },
                        { "stockValuation", stockSummary(s).value("stockValuePmp") } } } });
    });

    get("/sales/summary",
        [](const HttpRequest&, const Scope& s) { return Answer::json(200, salesSummary(s)); });
    get("/sales/timeseries", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200, chart(s, "Chiffre d'affaires", 4216, 1180));
    });
    get("/sales/by-product", [](const HttpRequest& request, const Scope& s) {
        return rankedPage(request, s.demo ? 20 : 0, [&s](qsizetype i) {
            const int rank = int(i);
            const double revenue = productRevenue(s, rank);
            return QJsonObject { { "productId", rank + 1 }, { "code", codeOf(rank) },
                { "name", QString::fromUtf8(kProducts[std::size_t(rank)]) },
                { "numberOfSales", int(std::round(s.scale * (120 - rank * 4))) },
                { "quantitySold", r3(s.scale * (430 - rank * 15)) }, { "revenue", revenue },
                { "cost", r3(revenue * 0.72) }, { "margin", r3(revenue * 0.28) }, { "marginRate", 28.0 },
                { "averageSellingPrice", r3(4.2 + rank * 0.3) }, { "returnsQuantity", rank % 3 },
                { "returnRate", r1((rank % 3) * 0.4) }, { "sharePct", r1(14.6 / (1.0 + rank * 0.35)) } };
        });
    });
    get("/sales/{dimension}", [](const HttpRequest& request, const Scope& s) {
        const auto rows
            = dimensionRows(request.session->tenant, request.pathParams.value(QStringLiteral("dimension")));
        if (!rows)
            return unknownDimension(request);
        const double revenue = r3(s.scale * 126480.5);
        return rankedPage(request, s.demo ? rows->size() : 0, [&](qsizetype i) {
            const DimensionRow& row = rows->at(i);
            const double own = r3(revenue * row.share / 100.0);
            return QJsonObject { { "dimension", row.dimension }, { "dimensionId", row.id },
                { "label", row.label },
                { "numberOfSales", int(std::round(s.scale * 1432 * row.share / 100.0)) },
                { "quantitySold", r3(s.scale * 5230.5 * row.share / 100.0) }, { "revenue", own },
                { "cost", r3(own * 0.72) }, { "margin", r3(own * 0.28) }, { "marginRate", 28.0 },
                { "sharePct", row.share } };
        });
    });

    get("/purchases/summary",
        [](const HttpRequest&, const Scope& s) { return Answer::json(200, purchaseSummary(s)); });
    get("/purchases/timeseries", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200, chart(s, "Achats HT", 2807, 204));
    });
    get("/purchases/by-product", [](const HttpRequest& request, const Scope& s) {
        return rankedPage(request, s.demo ? 20 : 0, [&s](qsizetype i) {
            const int rank = int(i);
            return QJsonObject { { "productId", rank + 1 }, { "code", codeOf(rank) },
                { "name", QString::fromUtf8(kProducts[std::size_t(rank)]) },
                { "numberOfPurchases", int(std::round(s.scale * (12 - rank / 2))) },
                { "quantityPurchased", r3(s.scale * (520 - rank * 18)) },
                { "amountHt", r3(s.scale * 12400.0 / (1.0 + rank * 0.4)) },
                { "averagePurchasePrice", r3(3.1 + rank * 0.25) },
                { "sharePct", r1(14.7 / (1.0 + rank * 0.4)) } };
        });
    });
    get("/purchases/{dimension}", [](const HttpRequest& request, const Scope& s) {
        const auto rows
            = dimensionRows(request.session->tenant, request.pathParams.value(QStringLiteral("dimension")));
        if (!rows)
            return unknownDimension(request);
        const double amount = r3(s.scale * 84210.25);
        return rankedPage(request, s.demo ? rows->size() : 0, [&](qsizetype i) {
            const DimensionRow& row = rows->at(i);
            return QJsonObject { { "dimension", row.dimension }, { "dimensionId", row.id },
                { "label", row.label },
                { "numberOfPurchases", int(std::round(s.scale * 64 * row.share / 100.0)) },
                { "quantityPurchased", r3(s.scale * 6120 * row.share / 100.0) },
                { "amountHt", r3(amount * row.share / 100.0) }, { "averagePurchasePrice", 13.76 },
                { "sharePct", row.share } };
        });
    });

    get("/stock/summary",
        [](const HttpRequest&, const Scope& s) { return Answer::json(200, stockSummary(s)); });
    get("/stock/movements/timeseries", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200, chart(s, "Mouvements", 204, 174));
    });
    get("/stock/low-stock", [](const HttpRequest& request, const Scope& s) {
        constexpr std::array statuses { "NEGATIVE", "OUT_OF_STOCK", "CRITICAL", "CRITICAL", "LOW" };
        const QString tenant = request.session->tenant;
        return rankedPage(request, s.demo ? 20 : 0, [&](qsizetype i) {
            const int rank = int(i);
            const qint64 warehouse = s.warehouseId.value_or(1 + rank % 3);
            const char* status = statuses[std::size_t(std::min(rank, 4))];
            return QJsonObject { { "productId", rank + 1 }, { "code", codeOf(rank) },
                { "name", QString::fromUtf8(kProducts[std::size_t(rank)]) }, { "warehouseId", warehouse },
                { "warehouseName", warehouseName(tenant, warehouse) }, { "quantityInStock", rank - 1 },
                { "minQuantityStock", 10 + rank }, { "pmpCostHt", r3(3.1 + rank * 0.25) },
                { "status", QLatin1String(status) } };
        });
    });
    get("/stock/{dimension}", [](const HttpRequest& request, const Scope& s) {
        const auto rows
            = dimensionRows(request.session->tenant, request.pathParams.value(QStringLiteral("dimension")));
        if (!rows)
            return unknownDimension(request);
        const QJsonObject summary = stockSummary(s);
        return rankedPage(request, s.demo ? rows->size() : 0, [&](qsizetype i) {
            const DimensionRow& row = rows->at(i);
            return QJsonObject { { "dimension", row.dimension }, { "dimensionId", row.id },
                { "label", row.label },
                { "numberOfArticles",
                    int(std::round(summary.value("numberOfArticles").toDouble() * row.share / 100)) },
                { "totalQuantity", r3(summary.value("totalQuantity").toDouble() * row.share / 100) },
                { "stockValuePmp", r3(summary.value("stockValuePmp").toDouble() * row.share / 100) },
                { "sharePct", row.share } };
        });
    });
    get("/warehouse/overview", [](const HttpRequest& request, const Scope& s) {
        return Answer::json(200, warehouseOverview(request, s));
    });

    get("/customers/summary", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200,
            QJsonObject { { "totalClients", s.demo ? 86 : 0 }, { "newClients", int(std::round(s.scale * 7)) },
                { "activeClients", int(std::round(std::min(86.0, s.scale * 41))) },
                { "inactiveClients", s.demo ? 86 - int(std::round(std::min(86.0, s.scale * 41))) : 0 },
                { "revenue", r3(s.scale * 58240.4) }, { "totalDebt", s.demo ? 4380.5 : 0.0 },
                { "averageBasket", s.scale == 0 ? 0.0 : 42.06 },
                { "averagePurchasesPerActiveClient", s.scale == 0 ? 0.0 : 3.4 } });
    });
    get("/customers/top", [](const HttpRequest& request, const Scope& s) {
        return rankedPage(request, s.demo ? 20 : 0, [&s](qsizetype i) {
            const int rank = int(i);
            const QString label = rank < int(kClients.size()) ? QString::fromUtf8(kClients[std::size_t(rank)])
                                                              : QStringLiteral("Client %1").arg(rank + 1);
            return QJsonObject { { "clientId", rank + 1 }, { "label", label },
                { "numberOfPurchases", int(std::round(s.scale * (24 - rank))) },
                { "revenue", r3(s.scale * 9800.0 / (1 + rank)) }, { "debt", r3(rank % 4 * 120.5) },
                { "lastPurchase", QDate::currentDate().addDays(-rank).toString(Qt::ISODate) },
                { "averageBasket", r3(42.06 + rank) }, { "sharePct", r1(16.8 / (1 + rank)) } };
        });
    });
    get("/suppliers/summary", [](const HttpRequest&, const Scope& s) {
        return Answer::json(200,
            QJsonObject { { "numberOfActiveSuppliers", s.demo ? 18 : 0 },
                { "suppliersWithPurchases", int(std::round(std::min(18.0, s.scale * 11))) },
                { "numberOfOrders", int(std::round(s.scale * 52)) },
                { "numberOfReceipts", int(std::round(s.scale * 64)) },
                { "totalPurchaseHt", r3(s.scale * 84210.25) }, { "totalDebt", s.demo ? 12650.0 : 0.0 },
                { "averagePurchasePerSupplier", s.scale == 0 ? 0.0 : r3(84210.25 * s.scale / 11) } });
    });
    get("/suppliers/top", [](const HttpRequest& request, const Scope& s) {
        return rankedPage(request, s.demo ? 20 : 0, [&s](qsizetype i) {
            const int rank = int(i);
            const QString label = rank < int(kSuppliers.size())
                ? QString::fromUtf8(kSuppliers[std::size_t(rank)])
                : QStringLiteral("Fournisseur %1").arg(rank + 1);
            return QJsonObject { { "supplierId", rank + 1 }, { "label", label },
                { "numberOfReceipts", int(std::round(s.scale * (14 - rank / 2))) },
                { "totalPurchaseHt", r3(s.scale * 21000.0 / (1 + rank)) }, { "debt", r3(rank % 3 * 850.0) },
                { "sharePct", r1(24.9 / (1 + rank)) } };
        });
    });

    get("/finance/flows", [](const HttpRequest&, const Scope& s) {
        constexpr std::array modes { std::pair { "CASH", 0.62 }, std::pair { "CREDIT_CARD", 0.21 },
            std::pair { "CHECK", 0.09 }, std::pair { "BANK_TRANSFER", 0.08 } };
        const double in = r3(s.scale * 121300.0);
        const double out = r3(s.scale * 96450.0);
        QJsonArray byMode;
        for (const auto& [mode, share] : modes) {
            byMode.append(QJsonObject { { "mode", QLatin1String(mode) }, { "inAmount", r3(in * share) },
                { "outAmount", r3(out * share) }, { "net", r3((in - out) * share) } });
        }
        return Answer::json(200,
            QJsonObject { { "totalIn", in }, { "totalOut", out }, { "netCashFlow", r3(in - out) },
                { "inTrend", trend(in, r3(in * 0.95)) }, { "outTrend", trend(out, r3(out * 0.9)) },
                { "byMode", byMode } });
    });
    get("/manufacturing/summary", [](const HttpRequest&, const Scope& s) {
        const double material = r3(s.scale * 8420);
        const double labor = r3(s.scale * 2310);
        const double overhead = r3(s.scale * 940);
        const double produced = r3(s.scale * 1130);
        return Answer::json(200,
            QJsonObject { { "numberOfOrders", int(std::round(s.scale * 18)) },
                { "numberOfDoneOrders", int(std::round(s.scale * 15)) },
                { "quantityToProduce", r3(s.scale * 1200) }, { "quantityProduced", produced },
                { "yieldPct", s.scale == 0 ? 0.0 : 94.2 }, { "wasteQty", r3(s.scale * 70) },
                { "materialCost", material }, { "laborCost", labor }, { "overheadCost", overhead },
                { "totalProductionCost", r3(material + labor + overhead) },
                { "averageUnitCost", produced == 0 ? 0.0 : r3((material + labor + overhead) / produced) } });
    });
    get("/products/abc",
        [](const HttpRequest&, const Scope& s) { return Answer::json(200, productsAbc(s)); });
    get("/products/never-sold", [](const HttpRequest& request, const Scope& s) {
        return rankedPage(request, s.demo ? 12 : 0, [](qsizetype i) {
            const int index = 45 + int(i);
            return QJsonObject { { "productId", index + 1 }, { "code", codeOf(index) },
                { "name", QStringLiteral("Article dormant %1").arg(i + 1) } };
        });
    });
    get("/ai/{kind}", [](const HttpRequest& request, const Scope& s) {
        const QString kind = request.pathParams.value(QStringLiteral("kind"));
        QJsonArray insights;
        if (kind == QLatin1String("recommendations")) {
            if (s.demo) {
                insights.append(QJsonObject { { "type", "REORDER" }, { "subject", "Café moulu 250 g" },
                    { "value", r3(s.scale * 640) }, { "confidence", 0.86 },
                    { "message",
                        "Les ventes dépassent le stock prévu : commander 120 unités avant vendredi." },
                    { "status", "OK" } });
                insights.append(
                    QJsonObject { { "type", "PRICE" }, { "subject", "Huile d'olive extra vierge 1 L" },
                        { "value", r3(s.scale * 1250) }, { "confidence", 0.71 },
                        { "message", "Une hausse de 3 % du prix garderait le volume des ventes." },
                        { "status", "OK" } });
            }
        } else if (kind == QLatin1String("anomalies")) {
            insights.append(QJsonObject { { "type", "ANOMALY" }, { "subject", QJsonValue() }, { "value", 0 },
                { "confidence", 0 },
                { "message", "Le modèle n'a pas encore assez d'historique pour détecter les anomalies." },
                { "status", "MODEL_NOT_TRAINED" } });
        } else {
            return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Analyse inconnue."),
                QStringLiteral("NOT_FOUND"), request.rawPath);
        }
        return Answer::json(200, insights);
    });

    get("/reports/{file}", [](const HttpRequest& request, const Scope& s) {
        const QString file = request.pathParams.value(QStringLiteral("file"));
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString key = file.left(dot);
        const QString format = dot < 0 ? QString() : file.mid(dot + 1);
        const bool known = std::any_of(kReports.begin(), kReports.end(),
            [&key](const char* each) { return key == QLatin1String(each); });
        if (!known || (format != QLatin1String("csv") && format != QLatin1String("pdf"))) {
            return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Rapport inconnu."),
                QStringLiteral("NOT_FOUND"), request.rawPath);
        }
        const PrintedReport printed = report(key, s);
        const QByteArray disposition = QStringLiteral("attachment; filename=\"%1\"").arg(file).toUtf8();
        if (format == QLatin1String("pdf"))
            return Answer::raw(200, writeReportPdf(printed), "application/pdf")
                .withHeader("Content-Disposition", disposition);
        return Answer::raw(200, writeReportCsv(printed), "text/csv; charset=utf-8")
            .withHeader("Content-Disposition", disposition);
    });
}

} // namespace zantiro::standin
