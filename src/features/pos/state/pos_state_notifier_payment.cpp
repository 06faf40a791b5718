#include "features/pos/state/pos_state_notifier.h"

#include "core/async/fire_and_forget.h"

#include "common/money/receipt_math.h"
#include "core/network/api_error.h"
#include "core/network/completion.h"
#include "core/perf/performance_monitor_service.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/pos/controllers/cart_controllers.h"
#include "features/pos/controllers/receipt_controller.h"
#include "features/pos/domain/entities/ticket_printer.h"
#include "features/pos/domain/validate_cart_request.h"
#include "features/pos/receipt_providers.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

const QString kCounterClient = QStringLiteral("Client Comptoir");

// The validation had no answer within its limit.
class ValidationTimeout : public std::runtime_error {
public:
    ValidationTimeout()
        : std::runtime_error("Validation trop longue")
    {
    }
};

// An ApiError as the cashier reads it, anything else by its own text.
QString errorText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        return apiError.toUserMessage();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    }
}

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

// The validation and its time limit, whichever ends first. A late answer is dropped: the key
// makes the retry give back the same sale.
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

// What the key was made for: a change of any of it is another sale and needs another key.
QByteArray saleFingerprint(const PosState& state, double discount)
{
    QJsonArray lines;
    for (const PosLine& line : state.cart)
        lines.append(line.toJson());
    const QJsonObject sale {
        { QStringLiteral("cart"), state.shoppingCartId },
        { QStringLiteral("lines"), lines },
        { QStringLiteral("client"),
            state.selectedClientId ? QJsonValue(*state.selectedClientId) : QJsonValue() },
        { QStringLiteral("discount"), discount },
        { QStringLiteral("return"), state.isReturnMode },
        { QStringLiteral("original"),
            state.originalSaleId ? QJsonValue(*state.originalSaleId) : QJsonValue() },
    };
    return QJsonDocument(sale).toJson(QJsonDocument::Compact);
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

    // The discount `total` took off, which is the one the server must apply.
    const double discount = ReceiptMath::r3(subTotal() - amountDue);
    const QByteArray sale = saleFingerprint(state(), discount);
    if (!state().paymentIdempotencyKey || sale != m_keySale) {
        publish({ .paymentIdempotencyKey = QUuid::createUuid().toString(QUuid::WithoutBraces) });
        m_keySale = sale;
    }
    publish({ .isSubmitting = true });
    const std::optional<qint64> returned = state().isReturnMode ? state().originalSaleId : std::nullopt;
    const ValidateCartRequest request = ValidateCartRequest::fromPaymentResult(state().shoppingCartId, models,
        state().selectedClientId, *state().paymentIdempotencyKey, returned,
        state().isReturnMode ? QStringLiteral("RETURN") : QStringLiteral("SALE"), discount);

    std::exception_ptr failure;
    std::optional<PosTicket> validated;
    try {
        validated = co_await validateWithinLimit(request);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (validated) {
        co_await finishSale(ref, context, *validated, *result, paid, change, partial, returned);
        co_return;
    }

    bool timedOut = false;
    try {
        std::rethrow_exception(failure);
    } catch (const ValidationTimeout&) {
        timedOut = true;
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Validation du panier refusée :" << error.what();
    }
    const QString title = timedOut ? QStringLiteral("Réseau lent") : QStringLiteral("Erreur de paiement");
    const QString text = timedOut ? QStringLiteral("Validation trop longue. Réessayer ?")
                                  : QStringLiteral("Impossible de valider le panier.\n") + errorText(failure);
    try {
        QCoro::Task<bool> asked = timedOut || retryMayHelp(failure)
            ? context->askRetry(title, text)
            : context->askRetryAfterRefusal(title, text);
        const bool retry = co_await asked;
        if (retry) {
            publish({ .isSubmitting = false });
            co_await payNow(ref, context);
        }
    } catch (const std::exception&) {
        publish({ .isSubmitting = false });
        throw;
    }
    publish({ .isSubmitting = false }); // the key stays for the next attempt
}

QCoro::Task<PosTicket> PosStateNotifier::validateWithinLimit(ValidateCartRequest request)
{
    ShoppingCartController& carts = shoppingCarts();
    auto race = std::make_shared<ValidationRace>();
    QCoro::Task<PosTicket> tracked
        = PerformanceMonitorService::instance().trackAction<PosTicket>(QStringLiteral("validate_sale"),
            [&carts, request](PerfAction) { return carts.validateShoppingCartWithPayments(request); });
    fireAndForget(runValidation(race, std::move(tracked)));
    const std::shared_ptr<ScheduledCall> limit
        = m_ref.read(schedulerProvider)->schedule(kValidationLimit, this, [race] { race->ended.complete(); });
    co_await race->ended.wait();
    limit->cancel();
    if (!race->answered)
        throw ValidationTimeout();
    if (race->error)
        std::rethrow_exception(race->error);
    co_return *race->ticket;
}

// The server has validated: the sale is done whatever follows, so nothing here offers a retry.
QCoro::Task<> PosStateNotifier::finishSale(Ref& ref, PosContext context, PosTicket sale, PaymentResult result,
    double paid, double change, bool partial, std::optional<qint64> returned)
{
    std::optional<QString> printFailure;
    if (result.doPrint) {
        try {
            co_await _printTicket(sale, false, result.models, change, paid);
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Ticket non imprimé :" << error.what();
            printFailure = errorText(std::current_exception());
        }
    }
    _resetSelectedClientToCounter();
    publish({ .paymentIdempotencyKey = std::nullopt });
    m_keySale.clear();
    if (returned) {
        QSet<qint64> ids = state().returnedTicketIds;
        ids.insert(*returned);
        publish({ .returnedTicketIds = ids });
    }
    std::optional<QString> cartFailure;
    try {
        co_await createShoppingNow(ref);
    } catch (const std::exception&) {
        cartFailure = errorText(std::current_exception());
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
    if (printFailure)
        problems << QStringLiteral("Erreur impression ticket: ") + *printFailure;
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
    publish({ .selectedClientId = std::nullopt, .selectedClientName = kCounterClient });
}

void PosStateNotifier::_exitReturnMode()
{
    publish({ .isReturnMode = false, .originalSaleId = std::nullopt, .originalSaleCode = std::nullopt });
}

} // namespace zantiro
