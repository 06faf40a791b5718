/*
 * Shows the company's partners as cards, each with its profit figures and the actions to pay or
 * reinvest. The tab listens to the current user and to the finance state; a change of either runs
 * renderPartners(), which picks a message, a spinner or the list, then gives every card its
 * permission and its profit. Cards hold no data source of their own: they display what setCanAct()
 * and setProfit() hand them and open the dialogs. Refreshing goes the other way, through the
 * controller, whose new state comes back by the same listener.
 */
#include "features/finance/presentation/tabs/finance_partners_tab.h"

#include "common/money/money3.h"
#include "common/widgets/centred.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/theme/app_icons.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/app_context/public/providers.h"
#include "features/finance/controllers/finance_controller.h"
#include "features/finance/presentation/finance_ui.h"
#include "features/finance/providers/finance_providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

namespace zantiro {

namespace {

bool userHas(ProviderContainer& container, const char* permission)
{
    return finance_ui::userHas(container, QString::fromLatin1(permission));
}

// Reads the partners, then the dashboard for those who may see it, one after the other. The
// parameters are by value because the coroutine goes on after its caller has returned.
QCoro::Task<> refreshPartnersData(QPointer<FinanceController> controller, bool withDashboard)
{
    if (!controller)
        co_return;
    QCoro::Task<> partners = controller->refreshPartners();
    co_await partners;
    // The controller may have been destroyed during the wait, so the QPointer is tested again
    // before it is used a second time.
    if (!controller || !withDashboard)
        co_return;
    QCoro::Task<> dashboard = controller->refreshDashboard();
    co_await dashboard;
}

// Uses QString::number, which always writes a point: 5 gives "5.0000 %" on the card, where the
// dialogs' questions write a comma.
QString shareText(double percent) { return QString::number(percent, 'f', 4) + QStringLiteral(" %"); }

} // namespace

MiniInfo::MiniInfo(const QString& label, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("mini_info"));
    setFixedWidth(160);
    setRole(this, Role::panel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("mini_info_label"));
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("mini_info_amount"));
    setRole(m_amount, Role::figure);
    // The box has a fixed width, so a long amount has to wrap onto another line instead of being
    // cut off.
    m_amount->setWordWrap(true);
    keepAlignedToLayout(m_label, Qt::AlignLeft | Qt::AlignVCenter);
    keepAlignedToLayout(m_amount, Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(m_label);
    column->addWidget(m_amount);
}

void MiniInfo::setAmount(const QString& amount) { m_amount->setText(amount); }
QString MiniInfo::label() const { return m_label->text(); }
QString MiniInfo::amount() const { return m_amount->text(); }

// Name, avatar and share are written here once and have no setter. A partner whose name or share
// changes therefore needs a new card, which is what keyOf() brings about in the tab.
PartnerCard::PartnerCard(const CompanyPartnerModel& partner, FinanceController& controller,
    PartnersRefresh refresh, QWidget* parent)
    : QFrame(parent)
    , m_partner(partner)
    , m_controller(&controller)
    , m_refresh(std::move(refresh))
{
    setObjectName(QStringLiteral("partner_card"));
    setRole(this, Role::card);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    const QString name = shownField(partner.fullName);
    // The avatar is the first letter in capitals, or "?" when the shown name is empty, as left(1)
    // would leave it blank.
    m_avatar = new QLabel(name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper(), this);
    m_avatar->setObjectName(QStringLiteral("partner_avatar"));
    setRole(m_avatar, Role::avatar);
    auto* title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("partner_name"));
    setRole(title, Role::strong);
    m_share = new QLabel(shareText(partner.profitSharePercent), this);
    m_share->setObjectName(QStringLiteral("partner_share"));
    setRole(m_share, Role::chip);
    setBordered(m_share, true);
    header->addWidget(m_avatar);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_share);
    column->addLayout(header);

    m_profit = new QStackedWidget(this);
    auto* loadingRow = new QWidget(m_profit);
    auto* loadingLayout = new QHBoxLayout(loadingRow);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new CircularProgressIndicator(loadingRow);
    spinner->setDiameter(16);
    m_loading = new QLabel(QStringLiteral("Chargement du solde associé..."), loadingRow);
    m_loading->setObjectName(QStringLiteral("partner_profit_loading"));
    loadingLayout->addWidget(spinner);
    loadingLayout->addWidget(m_loading, 1);
    m_error = new QLabel(m_profit);
    m_error->setObjectName(QStringLiteral("partner_profit_error"));
    m_error->setWordWrap(true);
    keepAlignedToLayout(m_error, Qt::AlignLeft | Qt::AlignVCenter);
    setTone(m_error, Tone::danger);
    auto* figures = new QWidget(m_profit);
    auto* flow = new FlowLayout(figures);
    flow->setContentsMargins(0, 0, 0, 0);
    // setProfit() fills these boxes by position, 0 to 3, so this order has to match the order of
    // the amounts there.
    for (const QString& label : { QStringLiteral("Distribué"), QStringLiteral("Retiré"),
             QStringLiteral("Réinvesti"), QStringLiteral("Disponible") }) {
        auto* info = new MiniInfo(label, figures);
        flow->addWidget(info);
        m_figures.append(info);
    }
    // The order of insertion gives the page numbers used by setProfit() and profitLine(): 0 for
    // loading, 1 for the error, 2 for the figures.
    m_profit->addWidget(loadingRow);
    m_profit->addWidget(m_error);
    m_profit->addWidget(figures);
    column->addWidget(m_profit);

    m_actions = new QWidget(this);
    auto* actions = new QHBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addStretch(1);
    m_pay = new QPushButton(QStringLiteral("Payer"), m_actions);
    m_pay->setObjectName(QStringLiteral("partner_pay"));
    m_pay->setProperty("variant", QStringLiteral("outlined"));
    m_reinvest = new QPushButton(QStringLiteral("Réinvestir"), m_actions);
    m_reinvest->setObjectName(QStringLiteral("partner_reinvest"));
    actions->addWidget(m_pay);
    actions->addWidget(m_reinvest);
    column->addWidget(m_actions);
    connect(m_pay, &QPushButton::clicked, this, [this] { showPayDialog(); });
    connect(m_reinvest, &QPushButton::clicked, this, [this] { showReinvestDialog(); });
    // Starts the card on the loading page with its actions hidden. It has to come last, since it
    // reaches renderActions(), which uses the buttons and their container.
    setProfit(nullptr);
}

// Identifies a card by what its header shows; id 7 with a share of 12.5 gives "7|12.5|" followed
// by the name. Seventeen significant digits tell any two different doubles apart, so the smallest
// change of share counts. The name is substituted last, so a "%1" inside it is not taken for a
// placeholder.
QString PartnerCard::keyOf(const CompanyPartnerModel& partner)
{
    return QStringLiteral("%1|%2|%3")
        .arg(partner.id)
        .arg(partner.profitSharePercent, 0, 'g', 17)
        .arg(partner.fullName);
}

void PartnerCard::setProfit(const AsyncValue<PartnerAvailableProfitModel>* profit)
{
    // Cleared first, so that an error or a loading state leaves no former balance behind for the
    // buttons or the dialogs to use.
    m_available.reset();
    // The error comes first, even if a value is there too. Figures are shown only once nothing is
    // loading; during a new reading the card goes back to the spinner. A null pointer, meaning no
    // entry for this partner, also ends on the loading page.
    if (profit && profit->hasError()) {
        m_error->setText(QStringLiteral("Erreur profit associé: ") + failureWords(profit->error()));
        m_profit->setCurrentIndex(1);
    } else if (profit && !profit->isLoading() && profit->value()) {
        const PartnerAvailableProfitModel& figures = *profit->value();
        m_figures.at(0)->setAmount(moneyTnd(figures.totalDistributedProfit));
        m_figures.at(1)->setAmount(moneyTnd(figures.totalWithdrawals));
        m_figures.at(2)->setAmount(moneyTnd(figures.totalReinvestedProfit));
        m_figures.at(3)->setAmount(moneyTnd(figures.availableProfit));
        m_available = figures.availableProfit;
        m_profit->setCurrentIndex(2);
    } else {
        m_profit->setCurrentIndex(0);
    }
    renderActions();
}

void PartnerCard::setCanAct(bool canAct)
{
    m_canAct = canAct;
    renderActions();
}

// Called after either input changes, so setCanAct() and setProfit() may come in any order. An
// unknown balance hides the buttons; a known one shows them but enables them only above zero. A
// balance of 0 gives two visible, disabled buttons, and 250 enables both.
void PartnerCard::renderActions()
{
    m_actions->setVisible(m_canAct && m_available.has_value());
    const bool positive = m_available.value_or(0) > 0;
    m_pay->setEnabled(positive);
    m_reinvest->setEnabled(positive);
}

// Gives the sentence on display while loading or after an error, and an empty string once the
// figures are shown.
QString PartnerCard::profitLine() const
{
    switch (m_profit->currentIndex()) {
    case 0:
        return m_loading->text();
    case 1:
        return m_error->text();
    default:
        return {};
    }
}

FinanceProfitActionDialog* PartnerCard::showPayDialog()
{
    return showDialog(FinanceProfitActionDialog::Action::pay);
}

FinanceProfitActionDialog* PartnerCard::showReinvestDialog()
{
    return showDialog(FinanceProfitActionDialog::Action::reinvest);
}

FinanceProfitActionDialog* PartnerCard::showDialog(FinanceProfitActionDialog::Action action)
{
    // Repeats the conditions behind the buttons, for calls that don't come from a click. An
    // unknown balance counts as 0 and returns here, which is what allows *m_available to be read
    // below.
    if (!m_canAct || !m_controller || m_available.value_or(0) <= 0)
        return nullptr;
    // A child of the card: a partner who is no longer listed takes the dialog away with it.
    auto* dialog
        = new FinanceProfitActionDialog(action, m_partner, *m_available, *m_controller, m_refresh, this);
    // open() returns at once, so the caller gets the dialog while it is still on screen. It
    // deletes itself when closed, and the returned pointer must not be used after that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

FinancePartnersTab::FinancePartnersTab(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("finance_partners_tab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);

    m_stack = new QStackedWidget(this);
    m_message = finance_ui::centredSentence(QStringLiteral("partners_message"), m_stack);
    m_spinner = new CircularProgressIndicator;
    // The pages are numbered by insertion: 0 for the message, 1 for the spinner, 2 for the
    // scrolled list added further down. renderPartners() switches by these numbers.
    m_stack->addWidget(m_message);
    m_stack->addWidget(centred(m_spinner));
    auto* scroll = new QScrollArea(m_stack);
    scroll->setObjectName(QStringLiteral("partners_list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_list = new QWidget(scroll);
    m_rows = new QVBoxLayout(m_list);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(12);

    auto* actions = new QHBoxLayout;
    m_refreshButton = installRefreshAction(this, [this] { refreshFromUser(); });
    m_add = new QPushButton(AppIcons::icon(AppIcon::add, AppTheme::colors().onPrimary),
        QStringLiteral("Ajouter associé"), m_list);
    m_add->setObjectName(QStringLiteral("partners_add"));
    actions->addWidget(m_refreshButton);
    actions->addStretch(1);
    actions->addWidget(m_add);
    m_rows->addLayout(actions);
    connect(m_add, &QPushButton::clicked, this, [this] { showCreatePartnerDialog(); });

    m_empty = new QFrame(m_list);
    m_empty->setObjectName(QStringLiteral("partners_empty"));
    setRole(m_empty, Role::card);
    auto* emptyLayout = new QVBoxLayout(m_empty);
    emptyLayout->addWidget(new QLabel(QStringLiteral("Aucun associé enregistré."), m_empty));
    m_rows->addWidget(m_empty);
    // The stretch must remain the last item, to keep the cards at the top. Cards are inserted
    // before it, from position 2 on.
    m_rows->addStretch(1);
    scroll->setWidget(m_list);
    m_stack->addWidget(scroll);
    column->addWidget(m_stack, 1);

    // The listeners come after the widgets because their callbacks write to them. A change of user
    // can alter the permissions, so it runs the full render(); a change of the finance state only
    // concerns the partners.
    m_user = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { render(); });
    m_state
        = m_container.listen(financeControllerProvider, [this](const FinanceState&) { renderPartners(); });
    render();
}

FinancePartnersTab::~FinancePartnersTab() = default;

FinanceController& FinancePartnersTab::controller() const
{
    return *m_container.notifier(financeControllerProvider);
}

// Walks the layout rather than m_cards, so the result follows the order on screen. The row of
// actions and the stretch have no widget and the empty card is another type, so the cast drops
// them.
QList<PartnerCard*> FinancePartnersTab::cards() const
{
    QList<PartnerCard*> out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* card = qobject_cast<PartnerCard*>(m_rows->itemAt(i)->widget()))
            out.append(card);
    return out;
}

void FinancePartnersTab::render()
{
    m_add->setVisible(userHas(m_container, "PARTNER_FINANCE_MANAGE"));
    renderPartners();
}

void FinancePartnersTab::renderPartners()
{
    // The permission is tested before the state is looked at, then the error, then the absence of
    // a value. The list needs all three passed; being loaded again is not tested, so a list that
    // still has its value stays on screen.
    if (!userHas(m_container, "PARTNER_FINANCE_VIEW")) {
        m_message->setText(QStringLiteral("Vous n'avez pas l'autorisation de consulter les associés."));
        m_stack->setCurrentIndex(0);
        return;
    }
    const FinanceState& state = m_container.read(financeControllerProvider);
    if (state.partners.hasError()) {
        m_message->setText(QStringLiteral("Erreur associés: ") + failureWords(state.partners.error()));
        m_stack->setCurrentIndex(0);
        return;
    }
    if (!state.partners.value()) {
        m_stack->setCurrentIndex(1);
        return;
    }
    m_stack->setCurrentIndex(2);
    const QList<CompanyPartnerModel>& partners = *state.partners.value();
    const bool canAct = userHas(m_container, "PROFIT_DISTRIBUTION_MANAGE");
    // The cards of partners still listed as they were stay, with any dialog open on them.
    QList<PartnerCard*> previous = m_cards;
    QList<PartnerCard*> ordered;
    for (const CompanyPartnerModel& partner : partners) {
        const QString key = PartnerCard::keyOf(partner);
        const auto same = std::find_if(
            previous.begin(), previous.end(), [&key](const PartnerCard* card) { return card->key() == key; });
        // A reused card is taken out of "previous", so it can't be matched twice and what remains
        // there is exactly what has to go. With A, B and C shown and a new list of B and A with
        // another share, B keeps its card, A gets a new one, and the old A and C are deleted.
        if (same != previous.end()) {
            ordered.append(*same);
            previous.erase(same);
        } else {
            ordered.append(new PartnerCard(partner, controller(), refreshAction(), m_list));
        }
    }
    qDeleteAll(previous);
    m_cards = ordered;
    // Taken out and inserted again to follow the order of the new list. Removing a widget from a
    // layout neither hides nor deletes it, so a dialog open on a card is not disturbed.
    for (PartnerCard* card : ordered)
        m_rows->removeWidget(card);
    int at = 2; // after the actions and the empty card
    for (PartnerCard* card : ordered) {
        m_rows->insertWidget(at++, card);
        card->setCanAct(canAct);
        const auto entry = state.partnerAvailableProfits.constFind(card->partner().id);
        // A partner without an entry yet gets null, which the card shows as loading.
        card->setProfit(entry == state.partnerAvailableProfits.constEnd() ? nullptr : &*entry);
        // A child created once its parent is on screen starts hidden, so new cards need this call;
        // for the others it changes nothing.
        card->show();
    }
    m_empty->setVisible(partners.isEmpty());
}

PartnersRefresh FinancePartnersTab::refreshAction()
{
    // The permission is read when the action runs, not when it is made: a card may keep its copy
    // for long, and the user's rights may have changed by then. The closure holds the controller
    // by QPointer and doesn't capture the tab.
    return [controller = QPointer<FinanceController>(&controller()), container = &m_container] {
        return refreshPartnersData(controller, userHas(*container, "FINANCE_VIEW"));
    };
}

// The function object is a temporary, gone once this line returns. The task can go on without it
// because the lambda is no coroutine itself: it only calls refreshPartnersData, which has its own
// copies.
QCoro::Task<> FinancePartnersTab::refreshAllPartnersData() { return refreshAction()(); }

void FinancePartnersTab::refreshFromUser()
{
    // m_refreshing turns away a second request while one is running, including one that doesn't
    // come through the disabled button.
    if (m_refreshing || !userHas(m_container, "PARTNER_FINANCE_VIEW"))
        return;
    m_refreshing = true;
    m_refreshButton->setEnabled(false);
    const auto done = [this] {
        m_refreshing = false;
        m_refreshButton->setEnabled(true);
    };
    // "done" is passed for success and also called on failure, so the button comes back either
    // way. On failure that happens before the error is reported.
    startTask(this, refreshAllPartnersData(), done, [done](const std::exception_ptr& error) {
        done();
        reportUncaughtAsyncError(error);
    });
}

FinancePartnerDialog* FinancePartnersTab::showCreatePartnerDialog()
{
    // Creating asks for the right to view as well as the right to manage, whereas the button's own
    // visibility depends on the second alone.
    if (!userHas(m_container, "PARTNER_FINANCE_VIEW") || !userHas(m_container, "PARTNER_FINANCE_MANAGE"))
        return nullptr;
    auto* dialog = new FinancePartnerDialog(controller(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The message is shown only if the tab is still visible when the dialog is accepted. Nothing
    // is reloaded here: the list follows the finance state through its listener.
    connect(dialog, &QDialog::accepted, this, [this] {
        if (isVisible())
            SnackbarUtil::showSuccess(this, QStringLiteral("Associé ajouté"));
    });
    dialog->open();
    return dialog;
}

} // namespace zantiro
