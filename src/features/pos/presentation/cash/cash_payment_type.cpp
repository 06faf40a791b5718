/*
 * Maps payment-type codes to display text and icon names through one shared table, and cash
 * difference tones to theme tones and colours through two parallel switches.
 */
#include "features/pos/presentation/cash/cash_payment_type.h"

#include "core/theme/app_theme.h"
#include "features/pos/cash/cash_count.h"

#include <QHash>

#include <utility>

namespace zantiro {

namespace {

// Built on first use and then shared. It is returned by reference so that the iterators from
// constFind and cend belong to the same hash. Keys must be upper case, because the lookups
// upper-case the code first.
const QHash<QString, std::pair<QString, QString>>& table()
{
    static const QHash<QString, std::pair<QString, QString>> types {
        { QStringLiteral("CASH"), { QStringLiteral("Espèces"), QStringLiteral("payments") } },
        { QStringLiteral("CREDIT_CARD"),
            { QStringLiteral("Carte bancaire"), QStringLiteral("credit_card") } },
        { QStringLiteral("CHECK"), { QStringLiteral("Chèque"), QStringLiteral("receipt_long") } },
        { QStringLiteral("TRAITE"), { QStringLiteral("Traite"), QStringLiteral("description") } },
        { QStringLiteral("GIFT_CARD"), { QStringLiteral("Carte cadeau"), QStringLiteral("card_giftcard") } },
        { QStringLiteral("MEAL_TICKET"),
            { QStringLiteral("Ticket restaurant"), QStringLiteral("restaurant") } },
        { QStringLiteral("BANK_TRANSFER"),
            { QStringLiteral("Virement"), QStringLiteral("account_balance") } },
        { QStringLiteral("ON_ACCOUNT"), { QStringLiteral("Crédit client"), QStringLiteral("credit_score") } },
    };
    return types;
}

} // namespace

// "cash" is looked up as "CASH" and gives "Espèces"; an unknown "voucher" comes back exactly as
// passed, not upper-cased.
QString cashPaymentTypeLabel(const QString& code)
{
    const auto it = table().constFind(code.toUpper());
    return it == table().cend() ? code : it->first;
}

QString cashPaymentTypeIcon(const QString& code)
{
    const auto it = table().constFind(code.toUpper());
    return it == table().cend() ? QStringLiteral("payments") : it->second;
}

// Keep the cases in step with differenceColor. Shortfall leaves the switch for the final return,
// which also catches a value outside the enum, so anything unrecognised shows as danger.
Tone differenceThemeTone(CashDifferenceTone tone)
{
    switch (tone) {
    case CashDifferenceTone::even:
        return Tone::success;
    case CashDifferenceTone::over:
        return Tone::warning;
    case CashDifferenceTone::shortfall:
        break;
    }
    return Tone::danger;
}

QColor differenceColor(CashDifferenceTone tone)
{
    switch (tone) {
    case CashDifferenceTone::even:
        return AppTheme::colors().success;
    case CashDifferenceTone::over:
        return AppTheme::colors().warning;
    case CashDifferenceTone::shortfall:
        break;
    }
    return AppTheme::colors().error;
}

} // namespace zantiro
