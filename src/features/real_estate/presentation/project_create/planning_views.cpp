/*
 * Turns the project state into the widgets of the planning step: date cards, timeline, milestone
 * cards and alert cards. The date cards and the timeline both walk dateItems(), so a date added
 * there gets a card, and a node too if it names one. Milestones and alerts are computed by
 * milestones() and planningAlerts() and only drawn here. The section builders keep nothing between
 * calls and return a fresh widget without a parent, which the caller must place. Properties such
 * as "label", "status" and "set" repeat on a widget what it displays.
 */
#include "features/real_estate/presentation/project_create/planning_views.h"

#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/kit/tap_area.h"
#include "features/real_estate/presentation/project_create/planning_alerts.h"
#include "features/real_estate/presentation/project_create/planning_figures.h"
#include "features/real_estate/presentation/project_create/project_create_colors.h"
#include "features/real_estate/presentation/project_create/project_create_layout.h"
#include "features/real_estate/presentation/project_create/project_create_texts.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"
#include "features/real_estate/state/project_create_controller.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace zantiro::project_create {

namespace {

// One key date as the views need it. `field` is a pointer to a member of ProjectCreateState, so
// the table holds no date itself; the value is read with `state.*item.field`.
struct DateItem {
    const char16_t* label;
    const char* icon;
    PlanningDateField field;
    const char16_t* node; // none: not on the timeline
};

// The list order is the order of the cards and of the nodes, and a card's position is its
// "planningKey", so moving a line moves all three. Built once, on the first call.
const QList<DateItem>& dateItems()
{
    static const QList<DateItem> items {
        { u"Acquisition terrain", "map", &ProjectCreateState::landAcquisitionDate, u"Terrain" },
        { u"Permis de construire", "gavel", &ProjectCreateState::buildingPermitDate, u"Permis" },
        { u"Début chantier", "construction", &ProjectCreateState::startDate, u"Début chantier" },
        { u"Fin gros œuvre", "domain", &ProjectCreateState::structuralWorkEndDate, u"Gros œuvre" },
        { u"Début second œuvre", "architecture", &ProjectCreateState::secondWorkStartDate, nullptr },
        { u"Fin second œuvre", "apartment", &ProjectCreateState::secondWorkEndDate, u"Second œuvre" },
        { u"Début finitions", "diamond", &ProjectCreateState::finishingStartDate, u"Finitions" },
        { u"Livraison prévisionnelle", "local_shipping", &ProjectCreateState::plannedEndDate, u"Livraison" },
        { u"Remise des clés", "lock_open", &ProjectCreateState::keyHandoverDate, u"Remise clés" },
    };
    return items;
}

// Compares the displayed French words, so these literals must stay equal to the labels that
// milestones() passes on from a phase or sets itself; any other word, "À faire" included, falls to
// grey. statusIcon below depends on the same words.
QColor milestoneStatusColor(const QString& status)
{
    if (status == u"Terminé")
        return kWizardGreen;
    if (status == u"En cours")
        return kAccent;
    if (status == u"En retard")
        return kWizardRed;
    return kWizardLightGrey;
}

QString statusIcon(const QString& status)
{
    if (status == u"Terminé")
        return QStringLiteral("check_circle");
    if (status == u"En cours")
        return QStringLiteral("timelapse");
    if (status == u"En retard")
        return QStringLiteral("error_outline");
    return QStringLiteral("radio_button_unchecked");
}

} // namespace

QWidget* planningFrame(const QString& name, Tone tone, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // A neutral frame is a plain panel; any other tone makes it a notice.
    setRole(frame, tone == Tone::neutral ? Role::panel : Role::notice);
    setTone(frame, tone);
    return frame;
}

QLabel* planningBold(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QWidget* planningDateGrid(
    const ProjectCreateState& state, std::function<void(std::optional<QDateTime>, PlanningDateField)> pick)
{
    QList<QWidget*> cards;
    int index = 0;
    for (const DateItem& item : dateItems()) {
        const std::optional<QDateTime> current = state.*item.field;
        const PlanningDateField field = item.field;
        // The card keeps the date as it was when built and hands it to `pick` as the starting day.
        // After a change the step rebuilds the grid, so a new card carries the new date.
        auto* card = new TapArea([pick, current, field] { pick(current, field); });
        card->setObjectName(QStringLiteral("planningDateCard"));
        // Lets Tab and clicks focus the card; the step's focus restoring finds it again by its
        // object name and the key set below.
        card->setFocusPolicy(Qt::StrongFocus);
        card->setProperty("planningKey", index++);
        card->setProperty("label", QString::fromUtf16(item.label));
        card->setCursor(Qt::PointingHandCursor);
        setRole(card, Role::panel);
        auto* row = new QHBoxLayout(card);
        row->setContentsMargins(12, 10, 12, 10);
        auto* icon = new QLabel(card);
        icon->setPixmap(kit::icon(QString::fromLatin1(item.icon), kAccent).pixmap(20, 20));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* words = new QVBoxLayout;
        words->addWidget(new QLabel(QString::fromUtf16(item.label), card));
        auto* date = new QLabel(current ? dayText(current) : QStringLiteral("Non définie"), card);
        date->setObjectName(QStringLiteral("planningDateValue"));
        if (!current)
            setInk(date, kWizardLightGrey);
        else {
            QFont font = date->font();
            font.setBold(true);
            date->setFont(font);
        }
        words->addWidget(date);
        row->addLayout(words, 1);
        cards.append(card);
    }
    return new ColumnsGrid(cards, 4, nullptr);
}

QWidget* planningTimeline(const ProjectCreateState& state)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("planningTimeline"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The row fills the viewport when there is room and scrolls sideways when it needs more width.
    scroll->setWidgetResizable(true);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(4);
    bool first = true;
    bool leftSet = false;
    for (const DateItem& item : dateItems()) {
        if (!item.node)
            continue;
        const std::optional<QDateTime> date = state.*item.field;
        if (!first) {
            // A connector takes its colour from the date on its left, whatever the one on its
            // right: with the land date set and the permit unset, the first connector is kAccent
            // and the second has the divider colour.
            auto* connector = new ColorBar(leftSet ? kAccent : AppTheme::colors().divider, 0, row);
            connector->setObjectName(QStringLiteral("planningConnector"));
            connector->setProperty("set", leftSet);
            connector->setFixedSize(28, 3);
            line->addWidget(connector, 0, Qt::AlignTop);
            line->itemAt(line->count() - 1)->widget()->setContentsMargins(0, 18, 0, 0);
        }
        first = false;
        // Updated only after the connector is drawn, as that needs the value of the node before. A
        // date without a node is skipped above and does not touch it, so "Début second œuvre" has
        // no effect on the colours.
        leftSet = date.has_value();
        auto* node = new QWidget(row);
        node->setObjectName(QStringLiteral("planningNode"));
        node->setProperty("set", leftSet);
        auto* column = new QVBoxLayout(node);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // A disc in the wizard's blue once its date is set, grey before.
        auto* badge = new real_estate_ui::FilledChip(
            QString(), leftSet ? kAccent : AppTheme::colors().chipHover, node);
        badge->setFixedSize(40, 40);
        badge->setContentsMargins(0, 0, 0, 0);
        // Half of the 40 px side, which makes the square chip a disc.
        badge->setRadius(20);
        badge->setPixmap(kit::icon(
            QString::fromLatin1(item.icon), leftSet ? AppTheme::colors().onPrimary : kWizardLightGrey)
                             .pixmap(20, 20));
        column->addWidget(badge, 0, Qt::AlignHCenter);
        auto* label = new QLabel(QString::fromUtf16(item.node), node);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFixedWidth(84);
        column->addWidget(label, 0, Qt::AlignHCenter);
        auto* when = new QLabel(date ? dayText(date) : kNone, node);
        when->setObjectName(QStringLiteral("planningNodeDate"));
        when->setAlignment(Qt::AlignCenter);
        column->addWidget(when, 0, Qt::AlignHCenter);
        line->addWidget(node);
    }
    // Keeps the nodes packed to the left when the row is wider than they are.
    line->addStretch(1);
    scroll->setWidget(row);
    // Measured once the row is filled: with the vertical scroll bar off, the height has to come
    // from the content.
    scroll->setFixedHeight(row->sizeHint().height() + 16);
    return scroll;
}

QWidget* planningMilestones(
    const ProjectCreateState& state, const QList<RealEstateProjectPhase>& list, const QDateTime& now)
{
    QList<QWidget*> cards;
    // milestones() returns one entry per rule even with no phase and no date, so the grid is never
    // empty; `list` and `now` only change the statuses.
    for (const Milestone& milestone : milestones(list, state, now)) {
        auto* card = planningFrame(QStringLiteral("planningMilestone"), Tone::neutral, nullptr);
        card->setProperty("label", milestone.label);
        card->setProperty("status", milestone.status);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 10, 12, 10);
        column->addWidget(planningBold(milestone.label, card));
        auto* statusRow = new QHBoxLayout;
        const QColor colour = milestoneStatusColor(milestone.status);
        auto* icon = new QLabel(card);
        icon->setPixmap(kit::icon(statusIcon(milestone.status), colour).pixmap(16, 16));
        statusRow->addWidget(icon);
        auto* text = new QLabel(milestone.status, card);
        setInk(text, colour);
        statusRow->addWidget(text, 1);
        column->addLayout(statusRow);
        cards.append(card);
    }
    return new ColumnsGrid(cards, 4, nullptr);
}

QWidget* planningAlertCards(const ProjectCreateState& state)
{
    QList<QWidget*> cards;
    // Shared by the success, danger and info cards, which get the same object name and differ in
    // tone and text.
    const auto alertCard = [](const QString& name, Tone tone, const QString& title, const QString& text) {
        QWidget* card = planningFrame(name, tone, nullptr);
        card->setProperty("title", title);
        card->setProperty("text", text);
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(12, 10, 12, 10);
        QLabel* heading = planningBold(title, card);
        setTone(heading, tone);
        column->addWidget(heading);
        auto* words = new QLabel(text, card);
        words->setWordWrap(true);
        column->addWidget(words);
        return card;
    };
    const QStringList alerts = planningAlerts(state);
    // A pair with an unset date raises no alert, so a project without any date gets this card too.
    if (alerts.isEmpty())
        cards.append(alertCard(QStringLiteral("planningAlert"), Tone::success,
            QStringLiteral("Planning cohérent"), QStringLiteral("Aucune incohérence majeure détectée.")));
    for (const QString& alert : alerts)
        cards.append(alertCard(
            QStringLiteral("planningAlert"), Tone::danger, QStringLiteral("Incohérence détectée"), alert));
    // Comes after the alerts or the success card, never in place of them. From 1 to 30 January the
    // text starts with "29 jours", as the last day is not counted.
    if (state.startDate && state.plannedEndDate)
        cards.append(
            alertCard(QStringLiteral("planningAlert"), Tone::info, QStringLiteral("Durée totale du projet"),
                QString::number(wholeDays(*state.startDate, *state.plannedEndDate))
                    + QStringLiteral(" jours (du ") + dayText(state.startDate) + QStringLiteral(" au ")
                    + dayText(state.plannedEndDate) + QStringLiteral(")")));
    return new ColumnsGrid(cards, 3, nullptr);
}

} // namespace zantiro::project_create
