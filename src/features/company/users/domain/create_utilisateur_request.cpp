/*
 * Builds the JSON body that creates an account.
 */
#include "features/company/users/domain/create_utilisateur_request.h"

#include <QJsonArray>

namespace zantiro {

QJsonObject CreateUtilisateurRequest::toJson() const
{
    QJsonObject json {
        { QStringLiteral("username"), username },
        { QStringLiteral("email"), email },
        { QStringLiteral("initialPassword"), initialPassword },
        { QStringLiteral("roles"), QJsonArray::fromStringList(roles) },
    };
    // " 0612 " is sent as "0612", while a phone of blanks leaves the key out altogether. The other
    // members are sent as they stand.
    const QString trimmedPhone = phone.trimmed();
    if (!trimmedPhone.isEmpty())
        json.insert(QStringLiteral("phone"), trimmedPhone);
    return json;
}

} // namespace zantiro
