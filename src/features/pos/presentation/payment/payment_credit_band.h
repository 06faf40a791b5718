#pragma once

#include "core/state/provider_base.h"
#include "features/clients/public/client_credit_status.h"

#include <QWidget>

#include <optional>

class QLabel;
class QStackedLayout;

namespace zantiro {

class ProviderContainer;

// The selected client's credit position under the payment figures, with what the sale would add
// on account. It only informs: the sheet accepts the same amounts whatever it shows.
class PaymentCreditBand : public QWidget {
    Q_OBJECT

public:
    PaymentCreditBand(ProviderContainer& container, qint64 clientId, QWidget* parent = nullptr);
    ~PaymentCreditBand() override;

    void setOnAccount(double amount);

    // The balance after the sale beyond the ceiling by more than half a thousandth.
    static bool exceedsLimit(const ClientCreditStatus& status, double onAccount);
    // True while the red box shows.
    bool isOverLimit() const { return m_overLimit; }

private:
    void render();

    QStackedLayout* m_stack = nullptr;
    QWidget* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_box = nullptr;
    QLabel* m_outstanding = nullptr;
    QLabel* m_limit = nullptr;
    QLabel* m_available = nullptr;
    QWidget* m_newCredit = nullptr;
    QLabel* m_newAmount = nullptr;
    QLabel* m_after = nullptr;
    QLabel* m_excess = nullptr;
    std::optional<ClientCreditStatus> m_status;
    double m_onAccount = 0;
    bool m_overLimit = false;
    ProviderSubscription m_subscription;
};

} // namespace zantiro
