/*
 * Connects the shared quick-add row to the sale editor in both directions: proposals leave as
 * SellingQuickAddArgs through the proposed signal, and an existing sale line is loaded back into
 * the row for change.
 */
#include "features/selling/editor/presentation/selling_quick_add_panel.h"

namespace zantiro {

SellingQuickAddPanel::SellingQuickAddPanel(
    ProviderContainer& container, Scheduler& scheduler, Clock& clock, QWidget* parent)
    : QuickAddPanel(container, scheduler,
        { .noArticleWords = QStringLiteral("Renseigne l’article (réf/nom/code-barres)."),
            .failurePrefix = QStringLiteral("Erreur ajout rapide : "),
            .clock = &clock },
        parent)
{
    setObjectName(QStringLiteral("sellingQuickAddPanel"));
    // Copies the shared proposal field by field, so a field added to SellingQuickAddArgs must be
    // filled here too or it keeps its default.
    connect(this, &QuickAddPanel::lineProposed, this, [this](const QuickAddProposal& line) {
        emit proposed({ .productId = line.productId,
            .label = line.label,
            .quantity = line.quantity,
            .unitPriceHt = line.unitPriceHt,
            .tvaRate = line.tvaRate,
            .fodecRate = line.fodecRate,
            .discountRate = line.discountRate });
    });
}

// A line without a product name loads as empty text; only the shown text is trimmed, the name
// itself stays as stored.
void SellingQuickAddPanel::prefillFromLine(const Saleligne& line)
{
    const QString name = line.productName.value_or(QString());
    // A sale line keeps no product code: the row proposes none back.
    loadLine({ .productId = line.productId,
        .productCode = QString(),
        .productName = name,
        .shown = name.trimmed(),
        .quantity = line.quantity,
        .unitPriceHt = line.unitPriceHt,
        .tvaRate = line.tvaRate,
        .fodecRate = line.fodecRate,
        .discountRate = line.discountRate });
}

} // namespace zantiro
