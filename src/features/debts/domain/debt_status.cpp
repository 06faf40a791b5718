/*
 * Maps debt statuses to their backend names and back, with OPEN as the fallback in both
 * directions.
 */
#include "features/debts/public/debt_status.h"

namespace zantiro {

QString debtStatusName(DebtStatus status)
{
    switch (status) {
    case DebtStatus::OPEN:
        return QStringLiteral("OPEN");
    case DebtStatus::PARTIAL:
        return QStringLiteral("PARTIAL");
    case DebtStatus::PAID:
        return QStringLiteral("PAID");
    case DebtStatus::CANCELED:
        return QStringLiteral("CANCELED");
    }
    return QStringLiteral("OPEN");
}

DebtStatus debtStatusFromName(const QString& name)
{
    // Reuses debtStatusName(), so both directions share one spelling. The match is exact: "paid"
    // in lower case is not recognised and gives OPEN.
    for (const DebtStatus status : kDebtStatuses) {
        if (debtStatusName(status) == name)
            return status;
    }
    return DebtStatus::OPEN;
}

DebtStatus debtStatusFromJson(const QJsonValue& value)
{
    return value.isString() ? debtStatusFromName(value.toString()) : DebtStatus::OPEN;
}

} // namespace zantiro
