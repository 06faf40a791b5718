/*
 * Holds the till's queue of operations and the part of its state that ties it to a cash register,
 * a session and a server cart. The constructor queues the start-up work, and later operations wait
 * behind it in m_waiting while m_busy is set. Before an operation runs, the bound register is
 * compared with m_followedRegister, and a change first rebuilds session, cart and sales. Start-up,
 * a register change and a request for a new cart meet in createShoppingWithSessionNow, which
 * publishes the ticket the server answers. Layout and catalogue changes publish directly, outside
 * the queue.
 */
#include "features/pos/state/pos_state_notifier.h"

#include "core/async/fire_and_forget.h"
#include "core/platform/platform_providers.h"
#include "core/platform/preferences.h"
#include "core/session/signed_in_user.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/cash/public/cash_controller.h"
#include "features/cash/public/cash_providers.h"
#include "features/clients/public/client_picker_result.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/providers.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace zantiro {

namespace {

const QString kLayoutKey = QStringLiteral("posLayout");

} // namespace

const StateNotifierProvider<PosStateNotifier> posStateProvider(
    userScoped, [](Ref& ref) { return std::make_unique<PosStateNotifier>(ref); });

PosStateNotifier::PosStateNotifier(Ref& ref)
    : StateNotifier<PosState>(PosState {})
    , m_ref(ref)
{
    // Must be set before the queue is used: the first turn compares it with the binding, and an
    // unequal value would run followRegisterNow ahead of the start-up.
    m_followedRegister = PosDeviceLocalDatasource::boundRegister(preferences());
    fireAndForget(enqueue([this](Ref& run) { return _bootstrap(run); }));
}

PosStateNotifier::~PosStateNotifier()
{
    // Work still waiting for its turn is not started.
    m_closing = true;
    // Each coroutine resumed here finds m_closing set, so await_resume gives false and runQueued
    // returns before touching its operation. It does not call endTurn either, which leaves this
    // loop as the only one emptying the deque. Resuming the handles, rather than dropping them,
    // lets the suspended tasks finish.
    while (!m_waiting.empty()) {
        const std::coroutine_handle<> waiting = m_waiting.front();
        m_waiting.pop_front();
        waiting.resume();
    }
}

void PosStateNotifier::attachView(PosContext view)
{
    m_view = std::move(view);
    // The exchange empties m_unshownFailure as it is read, so a view attached later does not show
    // the same failure again.
    if (m_view && m_unshownFailure)
        m_view->showToast(*std::exchange(m_unshownFailure, std::nullopt));
}

// --- the queue ---

bool PosStateNotifier::Turn::await_ready() const noexcept
{
    // Tested before m_busy, so that work asked for during destruction does not suspend in a queue
    // nobody will serve. It passes without claiming the turn, and await_resume then refuses it.
    if (owner.m_closing)
        return true;
    if (owner.m_busy)
        return false;
    owner.m_busy = true;
    return true;
}

void PosStateNotifier::Turn::await_suspend(std::coroutine_handle<> waiting)
{
    owner.m_waiting.push_back(waiting);
}

// With A running and B then C waiting, the end of A pops B and leaves m_busy true, so a D asked
// for meanwhile lines up behind C instead of overtaking it. Only an end with nobody waiting frees
// the queue.
void PosStateNotifier::endTurn()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes on without the queue standing free in between.
    const std::coroutine_handle<> next = m_waiting.front();
    m_waiting.pop_front();
    // Runs the next operation inside this call up to its first real wait, so it may already have
    // changed the state when the caller of the finished one gets its result.
    next.resume();
}

QCoro::Task<> PosStateNotifier::enqueue(Operation operation)
{
    try {
        co_await runQueued(m_ref, std::move(operation));
    } catch (const RunDisposed&) {
        // The holder went with its container while this waited: nothing is left to do.
    }
}

// The operation is held in this coroutine's own parameter, so its captures live until it has
// ended, however long it waited. A failure is stored, the turn is passed on, and only then is it
// rethrown: one failed operation does not hold up those behind it.
QCoro::Task<> PosStateNotifier::runQueued(Ref& ref, Operation operation)
{
    const bool started = co_await Turn { *this };
    if (!started)
        co_return;
    std::exception_ptr failure;
    try {
        // Checked when the turn comes, not when the work was asked for, since the pairing may
        // change during the wait. If following the register throws, the operation is skipped and
        // its caller gets that failure.
        if (PosDeviceLocalDatasource::boundRegister(preferences()) != m_followedRegister)
            co_await followRegisterNow(ref);
        co_await operation(ref);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    endTurn();
    if (failure)
        std::rethrow_exception(failure);
}

// --- services ---

void PosStateNotifier::_toast(const PosContext& context, const QString& text)
{
    // The caller's own screen comes first, then the attached one; with neither, the text is
    // dropped. Messages that must outlast a missing screen go through _failure.
    const PosContext& target = context ? context : m_view;
    if (target)
        target->showToast(text);
}

const QString PosStateNotifier::kValidating
    = QStringLiteral("Vente en cours de validation : le panier ne change pas avant sa réponse.");

bool PosStateNotifier::refusedWhileValidating(const PosContext& context)
{
    if (!state().isSubmitting)
        return false;
    _toast(context, kValidating);
    if (const PosContext& target = context ? context : m_view)
        target->playAlert();
    return true;
}

void PosStateNotifier::_failure(const PosContext& context, const QString& text)
{
    qWarning().noquote() << "[POS]" << text;
    // Only one failure is kept for the view to come: a second one replaces the first, though both
    // are in the console.
    if (!context && !m_view) {
        m_unshownFailure = text;
        return;
    }
    _toast(context, text);
}

QString PosStateNotifier::failureText() { return CashController::failureText(std::current_exception()); }

Preferences& PosStateNotifier::preferences() { return *m_ref.read(preferencesProvider); }

CashController& PosStateNotifier::cashController()
{
    return *m_ref.notifier(cashControllerProvider(signedInCashControllerKey(preferences())));
}

std::optional<CashState> PosStateNotifier::cashState()
{
    // Asked first because cashController() needs a signed-in user for its key; without one the
    // answer is none rather than an exception.
    if (!signedInUserId(preferences()))
        return std::nullopt;
    return cashController().state();
}

ShoppingCartController& PosStateNotifier::shoppingCarts()
{
    return *m_ref.notifier(shoppingCartControllerProvider);
}

CartItemController& PosStateNotifier::cartItems() { return *m_ref.notifier(cartItemControllerProvider); }

ArticleController& PosStateNotifier::articles() { return *m_ref.notifier(articleControllerProvider); }

// --- start-up, layout, server cart ---

QCoro::Task<> PosStateNotifier::_bootstrap(Ref& ref)
{
    Preferences& prefs = preferences();
    const qint64 registerId = PosDeviceLocalDatasource::boundRegister(prefs);
    const std::optional<QString> storedLayout = prefs.getString(kLayoutKey);
    const SectorConfig cfg = co_await SectorConfig::load(prefs);
    // Published before the session is restored, so the register is already in the state during
    // that wait.
    publish({ .cashRegisterId = registerId });

    std::optional<CashState> cash;
    if (!PosDeviceLocalDatasource::isPaired(prefs)) {
        // The page says this computer is not paired; the server would refuse the session.
    } else if (signedInUserId(prefs)) {
        CashController& controller = cashController();
        co_await controller.restore();
        cash = controller.state();
    } else {
        // No cashier to open a session for: said at once rather than at the first F4.
        _failure(nullptr, NoSignedInUserError::message());
    }
    const bool sessionOpen = cash && cash->sessionId;
    if (!sessionOpen) {
        publish({ .cart = QList<PosLine> {},
            .shoppingCartId = -1,
            .cartDiscount = 0.0,
            .lastEditedProductId = std::nullopt });
    } else {
        try {
            co_await createShoppingWithSessionNow(ref, *cash);
        } catch (const std::exception&) {
            // The till still starts: the next article added makes the cart.
            _failure(nullptr, QStringLiteral("Panier serveur non créé : ") + failureText());
        }
    }

    // A missing name and one posLayoutFromName does not know both give the grid.
    const PosLayout layout
        = storedLayout ? posLayoutFromName(*storedLayout).value_or(PosLayout::grid) : PosLayout::grid;
    // hasOpenCash follows the session, not the cart: it is true even when creating the server cart
    // failed just above.
    publish({ .cfg = cfg,
        .layout = layout,
        .catalogCollapsed = layout == PosLayout::scan,
        .hasOpenCash = sessionOpen,
        .selectedClientId = std::nullopt,
        .selectedClientName = ClientPickerResult::counter().name });
}

QCoro::Task<> PosStateNotifier::setLayout(PosLayout layout)
{
    // Choosing the current layout again changes nothing, so a catalogue the cashier folded or
    // unfolded by hand stays as it is. A real change sets it anew: collapsed for scan, open
    // otherwise.
    if (layout == state().layout)
        co_return;
    preferences().setString(kLayoutKey, posLayoutName(layout));
    publish({ .layout = layout, .catalogCollapsed = layout == PosLayout::scan });
}

// Kept in the state only, not in the preferences: the next start derives it from the stored
// layout.
PosState PosStateNotifier::toggleCatalog()
{
    publish({ .catalogCollapsed = !state().catalogCollapsed });
    return state();
}

QCoro::Task<> PosStateNotifier::createShopping()
{
    return enqueue([this](Ref& ref) { return createShoppingNow(ref); });
}

QCoro::Task<> PosStateNotifier::createShoppingWithSession(CashState cash)
{
    // The session is captured by value because the turn may come long after the caller's own copy
    // is gone.
    return enqueue([this, cash](Ref& ref) { return createShoppingWithSessionNow(ref, cash); });
}

QCoro::Task<> PosStateNotifier::followBinding()
{
    return enqueue([](Ref&) -> QCoro::Task<> { co_return; });
}

// Nothing of the old register's stays: its cart and sales are written and read under it only.
QCoro::Task<> PosStateNotifier::followRegisterNow(Ref& ref)
{
    const qint64 bound = PosDeviceLocalDatasource::boundRegister(preferences());
    // Set before anything can wait or fail, so a failure below does not make the next turn start
    // following all over again. It keeps the number the binding gave, even if the session names
    // another register further down; otherwise the check in runQueued would find a difference at
    // each turn.
    m_followedRegister = bound;
    forgetUnknownSale();
    setCartUnread(false);
    // Makes a history page still on its way for the old register stale, so its answer is not
    // published over the emptied list.
    ++m_historyLoad;
    // Clears the screen before the first wait, so the old register's cart and sales are not shown
    // while the session is restored. With nobody signed in, this is also the final state.
    publish({ .cart = QList<PosLine> {},
        .shoppingCartId = -1,
        .cartDiscount = 0.0,
        .hasOpenCash = false,
        .selectedClientId = std::nullopt,
        .selectedClientName = ClientPickerResult::counter().name,
        .lastEditedProductId = std::nullopt,
        .salesHistory = QList<SalePtr> {},
        .salesHistoryPage = 0,
        .salesHistoryTotalPages = 0,
        .salesHistoryTotalElements = 0,
        .isReturnMode = false,
        .originalSaleId = std::nullopt,
        .originalSaleCode = std::nullopt,
        .cashRegisterId = bound,
        .paymentIdempotencyKey = std::nullopt });
    if (!signedInUserId(preferences()))
        co_return;
    CashController& controller = cashController();
    co_await controller.restore();
    const CashState cash = controller.state();
    if (cash.sessionId && cash.cashRegisterId) {
        // The server's word on the register wins: it may have paired this computer elsewhere.
        publish({ .cashRegisterId = *cash.cashRegisterId });
        try {
            // hasOpenCash becomes true in there only once the cart exists, which is why the
            // failure path has to set it itself.
            co_await createShoppingWithSessionNow(ref, cash);
        } catch (const std::exception&) {
            publish({ .hasOpenCash = true }); // the next article added makes the cart
            _failure(nullptr, QStringLiteral("Panier serveur non créé : ") + failureText());
        }
    }
    // An open history panel would now show the emptied list: it is reloaded from page 0 when a
    // session is open, and closed otherwise.
    if (!state().showSalesHistory)
        co_return;
    if (cash.sessionId)
        co_await loadHistoryPage(nullptr, 0);
    else
        hideSalesHistoryPanel();
}

QCoro::Task<> PosStateNotifier::createShoppingNow(Ref& ref)
{
    const std::optional<CashState> cash = cashState();
    if (!cash || !cash->sessionId || !cash->cashRegisterId) {
        // No session is an ordinary case here, not a failure: the cart goes back to empty with id
        // -1, while the selected client is left as it was.
        publish({ .cart = QList<PosLine> {},
            .shoppingCartId = -1,
            .cartDiscount = 0.0,
            .hasOpenCash = false,
            .lastEditedProductId = std::nullopt });
        co_return;
    }
    co_await createShoppingWithSessionNow(ref, *cash);
}

QCoro::Task<> PosStateNotifier::createShoppingWithSessionNow(Ref&, CashState cash)
{
    // Thrown before any state or stored intent is touched.
    if (!cash.cashRegisterId || !cash.sessionId)
        throw std::logic_error("Contexte caisse/session actif incomplet");
    ShoppingCartController& carts = shoppingCarts();
    const std::optional<qint64> clientId = state().selectedClientId;
    // A creation left pending is reused only if all three values match. After a lost answer for
    // register 1, session 7 and no client, asking the same again finds the stored intent; asking
    // with client 5 replaces it with a new one.
    if (!m_cartCreation || m_cartCreation->cashRegisterId != *cash.cashRegisterId
        || m_cartCreation->sessionId != *cash.sessionId || m_cartCreation->clientId != clientId)
        m_cartCreation = CartCreation { *cash.cashRegisterId, *cash.sessionId, clientId, WriteIntent() };
    WriteIntent intent = m_cartCreation->intent;
    std::optional<PosTicket> created;
    std::exception_ptr failure;
    try {
        created = co_await carts.createShoppingCart(
            *cash.cashRegisterId, *cash.sessionId, clientId, intent.key());
    } catch (...) {
        // Everything is caught so that the intent is settled before the failure goes on to the
        // caller.
        failure = std::current_exception();
    }
    intent.settle(failure ? std::optional(classifyWriteFailure(failure)) : std::nullopt);
    // Once the outcome is known, the next call is a new creation and needs a new intent. A pending
    // one stays stored for the retry.
    if (!intent.isPending())
        m_cartCreation.reset();
    if (failure)
        std::rethrow_exception(failure);
    // A failure has already left the function, so created holds a ticket here. The cart shown
    // until now is replaced only at this point, and a failed creation leaves it unchanged.
    const PosTicket& ticket = *created;
    publish({ .cart = ticket.cartItems,
        .shoppingCartId = ticket.id,
        .cartDiscount = 0.0,
        .hasOpenCash = true,
        .lastEditedProductId = std::nullopt });
}

} // namespace zantiro
