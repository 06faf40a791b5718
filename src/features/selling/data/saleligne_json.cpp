/*
 * Converts one sale line between its JSON form and the Saleligne record. Reading tolerates missing
 * values: amounts fall back to 0 or to another price key, and absent ids stay empty. The record
 * holds its rates as percentages while the JSON written from it holds fractions, so toPercent on
 * the way in and the division by 100 on the way out have to be changed together.
 */
#include "features/selling/data/sale_json.h"
#include "features/selling/public/sale.h"

#include "core/util/json_read.h"

namespace zantiro {

namespace {

// A wire rate of 1 or less is a fraction (1 is 100 %); above 1 it is already a percentage.
double toPercent(const QJsonValue& value)
{
    // A missing rate counts as 0. A rate of 0.19 gives 19, while one sent as 19 is kept as 19.
    const double rate = salejson::numAsDouble(value, 0);
    if (rate > 0 && rate <= 1)
        return rate * 100;
    // Zero and negative rates also end here, unchanged.
    return rate;
}

QJsonValue orNull(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(); }

} // namespace

Saleligne Saleligne::fromJson(const QJsonObject& json)
{
    using salejson::numAsDouble;
    // These two keys stand in for unitPriceHt and totalTtc when those are missing. They have no
    // field of their own, and toJson does not write them back.
    const double unitPrice = numAsDouble(json.value(QLatin1StringView("unitPrice")), 0);
    const double totalPrice = numAsDouble(json.value(QLatin1StringView("totalPrice")), 0);
    Saleligne line;
    line.id = json::optIntegerPart(json, QStringLiteral("id"));
    line.saleId = json::optIntegerPart(json, QStringLiteral("saleId"));
    line.productId = json::optIntegerPart(json, QStringLiteral("productId"));
    line.productName = json::lenientText(json.value(QLatin1StringView("productName")));
    line.quantity = numAsDouble(json.value(QLatin1StringView("quantity")), 0);
    line.numberPiece = json::optIntegerPart(json, QStringLiteral("numberPiece"));
    line.unitPriceHt = numAsDouble(json.value(QLatin1StringView("unitPriceHt")), unitPrice);
    line.tvaRate = toPercent(json.value(QLatin1StringView("tvaRate")));
    line.fodecRate = toPercent(json.value(QLatin1StringView("fodecRate")));
    line.discountRate = toPercent(json.value(QLatin1StringView("discountRate")));
    line.discountAmount = numAsDouble(json.value(QLatin1StringView("discountAmount")), 0);
    line.totalHt = numAsDouble(json.value(QLatin1StringView("totalHt")), 0);
    line.totalTva = numAsDouble(json.value(QLatin1StringView("totalTva")), 0);
    line.totalFodec = numAsDouble(json.value(QLatin1StringView("totalFodec")), 0);
    line.totalTtc = numAsDouble(json.value(QLatin1StringView("totalTtc")), totalPrice);
    return line;
}

QJsonObject Saleligne::toJson() const
{
    // Empty ids and an empty product name go out as explicit nulls, so the keys are present in any
    // case. A rate held as 19 leaves as 0.19.
    return QJsonObject {
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("saleId"), orNull(saleId) },
        { QStringLiteral("productId"), orNull(productId) },
        { QStringLiteral("productName"), productName ? QJsonValue(*productName) : QJsonValue() },
        { QStringLiteral("quantity"), quantity },
        { QStringLiteral("numberPiece"), orNull(numberPiece) },
        { QStringLiteral("unitPriceHt"), unitPriceHt },
        { QStringLiteral("tvaRate"), tvaRate / 100 },
        { QStringLiteral("fodecRate"), fodecRate / 100 },
        { QStringLiteral("discountRate"), discountRate / 100 },
        { QStringLiteral("discountAmount"), discountAmount },
        { QStringLiteral("totalHt"), totalHt },
        { QStringLiteral("totalTva"), totalTva },
        { QStringLiteral("totalFodec"), totalFodec },
        { QStringLiteral("totalTtc"), totalTtc },
    };
}

} // namespace zantiro
