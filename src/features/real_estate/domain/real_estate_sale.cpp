/*
 * Turns the codes carried by reservations, contracts, leasing files and instalments into French
 * display text, and tells from the same codes which actions are open. The code labels go through
 * labelOf, each with its own table, and deposits and contracts share the payment mode table. The
 * action tests compare the status exactly, so a status they don't list keeps confirming, signing
 * and cancelling closed. Nothing here changes a record: the answers follow the fields as they
 * stand at the call.
 */
#include "features/real_estate/domain/real_estate_sale.h"

#include "features/real_estate/domain/real_estate_labels.h"
#include "features/real_estate/domain/real_estate_unit.h"

#include <QStringList>

namespace zantiro {

namespace {

// An absent mode gives false, and the match is case-sensitive: "check" is not "CHECK".
bool modeIsCheckOrTraite(const std::optional<QString>& mode)
{
    return mode && (*mode == u"CHECK" || *mode == u"TRAITE");
}

bool isSetAndNotEmpty(const std::optional<QString>& text) { return text && !text->isEmpty(); }

} // namespace

QString salePaymentModeLabel(const QString& code)
{
    return labelOf(code,
        {
            { "CASH", "Espèces" },
            { "CHECK", "Chèque" },
            { "TRAITE", "Traite" },
            { "BANK_TRANSFER", "Virement" },
            { "LEASING", "Leasing immobilier" },
            { "MIXED", "Mixte" },
        });
}

QString RealEstateReservation::statusLabel() const
{
    return labelOf(status,
        {
            { "ACTIVE", "Active" },
            { "CONFIRMED", "Confirmée" },
            { "CANCELED", "Annulée" },
            { "EXPIRED", "Expirée" },
        });
}

bool RealEstateReservation::canConfirm() const { return status == u"ACTIVE"; }

// A CONFIRMED reservation can still be cancelled but not confirmed again; CANCELED and EXPIRED
// close both actions.
bool RealEstateReservation::canCancel() const { return status == u"ACTIVE" || status == u"CONFIRMED"; }

std::optional<QString> RealEstateReservation::depositPaymentModeLabel() const
{
    // An absent mode stays absent instead of becoming text, so the caller decides what to show for
    // it.
    if (!depositPaymentMode)
        return std::nullopt;
    return salePaymentModeLabel(*depositPaymentMode);
}

bool RealEstateReservation::depositIsCheckOrTraite() const { return modeIsCheckOrTraite(depositPaymentMode); }

QString RealEstateReservation::contactLabel() const
{
    // An empty label counts as missing: with clientLabel "" and clientName "Client A" the result
    // is "Client A".
    if (isSetAndNotEmpty(clientLabel))
        return *clientLabel;
    if (isSetAndNotEmpty(clientName))
        return *clientName;
    if (prospectName)
        return *prospectName;
    return QStringLiteral("-");
}

QString RealEstateReservation::unitDisplayLabel() const
{
    QStringList pieces;
    for (const std::optional<QString>& piece :
        { unitType ? std::optional<QString>(unitTypeLabel(*unitType)) : std::nullopt, unitLabel }) {
        // Trimming serves the blank test only. The piece is added with its own spaces, so
        // "PARKING" with the label " 7" gives two spaces between "Parking" and "7".
        if (piece && !piece->trimmed().isEmpty())
            pieces.append(*piece);
    }
    return pieces.isEmpty() ? QStringLiteral("Unité") : pieces.join(QLatin1Char(' '));
}

QString RealEstateClientContract::statusLabel() const
{
    return labelOf(status,
        {
            { "DRAFT", "Brouillon" },
            { "SIGNED", "Signé" },
            { "CANCELED", "Annulé" },
            { "COMPLETED", "Terminé" },
        });
}

bool RealEstateClientContract::canSign() const { return status == u"DRAFT"; }

// Signing closes canSign but leaves cancelling open; a COMPLETED or CANCELED contract allows
// neither.
bool RealEstateClientContract::canCancel() const { return status == u"DRAFT" || status == u"SIGNED"; }

QString RealEstateClientContract::paymentModeLabel() const { return salePaymentModeLabel(paymentMode); }

QString RealEstateClientContract::paymentFrequencyLabel() const
{
    return labelOf(paymentFrequency,
        {
            { "MONTHLY", "Mensuelle" },
            { "QUARTERLY", "Trimestrielle" },
            { "SEMIANNUAL", "Semestrielle" },
            { "ANNUAL", "Annuelle" },
        });
}

QString RealEstateLeasingDetail::statusLabel() const
{
    return labelOf(status,
        {
            { "ACTIVE", "En cours" },
            { "COMPLETED", "Soldé" },
            { "DEFAULTED", "En défaut" },
        });
}

QString RealEstatePaymentSchedule::statusLabel() const
{
    // The text follows the status alone, not the late flag: a PLANNED instalment with late set
    // still reads "Prévue".
    return labelOf(status,
        {
            { "PLANNED", "Prévue" },
            { "PARTIAL", "Partielle" },
            { "PAID", "Payée" },
            { "LATE", "En retard" },
            { "CANCELED", "Annulée" },
        });
}

bool RealEstatePaymentSchedule::isCheckOrTraite() const { return modeIsCheckOrTraite(plannedMode); }

} // namespace zantiro
