/*
 * Derives the budget step's figures from a list of budget lines and an optional estimate. The
 * functions keep no state and change none of their inputs. Amounts come from top-level lines;
 * sub-lines affect counts, category codes and progress flags, so a parent's amount is not added
 * twice.
 */
#include "features/real_estate/presentation/project_create/budget_step_figures.h"

#include "features/real_estate/presentation/widgets/budget/budget_figures.h"

#include <QSet>

#include <cmath>

namespace zantiro::project_create {

// Scans the lines once per known code, which keeps totals in the order of budget::categoryCodes().
// A line with another code enters neither its category sum nor grand, although budgetStepSummary()
// still adds it to its total.
CategoryTotals categoryTotals(const QList<RealEstateProjectBudgetLine>& lines)
{
    CategoryTotals out;
    for (const QString& code : budget::categoryCodes()) {
        double sum = 0;
        for (const auto& line : lines)
            if (!line.parentLineId && line.category == code)
                sum += line.plannedAmount;
        out.totals.append(sum);
        out.grand += sum;
    }
    return out;
}

QString categoryShare(double total, double grand)
{
    // The negated test also catches NaN, besides zero and negative totals, before the division.
    if (!(grand > 0))
        return QStringLiteral("0%");
    const double share = std::round(total / grand * 100);
    // A tiny negative share rounds to minus zero: -1 of 1000 gives -0.1, then -0. Replacing it
    // with 0.0 keeps the text from reading "-0%".
    return QString::number(share == 0 ? 0.0 : share, 'f', 0) + QLatin1Char('%');
}

std::optional<double> budgetGap(std::optional<double> estimatedBudget, double grand)
{
    // A gap of exactly 1 is still none. 1000 against 1200 returns -200, a negative gap meaning the
    // lines exceed the estimate.
    if (!estimatedBudget || !(std::abs(*estimatedBudget - grand) > 1))
        return std::nullopt;
    return *estimatedBudget - grand;
}

BudgetStepSummary budgetStepSummary(
    const QList<RealEstateProjectBudgetLine>& lines, std::optional<double> estimatedBudget)
{
    BudgetStepSummary out;
    QSet<QString> codes;
    for (const auto& line : lines) {
        codes.insert(line.category);
        if (line.parentLineId) {
            ++out.subLines;
        } else {
            ++out.lines;
            out.total += line.plannedAmount;
        }
    }
    out.categories = int(codes.size());
    // Without an estimate the total stands in for it, so remaining comes out as 0.
    const double reference = estimatedBudget.value_or(out.total);
    out.remaining = reference - out.total >= 0 ? reference - out.total : 0;
    return out;
}

QString BudgetStepProgress::percentText() const { return QString::number(met() * 25) + QLatin1Char('%'); }

BudgetStepProgress budgetStepProgress(
    const QList<RealEstateProjectBudgetLine>& lines, std::optional<double> estimatedBudget)
{
    BudgetStepProgress out;
    // One line sets both spread and global, giving at least 50%; an estimate alone gives 25%.
    out.spread = !lines.isEmpty();
    out.global = out.spread || estimatedBudget.has_value();
    for (const auto& line : lines) {
        if (line.parentLineId)
            out.detailed = true;
        // Blanks count: a responsible typed as spaces is still one.
        if (line.responsible && !line.responsible->isEmpty())
            out.responsibles = true;
    }
    return out;
}

} // namespace zantiro::project_create
