#pragma once

#include "core/async/widget_task.h"
#include "core/network/write_intent.h"
#include "features/b2b_portal/presentation/supplier/supplier_page_frame.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>
#include <utility>

namespace zantiro {
class DioClient;
class ProviderContainer;
} // namespace zantiro

namespace zantiro::b2b {

// The orders the company's customers placed with it through the portal, each moved along its
// chain (confirm or reject, prepare or cancel, mark ready, deliver). Enabled as a supplier at
// every load; the first 50 orders only.
class B2BSupplierOrdersPage : public SupplierPageFrame {
    Q_OBJECT

public:
    static constexpr int kPageSize = 50;

    explicit B2BSupplierOrdersPage(ProviderContainer& container, QWidget* parent = nullptr);

    void reload() override;
    // The order cards shown, in order (property "orderId").
    QList<QWidget*> orderCards() const { return m_cards; }
    // The orders whose action is running, each with its own mark.
    const QSet<QString>& runningOrders() const { return m_running; }

    void act(const QString& orderId, const QString& action);
    void openDeliveryNote(qint64 saleId);

    // The buttons of a status, compared in upper case: label and action word, in order.
    static QList<std::pair<QString, QString>> actionsFor(const QString& status);

private:
    struct Loaded {
        std::optional<QString> supplierTenantId;
        QList<QJsonObject> orders;
    };
    static QCoro::Task<Loaded> fetch(DioClient& client, WriteIntent enable, QString tenantId);
    // The first page of the supplier's orders.
    static QCoro::Task<QList<QJsonObject>> listOrders(
        DioClient& client, std::optional<QString> supplierTenantId);

    void showOrders();
    QWidget* orderCard(const QJsonObject& order);
    QCoro::Task<> actRun(QString orderId, QString action);
    // The order as the server now holds it, when the action's status is its own.
    static QCoro::Task<std::optional<QJsonValue>> readBack(
        DioClient& client, std::optional<QString> supplierTenantId, QString orderId, QString action);

    ProviderContainer& m_container;
    DioClient& m_client;
    QList<QWidget*> m_cards;
    QList<QJsonObject> m_orders;
    std::optional<QString> m_supplierTenantId; // of the last load
    QSet<QString> m_running;
    LatestAnswer m_load;
};

} // namespace zantiro::b2b
