#include "features/pos/state/pos_state_notifier.h"

#include "common/money/money3.h"
#include "common/money/receipt_math.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/cash/closing_ticket.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
#include "features/pos/state/write_outcome.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"

#include <QDebug>

namespace zantiro {

const QString PosStateNotifier::kNotPaired
    = QStringLiteral("Cette caisse n'est pas appairée : associez-la dans Paramètres POS.");

QString PosStateNotifier::p3(double amount) { return money3(amount); }

namespace {

// The same amount counted for every payment type, to the thousandth.
bool sameCount(const AmountsByType& a, const AmountsByType& b)
{
    AmountsByType every = a;
    every.insert(b);
    for (auto it = every.cbegin(); it != every.cend(); ++it) {
        if (ReceiptMath::r3(a.value(it.key())) != ReceiptMath::r3(b.value(it.key())))
            return false;
    }
    return true;
}

} // namespace

QCoro::Task<> PosStateNotifier::openCash(PosContext context)
{
    return enqueue([this, context](Ref& ref) { return openCashNow(ref, context); });
}

QCoro::Task<> PosStateNotifier::openCashNow(Ref& ref, PosContext context)
{
    if (!PosDeviceLocalDatasource::isPaired(preferences())) {
        _toast(context, kNotPaired);
        co_return;
    }
    CashController& cash = cashController();
    co_await cash.restore();
    CashState session = cash.state();
    if (session.sessionId) {
        m_unknownOpening.reset(); // settled: a session is open on this device
        publish({ .hasOpenCash = true });
        if (state().shoppingCartId < 1) {
            const bool made = co_await createCartTelling(ref, context, session);
            if (!made)
                co_return;
        }
        _toast(context, QStringLiteral("Une session de caisse est déjà ouverte."));
        co_return;
    }
    if (!context)
        co_return;
    QCoro::Task<std::optional<OpenCashValues>> asked = context->askOpenCash(m_unknownOpening);
    const std::optional<OpenCashValues> values = co_await asked;
    if (!values)
        co_return;
    std::optional<CashPreviewResponse> opened;
    try {
        opened = co_await cash.open(values->openingCash, values->notes);
    } catch (const std::exception&) {
        const WriteOutcome outcome = WriteOutcome::of(std::current_exception());
        if (!outcome.isUnknown()) {
            m_unknownOpening.reset();
            throw;
        }
        // The controller keeps the opening's key, and with it the opening first asked.
        if (!m_unknownOpening)
            m_unknownOpening = values;
        _failure(context,
            QStringLiteral("Ouverture de caisse non confirmée : ") + outcome.cause
                + QStringLiteral(". Réessayez : la caisse ne sera pas ouverte deux fois."));
        co_return;
    }
    m_unknownOpening.reset();
    // The opening sent first may have been settled in place of this one: its float is the session's.
    const QString opening = ReceiptMath::r3(opened->openingCashAmount) == ReceiptMath::r3(values->openingCash)
        ? QStringLiteral("Caisse ouverte.")
        : QStringLiteral("Caisse ouverte avec le fond de caisse envoyé la première fois (")
            + p3(opened->openingCashAmount) + QStringLiteral(") : le fond saisi ensuite (")
            + p3(values->openingCash) + QStringLiteral(") n'a pas été appliqué.");
    co_await cash.restore();
    session = cash.state();
    if (!session.sessionId || !session.cashRegisterId) {
        publish({ .hasOpenCash = false });
        _toast(context, QStringLiteral("Caisse ouverte, mais sessionId introuvable (restore/status)."));
        co_return;
    }
    // The register as the binding names it now: the computer may have been paired since start-up.
    publish(
        { .hasOpenCash = true, .cashRegisterId = PosDeviceLocalDatasource::boundRegister(preferences()) });
    // A cart left from the closed session is emptied on the server before the new one is made.
    if (state().shoppingCartId > 0)
        co_await emptyCartNow(ref);
    const bool made = co_await createCartTelling(ref, context, session);
    // The sales shown are the new session's: none yet.
    if (state().showSalesHistory)
        co_await loadHistoryPage(context, 0);
    if (made)
        _toast(context, opening);
}

QCoro::Task<bool> PosStateNotifier::createCartTelling(Ref& ref, PosContext context, CashState session)
{
    try {
        co_await createShoppingWithSessionNow(ref, session);
        co_return true;
    } catch (const std::exception&) {
        // The session is open all the same: the next article added makes the cart.
        _failure(context,
            QStringLiteral("Caisse ouverte, mais panier serveur non créé : ")
                + CashController::failureText(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<> PosStateNotifier::previewCash(PosContext context)
{
    CashController& cash = cashController();
    const CashPreviewResponse preview = co_await cash.preview();
    if (context)
        co_await context->showCashPreview(preview);
}

QCoro::Task<> PosStateNotifier::closeCash(PosContext context)
{
    return enqueue([this, context](Ref&) { return closeCashNow(context); });
}

QCoro::Task<> PosStateNotifier::closeCashNow(PosContext context)
{
    CashController& cash = cashController();
    std::optional<CashPreviewResponse> preview;
    std::exception_ptr unread;
    try {
        preview = co_await cash.preview();
    } catch (const std::exception&) {
        unread = std::current_exception();
    }
    // A close left unknown may have closed the session, whose preview the server no longer gives:
    // that close is settled first, sent again as it was.
    if (unread && !m_unknownClose)
        std::rethrow_exception(unread);
    if (!context)
        co_return;
    std::optional<CloseCashValues> values = m_unknownClose;
    if (preview) {
        QCoro::Task<std::optional<CloseCashValues>> asked = context->askCloseCash(*preview, m_unknownClose);
        values = co_await asked;
        if (!values)
            co_return;
    }
    // The count the ticket is printed against: the one read now, else the one read before the close.
    const std::optional<CashPreviewResponse> expected = preview ? preview : cash.state().preview;
    std::optional<CashCloseResponse> answered;
    try {
        answered = co_await cash.close(values->countedByType, values->notes);
    } catch (const std::exception&) {
        const WriteOutcome outcome = WriteOutcome::of(std::current_exception());
        if (!outcome.isUnknown()) {
            m_unknownClose.reset();
            throw;
        }
        if (!m_unknownClose)
            m_unknownClose = values;
        _failure(context,
            QStringLiteral("Clôture non confirmée : ") + outcome.cause
                + QStringLiteral(". Réessayez : la caisse ne sera pas clôturée deux fois."));
        co_return;
    }
    const CashCloseResponse closed = *answered;
    const std::optional<CloseCashValues> first = std::exchange(m_unknownClose, std::nullopt);
    // A close has no update: the one sent first, settled in place of this one, is what the
    // server recorded.
    const bool countApplied
        = closed.countedByType.isEmpty() || sameCount(closed.countedByType, values->countedByType);
    const CloseCashValues recorded = !countApplied && first ? *first : *values;
    if (values->printTicket && expected) {
        std::optional<QString> failure;
        try {
            // Named first: GCC 12 destroys a temporary built inside co_await twice.
            const ClosingTicketInput ticket { closed.countedByType.isEmpty() ? recorded.countedByType
                                                                             : closed.countedByType,
                recorded.notes, *expected, closed.differenceTotal, m_ref.read(clockProvider)->now() };
            QCoro::Task<> printing = printClosingTicket(ticket);
            co_await printing;
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Ticket de clôture non imprimé :" << error.what();
            failure = failureWords(error);
        }
        if (failure)
            _toast(context, QStringLiteral("Erreur impression ticket de clôture: ") + *failure);
    }
    publish({ .hasOpenCash = false });
    // The closed session's tickets can no longer be returned or cancelled from here.
    if (state().showSalesHistory || !state().salesHistory.isEmpty())
        hideSalesHistoryPanel();
    _toast(context,
        QStringLiteral("Clôture effectuée. Écart total: ") + p3(closed.differenceTotal)
            + (countApplied ? QString()
                            : QStringLiteral(" Le comptage saisi ensuite n'a pas été appliqué : la clôture "
                                             "garde celui envoyé la première fois.")));
}

QCoro::Task<> PosStateNotifier::printClosingTicket(ClosingTicketInput input)
{
    TicketConfig config = fallbackClosingConfig();
    try {
        ReceiptController& receipts = *m_ref.notifier(receiptControllerProvider);
        config = co_await receipts.loadConfig();
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Configuration du ticket indisponible :" << error.what();
    }
    const QByteArray bytes = TicketPrinter(config).buildClosing(closingTicketLines(input));
    PrinterService printer(m_ref.read(printerServiceContextProvider));
    co_await printer.printBytes(bytes);
}

} // namespace zantiro
