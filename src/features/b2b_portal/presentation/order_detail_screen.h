#pragma once

#include "core/state/provider_base.h"
#include "features/b2b_portal/public/b2b_status.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;
class QPushButton;
class QStackedLayout;

namespace zantiro {
class ProviderContainer;
}

namespace zantiro::b2b {

// One order: its header, dates, lines, totals and timeline. A pending or confirmed order can be
// cancelled after a confirmation; a delivered, invoiced or closed one goes to the host's purchase
// generation when the host offers it.
class OrderDetailScreen : public QWidget {
    Q_OBJECT
public:
    enum class Action { none, generatePurchase, cancel };
    // What the bottom bar offers for a status, with or without the host's hook.
    static Action actionFor(OrderStatus status, bool hasPurchaseHook);

    OrderDetailScreen(
        ProviderContainer& container, QString orderId, std::function<void()> back, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* purchaseButton() const { return m_purchase; }
    // The confirmation while it is open.
    QDialog* cancelDialog() const;
    QWidget* shownState() const;

private:
    void render();
    void askToCancel();
    void cancel();

    ProviderContainer& m_container;
    QString m_orderId;
    ProviderSubscription m_detail;
    QStackedLayout* m_body;
    QWidget* m_bottom;
    QPushButton* m_purchase;
    QPushButton* m_cancel;
    QPointer<QDialog> m_dialog;
    bool m_cancelling = false;
};

} // namespace zantiro::b2b
