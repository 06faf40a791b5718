#pragma once

#include "features/selling/public/sale.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

namespace zantiro::sales_history {

// The sales that are rows: returns show only under the sale they belong to.
QList<SalePtr> rowsOf(const QList<SalePtr>& sales);
// What the sale's returns took back, by product id (lines without product never count).
QHash<qint64, double> returnedByProduct(const Sale& sale);
// A line counts as returned above this.
inline constexpr double kReturnedFrom = 0.0001;

struct StatusLabel {
    QString text;
    QColor color;
};
// Cancelled first, then the payment status; none or any other reads "Payée".
StatusLabel statusOf(const Sale& sale);

// "dd/MM/yyyy HH:mm".
QString dateText(const Sale& sale);
// 3 decimals, a point, no grouping.
QString amountText(double amount);

} // namespace zantiro::sales_history
