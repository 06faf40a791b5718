#pragma once

#include "features/debts/public/payment_type.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace zantiro::ClientHistoryFormat {

// The formats of the client file and its tabs.

// Three decimals, a point, no grouping, no currency.
QString amount(double value);
// "dd/MM/yyyy"; "-" without a date.
QString date(const std::optional<QDateTime>& value);
// "dd/MM/yyyy HH:mm"; "-" without a value.
QString dateTime(const std::optional<QDateTime>& value);
// "Espèces", "Carte", "Chèque", "Virement", "Crédit".
QString paymentTypeLabel(PaymentType type);

// Rows per page in every tab.
inline constexpr int kPageSize = 10;

// The pages a list of `count` rows takes locally, one at least.
inline int pageCount(qsizetype count) { return count == 0 ? 1 : int((count + kPageSize - 1) / kPageSize); }

// The rows of one local page; none past the end.
template <class T> QList<T> pageOf(const QList<T>& rows, int page)
{
    const qsizetype start = qsizetype(page) * kPageSize;
    if (start >= rows.size())
        return {};
    return rows.mid(start, std::min<qsizetype>(kPageSize, rows.size() - start));
}

} // namespace zantiro::ClientHistoryFormat
