/*
 * Turns the sign-in answer from JSON into optional fields and back. Reading leaves an optional
 * empty when its key is absent and throws when a value has the wrong type, so no half-read model
 * comes out. Writing puts the same nine keys back, and the domain's User takes the username alone.
 */
#include "features/auth/domain/user_model.h"

#include "core/util/json_read.h"
#include "features/auth/domain/user.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// An absent key gives nullopt while [] gives an empty list, so the two stay apart. One item that
// is not a text fails the whole list: ["A", 3] throws at 3 and the "A" already read is dropped.
std::optional<QStringList> textList(const QJsonObject& json, const QString& key)
{
    if (json::isAbsent(json, key))
        return std::nullopt;
    const QJsonValue v = json.value(key);
    if (!v.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\": expected a list").arg(key));
    QStringList out;
    for (const QJsonValue& item : v.toArray()) {
        if (!item.isString())
            throw JsonTypeError(QStringLiteral("\"%1\": expected texts only").arg(key));
        out << item.toString();
    }
    return out;
}

// A default QJsonValue is null, so an empty optional keeps its key in toJson with a null value.
QJsonValue orNull(const std::optional<QString>& v) { return v ? QJsonValue(*v) : QJsonValue(); }
QJsonValue orNull(const std::optional<qint64>& v) { return v ? QJsonValue(*v) : QJsonValue(); }

} // namespace

UserModel UserModel::fromJson(const QJsonObject& json)
{
    UserModel m;
    m.accessToken = json::optText(json, QStringLiteral("accessToken"));
    m.tokenType = json::optText(json, QStringLiteral("tokenType"));
    m.id = json::optIntegerPart(json, QStringLiteral("id"));
    m.username = json::optText(json, QStringLiteral("username"));
    m.email = json::optText(json, QStringLiteral("email"));
    m.roles = textList(json, QStringLiteral("roles"));
    m.companyId = json::optIntegerPart(json, QStringLiteral("companyId"));
    m.companyName = json::optText(json, QStringLiteral("companyName"));
    m.sectorType = json::optText(json, QStringLiteral("sectorType"));
    return m;
}

QJsonObject UserModel::toJson() const
{
    return QJsonObject {
        { QStringLiteral("accessToken"), orNull(accessToken) },
        { QStringLiteral("tokenType"), orNull(tokenType) },
        { QStringLiteral("id"), orNull(id) },
        { QStringLiteral("username"), orNull(username) },
        { QStringLiteral("email"), orNull(email) },
        { QStringLiteral("roles"), roles ? QJsonValue(QJsonArray::fromStringList(*roles)) : QJsonValue() },
        { QStringLiteral("companyId"), orNull(companyId) },
        { QStringLiteral("companyName"), orNull(companyName) },
        { QStringLiteral("sectorType"), orNull(sectorType) },
    };
}

// A missing username becomes an empty text here, not an error.
User UserModel::toEntity() const { return User { username.value_or(QString()) }; }

} // namespace zantiro
