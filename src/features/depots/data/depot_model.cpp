/*
 * Converts warehouses between the server's JSON, the DepotModel record and the Depot entity the
 * screens use. Reading fills absent optional fields with empty text or false, so an entity made
 * from a model always has a code and an active flag, even if the server sent neither.
 */
#include "features/depots/public/depot_model.h"

#include "core/util/json_read.h"

namespace zantiro {

DepotModel DepotModel::fromJson(const QJsonObject& json)
{
    DepotModel model;
    // The only field without a fallback: a warehouse cannot be identified without it.
    model.id = json::reqIntegerPart(json, QStringLiteral("id"));
    model.code = json::optText(json, QStringLiteral("code")).value_or(QString());
    model.name = json::optText(json, QStringLiteral("name")).value_or(QString());
    model.active = json::optBool(json, QStringLiteral("active")).value_or(false);
    model.central = json::optBool(json, QStringLiteral("central")).value_or(false);
    return model;
}

QJsonObject DepotModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("code"), code },
        { QStringLiteral("name"), name },
        { QStringLiteral("active"), active },
        { QStringLiteral("central"), central },
    };
}

// Filled by position: Depot takes name before code, DepotModel code before name. Both are text, so
// a swap would still compile.
Depot DepotModel::toEntity() const { return Depot { id, name, code, active }; }

DepotModel DepotModel::fromEntity(const Depot& depot)
{
    return DepotModel { depot.id, depot.code.value_or(QString()), depot.name, depot.active.value_or(false),
        true };
}

} // namespace zantiro
