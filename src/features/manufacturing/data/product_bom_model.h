#pragma once

#include "features/manufacturing/public/product_bom.h"

#include <QJsonObject>

namespace zantiro {

// A component line as the server sends it. Texts come as the text form of any scalar; numbers as
// JSON numbers or texts with a decimal point ("1,5" reads 0); ids must be integers, the embedded
// component an article object. Any other shape is a JsonTypeError.
struct ProductBomLineModel : ProductBomLine {
    static ProductBomLineModel fromJson(const QJsonObject& json);
    static ProductBomLineModel fromEntity(const ProductBomLine& line);
    ProductBomLine toEntity() const { return *this; }
    // Component id, quantity, unit, waste rate, index and note (null when none).
    QJsonObject toJson() const;
};

// A bill as the server sends it: "version" "V1" and "status" "DRAFT" when missing, `active` only
// for the JSON value true, "lines" a list of objects or absent.
struct ProductBomModel : ProductBom {
    static ProductBomModel fromJson(const QJsonObject& json);
    static ProductBomModel fromEntity(const ProductBom& bom);
    ProductBom toEntity() const { return *this; }
    // Product id, version (trimmed, upper-cased, "V1" when blank), status, description and lines:
    // the bill's id, flag, product texts and embedded product are never sent.
    QJsonObject toJson() const;
};

} // namespace zantiro
