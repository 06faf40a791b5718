/*
 * Fits the shared quick-add panel to quotations. The constructor hands the base its messages,
 * money format and way of computing totals, then turns each line the base proposes into the
 * quotation's own arguments and emits it as proposed(). prefillFromLine() goes the other way, from
 * an existing line to the base's form.
 */
#include "features/quotation/editor/presentation/quotation_quick_add_panel.h"

#include "features/quotation/domain/quotation_line_math.h"
#include "features/quotation/public/quotation.h"

namespace zantiro {

QuotationQuickAddPanel::QuotationQuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, QWidget* parent)
    : QuickAddPanel(container, scheduler,
        { .noArticleWords = QStringLiteral("Renseigne l'article."),
            .failurePrefix = QStringLiteral("Erreur ajout devis : "),
            .figureText = [](double value) { return QuotationLineMath::money(value); },
            .lineTotals = compoundLineTotals },
        parent)
{
    setObjectName(QStringLiteral("quotationQuickAddPanel"));
    connect(this, &QuickAddPanel::lineProposed, this, [this](const QuickAddProposal& line) {
        // Copied field by field: one added to the arguments but not listed here would keep its
        // default.
        emit proposed({ .productId = line.productId,
            .productCode = line.productCode,
            .label = line.label,
            .quantity = line.quantity,
            .unitPriceHt = line.unitPriceHt,
            .tvaRate = line.tvaRate,
            .fodecRate = line.fodecRate,
            .discountRate = line.discountRate,
            .unit = line.unit,
            .description = line.description });
    });
}

void QuotationQuickAddPanel::prefillFromLine(const QuotationLine& line)
{
    // A line without a code or name loads an empty string for it. The text shown is the display
    // label, as in the table's article column.
    loadLine({ .productId = line.productId,
        .productCode = line.productCode.value_or(QString()),
        .productName = line.productName.value_or(QString()),
        .shown = line.displayLabel(),
        .quantity = line.quantity,
        .unitPriceHt = line.unitPriceHt,
        .tvaRate = line.tvaRate,
        .fodecRate = line.fodecRate,
        .discountRate = line.discountRate });
}

} // namespace zantiro
