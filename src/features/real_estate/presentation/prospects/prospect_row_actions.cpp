/*
 * Builds the widgets for acting on one prospect from its row: a main button, a history button and
 * a menu of further actions. prospectRowActions() lays them out and calls prospectPrimaryButton()
 * for active prospects, where the pipeline rules and the status decide what the button offers.
 * Nothing is changed here: a click or menu choice calls one of the caller's hooks. The handlers
 * hold copies of the hook and of the prospect as it was at build time, so a changed prospect needs
 * new widgets.
 */
#include "features/real_estate/presentation/prospects/prospect_row_actions.h"

#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/prospects/prospect_pipeline_rules.h"

#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

// Returns null when the status is not terminal and has no next one, so callers must test the
// result. A terminal status gets a plain button that opens the history; otherwise the button opens
// a menu with one entry per next status.
QWidget* prospectPrimaryButton(
    QWidget* parent, const RealEstateProspect& prospect, const ProspectActionHooks& hooks)
{
    const QString face = prospect_pipeline::primaryActionLabel(prospect.status);
    auto* button = new QPushButton(face, parent);
    button->setObjectName(QStringLiteral("prospect_primary"));
    button->setMinimumHeight(32);
    // Outlined and small enough for a table row.
    button->setProperty("variant", QStringLiteral("outlined"));
    setRole(button, Role::denseButton);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Its face is never cut: a narrow table scrolls sideways instead.
    button->setMinimumWidth(button->sizeHint().width());
    if (prospect_pipeline::isTerminal(prospect.status)) {
        QObject::connect(button, &QPushButton::clicked, button,
            [history = hooks.history, prospect] { history(prospect); });
        return button;
    }
    const RealEstateProspect probe = prospect;
    const QStringList moves = probe.nextStatuses();
    if (moves.isEmpty()) {
        // Already a child of `parent` but in no layout: left alive, it would stay there as a stray
        // button.
        delete button;
        return nullptr;
    }
    button->setToolTip(QStringLiteral("Le changement de statut se fait depuis ce menu."));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("prospect_moves_menu"));
    for (const QString& target : moves) {
        QAction* entry = menu->addAction(QStringLiteral("→ ") + prospectStatusLabel(target));
        entry->setData(target);
        QObject::connect(entry, &QAction::triggered, button,
            [move = hooks.move, prospect, target] { move(prospect, target); });
    }
    button->setMenu(menu);
    // With its menu's arrow.
    button->setMinimumWidth(button->sizeHint().width());
    return button;
}

QWidget* prospectRowActions(
    QWidget* parent, const RealEstateProspect& prospect, const ProspectActionHooks& hooks)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("prospect_row_actions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (prospect.active) {
        if (QWidget* primary = prospectPrimaryButton(box, prospect, hooks))
            row->addWidget(primary, 1);
    }
    // History stays available for an archived prospect, as does deletion below; moving, editing
    // and archiving are offered for active ones only.
    QToolButton* history
        = iconToolButton(kit::icon(QStringLiteral("history"), AppTheme::colors().textSecondary),
            QStringLiteral("Historique des statuts"), QStringLiteral("prospect_history"), box);
    // With `box` as context, the connection ends when the row's widgets are destroyed.
    QObject::connect(history, &QToolButton::clicked, box, [run = hooks.history, prospect] { run(prospect); });
    row->addWidget(history);
    QToolButton* more
        = iconToolButton(kit::icon(QStringLiteral("more_vert"), AppTheme::colors().textSecondary),
            QStringLiteral("Plus d'actions"), QStringLiteral("prospect_more"), box);
    more->setPopupMode(QToolButton::InstantPopup);
    setRole(more, Role::menuButton);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("prospect_more_menu"));
    if (prospect.active) {
        QAction* edit = menu->addAction(
            kit::icon(QStringLiteral("edit"), AppTheme::colors().textSecondary), QStringLiteral("Modifier"));
        QObject::connect(edit, &QAction::triggered, box, [run = hooks.edit, prospect] { run(prospect); });
        QAction* archive
            = menu->addAction(kit::icon(QStringLiteral("folder"), AppTheme::colors().textSecondary),
                QStringLiteral("Archiver"));
        QObject::connect(
            archive, &QAction::triggered, box, [run = hooks.archive, prospect] { run(prospect); });
    }
    QAction* remove
        = menu->addAction(kit::icon(QStringLiteral("delete_outline"), AppTheme::toneColor(Tone::danger)),
            QStringLiteral("Supprimer"));
    setTone(remove, Tone::danger);
    QObject::connect(remove, &QAction::triggered, box, [run = hooks.remove, prospect] { run(prospect); });
    more->setMenu(menu);
    row->addWidget(more);
    // An archived prospect has no main button to take the spare width, so the stretch takes it and
    // keeps the icons at the start of the row.
    if (!prospect.active)
        row->addStretch(1);
    return box;
}

} // namespace zantiro
