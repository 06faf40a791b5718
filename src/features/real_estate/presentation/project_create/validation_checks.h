#pragma once

#include "common/attachments/attachment.h"
#include "common/widgets/kit/validation_check.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zantiro {

struct ProjectCreateState;
struct RealEstateProjectBudgetLine;
struct RealEstateProjectPhase;

namespace project_create {

inline constexpr int kValidationSections = 6;

struct ValidationSection {
    QString title;
    QString icon;
};
const ValidationSection& validationSection(int section);

// The seventeen checks of the wizard's last step, in order (the missing required documents one
// each). `goToStep` gets the step index (from 0) a check's action leads to.
QList<ValidationCheck> computeValidationChecks(const ProjectCreateState& state,
    const QList<RealEstateProjectBudgetLine>& budgetLines, const QList<RealEstateProjectPhase>& phases,
    const QList<Attachment>& documents, std::function<void(int)> goToStep);

// The worst level among them: BLOCKING, ATTENTION, INFO, else VALID (also for none).
QString worstStatus(const QList<ValidationCheck>& checks);
int countStatus(const QList<ValidationCheck>& checks, const QString& status);
// VALID and INFO pass.
int passedCount(const QList<ValidationCheck>& checks);
// The share passed in percent, rounded half away from zero.
int validationScore(const QList<ValidationCheck>& checks);
QList<ValidationCheck> sectionChecks(const QList<ValidationCheck>& checks, int section);
// The line under a section of the checklist.
QString validationCategorySummary(int section, const QList<ValidationCheck>& checks, int documentCount);
// "Bloquant", "Attention", "Informatif", "Validé".
QString statusChipText(const QString& status);
// Floor months of 30 days and the days left (never negative): "4 mois et 2 jours"; none without
// both dates.
std::optional<QString> plannedDurationText(
    const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);
// The planned amounts of the lines without parent, added up.
double plannedTopLevelTotal(const QList<RealEstateProjectBudgetLine>& lines);

} // namespace project_create

} // namespace zantiro
