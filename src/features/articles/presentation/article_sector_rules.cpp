/*
 * Turns the company's sector code into two flags, from which the article editor takes its labels
 * and default codes. At most one flag is set, and with neither set the general wording applies.
 * Separately, the codes of an article are kept consistent when its type changes.
 */
#include "features/articles/presentation/article_sector_rules.h"

#include <QHash>

namespace zantiro {

namespace {

// The same code serves as both a product type and a unit, and chooseType() relies on that.
const QString kService = QStringLiteral("SERVICE");
const QString kServiceOnly = QStringLiteral("SERVICE_ONLY");

} // namespace

ArticleSectorRules ArticleSectorRules::of(const std::optional<QString>& sectorCode)
{
    // A missing code becomes an empty string, which matches neither sector and leaves both flags
    // false. The comparison is case-sensitive.
    const QString code = sectorCode.value_or(QString());
    ArticleSectorRules rules;
    rules.restaurant = code == QStringLiteral("RESTAURANT");
    rules.carpentry = !rules.restaurant && code == QStringLiteral("CARPENTRY");
    return rules;
}

QString ArticleSectorRules::nameLabel() const
{
    if (restaurant)
        return QStringLiteral("Nom du produit");
    return carpentry ? QStringLiteral("Nom article / matière") : QStringLiteral("Nom d'article");
}

QString ArticleSectorRules::barcodeLabel() const
{
    return restaurant ? QStringLiteral("Code / Référence") : QStringLiteral("Code à barre");
}

QString ArticleSectorRules::familyLabel() const
{
    if (restaurant)
        return QStringLiteral("Famille / Catégorie menu");
    return carpentry ? QStringLiteral("Famille matière / article") : QStringLiteral("Famille");
}

QString ArticleSectorRules::pricesTitle() const
{
    return restaurant ? QStringLiteral("Prix de vente") : QStringLiteral("Prix & marge");
}

QString ArticleSectorRules::defaultUnit() const
{
    return carpentry ? QStringLiteral("PIECE") : QStringLiteral("QUANTITY");
}

QString ArticleSectorRules::defaultType() const
{
    return carpentry ? QStringLiteral("RAW_MATERIAL") : QStringLiteral("FINISHED_PRODUCT");
}

QString ArticleSectorRules::stockLabel(const std::optional<QString>& unit) const
{
    if (!carpentry)
        return QStringLiteral("Quantité");
    // For "METER" this gives "Stock actuel (m)".
    return QStringLiteral("Stock actuel ") + unitLabelSuffix(unit);
}

QString unitLabelSuffix(const std::optional<QString>& unit)
{
    static const QHash<QString, QString> suffixes {
        { QStringLiteral("PIECE"), QStringLiteral("(pièce)") },
        { QStringLiteral("METER"), QStringLiteral("(m)") },
        { QStringLiteral("M2"), QStringLiteral("(m²)") },
        { QStringLiteral("M3"), QStringLiteral("(m³)") },
        { QStringLiteral("KG"), QStringLiteral("(kg)") },
        { QStringLiteral("LITER"), QStringLiteral("(L)") },
        { QStringLiteral("HOUR"), QStringLiteral("(h)") },
        { QStringLiteral("SERVICE"), QStringLiteral("(service)") },
    };
    // QHash::value() returns an empty string for an unlisted code, the same result as for no unit.
    return unit ? suffixes.value(*unit) : QString();
}

// Choosing a service forces both the unit and the policy. Choosing another type resets the policy
// only if it was the service one: "SERVICE_ONLY" becomes "STOCK_ONLY", and other policies are
// kept.
void ArticleCodes::chooseType(const QString& type)
{
    productType = type;
    if (type == kService) {
        productUnit = kService;
        manufacturingPolicy = kServiceOnly;
    } else if (manufacturingPolicy == kServiceOnly) {
        manufacturingPolicy = QStringLiteral("STOCK_ONLY");
    }
}

} // namespace zantiro
