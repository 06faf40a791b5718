/*
 * Answers the questions other code asks of an exit and its lines: which product a line stands for,
 * what state the order is in, and what words to show for it.
 */
#include "features/stock/stock_exit/domain/stock_exit.h"

#include "core/util/joined_fields.h"

namespace zantiro {

StockExitLine StockExitLine::copyWith(double newQuantity, double newUnitCostHt, double newUnitCostTtc,
    double newLineTotalHt, double newLineTotalTtc) const
{
    StockExitLine line = *this;
    line.quantity = newQuantity;
    line.unitCostHt = newUnitCostHt;
    line.unitCostTtc = newUnitCostTtc;
    line.lineTotalHt = newLineTotalHt;
    line.lineTotalTtc = newLineTotalTtc;
    return line;
}

std::optional<qint64> StockExitLine::key() const
{
    // An id of 0 means none, so the product object is asked next; an empty result marks a line
    // that cannot be matched with another.
    if (productId != 0)
        return productId;
    if (product && product->id)
        return product->id;
    return std::nullopt;
}

namespace {

bool hasStatus(const std::optional<QString>& status, QLatin1StringView wanted)
{
    // Upper-casing makes "validated" and "VALIDATED" equal; an absent status matches nothing.
    return status && status->toUpper() == wanted;
}

} // namespace

bool StockExit::isValidated() const { return hasStatus(status, QLatin1StringView("VALIDATED")); }

bool StockExit::isCancelled() const { return hasStatus(status, QLatin1StringView("CANCELED")); }

std::optional<QString> StockExit::statusWords() const
{
    if (hasStatus(status, QLatin1StringView("DRAFT")))
        return QStringLiteral("Brouillon");
    if (isValidated())
        return QStringLiteral("Validé");
    if (isCancelled())
        return QStringLiteral("Annulé");
    return std::nullopt;
}

QString StockExit::warehouseLabel() const
{
    // An absent warehouse object or an empty shown name falls through to the id.
    if (warehouse && !shownField(warehouse->name).isEmpty())
        return shownField(warehouse->name);
    return QString::number(warehouseId);
}

} // namespace zantiro
