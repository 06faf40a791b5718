/*
 * Turns the amounts, optional dates and payment types of the client history into the text its tabs
 * display, with a dash for a missing date; it keeps no state.
 */
#include "features/clients/presentation/history/client_history_format.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"

namespace zantiro::ClientHistoryFormat {

QString amount(double value) { return fixedDecimals(value, 3); }

QString date(const std::optional<QDateTime>& value)
{
    return value ? DayText::slashed(*value) : QStringLiteral("-");
}

QString dateTime(const std::optional<QDateTime>& value)
{
    return value ? DayText::slashedWithTime(*value) : QStringLiteral("-");
}

QString paymentTypeLabel(PaymentType type)
{
    switch (type) {
    case PaymentType::CASH:
        return QStringLiteral("Espèces");
    case PaymentType::CARD:
        return QStringLiteral("Carte");
    case PaymentType::CHEQUE:
        return QStringLiteral("Chèque");
    case PaymentType::TRANSFER:
        return QStringLiteral("Virement");
    case PaymentType::ON_ACCOUNT:
        return QStringLiteral("Crédit");
    }
    // Reached by a value without a case above and gives a null string. With no default branch,
    // compilers can warn about an enumerator left out of the switch.
    return {};
}

} // namespace zantiro::ClientHistoryFormat
