/*
 * Builds the side panel for one selected unit, entirely in its constructor: photo, status chip,
 * reference and subtitle, then label and value rows, then buttons. The wording comes from the
 * shared unit helpers, so the panel mostly decides order, layout and which optional parts appear.
 * Clicks do no work here; they go out through the stored hooks with a copy of the unit. Nothing is
 * refreshed later, so a changed unit or busy state needs a new panel.
 */
#include "features/real_estate/presentation/units/unit_detail_panel.h"

#include "common/widgets/kit/kit_style.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_view_parts.h"
#include "features/real_estate/presentation/units/units_widgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace zantiro {

// The unit is read through a reference during construction, while the hooks are moved into the
// panel because the buttons call them later. The hooks behind the buttons must be set, since
// calling an empty std::function throws.
UnitDetailPanel::UnitDetailPanel(const RealEstateUnitListItem& unit, std::shared_ptr<UnitPhotoCache> photos,
    int fixedWidth, std::optional<qint64> busyUnitId, Hooks hooks, QWidget* parent)
    : QFrame(parent)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("unit_detail_panel"));
    setRole(this, Role::panel);
    // A width of 0 or less sets no limit, and the surrounding layout then sizes the panel.
    if (fixedWidth > 0)
        setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(this);
    constexpr int kMargin = 16;
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(8);
    auto* heading = new QLabel(QStringLiteral("Détails de l'unité"), this);
    setRole(heading, Role::sectionTitle);
    column->addWidget(heading);
    column->addWidget(new UnitPhotoView(std::move(photos), unit.photoUrl.value_or(QString()), this));
    auto* chipRow = new QHBoxLayout;
    chipRow->addWidget(unitStatusChip(unit.status, this));
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    auto* reference = new QLabel(unitReference(unit), this);
    reference->setObjectName(QStringLiteral("unit_detail_reference"));
    setRole(reference, Role::pageTitle);
    column->addWidget(reference);
    // The floor is added only when known: floor 3 appends " - 3e étage" and floor 0 appends " -
    // RDC", while a missing floor leaves the typology alone.
    QString subtitleText = unit.typologyLabel();
    if (unit.floor)
        subtitleText += QStringLiteral(" - ") + unitFloorWording(*unit.floor);
    auto* subtitle = new QLabel(subtitleText, this);
    subtitle->setObjectName(QStringLiteral("unit_detail_subtitle"));
    setRole(subtitle, Role::muted);
    column->addWidget(subtitle);
    column->addWidget(kit::divider(this));

    QList<QPair<QString, QString>> lines {
        { QStringLiteral("Disponibilité"), unit.disponibiliteLabel() },
        { QStringLiteral("Projet"), shownField(unit.projectName) },
        { QStringLiteral("Bloc"), unitTextOr(unit.block) },
        { QStringLiteral("Étage"), unitFloorDigits(unit.floor) },
        { QStringLiteral("Type"), unit.typologyLabel() },
        { QStringLiteral("Surface habitable"), unitSurfaceText(unit.surfaceArea) },
        { QStringLiteral("Surface totale"), unitSurfaceText(unit.totalSurfaceArea) },
        { QStringLiteral("Orientation"), unitTextOr(unit.orientation) },
        { QStringLiteral("Prix unitaire"), unitPriceLabel(unit) },
        { QStringLiteral("Prix HT"), unitMoneyOr(unit.salePrice) },
        { QStringLiteral("Prix total TTC"),
            unitMoneyOr(unit.salePriceTtc, QStringLiteral("- (TVA projet non renseignée)")) },
    };
    // Client and contract rows exist only when there is text to show, so a unit without an
    // occupant has no blank rows at the end.
    if (unit.occupantLabel && !unit.occupantLabel->isEmpty())
        lines.append({ QStringLiteral("Client"), *unit.occupantLabel });
    if (unit.occupantReference && !unit.occupantReference->isEmpty())
        lines.append({ QStringLiteral("Contrat"), *unit.occupantReference });
    for (const auto& [label, value] : lines) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("unit_detail_row"));
        // The row also carries its label and value as dynamic properties, so both can be read from
        // the row widget without searching its child labels.
        row->setProperty("rowLabel", label);
        row->setProperty("rowValue", value);
        auto* name = new QLabel(label, row);
        setRole(name, Role::muted);
        auto* shown = new QLabel(value, row);
        setRole(shown, Role::emphasis);
        // At the row's end in either direction: Qt would align a French value by its own
        // letters, against its label in a right-to-left panel.
        keepAlignedToLayout(shown, Qt::AlignRight | Qt::AlignVCenter);
        shown->setWordWrap(true);
        // A value too long to stand beside its name goes under it, whole: a figure does not break,
        // and cut it would lose its sign.
        constexpr int kGap = 8;
        // Polishing applies the style's font before measuring. Without it the metrics could come
        // from the default font and the choice below would be made on the wrong widths.
        name->ensurePolished();
        shown->ensurePolished();
        // With a fixed width of 320, 288 pixels remain between the margins: a 90 pixel name, the
        // gap of 8 and a 180 pixel value make 278 and stay side by side, while a 200 pixel value
        // makes 298 and goes under. Without a fixed width there is nothing to measure against, so
        // the row stays horizontal.
        const bool beside = fixedWidth <= 0
            || name->fontMetrics().horizontalAdvance(label) + kGap
                    + shown->fontMetrics().horizontalAdvance(value)
                <= fixedWidth - 2 * kMargin;
        // The cast gives both branches one pointer type, as the two layout classes convert to
        // QBoxLayout but not to each other.
        QBoxLayout* layout = beside ? static_cast<QBoxLayout*>(new QHBoxLayout(row)) : new QVBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(beside ? kGap : 2);
        layout->addWidget(name);
        layout->addWidget(shown, 1);
        column->addWidget(row);
    }
    column->addSpacing(12);
    if (unit.canEdit()) {
        auto* edit = new QPushButton(QStringLiteral("Modifier"), this);
        edit->setObjectName(QStringLiteral("unit_detail_edit"));
        edit->setProperty("variant", QStringLiteral("filled"));
        // The unit is captured by value because the constructor's reference may be gone by the
        // time of the click.
        connect(edit, &QPushButton::clicked, this, [this, unit] { m_hooks.edit(unit); });
        column->addWidget(edit);
    }
    // Through the page's dispatcher like the menu and the cards: one operation at a time.
    const auto actionButton = [&](const UnitAction& action, const QString& variant) {
        auto* button = new QPushButton(action.label, this);
        button->setObjectName(QStringLiteral("unit_detail_") + action.key);
        button->setProperty("variant", variant);
        button->setProperty("actionUnit", unit.id);
        // An empty busyUnitId never equals an id, so the buttons are enabled when nothing runs.
        // They are disabled only when the busy unit is this one; work on another unit does not
        // grey them.
        button->setEnabled(busyUnitId != unit.id);
        connect(button, &QPushButton::clicked, this,
            [this, key = action.key, unit] { m_hooks.action(key, unit); });
        return button;
    };
    // The delete entry is held back while the others are added in menu order, then placed after
    // the plan button. It stays empty when the unit may not be deleted.
    std::optional<UnitAction> removal;
    for (const UnitAction& action : unitMenuActions(unit)) {
        if (action.key == u"delete")
            removal = action;
        else
            column->addWidget(actionButton(action, QStringLiteral("outlined")));
    }
    auto* plan = new QPushButton(MaterialIcons::icon(QStringLiteral("domain"), AppTheme::colors().primary),
        QStringLiteral("Voir sur le plan"), this);
    plan->setObjectName(QStringLiteral("unit_detail_plan"));
    plan->setProperty("variant", QStringLiteral("text"));
    connect(plan, &QPushButton::clicked, this, [this, unit] { m_hooks.plan(unit); });
    // The leading alignment keeps this text button at its own width instead of stretching it
    // across the column.
    column->addWidget(plan, 0, Qt::AlignLeading);
    if (removal) {
        QPushButton* remove = actionButton(*removal, QStringLiteral("text"));
        remove->setIcon(
            MaterialIcons::icon(QStringLiteral("delete_outline"), AppTheme::toneColor(Tone::danger)));
        setTone(remove, Tone::danger);
        column->addWidget(remove, 0, Qt::AlignLeading);
    }
}

} // namespace zantiro
