/*
 * Reads and writes a product family as JSON and gives it a printable form.
 */
#include "features/articles/public/famille.h"

#include "core/util/json_read.h"

#include <QJsonValue>

namespace zantiro {

Famille Famille::fromJson(const QJsonObject& json)
{
    Famille famille;
    // The only member that must be present, since two families are compared by id alone.
    famille.id = json::reqIntegerPart(json, QStringLiteral("id"));
    famille.code = json::optText(json, QStringLiteral("code")).value_or(QString());
    famille.name = json::optText(json, QStringLiteral("name")).value_or(QString());
    famille.active = json::optBool(json, QStringLiteral("active")).value_or(false);
    famille.imageUrl = json::lenientText(json.value(QStringLiteral("imageUrl")));
    return famille;
}

QJsonObject Famille::toJson() const
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("code"), code },
        { QStringLiteral("name"), name },
        { QStringLiteral("active"), active },
        { QStringLiteral("imageUrl"), imageUrl ? QJsonValue(*imageUrl) : QJsonValue() },
    };
}

QString Famille::toString() const
{
    // Name and code are filled in by a single call, so a name that itself contains "%3" is printed
    // as it is and not replaced by the code.
    return QStringLiteral("Famille(id: %1, name: %2, code: %3)").arg(id).arg(name, code);
}

} // namespace zantiro
