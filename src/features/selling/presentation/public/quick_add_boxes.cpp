/*
 * Writes to and sets limits on the typed figure boxes of a quick-add line, keeping no state of its
 * own. It works through the pointers handed in, so the caller must have built the boxes first.
 * setText() emits no textEdited, so after either show function the caller has to recompute the
 * prices that follow from these boxes.
 */
#include "features/selling/presentation/public/quick_add_boxes.h"

#include "common/money/fixed_decimals.h"
#include "common/money/parse_amount.h"
#include "common/widgets/amount_input.h"
#include "features/articles/public/article.h"
#include "features/articles/public/quick_add_rules.h"

#include <QLineEdit>

namespace zantiro {

void attachAmountRules(const QuickAddBoxes& boxes)
{
    constexpr AmountRule quantity {
        .decimals = 3, .maximum = QuickAddRules::kMaxQuantity, .kind = AmountKind::quantity
    };
    constexpr AmountRule price { .decimals = 3 };
    constexpr AmountRule rate { .decimals = 3, .maximum = 100, .kind = AmountKind::rate };
    AmountInput::attach(boxes.quantity, quantity);
    AmountInput::attach(boxes.price, price);
    for (QLineEdit* edit : { boxes.tva, boxes.fodec, boxes.discount })
        AmountInput::attach(edit, rate);
}

void showArticlePrices(const QuickAddBoxes& boxes, const std::optional<Article>& details)
{
    if (details) {
        // The details hold rates as fractions while the boxes hold percentages: a tva of 0.19 is
        // shown as 19.
        boxes.tva->setText(fixedDecimals(details->tva * 100, 2));
        boxes.fodec->setText(fixedDecimals(details->fodec * 100, 2));
        boxes.price->setText(QuickAddRules::unitPriceHtText(*details));
    } else {
        for (QLineEdit* edit : { boxes.price, boxes.tva, boxes.fodec })
            edit->setText(QStringLiteral("0"));
    }
}

void showLineFigures(const QuickAddBoxes& boxes, double quantity, double unitPriceHt, double tvaRate,
    double fodecRate, double discountRate)
{
    boxes.quantity->setText(QuickAddRules::quantityText(quantity));
    boxes.price->setText(fixedDecimals(unitPriceHt, 3));
    // These rates are already percentages, so unlike an article's they are not multiplied by 100.
    boxes.tva->setText(fixedDecimals(tvaRate, 2));
    boxes.fodec->setText(fixedDecimals(fodecRate, 2));
    boxes.discount->setText(fixedDecimals(discountRate, 2));
}

} // namespace zantiro
