#pragma once

#include "core/theme/theme_roles.h"

#include <QColor>
#include <QString>

namespace zantiro {

enum class CashDifferenceTone;

// How the cash views show a payment-type code (compared upper-cased): its label, and the name of
// its icon; an unknown code shows itself with the payments icon.
QString cashPaymentTypeLabel(const QString& code);
QString cashPaymentTypeIcon(const QString& code);

// Green when even, orange when more was counted, red when less.
QColor differenceColor(CashDifferenceTone tone);
// The theme's tone of the same: even a success, over a warning, short a danger.
Tone differenceThemeTone(CashDifferenceTone tone);

} // namespace zantiro
