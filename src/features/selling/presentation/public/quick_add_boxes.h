#pragma once

#include <optional>

class QLineEdit;

namespace zantiro {

struct Article;

// The figure boxes of a quick-add line entry (the sale and quotation editors' panels).
struct QuickAddBoxes {
    QLineEdit* quantity = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* tva = nullptr;
    QLineEdit* fodec = nullptr;
    QLineEdit* discount = nullptr;
};

// An article just chosen: its price and rates from its details, zeros where they could not be read.
// The quantity and the discount stay as typed.
void showArticlePrices(const QuickAddBoxes& boxes, const std::optional<Article>& details);

// A line loaded back for change: its quantity, price (three decimals) and rates (two).
void showLineFigures(const QuickAddBoxes& boxes, double quantity, double unitPriceHt, double tvaRate,
    double fodecRate, double discountRate);

} // namespace zantiro
