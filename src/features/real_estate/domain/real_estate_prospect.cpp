/*
 * Supplies the texts and pipeline moves of a prospect, its requirement, its activities and its
 * status history. Codes become French labels through labelOf, and one status table serves both the
 * prospect and its history, so the two cannot differ. The requirement summary puts together a
 * project name, a unit type label and an amount written by prospectAmountText.
 */
#include "features/real_estate/domain/real_estate_prospect.h"

#include "core/util/joined_fields.h"
#include "features/real_estate/domain/real_estate_labels.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <cmath>

namespace zantiro {

QString prospectStatusLabel(const QString& code)
{
    return labelOf(code,
        {
            { "NEW", "Nouveau" },
            { "CONTACTED", "Contacté" },
            { "VISIT_SCHEDULED", "Visite programmée" },
            { "NEGOTIATION", "Négociation" },
            { "WON", "Gagné" },
            { "LOST", "Perdu" },
        });
}

QString RealEstateProspect::shownName() const { return shownField(fullName); }

QString RealEstateProspect::statusLabel() const { return prospectStatusLabel(status); }

// The pipeline advances one stage at a time, and each open stage can also end in LOST. The forward
// move comes first in the list.
QStringList RealEstateProspect::nextStatuses() const
{
    const QString lost = QStringLiteral("LOST");
    if (status == u"NEW")
        return { QStringLiteral("CONTACTED"), lost };
    if (status == u"CONTACTED")
        return { QStringLiteral("VISIT_SCHEDULED"), lost };
    if (status == u"VISIT_SCHEDULED")
        return { QStringLiteral("NEGOTIATION"), lost };
    if (status == u"NEGOTIATION")
        return { QStringLiteral("WON"), lost };
    return {};
}

QString RealEstateProspect::requirementSummaryLabel() const
{
    if (!requirementPreferredProjectName && !requirementPreferredUnitType && !requirementBudgetMax)
        return QStringLiteral("Besoin non renseigné");
    // Only the parts that are present are joined, so no separator is left dangling when one is
    // missing.
    QStringList pieces;
    if (requirementPreferredProjectName && !requirementPreferredProjectName->isEmpty())
        pieces.append(*requirementPreferredProjectName);
    if (requirementPreferredUnitType)
        pieces.append(unitTypeLabel(*requirementPreferredUnitType));
    if (requirementBudgetMax)
        pieces.append(
            QStringLiteral("≤ ") + prospectAmountText(*requirementBudgetMax) + QStringLiteral(" TND HT"));
    return pieces.join(QStringLiteral(" · "));
}

QString prospectAmountText(double amount)
{
    // std::round takes halves away from zero; amounts beyond 64 bits (never met) are held at the
    // edge rather than overflowing.
    constexpr double kEdge = 9.2e18;
    // NaN and infinities become 0, as they have no whole value to convert.
    const double rounded = std::isfinite(amount) ? std::round(amount) : 0;
    // The edge lies just under 2^63 (about 9.22e18), so both the conversion and the sign change on
    // the next line stay in range.
    const qint64 whole = static_cast<qint64>(qBound(-kEdge, rounded, kEdge));
    // Grouped without its sign, otherwise "-500" would come out as "- 500".
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Works from the right, so an inserted blank does not shift the positions still to visit:
    // "1234567" takes one at 4, then at 1, giving "1 234 567". Stopping at 0 keeps "500" free of a
    // leading blank.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(' '));
    // The sign is taken from the rounded value, so -0.4 shows as "0" and not "-0".
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

std::optional<QString> RealEstateProspectRequirement::financingModeLabel() const
{
    // No mode stays absent instead of becoming an empty text, so a caller can tell the two apart.
    if (!financingMode)
        return std::nullopt;
    return labelOf(*financingMode,
        {
            { "CASH", "Comptant" },
            { "BANK_LOAN", "Crédit bancaire" },
            { "LEASING", "Leasing immobilier" },
            { "MIXED", "Mixte" },
            { "UNDECIDED", "Non décidé" },
        });
}

QString RealEstateProspectActivity::typeLabel() const
{
    return labelOf(type,
        {
            { "CALL", "Appel" },
            { "EMAIL", "Email" },
            { "WHATSAPP", "WhatsApp" },
            { "VISIT", "Visite" },
            { "MEETING", "Rendez-vous" },
            { "NOTE", "Note" },
            { "FOLLOW_UP", "Relance" },
        });
}

QString RealEstateProspectActivity::statusLabel() const
{
    return labelOf(status,
        {
            { "PLANNED", "Planifiée" },
            { "COMPLETED", "Terminée" },
            { "CANCELED", "Annulée" },
        });
}

bool RealEstateProspectActivity::canComplete() const { return status == u"PLANNED"; }

QString RealEstateProspectStatusHistoryEntry::newStatusLabel() const
{
    return prospectStatusLabel(newStatus);
}

QString RealEstateProspectStatusHistoryEntry::previousStatusLabel() const
{
    // Only a missing previous status means creation; an unknown code is still shown as itself.
    return previousStatus ? prospectStatusLabel(*previousStatus) : QStringLiteral("Création");
}

} // namespace zantiro
