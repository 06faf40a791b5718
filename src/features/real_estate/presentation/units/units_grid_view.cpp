/*
 * Turns a list of units into cards and hands them to a ResponsiveGrid that works out its columns
 * from the width. The selection and the busy unit are read once, while the cards are built, so a
 * change of either needs a new grid. Taps and action buttons go back to the caller's hooks with a
 * copy of the unit.
 */
#include "features/real_estate/presentation/units/units_grid_view.h"

#include "common/widgets/kit/color_bar.h"
#include "common/widgets/kit/tap_area.h"
#include "core/theme/app_theme.h"
#include "core/util/joined_fields.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"

#include <QBoxLayout>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace zantiro {

namespace {

QWidget* unitGridCard(const RealEstateUnitListItem& unit, bool chosen, std::optional<qint64> busyUnitId,
    const UnitsGridHooks& hooks)
{
    // The card keeps its own copies of the hook and the unit, so it does not depend on the list or
    // the hooks object after the build. The hook is called untested and must be set.
    auto* card = new TapArea([tapped = hooks.tapped, unit] { tapped(unit); });
    card->setObjectName(QStringLiteral("unit_card"));
    card->setProperty("unitId", unit.id);
    card->setMaximumWidth(260);
    card->setFixedHeight(246);
    setRole(card, chosen ? Role::selectedTile : Role::panel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(unitReference(unit), card);
    title->setObjectName(QStringLiteral("unit_card_title"));
    setRole(title, Role::strong);
    titleRow->addWidget(title, 1);
    auto* dot = new ColorBar(unitStatusColor(unit.status), 5, card);
    dot->setFixedSize(10, 10);
    titleRow->addWidget(dot);
    column->addLayout(titleRow);
    auto* project = new QLabel(shownField(unit.projectName), card);
    setRole(project, Role::muted);
    column->addWidget(project);
    column->addWidget(new QLabel(unit.typologyLabel(), card));
    if (unit.surfaceArea)
        column->addWidget(new QLabel(unitSurfaceText(unit.surfaceArea), card));
    auto* availability = new QLabel(card);
    availability->setObjectName(QStringLiteral("unit_card_availability"));
    // One line, its date never cut: a label too long for the card takes a slightly smaller type.
    const QString said = unit.disponibiliteLabel();
    // The widest card, 260, less its two 12 px margins and 4 to spare: 232.
    constexpr int room = 260 - 24 - 4;
    QFont bold = availability->font();
    bold.setBold(true);
    // QFontInfo gives pixels even where the font was set in points.
    const int natural = QFontInfo(bold).pixelSize();
    int pixels = natural;
    bold.setPixelSize(pixels);
    // From 13 px it tries 12, 11 and 10, then stops; what is still wider is elided below, and the
    // tooltip holds it whole.
    while (pixels > natural - 3 && QFontMetrics(bold).horizontalAdvance(said) > room)
        bold.setPixelSize(--pixels);
    availability->setFont(bold);
    setInk(availability, unitStatusColor(unit.status));
    availability->setText(QFontMetrics(bold).elidedText(said, Qt::ElideRight, room));
    availability->setToolTip(said);
    column->addWidget(availability);
    column->addStretch(1);
    // The TTC price wins, then salePrice; with neither, the card shows a dash.
    const std::optional<double> price = unit.salePriceTtc ? unit.salePriceTtc : unit.salePrice;
    auto* priceLabel = new QLabel(price ? realEstateUnitMoney(*price) : QStringLiteral("-"), card);
    priceLabel->setObjectName(QStringLiteral("unit_card_price"));
    column->addWidget(priceLabel);
    for (const UnitAction& action : unitCardActions(unit)) {
        auto* button = new QPushButton(action.label, card);
        button->setObjectName(QStringLiteral("unit_card_") + action.key);
        button->setProperty("variant", QStringLiteral("outlined"));
        button->setProperty("actionUnit", unit.id);
        // With no busy id the comparison holds for each unit, so the buttons stay enabled.
        button->setEnabled(busyUnitId != unit.id);
        QObject::connect(button, &QPushButton::clicked, card,
            [run = hooks.action, key = action.key, unit] { run(key, unit); });
        column->addWidget(button);
    }
    return card;
}

} // namespace

QWidget* buildUnitsGrid(const QList<RealEstateUnitListItem>& units, std::optional<qint64> selectedId,
    std::optional<qint64> busyUnitId, const UnitsGridHooks& hooks)
{
    QList<QWidget*> cards;
    for (const RealEstateUnitListItem& unit : units)
        cards.append(unitGridCard(unit, selectedId == unit.id, busyUnitId, hooks));
    // A row of n cards with 12 px gaps needs 272n - 12, hence the added 12: a width of 804 gives
    // 816 / 272 = 3 columns, 803 gives 2. Below 260 the floor of 1 still leaves a column.
    auto* grid = new ResponsiveGrid(cards, [](int w) { return std::max(1, (w + 12) / (260 + 12)); });
    grid->setObjectName(QStringLiteral("units_grid"));
    return grid;
}

} // namespace zantiro
