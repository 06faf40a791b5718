/*
 * Builds an option from a JSON object, passing both members through the same lenient reading with
 * an empty text as the fallback.
 */
#include "core/models/enum_option_model.h"

#include "core/util/json_read.h"

namespace zantiro {

EnumOptionModel EnumOptionModel::fromJson(const QJsonObject& json)
{
    auto text = [&json](const char* key) {
        return json::lenientText(json.value(QLatin1StringView(key))).value_or(QString());
    };
    return { text("value"), text("label") };
}

} // namespace zantiro
