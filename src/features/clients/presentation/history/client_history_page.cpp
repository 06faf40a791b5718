/*
 * Shows one customer's history as a page driven by a provider key made of the client id, the
 * purchases page and the payment filter. watch() subscribes to that key, and render() turns each
 * state into one of three stacked views: loading, error or content. Purchases changes go through
 * the key and so to the provider, while debts and payments are sorted and sliced locally from
 * m_history by redrawTabs(). A payment, an edit or the closing of the payments sheet ends in
 * refresh(), which invalidates the current key and brings the new state back through render().
 */
#include "features/clients/presentation/history/client_history_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/widget_task.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/network/api_error.h"
#include "core/state/provider_container.h"
#include "core/theme/app_icons.h"
#include "core/theme/theme_roles.h"
#include "features/clients/presentation/client_navigation.h"
#include "features/clients/presentation/detail_client_page.h"
#include "features/clients/presentation/history/client_history_provider.h"
#include "features/clients/presentation/history/debts_tab.h"
#include "features/clients/presentation/history/purchases_tab.h"
#include "features/clients/presentation/history/summary_cards.h"
#include "features/debts/presentation/public/pay_debt_sheet.h"
#include "features/debts/presentation/public/payments_history_sheet.h"

#include <QDebug>
#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace zantiro {

namespace {

QToolButton* barAction(AppIcon glyph, const QString& tooltip, const char* name)
{
    // Created without a parent; the constructor hands the three buttons to the app bar.
    auto* button = new QToolButton;
    button->setObjectName(QLatin1StringView(name));
    button->setAutoRaise(true);
    button->setIcon(AppIcons::icon(glyph));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(tooltip);
    return button;
}

QString titleFor(qint64 clientId, const QString& clientName)
{
    // Without a name the id identifies the customer: id 12 gives "Fiche client #12".
    return clientName.isEmpty() ? QStringLiteral("Fiche client #%1").arg(clientId)
                                : QStringLiteral("Fiche client — ") + clientName;
}

// Builds the record the payment sheet takes. The amounts, dates and status come from the history
// row, the customer id and name from the page.
Debt debtOf(const ClientDebtHistory& row, qint64 clientId, const QString& clientName)
{
    Debt debt;
    debt.id = row.debtId;
    debt.saleId = row.saleId;
    debt.saleCode = row.saleCode;
    debt.documentNumber = row.documentNumber;
    debt.saleDate = row.saleDate;
    debt.customerId = clientId;
    debt.customerName = clientName;
    debt.totalAmount = row.totalAmount;
    debt.paidAmount = row.paidAmount;
    debt.remainingAmount = row.remainingAmount;
    debt.status = row.status;
    debt.dueDate = row.dueDate;
    return debt;
}

} // namespace

ClientHistoryPage::ClientHistoryPage(ProviderContainer& container, qint64 clientId, const QString& clientName,
    Client client, ClientUpdated onClientUpdated, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_clientId(clientId)
    , m_clientName(clientName)
    , m_client(std::move(client))
    , m_onClientUpdated(std::move(onClientUpdated))
    , m_collect(barAction(AppIcon::wallet, QStringLiteral("Encaisser client"), "collectAction"))
    , m_edit(barAction(AppIcon::edit, QStringLiteral("Modifier client"), "editClient"))
    , m_refresh(barAction(AppIcon::refresh, QStringLiteral("Rafraîchir"), "refreshHistory"))
    , m_stack(new QStackedWidget)
    , m_loadingView(new AppLoadingState(QStringLiteral("Chargement de l’historique…")))
    , m_errorView(new AppErrorState(QStringLiteral("Impossible de charger les données."),
          QStringLiteral("Veuillez réessayer."), [this] { refresh(); }))
    , m_summary(new SummaryCards)
    , m_tabs(new QTabWidget)
{
    setObjectName(QStringLiteral("clientHistoryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Built in the body and not in the initializer list because it takes the three buttons, which
    // must exist first.
    m_bar = new PageAppBar(titleFor(clientId, clientName), { m_collect, m_edit, m_refresh }, true);
    column->addWidget(m_bar);
    column->addWidget(m_stack, 1);

    // A new filter restarts at page 0, since the page reached under the old filter may not exist
    // under the new one. Moving to another page keeps the filter.
    m_purchases = new PurchasesTab({
        .chooseFilter = [this](const QString& filter) { changeKey(0, filter); },
        .goToPage = [this](int page) { changeKey(page, m_paymentFilter); },
        .openTicket = [this](qint64 saleId) { openTicket(saleId); },
    });
    m_debts = new DebtsTab({
        .flipOrder =
            [this] {
                // The order and the page are local, so a redraw is enough and nothing is
                // requested. Flipping returns to the first page because the rows at the current
                // position are no longer the same ones.
                m_debtSortAscending = !m_debtSortAscending;
                m_debtsPage = 0;
                redrawTabs();
            },
        .goToPage =
            [this](int page) {
                m_debtsPage = page;
                redrawTabs();
            },
        .pay = [this](const ClientDebtHistory& debt) { payDebt(debt); },
        .showPayments = [this](const ClientDebtHistory& debt) { showDebtPayments(debt); },
    });
    m_payments = new PaymentsTab([this](int page) {
        m_paymentsPage = page;
        redrawTabs();
    });
    m_tabs->setObjectName(QStringLiteral("historyTabs"));
    m_tabs->addTab(m_purchases, QStringLiteral("Achats"));
    m_tabs->addTab(m_debts, QStringLiteral("Crédits"));
    m_tabs->addTab(m_payments, QStringLiteral("Paiements"));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("historyContent"));
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(12);
    body->addWidget(m_summary);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("historyTabsCard"));
    setRole(card, Role::panel);
    auto* inCard = new QVBoxLayout(card);
    inCard->setContentsMargins(0, 0, 0, 0);
    inCard->addWidget(m_tabs);
    body->addWidget(card, 1);

    // The order fixes the indexes: loading 0, error 1, content 2. showHistory() selects the
    // content by index 2, so a view inserted before it would break that call.
    m_stack->addWidget(m_loadingView);
    m_stack->addWidget(m_errorView);
    m_stack->addWidget(content);

    // The bar button and the button of the summary cards lead to the same method, which therefore
    // checks the amount itself.
    connect(m_collect, &QToolButton::clicked, this, &ClientHistoryPage::collect);
    connect(m_summary->collectButton(), &QPushButton::clicked, this, &ClientHistoryPage::collect);
    connect(m_edit, &QToolButton::clicked, this, &ClientHistoryPage::editClient);
    connect(m_refresh, &QToolButton::clicked, this, &ClientHistoryPage::refresh);
    // Comes last because render() can run once the page is subscribed, and it uses the stack, the
    // summary and the three tabs.
    watch();
}

ClientHistoryPage::~ClientHistoryPage() = default;

ClientHistoryParams ClientHistoryPage::key() const
{
    return ClientHistoryParams {
        .clientId = m_clientId, .page = m_purchasesPage, .paymentFilter = m_paymentFilter
    };
}

QToolButton* ClientHistoryPage::collectAction() const
{
    return m_shown == Shown::history ? m_collect : nullptr;
}

// Only the current key is invalidated. The subscription made by watch() stays in place and
// delivers the following states to render().
void ClientHistoryPage::refresh() { m_container.invalidate(clientHistoryProvider(key())); }

void ClientHistoryPage::watch()
{
    // Replaces the subscription to the former key, so this must run again after each change to a
    // part of key(); otherwise the page keeps following the old one.
    m_subscription = m_container.listen(
        clientHistoryProvider(key()), [this](const AsyncValue<ClientHistory>& state) { render(state); },
        true);
}

// Tests the error first, then the value, so a state that carries both shows the error. A state
// with a value is drawn even while a reload is running, which keeps the previous result on screen.
void ClientHistoryPage::render(const AsyncValue<ClientHistory>& state)
{
    const ClientHistoryParams current = key();
    // Computed before m_shown and m_shownKey are overwritten below. The test on Shown::nothing
    // keeps the default m_shownKey from passing for a key already drawn.
    const bool sameKey = m_shownKey == current && m_shown != Shown::nothing;
    if (state.hasError()) {
        // An error state that follows another one for the same key is not logged again; the view
        // is still updated with the newest error.
        if (!(sameKey && m_shown == Shown::error))
            qWarning().noquote() << "ClientHistoryPage load failed: " + state.errorMessage();
        m_shown = Shown::error;
        showFailure(state.error());
        m_stack->setCurrentWidget(m_errorView);
    } else if (const ClientHistory* history = state.value()) {
        m_shown = Shown::history;
        showHistory(*history);
    } else if (!(sameKey && m_shown == Shown::error)) {
        // A refresh after an error keeps the error until its answer; a key without a result loads.
        m_shown = Shown::loading;
        m_stack->setCurrentWidget(m_loadingView);
    }
    // Recorded once the branches are done, for the comparison at the next state.
    m_shownKey = current;
    m_collect->setVisible(m_shown == Shown::history);
    // Brings back the buttons that showFailure() hides for an unknown client. Loading leaves them
    // as they are.
    if (m_shown == Shown::history) {
        m_refresh->setVisible(true);
        m_edit->setVisible(true);
    }
}

namespace {

// Rethrows the stored exception to recover its type, the only portable way to look inside an
// exception_ptr. A null pointer, another exception type or an ApiError with a status other than
// 404 gives false.
bool notFound(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError& refused) {
        return refused.status() == 404;
    } catch (...) {
    }
    return false;
}

} // namespace

// A client the server does not know any more cannot be loaded again: no retry is offered for it.
void ClientHistoryPage::showFailure(const std::exception_ptr& error)
{
    const bool gone = notFound(error);
    m_errorView->setTitle(
        gone ? QStringLiteral("Client introuvable") : QStringLiteral("Impossible de charger les données."));
    m_errorView->setMessage(gone
            ? QStringLiteral("Ce client n'existe plus sur le serveur : revenez à la liste des clients.")
            : QStringLiteral("Veuillez réessayer."));
    // Visibility is set both ways, so a later failure of another kind offers the retry, refresh
    // and edit buttons again.
    m_errorView->retryButton()->setVisible(!gone);
    m_refresh->setVisible(!gone);
    m_edit->setVisible(!gone);
}

void ClientHistoryPage::showHistory(const ClientHistory& history)
{
    // Stored before redrawTabs(), which reads it, and kept for later local page changes and for
    // the amount in collect().
    m_history = history;
    m_summary->setSummary(history.summary);
    // With nothing left to pay the button stays visible but disabled.
    m_collect->setEnabled(history.summary.totalRemaining > 0);
    redrawTabs();
    m_stack->setCurrentIndex(2);
}

void ClientHistoryPage::redrawTabs()
{
    // The purchases tab gets the whole history with its page and filter, since its rows are paged
    // by the server. The other two get full lists and cut out their own page.
    m_purchases->show(m_history, m_purchasesPage, m_paymentFilter);
    m_debts->show(m_history.debts, m_debtsPage, m_debtSortAscending);
    m_payments->show(m_history.debtPayments, m_paymentsPage);
}

void ClientHistoryPage::changeKey(int purchasesPage, const QString& filter)
{
    // Both parts are set before watch(), so a single subscription is made, for the final key. The
    // local pages of debts and payments are not touched.
    m_purchasesPage = purchasesPage;
    m_paymentFilter = filter;
    watch();
}

void ClientHistoryPage::collect()
{
    // Written as a negated comparison so that NaN stops here too, along with zero and negative
    // amounts.
    if (!(m_history.summary.totalRemaining > 0))
        return;
    openPayClientDebtSheet(
        m_container, m_clientId, m_clientName, m_history.summary.totalRemaining, this, [this](bool paid) {
            // A sheet closed without a payment leaves the data as it is and causes no reload.
            if (paid)
                refresh();
        });
}

void ClientHistoryPage::editClient()
{
    // The callback is stored in the edit page and may run when this page is already destroyed; the
    // guarded pointer then reads as null and the callback does nothing.
    QPointer<ClientHistoryPage> self = this;
    auto onSaved = [self] {
        if (!self)
            return;
        // With no callback to wait for, the history is reloaded at once. Otherwise the refresh is
        // passed as the continuation of the caller's task.
        if (!self->m_onClientUpdated) {
            self->refresh();
            return;
        }
        startTask(self.data(), self->m_onClientUpdated(), [self] { self->refresh(); });
    };
    pushClientPage(std::make_unique<DetailClientPage>(m_container, m_client, std::move(onSaved)), this);
}

void ClientHistoryPage::openTicket(qint64 saleId)
{
    m_container.read(navServiceProvider)
        ->pushRoute(QStringLiteral("saleTicketDetails"), { { QStringLiteral("saleId"), saleId } });
}

void ClientHistoryPage::payDebt(const ClientDebtHistory& row)
{
    openPayDebtSheet(m_container, debtOf(row, m_clientId, m_clientName), this, [this](bool paid) {
        if (paid)
            refresh();
    });
}

void ClientHistoryPage::showDebtPayments(const ClientDebtHistory& row)
{
    auto* sheet = new PaymentsHistorySheet(m_container, row.debtId, row.saleCode, this);
    // open() returns at once, so the sheet cannot live on the stack; it deletes itself when
    // closed.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The signal fires however the dialog ends, so the history is reloaded even when it is merely
    // dismissed.
    connect(sheet, &QDialog::finished, this, &ClientHistoryPage::refresh);
    sheet->open();
}

} // namespace zantiro
