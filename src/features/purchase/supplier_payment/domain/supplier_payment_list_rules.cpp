/*
 * Applies the payment list's criteria twice: buildFilter and sortOf shape the server query, then
 * applyFilters tests the rows already loaded. The rest prepares a row for display, with its date,
 * its amounts and its action menu. Both passes read the same criteria, so a change to one filter
 * rule usually has to be made in both buildFilter and keeps.
 */
#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include "common/dates/day_text.h"
#include "common/money/fixed_decimals.h"
#include "core/time/api_time.h"

#include <QDateTime>

namespace zantiro {

bool SupplierPaymentCriteria::hasFilters() const
{
    return status || startDate || endDate || !keyword.trimmed().isEmpty();
}

namespace SupplierPaymentListRules {

using SupplierPaymentCodes::kCanceled;
using SupplierPaymentCodes::kDraft;
using SupplierPaymentCodes::kValidated;

// An unset date or a blank keyword leaves its field unset, and the filter's toJson then omits the
// key.
SupplierPaymentFilterRequest buildFilter(const SupplierPaymentCriteria& criteria)
{
    SupplierPaymentFilterRequest filter;
    filter.status = criteria.status;
    if (criteria.startDate)
        filter.dateFrom = DayText::startOfDayIso(*criteria.startDate);
    if (criteria.endDate)
        filter.dateTo = DayText::endOfDayIso(*criteria.endDate);
    if (!criteria.keyword.trimmed().isEmpty())
        filter.keyword = criteria.keyword.trimmed();
    filter.excludeCanceled = criteria.hideCancelled;
    return filter;
}

QString sortOf(const SupplierPaymentCriteria& criteria)
{
    return criteria.sortAscending ? QStringLiteral("paymentDate,asc") : QStringLiteral("paymentDate,desc");
}

bool keeps(const SupplierPayment& payment, const SupplierPaymentCriteria& criteria)
{
    const QString status = payment.statusCode();
    // Hiding comes first, so asking for the canceled status while hideCancelled is on keeps no
    // row.
    if (criteria.hideCancelled && status == kCanceled)
        return false;
    // The payment's code is upper case, so the criterion has to be upper case as well to match.
    if (criteria.status && status != *criteria.status)
        return false;
    // Both bounds are inclusive, from midnight of the first day to 23:59:59 of the last.
    if (const std::optional<ApiTime::WallTime> date = ApiTime::businessWallTime(payment.paymentDate)) {
        if (criteria.startDate && date->dateTime < QDateTime(*criteria.startDate, QTime(0, 0)))
            return false;
        if (criteria.endDate && date->dateTime > QDateTime(*criteria.endDate, QTime(23, 59, 59)))
            return false;
    }
    const QString keyword = criteria.keyword.trimmed().toLower();
    if (keyword.isEmpty())
        return true;
    // The spaces keep the fields apart: code "P1", supplier "Ab" and status "DRAFT" give "p1 ab
    // draft", so "dra" finds the row.
    const QString text = payment.code.value_or(QString()) + QLatin1Char(' ')
        + payment.supplierName.value_or(QString()) + QLatin1Char(' ') + payment.status.value_or(QString());
    return text.toLower().contains(keyword);
}

QList<SupplierPayment> applyFilters(
    const QList<SupplierPayment>& loaded, const SupplierPaymentCriteria& criteria)
{
    QList<SupplierPayment> kept;
    for (const SupplierPayment& payment : loaded)
        if (keeps(payment, criteria))
            kept.append(payment);
    return kept;
}

QString formatDate(const QString& paymentDate)
{
    if (paymentDate.isEmpty())
        return QStringLiteral("-");
    if (const std::optional<ApiTime::WallTime> date = ApiTime::businessWallTime(paymentDate))
        return date->dateTime.date().toString(u"yyyy-MM-dd");
    return paymentDate.left(10);
}

QString dinars(double amount) { return fixedDecimals(amount, 3) + QStringLiteral(" DT"); }

// An over-allocated payment has a negative advance, which shows as zero.
QString advanceText(const SupplierPayment& payment)
{
    const double advance = payment.advance();
    return advance > 0 ? dinars(advance) : QStringLiteral("0.000 DT");
}

// Entries are disabled, not dropped, so the menu keeps its shape: a canceled payment lists all
// three, none enabled.
QList<MenuEntry> menuOf(const SupplierPayment& payment, bool canCreate, bool canCancel)
{
    const QString status = payment.statusCode();
    const bool draft = status == kDraft;
    return {
        { RowAction::edit, QStringLiteral("Éditer"), draft && canCreate },
        { RowAction::validate, QStringLiteral("Valider"), draft && canCreate },
        { RowAction::cancel, QStringLiteral("Annuler"), (draft || status == kValidated) && canCancel },
    };
}

} // namespace SupplierPaymentListRules

} // namespace zantiro
