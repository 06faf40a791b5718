#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zantiro {

// The cost on which margins and estimates are computed, in this order.
enum class ProfitabilityCostBasis { PMP, LAST_PURCHASE, STANDARD_COST };

// "PMP", "LAST_PURCHASE", "STANDARD_COST": how the basis travels.
QString costBasisName(ProfitabilityCostBasis basis);
// The basis of exactly one of those names; none for any other text.
std::optional<ProfitabilityCostBasis> costBasisFromName(const QString& name);
// "PMP", "Dernier achat", "Coût standard".
QString costBasisLabel(ProfitabilityCostBasis basis);
QList<ProfitabilityCostBasis> allCostBases();

// The company's profitability setting.
struct ProfitabilitySettings {
    ProfitabilityCostBasis costBasis = ProfitabilityCostBasis::PMP;

    // "profitabilityCostBasis"; a missing or unknown name reads as PMP.
    static ProfitabilitySettings fromJson(const QJsonObject& json);

    friend bool operator==(const ProfitabilitySettings&, const ProfitabilitySettings&) = default;
};

} // namespace zantiro
