/*
 * Turns sales into what the history shows: its rows, the quantities taken back, and the status,
 * date and amount texts. The functions keep no state of their own and do not call one another.
 */
#include "features/pos/presentation/history/sales_history_values.h"

#include "core/theme/app_theme.h"

namespace zantiro::sales_history {

QList<SalePtr> rowsOf(const QList<SalePtr>& sales)
{
    QList<SalePtr> rows;
    for (const SalePtr& sale : sales) {
        if (sale && sale->type != SaleType::returnSale)
            rows.append(sale);
    }
    return rows;
}

QHash<qint64, double> returnedByProduct(const Sale& sale)
{
    QHash<qint64, double> returned;
    for (const SalePtr& ret : sale.relatedReturns) {
        if (!ret)
            continue;
        for (const Saleligne& line : ret->saleDetails) {
            // A product missing from the hash starts at 0 and quantities add up over lines and
            // returns: 1 in one return and 2 in another give 3.
            if (line.productId)
                returned[*line.productId] += line.quantity;
        }
    }
    return returned;
}

StatusLabel statusOf(const Sale& sale)
{
    // Tested before the payment, so a cancelled unpaid sale reads "Annulée"; an unset flag counts
    // as not cancelled.
    if (sale.canceled.value_or(false))
        return { QStringLiteral("Annulée"), AppTheme::toneColor(Tone::danger) };
    if (sale.paymentStatus == PaymentStatus::UNPAID)
        return { QStringLiteral("Non payée"), AppTheme::toneColor(Tone::danger) };
    if (sale.paymentStatus == PaymentStatus::PARTIAL_PAID)
        return { QStringLiteral("Partiellement payée"), AppTheme::toneColor(Tone::warning) };
    return { QStringLiteral("Payée"), AppTheme::toneColor(Tone::success) };
}

QString dateText(const Sale& sale)
{
    return sale.saleDate.dateTime.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// 12.5 gives "12.500".
QString amountText(double amount) { return QString::number(amount, 'f', 3); }

} // namespace zantiro::sales_history
