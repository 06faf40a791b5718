/*
 * Turns the stock filter and the product search criteria into the text and JSON the search sends.
 */
#include "features/articles/public/stock_status_filter.h"

namespace zantiro {

QString toWire(StockStatusFilter filter)
{
    switch (filter) {
    case StockStatusFilter::positive:
        return QStringLiteral("POSITIVE");
    case StockStatusFilter::zero:
        return QStringLiteral("ZERO");
    case StockStatusFilter::negative:
        return QStringLiteral("NEGATIVE");
    // Leaves the switch for the shared return below, which also answers "ALL" for a value outside
    // the enumerators.
    case StockStatusFilter::all:
        break;
    }
    return QStringLiteral("ALL");
}

QJsonObject ArticleFilterRequest::toJson() const
{
    QJsonObject json;
    // An empty name is treated like an absent one, so a cleared field does not filter.
    if (name && !name->isEmpty())
        json.insert(QStringLiteral("name"), *name);
    if (productType && !productType->isEmpty())
        json.insert(QStringLiteral("productType"), *productType);
    json.insert(QStringLiteral("stockStatus"), toWire(stockStatus));
    return json;
}

} // namespace zantiro
