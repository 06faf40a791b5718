#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

namespace zantiro {

// Where a debt stands: nothing paid yet, partly paid, settled, cancelled. The wire text is the name.
enum class DebtStatus { OPEN, PARTIAL, PAID, CANCELED };

inline const QList<DebtStatus> kDebtStatuses
    = { DebtStatus::OPEN, DebtStatus::PARTIAL, DebtStatus::PAID, DebtStatus::CANCELED };

QString debtStatusName(DebtStatus status);

// Compared exactly, case included ("partial" is not PARTIAL); anything else is OPEN.
DebtStatus debtStatusFromName(const QString& name);
// A text through debtStatusFromName; any other value (absent, null, a number) is OPEN.
DebtStatus debtStatusFromJson(const QJsonValue& value);

} // namespace zantiro
