/*
 * Converts a family between its JSON, a model whose fields may be absent, and the entity the rest
 * of the code uses. Absence survives between JSON and model but is lost in the entity.
 */
#include "features/articles/public/famille_model.h"

#include "core/util/json_read.h"
#include "features/articles/domain/product_json_read.h"

#include <QJsonValue>

namespace zantiro {

using product_json::orNull;

FamilleModel FamilleModel::fromJson(const QJsonObject& json)
{
    FamilleModel model;
    model.id = json::reqIntegerPart(json, QStringLiteral("id"));
    model.code = json::optText(json, QStringLiteral("code"));
    model.name = json::optText(json, QStringLiteral("name"));
    model.active = json::optBool(json, QStringLiteral("active"));
    model.imageUrl = json::lenientText(json.value(QStringLiteral("imageUrl")));
    return model;
}

QJsonObject FamilleModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("code"), orNull(code) },
        { QStringLiteral("name"), orNull(name) },
        { QStringLiteral("active"), orNull(active) },
        { QStringLiteral("imageUrl"), orNull(imageUrl) },
    };
}

Famille FamilleModel::toEntity() const
{
    // An absent code or name becomes empty text and an absent flag becomes false, so a null name
    // read from JSON goes back out through fromEntity as "" and not as null. Only the image
    // address stays optional.
    return Famille { id, code.value_or(QString()), name.value_or(QString()), active.value_or(false),
        imageUrl };
}

FamilleModel FamilleModel::fromEntity(const Famille& famille)
{
    return FamilleModel { famille.id, famille.code, famille.name, famille.active, famille.imageUrl };
}

} // namespace zantiro
