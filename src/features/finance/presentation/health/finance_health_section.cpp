/*
 * Composes the head of the finance overview from two provider states, the finance dashboard and
 * the current user. Both subscriptions, and the translations, lead to the same render(), so it
 * does not matter which value comes first: nothing is built until a dashboard is there, and from
 * then on each call rebuilds the entry cards for the user's rights. The banner is kept across
 * calls and loads its own figures.
 */
#include "features/finance/presentation/health/finance_health_section.h"

#include "common/widgets/kit/reading_tab_order.h"
#include "common/widgets/ui_locale.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/health/financial_health_banner.h"
#include "features/finance/presentation/overview/finance_overview_widgets.h"
#include "features/finance/providers/finance_providers.h"
#include "gen_l10n/app_localizations.h"

#include <QBoxLayout>

namespace zantiro {

FinanceHealthSection::FinanceHealthSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_column(new QVBoxLayout(this))
    , m_cards(new QWidget(this))
    , m_cardsColumn(new QVBoxLayout(m_cards))
{
    setObjectName(QStringLiteral("financeHealthSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_cardsColumn->setContentsMargins(0, 0, 0, 0);
    m_cardsColumn->setSpacing(0); // the cards' own margins keep them 16 apart
    m_column->addWidget(m_cards);
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state = m_container.listen(financeControllerProvider, [this](const FinanceState&) { render(); });
    bindTranslations(this, [this](const AppLocalizations&) { render(); });
}

FinanceHealthSection::~FinanceHealthSection() = default;

// Without a dashboard this returns early and leaves on screen whatever an earlier call built.
void FinanceHealthSection::render()
{
    // The state held here: the dashboard points into it.
    const FinanceState state = m_container.read(financeControllerProvider);
    const FinanceDashboardModel* dashboard = state.dashboard.value();
    if (!dashboard)
        return;
    if (!m_banner) {
        m_banner = new FinancialHealthBanner(m_container, dashboard->companyId, this);
        m_column->insertWidget(0, m_banner);
    }
    // takeAt() gives up the item but not its widget, so both are released here. Only widgets are
    // added to this layout; a spacer or stretch would make item->widget() null.
    while (QLayoutItem* item = m_cardsColumn->takeAt(0)) {
        item->widget()->deleteLater(); // it may be the card being tapped
        delete item;
    }
    // With no user value, the empty user's rights decide on the cards; the listener renders again
    // when the user changes.
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    const qint64 companyId = dashboard->companyId;
    // Navigation is looked up at the time of the tap, and a tap does nothing while there is none.
    // Each card's handler holds its own copy of this lambda, as the card outlives this call.
    const auto push = [this](const QString& route, const QVariantMap& arguments = {}) {
        if (NavService* navigation = m_container.read(navServiceProvider))
            navigation->pushRoute(route, arguments);
    };
    if (user.canManageSettings())
        m_cardsColumn->addWidget(financeEntryCard(
            QStringLiteral("Assistant Zantiro — points d'attention détectés automatiquement"),
            QStringLiteral("insights"), QStringLiteral("copilotEntry"),
            [push] { push(QStringLiteral("copilot")); }, m_cards));
    if (user.isRoot()) {
        m_cardsColumn->addWidget(financeEntryCard(
            loc(this).whereDidMyMoneyGo(), QStringLiteral("query_stats"), QStringLiteral("gapAnalysisEntry"),
            [push, companyId] {
                push(QStringLiteral("financialGapAnalysis"), { { QStringLiteral("companyId"), companyId } });
            },
            m_cards));
        m_cardsColumn->addWidget(financeEntryCard(
            QStringLiteral("Copilot ROOT — diagnostics complets (tenant courant)"),
            QStringLiteral("rule_folder"), QStringLiteral("rootCopilotEntry"),
            [push] { push(QStringLiteral("rootCopilot")); }, m_cards));
    }
    // A user with no right to a card gets no holder either.
    m_cards->setVisible(m_cardsColumn->count() > 0);
    // The banner, made once the figures come, stands before the cards.
    tabInReadingOrder(this);
}

} // namespace zantiro
