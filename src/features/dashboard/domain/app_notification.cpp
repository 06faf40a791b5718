/*
 * Decides which reminders are urgent by an exact, case-sensitive match of their type against a
 * fixed list; an empty or unknown type is not urgent.
 */
#include "features/dashboard/public/app_notification.h"

#include <QStringList>

namespace zantiro {

bool AppNotification::isUrgent() const
{
    static const QStringList urgent {
        QStringLiteral("PAYMENT_DUE_TODAY"),
        QStringLiteral("PAYMENT_LATE"),
        QStringLiteral("PURCHASE_PAYMENT_DUE_TODAY"),
        QStringLiteral("PURCHASE_PAYMENT_OVERDUE"),
        QStringLiteral("PURCHASE_PAYMENT_REJECTED"),
    };
    return urgent.contains(type);
}

} // namespace zantiro
