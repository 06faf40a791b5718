#pragma once

#include "core/state/async_value.h"
#include "core/state/provider_base.h"
#include "features/selling/ticket_details/sale_ticket_details.h"

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

// One sale as the server summarises it for its ticket: header pills, then its articles, payments
// and summary in tabs. The result stays for the run: reopening the sale shows it at once, and the
// refresh button asks again while the content already shown stays.
class SaleTicketDetailsPage : public QWidget {
    Q_OBJECT

public:
    // The article lines are a table from this width of their tab, cards below.
    static constexpr int kTableFrom = 900;

    SaleTicketDetailsPage(ProviderContainer& container, qint64 saleId, QWidget* parent = nullptr);
    ~SaleTicketDetailsPage() override;

    QToolButton* refreshButton() const { return m_refresh; }

private:
    void render(const AsyncValue<SaleTicketDetails>& state);
    void replaceBody(QWidget* body);
    QWidget* buildTicket(const SaleTicketDetails& ticket);

    ProviderContainer& m_container;
    qint64 m_saleId;
    QToolButton* m_refresh;
    QVBoxLayout* m_column;
    QWidget* m_body = nullptr;
    bool m_showsContent = false;
    ProviderSubscription m_subscription;
};

} // namespace zantiro
