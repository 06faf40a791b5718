/*
 * Turns a request's query into a scale and multiplies fixed base figures by it, so the analytics
 * answers move with the period and ids without stored data. scopeOf comes first: it refuses a bad
 * filter or yields the Scope that the figure builders take. Sales, purchases and movements follow
 * scale, while the stock summary's holdings follow idScale alone. Both are zero for a tenant other
 * than the demo company, and the builders turn that into zeros or empty lists. The name tables are
 * shared with the route handlers, which index them by rank.
 */
#include "standin/routes/analytics_figures.h"

#include "standin/books/book_helpers.h"
#include "standin/demo_data.h"
#include "standin/routes/warehouse_names.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace zantiro::standin::analytics {

namespace {

// Each factor is the period's size against one month: a base of 1432 sales gives 344 for THIS_WEEK
// and 48 for TODAY. CUSTOM must stay listed or scopeOf would refuse it; its 0.0 is replaced there
// before use.
constexpr std::array kPeriods {
    std::pair { "TODAY", 1.0 / 30 }, std::pair { "YESTERDAY", 0.9 / 30 }, std::pair { "THIS_WEEK", 0.24 },
    std::pair { "LAST_WEEK", 0.27 }, std::pair { "THIS_MONTH", 1.0 }, std::pair { "LAST_MONTH", 1.12 },
    std::pair { "THIS_YEAR", 11.5 }, std::pair { "LAST_YEAR", 12.8 },
    std::pair { "CUSTOM", 0.0 }, // from the range
};

// Each key present in the query narrows the figures by its own factor in scopeOf. An id under a
// name not listed here is neither checked nor applied.
constexpr std::array kIdKeys { "companyId", "storeId", "warehouseId", "sellerId", "clientId", "supplierId",
    "productId", "categoryId", "familyId", "subFamilyId", "brandId", "userId" };

Answer analyticsBadRequest(const HttpRequest& request, const QString& detail)
{
    return Answer::problem(
        400, QStringLiteral("Bad Request"), detail, QStringLiteral("BAD_REQUEST"), request.rawPath);
}

const std::array<const char*, 6> kCategories { "Épicerie", "Boissons", "Produits laitiers", "Hygiène",
    "Entretien", "Conserves" };
// The order is the ranking: dimensionRows gives the first name id 1 and the largest share. The
// brand search lists these names under the same ids, so both lists have to change together.
const std::array<const char*, 6> kBrands { "Zitouna", "Délice", "Vitalait", "Safia", "Randa", "Sicam" };
const std::array<const char*, 6> kSellers { "Amira Ben Salah", "Karim Trabelsi", "Sami Jaziri", "Nour Gharbi",
    "Yassine Mejri", "Ines Chaabane" };

// Every table returned here must keep six names, as dimensionRows reads that many. An unknown
// dimension gives null and a count of 0; by-warehouse is not looked up here because its names
// depend on the tenant.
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

// For the printed reports: 13703.704 becomes 13703,704, with three decimals and no grouping of
// thousands. QString::number writes a dot whatever the locale, so the replacement finds it.
QString money(double amount)
{
    return QString::number(amount, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// None, with the 400 in `refusal`, for a period or id the server would not take.
std::optional<Scope> scopeOf(const HttpRequest& request, Answer& refusal)
{
    Scope scope;
    // A request without a session counts as not demo, so demo being true also means that there is
    // a session to read.
    scope.demo = request.session && request.session->tenant == demo::companyCode;
    // A period that is sent is compared as it stands, case included, so this_month is refused.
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
        // Only a date that was sent and can't be read is refused. One left out is invalid here
        // too, but it gets a default below.
        if ((request.hasQueryItem(QStringLiteral("dateFrom")) && !from.isValid())
            || (request.hasQueryItem(QStringLiteral("dateTo")) && !to.isValid())) {
            refusal = analyticsBadRequest(request, QStringLiteral("Date de la période invalide."));
            return std::nullopt;
        }
        // A range missing an end runs to today or from 30 days before it, the last day included.
        const QDate last = to.isValid() ? to.date() : QDate::currentDate();
        // The offset is 29 because both ends count: a dateTo of 30 June alone starts the range on
        // 1 June, which makes 30 days.
        const QDate first = from.isValid() ? from.date() : last.addDays(-29);
        // A range of 15 days gives 0.5. An end before the start would give zero or less, so it
        // counts as one day, which keeps the demo company's scale above 0.
        scope.scale = std::max<qint64>(1, first.daysTo(last) + 1) / 30.0;
    }
    for (const char* key : kIdKeys) {
        const QString name = QLatin1String(key);
        if (!request.hasQueryItem(name))
            continue;
        // toLongLong clears ok for text, for an empty value and for a number beyond 64 bits. Zero
        // is accepted as an id.
        bool ok = false;
        const qint64 id = request.queryValue(name).toLongLong(&ok);
        if (!ok || id < 0) {
            refusal = analyticsBadRequest(request, QStringLiteral("Identifiant invalide pour %1.").arg(name));
            return std::nullopt;
        }
        if (name == QLatin1String("warehouseId"))
            scope.warehouseId = id;
        // The factor runs from 0.25 to 0.85 by the id's remainder by 7: id 3 gives 0.55, and so
        // does id 10. Several ids multiply, so storeId=3 with brandId=1 gives 0.55 * 0.35 =
        // 0.1925. No id gives 0.
        scope.idScale *= 0.25 + double(id % 7) * 0.1;
    }
    scope.scale *= scope.idScale;
    // Done after the checks, so another tenant still gets the 400 for a bad filter. As the factors
    // above are all positive, a scale of 0 marks a tenant other than the demo company, and the
    // builders test it for that.
    if (!scope.demo) {
        scope.scale = 0;
        scope.idScale = 0;
    }
    return scope;
}

// The product routes index this by rank and ask for 20 rows, so a shorter list means lowering
// their totals. The position also sets the id and code: the first is id 1, ART-0001.
const std::array<const char*, 20> kProducts { "Huile d'olive extra vierge 1 L", "Café moulu 250 g",
    "Sucre blanc 1 kg", "Farine de blé 1 kg", "Lait demi-écrémé 1 L", "Thon à l'huile 160 g",
    "Harissa du Cap Bon 380 g", "Pâtes spaghetti 500 g", "Couscous moyen 1 kg", "Tomate concentrée 800 g",
    "Eau minérale 1,5 L", "Jus d'orange 1 L", "Yaourt nature x4", "Fromage fondu x8", "Biscuits au chocolat",
    "Savon de Marseille", "Lessive liquide 2 L", "Dentifrice menthe", "Shampooing 400 ml", "Thé vert 200 g" };
const std::array<const char*, 6> kSuppliers { "Grossiste Sud", "Distribution Sahel", "Centrale Tunis Nord",
    "Import Méditerranée", "Laiterie du Cap Bon", "Hygiène Plus" };
const std::array<const char*, 6> kClients { "Ben Salah Mohamed", "Trabelsi Leila", "Café des Amis",
    "Restaurant El Medina", "Hôtel Les Palmiers", "Épicerie Khadija" };

// Ranks count from 0 and codes from 1, padded to four digits: index 44 is ART-0045.
QString codeOf(int index) { return QStringLiteral("ART-%1").arg(index + 1, 4, 10, QLatin1Char('0')); }

// Revenue of the product at this rank: each one a little less than the one before.
double productRevenue(const Scope& scope, int rank)
{
    // At a scale of 1 the first three ranks earn about 18500, 13704 and 10882.
    return r3(scope.scale * 18500.0 / (1.0 + rank * 0.35));
}

QJsonObject trend(double current, double previous)
{
    // A previous figure of 0 can't be divided by; the variation is then 0 and the direction FLAT.
    const double variation = previous == 0 ? 0 : r1((current - previous) / previous * 100.0);
    // variation already has one decimal, so 0.5 is still FLAT and 0.6 is the first UP. The revenue
    // trend, 1 against 0.91, gives 9.9 and UP.
    const char* direction = variation > 0.5 ? "UP" : variation < -0.5 ? "DOWN" : "FLAT";
    return QJsonObject { { "current", current }, { "previous", previous }, { "variationPct", variation },
        { "direction", QLatin1String(direction) } };
}

QJsonObject salesSummary(const Scope& s)
{
    const double revenue = r3(s.scale * 126480.5);
    // The margin is what a cost of 72 % leaves, which is why marginRate can be the constant 28.
    // Change both together.
    const double cost = r3(revenue * 0.72);
    const int sales = int(std::round(s.scale * 1432));
    // A narrow filter can round the counts to 0 while revenue is not 0: TODAY with four ids of 7
    // gives about 0.18 tickets. The averages therefore test their own divisor, not the scale.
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
    // The constant averagePurchasePrice agrees with the bases: 84210.25 over a quantity of 6120 is
    // 13.76.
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
    // The buckets are the 30 days ending today whatever period was asked; the period only changes
    // the height of the points.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 30; ++i) {
        // Keeps the points between 0.75 and 1.25 times the base. Both series share the wave, so
        // their ratio is the same on each day.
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

std::optional<QList<DimensionRow>> dimensionRows(const QString& tenant, const QString& path)
{
    QList<DimensionRow> rows;
    // Drops the by- prefix: by-category becomes CATEGORY. A path of another shape gives a useless
    // label here, but it fails the lookup below before a row is built.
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
    // Percentages handed out by position. at() throws past the sixth, so more names or warehouses
    // need more shares here.
    constexpr std::array shares { 31.5, 22.0, 17.5, 13.0, 9.5, 6.5 };
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].share = shares.at(std::size_t(i));
    return rows;
}

// 45 products by revenue, best first, each with its cumulative share and class (A to 80 %, B to 95 %).
QJsonObject productsAbc(const Scope& s)
{
    constexpr int count = 45;
    QList<double> revenues;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        // A first pass, because the shares need the total. Revenue falls with rank, so the list is
        // sorted as it is built: 9200, then about 4292 at a scale of 1.
        revenues.append(r3(s.scale * 9200.0 / std::pow(1.0 + i, 1.1)));
        total += revenues.last();
    }
    QJsonArray rows;
    double cumulative = 0;
    std::array<int, 3> counts {};
    std::array<double, 3> classRevenue {};
    // With a scale of 0 the total is 0 as well; skipping the loop avoids dividing by it and leaves
    // the counts at 0.
    for (int i = 0; i < count && s.scale > 0; ++i) {
        const double before = cumulative;
        cumulative += revenues[i];
        const double cumulativePct = r1(cumulative / total * 100.0);
        // The class goes by the share reached before this product, so the one crossing a limit
        // keeps the better class: taking the sum from 78 % to 82 % is still A.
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
    // Ids are tried from 1 until a name comes back empty, so warehouses must be numbered without a
    // gap. A warehouseId matching none of them leaves the answer empty.
    for (qint64 id = 1; !warehouseName(tenant, id).isEmpty(); ++id) {
        if (!s.warehouseId || *s.warehouseId == id)
            ids.append(id);
    }
    // Summed over the kept warehouses alone, so a single one shows a share of 100. Stock value
    // ignores the scale, while the movements below use it.
    double totalValue = 0;
    for (const qint64 id : ids)
        totalValue += 152380.6 / (1.0 + double(id) * 0.3);
    for (const qint64 id : ids) {
        const double value = 152380.6 / (1.0 + double(id) * 0.3);
        // The article count divides whole numbers: id / 4 is 0 for ids 1 to 3, giving 245, and 1
        // for ids 4 to 7, giving 122.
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

// The reports route accepts these keys and no others. A new key also needs a branch in report, or
// it prints as low stock.
const std::array<const char*, 5> kReports { "sales-by-product", "top-customers", "top-suppliers", "low-stock",
    "products-abc" };

PrintedReport report(const QString& key, const Scope& s)
{
    PrintedReport out;
    out.period = QStringLiteral("Période : %1").arg(s.period);
    // Both keys print the same ten products; only the title differs.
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
        // Six is the length of both name tables. At a scale of 1 the amounts run 9800, 4900 and so
        // on down.
        for (int i = 0; i < 6 && s.scale > 0; ++i)
            out.rows.append(
                { QString::fromUtf8(customers ? kClients[std::size_t(i)] : kSuppliers[std::size_t(i)]),
                    money(r3(s.scale * 9800.0 / (1 + i))) });
    } else {
        out.title = QStringLiteral("Stock bas");
        out.headings = { QStringLiteral("Code"), QStringLiteral("Désignation"), QStringLiteral("Quantité") };
        // Tests demo and not the scale, as these quantities don't depend on the filter. Another
        // tenant gets the title and headings without rows.
        for (int i = 0; i < 8 && s.demo; ++i)
            out.rows.append({ codeOf(i), QString::fromUtf8(kProducts[std::size_t(i)]), QString::number(i) });
    }
    return out;
}

} // namespace zantiro::standin::analytics
