// A sale whose validation had no known outcome, or which the server says is made already: the
// till finds it on the server, completes it once and prints its receipt once.
#include "features/pos/state/pos_state_notifier.h"

#include "common/paging/paginated_response.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/state/sale_ticket.h"
#include "features/pos/state/write_outcome.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_use_cases.h"

#include <QDebug>
#include <QJsonObject>

namespace zantiro {

namespace {

// The server's record names its till cart as an object with its id, or by the id alone.
bool madeFromCart(const Sale& sale, qint64 cartId)
{
    const QJsonValue cart = sale.shoppingCart;
    const QJsonValue id = cart.isObject() ? cart.toObject().value(QLatin1StringView("id")) : cart;
    return id.isDouble() && id.toInteger() == cartId;
}

} // namespace

QCoro::Task<> PosStateNotifier::settleUnknownSaleNow(Ref& ref)
{
    const UnknownSale pending = *m_unknownSale;
    const qint64 cartId = state().shoppingCartId;
    std::optional<WriteOutcome> notEmptied;
    try {
        CartItemController& items = cartItems();
        co_await items.emptyCart(cartId);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Panier à la vente inconnue non vidé :" << error.what();
        notEmptied = WriteOutcome::of(std::current_exception());
    }
    if (notEmptied && notEmptied->isUnknown()) {
        const QString text = QStringLiteral("Panier non vidé : ") + notEmptied->cause
            + QStringLiteral(". La vente est peut-être enregistrée : réessayez.");
        _toast(nullptr, text);
        throw PosRefusal(text);
    }
    if (notEmptied && notEmptied->kind == WriteOutcome::Kind::refused) {
        // The server keeps the cart as it is and says nothing of a sale: the till goes on with a
        // new cart rather than stop, and says where the old one's sale would be.
        co_await createShoppingNow(ref);
        forgetUnknownSale();
        setCartUnread(false);
        publish({ .paymentIdempotencyKey = std::nullopt });
        _toast(nullptr,
            QStringLiteral("Nouveau panier ouvert. L'ancien reste sur le serveur : sa vente est peut-être "
                           "enregistrée, voyez « Ventes caisse »."));
        co_return;
    }

    // The cart is empty now, or a sale: under the same key the server can only give back the sale
    // the first attempt made, or refuse.
    const SaleReceipt receipt { pending.print, true, {}, 0, 0, {} };
    publish({ .isSubmitting = true });
    std::optional<PosTicket> sale;
    std::exception_ptr failure;
    try {
        sale = co_await validateWithinLimit(pending.request);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (sale) {
        co_await finishSale(ref, nullptr, *sale, receipt, pending.partial, pending.returned);
        co_return;
    }
    WriteOutcome outcome = WriteOutcome::of(failure);
    if (notEmptied && outcome.kind != WriteOutcome::Kind::alreadyValidated)
        outcome = *notEmptied; // the server said so when it kept the cart
    if (outcome.kind == WriteOutcome::Kind::alreadyValidated) {
        co_await completeValidatedSale(ref, nullptr, outcome.saleId, receipt, pending.returned);
        co_return;
    }
    publish({ .isSubmitting = false });
    if (outcome.isUnknown()) {
        const QString text = QStringLiteral("Vente toujours non confirmée : ") + outcome.cause
            + QStringLiteral(". Videz le panier à nouveau, ou relancez le paiement (F4).");
        _toast(nullptr, text);
        throw PosRefusal(text);
    }
    // Refused: there was no sale, and the emptied cart cannot become one.
    forgetUnknownSale();
    setCartUnread(false);
    publish({ .cart = QList<PosLine> {},
        .cartDiscount = 0.0,
        .lastEditedProductId = std::nullopt,
        .paymentIdempotencyKey = std::nullopt });
    co_await createShoppingNow(ref);
    _toast(nullptr, QStringLiteral("Panier vidé : la vente n'avait pas été enregistrée."));
}

QCoro::Task<> PosStateNotifier::completeValidatedSale(Ref& ref, PosContext context,
    std::optional<qint64> saleId, SaleReceipt receipt, std::optional<qint64> returned)
{
    qInfo().noquote() << "[POS] Panier déjà validé, vente"
                      << (saleId ? QString::number(*saleId) : QStringLiteral("?"));
    SalePtr record;
    if (saleId) {
        try {
            const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
            record = co_await getVentes->findFullById(*saleId);
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Vente validée non relue :" << error.what();
        }
    } else {
        // The server did not say which sale: its record of the session names the cart.
        record = co_await saleOfCart(state().shoppingCartId);
        if (record && record->id)
            saleId = record->id;
    }
    const bool partial = record && record->paymentStatus == PaymentStatus::PARTIAL_PAID;
    PosTicket sale;
    sale.id = saleId.value_or(0);
    // The receipt is the server's record of that sale, whatever was typed this time.
    receipt.fromServerRecord = true;
    if (receipt.print && !saleId) {
        receipt.print = false;
        receipt.note = QStringLiteral("Ticket non imprimé : la vente de ce panier n'a pas été retrouvée. "
                                      "Réimprimez-le depuis « Ventes caisse ».");
    }
    co_await finishSale(ref, context, sale, receipt, partial, returned);
}

QCoro::Task<SalePtr> PosStateNotifier::saleOfCart(qint64 cartId)
{
    const std::optional<CashState> cash = cashState();
    if (!cash || !cash->sessionId || cartId < 1)
        co_return SalePtr();
    VenteFilter filter;
    filter.cashRegisterId = cash->cashRegisterId;
    filter.cashRegisterSessionId = cash->sessionId;
    try {
        const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
        const PaginatedResponse<SalePtr> newest
            = co_await getVentes->call(0, PosState::kSalesHistoryPageSize, filter);
        for (const SalePtr& sale : newest.content) {
            if (sale && madeFromCart(*sale, cartId))
                co_return sale;
        }
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Ventes de la session non lues :" << error.what();
    }
    co_return SalePtr();
}

QCoro::Task<std::optional<QString>> PosStateNotifier::printServerRecord(qint64 saleId)
{
    try {
        const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
        const SalePtr sale = co_await getVentes->findFullById(saleId);
        if (!sale)
            throw sale_ticket::UnreadableSale();
        const PosTicket ticket = sale_ticket::ticketFromSale(*sale);
        const std::optional<PaymentModels> payments = sale_ticket::paymentsFromSale(*sale);
        const sale_ticket::Settlement settled = sale_ticket::settlementOf(*sale, payments);
        co_await _printTicket(ticket, true, payments, settled.change, settled.paid);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Ticket de la vente" << saleId << "non imprimé :" << error.what();
        co_return posErrorWords(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace zantiro
