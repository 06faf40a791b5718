#include "features/purchase/withholding/domain/withholding_tax_type.h"

#include "common/money/fixed_decimals.h"
#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro {

QString WithholdingTaxType::displayLabel() const
{
    return label + QStringLiteral(" (") + fixedDecimals(rate * 100, 2) + QStringLiteral("%)");
}

WithholdingTaxType WithholdingTaxType::fromJson(const QJsonObject& json)
{
    WithholdingTaxType type;
    type.id = json::lenientInt(json.value(QStringLiteral("id"))).value_or(0);
    type.code = json::lenientText(json.value(QStringLiteral("code"))).value_or(QString());
    type.label = json::lenientText(json.value(QStringLiteral("label"))).value_or(QString());
    type.rate = json::toDouble(json.value(QStringLiteral("rate")));
    const QJsonValue active = json.value(QStringLiteral("active"));
    type.active = active.isBool() ? active.toBool() : true;
    return type;
}

} // namespace zantiro
