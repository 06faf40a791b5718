#pragma once

#include "core/network/write_intent.h"
#include "core/state/providers.h"
#include "features/app_context/public/current_user.h"
#include "features/purchase/public/historical_regularization.h"

#include <QCoroTask>
#include <QFrame>
#include <QString>

#include <exception>
#include <functional>

class QPushButton;
class QVBoxLayout;

namespace zantiro {

class ProviderContainer;

// What the card says of a failed eligibility check.
struct RegularizationIssue {
    QString title;
    QString text;
    bool retry = false; // "Réessayer" asks again
};
// 403: no right; an ApiError without status: no answer came; anything else: a generic failure.
RegularizationIssue regularizationIssueOf(const std::exception_ptr& error);

// For the super-administrator only, and only for a receipt order the server reports eligible:
// the offer to record, as a supplier payment, a payment the old system made through a treasury
// movement. Anyone else sees nothing and the card asks the server nothing.
class HistoricalRegularizationCard final : public QFrame {
    Q_OBJECT

public:
    // Run after a successful regularisation, not awaited (the host reloads the order).
    using OnRegularized = std::function<QCoro::Task<>()>;

    HistoricalRegularizationCard(ProviderContainer& container, qint64 receiptOrderId,
        OnRegularized onRegularized, QWidget* parent = nullptr);
    ~HistoricalRegularizationCard() override;

    static inline const QString kDone = QStringLiteral("Régularisation terminée.");
    static inline const QString kFailurePrefix = QStringLiteral("Erreur lors de la régularisation : ");

private:
    void followUser(const AsyncValue<CurrentUser>& user);
    void showEligibility(const AsyncValue<HistoricalRegularizationEligibilityModel>& eligibility);
    void clearContent();
    void showOffer();
    void showIssue(const RegularizationIssue& issue);
    void confirmAndRegularize();

    ProviderContainer& m_container;
    qint64 m_receiptOrderId;
    OnRegularized m_onRegularized;
    ProviderSubscription m_user;
    ProviderSubscription m_eligibility;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QPushButton* m_regularize = nullptr;
    bool m_running = false; // a regularisation is on its way: one POST per press
};

} // namespace zantiro
