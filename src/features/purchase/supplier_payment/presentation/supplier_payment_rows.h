#pragma once

#include "features/purchase/supplier_payment/domain/supplier_payment_list_rules.h"

#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QToolButton;

namespace zantiro {

// A payment's controls: "Voir", always, and "Actions", whose menu lists "Éditer", "Valider" and
// "Annuler", each enabled by the payment's status and the user's rights.
class SupplierPaymentActions : public QWidget {
    Q_OBJECT

public:
    SupplierPaymentActions(SupplierPayment payment, bool canCreate, bool canCancel,
        std::function<void()> onView, std::function<void(SupplierPaymentListRules::RowAction)> onAction,
        QWidget* parent = nullptr);

    const SupplierPayment& payment() const { return m_payment; }
    QPushButton* viewButton() const { return m_view; }
    QToolButton* actionsButton() const { return m_actions; }
    // The menu as it opens under the button, its leading edge 180 px before the button's trailing
    // edge; deleted once closed.
    QMenu* openMenu();

private:
    SupplierPayment m_payment;
    bool m_canCreate;
    bool m_canCancel;
    std::function<void(SupplierPaymentListRules::RowAction)> m_onAction;
    QPushButton* m_view = nullptr;
    QToolButton* m_actions = nullptr;
};

// The status as a pill: green validated, red cancelled, orange draft; "-" for any other.
QWidget* supplierPaymentStatusChip(const SupplierPayment& payment, QWidget* parent);

using SupplierPaymentActionsBuilder = std::function<QWidget*(const SupplierPayment&, QWidget* parent)>;

// The wide layout: "Date" (with its sort button), "Code", "Fournisseur", "Montant", "Affecté",
// "Avance", "Statut", "Actions", a row a payment.
QWidget* supplierPaymentTable(const QList<SupplierPayment>& payments, bool sortAscending,
    std::function<void()> onSort, const SupplierPaymentActionsBuilder& actions, QWidget* parent);

// The narrow layout's card: the code and status, the supplier, date and amounts as pills (the
// advance in orange, only when there is one), the actions at the end.
QWidget* supplierPaymentCard(
    const SupplierPayment& payment, const SupplierPaymentActionsBuilder& actions, QWidget* parent);

} // namespace zantiro
