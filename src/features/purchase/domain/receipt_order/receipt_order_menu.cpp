/*
 * Decides which actions the row menu of a receipt order lists, which are enabled and how they are
 * labelled. The order's status, its payments and the user's rights are combined here, and the
 * small amount helpers supply the payment side.
 */
#include "features/purchase/domain/receipt_order/receipt_order_menu.h"

namespace zantiro {

namespace {

QString upper(const std::optional<QString>& text) { return text.value_or(QString()).toUpper(); }

} // namespace

bool isReceiptOrderPaid(const Achat& order)
{
    const QString payment = upper(order.paymentStatus);
    // One sign is enough. With 40 paid out of 100 and 60 remaining, the order counts as paid, so
    // correcting and cancelling are disabled while paying is still listed.
    return order.paidAmount.value_or(0) > 0 || payment == u"PAID" || payment == u"PARTIALLY_PAID";
}

double remainingOf(const Achat& order) { return order.remainingAmount.value_or(0); }

double netToPayOf(const Achat& order)
{
    const double net = order.totalNetToPay.value_or(0);
    return net > 0 ? net : order.totalAmount;
}

QList<ReceiptOrderMenuItem> receiptOrderMenu(const Achat& order, const ReceiptOrderRights& rights)
{
    const bool hasId = order.id.has_value();
    const bool validated = order.isValidated();
    const bool canceled = order.isCanceled();
    const bool paid = isReceiptOrderPaid(order);

    QList<ReceiptOrderMenuItem> items;
    // Paying, correcting and correcting prices are left out when the user lacks the right; edit
    // and cancel are always listed and only disabled.
    if (hasId && validated && remainingOf(order) > 0 && rights.pay)
        items.append({ ReceiptOrderAction::pay, true, QStringLiteral("Régler") });
    items.append(
        { ReceiptOrderAction::edit, !canceled && !validated && rights.create, QStringLiteral("Éditer") });
    if (rights.correctValidated)
        items.append({ ReceiptOrderAction::correct, hasId && validated && !paid,
            paid ? QStringLiteral("Impossible de corriger un BE déjà réglé. Annulez d’abord le règlement ou "
                                  "créez un document correctif.")
                 : QStringLiteral("Corriger ce bon validé") });
    if (rights.root)
        items.append({ ReceiptOrderAction::correctPrices, hasId && validated,
            QStringLiteral("Corriger les prix d'achat") });
    // An order both paid and cancelled keeps the plain label, since the payment is not what stops
    // it.
    items.append({ ReceiptOrderAction::cancel, hasId && !canceled && !paid && rights.cancel,
        paid && !canceled ? QStringLiteral("Impossible d'annuler ce BE : un règlement lui est déjà affecté. "
                                           "Gérez d'abord le règlement fournisseur.")
                          : QStringLiteral("Annuler le BE") });
    return items;
}

} // namespace zantiro
