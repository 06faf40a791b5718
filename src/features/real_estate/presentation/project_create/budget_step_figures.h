#pragma once

#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include <QList>
#include <QString>

#include <optional>

namespace zantiro::project_create {

// The budget step's reading of the project's lines; only top-level lines make the categories'
// amounts, sub-lines detail them.
struct CategoryTotals {
    QList<double> totals; // one per category of budget::categoryCodes(), in that order
    double grand = 0;
};
CategoryTotals categoryTotals(const QList<RealEstateProjectBudgetLine>& lines);
// "60%": rounded, halves away from zero; "0%" without a positive grand total.
QString categoryShare(double total, double grand);
// The first step's budget less the categories' total, when both differ by more than 1.
std::optional<double> budgetGap(std::optional<double> estimatedBudget, double grand);

struct BudgetStepSummary {
    double total = 0; // top-level lines, every category
    int categories = 0; // distinct codes, sub-lines included
    int lines = 0;
    int subLines = 0;
    double remaining = 0; // never below 0
};
BudgetStepSummary budgetStepSummary(
    const QList<RealEstateProjectBudgetLine>& lines, std::optional<double> estimatedBudget);

// "Budget global", "Détail des postes", "Répartition des montants", "Responsables".
struct BudgetStepProgress {
    bool global = false;
    bool detailed = false;
    bool spread = false;
    bool responsibles = false;
    int met() const { return int(global) + int(detailed) + int(spread) + int(responsibles); }
    // "0%" .. "100%".
    QString percentText() const;
};
BudgetStepProgress budgetStepProgress(
    const QList<RealEstateProjectBudgetLine>& lines, std::optional<double> estimatedBudget);

} // namespace zantiro::project_create
