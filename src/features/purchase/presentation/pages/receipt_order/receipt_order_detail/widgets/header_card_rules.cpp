/*
 * Stateless helpers between the header card's data and its text. The supplier functions read the
 * supplier's own fields, matchingTypes filters a list already in memory, and dateOf reads back the
 * day that dateText writes.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card_rules.h"

#include "common/money/fixed_decimals.h"

#include <QDateTime>

namespace zantiro::HeaderCardRules {

QString supplierLabel(const Fournisseur& supplier) { return supplier.shownLabel(); }

std::optional<WithholdingTaxType> defaultWithholdingOf(const Fournisseur& supplier)
{
    // The id alone decides whether there is a default; a missing code or label becomes empty and a
    // missing rate 0.
    if (!supplier.withholdingTaxTypeId)
        return std::nullopt;
    WithholdingTaxType type;
    type.id = *supplier.withholdingTaxTypeId;
    type.code = supplier.withholdingTaxCode.value_or(QString());
    type.label = supplier.withholdingTaxLabel.value_or(QString());
    type.rate = supplier.withholdingTaxRate.value_or(0);
    type.active = true;
    return type;
}

QList<WithholdingTaxType> matchingTypes(const QList<WithholdingTaxType>& types, const QString& query)
{
    const QString wanted = query.trimmed().toLower();
    if (wanted.isEmpty())
        return types;
    QList<WithholdingTaxType> found;
    // The rate is compared as text, so "015" finds a rate of 0.015.
    for (const WithholdingTaxType& type : types) {
        if (type.label.toLower().contains(wanted) || type.code.toLower().contains(wanted)
            || shortestDecimal(type.rate).contains(wanted))
            found.append(type);
    }
    return found;
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

std::optional<QDate> dateOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    // A date-time names its day ("2024-03-07T10:00:00").
    if (!date.isValid())
        date = QDateTime::fromString(trimmed, Qt::ISODate).date();
    // Text that fails both parses, empty text included, leaves an invalid QDate; it becomes no
    // value here, so a returned date is a valid one.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace zantiro::HeaderCardRules
