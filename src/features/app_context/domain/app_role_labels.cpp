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
    return labels.value(role.toUpper(), shownField(role));
}

} // namespace zantiro
