#pragma once

#include "core/state/async_value.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The cost behind a margin; only the one recorded at each sale is in use.
enum class CostBasis { historical };

// "HISTORICAL".
QString costBasisWireName(CostBasis basis);

// One day of sales as the server computed it. Read strictly: "bucketDay" an ISO date or
// date-time text, the amounts JSON numbers (absent or null: 0), "tauxMarge" a number or nothing;
// anything else fails the whole answer.
struct MarginByDay {
    QDateTime bucketDay;
    double caHt = 0;
    double coutHt = 0;
    double margeHt = 0;

    static MarginByDay fromJson(const QJsonObject& json);
    bool operator==(const MarginByDay&) const = default;
};

// The totals of a list of days. The margin is revenue minus cost: the days' own margins are not
// summed. The rate is a fraction (0.25 for 25 %), 0 unless the revenue is above 0.
struct MarginSummary {
    double totalCaHt = 0;
    double totalCoutHt = 0;
    double totalMargeHt = 0;
    double tauxMarge = 0;

    static MarginSummary from(const QList<MarginByDay>& days);
    bool operator==(const MarginSummary&) const = default;
};

// The margin holder's value: the days of the last load, the totals of the last successful one.
struct MarginState {
    AsyncValue<QList<MarginByDay>> days;
    std::optional<MarginSummary> summary;
    CostBasis costBasis = CostBasis::historical;

    // New days; the summary stays unless one is given.
    MarginState copy(
        AsyncValue<QList<MarginByDay>> nextDays, std::optional<MarginSummary> nextSummary = {}) const;
};

// The bounds a period of calendar days is asked with: its first day at 00:00 and the day after
// its last at 00:00 (an exclusive end), local times. A day is a calendar day, not 24 hours, so a
// change of clock inside the period moves neither bound.
struct PeriodBounds {
    QDateTime from;
    QDateTime to;

    static PeriodBounds of(QDate first, QDate last);
};

// "2025-03-01T00:00:00.000": a local time with milliseconds and no zone, as the server reads it.
QString localIsoMillis(const QDateTime& value);

} // namespace zantiro
