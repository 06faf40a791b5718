/*
 * Fills the wizard's sidebar for the budget and planning steps with summary figures, reasons and a
 * word on the next step. Both columns build their widgets once in the constructor, then refresh()
 * writes the values at the start and again when a provider they listen to changes. The values come
 * from the wizard's state and from the budget lines or phases loaded for it. Rows are filled by
 * position, so the order of the labels in a constructor and the indexes in refresh() must change
 * together.
 */
#include "features/real_estate/presentation/project_create/step_side_cards.h"

#include "common/widgets/kit/kit_style.h"
#include "core/platform/clock.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/project_create/budget_step_figures.h"
#include "features/real_estate/presentation/project_create/characteristics_side_cards.h"
#include "features/real_estate/presentation/project_create/planning_figures.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_sidebar.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/project_create/step_blocks.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace zantiro {

using namespace project_create;

namespace {

// The layout is installed on the owner at once, so cards added to it become the owner's children.
// The margins are zero because each card brings its own frame.
QVBoxLayout* cardsColumn(QWidget* owner)
{
    auto* box = new QVBoxLayout(owner);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(16);
    return box;
}

// The card is returned without being placed; the caller adds it to its column.
SidebarCard* whyCard(const QString& title, const QString& intro, const QStringList& lines, QWidget* parent)
{
    auto* card = new SidebarCard(QStringLiteral("help_outline"), title, parent);
    card->body()->addWidget(wrapped(intro, card));
    for (const QString& line : lines)
        card->body()->addWidget(new WhyLine(line, card));
    return card;
}

// Compares the whole label, accents included, and gives the first match, or null when no row has
// it. A reworded label therefore has to change for the callers that look it up too.
SidebarInfoRow* findRow(const QList<SidebarInfoRow*>& rows, const QString& label)
{
    for (SidebarInfoRow* row : rows)
        if (row->label() == label)
            return row;
    return nullptr;
}

} // namespace

NextStepCard::NextStepCard(const QString& icon, const QString& question, const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("nextStepCard"));
    setRole(this, Role::notice);
    setTone(this, Tone::info);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(16, 14, 16, 14);
    line->setSpacing(12);
    auto* picture = new QLabel(this);
    picture->setFixedSize(28, 28);
    picture->setPixmap(kit::icon(icon, kAccent).pixmap(QSize(28, 28)));
    line->addWidget(picture, 0, Qt::AlignTop);
    // This layout starts without a parent and gets one when it is added to the line at the end.
    // The labels are children of the card from the start, so they do not depend on that.
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* label = new QLabel(QStringLiteral("Prochaine étape"), this);
    QFont small = label->font();
    small.setPixelSize(AppTheme::sizes().captionPx);
    label->setFont(small);
    setInk(label, kAccent);
    texts->addWidget(label);
    auto* asked = wrapped(question, this);
    setRole(asked, Role::strong);
    texts->addWidget(asked);
    texts->addWidget(wrapped(text, this));
    line->addLayout(texts, 1);
}

// ---- budget ----

BudgetStepSideCards::BudgetStepSideCards(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    // Builds the budget column from top to bottom, then starts listening. The rows and marks must
    // exist before the first refresh(), which reaches them by index.
    setObjectName(QStringLiteral("projectCreateSidebar3"));
    QVBoxLayout* box = cardsColumn(this);
    auto* summary
        = new SidebarCard(QStringLiteral("account_balance_wallet"), QStringLiteral("Résumé du budget"), this);
    // The position here is the index in refresh(): "Budget total" is row 0 and "Budget restant à
    // répartir" is row 4.
    for (const char* label : { "Budget total", "Nombre de catégories", "Nombre de postes",
             "Nombre de sous-postes", "Budget restant à répartir" }) {
        // The labels are plain char literals with accented letters, hence the reading as UTF-8.
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf8(label), summary);
        summary->body()->addWidget(row);
        m_rows.append(row);
    }
    box->addWidget(summary);

    auto* progress
        = new SidebarCard(QStringLiteral("insights"), QStringLiteral("Progression de l'étape"), this);
    auto* head = new QHBoxLayout;
    head->addStretch(1);
    m_percent = new QLabel(progress);
    m_percent->setObjectName(QStringLiteral("budgetStepProgress"));
    setRole(m_percent, Role::figure);
    setTone(m_percent, Tone::success);
    head->addWidget(m_percent);
    progress->body()->addLayout(head);
    m_bar = new QProgressBar(progress);
    // One unit for each of the four marks below, so two conditions met fill half of the bar.
    m_bar->setRange(0, 4);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(6);
    progress->body()->addWidget(m_bar);
    // Same order as the four values put into m_met by refresh(); a label moved here alone would
    // show another condition's mark.
    for (const char* label :
        { "Budget global", "Détail des postes", "Répartition des montants", "Responsables" }) {
        auto* line = new QHBoxLayout;
        auto* mark = new QLabel(progress);
        line->addWidget(mark);
        line->addWidget(wrapped(QString::fromUtf8(label), progress), 1);
        progress->body()->addLayout(line);
        m_marks.append(mark);
    }
    box->addWidget(progress);

    box->addWidget(whyCard(QStringLiteral("Pourquoi ce budget ?"), QStringLiteral("Parce qu'il permettra :"),
        { QStringLiteral("de contrôler les dépenses"), QStringLiteral("de comparer le prévisionnel au réel"),
            QStringLiteral("d'alimenter les achats"), QStringLiteral("d'alimenter le stock chantier"),
            QStringLiteral("de suivre la rentabilité"),
            QStringLiteral("de produire les rapports financiers") },
        this));
    box->addWidget(
        new NextStepCard(QStringLiteral("date_range"), QStringLiteral("Quand vais-je le construire ?"),
            QStringLiteral(
                "Le planning utilisera automatiquement les catégories, responsables, périodes et budgets "
                "que vous venez de définir."),
            this));

    // The parameter is generic because the two providers hand over values of different types. The
    // value is ignored, as refresh() reads both controllers again.
    const auto again = [this](const auto&) { refresh(); };
    m_state = m_container.listen(projectCreateControllerProvider, again);
    m_lines = m_container.listen(realEstateBudgetLineControllerProvider, again);
    // Shows the present figures at once instead of waiting for the first change.
    refresh();
}

SidebarInfoRow* BudgetStepSideCards::row(const QString& label) const { return findRow(m_rows, label); }

// Works out all figures again from the two controllers, with no partial update. Without the
// wizard's controller the values shown before stay.
void BudgetStepSideCards::refresh()
{
    ProjectCreateController* controller = m_container.notifier(projectCreateControllerProvider);
    RealEstateBudgetLineController* holder = m_container.notifier(realEstateBudgetLineControllerProvider);
    if (!controller)
        return;
    const ProjectCreateState& state = controller->state();
    QList<RealEstateProjectBudgetLine> lines;
    // The lines count when they are loaded without error and belong to the wizard's own project.
    // If the draft is project 12 and the holder still has project 9, or there is no draft id yet,
    // the list stays empty and the figures rest on the estimated budget alone.
    if (holder && state.draftProjectId && holder->projectId() == state.draftProjectId
        && !holder->state().isLoading() && holder->state().hasValue() && !holder->state().hasError())
        lines = holder->state().value()->content;
    const BudgetStepSummary summary = budgetStepSummary(lines, state.estimatedBudget());
    m_rows.at(0)->setValue(wholeMoney(summary.total, state.currency));
    m_rows.at(1)->setValue(QString::number(summary.categories));
    m_rows.at(2)->setValue(QString::number(summary.lines));
    m_rows.at(3)->setValue(QString::number(summary.subLines));
    m_rows.at(4)->setValue(wholeMoney(summary.remaining, state.currency));
    // Takes the same lines and estimate as the summary above, so that the bar and the rows
    // describe the same moment.
    const BudgetStepProgress progress = budgetStepProgress(lines, state.estimatedBudget());
    m_percent->setText(progress.percentText());
    m_bar->setValue(progress.met());
    m_met = { progress.global, progress.detailed, progress.spread, progress.responsibles };
    // m_met is read at the same index as the marks, so it needs at least as many values as there
    // are marks: four of each at present.
    for (int i = 0; i < m_marks.size(); ++i)
        m_marks.at(i)->setPixmap(
            kit::icon(m_met.at(i) ? QStringLiteral("check_circle") : QStringLiteral("radio_button_unchecked"),
                m_met.at(i) ? kWizardGreen : kWizardLightGrey)
                .pixmap(16, 16));
}

// ---- planning ----

PlanningStepSideCards::PlanningStepSideCards(ProviderContainer& container, Clock& clock, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clock(clock)
{
    // The clock is held by reference for the remaining time, so it must live as long as this
    // column.
    setObjectName(QStringLiteral("projectCreateSidebar4"));
    QVBoxLayout* box = cardsColumn(this);
    auto* summary = new SidebarCard(QStringLiteral("date_range"), QStringLiteral("Résumé du planning"), this);
    // As in the budget column, the position of a label is its index in refresh(): the delivery
    // date is row 3 and the remaining time row 4.
    for (const char* label : { "Durée totale du projet", "Nombre de phases", "Nombre de jalons",
             "Date de livraison", "Temps restant (estimation)" }) {
        auto* row = new SidebarInfoRow(QString(), QString::fromUtf8(label), summary);
        summary->body()->addWidget(row);
        m_rows.append(row);
    }
    box->addWidget(summary);
    box->addWidget(whyCard(QStringLiteral("Pourquoi ce planning ?"),
        QStringLiteral("Le planning permettra :"),
        { QStringLiteral("d'afficher l'avancement"), QStringLiteral("de générer des rappels"),
            QStringLiteral("de suivre les retards"), QStringLiteral("de comparer le prévisionnel au réel"),
            QStringLiteral("d'informer automatiquement les responsables") },
        this));
    box->addWidget(
        new NextStepCard(QStringLiteral("folder"), QStringLiteral("Quels documents décrivent le projet ?"),
            QStringLiteral("Vous pourrez ajouter les plans, permis, photos, contrats et études."), this));
    const auto again = [this](const auto&) { refresh(); };
    // Dates typed in the wizard arrive through the first provider and the phases through the
    // second, so a change in either one renews the whole summary.
    m_state = m_container.listen(projectCreateControllerProvider, again);
    m_phases = m_container.listen(realEstateProjectPhaseControllerProvider, again);
    refresh();
}

SidebarInfoRow* PlanningStepSideCards::row(const QString& label) const { return findRow(m_rows, label); }

void PlanningStepSideCards::refresh()
{
    ProjectCreateController* controller = m_container.notifier(projectCreateControllerProvider);
    RealEstateProjectPhaseController* phases = m_container.notifier(realEstateProjectPhaseControllerProvider);
    if (!controller)
        return;
    const ProjectCreateState& state = controller->state();
    int count = 0;
    // The phases are counted when they are loaded without error. While they load, or after a
    // failure, the row shows 0 and not an older count.
    if (phases && phases->state().hasValue() && !phases->state().isLoading() && !phases->state().hasError())
        count = int(phases->state().value()->content.size());
    m_rows.at(0)->setValue(projectDurationText(state));
    m_rows.at(1)->setValue(QString::number(count));
    m_rows.at(2)->setValue(QStringLiteral("7"));
    m_rows.at(3)->setValue(dayText(state.plannedEndDate));
    // The clock is read at each refresh, so the remaining time does not move on by itself while
    // the page stays open unchanged.
    m_rows.at(4)->setValue(remainingText(state, m_clock.now()));
}

} // namespace zantiro
