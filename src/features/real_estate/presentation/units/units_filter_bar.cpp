/*
 * Lays out one row of filters that wraps, each control preset from the parameters and wired to one
 * hook. The drop-downs share one convention: an entry's data is the value to filter on, and an
 * entry without data means no filter, which reaches the hook as an empty optional. The bar keeps
 * no state of its own. Its hooks are called without a test, so the caller has to set all of them.
 */
#include "features/real_estate/presentation/units/units_filter_bar.h"

#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/kit/count_dot.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_view_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace zantiro {

QWidget* buildUnitsFilterBar(const UnitsFilterBarParams& params, const UnitsFilterBarHooks& hooks)
{
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("units_filters"));
    setRole(card, Role::panel);
    auto* flow = new FlowLayout(card, 12);
    flow->setContentsMargins(12, 10, 12, 10);

    // Changing a widget's parent hides it, hence the show() that follows. The card now owns the
    // field: whoever lent it must move it elsewhere before the card is deleted, or it is deleted
    // too. The same goes for the refresh button below.
    params.search->setParent(card);
    params.search->show();
    flow->addWidget(unitsLabelledControl(QStringLiteral("Recherche"), params.search, card));

    QComboBox* project = unitsChoiceBox("units_project", QStringLiteral("Tous les projets"), params.projects,
        params.projectId ? QVariant(*params.projectId) : QVariant(), card);
    // The activated signal comes from a user's choice and not from setting the index in code, so
    // presetting a value does not call the hook. The hook is copied into the lambda because the
    // reference to hooks may not outlive this function.
    QObject::connect(project, &QComboBox::activated, card, [run = hooks.project, project](int index) {
        const QVariant id = project->itemData(index);
        run(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    flow->addWidget(unitsLabelledControl(QStringLiteral("Projet"), project, card));

    QList<QPair<QString, QVariant>> blocks;
    QList<QPair<QString, QVariant>> floors;
    // Without a project both lists stay empty and the two boxes are disabled further down, since a
    // block or a floor means something only within one project.
    if (params.projectId) {
        for (const QString& block : unitBlockChoices(params.projectUnits))
            blocks.append({ block, block });
        for (const qint64 floor : unitFloorChoices(params.projectUnits))
            floors.append({ unitFloorLabel(floor), floor });
    }
    QComboBox* block = unitsChoiceBox("units_block", QStringLiteral("Tous"), blocks,
        params.block ? QVariant(*params.block) : QVariant(), card);
    block->setEnabled(params.projectId.has_value());
    QObject::connect(block, &QComboBox::activated, card, [run = hooks.block, block](int index) {
        const QVariant value = block->itemData(index);
        run(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(unitsLabelledControl(QStringLiteral("Bloc"), block, card));
    QComboBox* floor = unitsChoiceBox("units_floor", QStringLiteral("Tous"), floors,
        params.floor ? QVariant(*params.floor) : QVariant(), card);
    floor->setEnabled(params.projectId.has_value());
    QObject::connect(floor, &QComboBox::activated, card, [run = hooks.floor, floor](int index) {
        const QVariant value = floor->itemData(index);
        // Validity is tested, not the number, because 0 is a real floor: "RDC" carries 0 and gives
        // an optional holding 0, while "Tous" carries nothing and gives an empty one.
        run(value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt);
    });
    flow->addWidget(unitsLabelledControl(QStringLiteral("Étage"), floor, card));

    QList<QPair<QString, QVariant>> types;
    // The label is only shown; the code travels as the entry's data and is what the hook receives.
    for (const QString& code : kUnitTypes)
        types.append({ zantiro::unitTypeLabel(code), code });
    QComboBox* type = unitsChoiceBox("units_type", QStringLiteral("Tous"), types,
        params.unitType ? QVariant(*params.unitType) : QVariant(), card);
    QObject::connect(type, &QComboBox::activated, card, [run = hooks.unitType, type](int index) {
        const QVariant value = type->itemData(index);
        run(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(unitsLabelledControl(QStringLiteral("Type"), type, card));
    QList<QPair<QString, QVariant>> statuses;
    for (const QString& code : kUnitStatuses)
        statuses.append({ unitStatusText(code), code });
    QComboBox* status = unitsChoiceBox("units_status", QStringLiteral("Tous"), statuses,
        params.status ? QVariant(*params.status) : QVariant(), card);
    QObject::connect(status, &QComboBox::activated, card, [run = hooks.status, status](int index) {
        const QVariant value = status->itemData(index);
        run(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
    });
    flow->addWidget(unitsLabelledControl(QStringLiteral("Statut"), status, card));

    auto* advanced = new QPushButton(AppIcons::icon(AppIcon::filter), QStringLiteral("Filtres"), card);
    advanced->setObjectName(QStringLiteral("units_advanced_filters"));
    advanced->setProperty("variant", QStringLiteral("outlined"));
    // The lambda drops the checked flag that clicked sends, as the hook takes no argument.
    QObject::connect(advanced, &QPushButton::clicked, card, [run = hooks.advanced] { run(); });
    if (params.boundsCount > 0) {
        // The badge is a child of the button and in no layout, so it is sized and placed by hand.
        // The button has not been laid out yet, so its size hint stands in for its width: a hint
        // of 100 puts the badge at x = 86.
        auto* badge = new CountDot(advanced);
        badge->setText(QString::number(params.boundsCount));
        badge->setObjectName(QStringLiteral("units_filter_badge"));
        badge->resize(badge->sizeHint());
        badge->move(advanced->sizeHint().width() - 14, 0);
    }
    flow->addWidget(advanced);
    auto* reset = new QPushButton(AppIcons::icon(AppIcon::refresh), QStringLiteral("Réinitialiser"), card);
    reset->setObjectName(QStringLiteral("units_reset"));
    reset->setProperty("variant", QStringLiteral("text"));
    QObject::connect(reset, &QPushButton::clicked, card, [run = hooks.reset] { run(); });
    flow->addWidget(reset);
    params.refresh->setParent(card);
    params.refresh->show();
    flow->addWidget(params.refresh);
    // Runs once all the boxes are in the card. The search is recursive, so it also finds those
    // nested in their labelled controls.
    if (params.wheelGuard)
        for (QComboBox* combo : card->findChildren<QComboBox*>())
            combo->installEventFilter(params.wheelGuard);
    // The search and refresh outlive the rebuilds: put them back in the bar's reading order.
    const QList<QWidget*> order { params.search, project, block, floor, type, status, advanced, reset,
        params.refresh };
    // Each call links two neighbours, so nine widgets take eight calls, made from first to last to
    // form one chain. They must already share a window, which is why this comes after the layout
    // is filled.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    return card;
}

} // namespace zantiro
