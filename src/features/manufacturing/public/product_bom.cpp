/*
 * Builds the display labels of a bill and its lines through one shared helper, each passing its
 * own id-based fallback.
 */
#include "features/manufacturing/public/product_bom.h"

#include <QStringList>

namespace zantiro {

namespace {

QString labelOf(
    const std::optional<QString>& code, const std::optional<QString>& name, const QString& fallback)
{
    QStringList parts;
    // Trimming only decides blankness; the text is kept untrimmed. Code "P1" with a blank name
    // gives "P1", both blank with id 7 "Produit #7".
    for (const std::optional<QString>& part : { code, name })
        if (part && !part->trimmed().isEmpty())
            parts.append(*part);
    return parts.isEmpty() ? fallback : parts.join(QStringLiteral(" - "));
}

} // namespace

QString ProductBomLine::displayLabel() const
{
    return labelOf(componentProductCode, componentProductName,
        QStringLiteral("Composant #") + QString::number(componentProductId));
}

QString ProductBom::displayLabel() const
{
    return labelOf(productCode, productName, QStringLiteral("Produit #") + QString::number(productId));
}

} // namespace zantiro
