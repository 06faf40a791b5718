/*
 * Registers the analytics GET routes, each wrapped so that the query filter is read first and
 * reaches the handler as a Scope. Handlers send a whole object or array, a printed report, or a
 * ranking through rankedPage, which takes a total and a function building the row at an index.
 * Rankings pass a total of 0 for a tenant other than the demo company, while the summaries fall to
 * zero through the scale. A refused filter is answered before the handler runs, so its 400 comes
 * ahead of a 404 for an unknown dimension or report.
 */
#include "standin/routes/routes.h"

#include "standin/books/book_helpers.h"
#include "standin/page_query.h"
#include "standin/pdf/report_pdf_writer.h"
#include "standin/routes/analytics_figures.h"
#include "standin/routes/warehouse_names.h"
#include "standin/standin_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

namespace zantiro::standin {

namespace analytics {

namespace {

// The first page of `total` rows, cut at the size asked for.
Answer rankedPage(
    const HttpRequest& request, qsizetype total, const std::function<QJsonValue(qsizetype)>& rowAt)
{
    // The index given to rowAt counts from 0 and serves as the rank. Most row builders borrow the
    // scope or locals of their handler, so they must run before it returns and not be kept.
    const std::optional<PageQuery> query = pageQueryOf(request);
    if (!query)
        return badPageQuery(request);
    return pageAnswer(*query, total, rowAt);
}

Answer unknownDimension(const HttpRequest& request)
{
    return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Axe d'analyse inconnu."),
        QStringLiteral("NOT_FOUND"), request.rawPath);
}

using Figures = std::function<Answer(const HttpRequest&, const Scope&)>;

// Every analytics route reads the filter first; a filter the server refuses is a 400.
StandinServer::Handler withScope(Figures figures)
{
    // The handler outlives this call, so it owns the moved function.
    return [figures = std::move(figures)](const HttpRequest& request) {
        Answer refusal;
        // The Scope lives for one request; figures borrows it and must not keep the reference.
        // refusal is filled just when scopeOf gives none.
        const std::optional<Scope> scope = scopeOf(request, refusal);
        return scope ? figures(request, *scope) : refusal;
    };
}

} // namespace

} // namespace analytics

void registerAnalyticsRoutes(StandinServer& server)
{
    using namespace analytics;
    // Borrowing server is enough, because get is used only while the routes are being registered.
    // The path is appended to the prefix as it stands, so it has to begin with a slash.
    const auto get = [&server](const char* path, Figures figures) {
        server.route(
            "GET", QStringLiteral("/api/analytics") + QLatin1String(path), withScope(std::move(figures)));
    };

    get("/dashboard", [](const HttpRequest&, const Scope& s) {
        // The finance block repeats the sales summary's bases (35414.5 is 28 % of 126480.5), so
        // they have to change together. The stock value follows the ids but not the period, and
        // cashAvailable is the same for every filter of the demo company.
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
        // A month's figures over 30 days: 126480.5 of revenue makes 4216 a day, and its 28 %
        // margin makes 1180 for the second series.
        return Answer::json(200, chart(s, "Chiffre d'affaires", 4216, 1180));
    });
    get("/sales/by-product", [](const HttpRequest& request, const Scope& s) {
        // The total must not pass the 20 names of kProducts, which rank indexes directly. It also
        // keeps the falling counts positive: at rank 19 the factors are 120 - 76 = 44 and 430 -
        // 285 = 145.
        return rankedPage(request, s.demo ? 20 : 0, [&s](qsizetype i) {
            const int rank = int(i);
            // Cost and margin are both cut from this figure, so they agree with the constant rate
            // of 28. sharePct starts at 14.6 because 18500 is that part of the 126480.5 of total
            // sales, and it falls by the same divisor as the revenue.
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
        // The fixed paths under /sales are registered ahead of this pattern. A name such as
        // summary arriving here would be answered 404, since dimensionRows knows no such
        // dimension.
        const auto rows
            = dimensionRows(request.session->tenant, request.pathParams.value(QStringLiteral("dimension")));
        if (!rows)
            return unknownDimension(request);
        // The rows split the totals of the sales summary: for a month, the first one's 31.5 %
        // makes 451 of the 1432 sales. The filter moves the amounts but not the shares.
        const double revenue = r3(s.scale * 126480.5);
        // dimensionRows gives rows for any tenant, so the demo test has to be made here.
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
        // The purchase summary by day: an amount of 84210.25 and a quantity of 6120, each over 30
        // days.
        return Answer::json(200, chart(s, "Achats HT", 2807, 204));
    });
    get("/purchases/by-product", [](const HttpRequest& request, const Scope& s) {
        // rank / 2 divides whole numbers, so products go in pairs: at a scale of 1, 12 purchases
        // for the first two and 3 for the last two. sharePct starts at 14.7 because 12400 is that
        // part of 84210.25.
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
        // The same base as in the purchase summary, split by share. Amount and quantity are cut by
        // the same share, so the average price of 13.76 holds for each row.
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
        // Quantities in and out by day: 6120 and 5230.5 over 30 days, the bases of totalIn and
        // totalOut in the stock summary.
        return Answer::json(200, chart(s, "Mouvements", 204, 174));
    });
    get("/stock/low-stock", [](const HttpRequest& request, const Scope& s) {
        // The order fits quantityInStock, which is rank - 1: -1 is NEGATIVE, 0 is OUT_OF_STOCK, 1
        // and 2 are CRITICAL, and 3 or more is LOW. Change the two together.
        constexpr std::array statuses { "NEGATIVE", "OUT_OF_STOCK", "CRITICAL", "CRITICAL", "LOW" };
        const QString tenant = request.session->tenant;
        return rankedPage(request, s.demo ? 20 : 0, [&](qsizetype i) {
            const int rank = int(i);
            // Without a warehouse filter the products go to warehouses 1, 2 and 3 in turn; with
            // one, every row carries the id asked for.
            const qint64 warehouse = s.warehouseId.value_or(1 + rank % 3);
            // Ranks above 4 share the last status; without the limit, rank 5 would read past the
            // array.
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
        // Built once and shared by the rows. The three figures read from it ignore the period, so
        // only the ids change this ranking: with none, 31.5 % of 245 articles is 77.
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
        // A long period would pass the 86 clients there are: THIS_YEAR gives 41 * 11.5, about 472,
        // hence the limit. The inactive count subtracts the same rounded value, so the two add to
        // 86, as 41 and 45 do for a month.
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
            // The ranking is longer than the name table, so the index is tested first; rank 6
            // becomes Client 7.
            const QString label = rank < int(kClients.size()) ? QString::fromUtf8(kClients[std::size_t(rank)])
                                                              : QStringLiteral("Client %1").arg(rank + 1);
            // Revenue uses the formula of the top-customers report, so both show the same amounts
            // for one filter. sharePct starts at 16.8, the part 9800 makes of the 58240.4 in the
            // customer summary. The debt ignores the filter and repeats every four ranks, from 0
            // to 361.5.
            return QJsonObject { { "clientId", rank + 1 }, { "label", label },
                { "numberOfPurchases", int(std::round(s.scale * (24 - rank))) },
                { "revenue", r3(s.scale * 9800.0 / (1 + rank)) }, { "debt", r3(rank % 4 * 120.5) },
                { "lastPurchase", QDate::currentDate().addDays(-rank).toString(Qt::ISODate) },
                { "averageBasket", r3(42.06 + rank) }, { "sharePct", r1(16.8 / (1 + rank)) } };
        });
    });
    get("/suppliers/summary", [](const HttpRequest&, const Scope& s) {
        // Suppliers with purchases are held to the 18 active ones: a month gives 11, but THIS_YEAR
        // would give about 127. Orders and receipts have no such limit and grow with the period.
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
            // Six suppliers have a name; those after them are numbered, from Fournisseur 7.
            const QString label = rank < int(kSuppliers.size())
                ? QString::fromUtf8(kSuppliers[std::size_t(rank)])
                : QStringLiteral("Fournisseur %1").arg(rank + 1);
            // Receipts lose one every two ranks, from 14 down to 5 at a scale of 1. sharePct
            // starts at 24.9 because 21000 is that part of the total of 84210.25.
            return QJsonObject { { "supplierId", rank + 1 }, { "label", label },
                { "numberOfReceipts", int(std::round(s.scale * (14 - rank / 2))) },
                { "totalPurchaseHt", r3(s.scale * 21000.0 / (1 + rank)) }, { "debt", r3(rank % 3 * 850.0) },
                { "sharePct", r1(24.9 / (1 + rank)) } };
        });
    });

    get("/finance/flows", [](const HttpRequest&, const Scope& s) {
        // The shares must add to 1, so that the modes make up the totals apart from rounding. For
        // a month, CASH takes 75206 of the 121300 in and 59799 of the 96450 out.
        constexpr std::array modes { std::pair { "CASH", 0.62 }, std::pair { "CREDIT_CARD", 0.21 },
            std::pair { "CHECK", 0.09 }, std::pair { "BANK_TRANSFER", 0.08 } };
        const double in = r3(s.scale * 121300.0);
        const double out = r3(s.scale * 96450.0);
        QJsonArray byMode;
        // One share serves both directions, so net can be cut straight from the difference: 24850
        // * 0.62 is 15407 for CASH.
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
        // The bases fit the constant yield: 1130 produced out of 1200 is 94.2 %, and the 70
        // missing are the waste.
        const double produced = r3(s.scale * 1130);
        // The unit cost is the sum of the three costs over the quantity, 11670 / 1130 or about
        // 10.33 for a month. It tests the quantity because that is what it divides by.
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
            // productsAbc ranks ids 1 to 45, so the unsold products start after them, at id 46 and
            // ART-0046. If that count changes, this offset has to follow, or a product could be in
            // both lists.
            const int index = 45 + int(i);
            return QJsonObject { { "productId", index + 1 }, { "code", codeOf(index) },
                { "name", QStringLiteral("Article dormant %1").arg(i + 1) } };
        });
    });
    get("/ai/{kind}", [](const HttpRequest& request, const Scope& s) {
        const QString kind = request.pathParams.value(QStringLiteral("kind"));
        QJsonArray insights;
        if (kind == QLatin1String("recommendations")) {
            // Another tenant gets an empty list with a 200, not an error.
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
            // The same entry for every tenant and filter: a null subject and a confidence of 0,
            // with the status telling that there is no result to show.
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
        // The last dot parts the key from the format: low-stock.csv gives low-stock and csv.
        // Without a dot, left(-1) keeps the whole name and the format is empty, which the check
        // below answers with a 404.
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        const QString key = file.left(dot);
        const QString format = dot < 0 ? QString() : file.mid(dot + 1);
        // report prints low stock for a key it doesn't know, so the key has to be checked before
        // the call. The comparison minds case.
        const bool known = std::any_of(kReports.begin(), kReports.end(),
            [&key](const char* each) { return key == QLatin1String(each); });
        if (!known || (format != QLatin1String("csv") && format != QLatin1String("pdf"))) {
            return Answer::problem(404, QStringLiteral("Not Found"), QStringLiteral("Rapport inconnu."),
                QStringLiteral("NOT_FOUND"), request.rawPath);
        }
        const PrintedReport printed = report(key, s);
        // After the check above, file is one of the five keys followed by .csv or .pdf, so it can
        // be put between the quotes as it stands.
        const QByteArray disposition = QStringLiteral("attachment; filename=\"%1\"").arg(file).toUtf8();
        // Both formats are written from the same PrintedReport, so they carry the same title,
        // headings and rows to the writers.
        if (format == QLatin1String("pdf"))
            return Answer::raw(200, writeReportPdf(printed), "application/pdf")
                .withHeader("Content-Disposition", disposition);
        return Answer::raw(200, writeReportCsv(printed), "text/csv; charset=utf-8")
            .withHeader("Content-Disposition", disposition);
    });
}

} // namespace zantiro::standin
