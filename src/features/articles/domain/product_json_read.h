#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace zantiro::product_json {

// A writer's value: null when absent.
template <class T> QJsonValue orNull(const std::optional<T>& value)
{
    return value ? QJsonValue(*value) : QJsonValue();
}

// An optional nested object: nothing when absent or null, a JsonTypeError when of another type.
std::optional<QJsonObject> optObject(const QJsonObject& json, const QString& key);

// A price from the nested object's member when both are there, else from the flat key.
std::optional<double> nestedOrFlat(const std::optional<QJsonObject>& nested, const QString& member,
    const QJsonObject& json, const QString& flatKey);

// "quantity", else the stock summary's total on hand, else its total available.
std::optional<double> quantityOf(const QJsonObject& json, const std::optional<QJsonObject>& stockSummary);

// Strict numbers and flags, as every product reader takes them.
struct Prices {
    std::optional<double> sellingPriceHt;
    std::optional<double> sellingPriceTtc;
    std::optional<double> standardCostHt;
    std::optional<double> standardCostTtc;
};
Prices pricesOf(const QJsonObject& json);

} // namespace zantiro::product_json
