#include "features/pos/state/pos_state_notifier.h"

#include "common/money/money3.h"
#include "core/network/api_error.h"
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
    QCoro::Task<std::optional<OpenCashValues>> asked = context->askOpenCash();
    const std::optional<OpenCashValues> values = co_await asked;
    if (!values)
        co_return;
    try {
        co_await cash.open(values->openingCash, values->notes);
    } catch (const std::exception&) {
        const WriteOutcome outcome = WriteOutcome::of(std::current_exception());
        if (!outcome.isUnknown())
            throw;
        // The controller keeps the opening's key: the next one gives back this one's session.
        _failure(context,
            QStringLiteral("Ouverture de caisse non confirmée : ") + outcome.cause
                + QStringLiteral(". Réessayez : la caisse ne sera pas ouverte deux fois."));
        co_return;
    }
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
        _toast(context, QStringLiteral("Caisse ouverte."));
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
    const CashPreviewResponse preview = co_await cash.preview();
    if (!context)
        co_return;
    QCoro::Task<std::optional<CloseCashValues>> asked = context->askCloseCash(preview);
    const std::optional<CloseCashValues> values = co_await asked;
    if (!values)
        co_return;
    std::optional<CashCloseResponse> answered;
    try {
        answered = co_await cash.close(values->countedByType, values->notes);
    } catch (const std::exception&) {
        const WriteOutcome outcome = WriteOutcome::of(std::current_exception());
        if (!outcome.isUnknown())
            throw;
        _failure(context,
            QStringLiteral("Clôture non confirmée : ") + outcome.cause
                + QStringLiteral(". Réessayez : la caisse ne sera pas clôturée deux fois."));
        co_return;
    }
    const CashCloseResponse closed = *answered;
    if (values->printTicket) {
        std::optional<QString> failure;
        try {
            // Named first: GCC 12 destroys a temporary built inside co_await twice.
            const ClosingTicketInput ticket { values->countedByType, values->notes, preview,
                closed.differenceTotal, m_ref.read(clockProvider)->now() };
            QCoro::Task<> printing = printClosingTicket(ticket);
            co_await printing;
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Ticket de clôture non imprimé :" << error.what();
            failure = QString::fromUtf8(error.what());
        }
        if (failure)
            _toast(context, QStringLiteral("Erreur impression ticket de clôture: ") + *failure);
    }
    publish({ .hasOpenCash = false });
    // The closed session's tickets can no longer be returned or cancelled from here.
    if (state().showSalesHistory || !state().salesHistory.isEmpty())
        hideSalesHistoryPanel();
    _toast(context, QStringLiteral("Clôture effectuée. Écart total: ") + p3(closed.differenceTotal));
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
