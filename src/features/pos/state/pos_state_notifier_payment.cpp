#include "features/pos/state/pos_state_notifier.h"

#include "core/async/fire_and_forget.h"

#include "common/money/receipt_math.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/network/completion.h"
#include "core/network/write_intent.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/clients/public/client_picker_result.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
#include "features/pos/state/validation_attempt.h"
#include "features/pos/state/write_outcome.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QDebug>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <utility>

namespace zantiro {

namespace {

// A failure another attempt may get past: no answer, the server unwell or busy. A refusal of the
// sale itself (credit refused, payment short, cart already validated) stays what it is.
bool retryMayHelp(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        const std::optional<int> status = apiError.status();
        return !status || *status <= 0 || *status >= 500 || *status == 408 || *status == 429;
    } catch (const std::exception&) {
        return true;
    }
}

QCoro::Task<> runValidation(std::shared_ptr<ValidationAttempt> attempt, QCoro::Task<PosTicket> validation)
{
    try {
        attempt->ticket = co_await validation;
    } catch (const std::exception&) {
        attempt->error = std::current_exception();
    }
    attempt->answered.complete();
}

// Wakes whoever waits for the attempt once it has answered (the limit may wake them first).
QCoro::Task<> relayAnswer(std::shared_ptr<ValidationAttempt> attempt, std::shared_ptr<Completion> woken)
{
    co_await attempt->answered.wait();
    woken->complete();
}

// "Espèces 50,000, rendu 30,000": what a validation pays, as the receipt names the modes.
QString paymentWords(const PaymentModels& models)
{
    QStringList parts;
    const std::pair<const char*, double> modes[]
        = { { "Espèces", models.cashGiven }, { "Carte", models.cardAmount },
              { "Chèque", models.chequeAmount }, { "Carte cadeau", models.giftCardAmount },
              { "Carte resto", models.mealTicketGross }, { "Crédit", models.onAccountAmount } };
    for (const auto& [label, amount] : modes) {
        if (ReceiptMath::r3(amount) != 0)
            parts << QString::fromUtf8(label) + QLatin1Char(' ') + PosStateNotifier::p3(amount);
    }
    if (ReceiptMath::r3(models.change()) > 0)
        parts << QStringLiteral("rendu ") + PosStateNotifier::p3(models.change());
    return parts.isEmpty() ? QStringLiteral("aucun paiement") : parts.join(QStringLiteral(", "));
}

TicketConfig fallbackReceiptConfig()
{
    TicketConfig config;
    config.shopName = QStringLiteral("Zantiro");
    config.shopAddress = QStringLiteral("Adresse indisponible");
    config.shopPhone = QString();
    config.taxId = QString();
    config.footer = QStringLiteral("Merci de votre visite");
    config.is80mm = true;
    config.charsPerLineOverride = 42;
    return config;
}

// After the current frame, so the sheet that just closed no longer holds the focus.
void focusArticleFieldLater(const PosContext& context)
{
    if (context)
        QTimer::singleShot(0, [context] { context->focusArticleField(); });
}

// The dialog after an attempt that did not validate: its title and text.
std::pair<QString, QString> failureQuestion(const WriteOutcome& outcome, const std::exception_ptr& failure)
{
    bool timedOut = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ValidationTimeout&) {
        timedOut = true;
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Validation du panier sans succès :" << error.what();
    }
    if (timedOut)
        return { QStringLiteral("Réseau lent"), QStringLiteral("Validation trop longue. Réessayer ?") };
    if (outcome.isUnknown())
        return { QStringLiteral("Erreur de paiement"),
            QStringLiteral("Validation non confirmée : ") + outcome.cause.left(1).toLower()
                + outcome.cause.mid(1)
                + QStringLiteral(
                    ".\nLa vente est peut-être enregistrée : « Réessayer » la reprend sans la doubler.") };
    return { QStringLiteral("Erreur de paiement"),
        QStringLiteral("Impossible de valider le panier.\n") + posErrorWords(failure) };
}

} // namespace

QCoro::Task<> PosStateNotifier::pay(PosContext context)
{
    // A second F4 is not a second sale: it would open the sheet again on the next cart.
    if (m_payPending || state().isSubmitting)
        co_return;
    m_payPending = true;
    const QPointer<StateNotifierBase> self = this;
    std::exception_ptr failure;
    try {
        QCoro::Task<> queued = enqueue([this, context](Ref& ref) { return payNow(ref, context); });
        co_await queued;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (self)
        m_payPending = false;
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> PosStateNotifier::payNow(Ref& ref, PosContext context, std::optional<PaymentModels> typedBefore)
{
    if (!state().hasOpenCash) {
        co_await openCashNow(ref, context);
        if (!state().hasOpenCash)
            co_return;
    }
    // The amount due is the server's cart's: after a lost answer, read it back first. A cart that
    // cannot be read is not an empty one.
    if (!m_unknownSale)
        co_await _cartWritable(ref, context);
    if (state().cart.isEmpty()) {
        _toast(context, QStringLiteral("Panier vide."));
        co_return;
    }
    if (state().isSubmitting || !context)
        co_return;

    const double amountDue = total();
    // Over a validation whose outcome is unknown, the sheet shows what that one paid; after a
    // refusal, what the cashier typed (the cash handed over is not typed again).
    const std::optional<PaymentModels> earlier
        = m_unknownSale ? std::optional(m_unknownSale->models) : typedBefore;
    const std::optional<PaymentResult> result
        = co_await context->showPaymentSheet(amountDue, state().selectedClientId, earlier);
    if (!result) {
        focusArticleFieldLater(context);
        co_return;
    }
    co_await validateNow(ref, context, *result);
}

QCoro::Task<> PosStateNotifier::validateNow(Ref& ref, PosContext context, PaymentResult typed)
{
    const PaymentModels& models = typed.models;
    const double paid = ReceiptMath::r3(models.cashGiven + models.cardAmount + models.chequeAmount
        + models.giftCardAmount + models.mealTicketGross);
    const double change = ReceiptMath::r3(models.change());
    // The discount `total` took off, which is the one the server must apply.
    const double discount = ReceiptMath::r3(subTotal() - total());
    const std::optional<qint64> typedReturn = state().isReturnMode ? state().originalSaleId : std::nullopt;
    const QString type = state().isReturnMode ? QStringLiteral("RETURN") : QStringLiteral("SALE");

    // Over an unknown outcome the request is the one its key went with, sent again as it was: what
    // the cashier typed since is not sent under that key.
    const bool settling = m_unknownSale.has_value();
    bool typedDiffers = false;
    ValidateCartRequest request;
    bool partial = false;
    std::optional<qint64> returned;
    if (settling) {
        request = m_unknownSale->request;
        partial = m_unknownSale->partial;
        returned = m_unknownSale->returned;
        m_unknownSale->print = typed.doPrint; // the receipt is this till's choice, not the server's
        const ValidateCartRequest asked = ValidateCartRequest::fromPaymentResult(state().shoppingCartId,
            models, state().selectedClientId, request.idempotencyKey, typedReturn, type, discount);
        typedDiffers = asked.toSaleDtoJson() != request.toSaleDtoJson();
    } else {
        partial = ReceiptMath::r3(models.remainingToCollect()) > 0;
        returned = typedReturn;
        if (partial && !state().selectedClientId) {
            _toast(
                context, QStringLiteral("Sélectionnez un client pour enregistrer une vente avec acompte."));
            co_return;
        }
        // One key per cart until the server has said yes or no: a retry after an unknown outcome
        // must give back the sale the server may have made.
        if (!state().paymentIdempotencyKey)
            publish({ .paymentIdempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces) });
        request = ValidateCartRequest::fromPaymentResult(state().shoppingCartId, models,
            state().selectedClientId, *state().paymentIdempotencyKey, returned, type, discount);
    }
    publish({ .isSubmitting = true });
    const SaleReceipt receipt { typed.doPrint, settling, typed, paid, change, {} };
    const std::optional<PaymentModels> sentModels
        = settling ? std::optional(m_unknownSale->models) : std::nullopt;

    std::exception_ptr failure;
    std::optional<PosTicket> validated;
    try {
        validated = co_await validateWithinLimit(request);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (validated) {
        co_await finishSale(ref, context, *validated, receipt, partial, returned);
        if (typedDiffers)
            co_await tellTypedNotSent(context, *sentModels, models);
        co_return;
    }

    const WriteOutcome outcome = WriteOutcome::of(failure);
    if (outcome.kind == WriteOutcome::Kind::alreadyValidated) {
        co_await completeValidatedSale(ref, context, outcome.saleId, receipt, returned);
        if (typedDiffers)
            co_await tellTypedNotSent(context, *sentModels, models);
        co_return;
    }
    if (isRegisterMismatch(failure)) {
        // This computer works on another register now: no retry can validate the old one's cart.
        publish({ .isSubmitting = false });
        co_await followRegisterNow(ref);
        _failure(context,
            QStringLiteral("Vente non validée : ") + posErrorWords(failure)
                + QStringLiteral(" Saisissez les articles à nouveau sur cette caisse."));
        co_return;
    }
    if (outcome.isUnknown()) {
        if (!settling)
            m_unknownSale = UnknownSale { request, models, typed.doPrint, partial, returned };
    } else {
        forgetUnknownSale();
        publish({ .paymentIdempotencyKey = std::nullopt }); // refused: the next attempt is another one
        if (typedDiffers) {
            // The request sent first made nothing: what was typed since is asked at once, as a new
            // sale under a new key.
            publish({ .isSubmitting = false });
            co_await validateNow(ref, context, typed);
            co_return;
        }
    }
    const auto [title, text] = failureQuestion(outcome, failure);
    try {
        QCoro::Task<bool> asked = outcome.isUnknown() || retryMayHelp(failure)
            ? context->askRetry(title, text)
            : context->askRetryAfterRefusal(title, text);
        const bool retry = co_await asked;
        if (retry) {
            publish({ .isSubmitting = false });
            co_await payNow(ref, context, models);
        } else if (m_unknownSale) {
            _toast(context,
                QStringLiteral("Paiement non confirmé : relancez le paiement (F4), ou videz le panier, pour "
                               "savoir si la vente est enregistrée."));
        }
    } catch (const std::exception&) {
        publish({ .isSubmitting = false });
        throw;
    }
    publish({ .isSubmitting = false }); // an unknown outcome keeps its key for the next attempt
}

QCoro::Task<> PosStateNotifier::tellTypedNotSent(PosContext context, PaymentModels sent, PaymentModels typed)
{
    if (!context)
        co_return;
    QCoro::Task<> told = context->tell(QStringLiteral("Vente enregistrée"),
        QStringLiteral("La vente est enregistrée telle qu'envoyée la première fois (") + paymentWords(sent)
            + QStringLiteral(") : les montants saisis ensuite (") + paymentWords(typed)
            + QStringLiteral(") n'ont pas été appliqués."));
    co_await told;
}

void PosStateNotifier::forgetUnknownSale()
{
    m_unknownSale.reset();
    if (const std::shared_ptr<ValidationAttempt> open = std::exchange(m_inFlight, nullptr))
        open->cancel->cancel();
}

QCoro::Task<bool> PosStateNotifier::answeredWithinLimit(std::shared_ptr<ValidationAttempt> attempt)
{
    if (attempt->answered.isCompleted())
        co_return true;
    auto woken = std::make_shared<Completion>();
    fireAndForget(relayAnswer(attempt, woken));
    const std::shared_ptr<ScheduledCall> limit
        = m_ref.read(schedulerProvider)->schedule(kValidationLimit, this, [woken] { woken->complete(); });
    co_await woken->wait();
    limit->cancel();
    co_return attempt->answered.isCompleted();
}

QCoro::Task<PosTicket> PosStateNotifier::validateWithinLimit(ValidateCartRequest request)
{
    // An attempt left open at the limit has answered since: that answer is this request's.
    if (m_inFlight && m_inFlight->answered.isCompleted()) {
        const std::shared_ptr<ValidationAttempt> open = std::exchange(m_inFlight, nullptr);
        if (open->ticket)
            co_return *open->ticket;
    }
    ShoppingCartController& carts = shoppingCarts();
    auto attempt = std::make_shared<ValidationAttempt>();
    QCoro::Task<PosTicket> tracked = PerformanceMonitorService::instance().trackAction<PosTicket>(
        QStringLiteral("validate_sale"), [&carts, request, cancel = attempt->cancel](PerfAction) {
            return carts.validateShoppingCartWithPayments(request, cancel);
        });
    fireAndForget(runValidation(attempt, std::move(tracked)));
    const bool answered = co_await answeredWithinLimit(attempt);
    if (!answered) {
        // Left open: its answer may still come, and with the same key it can only be this sale. An
        // earlier attempt still open stays the one waited for: the server may be answering it.
        if (!m_inFlight || m_inFlight->answered.isCompleted())
            m_inFlight = attempt;
        throw ValidationTimeout();
    }
    if (attempt->ticket) {
        if (const std::shared_ptr<ValidationAttempt> open = std::exchange(m_inFlight, nullptr))
            open->cancel->cancel();
        co_return *attempt->ticket;
    }
    if (isKeyInProgress(attempt->error) && m_inFlight) {
        // The server is still answering the attempt left open: its answer is the one to wait for.
        const std::shared_ptr<ValidationAttempt> open = m_inFlight;
        const bool came = co_await answeredWithinLimit(open);
        if (!came)
            throw ValidationTimeout();
        if (m_inFlight == open)
            m_inFlight.reset();
        if (open->ticket)
            co_return *open->ticket;
        std::rethrow_exception(open->error);
    }
    std::rethrow_exception(attempt->error);
}

// The server has validated: the sale is done whatever follows, so nothing here offers a retry.
QCoro::Task<> PosStateNotifier::finishSale(Ref& ref, PosContext context, PosTicket sale, SaleReceipt receipt,
    bool partial, std::optional<qint64> returned)
{
    forgetUnknownSale();
    std::optional<QString> printFailure;
    if (receipt.print && receipt.fromServerRecord) {
        const std::optional<QString> failure = co_await printServerRecord(sale.id);
        if (failure)
            receipt.note = QStringLiteral("Erreur impression ticket: ") + *failure
                + QStringLiteral(" Réimprimez-le depuis « Ventes caisse ».");
    } else if (receipt.print) {
        try {
            co_await _printTicket(sale, false, receipt.typed.models, receipt.change, receipt.paid);
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Ticket non imprimé :" << error.what();
            printFailure = posErrorWords(std::current_exception());
        }
    }
    _resetSelectedClientToCounter();
    publish({ .paymentIdempotencyKey = std::nullopt });
    if (returned) {
        QSet<qint64> ids = state().returnedTicketIds;
        ids.insert(*returned);
        publish({ .returnedTicketIds = ids });
    }
    std::optional<QString> cartFailure;
    try {
        co_await createShoppingNow(ref);
    } catch (const std::exception&) {
        cartFailure = posErrorWords(std::current_exception());
    }
    // One message: the sale is done, and what went wrong after it stays in sight (a second
    // message would replace the first at once).
    QStringList problems;
    if (cartFailure) {
        // Never sell into the validated cart again: the next article added makes a new one.
        publish({ .cart = QList<PosLine> {},
            .shoppingCartId = -1,
            .cartDiscount = 0.0,
            .lastEditedProductId = std::nullopt });
        problems << QStringLiteral("Panier suivant non créé : ") + *cartFailure;
    }
    setCartUnread(false);
    if (printFailure)
        problems << QStringLiteral("Erreur impression ticket: ") + *printFailure;
    if (!receipt.note.isEmpty())
        problems << receipt.note;
    const QString done
        = partial ? QStringLiteral("Paiement partiel enregistré.") : QStringLiteral("Paiement validé.");
    if (problems.isEmpty())
        _toast(context, done);
    else
        _failure(context, done + QLatin1Char(' ') + problems.join(QLatin1Char(' ')));
    _exitReturnMode();
    focusArticleFieldLater(context);
    publish({ .isSubmitting = false });
    // A list opened meanwhile counts this sale too.
    if (state().showSalesHistory)
        co_await loadHistoryPage(context, state().salesHistoryPage);
}

QCoro::Task<> PosStateNotifier::_printTicket(
    PosTicket ticket, bool reprint, std::optional<PaymentModels> payments, double change, double paid)
{
    if (!reprint && ticket.cartItems.isEmpty()) {
        PosTicket copy;
        copy.id = ticket.id;
        copy.documentNumber = ticket.documentNumber;
        copy.createdAt = ticket.createdAt;
        copy.cartItems = state().cart;
        ticket = copy;
    }
    TicketConfig config = fallbackReceiptConfig();
    try {
        ReceiptController& receipts = *m_ref.notifier(receiptControllerProvider);
        config = co_await receipts.loadConfig();
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Configuration du ticket indisponible :" << error.what();
    }
    TicketBuildOptions options;
    options.payments = payments;
    options.paidAmount = paid;
    options.changeAmount = change;
    options.clientName = ticket.clientName ? ticket.clientName : state().selectedClientName;
    options.isRePrinter = reprint;
    const QByteArray bytes = TicketPrinter(config).build(ticket, options);
    PrinterService printer(m_ref.read(printerServiceContextProvider));
    co_await printer.printBytes(bytes);
    if (ticket.id < 1) {
        qInfo().noquote() << "[POS] Pas d'instantané pour le ticket" << ticket.id;
        co_return;
    }
    try {
        ReceiptController& receipts = *m_ref.notifier(receiptControllerProvider);
        co_await receipts.snapshotSale(ticket.id);
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Instantané du ticket non gardé :" << error.what();
    }
}

void PosStateNotifier::_resetSelectedClientToCounter()
{
    publish({ .selectedClientId = std::nullopt, .selectedClientName = ClientPickerResult::counter().name });
}

void PosStateNotifier::_exitReturnMode()
{
    publish({ .isReturnMode = false, .originalSaleId = std::nullopt, .originalSaleCode = std::nullopt });
}

} // namespace zantiro
