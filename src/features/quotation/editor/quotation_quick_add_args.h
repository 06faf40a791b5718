#pragma once

#include <QString>

#include <optional>

namespace zantiro {

// The line the quick-add row proposes to the editor; rates are percentages as typed.
struct QuotationQuickAddArgs {
    qint64 productId = 0;
    QString productCode; // empty when a line loaded back had none
    QString label; // becomes the line's product name
    double quantity = 1; // 0.001 to 999999
    double unitPriceHt = 0;
    double tvaRate = 0;
    double fodecRate = 0;
    double discountRate = 0;
    std::optional<QString> unit; // only for an article just chosen
    std::optional<QString> description; // only for a line loaded back: the article text, trimmed

    bool operator==(const QuotationQuickAddArgs&) const = default;
};

} // namespace zantiro
