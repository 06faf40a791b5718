#pragma once

#include "standin/answer.h"
#include "standin/http_request.h"
#include "standin/pdf/report_pdf_writer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <cmath>
#include <optional>

// The demo company's analytics figures, which the analytics routes answer.
namespace zantiro::standin::analytics {

// The demo company's figures for one filter: every figure is a base one times the scale of the
// period and of the ids narrowing it, so another period or id shows other figures.
struct Scope {
    QString period;
    double scale = 1;
    double idScale = 1; // the ids' part of the scale alone
    bool demo = false;
    std::optional<qint64> warehouseId;
};

// None, with the 400 in `refusal`, for a period or id the server would not take.
std::optional<Scope> scopeOf(const HttpRequest& request, Answer& refusal);

inline double r1(double value) { return std::round(value * 10.0) / 10.0; }

// The demo's names, best first.
extern const std::array<const char*, 20> kProducts;
extern const std::array<const char*, 6> kSuppliers;
extern const std::array<const char*, 6> kClients;
// The reports printed as CSV or PDF, by key.
extern const std::array<const char*, 5> kReports;

QString codeOf(int index);
// Revenue of the product at this rank: each one a little less than the one before.
double productRevenue(const Scope& scope, int rank);
QJsonObject trend(double current, double previous);
QJsonObject salesSummary(const Scope& s);
QJsonObject purchaseSummary(const Scope& s);
QJsonObject stockSummary(const Scope& s);
QJsonObject chart(const Scope& s, const char* title, double base, double secondary);

// The rows of a ranking by dimension: label, id and the share of each (the shares add to 100).
struct DimensionRow {
    QString dimension;
    qint64 id;
    QString label;
    double share;
};

// None for a dimension the server does not rank by.
std::optional<QList<DimensionRow>> dimensionRows(const QString& tenant, const QString& path);
// 45 products by revenue, best first, each with its cumulative share and class (A to 80 %, B to 95 %).
QJsonObject productsAbc(const Scope& s);
QJsonArray warehouseOverview(const HttpRequest& request, const Scope& s);
PrintedReport report(const QString& key, const Scope& s);

} // namespace zantiro::standin::analytics
