#include "features/finance/presentation/tabs/finance_contributions_tab.h"

#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/data/models/finance_json.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace zantiro {

namespace {

bool userHas(ProviderContainer& container, const QString& permission)
{
    return container.read(currentUserProvider).valueOr(CurrentUser::empty()).hasPermission(permission);
}

QWidget* contributionCard(const PartnerCapitalContributionModel& contribution, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("contribution_card"));
    card->setProperty("themeRole", QStringLiteral("card"));
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(contribution.partnerName, card);
    title->setObjectName(QStringLiteral("contribution_title"));
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    auto* subtitle = new QLabel(apiName(contribution.contributionType) + QStringLiteral(" • ")
            + finance_json::plainDateTime(contribution.contributionDate),
        card);
    subtitle->setObjectName(QStringLiteral("contribution_subtitle"));
    keepAlignedToLayout(title, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(subtitle, Qt::AlignLeft | Qt::AlignVCenter);
    texts->addWidget(title);
    texts->addWidget(subtitle);
    row->addLayout(texts);
    row->addStretch(1);
    auto* amount = new QLabel(finance_ui::money(contribution.amount), card);
    amount->setObjectName(QStringLiteral("contribution_amount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(amount);
    return card;
}

} // namespace

FinanceContributionsTab::FinanceContributionsTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_contributions_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    m_add = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Nouvel apport"), m_actions);
    m_add->setObjectName(QStringLiteral("contributions_add"));
    actions->addStretch(1);
    actions->addWidget(m_add);
    column->addWidget(m_actions);
    connect(m_add, &QPushButton::clicked, this, [this] { showContributionDialog(); });

    m_stack = new QStackedWidget(this);
    m_message = finance_ui::centredSentence(QStringLiteral("contributions_message"), m_stack);
    m_spinner = new CircularProgressIndicator;
    m_stack->addWidget(m_message);
    m_stack->addWidget(centred(m_spinner));
    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("contributions_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->addStretch(1);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state = m_container.listen(
        financeControllerProvider, [this](const FinanceState&) { renderContributions(); });
    render();
}

FinanceContributionsTab::~FinanceContributionsTab() = default;

void FinanceContributionsTab::render()
{
    const bool canView = userHas(m_container, QStringLiteral("PARTNER_FINANCE_VIEW"));
    m_actions->setVisible(canView && userHas(m_container, QStringLiteral("PARTNER_FINANCE_MANAGE")));
    renderContributions();
}

void FinanceContributionsTab::renderContributions()
{
    if (!userHas(m_container, QStringLiteral("PARTNER_FINANCE_VIEW"))) {
        m_message->setText(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les apports des associés."));
        m_stack->setCurrentIndex(0);
        return;
    }
    const AsyncValue<QList<PartnerCapitalContributionModel>> contributions
        = m_container.read(financeControllerProvider).contributions;
    if (contributions.hasError()) {
        m_message->setText(QStringLiteral("Erreur apports: ") + failureWords(contributions.error()));
        m_stack->setCurrentIndex(0);
        return;
    }
    if (!contributions.value()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(2);
    // Another slice changed: the cards stay as they are.
    if (m_cards && m_shown.isSharedWith(*contributions.value()))
        return;
    m_shown = *contributions.value();
    m_cards = true;
    while (m_rows->count() > 1) {
        QLayoutItem* item = m_rows->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const PartnerCapitalContributionModel& contribution : m_shown)
        m_rows->insertWidget(at++, contributionCard(contribution, m_list));
}

FinanceContributionDialog* FinanceContributionsTab::showContributionDialog()
{
    if (!userHas(m_container, QStringLiteral("PARTNER_FINANCE_VIEW"))
        || !userHas(m_container, QStringLiteral("PARTNER_FINANCE_MANAGE")))
        return nullptr;
    const FinanceState& state = m_container.read(financeControllerProvider);
    const QList<CompanyPartnerModel> partners = state.partners.isLoading() || state.partners.hasError()
        ? QList<CompanyPartnerModel> {}
        : state.partners.valueOr({});
    auto* dialog
        = new FinanceContributionDialog(partners, *m_container.notifier(financeControllerProvider), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace zantiro
