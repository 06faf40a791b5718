#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/failure_words.h"
#include "common/widgets/page_app_bar.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/widget_task.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "features/app_context/public/providers.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/purchase/controllers/return_order_writes.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/domain/return_order/return_orders_use_case.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "features/purchase/public/return_order_providers.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace zantiro {

namespace {

const QString kPartiesRequired = QStringLiteral("Fournisseur et entrepôt sont obligatoires.");

// The lines' table: as tall as its rows, scrolling sideways when the window leaves less than the
// narrowest row.
class SidewaysScroll final : public QScrollArea {
public:
    explicit SidewaysScroll(QWidget* content, QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("returnLinesTable"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(content);
        // On the card's own white (setWidget turned the content's fill on).
        viewport()->setAutoFillBackground(false);
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
    }

    QSize sizeHint() const override
    {
        const QSize content = widget()->sizeHint();
        const bool sideways = widget()->minimumSizeHint().width() > viewport()->width();
        return { content.width(),
            content.height() + (sideways ? horizontalScrollBar()->sizeHint().height() : 0) };
    }
    QSize minimumSizeHint() const override { return { 0, sizeHint().height() }; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        updateGeometry();
    }
};

QFrame* lineDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QStringLiteral("returnLineDivider"));
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    line->setStyleSheet(
        QStringLiteral("background: %1; border: none;").arg(AppTheme::colors().divider.name()));
    return line;
}

} // namespace

ReturnOrderDetailPage::ReturnOrderDetailPage(
    ProviderContainer& container, ReturnOrderDetailPageParams params, QWidget* parent)
    : ReturnPage(std::move(params.onClosed), parent)
    , m_container(container)
    , m_controller(container.notifier(returnOrdersControllerProvider))
    , m_articles(*container.notifier(articleControllerProvider))
    , m_openedId(params.returnOrderId)
{
    setObjectName(QStringLiteral("returnOrderDetailPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_cancel = new BusyButton(MaterialIcons::icon(QStringLiteral("undo"), AppTheme::colors().error),
        QStringLiteral("Annuler le retour"));
    m_cancel->setObjectName(QStringLiteral("return-order-detail-cancel-button"));
    m_cancel->setProperty("variant", QStringLiteral("outlined"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &ReturnOrderDetailPage::cancelReturn);
    m_bar = new PageAppBar(m_openedId ? QStringLiteral("Bon de retour") : QStringLiteral("Nouveau retour"),
        { m_cancel }, true, this);
    column->addWidget(m_bar);

    m_stack = new QStackedWidget(this);
    m_loadingView = new QWidget(m_stack);
    auto* centred = new QVBoxLayout(m_loadingView);
    auto* progress = new CircularProgressIndicator(m_loadingView);
    centred->addWidget(progress, 0, Qt::AlignCenter);
    m_stack->addWidget(m_loadingView);
    m_form = buildForm();
    m_stack->addWidget(m_form);
    m_error = new AppErrorState(
        QStringLiteral("Impossible de charger le bon de retour."), QString(), [this] { load(); }, m_stack);
    m_error->setObjectName(QStringLiteral("returnOrderLoadError"));
    m_stack->addWidget(m_error);
    column->addWidget(m_stack, 1);

    m_userSubscription
        = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { applyState(); });
    if (m_openedId) {
        // After the first display, so the page shows its progress first.
        m_loading = true;
        m_stack->setCurrentWidget(m_loadingView);
        QTimer::singleShot(0, this, [this] { load(); });
    } else {
        const Clock* clock = m_container.read(clockProvider);
        m_header->dateField()->setText(clock->now().date().toString(QStringLiteral("yyyy-MM-dd")));
        m_stack->setCurrentWidget(m_form);
    }
    relayRows();
    applyState();
    applyWidth();
    refreshTotals();
    if (!m_openedId)
        QTimer::singleShot(0, m_header->supplierPicker()->display(),
            [this] { m_header->supplierPicker()->display()->setFocus(Qt::OtherFocusReason); });
}

ReturnOrderDetailPage::~ReturnOrderDetailPage() = default;

QWidget* ReturnOrderDetailPage::buildForm()
{
    auto* form = new QWidget(m_stack);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroll = new QScrollArea(form);
    scroll->setObjectName(QStringLiteral("returnOrderScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("returnOrderBody"));
    auto* cards = new QVBoxLayout(body);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(12);
    m_header = new ReturnHeaderCard(m_container, *m_container.read(schedulerProvider));
    connect(m_header, &ReturnHeaderCard::partiesChanged, this, &ReturnOrderDetailPage::applyState);
    cards->addWidget(ReceiptOrderDetailStyles::card(m_header));
    cards->addWidget(ReceiptOrderDetailStyles::card(buildLinesCard(), QMargins()));
    cards->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    m_totals = new ReturnTotalsBar(form);
    connect(m_totals->saveButton(), &QPushButton::clicked, this, &ReturnOrderDetailPage::saveDraft);
    connect(m_totals->validateButton(), &QPushButton::clicked, this, &ReturnOrderDetailPage::validateReturn);
    column->addWidget(m_totals);
    return form;
}

QWidget* ReturnOrderDetailPage::buildLinesCard()
{
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("returnLinesCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Articles"), card);
    title->setProperty("themeRole", QStringLiteral("sectionTitle"));
    m_addLine = new QPushButton(MaterialIcons::icon(QStringLiteral("add"), AppTheme::colors().primary),
        QStringLiteral("Ajouter une ligne"), card);
    m_addLine->setObjectName(QStringLiteral("return-order-detail-add-line-button"));
    m_addLine->setProperty("variant", QStringLiteral("outlined"));
    connect(m_addLine, &QPushButton::clicked, this, &ReturnOrderDetailPage::addLine);
    top->addWidget(title, 1);
    top->addWidget(m_addLine);
    column->addLayout(top);

    m_noLines = new QLabel(QStringLiteral("Aucun article — utilisez \"Ajouter une ligne\" ci-dessus."), card);
    m_noLines->setObjectName(QStringLiteral("returnNoLines"));
    m_noLines->setWordWrap(true);
    m_noLines->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::colors().textSecondary.name()));
    column->addWidget(m_noLines);

    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    m_columnHeader = new ReturnLinesColumnHeader(table);
    tableColumn->addWidget(m_columnHeader);
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(0);
    tableColumn->addLayout(m_rowsColumn);
    m_table = new SidewaysScroll(table, card);
    column->addWidget(m_table);
    return card;
}

bool ReturnOrderDetailPage::isBusy() const { return m_busy != Busy::none; }

QWidget* ReturnOrderDetailPage::shownView() const { return m_stack->currentWidget(); }

QList<ReturnOrderLine> ReturnOrderDetailPage::lines() const
{
    QList<ReturnOrderLine> out;
    out.reserve(m_rows.size());
    for (const ReturnLineTile* row : m_rows)
        out.append(row->line());
    return out;
}

ReturnEditorActions ReturnOrderDetailPage::actions() const
{
    // A user not loaded yet holds no right.
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    const ReturnEditorRights rights { .mayCreate = user.hasPermission(QStringLiteral("PURCHASE_CREATE")),
        .mayValidate = user.hasPermission(QStringLiteral("PURCHASE_VALIDATE")),
        .mayCancel = user.hasPermission(QStringLiteral("PURCHASE_CANCEL")) };
    const std::optional<Fournisseur>& supplier = m_header->supplierPicker()->selected();
    ReturnEditorState state;
    state.saved = m_loaded && m_loaded->id;
    state.linked = m_loaded && m_loaded->receiptOrderId;
    state.status = m_loaded ? m_loaded->status : QStringLiteral("DRAFT");
    state.partiesChosen = supplier && supplier->id && m_header->depotPicker()->selected();
    state.busy = m_busy != Busy::none || m_loading;
    return returnEditorActions(rights, state);
}

void ReturnOrderDetailPage::load()
{
    if (!m_openedId || !m_controller)
        return;
    m_loading = true;
    m_stack->setCurrentWidget(m_loadingView);
    applyState();
    startTask(
        this, m_controller->findById(*m_openedId), [this](const ReturnOrder& order) { showLoaded(order); },
        [this](const std::exception_ptr& error) { showLoadFailure(error); });
}

void ReturnOrderDetailPage::showLoaded(const ReturnOrder& order)
{
    m_loaded = order;
    m_header->numberField()->setText(order.number.value_or(QString()));
    m_header->dateField()->setText(order.returnDate.left(10));
    m_header->reasonField()->setText(order.returnReason.value_or(QString()));
    if (!order.receiptOrderId) {
        // Shown as the return names them, without asking the server.
        std::optional<Fournisseur> supplier;
        if (order.supplierId > 0) {
            Fournisseur f;
            f.id = order.supplierId;
            f.raisonSociale
                = order.supplierName.value_or(QStringLiteral("Fournisseur #%1").arg(order.supplierId));
            supplier = f;
        }
        m_header->supplierPicker()->setSelected(supplier);
        std::optional<Depot> depot;
        if (order.warehouseId > 0) {
            Depot d;
            d.id = order.warehouseId;
            d.name = order.warehouseName.value_or(QStringLiteral("Dépôt #%1").arg(order.warehouseId));
            depot = d;
        }
        m_header->depotPicker()->setSelected(depot);
    }
    for (ReturnLineTile* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_loading = false;
    const bool editable = !order.isReadonly();
    for (const ReturnOrderLine& line : order.lines)
        appendTile(line, editable);
    relayRows();
    m_stack->setCurrentWidget(m_form);
    applyState();
    refreshTotals();
}

void ReturnOrderDetailPage::showLoadFailure(const std::exception_ptr& error)
{
    m_loading = false;
    m_error->setMessage(failureWords(error));
    m_stack->setCurrentWidget(m_error);
    applyState();
}

void ReturnOrderDetailPage::applyState()
{
    const ReturnEditorActions now = actions();
    m_header->setState(now.editable, now.showParties, now.supplierEditable, now.warehouseEditable);
    m_addLine->setVisible(now.addLine);
    m_columnHeader->setEditable(now.editable);
    m_totals->setVisible(!m_loading && m_stack->currentWidget() == m_form);
    m_totals->saveButton()->setVisible(now.save);
    m_totals->validateButton()->setVisible(now.validate);
    m_totals->saveButton()->setEnabled(now.saveEnabled);
    m_totals->validateButton()->setEnabled(now.saveEnabled);
    m_cancel->setVisible(now.cancelReturn);
    m_cancel->setEnabled(now.cancelEnabled);
    m_cancel->setBusy(m_busy == Busy::cancelling);
}

void ReturnOrderDetailPage::resizeEvent(QResizeEvent* event)
{
    ReturnPage::resizeEvent(event);
    applyWidth();
}

void ReturnOrderDetailPage::applyWidth()
{
    m_totals->setWide(!ReceiptOrderDetailStyles::isMobile(this) && !ReceiptOrderDetailStyles::isTablet(this));
    const bool compact = ReceiptOrderDetailStyles::isMobile(this);
    if (compact == m_compactRows)
        return;
    m_compactRows = compact;
    for (ReturnLineTile* row : std::as_const(m_rows))
        row->setCompact(compact);
    relayRows();
}

void ReturnOrderDetailPage::refreshTotals() { m_totals->setTotals(ReturnTotals::of(lines())); }

ReturnLineTile* ReturnOrderDetailPage::appendTile(const ReturnOrderLine& line, bool editable)
{
    auto* tile = new ReturnLineTile(m_articles, line, editable, m_table->widget());
    tile->setCompact(m_compactRows);
    connect(tile, &ReturnLineTile::changed, this, &ReturnOrderDetailPage::refreshTotals);
    connect(tile, &ReturnLineTile::removeRequested, this, [this, tile] { removeTile(tile); });
    m_rows.append(tile);
    return tile;
}

void ReturnOrderDetailPage::removeTile(ReturnLineTile* tile)
{
    if (!actions().editable || !m_rows.removeOne(tile))
        return;
    tile->hide();
    tile->deleteLater();
    relayRows();
    refreshTotals();
}

void ReturnOrderDetailPage::relayRows()
{
    // The rows stay; the dividers between them are drawn again.
    while (QLayoutItem* item = m_rowsColumn->takeAt(0)) {
        if (QWidget* w = item->widget(); w && w->objectName() == u"returnLineDivider") {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    QWidget* previous = m_addLine;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (i > 0)
            m_rowsColumn->addWidget(lineDivider(m_table->widget()));
        m_rowsColumn->addWidget(m_rows.at(i));
        setTabOrder(previous, m_rows.at(i)->articleField());
        previous = m_rows.at(i)->deleteButton() ? static_cast<QWidget*>(m_rows.at(i)->deleteButton())
                                                : m_rows.at(i)->rateField();
    }
    setTabOrder(previous, m_totals->saveButton());
    setTabOrder(m_totals->saveButton(), m_totals->validateButton());
    const bool any = !m_rows.isEmpty();
    m_noLines->setVisible(!any);
    m_table->setVisible(any);
    m_columnHeader->setVisible(any && !m_compactRows);
    const int narrowest = m_compactRows ? 0 : ReturnLineColumns::rowMinimumWidth(actions().editable);
    m_table->widget()->setMinimumWidth(narrowest);
}

void ReturnOrderDetailPage::addLine()
{
    if (!actions().addLine || m_loading)
        return;
    ReturnLineTile* tile = appendTile(ReturnOrderLine::empty(), true);
    relayRows();
    refreshTotals();
    tile->articleField()->setFocus(Qt::OtherFocusReason);
}

bool ReturnOrderDetailPage::checkParties()
{
    const ReturnEditorActions now = actions();
    if (now.showParties && !now.saveEnabled && m_busy == Busy::none && !m_loading) {
        SnackbarUtil::showError(this, kPartiesRequired);
        return false;
    }
    return now.saveEnabled;
}

ReturnOrder ReturnOrderDetailPage::bodyToSend() const
{
    const ReturnOrder base = m_loaded.value_or(ReturnOrder::draft());
    const auto present = [](const QString& text) -> std::optional<QString> {
        const QString trimmed = text.trimmed();
        return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    };
    ReturnOrderChanges changes;
    changes.number = present(m_header->numberField()->text());
    changes.returnReason = present(m_header->reasonField()->text());
    if (!base.receiptOrderId) {
        // A linked return keeps the supplier and warehouse of its receipt order.
        const Fournisseur supplier = *m_header->supplierPicker()->selected();
        const Depot depot = *m_header->depotPicker()->selected();
        changes.supplierId = supplier.id.value_or(0);
        changes.supplierName = supplier.raisonSociale;
        changes.warehouseId = depot.id;
        changes.warehouseName = depot.name;
    }
    return base.copyWith(lines(), changes);
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::sendSave()
{
    const ReturnOrder body = bodyToSend();
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    if (body.id) {
        QCoro::Task<ReturnOrder> updating = useCase->update(*body.id, body);
        co_return co_await updating;
    }
    QCoro::Task<WriteResult<ReturnOrder>> adding = writeOnce(
        m_createIntent, [useCase, body](IdempotencyKey key) { return useCase->add(body, key); },
        [useCase, body]() { return return_order_writes::findDraft(useCase, body); });
    const WriteResult<ReturnOrder> added = co_await adding;
    if (!added.isSaved() || !added.record || !added.record->id)
        std::rethrow_exception(added.failure);
    if (added.status == WriteStatus::saved && !added.retried)
        co_return *added.record;
    // Found, or given back for an earlier attempt: it may hold less than the page sent now.
    QCoro::Task<ReturnOrder> updating = useCase->update(*added.record->id, body);
    co_return co_await updating;
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::validateOnce(qint64 id)
{
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    QCoro::Task<WriteResult<ReturnOrder>> validating = writeOnce(
        m_validateIntent, [useCase, id](IdempotencyKey key) { return useCase->validate(id, key); },
        [useCase, id]() {
            return return_order_writes::findInStatus(useCase, id, QStringLiteral("VALIDATED"));
        });
    const WriteResult<ReturnOrder> validated = co_await validating;
    if ((validated.isSaved() || validated.found) && validated.record)
        co_return *validated.record;
    std::rethrow_exception(validated.failure);
}

QCoro::Task<ReturnOrder> ReturnOrderDetailPage::cancelOnce(qint64 id, std::optional<QString> reason)
{
    const std::shared_ptr<ReturnOrdersUseCase> useCase = m_controller->useCase();
    QCoro::Task<WriteResult<ReturnOrder>> cancelling = writeOnce(
        m_cancelIntent,
        [useCase, id, reason](IdempotencyKey key) { return useCase->cancel(id, reason, key); },
        [useCase, id]() {
            return return_order_writes::findInStatus(useCase, id, QStringLiteral("CANCELED"));
        });
    const WriteResult<ReturnOrder> cancelled = co_await cancelling;
    if ((cancelled.isSaved() || cancelled.found) && cancelled.record)
        co_return *cancelled.record;
    std::rethrow_exception(cancelled.failure);
}

void ReturnOrderDetailPage::takeSaved(const ReturnOrder& saved)
{
    // The texts and lines on screen stay as typed.
    m_loaded = saved;
    markSaved();
}

void ReturnOrderDetailPage::setBusy(Busy busy)
{
    m_busy = busy;
    applyState();
}

void ReturnOrderDetailPage::saveDraft()
{
    const ReturnEditorActions now = actions();
    if (!now.save || !m_controller || !checkParties())
        return;
    setBusy(Busy::saving);
    startTask(
        this, sendSave(),
        [this](const ReturnOrder& saved) {
            takeSaved(saved);
            setBusy(Busy::none);
            SnackbarUtil::showSuccess(this, QStringLiteral("Brouillon enregistré"));
        },
        [this](const std::exception_ptr& error) { showFailure(error, QString()); });
}

void ReturnOrderDetailPage::validateReturn()
{
    const ReturnEditorActions now = actions();
    if (!now.validate || !m_controller || !checkParties())
        return;
    Confirmation question;
    question.title = QStringLiteral("Valider ce retour fournisseur ?");
    question.text
        = QStringLiteral("Cette validation est définitive : le retour ne sera plus modifiable. Le stock "
                         "sera sorti et la dette (ou l'avoir) du fournisseur mise à jour immédiatement.");
    question.confirmLabel = QStringLiteral("Valider");
    question.objectName = QStringLiteral("return_validate_dialog");
    askConfirmation(this, question, [this] { validateNow(); });
}

void ReturnOrderDetailPage::validateNow()
{
    if (!actions().saveEnabled || !m_controller)
        return;
    setBusy(Busy::validating);
    const auto failed = [this](const std::exception_ptr& error) { showFailure(error, QString()); };
    startTask(
        this, sendSave(),
        [this, failed](const ReturnOrder& saved) {
            takeSaved(saved);
            if (!saved.id || !m_controller) {
                setBusy(Busy::none);
                return;
            }
            startTask(
                this, validateOnce(*saved.id),
                [this](const ReturnOrder& validated) {
                    m_busy = Busy::none;
                    showLoaded(validated);
                    SnackbarUtil::showSuccess(this, QStringLiteral("Bon de retour validé"));
                    finish(true);
                },
                failed);
        },
        failed);
}

void ReturnOrderDetailPage::cancelReturn()
{
    if (!actions().cancelEnabled || !m_loaded || !m_loaded->id)
        return;
    Confirmation question;
    question.title = QStringLiteral("Annuler ce retour fournisseur ?");
    question.text
        = QStringLiteral("Le stock sera réintégré exactement et la dette fournisseur restaurée. Cette "
                         "action est tracée et ne supprime jamais l'historique.");
    question.confirmLabel = QStringLiteral("Confirmer l'annulation");
    question.cancelLabel = QStringLiteral("Retour");
    question.objectName = QStringLiteral("return_cancel_dialog");
    question.destructive = true;
    askConfirmationWithText(this, question, QStringLiteral("Motif de l'annulation (optionnel)"),
        [this](const QString& reason) { cancelNow(reason); });
}

void ReturnOrderDetailPage::cancelNow(const QString& reason)
{
    if (!actions().cancelEnabled || !m_loaded || !m_loaded->id || !m_controller)
        return;
    const QString trimmed = reason.trimmed();
    setBusy(Busy::cancelling);
    startTask(
        this, cancelOnce(*m_loaded->id, trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed)),
        [this](const ReturnOrder& cancelled) {
            m_busy = Busy::none;
            markSaved();
            showLoaded(cancelled);
            SnackbarUtil::showSuccess(
                this, QStringLiteral("Retour annulé : stock et dette fournisseur restaurés."));
        },
        [this](const std::exception_ptr& error) {
            showFailure(error, QStringLiteral("Échec de l'annulation : "));
        });
}

void ReturnOrderDetailPage::showFailure(const std::exception_ptr& error, const QString& prefix)
{
    setBusy(Busy::none);
    const WriteFailure failure = classifyWriteFailure(error);
    const QString words = failure == WriteFailure::unknown
        ? writeFailureWords(error, QStringLiteral("Le bon de retour n'est pas confirmé"))
        : failureWords(error);
    SnackbarUtil::showError(this, prefix + words);
    // A plain refusal changed nothing; a lost answer, or "déjà…", is settled by the server's copy.
    if (failure == WriteFailure::refused)
        return;
    const std::optional<qint64> id = m_loaded ? m_loaded->id : std::nullopt;
    if (!id)
        return; // the creation's key waits: saving again gives back the return if it was made
    if (!m_controller)
        return;
    // What the server holds now: a state it reached shows; a draft keeps what is typed.
    startTask(
        this, m_controller->findById(*id),
        [this](const ReturnOrder& held) {
            if (m_loaded && held.status.toUpper() == m_loaded->status.toUpper()) {
                m_loaded = held;
                applyState();
                return;
            }
            markSaved();
            showLoaded(held);
        },
        [](const std::exception_ptr&) {});
}

} // namespace zantiro
