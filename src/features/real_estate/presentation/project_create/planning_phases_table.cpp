/*
 * Builds the widget that lists the site phases, either a table with one row per phase or a framed
 * sentence when the list is empty. Each row takes its texts from the phase and from
 * phaseDurationText, then gets two cell widgets, a status chip and a pair of buttons. The buttons
 * keep their own copy of the phase and pass it to the callbacks, so the table holds no link to the
 * list. It is a snapshot: ProjectPlanningStep builds a new one when it rebuilds its content.
 */
#include "features/real_estate/presentation/project_create/planning_phases_table.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/status_badge.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/project_create/planning_figures.h"
#include "features/real_estate/presentation/project_create/planning_views.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

namespace zantiro::project_create {

QWidget* planningPhasesTable(const QList<RealEstateProjectPhase>& list,
    std::function<void(const RealEstateProjectPhase&)> edit,
    std::function<void(const RealEstateProjectPhase&)> remove)
{
    if (list.isEmpty()) {
        // Neither this box nor the table below gets a parent here, so the caller owns the result
        // until a layout adopts it.
        auto* box = planningFrame(QStringLiteral("planningNoPhase"), Tone::neutral, nullptr);
        auto* column = new QVBoxLayout(box);
        auto* text = new QLabel(
            QStringLiteral("Aucune phase définie — ajoutez la première phase du chantier ci-dessus."), box);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        return box;
    }
    auto* table = new QTableWidget(int(list.size()), 8);
    table->setObjectName(QStringLiteral("planningPhases"));
    table->setHorizontalHeaderLabels({ QStringLiteral("Phase"), QStringLiteral("Responsable"),
        QStringLiteral("Début"), QStringLiteral("Fin"), QStringLiteral("Durée"), QStringLiteral("Statut"),
        QStringLiteral("Commentaires"), QStringLiteral("Actions") });
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QList<int> widths { 170, 120, 90, 90, 70, 100, 160, 90 };
    for (int c = 0; c < widths.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    table->horizontalHeader()->setStretchLastSection(true);
    for (int r = 0; r < list.size(); ++r) {
        const RealEstateProjectPhase& phase = list.at(r);
        // Texts double as tooltips, so one cut by a narrow column can still be read. setItem hands
        // the item to the table.
        const auto cell = [&](int c, const QString& text) {
            auto* item = new QTableWidgetItem(text);
            item->setToolTip(text);
            table->setItem(r, c, item);
        };
        cell(0, phase.label);
        cell(1, phase.responsible && !phase.responsible->isEmpty() ? *phase.responsible : kNone);
        cell(2, phase.startDate ? dayText(phase.startDate) : kNone);
        cell(3, phase.endDate ? dayText(phase.endDate) : kNone);
        cell(4, phaseDurationText(phase));
        // Lateness is tested first, so a phase flagged late is red whatever its status; a status
        // other than the two named here gives grey.
        const QColor chip = phase.late       ? kWizardRed
            : phase.status == u"DONE"        ? kWizardGreen
            : phase.status == u"IN_PROGRESS" ? kAccent
                                             : kWizardLightGrey;
        auto* badgeHolder = new QWidget(table);
        auto* badgeBox = new QHBoxLayout(badgeHolder);
        badgeBox->setContentsMargins(4, 2, 4, 2);
        auto* badge = new StatusBadge(phase.displayStatusLabel(), chip, badgeHolder);
        badge->setObjectName(QStringLiteral("planningPhaseStatus"));
        badgeBox->addWidget(badge);
        badgeBox->addStretch(1);
        table->setCellWidget(r, 5, badgeHolder);
        const QString comments = phase.comments && !phase.comments->isEmpty() ? *phase.comments : kNone;
        // simplified() folds line breaks and runs of spaces into single spaces, so the comment
        // stays on one line, cut at 150 px to fit the 160 px column.
        cell(6, QFontMetrics(table->font()).elidedText(comments.simplified(), Qt::ElideRight, 150));
        // Replaces the shortened tooltip that `cell` has just set, so this must come after it.
        table->item(r, 6)->setToolTip(comments);
        auto* actions = new QWidget(table);
        auto* actionsBox = new QHBoxLayout(actions);
        actionsBox->setContentsMargins(2, 0, 2, 0);
        auto* editButton = new QToolButton(actions);
        editButton->setObjectName(QStringLiteral("planningPhaseEdit"));
        // The row number tells apart buttons that share an object name; the planning step's
        // render() uses it to give the focus back after a rebuild.
        editButton->setProperty("planningKey", r);
        editButton->setToolTip(QStringLiteral("Modifier"));
        editButton->setAccessibleName(QStringLiteral("Modifier"));
        editButton->setIcon(kit::icon(QStringLiteral("edit"), kAccent));
        editButton->setAutoRaise(true);
        // The phase is captured by value, since `phase` refers into a list that may be gone by the
        // time of the click.
        QObject::connect(editButton, &QToolButton::clicked, editButton, [edit, phase] { edit(phase); });
        auto* removeButton = new QToolButton(actions);
        removeButton->setObjectName(QStringLiteral("planningPhaseDelete"));
        removeButton->setProperty("planningKey", r);
        removeButton->setToolTip(QStringLiteral("Supprimer"));
        removeButton->setAccessibleName(QStringLiteral("Supprimer"));
        removeButton->setIcon(kit::icon(QStringLiteral("delete"), kWizardRed));
        removeButton->setAutoRaise(true);
        QObject::connect(
            removeButton, &QToolButton::clicked, removeButton, [remove, phase] { remove(phase); });
        actionsBox->addWidget(editButton);
        actionsBox->addWidget(removeButton);
        actionsBox->addStretch(1);
        table->setCellWidget(r, 7, actions);
    }
    // Row heights depend on the cells, so this comes after they are filled and before the sum
    // below.
    table->resizeRowsToContents();
    int height = table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < table->rowCount(); ++r)
        height += table->rowHeight(r);
    // Vertical scrolling is off, so the height has to hold the header, the rows and room for a
    // horizontal scroll bar, shown or not.
    table->setFixedHeight(height + table->horizontalScrollBar()->sizeHint().height());
    return table;
}

} // namespace zantiro::project_create
