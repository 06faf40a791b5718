/*
 * Turns budget lines into the sums, colours, labels and alerts the budget views show. The money
 * side rests on forecastAtCompletion: variance, health, progress, category sums and totals are all
 * derived from it, and the sums are rounded to the thousandth on the way. A caller filters the
 * lines first, then computes totals from the result and hands them to budgetAlerts, which does not
 * check which lines they came from. The filters return copies, and nothing is remembered between
 * calls beyond constant values.
 */
#include "features/real_estate/presentation/widgets/budget/budget_figures.h"

#include "common/money/money3.h"
#include "common/money/receipt_math.h"
#include "features/real_estate/domain/real_estate_site_costs.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

#include <algorithm>

namespace zantiro::budget {

using namespace real_estate_ui;

namespace {

// Sums rounded to the thousandth at each step, as amounts are kept: 0.1 + 0.2 is 0.3.
template <class F> double sumOf(const QList<Line>& lines, F value)
{
    // An empty list gives 0, so callers that divide by a sum must test it first.
    double total = 0;
    for (const Line& line : lines)
        total = ReceiptMath::r3(total + value(line));
    return total;
}

// forecast / planned × 100, divided last so 800 of 1,000 is exactly 80.
double ratioPercent(double forecast, double planned) { return forecast * 100 / planned; }

} // namespace

const QStringList& categoryCodes()
{
    // budgetAlerts walks this list, so its order is the order of the category alerts. A line whose
    // category is not listed gets no category alert but still counts in the totals.
    static const QStringList codes { QStringLiteral("LAND"), QStringLiteral("CONSTRUCTION"),
        QStringLiteral("PROFESSIONAL_FEES"), QStringLiteral("MARKETING"), QStringLiteral("ADMINISTRATIVE"),
        QStringLiteral("FINANCIAL"), QStringLiteral("OTHER") };
    return codes;
}

QString categoryLabel(const QString& code)
{
    // A blank line carrying only the code borrows the wording of Line::categoryLabel, so there is
    // no second table of labels to keep in step.
    Line line;
    line.category = code;
    return line.categoryLabel();
}

double forecastAtCompletion(const Line& line)
{
    // With 1,000 planned: nothing else entered gives 1,000, 900 committed alone gives 900, and 300
    // actual with 900 committed gives 1,200. Presence decides, not the amount: an actual of 0 with
    // nothing committed forecasts 0, not 1,000.
    if (!line.actualAmount)
        return line.committedAmount.value_or(line.plannedAmount);
    return ReceiptMath::r3(*line.actualAmount + line.committedAmount.value_or(0));
}

double varianceAtCompletion(const Line& line)
{
    // Positive while money is left: 1,000 planned against a forecast of 1,200 gives -200, which
    // signColor paints red.
    return ReceiptMath::r3(line.plannedAmount - forecastAtCompletion(line));
}

QList<Line> visibleLines(const QList<Line>& lines, bool showArchived)
{
    QList<Line> out;
    for (const Line& line : lines)
        if (showArchived || !line.isArchived())
            out.append(line);
    return out;
}

QList<Line> officialLines(const QList<Line>& visible)
{
    QList<Line> out;
    // Only drafts are dropped here; archived lines stay if the caller's list still has them.
    for (const Line& line : visible)
        if (!line.isDraft())
            out.append(line);
    return out;
}

QList<Line> byCategory(const QList<Line>& lines, const QString& code)
{
    QList<Line> out;
    for (const Line& line : lines)
        if (line.category == code)
            out.append(line);
    return out;
}

double plannedSum(const QList<Line>& lines)
{
    return sumOf(lines, [](const Line& l) { return l.plannedAmount; });
}

double actualSum(const QList<Line>& lines)
{
    return sumOf(lines, [](const Line& l) { return l.actualAmount.value_or(0); });
}

double forecastSum(const QList<Line>& lines) { return sumOf(lines, forecastAtCompletion); }

QHash<QString, CategorySums> categorySums(const QList<Line>& lines)
{
    QHash<QString, CategorySums> out;
    for (const Line& line : lines) {
        // The first line of a category creates its entry at zero; a category without lines is
        // absent from the result rather than present with zeroes.
        CategorySums& sums = out[line.category];
        sums.planned = ReceiptMath::r3(sums.planned + line.plannedAmount);
        sums.forecast = ReceiptMath::r3(sums.forecast + forecastAtCompletion(line));
    }
    return out;
}

Totals totalsOf(const QList<Line>& lines)
{
    Totals t;
    t.budget = plannedSum(lines);
    t.actual = actualSum(lines);
    t.committed = sumOf(lines, [](const Line& l) { return l.committedAmount.value_or(0); });
    t.forecast = forecastSum(lines);
    // Rounded once more, because subtracting two rounded doubles can leave a binary tail.
    t.variance = ReceiptMath::r3(t.budget - t.forecast);
    // An amount of 0 counts as tracking, which tells a project with zeroes entered from one with
    // nothing entered.
    t.hasAnyTracking = std::ranges::any_of(
        lines, [](const Line& l) { return l.actualAmount.has_value() || l.committedAmount.has_value(); });
    return t;
}

Health healthOf(const Line& line)
{
    // Also keeps the division below from dividing by zero.
    if (line.plannedAmount == 0)
        return Health::pending;
    const double ratio = ratioPercent(forecastAtCompletion(line), line.plannedAmount);
    // For 1,000 planned, a forecast of 799.999 is good, 800 to 1,000 is a warning, and 1,000.001
    // is critical: spending exactly the budget is still only a warning.
    if (ratio > 100)
        return Health::critical;
    if (ratio >= 80)
        return Health::warning;
    return Health::good;
}

QColor healthColor(Health health)
{
    switch (health) {
    case Health::pending:
        return kGrey;
    case Health::critical:
        return kRed;
    case Health::warning:
        return kAmber;
    case Health::good:
        return kGreen;
    }
    // Reached only by a value outside the enum. Without a default case above, the compiler can
    // warn when a new Health value is left out.
    return kGrey;
}

QColor signColor(double value) { return value >= 0 ? kGreen : kRed; }

double progressOf(const Line& line)
{
    // Written as a negation so that NaN is turned away too, which a plain <= 0 test would let
    // through.
    if (!(line.plannedAmount > 0))
        return 0;
    // A ratio, not a percentage: 1,200 for 1,000 gives 1.2, and 2,000 for 1,000 stops at 1.5. A
    // negative forecast gives 0.
    return std::clamp(forecastAtCompletion(line) / line.plannedAmount, 0.0, 1.5);
}

QStringList allowedTransitions(const Line& line)
{
    // A line without a status reads as empty and, like an archived one, reaches the empty list at
    // the end. A locked line must become active again before it can be archived.
    const QString status = line.lifecycleStatus.value_or(QString());
    if (status == u"DRAFT")
        return { QStringLiteral("ACTIVE"), QStringLiteral("ARCHIVED") };
    if (status == u"ACTIVE")
        return { QStringLiteral("LOCKED"), QStringLiteral("ARCHIVED") };
    if (status == u"LOCKED")
        return { QStringLiteral("ACTIVE") };
    return {};
}

QString transitionLabel(const Line& line, const QString& target)
{
    // The same target has two names: a locked line is unlocked, another one is activated. What is
    // neither ACTIVE nor LOCKED reads as archiving, the one other target allowedTransitions gives.
    if (target == u"ACTIVE")
        return line.isLocked() ? QStringLiteral("Déverrouiller") : QStringLiteral("Activer");
    if (target == u"LOCKED")
        return QStringLiteral("Verrouiller");
    return QStringLiteral("Archiver");
}

QString percentText(double value) { return realEstateDecimal(value, 1) + QLatin1Char('%'); }

QList<Alert> budgetAlerts(const QList<Line>& visible, const Totals& totals)
{
    QList<Alert> out;
    for (const QString& code : categoryCodes()) {
        const QList<Line> lines = byCategory(visible, code);
        const double planned = plannedSum(lines);
        // Without a positive planned amount there is no ratio to compare, so such a category
        // weighs only in the total.
        if (lines.isEmpty() || !(planned > 0))
            continue;
        const double forecast = forecastSum(lines);
        const double ratio = ratioPercent(forecast, planned);
        const QString label = categoryLabel(code);
        // With 1,000 planned, a forecast of 1,250 gives a ratio of 125 and a message of 250 over,
        // or 25.0%; a forecast of 850 gives a warning at 85.0%. Both texts go into one arg call,
        // so the percent sign in the second cannot be taken for a placeholder.
        if (ratio > 100)
            out.append({ Alert::Level::critical, QStringLiteral("Dépassement sur ") + label,
                QStringLiteral("Écart de %1 (%2) sur cette catégorie.")
                    .arg(moneyTnd(ReceiptMath::r3(forecast - planned)), percentText(ratio - 100)) });
        else if (ratio >= 80)
            out.append({ Alert::Level::warning, QStringLiteral("Vigilance sur ") + label,
                QStringLiteral("La prévision à terminaison représente %1 du budget de cette catégorie.")
                    .arg(percentText(ratio)) });
    }
    // The total has no warning step: between 80 and 100 % of the budget it adds nothing.
    if (totals.budget > 0 && totals.forecast > totals.budget)
        out.append({ Alert::Level::critical, QStringLiteral("Prévision à terminaison au-dessus du budget"),
            QStringLiteral("Le coût prévisionnel total représente %1 du budget total.")
                .arg(percentText(ratioPercent(totals.forecast, totals.budget))) });
    if (out.isEmpty())
        out.append({ Alert::Level::good, QStringLiteral("Budget respecté"),
            QStringLiteral("Aucun poste ne dépasse ou n'approche son budget prévu.") });
    return out;
}

QList<RealCostRow> realCostRows(const QList<RealEstateProjectServiceExpense>& expenses,
    const QList<RealEstateStockAllocation>& allocations)
{
    QList<RealCostRow> rows;
    for (const RealEstateProjectServiceExpense& expense : expenses) {
        RealCostRow row;
        // An invalid date is left out, so a reader has only the empty optional to test, and the
        // sort gives the row its fallback date.
        if (expense.expenseDate.isValid())
            row.date = expense.expenseDate;
        row.origin = QStringLiteral("Prestation");
        row.description = expense.description;
        row.amount = expense.amount;
        row.status = expense.statusLabel();
        rows.append(row);
    }
    for (const RealEstateStockAllocation& allocation : allocations) {
        RealCostRow row;
        if (allocation.allocationDate && allocation.allocationDate->isValid())
            row.date = allocation.allocationDate;
        row.origin = QStringLiteral("Stock chantier");
        row.description = QStringLiteral("Affectation depuis ") + allocation.sourceWarehouseLabel();
        row.amount = allocation.totalCost();
        row.status = QStringLiteral("—");
        rows.append(row);
    }
    static const QDateTime undated(QDate(2000, 1, 1), QTime(0, 0));
    // The sort is stable and expenses were added first, so on equal dates they stay ahead of
    // allocations, each group in its given order. A row dated 1999 comes after the undated ones.
    std::ranges::stable_sort(rows, [](const RealCostRow& a, const RealCostRow& b) {
        return a.date.value_or(undated) > b.date.value_or(undated);
    });
    return rows;
}

} // namespace zantiro::budget
