#include "features/reference_catalog/public/reference_product_model.h"

#include <QJsonValue>

namespace zantiro {

namespace {

QString textOf(const QJsonObject& json, QLatin1StringView key)
{
    const QJsonValue value = json.value(key);
    return value.isString() ? value.toString() : QString();
}

} // namespace

ReferenceProductModel ReferenceProductModel::fromJson(const QJsonObject& json)
{
    ReferenceProductModel model;
    model.name = textOf(json, QLatin1StringView("name"));
    if (json.value(QLatin1StringView("brandName")).isString())
        model.brandName = json.value(QLatin1StringView("brandName")).toString();
    if (const QJsonValue category = json.value(QLatin1StringView("category")); category.isObject()) {
        const QJsonObject object = category.toObject();
        model.category = ReferenceCategory { textOf(object, QLatin1StringView("code")),
            textOf(object, QLatin1StringView("name")) };
    }
    return model;
}

} // namespace zantiro
