#pragma once

#include "features/articles/public/article.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// One component of a bill of materials, per finished product made.
struct ProductBomLine {
    std::optional<qint64> id;
    qint64 componentProductId = 0; // 0 when the server names none
    std::optional<Article> componentProduct;
    std::optional<QString> componentProductCode;
    std::optional<QString> componentProductName;
    double quantity = 0;
    std::optional<QString> unit;
    double wasteRate = 0;
    std::optional<qint64> lineIndex; // from 1 when the editor writes it
    std::optional<QString> note;

    // Code and name (those not blank) joined by " - ", else "Composant #" and the id.
    QString displayLabel() const;
};

// Which components make one finished product ("nomenclature"). Status is a plain text, compared
// upper-cased where it is shown; `active` marks the bill manufacturing uses.
struct ProductBom {
    std::optional<qint64> id;
    qint64 productId = 0; // 0 when the server names none
    std::optional<Article> product;
    std::optional<QString> productCode;
    std::optional<QString> productName;
    QString version = QStringLiteral("V1");
    QString status = QStringLiteral("DRAFT");
    bool active = false;
    std::optional<QString> description;
    QList<ProductBomLine> lines;

    // Code and name (those not blank) joined by " - ", else "Produit #" and the id.
    QString displayLabel() const;
};

// One chosen article, as the bill editor and the manufacturing-order sheet show it.
struct BomProductPick {
    qint64 id = 0;
    std::optional<QString> code;
    std::optional<QString> name;
    QString label;
    std::optional<QString> unit;

    bool operator==(const BomProductPick&) const = default;
};

} // namespace zantiro
