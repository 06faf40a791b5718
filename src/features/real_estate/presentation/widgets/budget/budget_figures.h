#pragma once

#include "features/real_estate/domain/real_estate_project_budget_line.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zantiro {

struct RealEstateProjectServiceExpense;
struct RealEstateStockAllocation;

// The budget views' reading of a project's lines: which lines show, which count, what each line
// is expected to cost in the end and how healthy it is. Pure: the panel recomputes it at every build.
namespace budget {

using Line = RealEstateProjectBudgetLine;

// The seven cost categories, in the order of every per-category view.
const QStringList& categoryCodes();
QString categoryLabel(const QString& code);

// Without an actual amount, the committed one, else the planned one; with it, actual plus
// committed (a missing committed amount counts 0).
double forecastAtCompletion(const Line& line);
double varianceAtCompletion(const Line& line);

// The lines in their order, the archived ones only when asked for.
QList<Line> visibleLines(const QList<Line>& lines, bool showArchived);
// Of those, the ones that are not drafts (a line without a status counts).
QList<Line> officialLines(const QList<Line>& visible);
// The lines of that category, in their order.
QList<Line> byCategory(const QList<Line>& lines, const QString& code);

struct Totals {
    double budget = 0;
    double actual = 0;
    double committed = 0;
    double forecast = 0;
    double variance = 0;
    // At least one line has an actual or a committed amount.
    bool hasAnyTracking = false;
};
// Every line added, sub-lines as well as their parents.
Totals totalsOf(const QList<Line>& lines);
double plannedSum(const QList<Line>& lines);
double actualSum(const QList<Line>& lines);
double forecastSum(const QList<Line>& lines);

struct CategorySums {
    double planned = 0;
    double forecast = 0;
};
// Per category code, plannedSum and forecastSum of its lines, found in one pass over them.
QHash<QString, CategorySums> categorySums(const QList<Line>& lines);

enum class Health { pending, critical, warning, good };
// Planned 0: pending; forecast over planned above 100 %: critical; from 80 %: warning.
Health healthOf(const Line& line);
QColor healthColor(Health health);
// Green from 0 up, red below.
QColor signColor(double value);
// Forecast over planned, 0 to 1.5; 0 without a positive planned amount.
double progressOf(const Line& line);

// "ACTIVE", "LOCKED", "ARCHIVED" as the line's status allows, in that order.
QStringList allowedTransitions(const Line& line);
// The entry of the status menu for that target.
QString transitionLabel(const Line& line, const QString& target);

// "85.3%": one decimal, a decimal point.
QString percentText(double value);

struct Alert {
    enum class Level { critical, warning, good };
    Level level = Level::good;
    QString title;
    QString message;
};
// Per category over the visible lines, then the whole forecast against the budget of the official
// lines; "Budget respecté" when neither says anything.
QList<Alert> budgetAlerts(const QList<Line>& visible, const Totals& totals);

struct RealCostRow {
    std::optional<QDateTime> date;
    QString origin;
    QString description;
    double amount = 0;
    QString status;
};
// Every service expense and stock allocation of the project, newest first; a row without a date
// sorts as 1 January 2000.
QList<RealCostRow> realCostRows(const QList<RealEstateProjectServiceExpense>& expenses,
    const QList<RealEstateStockAllocation>& allocations);

} // namespace budget

} // namespace zantiro
