#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace zantiro::b2b {

class B2BTokenProvider;
struct OrderDetail;

// What an embedding host tells the portal before showing it. Empty at start; the host writes them
// once and nothing clears them (they hold no user data: the token provider reads the session).
struct HostHooks {
    std::shared_ptr<B2BTokenProvider> tokenProvider;
    std::optional<QString> baseUrl;
    std::optional<QString> companyName;
    // Sent as "X-TenantID"; an empty text is sent too.
    std::optional<QString> tenantId;
    // Turns a delivered portal order into a receipt order; the order screen offers it only when set.
    std::function<QCoro::Task<>(QWidget* context, const OrderDetail& order)> onGeneratePurchase;
};

HostHooks& hostHooks();

} // namespace zantiro::b2b
