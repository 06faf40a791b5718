/*
 * Turns the JSON answers of the purchase anomaly search and summary into their entities. Fields of
 * an anomaly or a summary go through forgiving helpers that fall back to an empty text, no date or
 * 0, while the page around the anomalies is read strictly and throws when its shape is wrong. The
 * page reader calls the anomaly reader for each entry, so a figure refused there fails the whole
 * page.
 */
#include "features/purchase/purchase_control/data/purchase_control_models.h"

#include "core/util/json_read.h"
#include "features/purchase/domain/purchase_json.h"

#include <QJsonArray>

#include <cmath>
#include <limits>

namespace zantiro {

namespace {

using purchase_json::decimal;

// An absent text becomes an empty string, so the entity cannot tell a missing member from an empty
// one.
QString anomalyText(const QJsonObject& json, const char* key)
{
    return json::lenientText(json.value(QLatin1StringView(key))).value_or(QString());
}

// Null 0, an integer as is, another number truncated, else its text as an integer (no comma); 0
// when it does not read. A count no figure reaches (1e20, "NaN") refuses, failing the answer.
qint64 toInt(const QJsonObject& json, const char* key)
{
    const QLatin1StringView name(key);
    const QJsonValue value = json.value(name);
    // Booleans, lists and objects are settled as 0 before the lenient read: true counts as 0, not
    // 1.
    if (value.isBool() || value.isArray() || value.isObject())
        return 0;
    return json::figureCount(json::lenientInt(value).value_or(0), QString(name));
}

// Surrounding blanks are ignored. A text that reads only as a date gives the start of that day in
// local time, which is the first moment that exists when a clock change skips midnight.
std::optional<QDateTime> dateOf(const QJsonObject& json, const char* key)
{
    const std::optional<QString> raw = json::lenientText(json.value(QLatin1StringView(key)));
    if (!raw)
        return std::nullopt;
    QDateTime moment = QDateTime::fromString(raw->trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate day = QDate::fromString(raw->trimmed(), Qt::ISODate);
        if (day.isValid())
            moment = day.startOfDay();
    }
    return moment.isValid() ? std::optional<QDateTime>(moment) : std::nullopt;
}

// Stricter than toInt: only an absent or null member gives 0. The value is read as 64 bits and
// then narrowed with a check, under the member's name for the error.
int count(const QJsonObject& json, const char* key)
{
    const QString name = QString::fromLatin1(key);
    const std::optional<qint64> value = json::optInt(json, name);
    return value ? json::narrowed<int>(*value, name) : 0;
}

} // namespace

PurchaseAnomaly PurchaseAnomalyModel::fromJson(const QJsonObject& json)
{
    return PurchaseAnomaly {
        .receiptNumber = anomalyText(json, "receiptNumber"),
        .receiptDate = dateOf(json, "receiptDate"),
        .productReference = anomalyText(json, "productReference"),
        .productName = anomalyText(json, "productName"),
        .warehouseName = anomalyText(json, "warehouseName"),
        .quantity = decimal(json, "quantity"),
        .unitCostHt = decimal(json, "unitCostHt"),
        .lineTotalHt = decimal(json, "lineTotalHt"),
        .expectedLineTotalHt = decimal(json, "expectedLineTotalHt"),
        .gapAmount = decimal(json, "gapAmount"),
        .anomalyType = anomalyText(json, "anomalyType"),
        .severity = anomalyText(json, "severity"),
    };
}

PurchaseAnomalySummary PurchaseAnomalySummaryModel::fromJson(const QJsonObject& json)
{
    return PurchaseAnomalySummary {
        .totalAnomalies = toInt(json, "totalAnomalies"),
        .unitCostZeroCount = toInt(json, "unitCostZeroCount"),
        .lineTotalZeroCount = toInt(json, "lineTotalZeroCount"),
        .totalGapAmount = decimal(json, "totalGapAmount"),
    };
}

PaginatedResponse<PurchaseAnomaly> purchaseAnomalyPageFromJson(const QJsonObject& json)
{
    PaginatedResponse<PurchaseAnomaly> page;
    const QJsonValue content = json.value(QLatin1StringView("content"));
    // Absent and null both leave the list empty, and the counts below are still read.
    if (!content.isUndefined() && !content.isNull()) {
        if (!content.isArray())
            throw JsonTypeError(QStringLiteral("\"content\" is not a list"));
        const QJsonArray array = content.toArray();
        // One entry of another type rejects the whole page instead of being skipped. The index in
        // the message starts at 0, so a bad second entry is reported as "content"[1].
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (!array.at(i).isObject())
                throw JsonTypeError(QStringLiteral("\"content\"[%1] is not an object").arg(i));
            page.content.append(PurchaseAnomalyModel::fromJson(array.at(i).toObject()));
        }
    }
    // Kept at 64 bits, unlike the two page figures, which go through the int check.
    page.totalElements = json::optInt(json, QStringLiteral("totalElements")).value_or(0);
    page.totalPages = count(json, "totalPages");
    page.number = count(json, "number");
    return page;
}

} // namespace zantiro
