#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// What the company's sector changes in the article editor. The sector code is the one stored at
// sign-in; "RESTAURANT" wins over "CARPENTRY", any other code (or none) is the general case.
struct ArticleSectorRules {
    bool restaurant = false;
    bool carpentry = false;

    static ArticleSectorRules of(const std::optional<QString>& sectorCode);

    QString nameLabel() const;
    QString barcodeLabel() const;
    QString familyLabel() const;
    QString pricesTitle() const;
    // Restaurants keep only the selling prices: no costs, stock, rates nor tier prices.
    bool fullPrices() const { return !restaurant; }
    QString defaultUnit() const;
    QString defaultType() const;
    // "Quantité", or in carpentry "Stock actuel " and the unit's suffix.
    QString stockLabel(const std::optional<QString>& unit) const;
};

// "(pièce)" for "PIECE", "(m²)" for "M2"...; empty for a code it does not know.
QString unitLabelSuffix(const std::optional<QString>& unit);

// The codes an editor holds for unit, type and manufacturing policy, and how choosing a type moves
// the other two: a service is sold by the service and never made.
struct ArticleCodes {
    std::optional<QString> productUnit;
    std::optional<QString> productType;
    std::optional<QString> manufacturingPolicy;

    void chooseType(const QString& type);
    bool isService() const { return productType == QStringLiteral("SERVICE"); }
    bool operator==(const ArticleCodes&) const = default;
};

} // namespace zantiro
