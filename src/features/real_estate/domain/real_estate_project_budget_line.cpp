/*
 * Labels a budget line's codes, tells from its lifecycle whether it can be edited, and compares a
 * line's planned amount with that of its direct children. The alert builds on the usage ratio,
 * which builds on the children's total; each takes the full list of lines from the caller and
 * stores nothing.
 */
#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include "common/money/decimal_money.h"
#include "common/money/receipt_math.h"
#include "features/real_estate/domain/real_estate_labels.h"

#include <cmath>

namespace zantiro {

namespace {

// An amount in whole thousandths, where it fits comfortably in 64 bits.
std::optional<qint64> thousandths(double amount)
{
    // Written as a negation so that NaN is refused too. Below 1e15 an amount is under 1e18
    // thousandths, and the alert's multiplication by 5 stays under 5e18, within the 9.22e18 of 64
    // bits.
    if (!(std::abs(amount) < 1e15))
        return std::nullopt;
    return Money::of(amount).millimes();
}

} // namespace

QString RealEstateProjectBudgetLine::categoryLabel() const
{
    return labelOf(category,
        {
            { "LAND", "Terrain" },
            { "CONSTRUCTION", "Construction" },
            { "PROFESSIONAL_FEES", "Honoraires & études" },
            { "MARKETING", "Marketing & commercial" },
            { "ADMINISTRATIVE", "Frais administratifs" },
            { "FINANCIAL", "Frais financiers" },
            { "OTHER", "Divers et imprévus" },
        });
}

QString RealEstateProjectBudgetLine::lifecycleStatusLabel() const
{
    if (!lifecycleStatus)
        return {};
    return labelOf(*lifecycleStatus,
        {
            { "DRAFT", "Brouillon" },
            { "ACTIVE", "Actif" },
            { "LOCKED", "Verrouillé" },
            { "ARCHIVED", "Archivé" },
        });
}

QString RealEstateProjectBudgetLine::displayLabel() const
{
    return label && !label->isEmpty() ? *label : categoryLabel();
}

// A line without a status compares unequal to every code, so it is neither draft, locked nor
// archived, and stays editable.
bool RealEstateProjectBudgetLine::isDraft() const { return lifecycleStatus == u"DRAFT"; }
bool RealEstateProjectBudgetLine::isLocked() const { return lifecycleStatus == u"LOCKED"; }
bool RealEstateProjectBudgetLine::isArchived() const { return lifecycleStatus == u"ARCHIVED"; }
bool RealEstateProjectBudgetLine::isReadOnly() const { return isLocked() || isArchived(); }

double RealEstateProjectBudgetLine::childrenTotal(
    qint64 parentLineId, const QList<RealEstateProjectBudgetLine>& lines)
{
    // Rounded at each step like every amount: 0.1 + 0.2 is 0.3, not just above it.
    double total = 0;
    for (const RealEstateProjectBudgetLine& candidate : lines) {
        // A top-level line has no parent id, and an empty optional equals no number, so it is
        // never counted.
        if (candidate.parentLineId == parentLineId)
            total = ReceiptMath::r3(total + candidate.plannedAmount);
    }
    return total;
}

std::optional<double> RealEstateProjectBudgetLine::hierarchyUsageRatio(
    const RealEstateProjectBudgetLine& line, const QList<RealEstateProjectBudgetLine>& lines)
{
    // Shields the division below from zero; the negated comparison also turns away NaN.
    if (!line.id || !(line.plannedAmount > 0))
        return std::nullopt;
    const double total = childrenTotal(*line.id, lines);
    if (!(total > 0))
        return std::nullopt;
    return total / line.plannedAmount;
}

std::optional<QString> RealEstateProjectBudgetLine::hierarchyAlertLevel(
    const RealEstateProjectBudgetLine& line, const QList<RealEstateProjectBudgetLine>& lines)
{
    const std::optional<double> ratio = hierarchyUsageRatio(line, lines);
    // Past this point the ratio exists, which proves the line has an id, so it can be dereferenced
    // below.
    if (!ratio)
        return std::nullopt;
    // Decided on whole thousandths where the amounts allow: children of 2.4 under 3 are 80 %,
    // which the ratio of the two doubles (0.7999…) would miss.
    const std::optional<qint64> planned = thousandths(line.plannedAmount);
    const std::optional<qint64> children = thousandths(childrenTotal(*line.id, lines));
    // Equality is not over: children of 3 under 3 give only a warning.
    const bool over = planned && children ? *children > *planned : *ratio > 1;
    // The 80 % test without division: 2.4 under 3 gives 2400 * 5 = 12000 against 3000 * 4 = 12000,
    // a warning. The ratio serves only when an amount is too large for thousandths.
    const bool warning = planned && children ? *children * 5 >= *planned * 4 : *ratio >= 0.8;
    // Tested first, since a line that is over also meets the warning threshold.
    if (over)
        return QStringLiteral("OVER");
    if (warning)
        return QStringLiteral("WARNING");
    return std::nullopt;
}

} // namespace zantiro
