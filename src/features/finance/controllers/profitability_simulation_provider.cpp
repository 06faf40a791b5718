/*
 * Asks the server for a margin simulation over a period and turns the JSON answer into a
 * ProfitabilitySimulation. A request value is both the key of the provider's cache and the source
 * of the query parameters, so its equality and hash decide when two watchers share one answer. The
 * provider's lambda builds the query, awaits the client and hands the object to fromJson, which
 * returns a filled value or throws JsonTypeError for a part of the wrong shape.
 */
#include "features/finance/controllers/profitability_simulation_provider.h"

#include "core/network/dio_client.h"
#include "core/network/dio_client_provider.h"
#include "core/state/ref.h"
#include "core/util/json_read.h"
#include "features/finance/data/finance_endpoints.h"
#include "features/finance/margin/margin_models.h"

#include <QHashFunctions>

namespace zantiro {

namespace {

// An absent key reads as undefined, so the one isObject test refuses absent, null and wrongly
// typed values alike. An empty object passes, and its numbers then read as 0.
QJsonObject requiredObject(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        throw JsonTypeError(QStringLiteral("\"%1\" is missing or not an object").arg(key));
    return value.toObject();
}

// A 0 in the result can mean a real zero or a field the server left out.
double number(const QJsonObject& json, const char* key)
{
    return json::optNumber(json, QString::fromLatin1(key)).value_or(0.0);
}

} // namespace

ProfitabilitySimulation ProfitabilitySimulation::fromJson(const QJsonObject& json)
{
    ProfitabilitySimulation m;
    const QJsonObject historical = requiredObject(json, QStringLiteral("historical"));
    m.historical = { number(historical, "netRevenueHt"), number(historical, "cogsHt"),
        number(historical, "realizedMarginHt") };
    const QJsonObject simulation = requiredObject(json, QStringLiteral("simulation"));
    m.simulation = { number(simulation, "simulatedCostHt"), number(simulation, "simulatedMarginHt"),
        number(simulation, "coverageRevenuePercent"),
        json::optIntegerPart(simulation, QStringLiteral("uncoveredProductCount")).value_or(0),
        number(simulation, "uncoveredRevenueHt") };
    // The member's own default is the fallback: without the keys, requestedCostBasis stays PMP,
    // appliedCostBasis UNAVAILABLE and scope GLOBAL.
    m.requestedCostBasis
        = json::optText(json, QStringLiteral("requestedCostBasis")).value_or(m.requestedCostBasis);
    m.appliedCostBasis = json::optText(json, QStringLiteral("appliedCostBasis")).value_or(m.appliedCostBasis);
    // Kept optional, so an answer that says nothing about a fallback stays distinct from false.
    m.fallbackApplied = json::optBool(json, QStringLiteral("fallbackApplied"));
    const QJsonValue breakdown = json.value(QStringLiteral("basisBreakdown"));
    // Three cases: an object is copied key by key, absent or null leaves the map empty, and
    // another type fails the whole answer.
    if (breakdown.isObject()) {
        const QJsonObject parts = breakdown.toObject();
        for (auto it = parts.begin(); it != parts.end(); ++it)
            m.basisBreakdown.insert(it.key(), json::optNumber(parts, it.key()).value_or(0.0));
    } else if (!breakdown.isUndefined() && !breakdown.isNull()) {
        throw JsonTypeError(QStringLiteral("\"basisBreakdown\" is not an object"));
    }
    m.scope = json::optText(json, QStringLiteral("scope")).value_or(m.scope);
    return m;
}

bool ProfitabilitySimulationRequest::operator==(const ProfitabilitySimulationRequest& other) const
{
    // QDateTime compares instants, so 10:00 UTC equals 12:00 at two hours ahead; the timeSpec
    // tests keep such pairs apart.
    return from == other.from && from.timeSpec() == other.from.timeSpec() && to == other.to
        && to.timeSpec() == other.to.timeSpec() && costBasis == other.costBasis
        && warehouseId == other.warehouseId;
}

std::size_t qHash(const ProfitabilitySimulationRequest& request, std::size_t seed)
{
    // Uses the same fields as operator==, so equal requests hash alike; a field hashed here but
    // not compared there would break the lookup. The has_value flag separates no warehouse from a
    // warehouse with id -1.
    return qHashMulti(seed, request.from.toMSecsSinceEpoch(), int(request.from.timeSpec()),
        request.to.toMSecsSinceEpoch(), int(request.to.timeSpec()), int(request.costBasis),
        request.warehouseId.value_or(-1), request.warehouseId.has_value());
}

const FutureProviderFamily<ProfitabilitySimulation, ProfitabilitySimulationRequest>
    profitabilitySimulationProvider(autoDispose, userScoped,
        [](Ref& ref, const ProfitabilitySimulationRequest& request) -> QCoro::Task<ProfitabilitySimulation> {
            // Both reference parameters are used only before the co_await, so nothing after the
            // wait depends on them.
            DioClient& client = *ref.read(dioClientProvider);
            QueryParameters query { { QStringLiteral("from"), localIsoMillis(request.from) },
                { QStringLiteral("to"), localIsoMillis(request.to) },
                { QStringLiteral("costBasis"), costBasisName(request.costBasis) } };
            if (request.warehouseId)
                query.append({ QStringLiteral("warehouseId"), QString::number(*request.warehouseId) });
            QCoro::Task<QJsonObject> pending = client.getJson<QJsonObject>(
                FinanceEndpoints::url(QStringLiteral("/api/finance/profitability-simulation")),
                std::move(query));
            co_return ProfitabilitySimulation::fromJson(co_await pending);
        });

} // namespace zantiro
