/*
 * Runs the page that creates, shows and edits one return. m_loaded holds the return as last shown
 * and m_rows the tiles with the current lines, edits included. What the user may do is computed by
 * actions() from rights, status, chosen parties and running work, and applyState pushes the result
 * to the widgets, so it has to run after a change to any of these. A change to the set of rows
 * needs relayRows for places and tab order, then refreshTotals for the sums.
 */
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_order_detail_page.h"

#include "common/widgets/app_state_views.h"
#include "common/widgets/busy_button.h"
#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/page_app_bar.h"
#include "core/async/widget_task.h"
#include "core/network/failure_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/app_theme.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/app_context/public/providers.h"
#include "features/articles/public/article_controller.h"
#include "features/articles/public/providers.h"
#include "features/purchase/controllers/return_orders_controller.h"
#include "features/purchase/presentation/pages/receipt_order/receipt_order_detail/receipt_order_detail_styles.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/article_completion_field.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_header_card.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_line_tile.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_lines_scroll.h"
#include "features/purchase/presentation/pages/return_orders/return_order_detail/return_totals_bar.h"
#include "features/purchase/public/return_order_providers.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace zantiro {

namespace {

// relayRows tells dividers from tiles by this object name, so the two literals must stay the same.
QFrame* lineDivider(QWidget* parent)
{
    QFrame* line = kit::divider(parent);
    line->setObjectName(QStringLiteral("returnLineDivider"));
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
    m_cancel->setProperty("variant", QStringLiteral("outlinedDanger")); // it ends the return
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

    // The user can arrive or change after the page is built, and the rights with it. This comes
    // after the widgets are made because applyState touches the header, the totals and the cancel
    // button.
    m_userSubscription
        = m_container.listen(currentUserProvider, [this](const AsyncValue<CurrentUser>&) { applyState(); });
    if (m_openedId) {
        // After the first display, so the page shows its progress first.
        m_loading = true;
        // m_loading is already set here, not just in load, so the applyState below treats the page
        // as busy until the timer fires.
        m_stack->setCurrentWidget(m_loadingView);
        // With the page as context, the timer is dropped if the page is destroyed first.
        QTimer::singleShot(0, this, [this] { load(); });
    } else {
        const Clock* clock = m_container.read(clockProvider);
        // This format has ten characters, the same length showLoaded keeps of a loaded date.
        m_header->dateField()->setText(clock->now().date().toString(QStringLiteral("yyyy-MM-dd")));
        m_stack->setCurrentWidget(m_form);
    }
    // With no rows yet, this shows the empty message, hides the table and links the add button to
    // the save button in the tab order.
    relayRows();
    applyState();
    applyWidth();
    refreshTotals();
    // Waits for the event loop, so the constructor has finished before the supplier field asks for
    // focus. The field itself is the context, so the timer cannot outlive it.
    if (!m_openedId)
        QTimer::singleShot(0, m_header->supplierPicker()->display(),
            [this] { m_header->supplierPicker()->display()->setFocus(Qt::OtherFocusReason); });
}

ReturnOrderDetailPage::~ReturnOrderDetailPage() = default;

// The totals bar sits outside the scroll area, so the sums and the save and validate buttons stay
// in view however many lines there are.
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
    // Sideways scrolling belongs to the lines table, so the header and the page stay put while
    // wide rows move.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("returnOrderBody"));
    auto* cards = new QVBoxLayout(body);
    cards->setContentsMargins(12, 12, 12, 12);
    cards->setSpacing(12);
    m_header = new ReturnHeaderCard(m_container, *m_container.read(schedulerProvider));
    // A pick can change partiesChosen, one of the inputs of actions().
    connect(m_header, &ReturnHeaderCard::partiesChanged, this, &ReturnOrderDetailPage::applyState);
    cards->addWidget(ReceiptOrderDetailStyles::card(m_header));
    // No padding from the card here, since buildLinesCard sets its own margins of 10.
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
    setRole(title, Role::sectionTitle);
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
    setRole(m_noLines, Role::muted);
    column->addWidget(m_noLines);

    // The headings and the rows share this one widget, so they scroll sideways together and stay
    // aligned.
    auto* table = new QWidget;
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->setSpacing(0);
    m_columnHeader = new ReturnLinesColumnHeader(table);
    tableColumn->addWidget(m_columnHeader);
    // The rows have a layout of their own, which lets relayRows empty it without touching the
    // headings above.
    m_rowsColumn = new QVBoxLayout;
    m_rowsColumn->setSpacing(0);
    tableColumn->addLayout(m_rowsColumn);
    m_table = new ReturnLinesScroll(table, card);
    column->addWidget(m_table);
    return card;
}

// Covers the operations tracked by m_busy but not loading, which actions() adds for itself.
bool ReturnOrderDetailPage::isBusy() const { return m_busy != Busy::none; }

QWidget* ReturnOrderDetailPage::shownView() const { return m_stack->currentWidget(); }

// Read from the tiles in display order, so the result includes edits that m_loaded does not have.
QList<ReturnOrderLine> ReturnOrderDetailPage::lines() const
{
    QList<ReturnOrderLine> out;
    out.reserve(m_rows.size());
    for (const ReturnLineTile* row : m_rows)
        out.append(row->line());
    return out;
}

// Computed afresh on each call and not cached, so handlers such as addLine and removeTile can
// check it at the moment they act.
ReturnEditorActions ReturnOrderDetailPage::actions() const
{
    // A user not loaded yet holds no right.
    const CurrentUser user = m_container.read(currentUserProvider).valueOr(CurrentUser::empty());
    const ReturnEditorRights rights { .mayCreate = user.hasPermission(QStringLiteral("PURCHASE_CREATE")),
        .mayValidate = user.hasPermission(QStringLiteral("PURCHASE_VALIDATE")),
        .mayCancel = user.hasPermission(QStringLiteral("PURCHASE_CANCEL")) };
    const std::optional<Fournisseur>& supplier = m_header->supplierPicker()->selected();
    ReturnEditorState state;
    // A new return has no m_loaded and so counts as unsaved, unlinked and DRAFT. The parties count
    // as chosen when the supplier has an id and a depot is selected. Loading counts as busy, like
    // a running operation.
    state.saved = m_loaded && m_loaded->id;
    state.linked = m_loaded && m_loaded->receiptOrderId;
    state.status = m_loaded ? m_loaded->status : QStringLiteral("DRAFT");
    state.partiesChosen = supplier && supplier->id && m_header->depotPicker()->selected();
    state.busy = m_busy != Busy::none || m_loading;
    return returnEditorActions(rights, state);
}

// Serves both the first load and the retry of the error view. A new return has no id, so the call
// does nothing there.
void ReturnOrderDetailPage::load()
{
    if (!m_openedId || !m_controller)
        return;
    // Has to precede applyState, which would otherwise compute the buttons for a page at rest.
    m_loading = true;
    m_stack->setCurrentWidget(m_loadingView);
    applyState();
    startTask(
        this, m_controller->findById(*m_openedId), [this](const ReturnOrder& order) { showLoaded(order); },
        [this](const std::exception_ptr& error) { showLoadFailure(error); });
}

// Replaces what the page shows with this return. m_loaded is set first because actions(), used by
// relayRows and applyState, reads the status and the links from it.
void ReturnOrderDetailPage::showLoaded(const ReturnOrder& order)
{
    m_loaded = order;
    m_header->numberField()->setText(order.number.value_or(QString()));
    m_header->dateField()->setText(order.returnDate.left(10));
    m_header->reasonField()->setText(order.returnReason.value_or(QString()));
    // Only a return without a receipt order fills the pickers.
    if (!order.receiptOrderId) {
        // Shown as the return names them, without asking the server.
        std::optional<Fournisseur> supplier;
        // An id of 0 or less means no supplier, and the empty value is still passed on to the
        // picker. With an id but no name a label is made up: id 12 gives "Fournisseur #12". The
        // depot below follows the same rule.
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
    // Deletion waits for the event loop, so the old rows are hidden now or they would show beside
    // the new ones. Clearing m_rows keeps relayRows from placing tiles that are about to go.
    for (ReturnLineTile* row : std::as_const(m_rows)) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    m_loading = false;
    // Tiles cannot change this later, which is why they are built anew for each loaded return.
    const bool editable = !order.isReadonly();
    for (const ReturnOrderLine& line : order.lines)
        appendTile(line, editable);
    relayRows();
    // Comes before applyState, which shows the totals bar only while the form is the current view.
    m_stack->setCurrentWidget(m_form);
    applyState();
    refreshTotals();
}

// The view is switched before applyState for the same reason as in showLoaded. The retry button of
// this view starts load again.
void ReturnOrderDetailPage::showLoadFailure(const std::exception_ptr& error)
{
    m_loading = false;
    m_error->setMessage(failureWords(error));
    m_stack->setCurrentWidget(m_error);
    applyState();
}

// The one place where permissions turn into visible and enabled widgets. Save and validate share
// saveEnabled and differ just in when they are shown. The tiles are not touched, since their
// editability was fixed when they were built.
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

// There are three cases: a mobile width gives narrow totals and card rows, a tablet width narrow
// totals and table rows, and anything larger wide totals and table rows.
void ReturnOrderDetailPage::applyWidth()
{
    m_totals->setWide(!ReceiptOrderDetailStyles::isMobile(this) && !ReceiptOrderDetailStyles::isTablet(this));
    const bool compact = ReceiptOrderDetailStyles::isMobile(this);
    // The rows are laid out again only when the mode flips. Tiles made later get the current mode
    // in appendTile.
    if (compact == m_compactRows)
        return;
    m_compactRows = compact;
    for (ReturnLineTile* row : std::as_const(m_rows))
        row->setCompact(compact);
    relayRows();
}

void ReturnOrderDetailPage::refreshTotals() { m_totals->setTotals(ReturnTotals::of(lines())); }

// Makes and records the tile but does not place it. The caller has to run relayRows and
// refreshTotals afterwards, once for a whole batch.
ReturnLineTile* ReturnOrderDetailPage::appendTile(const ReturnOrderLine& line, bool editable)
{
    auto* tile = new ReturnLineTile(m_articles, line, editable, m_table->widget());
    tile->setCompact(m_compactRows);
    connect(tile, &ReturnLineTile::changed, this, &ReturnOrderDetailPage::refreshTotals);
    connect(tile, &ReturnLineTile::removeRequested, this, [this, tile] { removeTile(tile); });
    m_rows.append(tile);
    return tile;
}

// removeOne fails for a tile that has already been taken out, so a repeated request ends here. The
// request comes from the tile's own button, so deleteLater is needed: a direct delete would
// destroy the sender while its signal is still running.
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
        // Taking an item out of the layout leaves its widget alive, so tiles stay children of the
        // table and are added again below, while dividers are disposed of.
        if (QWidget* w = item->widget(); w && w->objectName() == u"returnLineDivider") {
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting it frees the layout entry and not the
        // widget.
        delete item;
    }
    // Each tile orders its own fields; this loop links the tiles. The chain runs from the add
    // button to a row's article field, and from that row's delete button, or its rate field when
    // read-only, to the next row.
    QWidget* previous = m_addLine;
    for (int i = 0; i < m_rows.size(); ++i) {
        // Dividers go between rows and not above the first, so three rows get two.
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
    // The resizable scroll area does not shrink its content below this width: 584 for editable
    // rows, 540 for read-only ones. Compact cards get 0, so they can narrow with the window.
    const int narrowest = m_compactRows ? 0 : ReturnLineColumns::rowMinimumWidth(actions().editable);
    m_table->widget()->setMinimumWidth(narrowest);
}

void ReturnOrderDetailPage::addLine()
{
    // Checked again here, so that the rule holds even if the call does not come from a visible
    // button.
    if (!actions().addLine || m_loading)
        return;
    ReturnLineTile* tile = appendTile(ReturnOrderLine::empty(), true);
    relayRows();
    refreshTotals();
    // Comes after relayRows, when the new tile has its place in the layout and the tab order, so
    // the user can type the article right away.
    tile->articleField()->setFocus(Qt::OtherFocusReason);
}

} // namespace zantiro
