/*
 * Converts a withholding tax type between its JSON form, its transport model and its domain
 * entity. An absent id is kept as such in the model but becomes 0 in the entity.
 */
#include "features/purchase/withholding/data/withholding_tax_type_model.h"

#include "core/util/json_read.h"

namespace zantiro {

WithholdingTaxTypeModel WithholdingTaxTypeModel::fromJson(const QJsonObject& json)
{
    WithholdingTaxTypeModel m;
    m.id = json::optInt(json, QStringLiteral("id"));
    m.code = json::lenientText(json.value(QLatin1StringView("code"))).value_or(QString());
    m.label = json::lenientText(json.value(QLatin1StringView("label"))).value_or(QString());
    m.rate = json::toDouble(json.value(QLatin1StringView("rate")));
    // A missing or null flag counts as active.
    m.active = json::optBool(json, QStringLiteral("active")).value_or(true);
    return m;
}

WithholdingTaxTypeModel WithholdingTaxTypeModel::fromEntity(const WithholdingTaxType& type)
{
    // Filled by position: code and label are both strings, so swapping those fields in either
    // struct would still compile and exchange their values.
    return { type.id, type.code, type.label, type.rate, type.active };
}

QJsonObject WithholdingTaxTypeModel::toJson() const
{
    QJsonObject json {
        { QStringLiteral("code"), code },
        { QStringLiteral("label"), label },
        { QStringLiteral("rate"), rate },
        { QStringLiteral("active"), active },
    };
    // An id of 0 is still set and is written; only an absent one is left out.
    if (id)
        json.insert(QStringLiteral("id"), *id);
    return json;
}

WithholdingTaxType WithholdingTaxTypeModel::toEntity() const
{
    return { id.value_or(0), code, label, rate, active };
}

} // namespace zantiro
