#pragma once

#include "features/purchase/public/achat.h"

#include <QList>
#include <QString>

namespace zantiro {

// What the signed-in user may do with receipt orders; a user not loaded yet has every flag off.
struct ReceiptOrderRights {
    bool root = false;
    bool create = false; // "PURCHASE_CREATE"
    bool cancel = false; // "PURCHASE_CANCEL"
    bool correctValidated = false; // "PURCHASE_RECEIPT_CORRECT_VALIDATED"
    bool pay = false; // "SUPPLIER_PAYMENT_CREATE"
};

// The row menu's actions, in the order they are shown.
enum class ReceiptOrderAction { pay, edit, correct, correctPrices, cancel };

struct ReceiptOrderMenuItem {
    ReceiptOrderAction action = ReceiptOrderAction::edit;
    bool enabled = false;
    QString label;

    friend bool operator==(const ReceiptOrderMenuItem&, const ReceiptOrderMenuItem&) = default;
};

// Something is already paid on it: an amount above 0, or a payment status saying so, whatever the
// amount says.
bool isReceiptOrderPaid(const Achat& order);
// What is left to pay, 0 when the server did not say.
double remainingOf(const Achat& order);
// The net to pay when the server gave one above 0, otherwise the total.
double netToPayOf(const Achat& order);

// The items the row menu shows for this order and user, in order, each enabled or not and with
// the label that says why a refused one is refused.
QList<ReceiptOrderMenuItem> receiptOrderMenu(const Achat& order, const ReceiptOrderRights& rights);

} // namespace zantiro
