// Writes of the server cart whose answer is lost, held or unreadable: the till shows that it waits,
// then says what happened, and takes the server's cart for its own before it goes on.
#include "features/pos/state/pos_state_notifier.h"

#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/state/cart_after_client_change.h"
#include "features/pos/state/write_outcome.h"

#include <QDebug>

namespace zantiro {

namespace {

const QString kUnknownSale = QStringLiteral(
    "Paiement non confirmé : relancez le paiement (F4), ou videz le panier, pour savoir si la vente est "
    "enregistrée. Rien n'entre dans ce panier d'ici là.");
// The same, as the reason of an operation refused ("Quantité non modifiée : " before it).
const QString kUnknownSaleReason = QStringLiteral(
    "le paiement n'est pas confirmé. Relancez le paiement (F4), ou videz le panier, pour savoir si la "
    "vente est enregistrée. Rien n'entre dans ce panier d'ici là.");

} // namespace

// Counts the writes under way and shows the sign only after kSavingSignDelay, so a quick write
// shows nothing. Each call needs its endSaving, or the count never comes back to zero and the sign
// stays on.
std::shared_ptr<ScheduledCall> PosStateNotifier::beginSaving()
{
    ++m_savingWrites;
    return m_ref.read(schedulerProvider)->schedule(kSavingSignDelay, this, [this] {
        if (m_savingWrites > 0 && !state().isSavingCart)
            publish({ .isSavingCart = true });
    });
}

void PosStateNotifier::endSaving(const std::shared_ptr<ScheduledCall>& sign)
{
    sign->cancel();
    // The sign goes off with the last write only: with two under way, the first to end brings the
    // count to 1 and leaves it on.
    if (--m_savingWrites == 0 && state().isSavingCart)
        publish({ .isSavingCart = false });
}

// Ends in one of three ways: a default CartWrite when the server accepted, an exception when it
// refused, or an unanswered CartWrite with a message for the cashier when the outcome is unknown.
// An empty landed is allowed; the message then only says that the server's cart is shown.
QCoro::Task<PosStateNotifier::CartWrite> PosStateNotifier::writeCart(
    Ref& ref, std::function<QCoro::Task<>()> write, Landed landed)
{
    const std::shared_ptr<ScheduledCall> sign = beginSaving();
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = write();
        co_await writing;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!failure) {
        endSaving(sign);
        co_return CartWrite {};
    }
    const WriteOutcome outcome = WriteOutcome::of(failure);
    if (!outcome.isUnknown()) {
        endSaving(sign);
        if (isRegisterMismatch(failure)) {
            // This computer was paired with another register elsewhere: take that one's.
            co_await followRegisterNow(ref);
            throw PosRefusal(posErrorWords(failure));
        }
        std::rethrow_exception(failure);
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Écriture du panier sans réponse lisible :" << error.what();
    }
    // The sign is still on here, because for the cashier the wait is not over until the cart has
    // been read back.
    const bool known = co_await readBackCart(ref);
    endSaving(sign);
    // landed is asked only if the cart was read back: before that, the state holds what the till
    // believed, not what the server kept.
    QString message = outcome.cause;
    if (!known)
        message += QStringLiteral(" ; ") + m_cartDoubt;
    else if (!landed)
        message += QStringLiteral(" : voici le panier du serveur.");
    else if (landed(state().cart))
        message += QStringLiteral(" : la modification est bien enregistrée.");
    else
        message += QStringLiteral(" : la modification n'a pas été enregistrée, recommencez-la.");
    co_return CartWrite { false, message };
}

void PosStateNotifier::setCartUnread(bool unread, const QString& why)
{
    // Set even when the flag does not change, so that the messages built later give the latest
    // reason.
    m_cartDoubt = why;
    if (state().cartUnread != unread)
        publish({ .cartUnread = unread });
}

QCoro::Task<bool> PosStateNotifier::readBackCart(Ref&)
{
    const qint64 cartId = state().shoppingCartId;
    // Without a server cart there is nothing to doubt, so the cart counts as known.
    if (cartId <= 0) {
        setCartUnread(false);
        co_return true;
    }
    std::optional<PosTicket> server;
    std::exception_ptr failure;
    try {
        ShoppingCartController& carts = shoppingCarts();
        // The cart is read back by setting the client already selected once more, or the counter's
        // client when there is none, and taking the ticket that comes in answer.
        server
            = co_await carts.changeClient(cartId, state().selectedClientId.value_or(kCounterClientOnServer));
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Panier du serveur non relu :" << error.what();
        failure = std::current_exception();
    }
    if (!server) {
        const WriteOutcome outcome = WriteOutcome::of(failure);
        // An unreadable answer is recognised by the first words of outcome.cause. If that wording
        // changes in one place only, the cashier is told to try again and not to empty the cart.
        setCartUnread(true,
            outcome.cause.startsWith(QStringLiteral("Réponse du serveur illisible"))
                ? QStringLiteral("le panier du serveur est illisible, videz-le pour continuer.")
                : QStringLiteral("le panier du serveur n'a pas pu être relu, réessayez dans un instant."));
        co_return false;
    }
    setCartUnread(false);
    // The cart is known again: a change it lacks is asked again as a new one.
    m_lineWrites.clear();
    publish({ .cart = cartAfterClientChange(state().cart, server->cartItems), .shoppingCartId = server->id });
    co_return true;
}

// The gate before a write of the cart: it returns when the write may go on and throws PosRefusal
// otherwise. An unconfirmed payment blocks in every case. An unread cart is first read again, and
// blocks only if that fails.
QCoro::Task<> PosStateNotifier::_cartWritable(Ref& ref, PosContext context, bool needsKnownCart)
{
    if (m_unknownSale) {
        _toast(context, kUnknownSale);
        throw PosRefusal(kUnknownSaleReason);
    }
    if (!needsKnownCart || !state().cartUnread)
        co_return;
    const std::shared_ptr<ScheduledCall> sign = beginSaving();
    const bool known = co_await readBackCart(ref);
    endSaving(sign);
    if (known)
        co_return;
    const QString text = QStringLiteral("Panier non vérifié : ") + m_cartDoubt;
    // It asks the cashier to act: it stays until then.
    if (const PosContext& target = context ? context : m_view)
        target->showRefusal(text);
    throw PosRefusal(text);
}

} // namespace zantiro
