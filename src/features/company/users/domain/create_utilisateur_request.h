#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zantiro {

// What creating an account sends. The password travels as typed, blanks included, and only in
// this request.
struct CreateUtilisateurRequest {
    QString username; // trimmed by the form
    QString email; // trimmed; may be empty, still sent
    QString phone; // sent trimmed, and only when not blank
    QString initialPassword;
    QStringList roles;

    QJsonObject toJson() const;
};

} // namespace zantiro
