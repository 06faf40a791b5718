/*
 * Runs the receipt order editor: it builds the header, line entry, rows and totals, and keeps them
 * in step with one editing state, m_state. Edits land in that state, refresh() or one of its
 * narrower parts pushes it back to the widgets, and changes worth keeping schedule an autosave.
 * The server id lives in m_chain, so a new order gains it during the page's life. Reads and
 * prefetches answer later, and therefore check that the page still exists or run as tasks tied to
 * it. Once m_closing is set, refreshes and pending scrolls do nothing.
 */
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail_page.h"

#include "common/widgets/attachments/attachments_section.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/unsaved_edits.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/app_context/public/current_user.h"
#include "features/app_context/public/providers.h"
#include "features/company/public/providers.h"
#include "features/depots/public/depot_controller.h"
#include "features/depots/public/providers.h"
#include "features/purchase/controllers/achat_controller.h"
#include "features/purchase/controllers/fournisseur_controller.h"
#include "features/purchase/controllers/receipt_order_save_chain.h"
#include "features/purchase/domain/receipt_order/receipt_order_editing.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/header_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/historical_regularization_card.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/quick_add_panel.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_detail_scaffold.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_documents.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_line_rows.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_lines_view.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/widgets/receipt_order_title_chips.h"
#include "features/purchase/providers/purchases_provider.h"
#include "features/purchase/public/receipt_order_providers.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace zantiro {

// The order of construction matters: m_chain comes first because currentId() reads it, then the
// header, panel and chips that the scaffold takes in, then the rows view. The closing refresh()
// touches them all, so it must stay after the last of them.
ReceiptOrderDetailPage::ReceiptOrderDetailPage(
    ProviderContainer& container, ReceiptOrderDetailPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_params(std::move(params))
    , m_controller(container.notifier(achatControllerProvider))
    , m_scheduler(*container.read(schedulerProvider))
    , m_clock(*container.read(clockProvider))
    , m_state(m_params.id.has_value(), m_params.correctionFromValidated, m_params.fromOrder)
{
    setObjectName(QStringLiteral("receiptOrderDetailPage"));
    // Seeded with the id of an existing order, or with none for a new one.
    m_chain = std::make_unique<ReceiptOrderSaveChain>(
        *m_controller, m_container.read(unconfirmedWritesProvider), m_params.id);
    // Left with an autosave on its timer or on its way, the draft is saved first: a line added
    // just before the back arrow is on the server.
    new UnsavedEdits(
        this,
        [this] {
            // A save counts as outstanding while the timer runs or the chain is sending. It is
            // asked for only if the page is not already closing and the state allows a draft save.
            const bool waiting = (m_autosaveTimer && m_autosaveTimer->isActive()) || m_chain->isSaving();
            return waiting && !m_closing && m_state.maySaveDraft();
        },
        [this]() -> QCoro::Task<bool> {
            // The timer is stopped first, so the save on leaving is not followed by the autosave
            // it replaces.
            cancelAutosave();
            QCoro::Task<bool> saving = saveDraftSilent();
            co_return co_await saving;
        });
    // Set before the header is built, so the header is handed values that already carry the
    // clock's current day.
    m_state.values()->date = m_clock.now().date().toString(QStringLiteral("yyyy-MM-dd"));

    m_header = new HeaderCard(container, m_state.values(), HeaderCardInputs {});
    connect(m_header, &HeaderCard::stampChanged, this, [this](bool applied) {
        m_state.setApplyStamp(applied);
        refresh();
        scheduleAutosave();
    });
    // refresh() goes first to give the header its new inputs and redo the totals; the header then
    // redraws itself from the state's values.
    connect(m_header, &HeaderCard::withholdingEnabledChanged, this, [this](bool enabled) {
        m_state.setWithholdingEnabled(enabled);
        refresh();
        m_header->refresh();
        scheduleAutosave();
    });
    // A new supplier or depot needs no redraw from here, just a save. The withholding type below
    // does, because its label and rate are part of the totals.
    connect(m_header, &HeaderCard::fournisseurChanged, this, [this] { scheduleAutosave(); });
    connect(m_header, &HeaderCard::depotChanged, this, [this] { scheduleAutosave(); });
    connect(m_header, &HeaderCard::withholdingTaxTypeChanged, this, [this] {
        refresh();
        scheduleAutosave();
    });
    connect(m_header, &HeaderCard::headerCompleted, this, [this] {
        // On compact windows the line entry lives in its sheet only.
        if (m_scaffold->isWide())
            m_panel->focusArticleDropdown();
    });

    m_headerBlock = new QWidget;
    m_headerBlock->setObjectName(QStringLiteral("receiptOrderHeaderBlock"));
    auto* block = new QVBoxLayout(m_headerBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(6);
    block->addWidget(m_header);
    m_documents = new ReceiptOrderDocuments(container, m_headerBlock);
    connect(m_documents, &ReceiptOrderDocuments::scanRequested, this, &ReceiptOrderDetailPage::scanWithPhone);
    block->addWidget(m_documents);

    PurchaseQuickAddPanel::Params panel;
    // Saving is scheduled by the callback, not by addOrReplaceLine(), so a caller that adds a line
    // some other way must schedule it too.
    panel.onAdd = [this](const QuickAddRequest& request) {
        addOrReplaceLine(request);
        scheduleAutosave();
    };
    panel.onAfterQuickAdd = [this] { scheduleAutosave(); };
    panel.onReset = [this] { clearLineSelection(); };
    m_panel = new PurchaseQuickAddPanel(container, panel);

    m_titleChips = new ReceiptOrderTitleChips(m_params.fromOrder, this);
    connect(m_titleChips, &ReceiptOrderTitleChips::returnRequested, this,
        &ReceiptOrderDetailPage::openReturnFromReceipt);

    ReceiptOrderDetailScaffold::Parts parts;
    parts.title = title();
    parts.titleBarActions = m_titleChips->widgets();
    parts.header = m_headerBlock;
    parts.quickAddPanel = m_panel;
    // Makes a separate entry panel for the sheet, with the same callbacks as the main one. Its
    // read-only flag is fixed when the sheet opens, whereas refresh() keeps updating m_panel.
    // Adding a line also closes the sheet, if a close function was given.
    parts.quickAddPanelBuilder = [this](QWidget* sheet, const std::function<void()>& close) -> QWidget* {
        PurchaseQuickAddPanel::Params inSheet;
        inSheet.readOnly = isReadonly();
        inSheet.onAdd = [this, close](const QuickAddRequest& request) {
            addOrReplaceLine(request);
            scheduleAutosave();
            if (close)
                close();
        };
        inSheet.onAfterQuickAdd = [this] { scheduleAutosave(); };
        inSheet.onReset = [this] { clearLineSelection(); };
        return new PurchaseQuickAddPanel(m_container, inSheet, sheet);
    };
    m_scaffold = new ReceiptOrderDetailScaffold(std::move(parts), this);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::saveDraftRequested, this,
        &ReceiptOrderDetailPage::saveDraft);
    connect(
        m_scaffold, &ReceiptOrderDetailScaffold::validateRequested, this, &ReceiptOrderDetailPage::validate);
    connect(m_scaffold, &ReceiptOrderDetailScaffold::addPaymentRequested, this,
        &ReceiptOrderDetailPage::openSupplierPayment);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // Anywhere on the page, also from inside the line entry's fields.
    const auto shortcut = [this](QKeySequence keys, std::function<void()> action) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] { saveDraft(); });
    // The keys reach validate() without going through the scaffold's signal, so the conditions are
    // tested here: editable, no save under way and at least one line.
    const auto validateKeys = [this] {
        if (!isReadonly() && !m_saving && !m_state.lines().isEmpty())
            validate();
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), validateKeys);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), validateKeys);
    // Qt reports the numeric pad's Enter with an extra keypad modifier, so plain Ctrl+Enter would
    // not match it.
    shortcut(
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)), validateKeys);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] {
        if (!isReadonly())
            addLine();
    });

    // Until the user is known the empty user stands in for it. The totals are redrawn only when
    // the payment right changes: if m_canPay was false and the permission arrives, exchange()
    // returns false, which differs from true, and refreshTotals() runs.
    const auto followUser = [this](const AsyncValue<CurrentUser>& user) {
        const CurrentUser known = user.valueOr(CurrentUser::empty());
        m_isRoot = known.isRoot();
        const bool canPay = known.hasPermission(QStringLiteral("SUPPLIER_PAYMENT_CREATE"));
        if (std::exchange(m_canPay, canPay) != canPay && m_scaffold)
            refreshTotals();
    };
    // The present value is applied by hand, and the subscription brings later changes.
    followUser(m_container.read(currentUserProvider));
    m_userSubscription = m_container.listen(currentUserProvider, followUser);

    // Created without a parent; refreshRows() hands it to the scaffold as a body section.
    m_rowsView = new ReceiptOrderLinesView;
    connect(m_rowsView, &ReceiptOrderLinesView::deleteRequested, this, &ReceiptOrderDetailPage::removeLine);
    connect(m_rowsView, &ReceiptOrderLinesView::lineActivated, this, &ReceiptOrderDetailPage::selectLine);

    // Three ways to open: an existing order is read from the server, one made from a purchase
    // order takes its content from that order, and a blank one starts empty. The last two have
    // nothing to wait for, so loading ends at once while the prefetches run in the background.
    if (m_params.id) {
        load();
    } else if (m_params.fromOrder) {
        m_state.takeFromOrder();
        prefetchSingleWarehouse();
        m_loading = false;
    } else {
        prefetchSingleWarehouse();
        prefetchSingleSupplier();
        m_loading = false;
    }
    m_fiscalSubscription = m_container.listen(
        companyFiscalSettingsControllerProvider, [this](const AsyncValue<CompanyFiscalSettings>&) {
            followFiscalSettings();
            refresh();
        });
    // Covers settings that were loaded before the page opened, for which no change may ever be
    // announced.
    followFiscalSettings();
    m_header->refresh();
    refresh();
}

// Stops the autosave timer so that no save starts from a page being destroyed.
ReceiptOrderDetailPage::~ReceiptOrderDetailPage() { cancelAutosave(); }

QString ReceiptOrderDetailPage::title() const
{
    return m_params.fromOrder ? QStringLiteral("BE depuis bon de commande")
                              : QStringLiteral("Bon de réception");
}

// Reads the save chain rather than m_params.id, which stays empty for an order created on this
// page even after its first save.
std::optional<qint64> ReceiptOrderDetailPage::currentId() const { return m_chain->id(); }

bool ReceiptOrderDetailPage::isReadonly() const { return m_state.isReadonly(); }

bool ReceiptOrderDetailPage::isServerMode() const { return m_state.isServerMode(); }

QList<ReceiptOrderLineReadonlyRow*> ReceiptOrderDetailPage::rows() const { return m_rowsView->rows(); }

QList<QLabel*> ReceiptOrderDetailPage::chips() const { return m_titleChips->shown(); }

QToolButton* ReceiptOrderDetailPage::returnButton() const { return m_titleChips->returnButton(); }

QWidget* ReceiptOrderDetailPage::scanButton() const { return m_documents->scanButton(); }

AttachmentsSection* ReceiptOrderDetailPage::attachments() const { return m_documents->attachments(); }

// Opening

void ReceiptOrderDetailPage::prefetchSingleSupplier()
{
    // Fills in the supplier when there is exactly one to choose from; none, or two and more,
    // leaves the field to the user. kPrefetchPageSize must therefore be at least 2, as a page of
    // one row would look like a single supplier whatever the real number.
    FournisseurController* controller = m_container.notifier(fournisseurControllerProvider);
    if (!controller)
        return;
    startTask(
        this, controller->fetchPage(0, kPrefetchPageSize),
        [this](const PaginatedResponse<Fournisseur>& page) {
            if (page.content.size() != 1)
                return;
            m_state.takeSingleSupplier(page.content.first());
            m_header->refresh();
            refresh();
        },
        [](const std::exception_ptr&) {});
}

// Does the same for the warehouse, and also for an order made from a purchase order, which skips
// the supplier prefetch.
void ReceiptOrderDetailPage::prefetchSingleWarehouse()
{
    DepotController* controller = m_container.notifier(depotControllerProvider);
    if (!controller)
        return;
    startTask(
        this, controller->fetchPage(0, kPrefetchPageSize),
        [this](const PaginatedResponse<Depot>& page) {
            if (page.content.size() != 1)
                return;
            m_state.takeSingleWarehouse(page.content.first());
            m_header->refresh();
            refresh();
        },
        [](const std::exception_ptr&) {});
}

// The first read and its retry both come through here. Clearing m_loadFailed lets refresh() drive
// the scaffold's loading state again.
void ReceiptOrderDetailPage::load()
{
    m_loading = true;
    m_loadFailed = false;
    m_scaffold->setLoading(true);
    // A failed read says so with a way to try again, never an endless spinner.
    startTask(
        this, loadReceiptOrder(), [] {},
        [this](const std::exception_ptr& error) {
            // While this is set, refresh() leaves the loading state alone; m_loading is still
            // true, so otherwise the next refresh would cover the failure message with the
            // spinner.
            m_loadFailed = true;
            m_scaffold->showLoadFailure(failureWords(error), [this] { load(); });
        });
}

// Returns quietly when there is no id yet or the controller is gone. An exception from the read is
// not caught here: each caller decides what to do with it, and load(), for instance, shows it with
// a retry.
QCoro::Task<> ReceiptOrderDetailPage::loadReceiptOrder()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QPointer<AchatController> controller = m_controller;
    const std::optional<qint64> id = currentId();
    if (!controller || !id)
        co_return;
    QCoro::Task<Achat> reading = controller->findById(*id);
    const Achat order = co_await reading;
    // The page may have been destroyed during the read, so nothing of it is touched before this
    // check.
    if (self)
        self->showLoaded(order);
}

// Used after a payment and by the regularization card. If the read throws, onSaved is skipped, so
// the opener is told only after the page itself has been brought up to date.
QCoro::Task<> ReceiptOrderDetailPage::reloadAndNotify()
{
    QPointer<ReceiptOrderDetailPage> self = this;
    QCoro::Task<> reloading = loadReceiptOrder();
    co_await reloading;
    if (self && self->m_params.onSaved)
        self->m_params.onSaved();
}

void ReceiptOrderDetailPage::showLoaded(const Achat& order)
{
    m_state.takeLoaded(order);
    m_loading = false;
    m_header->refresh();
    refresh();
}

// Gives a new order the company's stamp defaults one time. It is called on each settings change,
// so two flags guard it: m_stampDefaultsPending stops a second timer from being queued, and
// m_stampDefaultsApplied stops later changes from overriding what the user has set since.
void ReceiptOrderDetailPage::followFiscalSettings()
{
    if (m_state.isEdit() || m_stampDefaultsApplied || m_stampDefaultsPending)
        return;
    if (!m_container.read(companyFiscalSettingsControllerProvider).hasValue())
        return;
    m_stampDefaultsPending = true;
    // Right after the frame in which the settings were seen, once.
    QTimer::singleShot(0, this, [this] {
        // Lowered before the settings are read again, so if they have no value by now, a later
        // change can queue a new attempt.
        m_stampDefaultsPending = false;
        const AsyncValue<CompanyFiscalSettings> settings
            = m_container.read(companyFiscalSettingsControllerProvider);
        if (m_stampDefaultsApplied || !settings.hasValue())
            return;
        m_stampDefaultsApplied = true;
        m_state.takeStampDefaults(*settings.value());
        refresh();
    });
}

// What the screen shows

ReceiptFigures ReceiptOrderDetailPage::figures() const
{
    // value() gives a pointer, null while there are no settings, so the AsyncValue is held in a
    // local for the length of the call.
    const AsyncValue<CompanyFiscalSettings> settings
        = m_container.read(companyFiscalSettingsControllerProvider);
    return m_state.figures(settings.value());
}

// Tells whether the order has a past payment to be regularized, in which case
// openSupplierPayment() refuses a new one. An answer that is still loading, or that failed without
// a value, counts as no.
bool ReceiptOrderDetailPage::historicalRegularizationEligible() const
{
    const std::optional<qint64> id = currentId();
    // Tested before the provider is read, so other users, and orders without an id, never ask for
    // the eligibility.
    if (!m_isRoot || !id)
        return false;
    const AsyncValue<HistoricalRegularizationEligibilityModel> eligibility
        = m_container.read(historicalRegularizationEligibilityProvider(*id));
    return eligibility.hasValue() && !eligibility.isLoading() && eligibility.value()->eligible;
}

// Pushes the whole state to the widgets and may be called as often as needed: the header and the
// panel are touched only when something they show has changed. It does not redraw the header's own
// values; callers that change those also call m_header->refresh().
void ReceiptOrderDetailPage::refresh()
{
    if (m_closing)
        return;
    if (!m_loadFailed)
        m_scaffold->setLoading(m_loading);
    const bool readOnly = isReadonly();
    const AsyncValue<CompanyFiscalSettings> settings
        = m_container.read(companyFiscalSettingsControllerProvider);
    const CompanyFiscalSettings* s = settings.value();
    // The stamp is offered when either of the two company switches is on, and not at all before
    // the settings have loaded.
    const HeaderCardInputs inputs { .isEdit = m_state.isEdit(),
        .readOnly = readOnly,
        .withholdingEnabled = m_state.withholdingEnabled(),
        .fournisseurLocked = m_state.fournisseurLocked(),
        .depotLocked = m_state.depotLocked(),
        .stampAvailable = s && (s->purchaseStampEnabled || s->stampEnabled),
        .stampApplied = m_state.applyStamp() };
    // Compared field by field to spare the header needless updates. A field added to
    // HeaderCardInputs must be added here as well, or a change in it alone would not reach the
    // header.
    const HeaderCardInputs& now = m_header->inputs();
    if (now.isEdit != inputs.isEdit || now.readOnly != inputs.readOnly
        || now.withholdingEnabled != inputs.withholdingEnabled
        || now.fournisseurLocked != inputs.fournisseurLocked || now.depotLocked != inputs.depotLocked
        || now.stampAvailable != inputs.stampAvailable || now.stampApplied != inputs.stampApplied)
        m_header->setInputs(inputs);
    if (m_panel->isReadOnly() != readOnly)
        m_panel->setReadOnly(readOnly);
    refreshChips();
    refreshHeaderBlock();
    refreshRows();
    refreshTotals();
}

// The status chip needs an existing order that has been loaded and carries a status; otherwise
// nullopt is passed.
void ReceiptOrderDetailPage::refreshChips()
{
    const std::optional<Achat>& order = m_state.receiptOrder();
    const bool hasStatus = m_state.isEdit() && order && order->status;
    m_titleChips->show(m_state.lines().size(), m_state.isEdit() && m_state.returnOffered(),
        hasStatus ? order->status : std::nullopt);
}

void ReceiptOrderDetailPage::refreshHeaderBlock()
{
    const std::optional<Achat>& order = m_state.receiptOrder();
    // Before the first save the id passed is nullopt, and the next refresh after that save brings
    // the real one.
    m_documents->show(currentId(), isReadonly(), order ? order->invoiceNumber : std::nullopt);
}

// Redraws the lines and, for a saved order, places the regularization card above them.
void ReceiptOrderDetailPage::refreshRows()
{
    const std::optional<qint64> id = currentId();
    // The card is bound to one order, whose id it carries as a dynamic property. It is made when
    // an id first appears and kept across refreshes; a card made for 12 is replaced if the id
    // becomes 15.
    if (id && (!m_regularization || m_regularization->property("receiptOrderId").toLongLong() != *id)) {
        // deleteLater() lets the old card finish any call it is in the middle of, since its own
        // callback leads back here through reloadAndNotify().
        if (m_regularization)
            m_regularization->deleteLater();
        m_regularization
            = new HistoricalRegularizationCard(m_container, *id, [this] { return reloadAndNotify(); });
        m_regularization->setProperty("receiptOrderId", *id);
    }

    m_rowsView->show(m_state.lines(), m_state.selectedLineKey(), m_state.lastTouchedLineKey(), isReadonly());
    QList<QWidget*> sections;
    if (m_regularization)
        sections.append(m_regularization);
    sections.append(m_rowsView);
    m_scaffold->setBodySections(sections);
}

// Rebuilds the totals from scratch on each call, so nothing left over from an earlier state can
// linger. It also runs alone when just the payment latch, the payment right or the window's width
// has changed.
void ReceiptOrderDetailPage::refreshTotals()
{
    const ReceiptFigures f = figures();
    ReceiptOrderTotals totals;
    totals.readOnly = isReadonly();
    totals.isCanceled = m_state.receiptOrder() && m_state.receiptOrder()->isCanceled();
    totals.correctionFromValidated = m_params.correctionFromValidated;
    totals.lineCount = int(m_state.lines().size());
    totals.totalHt = f.totalHt;
    totals.totalTpf = f.totalTpf;
    totals.totalTva = f.totalTva;
    totals.totalTtc = f.totalTtc;
    totals.stampApplied = f.stampApplied;
    totals.stampAmount = f.stampAmount;
    const std::optional<WithholdingTaxType>& withholdingType = m_state.values()->withholdingTaxType;
    // The label is filled in when withholding is on and a type has been chosen; with either
    // missing it keeps its default.
    if (m_state.withholdingEnabled() && withholdingType)
        totals.withholdingLabel = withholdingType->label;
    totals.withholdingRate = f.withholdingRate;
    totals.withholdingAmount = f.withholdingAmount;
    totals.netToPay = f.netToPay;
    totals.paidAmount = f.paidAmount;
    totals.remainingAmount = f.remainingAmount;
    totals.legacyPayments = m_state.legacyPayments();
    // A payment is the supplier payments' write: offered only with their right.
    totals.paymentAvailable = m_state.paymentOffered(currentId().has_value(), m_canPay, m_openingPayment);
    totals.draftSavedAt = m_draftSavedAt;
    // The wide flag follows the window's width, not the page's, which may be narrower: at 599 it
    // is false, at 600 true.
    const QWidget* shell = window();
    m_scaffold->setState(totals, (shell ? shell->width() : width()) >= 600);
}

void ReceiptOrderDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The wide flag is worked out in refreshTotals(), so a resize has to go through it.
    if (!m_closing)
        refreshTotals();
}

// Lines

void ReceiptOrderDetailPage::addOrReplaceLine(const QuickAddRequest& request)
{
    // Checked here as well as in the panels, because an open sheet keeps the read-only flag it was
    // built with.
    if (isReadonly())
        return;
    TypedReceiptLine typed;
    typed.article = request.article;
    typed.quantity = request.quantity;
    typed.pieces = request.pieces;
    typed.price = request.unitPriceHt;
    typed.tvaPercent = request.tvaPercent;
    typed.fodecPercent = request.fodecPercent;
    typed.discountPercent = request.discountPercent;
    // The key names the line whether it was added or replaced, and scrollToLine() uses it to find
    // the row once it is laid out.
    const QString key = m_state.addOrReplaceLine(typed);
    refreshChips();
    refreshRows();
    refreshTotals();
    scrollToLine(key);
}

// An index the state refuses ends here, with neither a redraw nor an autosave.
void ReceiptOrderDetailPage::removeLine(int index)
{
    if (isReadonly() || !m_state.removeLine(index))
        return;
    refresh();
    scheduleAutosave();
}

// Selecting a line redraws the rows to mark it and, on wide windows, loads it into the entry panel
// for editing. On compact ones the panel lives in a sheet, so there is nothing to prefill. No save
// is scheduled, as the order itself is unchanged.
void ReceiptOrderDetailPage::selectLine(int index)
{
    const std::optional<ReceiptOrderLine> line = m_state.selectLine(index);
    if (!line)
        return;
    refreshRows();
    if (m_scaffold->isWide())
        m_panel->prefillFromLine(*line);
}

void ReceiptOrderDetailPage::clearLineSelection()
{
    // Redraws only if a line was in fact selected.
    if (m_state.clearLineSelection())
        refreshRows();
}

void ReceiptOrderDetailPage::addLine()
{
    if (isReadonly())
        return;
    m_state.addEmptyLine();
    refresh();
    scheduleAutosave();
}

void ReceiptOrderDetailPage::scrollToLine(const QString& key)
{
    // Each request takes the next number: after two quick adds, the first timer holds 1, sees 2
    // and gives up, so the view moves once, to the latest line.
    const int asked = ++m_scrollRequestSeq;
    // After the frame that lays the new row out; a later request silences this one.
    QTimer::singleShot(0, this, [this, asked, key] {
        if (m_closing || asked != m_scrollRequestSeq || m_state.lastTouchedLineKey() != key)
            return;
        ++m_scrollsDone;
        // Delivers the layout requests still queued, so that the positions measured below include
        // the new row.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QPointer<ReceiptOrderLineReadonlyRow> row = m_rowsView->anchorOf(key);
        QScrollArea* area = m_scaffold->scrollArea();
        if (!row || !area || !area->widget() || !area->verticalScrollBar())
            return;
        QScrollBar* bar = area->verticalScrollBar();
        const int top = row->mapTo(area->widget(), QPoint(0, 0)).y();
        const int viewport = area->viewport()->height();
        const int toTop = top;
        // toTop puts the row at the upper edge of the view, toBottom at the lower one. With a row
        // 40 high at 900 in a view of 600, they are 900 and 340, and the row is fully visible for
        // any bar value between them.
        const int toBottom = top + row->height() - viewport;
        const int current = bar->value();
        // Emitted before the visibility test, so it also fires when the row is already in view and
        // nothing moves.
        emit scrolledToLine(key);
        if (toBottom <= current && current <= toTop)
            return;
        // Moves the shortest way. With the figures above, a bar at 1000 goes up to 900 and one at
        // 0 goes down to 340. The clamp keeps the target within the bar's range.
        const int target = std::clamp(toTop < current ? toTop : toBottom, bar->minimum(), bar->maximum());
        // Without a start value the animation sets off from the bar's current position. It frees
        // itself when it stops, or goes with the page if that is destroyed first.
        auto* animation = new QPropertyAnimation(bar, "value", this);
        animation->setDuration(kScrollMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

void ReceiptOrderDetailPage::closePage(bool toFirst)
{
    // Only this page goes: an answer arriving after another page was opened must not close that one.
    Navigator* navigator = Navigator::of(this);
    if (!navigator || navigator->currentPage() != this)
        return;
    // Set before the pop, so that refreshes and scrolls triggered while the page goes away find it
    // closing and do nothing.
    m_closing = true;
    cancelAutosave();
    // Pops until the navigator has nothing more to pop, which takes this page and those beneath it
    // down to the first; otherwise just this page goes.
    if (toFirst) {
        while (navigator->canPop())
            navigator->pop();
    } else {
        navigator->pop();
    }
}

} // namespace zantiro
