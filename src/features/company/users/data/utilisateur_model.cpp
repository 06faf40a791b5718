/*
 * Reads user accounts and pages of them from JSON, then reduces a model to the entity the domain
 * uses. A page is read by passing its elements one by one to the user reader, so an error in one
 * user stops the page. Missing optional members get defaults, while a member of the wrong type
 * throws.
 */
#include "features/company/users/data/utilisateur_model.h"

#include "core/util/json_read.h"
#include "features/company/users/data/users_json.h"

#include <QJsonArray>

namespace zantiro {

namespace {

using users_json::objectAt;
using users_json::optArray;

// A missing status counts as active. The comparison is case-sensitive, so "active" in lower case
// gives other, as does an unknown word.
AccountStatus statusOf(const std::optional<QString>& text)
{
    if (!text || *text == u"ACTIVE")
        return AccountStatus::active;
    return *text == u"BLOCKED" ? AccountStatus::blocked : AccountStatus::other;
}

} // namespace

UtilisateurModel UtilisateurModel::fromJson(const QJsonObject& json)
{
    UtilisateurModel model;
    model.id = json::reqInt(json, QStringLiteral("id"));
    model.username = json::optText(json, QStringLiteral("username")).value_or(QString());
    model.email = json::optText(json, QStringLiteral("email")).value_or(QString());
    const QString rolesKey = QStringLiteral("roles");
    const QJsonArray roles = optArray(json, rolesKey);
    for (qsizetype i = 0; i < roles.size(); ++i) {
        const QString name
            = json::optText(objectAt(roles, i, rolesKey), QStringLiteral("name")).value_or(QString());
        // A role object without a name is skipped, not refused, which keeps the entity's promise
        // of no empty role code.
        if (!name.isEmpty())
            model.roles.append(name);
    }
    model.accountStatus = statusOf(json::optText(json, QStringLiteral("accountStatus")));
    model.active = json::optBool(json, QStringLiteral("active")).value_or(false);
    const QString companyKey = QStringLiteral("company");
    // Null and absent both leave companyName unset; a company that is present but not an object is
    // an error.
    if (!json::isAbsent(json, companyKey)) {
        const QJsonValue company = json.value(companyKey);
        if (!company.isObject())
            throw JsonTypeError(QStringLiteral("\"company\" is not an object"));
        model.companyName = json::optText(company.toObject(), QStringLiteral("name"));
    }
    return model;
}

// The active flag and the company name stop here; the entity does not carry them.
Utilisateur UtilisateurModel::toEntity() const
{
    return Utilisateur {
        .id = id, .username = username, .email = email, .roles = roles, .accountStatus = accountStatus
    };
}

PaginatedResponse<UtilisateurModel> utilisateurPageFromJson(const QJsonObject& json, int askedPage)
{
    const QString contentKey = QStringLiteral("content");
    const QJsonArray content = optArray(json, contentKey);
    PaginatedResponse<UtilisateurModel> page;
    page.content.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i)
        page.content.append(UtilisateurModel::fromJson(objectAt(content, i, contentKey)));
    // With page 3 asked and no "number" in the answer, the result is 3. The value is read as a
    // wide integer and then narrowed to int.
    page.number = json::narrowed<int>(
        json::optInt(json, QStringLiteral("number")).value_or(askedPage), QStringLiteral("number"));
    page.totalPages = json::narrowed<int>(
        json::optInt(json, QStringLiteral("totalPages")).value_or(1), QStringLiteral("totalPages"));
    page.totalElements = json::optInt(json, QStringLiteral("totalElements")).value_or(content.size());
    return page;
}

} // namespace zantiro
