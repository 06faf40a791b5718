#pragma once

#include <array>
#include <optional>

class QLineEdit;

namespace zantiro {

struct Article;

// The figure columns after the article, in order: the quick-add row's boxes and the lines listed
// under it, so that a line's figures stand under the boxes that typed them.
struct QuickAddColumn {
    const char* title;
    int width;
};
inline constexpr std::array<QuickAddColumn, 8> kQuickAddColumns { {
    { "Qté", 72 },
    { "PU HT", 92 },
    { "TVA %", 72 },
    { "FODEC %", 72 },
    { "Rem %", 72 },
    { "PU TTC", 92 },
    { "Total HT", 108 },
    { "Total TTC", 108 },
} };

// The figure boxes of a quick-add line entry (the sale and quotation editors' panels).
struct QuickAddBoxes {
    QLineEdit* quantity = nullptr;
    QLineEdit* price = nullptr;
    QLineEdit* tva = nullptr;
    QLineEdit* fodec = nullptr;
    QLineEdit* discount = nullptr;
};

// Puts the shared amount rules on the boxes: a quantity up to QuickAddRules::kMaxQuantity, a price,
// and rates in percent (at most 100), all with three decimals and no sign.
void attachAmountRules(const QuickAddBoxes& boxes);

// An article just chosen: its price and rates from its details, zeros where they could not be read.
// The quantity and the discount stay as typed.
void showArticlePrices(const QuickAddBoxes& boxes, const std::optional<Article>& details);

// A line loaded back for change: its quantity, price (three decimals) and rates (two).
void showLineFigures(const QuickAddBoxes& boxes, double quantity, double unitPriceHt, double tvaRate,
    double fodecRate, double discountRate);

} // namespace zantiro
