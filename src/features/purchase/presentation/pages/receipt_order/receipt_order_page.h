#pragma once

#include "common/widgets/generic_list/generic_list_page.h"
#include "core/network/write_intent.h"
#include "core/state/provider_base.h"
#include "features/app_context/public/current_user.h"
#include "features/purchase/domain/receipt_order/receipt_order_menu.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_dialogs.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_filters.h"
#include "features/purchase/public/achat.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <memory>
#include <optional>

namespace zantiro {

class AchatController;
class ProviderContainer;

// "Achats → Bons de réception": the receipt orders searched on the server by status, dates and
// text, cancelled ones hidden unless asked; each row opens the editor and offers what the order
// and the user allow: pay it, edit it, correct it, correct its purchase prices, cancel it.
class ReceiptOrderPage : public QWidget {
    Q_OBJECT

public:
    explicit ReceiptOrderPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ReceiptOrderPage() override;

    GenericListPage<Achat>* list() const { return m_list; }
    const ReceiptOrderFilters& filters() const { return m_filters; }
    int filterVersion() const { return m_filterVersion; }
    ReceiptOrderRights rights() const;
    // The search body for that text.
    AchatFilterRequest buildFilter(const QString& keyword) const;

    // Every change reloads the first page, keeping the search text.
    void setFilters(ReceiptOrderFilters filters);
    // The narrow layouts' sheet; a result replaces the status and dates, not the hiding of the
    // cancelled orders.
    void openFilters();
    void openDetail(std::optional<qint64> id, bool correctionFromValidated = false);
    // The capture of a supplier invoice; its saves reload this list.
    void openScanInvoice();
    void runAction(const Achat& order, ReceiptOrderAction action);
    void editReceiptOrder(const Achat& order);
    void correctValidatedReceiptOrder(const Achat& order);
    void correctReceiptOrderPrices(const Achat& order);
    void cancelReceiptOrder(const Achat& order);
    void openPaymentForReceiptOrder(const Achat& order);
    // The controller's own page, then the list's first page.
    void reload();

private:
    GenericListPage<Achat>::Params params();
    void rebuildParams();
    int reloadKey();
    QDate today() const;
    QWidget* rowActions(QWidget* parent, const Achat& order);
    QCoro::Task<> cancelNow(qint64 id, std::optional<QString> reason);
    QCoro::Task<> openPricesNow(qint64 id);
    QCoro::Task<> payNow(Achat order, bool checkEligibility);

    ProviderContainer& m_container;
    QPointer<AchatController> m_controller;
    // Per receipt order, kept while a cancellation's or a price correction's answer is lost, with
    // what it sent.
    QHash<qint64, UnconfirmedCancellation> m_cancels;
    QHash<qint64, std::shared_ptr<UnconfirmedPriceCorrection>> m_priceCorrections;
    CurrentUser m_user;
    ReceiptOrderFilters m_filters;
    int m_filterVersion = 0;
    GenericListPage<Achat>* m_list = nullptr;
    QPointer<QToolButton> m_scanInvoice;
    ProviderSubscription m_triggerSubscription;
    ProviderSubscription m_userSubscription;
};

} // namespace zantiro
