/*
 * Draws the partners' contributions as cards and opens the dialog that records a new one. Two
 * subscriptions drive it: a change of user runs render(), which settles the button row and then
 * the list, while a change of finance state runs renderContributions() alone. Permissions and
 * state are read from the container on each pass, and m_shown with m_cards tells whether the cards
 * on screen still match the list. The dialog checks the permissions again when it is asked for.
 */
#include "features/finance/presentation/tabs/finance_contributions_tab.h"

#include "common/money/money3.h"
#include "common/widgets/ui_locale.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/domain/models/finance_json.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/presentation/tabs/finance_card_list.h"
#include "features/finance/presentation/tabs/finance_partner_dialogs.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace zantiro {

using finance_ui::userHas;

namespace {

// Handed to setCards() as the builder of one card. The object names repeat on each card, so a
// lookup by name has to start from a single card.
QWidget* contributionCard(const PartnerCapitalContributionModel& contribution, QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("contribution_card"));
    setRole(card, Role::card);
    auto* row = new QHBoxLayout(card);
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(shownField(contribution.partnerName), card);
    title->setObjectName(QStringLiteral("contribution_title"));
    setRole(title, Role::emphasis);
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
    auto* amount = new QLabel(moneyTnd(contribution.amount), card);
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

    // The button sits in a widget of its own, so hiding that widget takes the whole row away and
    // leaves its height to the list.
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

    m_view = new FinanceCardList(
        QStringLiteral("contributions_message"), QStringLiteral("contributions_list"), this);
    column->addWidget(m_view, 1);

    // Subscribed after the widgets are built, because the callbacks write to m_actions and m_view.
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state = m_container.listen(
        financeControllerProvider, [this](const FinanceState&) { renderContributions(); });
    render();
}

FinanceContributionsTab::~FinanceContributionsTab() = default;

void FinanceContributionsTab::render()
{
    const bool canView = userHas(m_container, QStringLiteral("PARTNER_FINANCE_VIEW"));
    // The button needs both permissions: with VIEW alone the list shows without it, with MANAGE
    // alone neither shows.
    m_actions->setVisible(canView && userHas(m_container, QStringLiteral("PARTNER_FINANCE_MANAGE")));
    renderContributions();
}

void FinanceContributionsTab::renderContributions()
{
    // Checked here too, since the state subscription comes straight to this method without passing
    // through render().
    if (!userHas(m_container, QStringLiteral("PARTNER_FINANCE_VIEW"))) {
        m_view->showSentence(
            QStringLiteral("Vous n'avez pas l'autorisation de consulter les apports des associés."));
        return;
    }
    const AsyncValue<QList<PartnerCapitalContributionModel>> contributions
        = m_container.read(financeControllerProvider).contributions;
    // False ends the pass; after true, value() is dereferenced without a test, so true has to mean
    // that a list is there.
    if (!m_view->showSliceState(contributions, QStringLiteral("Erreur apports: ")))
        return;
    // Comes before the early return: after a sentence the old cards may still be the right ones,
    // and then only the view has to switch back.
    m_view->showCards();
    // Another slice changed: the cards stay as they are.
    if (m_cards && m_shown.isSharedWith(*contributions.value()))
        return;
    // isSharedWith() compares the data block, not the contents, so an equal list loaded anew
    // rebuilds the cards. Two default-made empty lists count as shared, which is why m_cards must
    // let the first pass through.
    m_shown = *contributions.value();
    m_cards = true;
    m_view->setCards(m_shown, contributionCard);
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
    // The dialog deletes itself on closing, so the returned pointer must not be kept past that;
    // open() returns at once, with the dialog still up.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

} // namespace zantiro
