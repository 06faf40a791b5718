#include "features/app_context/public/app_role_labels.h"

#include "core/util/joined_fields.h"

#include <QHash>

namespace zantiro {

QString AppRoleLabels::labelFor(const QString& role)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("CASHIER"), QStringLiteral("Caissier") },
        { QStringLiteral("MANAGER"), QStringLiteral("Manager") },
        { QStringLiteral("ADMIN"), QStringLiteral("Administrateur") },
        { QStringLiteral("ROOT"), QStringLiteral("Super administrateur") },
    };
    // A code carrying direction controls or blanks is still that code: its label is found on what shows.
    const QString shown = shownField(role);
    return labels.value(shown.toUpper(), shown);
}

} // namespace zantiro
