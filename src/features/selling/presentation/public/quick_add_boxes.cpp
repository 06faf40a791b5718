#include "features/selling/presentation/public/quick_add_boxes.h"

#include "common/money/fixed_decimals.h"
#include "features/articles/public/article.h"
#include "features/articles/public/quick_add_rules.h"

#include <QLineEdit>

namespace zantiro {

void showArticlePrices(const QuickAddBoxes& boxes, const std::optional<Article>& details)
{
    if (details) {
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
    boxes.tva->setText(fixedDecimals(tvaRate, 2));
    boxes.fodec->setText(fixedDecimals(fodecRate, 2));
    boxes.discount->setText(fixedDecimals(discountRate, 2));
}

} // namespace zantiro
