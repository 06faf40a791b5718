/*
 * Turns the wizard's state and the project's budget lines, phases and documents into a list of
 * checks, then boils that list down to what the last step shows. computeValidationChecks appends
 * one ValidationCheck after another through Builder, each tagged with a section from 0 to 5 and a
 * status. The other helpers mostly work on the finished list: they count a status, find the worst
 * one, compute the score, pick out a section or word its summary. No result is kept between calls,
 * so a changed input needs the list computed again.
 */
#include "features/real_estate/presentation/project_create/validation_checks.h"

#include "features/real_estate/domain/real_estate_project_budget_line.h"
#include "features/real_estate/domain/real_estate_project_phase.h"
#include "features/real_estate/presentation/project_create/planning_alerts.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/project_documents.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/state/project_create_state.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace zantiro::project_create {

namespace {

// An absent count and a count of 0 both read as not given.
bool positive(std::optional<int> count) { return count && *count > 0; }

// Holds references to the list and the callback of the running computeValidationChecks call, so it
// must not outlive that call. Both methods append at the end, which makes the order of calls the
// order of the checks.
struct Builder {
    QList<ValidationCheck>& checks;
    const std::function<void(int)>& goToStep;

    // A check that is not met carries its fix and the step it leads to.
    void add(
        int section, const QString& label, bool unmet, const QString& level, const QString& fix, int step)
    {
        ValidationCheck check;
        // stepIndex takes the section the check is listed under; `step` is only the target of its
        // action. The two can differ: the delivery date check sits in section 5 and leads to step
        // 3.
        check.stepIndex = section;
        check.label = label;
        check.status = ValidationCheck::kValid;
        if (unmet) {
            check.status = level;
            check.actionLabel = fix;
            // The action keeps its own copy of the callback, because goToStep refers to a
            // parameter that is gone once the list has been returned. With an empty callback the
            // check keeps its fix label but gets no action.
            const std::function<void(int)> go = goToStep;
            if (go)
                check.onAction = [go, step] { go(step); };
        }
        checks.append(std::move(check));
    }
    // INFO and VALID carry neither fix nor action.
    void info(int section, const QString& label, bool unmet)
    {
        ValidationCheck check;
        check.stepIndex = section;
        check.label = label;
        // Either outcome counts as passed in passedCount, so a check added here can never lower
        // the score.
        check.status = unmet ? ValidationCheck::kInfo : ValidationCheck::kValid;
        checks.append(std::move(check));
    }
};

} // namespace

const ValidationSection& validationSection(int section)
{
    static const ValidationSection sections[kValidationSections] = {
        { QStringLiteral("Informations générales"), QStringLiteral("description") },
        { QStringLiteral("Caractéristiques du projet"), QStringLiteral("apartment") },
        { QStringLiteral("Budget prévisionnel"), QStringLiteral("request_quote") },
        { QStringLiteral("Planning du projet"), QStringLiteral("calendar_today") },
        { QStringLiteral("Documents du projet"), QStringLiteral("folder") },
        { QStringLiteral("Cohérence globale"), QStringLiteral("checklist") },
    };
    // An index outside the table is pulled to its nearest end: -1 gives the first section, 9 the
    // last. The reference stays valid because the table is static.
    return sections[std::clamp(section, 0, kValidationSections - 1)];
}

// A line with a parent adds nothing: a top-level line of 100 with a child of 40 gives 100, not
// 140.
double plannedTopLevelTotal(const QList<RealEstateProjectBudgetLine>& lines)
{
    double total = 0;
    for (const RealEstateProjectBudgetLine& line : lines)
        if (!line.parentLineId)
            total += line.plannedAmount;
    return total;
}

// Only an empty name and dates out of order are raised as BLOCKING; the other checks give
// ATTENTION or, through info(), INFO when unmet. Met checks stay in the list as VALID, since the
// score divides by the length of the whole list.
QList<ValidationCheck> computeValidationChecks(const ProjectCreateState& state,
    const QList<RealEstateProjectBudgetLine>& budgetLines, const QList<RealEstateProjectPhase>& phases,
    const QList<Attachment>& documents, std::function<void(int)> goToStep)
{
    QList<ValidationCheck> checks;
    Builder b { checks, goToStep };
    const QString& blocking = ValidationCheck::kBlocking;
    const QString& attention = ValidationCheck::kAttention;

    b.add(0, QStringLiteral("Nom du projet renseigné"), state.name.trimmed().isEmpty(), blocking,
        QStringLiteral("Renseigner le nom"), 0);
    // City or address alone is enough; only both blank raises the point.
    b.add(0, QStringLiteral("Localisation renseignée"),
        state.city.trimmed().isEmpty() && state.address.trimmed().isEmpty(), attention,
        QStringLiteral("Renseigner la localisation"), 0);
    b.add(0, QStringLiteral("Responsable du projet renseigné"), state.manager.trimmed().isEmpty(), attention,
        QStringLiteral("Renseigner le responsable"), 0);
    b.add(0, QStringLiteral("Dates clés cohérentes"), datesOutOfOrder(state.startDate, state.plannedEndDate),
        blocking, QStringLiteral("Corriger les dates"), 0);

    b.add(1, QStringLiteral("Type de programme sélectionné"), state.projectType.trimmed().isEmpty(),
        attention, QStringLiteral("Renseigner le type de programme"), 1);
    // One positive count among the four is enough: 0 units with 3 villas passes.
    b.add(1, QStringLiteral("Composition du projet renseignée"),
        !positive(state.plannedUnitsCount) && !positive(state.plannedVillasCount)
            && !positive(state.plannedOfficesCount) && !positive(state.plannedCommercialUnitsCount),
        attention, QStringLiteral("Renseigner le nombre d'unités"), 1);
    b.info(1, QStringLiteral("Surfaces renseignées"),
        !state.landArea && !state.buildableArea && !state.sellableSurface);

    QList<RealEstateProjectBudgetLine> topLevel;
    std::ranges::copy_if(budgetLines, std::back_inserter(topLevel),
        [](const RealEstateProjectBudgetLine& line) { return !line.parentLineId; });
    b.add(2, QStringLiteral("Postes budgétaires créés"), topLevel.isEmpty(), attention,
        QStringLiteral("Renseigner le budget"), 2);
    const std::optional<double> estimated = state.estimatedBudget();
    const double planned = plannedTopLevelTotal(budgetLines);
    // Flags a gap of more than 5 % of the estimate, in either direction: for 100000, a plan of
    // 105000 still passes and 106000 does not. Without a positive estimate and a positive plan the
    // check counts as met, which also keeps the division away from zero.
    b.add(2, QStringLiteral("Budget cohérent avec l'étape 1"),
        estimated && *estimated > 0 && planned > 0 && std::abs(planned - *estimated) / *estimated > 0.05,
        attention, QStringLiteral("Modifier le budget"), 2);
    // Only top-level lines are counted, but each is judged against the full list, children
    // included.
    const int over
        = int(std::ranges::count_if(topLevel, [&budgetLines](const RealEstateProjectBudgetLine& line) {
              return RealEstateProjectBudgetLine::hierarchyAlertLevel(line, budgetLines)
                  == QStringLiteral("OVER");
          }));
    b.add(2,
        over == 0 ? QStringLiteral("Postes dans les limites de leur budget")
                  : QStringLiteral("Dépassement budgétaire sur %1 poste%2").arg(over).arg(plural(over)),
        over > 0, attention, QStringLiteral("Voir les détails"), 2);

    b.add(3, QStringLiteral("Dates principales renseignées"), !state.startDate || !state.plannedEndDate,
        attention, QStringLiteral("Renseigner le planning"), 3);
    // However many alerts there are, they make one check, labelled with the first of them, so they
    // weigh on the score once.
    const QStringList alerts = planningAlerts(state);
    b.add(3, alerts.isEmpty() ? QStringLiteral("Aucune incohérence de dates") : alerts.first(),
        !alerts.isEmpty(), attention, QStringLiteral("Corriger les dates"), 3);
    b.info(3, QStringLiteral("Phases du chantier définies"), phases.isEmpty());

    // Each missing required document adds an entry of its own; when none is missing, a single
    // VALID entry takes their place. Two missing documents thus add two failed checks and also
    // lengthen the list the score is divided by.
    bool complete = true;
    for (const RequiredDocument& required : requiredDocuments()) {
        if (hasRequiredDoc(documents, required.keywords))
            continue;
        complete = false;
        b.add(4, required.label + QStringLiteral(" manquant"), true, attention,
            QStringLiteral("Ajouter le document"), 4);
    }
    if (complete)
        b.info(4, QStringLiteral("Documents obligatoires complets"), false);
    b.info(4, QStringLiteral("Au moins un document ajouté"), documents.isEmpty());

    // By day: a phase ending on the delivery day keeps to it.
    const bool lateEnd
        = state.plannedEndDate && std::ranges::any_of(phases, [&state](const RealEstateProjectPhase& phase) {
              return phase.endDate && phase.endDate->date() > state.plannedEndDate->date();
          });
    b.add(5,
        lateEnd ? QStringLiteral("Une phase de chantier se termine après la date de livraison prévisionnelle")
                : QStringLiteral("Phases cohérentes avec la date de livraison"),
        lateEnd, attention, QStringLiteral("Corriger les dates"), 3);
    return checks;
}

QString worstStatus(const QList<ValidationCheck>& checks)
{
    // Goes from worst to mildest, so the first level with a match is the answer.
    for (const QString& level :
        { ValidationCheck::kBlocking, ValidationCheck::kAttention, ValidationCheck::kInfo })
        if (countStatus(checks, level) > 0)
            return level;
    return ValidationCheck::kValid;
}

int countStatus(const QList<ValidationCheck>& checks, const QString& status)
{
    return int(
        std::ranges::count_if(checks, [&status](const ValidationCheck& c) { return c.status == status; }));
}

int passedCount(const QList<ValidationCheck>& checks)
{
    return countStatus(checks, ValidationCheck::kValid) + countStatus(checks, ValidationCheck::kInfo);
}

// With 14 of 16 checks passed the share is 87.5, which gives 88. An empty list divides by 1
// instead of 0 and scores 0.
int validationScore(const QList<ValidationCheck>& checks)
{
    const double total = checks.isEmpty() ? 1.0 : double(checks.size());
    return int(std::round(passedCount(checks) / total * 100.0));
}

QList<ValidationCheck> sectionChecks(const QList<ValidationCheck>& checks, int section)
{
    QList<ValidationCheck> out;
    for (const ValidationCheck& check : checks)
        if (check.stepIndex == section)
            out.append(check);
    return out;
}

// Blocking labels win and hide the attention labels of the same section. INFO is not looked at, so
// a section whose only unmet checks are INFO still gets its closing sentence.
QString validationCategorySummary(int section, const QList<ValidationCheck>& checks, int documentCount)
{
    const QList<ValidationCheck> own = sectionChecks(checks, section);
    QStringList blockingLabels;
    QStringList attentionLabels;
    for (const ValidationCheck& check : own) {
        if (check.status == ValidationCheck::kBlocking)
            blockingLabels.append(check.label);
        else if (check.status == ValidationCheck::kAttention)
            attentionLabels.append(check.label);
    }
    if (!blockingLabels.isEmpty())
        return blockingLabels.join(QStringLiteral(", "));
    if (attentionLabels.isEmpty()) {
        static const char16_t* const sentences[kValidationSections] = {
            u"Toutes les informations obligatoires sont renseignées.",
            u"Les caractéristiques du projet sont complètes.",
            u"Le budget est cohérent et bien structuré.",
            u"Le planning ne contient pas d'incohérences majeures.",
            u"Tous les documents nécessaires sont disponibles.",
            u"Vérification croisée des données entre les différentes sections.",
        };
        return QString::fromUtf16(sentences[std::clamp(section, 0, kValidationSections - 1)]);
    }
    // Section 4 is worded with counts instead of labels, as its attention points are exactly the
    // missing required documents.
    if (section != 4)
        return attentionLabels.join(QStringLiteral(", ")) + QLatin1Char('.');
    const int missing = int(attentionLabels.size());
    const QString added = plural(documentCount);
    const QString lacking = plural(missing);
    // The four values go into one arg() call, so each is placed in a single pass and the repeated
    // %2 and %4 give the words of a group the same ending.
    return QStringLiteral("%1 document%2 ajouté%2, %3 document%4 obligatoire%4 manquant%4.")
        .arg(QString::number(documentCount), added, QString::number(missing), lacking);
}

QString statusChipText(const QString& status)
{
    if (status == ValidationCheck::kBlocking)
        return QStringLiteral("Bloquant");
    if (status == ValidationCheck::kAttention)
        return QStringLiteral("Attention");
    if (status == ValidationCheck::kInfo)
        return QStringLiteral("Informatif");
    // Any status other than the three above reads as valid.
    return QStringLiteral("Validé");
}

std::optional<QString> plannedDurationText(
    const std::optional<QDateTime>& start, const std::optional<QDateTime>& end)
{
    if (!start || !end)
        return std::nullopt;
    // Whole days, the fraction dropped; months of 30 days counted down, the rest never negative.
    const qint64 days = start->secsTo(*end) / kSecondsPerDay;
    // 122 days give 4 months and 2 days.
    qint64 months = days / 30;
    qint64 rest = days % 30;
    // Division truncates toward zero, so an end before the start leaves a negative rest. Borrowing
    // a month keeps 30 * months + rest equal to days: -5 days become -1 month and 25 days.
    if (rest < 0) {
        rest += 30;
        --months;
    }
    return QStringLiteral("%1 mois et %2 jours").arg(months).arg(rest);
}

} // namespace zantiro::project_create
