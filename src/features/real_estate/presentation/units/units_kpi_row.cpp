/*
 * Counts the given units once and shows the result as eight tiles in a ResponsiveGrid. The figures
 * and the active mark are fixed at build time, so new rows or another filter need a new row of
 * tiles. A tap does not filter here: it passes a status to the caller's filterOn, or no status at
 * all to lift the filter.
 */
#include "features/real_estate/presentation/units/units_kpi_row.h"

#include "core/theme/app_theme.h"

#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/units/units_browse_logic.h"
#include "features/real_estate/presentation/units/units_widgets.h"
#include "features/real_estate/presentation/widgets/responsive_rows.h"

namespace zantiro {

namespace {

const QString kUnitsTotalTooltip
    = QStringLiteral("Toutes les unités du périmètre filtré actuel, y compris les unités annulées.");

} // namespace

QWidget* buildUnitsKpiRow(const QList<RealEstateUnitListItem>& units,
    const std::optional<QString>& activeStatus, std::function<void(std::optional<QString>)> filterOn)
{
    const UnitKpis k = unitKpis(units);
    // Each handler owns a copy of filterOn and its status, because the tiles are tapped long after
    // this function has returned.
    const auto tapFor
        = [filterOn](std::optional<QString> status) { return [filterOn, status] { filterOn(status); }; };
    // One code drives the colour, the filter and the active mark, so the three cannot disagree.
    // The captures are by reference, so this helper must not outlive the function; the handler it
    // puts in the tile holds copies.
    const auto statusTile
        = [&](const char* code, const QString& label, int count, const QString& tooltip, const char* icon) {
              const QString status = QString::fromLatin1(code);
              return new UnitKpiTile({ .label = label,
                  .value = QString::number(count),
                  .caption = k.share(count),
                  .tooltip = tooltip,
                  .icon = QString::fromLatin1(icon),
                  .color = unitStatusColor(status),
                  .onTap = tapFor(status),
                  .active = activeStatus == status });
          };
    // An empty activeStatus equals no status code, so the total is then the one active tile; a
    // status outside the five below marks none. The last two tiles set no onTap, as neither figure
    // stands for a single status.
    QList<QWidget*> tiles {
        new UnitKpiTile({ .label = QStringLiteral("Total unités"),
            .value = QString::number(k.total),
            .caption = QStringLiteral("100%"),
            .tooltip = kUnitsTotalTooltip,
            .icon = QStringLiteral("home_work"),
            .color = AppTheme::colors().statusBlue,
            .onTap = tapFor(std::nullopt),
            .active = !activeStatus }),
        statusTile("AVAILABLE", QStringLiteral("Disponibles"), k.available,
            QStringLiteral("Unités au statut Disponible : prêtes à être réservées ou vendues."),
            "check_circle_outline"),
        statusTile("RESERVED", QStringLiteral("Réservées"), k.reserved,
            QStringLiteral(
                "Unités actuellement réservées par un prospect ou un client, contrat pas encore signé."),
            "timelapse"),
        statusTile("SOLD", QStringLiteral("Vendues"), k.sold,
            QStringLiteral("Unités vendues (contrat signé), pas encore livrées. Distinct de Livrées."),
            "sell"),
        statusTile("DELIVERED", QStringLiteral("Livrées"), k.delivered,
            QStringLiteral("Unités vendues et déjà remises au client (statut final)."), "handshake"),
        statusTile("CANCELED", QStringLiteral("Non disponibles"), k.canceled,
            QStringLiteral("Unités annulées, non commercialisables actuellement."), "lock"),
        new UnitKpiTile({ .label = QStringLiteral("Taux de vente"),
            .value = k.salesRate(),
            .tooltip
            = QStringLiteral("(Vendues + Livrées) ÷ (Total − Non disponibles) × 100. N'est pas cliquable : "
                             "ne correspond à aucun filtre statut unique."),
            .icon = QStringLiteral("trending_up"),
            .color = unitStatusColor(QStringLiteral("AVAILABLE")) }),
        new UnitKpiTile({ .label = QStringLiteral("Valeur du portefeuille HT"),
            .value = realEstateUnitMoney(k.portfolio),
            .caption = QStringLiteral("HT, portefeuille visible"),
            .tooltip
            = QStringLiteral("Somme du prix HT de toutes les unités du périmètre filtré actuel — pas "
                             "uniquement les unités "
                             "vendues. Toujours HT, y compris en vue multi-projets où certains projets ont "
                             "une TVA renseignée "
                             "et d'autres non (un mélange HT/TTC dans un même total n'aurait pas de sens)."),
            .icon = QStringLiteral("account_balance_wallet"),
            .color = AppTheme::colors().figureViolet }),
    };
    // Tested from the widest down: the eight tiles make one row from 1300, two rows of four from
    // 1100, and at 900 three columns filled 3, 3 and 2.
    auto* grid = new ResponsiveGrid(tiles, [](int w) {
        return w >= 1300 ? 8 : w >= 1100 ? 4 : w >= 760 ? 3 : w >= 420 ? 2 : 1;
    });
    grid->setObjectName(QStringLiteral("units_kpis"));
    return grid;
}

} // namespace zantiro
