/*
 * Reads the context answer from JSON, strictly for the menu and leniently for the codes. Each list
 * goes through listOf first; codeSet then drops values that give no text, while menuOf throws on
 * an entry that is not an object. menuOf and appMenuItemFromJson call each other to read nested
 * menus, so one bad entry deep down fails the whole answer.
 */
#include "features/app_context/data/app_context_model.h"

#include "core/util/json_read.h"

#include <QJsonArray>

namespace zantiro {

namespace {

// A missing or null list is an empty one; anything else that is not a list fails.
QJsonArray listOf(const QJsonObject& json, const QString& key)
{
    const QJsonValue value = json.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw JsonTypeError(QStringLiteral("\"%1\" n'est pas une liste").arg(key));
    return value.toArray();
}

// Every value as text, trimmed, empty ones dropped.
QSet<QString> codeSet(const QJsonArray& values, bool upperCase)
{
    QSet<QString> codes;
    for (const QJsonValue& value : values) {
        QString code = json::lenientText(value).value_or(QString()).trimmed();
        if (upperCase)
            code = code.toUpper();
        // The set also merges duplicates: with upperCase, " sale" and "SALE " both end up as SALE.
        if (!code.isEmpty())
            codes.insert(code);
    }
    return codes;
}

QList<AppMenuItem> menuOf(const QJsonArray& values)
{
    // The server's order is kept; orderIndex is carried along but nothing is sorted by it here.
    QList<AppMenuItem> items;
    items.reserve(values.size());
    for (const QJsonValue& value : values) {
        if (!value.isObject())
            throw JsonTypeError(QStringLiteral("une entrée du menu n'est pas un objet"));
        items.append(appMenuItemFromJson(value.toObject()));
    }
    return items;
}

} // namespace

// The recursion ends at a node whose children are missing, null or empty.
AppMenuItem appMenuItemFromJson(const QJsonObject& json)
{
    return AppMenuItem {
        .code = json::optText(json, QStringLiteral("code")).value_or(QString()),
        .label = json::optText(json, QStringLiteral("label")).value_or(QString()),
        .icon = json::optText(json, QStringLiteral("icon")),
        .pageKey = json::optText(json, QStringLiteral("pageKey")),
        .orderIndex = json::optInt(json, QStringLiteral("orderIndex")),
        .children = menuOf(listOf(json, QStringLiteral("children"))),
    };
}

AppContextModel AppContextModel::fromJson(const QJsonObject& json)
{
    // Permissions keep their case because hasPermission looks codes up exactly as written.
    return AppContextModel {
        .modules = codeSet(listOf(json, QStringLiteral("modules")), true),
        .menu = menuOf(listOf(json, QStringLiteral("menu"))),
        .permissions = codeSet(listOf(json, QStringLiteral("permissions")), false),
    };
}

} // namespace zantiro
