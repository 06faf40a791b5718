#pragma once

#include "features/purchase/domain/receipt_order/receipt_order_menu.h"

#include <QWidget>

#include <functional>

class QMenu;
class QPushButton;
class QToolButton;

namespace zantiro {

// A receipt-order row's controls: "Voir", always, and "Actions", whose menu shows what
// receiptOrderMenu decides for the order and the user.
class ReceiptOrderRowActions : public QWidget {
    Q_OBJECT

public:
    ReceiptOrderRowActions(Achat order, ReceiptOrderRights rights, std::function<void()> onView,
        std::function<void(ReceiptOrderAction)> onAction, QWidget* parent = nullptr);

    QPushButton* viewButton() const { return m_view; }
    QToolButton* actionsButton() const { return m_actions; }
    // The menu as it opens under the button, its leading edge 180 px before the button's trailing
    // edge; deleted once closed.
    QMenu* openMenu();

private:
    Achat m_order;
    ReceiptOrderRights m_rights;
    std::function<void(ReceiptOrderAction)> m_onAction;
    QPushButton* m_view = nullptr;
    QToolButton* m_actions = nullptr;
};

} // namespace zantiro
