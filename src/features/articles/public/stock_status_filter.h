#pragma once

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace zantiro {

// Which products a search keeps by their stock; the list page shows them in this order.
enum class StockStatusFilter { all, positive, zero, negative };

inline constexpr std::array<StockStatusFilter, 4> kStockStatusFilters = { StockStatusFilter::all,
    StockStatusFilter::positive, StockStatusFilter::zero, StockStatusFilter::negative };

// "ALL", "POSITIVE", "ZERO", "NEGATIVE".
QString toWire(StockStatusFilter filter);

// The body of the product search.
struct ArticleFilterRequest {
    std::optional<QString> name;
    std::optional<QString> productType;
    StockStatusFilter stockStatus = StockStatusFilter::all;

    // "name" and "productType" only when present and not empty; "stockStatus" always.
    QJsonObject toJson() const;
    bool operator==(const ArticleFilterRequest&) const = default;
};

} // namespace zantiro
