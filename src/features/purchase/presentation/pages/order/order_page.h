#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/purchase/domain/order/order_list_rules.h"
#include "features/purchase/public/order.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>

namespace zantiro {

class OrderController;
class ProviderContainer;

// "Achats → Commandes fournisseurs": the purchase orders searched on the server by their date
// text, newest first; each row opens the editor and offers, as its status and the user allow,
// to edit, confirm, or receive it into a new receipt order.
class OrderPage : public QWidget {
    Q_OBJECT

public:
    explicit OrderPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~OrderPage() override;

    GenericListPage<Order>* list() const { return m_list; }
    OrderRights rights() const;

    void openEditor(std::optional<qint64> id);
    // A failure is shown; the list reloads only after a success.
    void confirmOrder(qint64 id);
    // Reads the order again, then opens a new receipt order filled from it.
    void receiveOrder(qint64 id);

private:
    GenericListPage<Order>::Params params();
    void rebuildParams();
    void changed();
    QWidget* rowActions(QWidget* parent, const Order& order);
    QCoro::Task<> confirmNow(qint64 id);
    void sayListedConfirmations(const QList<Order>& orders);
    QCoro::Task<> receiveNow(qint64 id);

    ProviderContainer& m_container;
    QPointer<OrderController> m_controller;
    QSet<qint64> m_unknownConfirms; // their outcome unknown, until the list shows them confirmed
    CurrentUser m_user;
    GenericListPage<Order>* m_list = nullptr;
    QSet<qint64> m_busy; // orders with a confirmation or a read under way
    ProviderSubscription m_triggerSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
