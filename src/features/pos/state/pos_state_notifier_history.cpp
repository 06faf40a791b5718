/*
 * Drives the sales history panel of the till and what the cashier does with a listed sale: start a
 * return from it, cancel it or print its receipt again. Page loads are numbered by m_historyLoad,
 * and an answer is published only while its number is the latest, so closing the panel or asking
 * for another page drops the older ones. A return replaces the cart, so it goes through the
 * operation queue and asks before emptying lines. A cancellation and a reprint leave the cart
 * alone and run outside that queue.
 */
#include "features/pos/state/pos_state_notifier.h"

#include "common/paging/paginated_response.h"
#include "core/network/api_error.h"
#include "features/cash/public/cash_controller.h"
#include "features/pos/data/pos_device_local_datasource.h"
#include "features/pos/state/sale_ticket.h"
#include "features/pos/state/write_outcome.h"
#include "features/selling/public/selling_providers.h"
#include "features/selling/public/vente_use_cases.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace zantiro {

namespace {

const QString kNoOpenSession = QStringLiteral("Aucune session de caisse ouverte.");
const QString kNoId = QStringLiteral("Vente sans identifiant.");

// Called in a handler: the server's message for the cashier, else the failure's own text.
QString errorText() { return posErrorWords(std::current_exception()); }

// Ends the text with a full stop so that another sentence can follow it: "refus" becomes "refus.",
// and the caller adds " La vente reste valide." after it. An empty text stays empty instead of
// becoming a lone full stop.
QString errorTextOf(const std::exception_ptr& failure)
{
    QString text = posErrorWords(failure).trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// Rethrowing is the way to learn the type of a stored exception. The pointer must not be null, and
// an exception that does not derive from std::exception would leave this function.
bool isConflict(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        return error.status() == 409;
    } catch (const std::exception&) {
        return false;
    }
}

// Falls back to the id when the sale has no code, and to "0" when it has neither.
QString codeOf(const Sale& sale) { return sale.code ? *sale.code : QString::number(sale.id.value_or(0)); }

} // namespace

QCoro::Task<> PosStateNotifier::showSalesHistory(PosContext context)
{
    const std::optional<CashState> cash = cashState();
    if (!cash || !cash->sessionId) {
        _toast(context, kNoOpenSession);
        co_return;
    }
    // Shown before the first page is asked for, so the panel opens without waiting for the server.
    publish({ .showSalesHistory = true,
        .salesHistoryPage = 0,
        .salesHistoryTotalPages = 0,
        .salesHistoryTotalElements = 0 });
    // loadHistoryPage suspends, and this object may be gone when it resumes: no member is touched
    // afterwards unless self is still set.
    const QPointer<StateNotifierBase> self = this;
    const std::optional<int> shown = co_await loadHistoryPage(context, 0);
    // An empty optional is not equal to 0, so a load that failed or was overtaken does not tell
    // the cashier that the session has no sales.
    if (self && shown == 0)
        _toast(context, QStringLiteral("Aucune vente pour cette session de caisse."));
}

// The number of sales read is dropped here: only opening the panel tells the cashier that there
// are none.
QCoro::Task<> PosStateNotifier::loadSalesHistoryPage(PosContext context, int page)
{
    co_await loadHistoryPage(context, page);
}

// Gives the number of sales on the page it published, or nullopt when no session is open, the read
// failed, or a later load or a closing overtook this one.
QCoro::Task<std::optional<int>> PosStateNotifier::loadHistoryPage(PosContext context, int page)
{
    const std::optional<CashState> cash = cashState();
    if (!cash || !cash->sessionId) {
        _toast(context, kNoOpenSession);
        co_return std::nullopt;
    }
    // A page below zero becomes the first one: -1 asks for page 0. Nothing here bounds it from
    // above.
    page = std::max(page, 0);
    // Taken before the first suspension. With load 4 on its way, a second request makes the
    // counter 5, and the answer to 4 no longer matches when it comes.
    const quint64 load = ++m_historyLoad;
    // The register as the binding names it now: pairing may have changed it since start-up.
    const qint64 bound = PosDeviceLocalDatasource::boundRegister(preferences());
    if (bound != state().cashRegisterId)
        publish({ .cashRegisterId = bound });
    VenteFilter filter;
    // The session's own register is the one its sales were made on.
    filter.cashRegisterId = cash->cashRegisterId.value_or(bound);
    filter.cashRegisterSessionId = cash->sessionId;
    // A logout may end this holder while the page is on its way.
    const QPointer<StateNotifierBase> self = this;
    try {
        const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
        const PaginatedResponse<SalePtr> answer
            = co_await getVentes->call(page, PosState::kSalesHistoryPageSize, filter);
        // self is tested first: m_historyLoad is a member and cannot be read once the object is
        // gone.
        if (!self || load != m_historyLoad)
            co_return std::nullopt; // another page was asked since, or the history was closed
        publish({ .salesHistory = answer.content,
            .salesHistoryPage = page,
            .salesHistoryTotalPages = answer.totalPages,
            .salesHistoryTotalElements = int(answer.totalElements) });
        co_return int(answer.content.size());
    } catch (const std::exception&) {
        // The failure of an overtaken load stays silent, since the cashier has already moved to
        // another page or closed the panel.
        if (self && load == m_historyLoad)
            _failure(context, QStringLiteral("Erreur chargement historique ventes: ") + errorText());
    }
    co_return std::nullopt;
}

void PosStateNotifier::hideSalesHistoryPanel()
{
    ++m_historyLoad; // a page still on its way is not shown
    // The list goes with the panel: showSalesHistory resets only the page and the counts, so sales
    // kept here would show again at the next opening.
    publish({ .showSalesHistory = false,
        .salesHistory = QList<SalePtr> {},
        .salesHistoryPage = 0,
        .salesHistoryTotalPages = 0,
        .salesHistoryTotalElements = 0 });
}

// Reads the sale, then its returns one after another. A failure of the first read reaches the
// caller; the failure of a return's read is only logged. A null sale, or one without returns, is
// handed back as read.
QCoro::Task<SalePtr> PosStateNotifier::fetchSaleFullById(qint64 id)
{
    const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
    const SalePtr sale = co_await getVentes->findFullById(id);
    if (!sale || sale->relatedReturns.isEmpty())
        co_return sale;
    // A sale lists its returns without their lines, and what each line got back is counted from
    // them: each return is read in full, or kept as listed when that read fails.
    auto withReturns = std::make_shared<Sale>(*sale);
    // ret refers into the list of the copy, so assigning it replaces the entry there and leaves
    // the sale first read as it was.
    for (SalePtr& ret : withReturns->relatedReturns) {
        if (!ret || !ret->id)
            continue;
        try {
            const SalePtr full = co_await getVentes->findFullById(*ret->id);
            if (full)
                ret = full;
        } catch (const std::exception& error) {
            qWarning().noquote() << "[POS] Retour" << *ret->id << "non lu :" << error.what();
        }
    }
    co_return withReturns;
}

QCoro::Task<> PosStateNotifier::startReturnFromSale(PosContext context, SalePtr sale)
{
    // startReturnFromSaleNow dereferences the sale and its id without testing them, and relies on
    // this check.
    if (!sale || !sale->id) {
        _toast(context, kNoId);
        co_return;
    }
    if (state().isSubmitting)
        co_return;
    // The lambda holds its own copies of context and sale, because its turn in the queue may come
    // later.
    Operation operation
        = [this, context, sale](Ref& ref) { return startReturnFromSaleNow(ref, context, sale); };
    co_await enqueue(std::move(operation));
}

QCoro::Task<> PosStateNotifier::startReturnFromSaleNow(Ref& ref, PosContext context, SalePtr sale)
{
    // Checked again on the state the operations before this one left.
    if (state().isSubmitting)
        co_return;
    const qint64 id = *sale->id;
    // finishSale adds an id to this set once the return for that sale has been validated.
    if (state().returnedTicketIds.contains(id)) {
        _toast(context, QStringLiteral("Un retour a déjà été créé pour ce ticket."));
        co_return;
    }
    if (!state().cart.isEmpty()) {
        // Without a context nobody can be asked: this stays false and the cart is not emptied.
        bool confirmed = false;
        if (context) {
            PosQuestion question { QStringLiteral("pos-return-confirm-dialog"),
                QStringLiteral("Créer un retour ?"),
                QStringLiteral("Le panier en cours va être vidé pour charger le ticket à retourner.\n"
                               "Voulez-vous continuer ?"),
                QStringLiteral("Annuler"), QStringLiteral("Oui, vider le panier") };
            confirmed = co_await context->confirm(std::move(question));
        }
        if (!confirmed) {
            _toast(context, QStringLiteral("Création du retour annulée."));
            co_return;
        }
        try {
            // emptyCartNow and not emptyCart, which would queue a second operation and wait for it
            // from inside this one. It throws when the server still holds lines, and the return
            // then stops here.
            co_await emptyCartNow(ref);
        } catch (const std::exception&) {
            _failure(context, QStringLiteral("Erreur chargement ticket: ") + errorText());
            co_return;
        }
    }
    try {
        const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
        const SalePtr loaded = co_await getVentes->findById(id);
        SectorConfig cfg;
        if (state().cfg) {
            cfg = *state().cfg;
        } else {
            // Loaded for this return only; the state does not receive it.
            cfg = co_await SectorConfig::load(preferences());
        }
        QList<PosLine> lines;
        for (const Saleligne& l : loaded->saleDetails) {
            // Written as a negation so that NaN is skipped too. It also keeps the division below
            // away from zero.
            if (!l.productId || !(l.quantity > 0))
                continue;
            PosLine line;
            line.name
                = l.productName ? *l.productName : QStringLiteral("Article ") + QString::number(*l.productId);
            line.productId = *l.productId;
            // Nothing counts as returned until the cashier sets a quantity; what was sold is kept
            // beside it in soldQuantity.
            line.quantity = 0;
            // The price per unit comes from the line's total: 2 units for 18.0 give 9.0.
            line.unitPrice = l.totalTtc / l.quantity;
            if (cfg.usesPieces)
                line.numberPiece = l.numberPiece.value_or(1);
            line.discount = 0.0;
            line.soldQuantity = l.quantity;
            line.alreadyReturnedQuantity = 0.0;
            line.lineType = PosLineType::returnLine;
            lines.append(line);
        }
        // Overtakes a history page still on its way, which would otherwise fill the list again
        // after the panel has closed.
        ++m_historyLoad;
        // The lines, the mode and the original sale change in one publish, so return mode is never
        // shown without the sale that validateNow sends with it. This comes last: a failed read
        // does not enter return mode.
        publish({ .cart = lines,
            .showSalesHistory = false,
            .salesHistory = QList<SalePtr> {},
            .isReturnMode = true,
            .originalSaleId = id,
            .originalSaleCode = sale->code });
        _toast(context,
            QStringLiteral("Mode retour sur ticket ") + codeOf(*sale)
                + QStringLiteral(
                    ". Modifiez les quantités ou supprimez les lignes non retournées puis validez."));
    } catch (const std::exception&) {
        _failure(context, QStringLiteral("Erreur chargement ticket: ") + errorText());
    }
}

QCoro::Task<> PosStateNotifier::cancelReturnMode()
{
    return enqueue([this](Ref& ref) { return cancelReturnModeNow(ref); });
}

QCoro::Task<> PosStateNotifier::cancelReturnModeNow(Ref& ref)
{
    // Emptied first: if the server keeps its lines this throws, and the till stays in return mode
    // with the return's lines still in the cart.
    co_await emptyCartNow(ref);
    _exitReturnMode();
}

// Asks, sends the cancellation, then sorts a failure. A plain refusal is reported as it is; after
// a lost answer or a conflict, the sale is read again and its state decides what the cashier is
// told.
QCoro::Task<> PosStateNotifier::cancelSaleFromHistory(PosContext context, SalePtr sale)
{
    if (!sale || !sale->id) {
        _toast(context, kNoId);
        co_return;
    }
    const qint64 id = *sale->id;
    bool confirmed = false;
    if (context) {
        PosQuestion question { QStringLiteral("pos-cancel-sale-dialog"), QStringLiteral("Annuler la vente ?"),
            QStringLiteral("Voulez-vous vraiment annuler la vente ") + codeOf(*sale)
                + QStringLiteral("? Le stock sera ré-ajusté."),
            QStringLiteral("Non"), QStringLiteral("Oui, annuler") };
        confirmed = co_await context->confirm(std::move(question));
    }
    if (!confirmed)
        co_return;
    // Kept for later because a coroutine cannot co_await inside a catch block, and the checks
    // below have to wait for the server.
    std::exception_ptr failure;
    try {
        const std::shared_ptr<CancelVenteUseCase> cancel = m_ref.read(cancelVenteUseCaseProvider);
        co_await cancel->call(id);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!failure) {
        markCancelled(id);
        _toast(context, QStringLiteral("Vente annulée."));
        co_return;
    }
    // No answer, or "already cancelled": the sale as the server holds it now tells.
    const WriteOutcome outcome = WriteOutcome::of(failure);
    if (outcome.isUnknown() || isConflict(failure)) {
        const std::optional<bool> cancelled = co_await isCancelledOnServer(id);
        if (cancelled == true) {
            markCancelled(id);
            // After a conflict the server's own words are shown, since an earlier request may be
            // the one that cancelled the sale.
            _toast(context, outcome.isUnknown() ? QStringLiteral("Vente annulée.") : errorTextOf(failure));
            co_return;
        }
        // false means the sale was read and is still valid, so the cashier may try again at once.
        // nullopt means it could not be read, so they are sent to look at it first.
        if (outcome.isUnknown()) {
            _failure(context,
                QStringLiteral("Annulation non confirmée : ") + outcome.cause
                    + (cancelled
                            ? QStringLiteral(". La vente reste valide : réessayez.")
                            : QStringLiteral(". Voyez son état dans « Ventes caisse » avant de réessayer.")));
            co_return;
        }
    }
    _failure(context,
        QStringLiteral("Vente non annulée : ") + errorTextOf(failure)
            + QStringLiteral(" La vente reste valide."));
}

// Updates the listed page without reading it again. A sale that is no longer listed, because the
// panel was closed or the page changed, needs nothing.
void PosStateNotifier::markCancelled(qint64 saleId)
{
    QList<SalePtr> history = state().salesHistory;
    // Works on a copy of the state's list. A listed sale without an id never equals saleId and is
    // passed over.
    const auto same = std::find_if(history.begin(), history.end(),
        [saleId](const SalePtr& listed) { return listed && listed->id == saleId; });
    if (same == history.end())
        return;
    *same = (*same)->copyWith(true);
    publish({ .salesHistory = history });
}

// nullopt means not known: the read failed or gave no sale. The failure is only logged, because
// the caller chooses the words for the cashier.
QCoro::Task<std::optional<bool>> PosStateNotifier::isCancelledOnServer(qint64 saleId)
{
    try {
        const std::shared_ptr<GetVentesUseCase> getVentes = m_ref.read(getVentesUseCaseProvider);
        const SalePtr sale = co_await getVentes->findById(saleId);
        // Either mark is enough: the canceled flag, which counts as false when absent, or the
        // document's status.
        if (sale)
            co_return sale->canceled.value_or(false) || sale->docStatus == DocStatus::CANCELED;
    } catch (const std::exception& error) {
        qWarning().noquote() << "[POS] Vente" << saleId << "non relue :" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<> PosStateNotifier::printSaleTicket(PosContext context, SalePtr sale)
{
    if (!sale || !sale->id || *sale->id < 1) {
        _toast(context, QStringLiteral("Vente sans identifiant valide."));
        co_return;
    }
    try {
        // A listed sale may come without its lines: the receipt is printed from the sale's own.
        SalePtr full = sale;
        if (sale->saleDetails.isEmpty()) {
            QCoro::Task<SalePtr> reading = fetchSaleFullById(*sale->id);
            full = co_await reading;
        }
        const PosTicket ticket = sale_ticket::ticketFromSale(*full);
        const std::optional<PaymentModels> payments = sale_ticket::paymentsFromSale(*full);
        const sale_ticket::Settlement settled = sale_ticket::settlementOf(*full, payments);
        // true marks a reprint: _printTicket then does not fill a ticket without lines from the
        // current cart. The amounts paid and given back come from the sale itself, not from the
        // state.
        co_await _printTicket(ticket, true, payments, settled.change, settled.paid);
        _toast(context, QStringLiteral("Ticket réimprimé."));
    } catch (const std::exception&) {
        _failure(context, QStringLiteral("Erreur impression ticket: ") + errorText());
    }
}

} // namespace zantiro
