/*
 * Converts the cost basis between its enum, the name it travels under and the label shown to the
 * user, and reads the setting from JSON by looking its name up among the known ones.
 */
#include "features/company/public/profitability_settings.h"

namespace zantiro {

QString costBasisName(ProfitabilityCostBasis basis)
{
    switch (basis) {
    case ProfitabilityCostBasis::PMP:
        return QStringLiteral("PMP");
    case ProfitabilityCostBasis::LAST_PURCHASE:
        return QStringLiteral("LAST_PURCHASE");
    case ProfitabilityCostBasis::STANDARD_COST:
        return QStringLiteral("STANDARD_COST");
    }
    // Reached for a value outside the three enumerators, which then has an empty name.
    return {};
}

std::optional<ProfitabilityCostBasis> costBasisFromName(const QString& name)
{
    // Searching through costBasisName() keeps both directions in step. A new basis must also be
    // listed in allCostBases(), or its name is not found here and fromJson() reads it as PMP.
    for (const ProfitabilityCostBasis basis : allCostBases()) {
        if (costBasisName(basis) == name)
            return basis;
    }
    return std::nullopt;
}

QString costBasisLabel(ProfitabilityCostBasis basis)
{
    switch (basis) {
    case ProfitabilityCostBasis::PMP:
        return QStringLiteral("PMP");
    case ProfitabilityCostBasis::LAST_PURCHASE:
        return QStringLiteral("Dernier achat");
    case ProfitabilityCostBasis::STANDARD_COST:
        return QStringLiteral("Coût standard");
    }
    return {};
}

QList<ProfitabilityCostBasis> allCostBases()
{
    return { ProfitabilityCostBasis::PMP, ProfitabilityCostBasis::LAST_PURCHASE,
        ProfitabilityCostBasis::STANDARD_COST };
}

ProfitabilitySettings ProfitabilitySettings::fromJson(const QJsonObject& json)
{
    const QString name = json.value(QStringLiteral("profitabilityCostBasis")).toString();
    return { costBasisFromName(name).value_or(ProfitabilityCostBasis::PMP) };
}

} // namespace zantiro
