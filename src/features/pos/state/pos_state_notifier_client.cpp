// The client of the cart, the quick-add seed, the search term and the raw keys.
#include "features/pos/state/pos_state_notifier.h"

#include "core/state/ref.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/state/cart_after_client_change.h"
#include "features/pos/state/write_outcome.h"

namespace zantiro {

// Asks for a client and applies the choice through changeCartClient, reporting success once that
// has returned. Closing the picker without a choice changes nothing.
QCoro::Task<> PosStateNotifier::pickClient(PosContext context)
{
    if (!context || refusedWhileValidating(context))
        co_return;
    const std::optional<ClientPickerResult> picked = co_await context->pickClient();
    if (!picked)
        co_return;
    // A positive id is a customer and kCounterId is the counter; anything else is a row that could
    // not be read. With nullopt as the client id, changeCartClient selects the counter.
    const bool customer = picked->id > 0;
    // A row without a readable id is no customer the server could take: the sale goes to the
    // counter, and the cashier is told why the one chosen is not there.
    const bool unreadable = !customer && picked->id != ClientPickerResult::kCounterId;
    try {
        if (customer)
            co_await changeCartClient(picked->id, picked->name);
        else
            co_await changeCartClient(std::nullopt, ClientPickerResult::counter().name);
    } catch (const std::exception&) {
        _failure(context, QStringLiteral("Erreur modification client: ") + failureText());
        co_return;
    }
    // Told after the change has succeeded, because the message states that the sale is now at the
    // counter.
    if (unreadable) {
        const QString name = picked->name.trimmed();
        context->showRefusal((name.isEmpty() ? QStringLiteral("La fiche de ce client")
                                             : QStringLiteral("La fiche de « %1 »").arg(name))
            + QStringLiteral(" est illisible (sans identifiant) : la vente est au Client Comptoir. "
                             "Choisissez un autre client ou faites corriger sa fiche."));
        co_return;
    }
    _toast(context,
        customer ? QStringLiteral("Client modifié.") : QStringLiteral("Client comptoir sélectionné."));
}

// Failures come out as exceptions instead of messages, so that pickClient and clearClient can each
// word their own.
QCoro::Task<> PosStateNotifier::changeCartClient(
    std::optional<qint64> clientId, std::optional<QString> clientName)
{
    if (refusedWhileValidating(nullptr))
        throw PosRefusal(kValidating); // its callers say what did not change
    QCoro::Task<> queued = enqueue(
        [this, clientId, clientName](Ref& ref) { return changeCartClientNow(ref, clientId, clientName); });
    co_await queued;
}

// Without a server cart the choice is just published. With one, the server is asked first and the
// state follows its answer, so a failed change throws before the new client is shown.
QCoro::Task<> PosStateNotifier::changeCartClientNow(
    Ref& ref, std::optional<qint64> clientId, std::optional<QString> clientName)
{
    const qint64 cartId = state().shoppingCartId;
    if (cartId <= 0) {
        publish({ .selectedClientId = clientId, .selectedClientName = clientName });
        co_return;
    }
    co_await _cartWritable(ref, nullptr);
    std::optional<PosTicket> ticket;
    // Read back, the cart gets the client the till still shows: the change did not happen.
    std::function<QCoro::Task<>()> write = [this, &ticket, cartId, clientId]() -> QCoro::Task<> {
        ShoppingCartController& carts = shoppingCarts();
        // The till's "no client" is an empty optional, which is replaced here by the id the server
        // uses for the counter.
        ticket = co_await carts.changeClient(cartId, clientId.value_or(kCounterClientOnServer));
    };
    // The check receives cart lines, which cannot show that the client changed, so it does not
    // accept a read back as proof of success.
    QCoro::Task<CartWrite> writing
        = writeCart(ref, std::move(write), [](const QList<PosLine>&) { return false; });
    const CartWrite written = co_await writing;
    // Leaving here also protects the use of ticket below, which is filled when changeClient
    // returns.
    if (!written.answered)
        throw PosRefusal(written.message);
    publish({ .cart = cartAfterClientChange(state().cart, ticket->cartItems),
        .shoppingCartId = ticket->id,
        .selectedClientId = clientId,
        .selectedClientName = clientName });
}

QCoro::Task<> PosStateNotifier::clearClient(PosContext context)
{
    if (refusedWhileValidating(context))
        co_return;
    try {
        co_await changeCartClient(std::nullopt, ClientPickerResult::counter().name);
    } catch (const std::exception&) {
        _failure(context, QStringLiteral("Erreur suppression client: ") + failureText());
        co_return;
    }
    _toast(context, QStringLiteral("Client Comptoir sélectionné."));
}

PosState PosStateNotifier::clearSearch()
{
    publish({ .searchTerm = QString() });
    return state();
}

// The version goes up by one on each call, so seeding the same product and quantity twice still
// changes the state, for example from 4 to 5.
void PosStateNotifier::prepareQuickAddFromLine(const PosLine& line)
{
    publish({ .lastEditedProductId = line.productId,
        .quickAddSeedVersion = state().quickAddSeedVersion + 1,
        .quickAddProductId = line.productId,
        .quickAddQty = line.quantity });
}

// Picks the first line of the last edited product, or the last line of the cart when nothing was
// edited or that product is gone. An empty cart leaves the seed as it was.
void PosStateNotifier::focusSelectedLineForQuickEdit()
{
    const QList<PosLine>& cart = state().cart;
    if (cart.isEmpty())
        return;
    const std::optional<qint64> edited = state().lastEditedProductId;
    auto line = std::find_if(
        cart.cbegin(), cart.cend(), [&edited](const PosLine& l) { return edited && l.productId == *edited; });
    prepareQuickAddFromLine(line != cart.cend() ? *line : cart.last());
}

// The version is left alone: it counts seeds given, not seeds removed.
void PosStateNotifier::clearQuickAddSeed()
{
    publish({ .quickAddProductId = std::nullopt, .quickAddQty = std::nullopt });
}

// Edits the caller's buffer in place, on key presses and not on releases. Escape is tested before
// the modifiers, so it clears the search and the buffer even with Ctrl held.
void PosStateNotifier::onRawKey(const RawKeyEvent& event, QString& buffer)
{
    if (!event.keyDown)
        return;
    if (event.key == Qt::Key_Escape) {
        clearSearch();
        buffer.clear();
        return;
    }
    // Shift is left out of the mask so that capitals still reach the buffer, while a shortcut such
    // as Ctrl+V adds nothing.
    const bool commandHeld = event.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (commandHeld)
        return;
    if (event.key == Qt::Key_Backspace) {
        // On an empty buffer chop does nothing, so no check is needed.
        buffer.chop(1);
        return;
    }
    // Enter ends a scanned code: the next scan starts on an empty buffer.
    if (event.key == Qt::Key_Return || event.key == Qt::Key_Enter) {
        buffer.clear();
        return;
    }
    // Drops control characters such as Tab, code 9; a space, code 32, is the first character kept.
    if (!event.text.isEmpty() && event.text.front().unicode() > 31)
        buffer.append(event.text);
}

} // namespace zantiro
