#pragma once

#include "core/state/provider_container.h"
#include "features/finance/domain/models/finance_models.h"

#include <QList>
#include <QWidget>

class QPushButton;

namespace zantiro {

class FinanceCardList;
class FinanceContributionDialog;

// "Apports": the partners' capital contributions one card each, and "Nouvel apport" for who may
// manage them. Shows the finance state; keeps nothing itself.
class FinanceContributionsTab final : public QWidget {
    Q_OBJECT

public:
    explicit FinanceContributionsTab(ProviderContainer& container, QWidget* parent = nullptr);
    ~FinanceContributionsTab() override;

    QPushButton* addButton() const { return m_add; }
    // Over the partners the state holds now; none while they are not loaded.
    FinanceContributionDialog* showContributionDialog();

private:
    void render();
    void renderContributions();

    ProviderContainer& m_container;
    QWidget* m_actions;
    QPushButton* m_add;
    FinanceCardList* m_view;
    QList<PartnerCapitalContributionModel> m_shown; // the list the cards were made of
    bool m_cards = false;
    ProviderSubscription m_user;
    ProviderSubscription m_state;
};

} // namespace zantiro
