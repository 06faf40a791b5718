#pragma once

#include "core/network/write_intent.h"
#include "features/purchase/public/order.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace zantiro {

class HeaderCard;
class OrderController;
class OrderLineReadonlyRow;
class ProviderContainer;
class PurchaseQuickAddPanel;
class ReceiptOrderDetailScaffold;
struct HeaderCardValues;
struct QuickAddRequest;

struct OrderDetailPageParams {
    std::optional<qint64> id; // none: a new purchase order
    // Called after a save and after a confirmation of a saved order.
    std::function<void()> onSaved;
};

// The purchase-order editor on the purchase editors' frame: supplier and date in the header card,
// lines typed in the line entry, then "Enregistrer" or, for a saved order, "Valider" (confirm).
// Confirmed, received and cancelled orders are shown read-only. A change not saved yet is sent
// before the confirmation, which waits for it.
class OrderDetailPage final : public QWidget {
    Q_OBJECT

public:
    OrderDetailPage(ProviderContainer& container, OrderDetailPageParams params, QWidget* parent = nullptr);
    ~OrderDetailPage() override;

    const OrderDetailPageParams& params() const { return m_params; }
    std::optional<qint64> orderId() const { return m_orderId; }
    bool isReadonly() const;
    bool isBusy() const { return m_busy; }
    const QList<OrderLine>& lines() const { return m_lines; }
    // Quantity × price less the discount percentage, over every line, not rounded.
    double total() const;

    ReceiptOrderDetailScaffold* scaffold() const { return m_scaffold; }
    HeaderCard* header() const { return m_header; }
    PurchaseQuickAddPanel* quickAddPanel() const { return m_panel; }
    QList<OrderLineReadonlyRow*> rows() const { return m_rows; }

    void addLine(const QuickAddRequest& request);
    void removeLine(int index);
    void save();
    void confirm();

private:
    void load();
    void showLoaded(const Order& order);
    void refresh();
    Order orderToSend();
    // What a save sends, to tell whether anything changed since the last load or save.
    QJsonObject snapshot() const;
    void confirmSaved(qint64 id);
    // A save refused; refused as done while the confirmation is unknown, the order is read: once
    // confirmed, the page shows it as stored and names what was not kept.
    void saveFailed(const std::exception_ptr& error);
    // A line added or removed while the confirmation is unknown: said once, kept on the page.
    void editTyped();
    // This order's confirmation went and its outcome is unknown.
    bool confirmationUnknown() const;
    void finish();

    ProviderContainer& m_container;
    OrderDetailPageParams m_params;
    QPointer<OrderController> m_controller;
    // The order's creation and its confirmation, each kept while its answer is lost.
    QCoro::Task<Order> updateOnce(Order order);
    // True once the order is on the server as typed.
    QCoro::Task<bool> createOnce(Order order);

    std::optional<Order> m_order;
    QString m_blankDate; // sent for an order without a date
    std::optional<qint64> m_orderId;
    bool m_loading = false;
    bool m_busy = false;
    bool m_editHeldSaid = false;
    std::shared_ptr<HeaderCardValues> m_values;
    QList<OrderLine> m_lines;
    QJsonObject m_saved; // the snapshot as the server holds it
    ReceiptOrderDetailScaffold* m_scaffold = nullptr;
    HeaderCard* m_header = nullptr;
    PurchaseQuickAddPanel* m_panel = nullptr;
    QList<OrderLineReadonlyRow*> m_rows;
};

} // namespace zantiro
