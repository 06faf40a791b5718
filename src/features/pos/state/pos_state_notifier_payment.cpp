#include "features/pos/state/pos_state_notifier.h"

#include "core/async/fire_and_forget.h"

#include "common/money/receipt_math.h"
#include "core/network/api_error.h"
#include "core/network/cancel_token.h"
#include "core/network/completion.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/public/client_picker_result.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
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

// The validation and its time limit, whichever ends first. At the limit the request is cancelled:
// its outcome is unknown, and the key makes a retry give back the same sale.
struct ValidationRace {
    std::optional<PosTicket> ticket;
    std::exception_ptr error;
    bool answered = false;
    Completion ended;
};

QCoro::Task<> runValidation(std::shared_ptr<ValidationRace> race, QCoro::Task<PosTicket> validation)
{
    try {
        race->ticket = co_await validation;
    } catch (const std::exception&) {
        race->error = std::current_exception();
    }
    race->answered = true;
    race->ended.complete();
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

QCoro::Task<> PosStateNotifier::payNow(Ref& ref, PosContext context)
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
    const std::optional<PaymentResult> result
        = co_await context->showPaymentSheet(amountDue, state().selectedClientId);
    if (!result) {
        focusArticleFieldLater(context);
        co_return;
    }
    const PaymentModels& models = result->models;
    const double paid = ReceiptMath::r3(models.cashGiven + models.cardAmount + models.chequeAmount
        + models.giftCardAmount + models.mealTicketGross);
    const bool partial = ReceiptMath::r3(models.remainingToCollect()) > 0;
    const double change = ReceiptMath::r3(models.change());
    if (partial && !state().selectedClientId) {
        _toast(context, QStringLiteral("Sélectionnez un client pour enregistrer une vente avec acompte."));
        co_return;
    }

    // One key per cart until the server has said yes or no: whatever changes meanwhile, a retry
    // after an unknown outcome must give back the sale the server may have made.
    if (!state().paymentIdempotencyKey)
        publish({ .paymentIdempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces) });
    // The discount `total` took off, which is the one the server must apply.
    const double discount = ReceiptMath::r3(subTotal() - amountDue);
    publish({ .isSubmitting = true });
    const std::optional<qint64> returned = state().isReturnMode ? state().originalSaleId : std::nullopt;
    const ValidateCartRequest request = ValidateCartRequest::fromPaymentResult(state().shoppingCartId, models,
        state().selectedClientId, *state().paymentIdempotencyKey, returned,
        state().isReturnMode ? QStringLiteral("RETURN") : QStringLiteral("SALE"), discount);
    const SaleReceipt receipt { result->doPrint, m_unknownSale.has_value(), *result, paid, change, {} };

    std::exception_ptr failure;
    std::optional<PosTicket> validated;
    try {
        validated = co_await validateWithinLimit(request);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (validated) {
        co_await finishSale(ref, context, *validated, receipt, partial, returned);
        co_return;
    }

    const WriteOutcome outcome = WriteOutcome::of(failure);
    if (outcome.kind == WriteOutcome::Kind::alreadyValidated) {
        co_await completeValidatedSale(ref, context, outcome.saleId, receipt, returned);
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
        m_unknownSale = UnknownSale { request, result->doPrint, partial, returned };
    } else {
        m_unknownSale.reset();
        publish({ .paymentIdempotencyKey = std::nullopt }); // refused: the next attempt is another one
    }
    const auto [title, text] = failureQuestion(outcome, failure);
    try {
        QCoro::Task<bool> asked = outcome.isUnknown() || retryMayHelp(failure)
            ? context->askRetry(title, text)
            : context->askRetryAfterRefusal(title, text);
        const bool retry = co_await asked;
        if (retry) {
            publish({ .isSubmitting = false });
            co_await payNow(ref, context);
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

QCoro::Task<PosTicket> PosStateNotifier::validateWithinLimit(ValidateCartRequest request)
{
    ShoppingCartController& carts = shoppingCarts();
    auto race = std::make_shared<ValidationRace>();
    auto cancel = std::make_shared<CancelToken>();
    QCoro::Task<PosTicket> tracked = PerformanceMonitorService::instance().trackAction<PosTicket>(
        QStringLiteral("validate_sale"), [&carts, request, cancel](PerfAction) {
            return carts.validateShoppingCartWithPayments(request, cancel);
        });
    fireAndForget(runValidation(race, std::move(tracked)));
    const std::shared_ptr<ScheduledCall> limit
        = m_ref.read(schedulerProvider)->schedule(kValidationLimit, this, [race] { race->ended.complete(); });
    co_await race->ended.wait();
    limit->cancel();
    if (!race->answered) {
        cancel->cancel();
        throw ValidationTimeout();
    }
    if (race->error)
        std::rethrow_exception(race->error);
    co_return *race->ticket;
}

// The server has validated: the sale is done whatever follows, so nothing here offers a retry.
QCoro::Task<> PosStateNotifier::finishSale(Ref& ref, PosContext context, PosTicket sale, SaleReceipt receipt,
    bool partial, std::optional<qint64> returned)
{
    m_unknownSale.reset();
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
