/*
 * Chooses the single message shown for a project's state. The rules are tried from top to bottom
 * and the first that holds returns, so their order is their priority and a later rule can count on
 * the earlier ones having failed. The tone chosen with the text is turned into a palette colour by
 * color().
 */
#include "features/real_estate/presentation/pages/project_overview_advice.h"

#include "common/money/money3.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"

namespace zantiro {

using namespace real_estate_ui;

QColor ProjectAdvice::color() const
{
    // Green leaves the switch and shares the final return, which also covers a value outside the
    // enum. With no default case, a compiler can warn when a new tone is not handled.
    switch (tone) {
    case Tone::blue:
        return kBlue;
    case Tone::red:
        return kRed;
    case Tone::grey:
        return kGrey;
    case Tone::amber:
        return kAmber;
    case Tone::green:
        break;
    }
    return kGreen;
}

ProjectAdvice projectAdvice(const RealEstateProjectOverview& o, const RealEstateProjectAlerts& alerts)
{
    using Tone = ProjectAdvice::Tone;
    if (o.totalUnits == 0)
        return { Tone::blue, QStringLiteral("insights"),
            QStringLiteral("Ce projet n'a pas encore d'unité. Ajoutez-en une pour commencer à le "
                           "commercialiser.") };
    // Zero or a negative overrun means within budget and falls through. An unset one falls through
    // too and is caught further down, after the margin and late-payment rules. With an overrun of
    // 500 and 3 late instalments, only the budget message appears.
    if (o.budgetOverrun && *o.budgetOverrun > 0)
        return { Tone::red, QStringLiteral("warning_amber"),
            QStringLiteral("Ce projet dépasse son budget prévisionnel de ") + moneyTnd(*o.budgetOverrun)
                + QStringLiteral(". Vérifiez les postes en dépassement dans l'onglet Budget.") };
    // A negative margin raises this only once something has been sold; with a sales total of 0 the
    // later rules decide.
    if (o.estimatedMargin < 0 && o.salesTotal > 0)
        return { Tone::red, QStringLiteral("warning_amber"),
            QStringLiteral("La marge estimée de ce projet est négative. Vérifiez les coûts réels et les "
                           "prix de vente.") };
    // One and several late instalments are separate rules because the French sentence changes in
    // number; a count of 0 matches neither.
    if (alerts.lateScheduleCount == 1)
        return { Tone::red, QStringLiteral("error_outline"),
            QStringLiteral("1 échéance de paiement est en retard (") + moneyTnd(alerts.lateScheduleAmount)
                + QStringLiteral("). Relancez le client concerné.") };
    if (alerts.lateScheduleCount >= 2)
        return { Tone::red, QStringLiteral("error_outline"),
            QString::number(alerts.lateScheduleCount)
                + QStringLiteral(" échéances de paiement sont en retard (")
                + moneyTnd(alerts.lateScheduleAmount)
                + QStringLiteral("). Relancez les clients concernés.") };
    if (!o.budgetOverrun)
        return { Tone::grey, QStringLiteral("info"),
            QStringLiteral("Aucun coût réel enregistré pour l'instant (postes de budget non renseignés, "
                           "aucune affectation de stock ni dépense de service). Le suivi de l'écart budget "
                           "s'activera dès qu'un montant réel sera saisi.") };
    // From here on the overrun is known to be set and not above zero.
    if (alerts.dueTomorrowCount == 1)
        return { Tone::amber, QStringLiteral("timelapse"), QStringLiteral("1 paiement est attendu demain.") };
    if (alerts.dueTomorrowCount >= 2)
        return { Tone::amber, QStringLiteral("timelapse"),
            QString::number(alerts.dueTomorrowCount) + QStringLiteral(" paiements sont attendus demain.") };
    return { Tone::green, QStringLiteral("check_circle_outline"),
        QStringLiteral("Projet en bonne santé : budget respecté, marge positive.") };
}

} // namespace zantiro
