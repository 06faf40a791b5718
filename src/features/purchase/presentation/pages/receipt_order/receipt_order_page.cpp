/*
 * Shows the receipt orders in a paged list and runs what a row, the filters or the header ask for.
 * params() describes the whole list and is rebuilt when the filters, the user or the shared reload
 * trigger change; the list then searches through buildFilter() and the controller. Row actions
 * pass through runAction() to a dialog, a pushed page or a coroutine. Their writes end in
 * reload(), which raises the trigger, and so comes back to this page through its own subscription.
 * Cancellations and price corrections still awaiting an answer are kept by order id, so that a
 * later attempt takes them up again.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_page.h"

#include "common/dates/day_text.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/failure_words.h"
#include "core/network/refused_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/receipt_order_writes.h"
#include "features/purchase/domain/receipt_order/get_achats_use_case.h"
#include "features/purchase/domain/receipt_order/receipt_order_list_format.h"
#include "features/purchase/presentation/pages/receipt_order/ocr/scan_invoice_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_dialogs.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_row_actions.h"
#include "features/purchase/presentation/purchase_widgets.h"
#include "features/purchase/public/receipt_order_providers.h"
#include "features/purchase/supplier_payment/presentation/supplier_payment_detail_page.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <utility>

namespace zantiro {

namespace {

// A small status badge bordered in its tone, at the start of its cell.
QWidget* statusPill(const QString& text, Tone tone, const QString& name, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text, box);
    label->setObjectName(name);
    setRole(label, Role::badge);
    setTone(label, tone);
    setBordered(label, true);
    // Smaller than a badge, so that a narrow window still lays the list out in its medium form.
    setDense(label, true);
    // A long label ("Partiellement réglé") goes on two lines in a narrow column rather than cut.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    row->addWidget(label, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addStretch(1);
    return box;
}

// The dereference of the status below relies on statusLabel giving no label for an absent one;
// such an order shows "-" instead of a pill.
GenericListCell statusCell(const Achat& order)
{
    const std::optional<QString> label = ReceiptOrderListFormat::statusLabel(order.status);
    if (!label)
        return QStringLiteral("-");
    const QString code = order.status->toUpper();
    // Whatever has a label but is neither DRAFT nor VALIDATED takes the danger tone.
    const Tone tone = code == u"DRAFT" ? Tone::neutral : code == u"VALIDATED" ? Tone::success : Tone::danger;
    const QString text = *label;
    // The pill is built later, by the list, with the parent it gives. The lambda therefore copies
    // the text and the tone and keeps nothing of the order, which is only a reference here.
    return GenericListCell::control([text, tone](QWidget* parent) {
        return statusPill(text, tone, QStringLiteral("receipt_order_status_pill"), parent);
    });
}

GenericListCell paymentCell(const Achat& order)
{
    const QString code = order.paymentStatus.value_or(QString()).toUpper();
    // The code was put in upper case first, so "paid" and "PAID" both give success. An absent or
    // unknown status matches no branch and stays neutral.
    const Tone tone = code == u"PAID" ? Tone::success
        : code == u"PARTIALLY_PAID"   ? Tone::warning
        : code == u"UNPAID"           ? Tone::danger
                                      : Tone::neutral;
    const QString text = ReceiptOrderListFormat::paymentLabel(order.paymentStatus);
    return GenericListCell::control([text, tone](QWidget* parent) {
        return statusPill(text, tone, QStringLiteral("receipt_order_payment_pill"), parent);
    });
}

// Falls back to the supplier's id when the order carries no supplier or one with an empty name:
// supplier 42 without a name reads "42".
QString supplierOf(const Achat& order)
{
    if (order.supplier && !order.supplier->shownName().isEmpty())
        return order.supplier->shownName();
    return QString::number(order.supplierId);
}

// The eight cells follow the order of the titles and of the priorities set in params(). Adding or
// moving one here means doing the same in both of those lists, or values land under the wrong
// title.
QList<GenericListCell> receiptOrderRowCells(const Achat& order)
{
    using ReceiptOrderListFormat::amount;
    return {
        ReceiptOrderListFormat::dateText(order.orderDate),
        order.numberBE.value_or(QStringLiteral("-")),
        amount(netToPayOf(order)),
        amount(order.paidAmount.value_or(0)),
        amount(remainingOf(order)),
        supplierOf(order),
        statusCell(order),
        paymentCell(order),
    };
}

using purchase_widgets::pushPage;

// The controller's own page, then the list's reload. Both outlive the page that asked.
QCoro::Task<> reloadOrders(QPointer<AchatController> controller, ProviderContainer* container)
{
    // A controller already gone only skips its own page; the trigger is still raised, so the lists
    // that follow it reload.
    if (controller) {
        QCoro::Task<> loading = controller->loadPage();
        co_await loading;
    }
    // The trigger is read after the wait, not before, so an increase made meanwhile is added to
    // rather than overwritten: if it went from 4 to 5 during the load, it becomes 6 here.
    container->setState(achatReloadTriggerProvider, container->read(achatReloadTriggerProvider) + 1);
}

} // namespace

ReceiptOrderPage::ReceiptOrderPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_controller(container.notifier(achatControllerProvider))
{
    setObjectName(QStringLiteral("receiptOrderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Until the user is loaded, every right is off.
    m_user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    // params() reads m_user through rights(), so the user is set just above. It runs before m_list
    // is assigned and must not rely on it.
    m_list = new GenericListPage<Achat>(params(), this);
    m_list->setObjectName(QStringLiteral("receiptOrderList"));
    column->addWidget(m_list);
    // Another user means other rights, hence another set of header buttons and row menus.
    m_userSubscription = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>& user) {
        m_user = user.valueOr(CurrentUser::empty());
        rebuildParams();
    });
    // The new value is ignored because reloadKey() reads the trigger itself.
    m_triggerSubscription = m_container.listen(achatReloadTriggerProvider, [this](int) { rebuildParams(); });
}

ReceiptOrderPage::~ReceiptOrderPage() = default;

ReceiptOrderRights ReceiptOrderPage::rights() const
{
    ReceiptOrderRights r;
    r.root = m_user.isRoot();
    r.create = m_user.hasPermission(QStringLiteral("PURCHASE_CREATE"));
    r.cancel = m_user.hasPermission(QStringLiteral("PURCHASE_CANCEL"));
    r.correctValidated = m_user.hasPermission(QStringLiteral("PURCHASE_RECEIPT_CORRECT_VALIDATED"));
    r.pay = m_user.hasPermission(QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
    return r;
}

// Reads m_filters when the search runs, not when the params were built. Both days are included:
// from 3 March to 3 March sends the start and the end of that same day, so it covers the whole of
// it. A date left unset puts no bound on its side.
AchatFilterRequest ReceiptOrderPage::buildFilter(const QString& keyword) const
{
    AchatFilterRequest filter;
    filter.keyword = keyword;
    filter.status = m_filters.status;
    if (m_filters.dateFrom)
        filter.dateFrom = DayText::startOfDayIso(*m_filters.dateFrom);
    if (m_filters.dateTo)
        filter.dateTo = DayText::endOfDayIso(*m_filters.dateTo);
    filter.excludeCanceled = m_filters.excludeCanceled;
    return filter;
}

// Adds two counters so that a step of either gives a new key: 2 filter changes and a trigger at 3
// give 5, and one more of either gives 6. The list compares nothing else of ours to know that its
// rows are out of date.
int ReceiptOrderPage::reloadKey() { return m_filterVersion + m_container.read(achatReloadTriggerProvider); }

QDate ReceiptOrderPage::today() const { return m_container.read(clockProvider)->now().date(); }

void ReceiptOrderPage::rebuildParams()
{
    if (m_list)
        m_list->setParams(params());
}

// Builds the full description anew at each call, and also creates widgets: the inline filter bar
// each time, the scan button when there is none. The callbacks hold the page through a QPointer,
// since some may run once it is gone.
GenericListPage<Achat>::Params ReceiptOrderPage::params()
{
    QPointer<AchatController> controller = m_controller;
    const ReceiptOrderRights allowed = rights();
    QPointer<ReceiptOrderPage> self = this;
    const auto change = [self](ReceiptOrderFilters next) {
        if (self)
            self->setFilters(std::move(next));
    };
    // The filters need a date even if the page has gone; the system's date then stands in for the
    // provided clock.
    const auto todayOf = [self] { return self ? self->today() : QDate::currentDate(); };

    GenericListPage<Achat>::Params p;
    p.title = QStringLiteral("Achats");
    p.subtitle = QStringLiteral("Recherche, consultation et suivi des bons d’entrée");
    p.hasActiveFilters = m_filters.isActive();
    p.onOpenFilters = [self] {
        if (self)
            self->openFilters();
    };
    p.inlineFilters = new DesktopReceiptOrderFilters(m_filters, todayOf, change, this);
    p.filterChips = receiptOrderFilterChips(m_filters, change, this);
    // The list is the page's child: the page is there whenever the list loads.
    const ReceiptOrderPage* page = this;
    p.searchPage
        = [controller, page](int number, int size, QString query) -> QCoro::Task<PaginatedResponse<Achat>> {
        // This lambda is not a coroutine itself, it hands back the controller's task. The check
        // and the filter are thus evaluated during the call, and the exception leaves the call
        // rather than the awaited task.
        if (!controller)
            throw std::runtime_error("Le service des bons d’entrée n’est plus disponible.");
        return controller->searchAchats(page->buildFilter(query), number, size);
    };
    // Same order as the cells of receiptOrderRowCells and as the priorities below.
    p.columns = { QStringLiteral("Date"), QStringLiteral("N° BE"), QStringLiteral("Net à payer"),
        QStringLiteral("Réglé"), QStringLiteral("Reste"), QStringLiteral("Fournisseur"),
        QStringLiteral("Statut"), QStringLiteral("Paiement") };
    // The medium list keeps the number, the net, the supplier and both statuses; the cards drop the
    // payment status too.
    p.columnPriorities = { GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential, GenericListColumnPriority::expandedOnly,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential, GenericListColumnPriority::secondary };
    p.rowCells = &receiptOrderRowCells;
    // Without the right to create, both the add callback and the header actions stay at their
    // defaults.
    if (allowed.create) {
        p.onAdd = [self] {
            if (self)
                self->openDetail(std::nullopt);
        };
        // The list deletes a header action it is no longer given.
        if (!m_scanInvoice) {
            // m_scanInvoice is a QPointer, so it turns null when the list deletes the button. A
            // user who loses the right and gets it back is then given a new one, while ordinary
            // rebuilds reuse the same.
            m_scanInvoice = iconToolButton(AppIcon::receipt, QStringLiteral("Scanner une facture (OCR)"),
                QStringLiteral("receipt_order_scan_invoice"), this);
            connect(m_scanInvoice, &QToolButton::clicked, this, &ReceiptOrderPage::openScanInvoice);
        }
        p.headerActions = { m_scanInvoice.data() };
    }
    p.reloadKey = reloadKey();
    // The builder must return a widget in any case, so an empty one takes the place of the actions
    // when the page is gone.
    p.rowActionsBuilder = [self](QWidget* parent, const Achat& order) {
        return self ? self->rowActions(parent, order) : new QWidget(parent);
    };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// The rights are read as the row is built. Viewing needs only the id, but an action needs the
// order's state too, so its callback keeps a copy of the whole order, the argument being only a
// reference.
QWidget* ReceiptOrderPage::rowActions(QWidget* parent, const Achat& order)
{
    QPointer<ReceiptOrderPage> self = this;
    const std::optional<qint64> id = order.id;
    return new ReceiptOrderRowActions(
        order, rights(),
        [self, id] {
            if (self)
                self->openDetail(id);
        },
        [self, order](ReceiptOrderAction action) {
            if (self)
                self->runAction(order, action);
        },
        parent);
}

// The version must go up before the rebuild, since params() takes the reload key from it. Filters
// equal to the current ones raise it as well, and so reload the list.
void ReceiptOrderPage::setFilters(ReceiptOrderFilters filters)
{
    m_filters = std::move(filters);
    ++m_filterVersion;
    rebuildParams();
}

void ReceiptOrderPage::openFilters()
{
    QPointer<ReceiptOrderPage> self = this;
    auto* sheet = new ReceiptOrderFiltersSheet(
        m_filters, [self] { return self ? self->today() : QDate::currentDate(); }, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // No result means that the sheet was left without applying: filters, version and list stay
        // as they are.
        if (!sheet->result())
            return;
        // Starts from the filters as they are at closing and replaces three fields, so
        // excludeCanceled keeps its value.
        ReceiptOrderFilters next = m_filters;
        next.status = sheet->result()->status;
        next.dateFrom = sheet->result()->dateFrom;
        next.dateTo = sheet->result()->dateTo;
        setFilters(next);
    });
    sheet->open();
    sheet->statusDropDown()->setFocus();
}

// The coroutine is given the controller and the container, never the page, so it can finish after
// the page has closed.
void ReceiptOrderPage::reload() { fireAndForget(reloadOrders(m_controller, &m_container)); }

// Without an id the editor opens on a new order, as the add button asks. The list reloads on two
// occasions: at each save the editor reports, and when this page is shown again.
void ReceiptOrderPage::openDetail(std::optional<qint64> id, bool correctionFromValidated)
{
    QPointer<ReceiptOrderPage> self = this;
    ReceiptOrderDetailPageParams params;
    params.id = id;
    params.correctionFromValidated = correctionFromValidated;
    params.onSaved = [self] {
        if (self)
            self->reload();
    };
    // The editor saves on its own as lines change (the net to pay with them): the list reads the
    // order again however the editor is left.
    onceShownAgain(this, [this] { reload(); });
    pushPage(this, std::make_unique<ReceiptOrderDetailPage>(m_container, std::move(params)));
}

void ReceiptOrderPage::openScanInvoice()
{
    QPointer<ReceiptOrderPage> self = this;
    pushPage(this, std::make_unique<ScanInvoicePage>(m_container, [self] {
        if (self)
            self->reload();
    }));
}

// The menu was decided on the order as it was listed, and these methods can also be called
// directly, so each of them checks what it needs of the order again.
void ReceiptOrderPage::runAction(const Achat& order, ReceiptOrderAction action)
{
    switch (action) {
    case ReceiptOrderAction::pay:
        openPaymentForReceiptOrder(order);
        break;
    case ReceiptOrderAction::edit:
        editReceiptOrder(order);
        break;
    case ReceiptOrderAction::correct:
        correctValidatedReceiptOrder(order);
        break;
    case ReceiptOrderAction::correctPrices:
        correctReceiptOrderPrices(order);
        break;
    case ReceiptOrderAction::cancel:
        cancelReceiptOrder(order);
        break;
    }
}

void ReceiptOrderPage::editReceiptOrder(const Achat& order)
{
    if (order.isCanceled() || order.isValidated()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Ce bon ne peut pas être modifié."));
        return;
    }
    openDetail(order.id);
}

// Opens the same editor as an edit; only the second argument tells it that the order was already
// validated.
void ReceiptOrderPage::correctValidatedReceiptOrder(const Achat& order)
{
    if (!order.id || !order.isValidated()) {
        SnackbarUtil::showInfo(this, QStringLiteral("Seul un bon validé peut être corrigé."));
        return;
    }
    openDetail(order.id, true);
}

void ReceiptOrderPage::cancelReceiptOrder(const Achat& order)
{
    if (!order.id)
        return;
    if (order.isCanceled()) {
        showReceiptOrderInfoDialog(this);
        return;
    }
    auto* dialog = new ReceiptOrderCancelDialog(order, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The id is copied because the handler below runs long after this call, when the order
    // reference may no longer hold.
    const qint64 id = *order.id;
    // An earlier cancellation of this order is still without an answer: the dialog says so, with
    // the reason sent then.
    if (const auto sent = m_cancels.constFind(id); sent != m_cancels.cend() && sent->intent.isPending())
        dialog->showUnconfirmed(sent->reason);
    connect(dialog, &QDialog::accepted, this, [this, dialog, id] {
        // A reason made only of spaces counts as none: "   " is sent as no reason, " doublon " as
        // "doublon".
        const QString reason = dialog->reason().trimmed();
        startTask(
            this, cancelNow(id, reason.isEmpty() ? std::nullopt : std::optional<QString>(reason)), [] {},
            [this](const std::exception_ptr& error) {
                SnackbarUtil::showError(
                    this, QStringLiteral("Échec de l’annulation : ") + failureWords(error));
            });
    });
    dialog->open();
    dialog->reasonField()->setFocus();
}

// Sends the cancellation under the order's intent and reports the outcome. Refused and unconfirmed
// writes come back as a result and are worded here; only exceptions reach the handler given to
// startTask.
QCoro::Task<> ReceiptOrderPage::cancelNow(qint64 id, std::optional<QString> reason)
{
    QPointer<ReceiptOrderPage> self = this;
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d’entrée n’est plus disponible.");
    const std::shared_ptr<GetAchatsUseCase> useCase = controller->useCase();
    UnconfirmedCancellation& sent = m_cancels[id];
    // While an earlier attempt is pending, its reason stays on record. If "doublon" got no answer
    // and "erreur" is tried next, the entry still holds "doublon", although the new call carries
    // "erreur".
    if (!sent.intent.isPending())
        sent.reason = reason;
    // Copied out before the wait: another cancellation started meanwhile can insert into the hash,
    // after which the reference above may no longer be used.
    const WriteIntent intent = sent.intent;
    // Both callbacks hold their own use case, id and reason and nothing of the page, so the write
    // and its check by reading can go on once the page is closed.
    QCoro::Task<WriteResult<Achat>> cancelling = writeOnce(
        intent, [useCase, id, reason](IdempotencyKey key) { return useCase->cancel(id, reason, key); },
        [useCase, id, reason]() { return receipt_order_writes::findCanceled(useCase, id, reason); },
        WriteRules { ReadAfterDone::always, &receipt_order_writes::cancelRefusal });
    const WriteResult<Achat> cancelled = co_await cancelling;
    if (!self)
        co_return;
    // A settled intent is dropped, so the next cancellation starts afresh. One still pending keeps
    // its entry, which is what cancelReceiptOrder looks up.
    if (!intent.isPending())
        m_cancels.remove(id);
    // A cancellation first sent with another reason, settled in its place, cancelled it too.
    if (cancelled.isSaved() || cancelled.earlierIsSaved())
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon d’entrée annulé avec succès."));
    else
        SnackbarUtil::showError(this,
            refusedOrUnconfirmedWords(cancelled, QStringLiteral("L'annulation n'est pas confirmée"),
                QStringLiteral("Échec de l’annulation : ")));
    // The row shows what the server holds ("Ce BE est déjà annulé": cancelled); a plain refusal
    // changed nothing.
    if (cancelled.status != WriteStatus::refused)
        reload();
}

void ReceiptOrderPage::correctReceiptOrderPrices(const Achat& order)
{
    if (!order.id || !order.isValidated()) {
        SnackbarUtil::showInfo(
            this, QStringLiteral("Seul un bon validé peut faire l'objet d'une correction de prix."));
        return;
    }
    startTask(
        this, openPricesNow(*order.id), [] {},
        [this](const std::exception_ptr& error) {
            SnackbarUtil::showError(
                this, QStringLiteral("Impossible de charger le détail du bon : ") + failureWords(error));
        });
}

// Reads the full order again before opening the dialog, as the prices to correct must be the
// server's and not those of the listed row.
QCoro::Task<> ReceiptOrderPage::openPricesNow(qint64 id)
{
    QPointer<ReceiptOrderPage> self = this;
    QPointer<AchatController> controller = m_controller;
    if (!controller)
        throw std::runtime_error("Le service des bons d’entrée n’est plus disponible.");
    QCoro::Task<Achat> loading = controller->findById(id);
    const Achat full = co_await loading;
    if (!self)
        co_return;
    // The record is shared with the dialog, so what an attempt leaves pending is still found here
    // after the dialog is deleted. The reference is used only up to the end of this function, with
    // no wait in between.
    std::shared_ptr<UnconfirmedPriceCorrection>& sent = m_priceCorrections[id];
    if (!sent)
        sent = std::make_shared<UnconfirmedPriceCorrection>();
    if (sent->intent.isPending() && receipt_order_writes::holdsPrices(full, sent->prices)) {
        // The correction whose answer was lost is on the server, as the order read now shows.
        sent->intent.settle(std::nullopt);
        SnackbarUtil::showSuccess(this, QStringLiteral("Prix d'achat corrigés avec succès."));
        reload();
    }
    // Opened in both cases, even just after a lost correction was found to be done; it then starts
    // from the prices just read.
    auto* dialog = new CorrectPricesDialog(full, controller, sent, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this] {
        SnackbarUtil::showSuccess(this, QStringLiteral("Prix d'achat corrigés avec succès."));
        reload();
    });
    dialog->open();
}

void ReceiptOrderPage::openPaymentForReceiptOrder(const Achat& order)
{
    if (!order.id)
        return;
    startTask(this, payNow(order, m_user.isRoot()), [] {});
}

// Takes the order by value because the caller's reference may be gone after the first wait. The id
// must be present, which openPaymentForReceiptOrder checks; it asks for the eligibility check only
// for a root user.
QCoro::Task<> ReceiptOrderPage::payNow(Achat order, bool checkEligibility)
{
    QPointer<ReceiptOrderPage> self = this;
    const qint64 id = *order.id;
    if (checkEligibility) {
        // Stays false if the reading throws, which leads on to the payment page.
        bool eligible = false;
        try {
            QCoro::Task<HistoricalRegularizationEligibilityModel> reading
                = m_container.future(historicalRegularizationEligibilityProvider(id));
            eligible = (co_await reading).eligible;
        } catch (const std::exception&) {
            // An unknown eligibility never blocks a payment.
        }
        if (!self)
            co_return;
        // An eligible order gets the dialog instead of the payment page, and from there its editor
        // can be opened.
        if (eligible) {
            showHistoricalRegularizationBlockedDialog(this, [self, id] {
                if (self)
                    self->openDetail(id);
            });
            co_return;
        }
    }
    SupplierPaymentDetailPageParams params;
    params.readOnly = false;
    params.supplierId = order.supplierId;
    if (order.supplier)
        params.supplierName = order.supplier->raisonSociale;
    params.receiptOrderId = id;
    // Taken from the order as it was listed, not from a new reading.
    params.prefillAmount = remainingOf(order);
    params.targetsReceiptOrder = true;
    params.receiptOrderNumber = order.numberBE;
    // Unlike the editor, a payment page closed without saving leaves the list alone.
    params.onClosed = [self](bool saved) {
        if (saved && self)
            self->reload();
    };
    pushPage(this, std::make_unique<SupplierPaymentDetailPage>(m_container, std::move(params)));
}

} // namespace zantiro
