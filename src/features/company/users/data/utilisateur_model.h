#pragma once

#include "common/paging/paginated_response.h"
#include "features/company/users/domain/utilisateur.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

// A user as the server sends it. "id" is required; texts may be null; each role is an object whose
// "name" is the code (empty ones dropped). A member of another type fails the read (JsonTypeError).
struct UtilisateurModel {
    qint64 id = 0;
    QString username;
    QString email;
    QStringList roles;
    AccountStatus accountStatus = AccountStatus::active;
    // Read, never shown.
    bool active = false;
    std::optional<QString> companyName;

    static UtilisateurModel fromJson(const QJsonObject& json);
    Utilisateur toEntity() const;
};

// The search answer, read leniently: no "content" is an empty page, no "number" the page asked
// for, no "totalPages" one page, no "totalElements" the users received. A user that does not read
// fails the whole page.
PaginatedResponse<UtilisateurModel> utilisateurPageFromJson(const QJsonObject& json, int askedPage);

} // namespace zantiro
