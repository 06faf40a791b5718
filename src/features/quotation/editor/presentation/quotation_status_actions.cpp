/*
 * Decides which buttons and chips go with a quotation, and at times a sentence of guidance, from
 * its status and from what is running. quotationStatusActions() chooses by status and leaves an
 * accepted quotation to accepted(). Nothing is stored or carried out here: each call builds plain
 * values, so the caller has to ask again when the quotation or the busy state changes.
 */
#include "features/quotation/editor/presentation/quotation_status_actions.h"

namespace zantiro {

namespace {

using Kind = QuotationStatusControl::Kind;

QuotationStatusControl filled(
    const char* label, AppIcon icon, QuotationAction action, bool enabled, bool ring)
{
    // The values go by position: danger, enabled, ring. A filled button is never marked as danger.
    return { Kind::filled, QString::fromUtf8(label), icon, action, false, enabled, ring };
}

QuotationStatusControl outlined(
    const char* label, AppIcon icon, QuotationAction action, bool enabled, bool danger)
{
    return { Kind::outlined, QString::fromUtf8(label), icon, action, danger, enabled, false };
}

QuotationStatusControl chip(const QString& label)
{
    // A chip has no action; it only states something.
    return { Kind::chip, label, AppIcon::check, std::nullopt, false, true, false };
}

QList<QuotationStatusControl> refuseAndCancel(bool enabled)
{
    return { outlined("Refuser", AppIcon::thumbDown, QuotationAction::reject, enabled, true),
        outlined("Annuler", AppIcon::block, QuotationAction::cancel, enabled, true) };
}

QuotationStatusActions accepted(const Quotation& q, const QuotationBusy& busy)
{
    const bool idle = !busy.any();
    // The first case that holds wins: once the note is issued, the manufacturing flags are no
    // longer looked at.
    if (q.deliveryNoteIssued) {
        QString issued = QStringLiteral("BL émis");
        // A number of 12 gives "BL émis · 12"; a missing or empty one leaves "BL émis" with no
        // dangling dot.
        if (q.deliveryNoteNumber && !q.deliveryNoteNumber->isEmpty())
            issued += QStringLiteral(" · ") + *q.deliveryNoteNumber;
        return { { chip(issued),
                     outlined("Voir BL", AppIcon::delivery, QuotationAction::viewDeliveryNote, true, false) },
            {} };
    }
    // Any running action disables the button, but the ring depends on its own flag alone, so it
    // marks the action that is under way. The view buttons pass true instead and stay usable
    // meanwhile.
    const QuotationStatusControl createNote = filled(
        "Créer BL", AppIcon::delivery, QuotationAction::createDeliveryNote, idle, busy.creatingDeliveryNote);
    if (q.manufacturingPrepared)
        return { { chip(QStringLiteral("Fabrication préparée")),
                     outlined("Voir OF", AppIcon::factory, QuotationAction::viewOrders, true, false),
                     createNote },
            {} };
    if (q.requiresManufacturing)
        return { QList { filled("Préparer fabrication", AppIcon::factory,
                     QuotationAction::prepareManufacturing, idle, busy.preparingManufacturing) }
                + refuseAndCancel(idle),
            QStringLiteral("Ce devis nécessite une fabrication. Préparez les ordres de fabrication.") };
    return { QList { createNote } + refuseAndCancel(idle),
        QStringLiteral("Aucune fabrication requise. Créez directement le bon de livraison.") };
}

} // namespace

QuotationStatusActions quotationStatusActions(const std::optional<Quotation>& read, const QuotationBusy& busy)
{
    const bool idle = !busy.any();
    // With no quotation read there is only saving, and only a save in progress disables it, not
    // the other busy flags.
    if (!read)
        return { { filled("Enregistrer", AppIcon::save, QuotationAction::save, !busy.saving, busy.saving) },
            {} };
    if (read->hasStatus(u"DRAFT"))
        return { { filled("Enregistrer", AppIcon::save, QuotationAction::save, idle, busy.saving),
                     filled("Envoyer", AppIcon::send, QuotationAction::send, idle, busy.actionRunning) },
            {} };
    if (read->hasStatus(u"SENT"))
        return { QList {
                     filled("Accepter", AppIcon::check, QuotationAction::accept, idle, busy.actionRunning) }
                + refuseAndCancel(idle),
            {} };
    if (read->hasStatus(u"ACCEPTED"))
        return accepted(*read, busy);
    // Any other status offers no control and no text.
    return {};
}

} // namespace zantiro
