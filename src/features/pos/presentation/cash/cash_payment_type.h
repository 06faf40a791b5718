#pragma once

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

} // namespace zantiro
