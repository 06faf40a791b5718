/*
 * Shows a supplier's invoices as a paged list filtered by status, one invoice in detail with its
 * PDF, and the supplier's balance. The views share one pattern: a provider in the container holds
 * the data, a change queues a render, and the render shows loading, an error or the content. The
 * list keeps its cards when a page is added and rebuilds them after a reload, whereas the detail
 * and the balance are built anew each time. The list and balance screens are frames that put a
 * title bar over a view made once a supplier is known.
 */
#include "features/b2b_portal/presentation/invoices_screen.h"

#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/platform/system_opener.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/ui/platform/desktop_platform_providers.h"
#include "features/b2b_portal/domain/invoice_repository.h"
#include "features/b2b_portal/domain/invoices_controller.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/supplier_selector.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

QColor statusColor(InvoiceStatus status) { return QColor(statusColourHex(colour(status))); }

// A value drawn in red, marked so that what it warns of can be read back.
void markAlert(QLabel* value, bool alert)
{
    // Set in both cases, so a reader can tell a value marked as no alert from one that was not
    // marked at all.
    value->setProperty("portalAlert", alert);
    if (alert)
        setPortalText(value, PortalText::alert);
}

// Finds a value by the label of its row. This rests on addFactRow() giving value labels the object
// name searched for and the row's label as accessible name. The result is null when nothing is
// shown or the row was left out, as an invoice without a due date does.
QLabel* factIn(QWidget* shown, const QString& label)
{
    if (!shown)
        return nullptr;
    for (QLabel* value : shown->findChildren<QLabel*>(QStringLiteral("portalFactValue"))) {
        if (value->accessibleName() == label)
            return value;
    }
    return nullptr;
}

// Leaves the area with a single view, the new one. The old one is deleted through the event loop,
// because a button inside it may be what led to this call.
void replaceIn(QStackedLayout* area, QWidget* view)
{
    while (area->count() > 0) {
        QWidget* old = area->widget(0);
        area->removeWidget(old);
        old->deleteLater();
    }
    area->addWidget(view);
    area->setCurrentWidget(view);
}

// Returns the scroll area and hands back, through the reference, the column to fill. The column
// belongs to the page and the page to the scroll area, so the caller has just one object to place
// or delete.
QScrollArea* scrollingColumn(QVBoxLayout*& column, const QString& name)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(name);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // The layout is already on the page at this point, as QScrollArea requires; the rows added
    // later are laid out by it.
    scroll->setWidget(page);
    return scroll;
}

// Builds the detail page from the record alone: totals, paid and remaining amounts are shown as
// received and are not computed from one another. The invoice is not referred to after the return.
QWidget* invoiceBody(const Invoice& invoice)
{
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrollingColumn(column, QStringLiteral("portalInvoiceBody"));
    QWidget* page = scroll->widget();
    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    auto* number = new QLabel(invoice.invoiceNumber, page);
    number->setObjectName(QStringLiteral("portalInvoiceNumber"));
    setPortalText(number, PortalText::number);
    // Lets the number be selected and copied with the mouse.
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    number->setWordWrap(true);
    names->addWidget(number);
    auto* supplier = new QLabel(invoice.supplierName, page);
    supplier->setWordWrap(true);
    names->addWidget(supplier);
    header->addLayout(names, 1);
    header->addWidget(
        new PortalStatusBadge(label(invoice.status), statusColor(invoice.status), page), 0, Qt::AlignTop);
    column->addLayout(header);

    auto* facts = new QFrame(page);
    facts->setObjectName(QStringLiteral("portalCard"));
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setColumnStretch(1, 1);
    const QString currency = invoice.currency;
    addFactRow(grid, QStringLiteral("Émise le"), Fmt::date(Fmt::tryDate(invoice.issuedAt)), facts);
    // The row is left out when there is no due date, so fact("Échéance") is null for such an
    // invoice.
    if (invoice.dueDate)
        addFactRow(grid, QStringLiteral("Échéance"), Fmt::date(Fmt::tryDate(invoice.dueDate)), facts);
    addFactDivider(grid, facts);
    addFactRow(grid, QStringLiteral("Total HT"), Fmt::money(invoice.totalHt, currency), facts);
    addFactRow(grid, QStringLiteral("TVA"), Fmt::money(invoice.totalTva, currency), facts);
    setRole(addFactRow(grid, QStringLiteral("Total TTC"), Fmt::money(invoice.totalTtc, currency), facts),
        Role::strong);
    addFactDivider(grid, facts);
    addFactRow(grid, QStringLiteral("Payé"), Fmt::money(invoice.paidAmount, currency), facts);
    // An amount left to pay is drawn as an alert whatever the due date; at 0 the row keeps its
    // plain look.
    markAlert(addFactRow(grid, QStringLiteral("Reste à payer"), Fmt::money(invoice.remainingAmount, currency),
                  facts),
        invoice.remainingAmount > 0);
    column->addWidget(facts);
    column->addStretch(1);
    return scroll;
}

} // namespace

// The position in this list is the chip's id: the labels are made from it in order, a click looks
// its status up by id, and render() finds the chip by the index of the status. A new status is
// added here alone. The empty first entry means no filter.
const QList<std::optional<InvoiceStatus>>& InvoicesView::chipStatuses()
{
    static const QList<std::optional<InvoiceStatus>> statuses { std::nullopt, InvoiceStatus::unpaid,
        InvoiceStatus::partiallyPaid, InvoiceStatus::paid, InvoiceStatus::overdue };
    return statuses;
}

// Like the catalogue, the view is bound to one supplier, whose tenant id selects the controller in
// each callback below.
InvoicesView::InvoicesView(ProviderContainer& container, Membership supplier,
    std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_supplier(std::move(supplier))
    , m_push(std::move(push))
    , m_chips(new QButtonGroup(this))
    , m_area(new QStackedLayout)
    , m_list(new QScrollArea(this))
    , m_rows(nullptr)
    , m_progress(new QWidget)
{
    setObjectName(QStringLiteral("portalInvoicesView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SupplierSelector(container, this));

    QStringList chipLabels;
    for (const std::optional<InvoiceStatus>& status : chipStatuses())
        chipLabels.append(status ? label(*status) : QStringLiteral("Toutes"));
    QScrollArea* strip = chipStrip(m_chips, chipLabels, 52, 6, this);
    // While a load is running the request is dropped, so pressing the button or its key repeatedly
    // does not start the same load again.
    QToolButton* refresh = installRefreshAction(this, [this] {
        InvoicesController* controller
            = m_container.notifier(invoicesControllerProvider(m_supplier.supplierTenantId));
        if (!controller->state().loading)
            controller->refresh();
    });
    auto* stripRow = new QHBoxLayout;
    stripRow->setContentsMargins(0, 0, 12, 0);
    stripRow->addWidget(strip, 1);
    stripRow->addWidget(refresh);
    // A press on the chip already chosen reloads too.
    connect(m_chips, &QButtonGroup::idClicked, this, [this](int id) {
        m_container.notifier(invoicesControllerProvider(m_supplier.supplierTenantId))
            ->setStatus(chipStatuses()[id]);
    });
    column->addLayout(stripRow);

    m_list->setObjectName(QStringLiteral("portalInvoicesList"));
    // Asks the controller for the next page when the scrolling comes within kLoadMoreDistance of
    // the end; the new invoices arrive through the state and render().
    m_rows = setUpPagedList(m_list, m_progress, kLoadMoreDistance, [this] {
        m_container.notifier(invoicesControllerProvider(m_supplier.supplierTenantId))->loadMore();
    });
    m_area->addWidget(m_list);
    column->addLayout(m_area, 1);

    // The render is queued, since the state may change inside a click on the error view's own
    // button, and that view is among those render() replaces.
    m_state = container.listen(
        invoicesControllerProvider(m_supplier.supplierTenantId), [this](const InvoicesState&) {
            QMetaObject::invokeMethod(
                this, [this] { render(); }, Qt::QueuedConnection);
        });
    render();
}

QList<QPushButton*> InvoicesView::chips() const { return chipButtons(m_chips); }

QWidget* InvoicesView::shownState() const { return m_area->currentWidget(); }

// Makes one card and leaves it to the caller to record it: render() adds it to the rows and to the
// two lists that describe them.
PortalCard* InvoicesView::card(const Invoice& invoice)
{
    // The click comes after the state that holds the invoice is gone, so the id is copied into the
    // callback.
    const QString id = invoice.invoiceId;
    auto* card = new PortalCard(
        [this, id] { m_push(PortalRouter::recordLocation(QStringLiteral("/invoices"), id)); },
        m_list->widget());
    card->setAccessibleName(invoice.invoiceNumber);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* title = new QLabel(invoice.invoiceNumber, card);
    title->setObjectName(QStringLiteral("portalInvoiceTitle"));
    setRole(title, Role::emphasis);
    text->addWidget(title);
    auto* subtitle = new QLabel(QStringLiteral("Émise le ") + Fmt::date(Fmt::tryDate(invoice.issuedAt))
            + QStringLiteral(" · Reste ") + Fmt::money(invoice.remainingAmount, invoice.currency),
        card);
    subtitle->setObjectName(QStringLiteral("portalInvoiceSubtitle"));
    subtitle->setWordWrap(true);
    text->addWidget(subtitle);
    row->addLayout(text, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(
        new PortalStatusBadge(label(invoice.status), statusColor(invoice.status), card), 0, Qt::AlignRight);
    auto* total = new QLabel(Fmt::money(invoice.totalTtc, invoice.currency), card);
    total->setObjectName(QStringLiteral("portalInvoiceTotal"));
    setRole(total, Role::emphasis);
    // At the end of the row: left in Arabic.
    keepAlignedToLayout(total, Qt::AlignRight);
    right->addWidget(total);
    row->addLayout(right);
    return card;
}

// Works in two steps: first it decides whether a loading, error or empty view takes the area,
// then, if none does, it brings the cards in line with the state.
void InvoicesView::render()
{
    const InvoicesState state = m_container.read(invoicesControllerProvider(m_supplier.supplierTenantId));
    // Follows the state rather than the click, so the chip is right also when the status was set
    // elsewhere or before this view existed. No filter gives 0 and unpaid gives 1.
    checkChip(m_chips, int(chipStatuses().indexOf(state.status)));
    QWidget* view = nullptr;
    // Loading comes first and hides the invoices even if some are still held. An error replaces
    // the list only when there is nothing in it; with invoices present they stay on screen.
    if (state.loading)
        view = new LoadingView;
    else if (state.error && state.items.isEmpty())
        view = new ErrorView(state.error, [this] {
            m_container.notifier(invoicesControllerProvider(m_supplier.supplierTenantId))->refresh();
        });
    else if (state.items.isEmpty())
        view = new EmptyView(QStringLiteral("Aucune facture."), QStringLiteral("description"));
    if (swapStateView(m_area, m_stateView, view)) {
        // The comparison below sees ids alone. If A and B are reloaded and A has been paid
        // meanwhile, the ids are the same but the card is out of date; this flag forces the
        // rebuild that shows the new status and amount.
        m_stale = true; // a reload's answer is a new list, even with the same invoices
        return;
    }
    // A further page keeps the cards shown; any other list is built again from the top.
    bool appended = !m_stale && state.items.size() >= m_shownIds.size();
    // Stops at the first id that differs. The length test before it keeps the index inside
    // state.items, and an empty list of shown ids counts as a continuation from 0.
    for (qsizetype i = 0; appended && i < m_shownIds.size(); ++i)
        appended = state.items[i].invoiceId == m_shownIds[i];
    // Cleared only once the list itself is drawn, so the mark lasts through several renders of the
    // loading view.
    m_stale = false;
    // The three lists are emptied together to keep their indexes in step, and the scroll bar goes
    // back to the top because the old position belonged to another list.
    if (!appended) {
        m_rows->clear();
        m_cards.clear();
        m_shownIds.clear();
        m_list->verticalScrollBar()->setValue(0);
    }
    // Starts after the cards kept: with 20 shown and 40 in the state, it builds those at 20 to 39;
    // after the clearing above it starts at 0.
    for (qsizetype i = m_cards.size(); i < state.items.size(); ++i) {
        PortalCard* added = card(state.items[i]);
        m_rows->append(added);
        m_cards.append(added);
        m_shownIds.append(state.items[i].invoiceId);
    }
    m_rows->showMore(!state.isLast, state.loadingMore);
    showListView(m_area, m_list);
}

// The container is captured by reference in the builder and must outlive the screen; push is
// copied, as the builder may run after the constructor has returned.
InvoicesScreen::InvoicesScreen(ProviderContainer& container, std::function<void()> back,
    std::function<void(const QString&)> push, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalInvoicesScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Factures"), std::move(back), this));
    column->addWidget(new RequireSupplier(container,
                          [&container, push](const Membership& supplier) -> QWidget* {
                              return new InvoicesView(container, supplier, push);
                          }),
        1);
}

// Looked up at each call and not stored, because RequireSupplier decides when the view exists; the
// result is null while there is none.
InvoicesView* InvoicesScreen::view() const { return findChild<InvoicesView*>(); }

// The bottom bar is created before the button that has it as parent, which depends on the order of
// the members in the class.
InvoiceDetailScreen::InvoiceDetailScreen(
    ProviderContainer& container, QString invoiceId, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_invoiceId(std::move(invoiceId))
    , m_body(new QStackedLayout)
    , m_barPdf(new QToolButton(this))
    , m_bottom(new QWidget(this))
    , m_pdf(new QPushButton(QStringLiteral("Ouvrir le PDF"), m_bottom))
{
    setObjectName(QStringLiteral("portalInvoiceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PortalAppBar(QStringLiteral("Facture"), std::move(back), this);
    m_barPdf->setObjectName(QStringLiteral("portalInvoicePdf"));
    m_barPdf->setIcon(MaterialIcons::icon(QStringLiteral("picture_as_pdf"), PortalColors::onSurface));
    m_barPdf->setIconSize(QSize(24, 24));
    m_barPdf->setAutoRaise(true);
    m_barPdf->setToolTip(QStringLiteral("Ouvrir le PDF"));
    m_barPdf->setAccessibleName(QStringLiteral("Ouvrir le PDF"));
    m_barPdf->setFixedSize(44, 44);
    m_barPdf->setCursor(Qt::PointingHandCursor);
    bar->addAction(m_barPdf);
    column->addWidget(bar);
    column->addLayout(m_body, 1);
    m_bottom->setObjectName(QStringLiteral("portalBottomBar"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    auto* bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(16, 8, 16, 12);
    m_pdf->setObjectName(QStringLiteral("portalFilledButton"));
    m_pdf->setIcon(MaterialIcons::icon(QStringLiteral("picture_as_pdf"), PortalColors::onPrimary));
    m_pdf->setCursor(Qt::PointingHandCursor);
    bottom->addWidget(m_pdf);
    column->addWidget(m_bottom);
    // Both buttons share one handler. The one in the title bar stays there in all states, while
    // the bottom one appears with the loaded invoice.
    connect(m_barPdf, &QToolButton::clicked, this, &InvoiceDetailScreen::openPdf);
    connect(m_pdf, &QPushButton::clicked, this, &InvoiceDetailScreen::openPdf);
    m_detail = container.listen(invoiceDetailProvider(m_invoiceId), [this](const AsyncValue<Invoice>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    render();
}

QWidget* InvoiceDetailScreen::shownState() const { return m_body->currentWidget(); }

QLabel* InvoiceDetailScreen::fact(const QString& label) const { return factIn(shownState(), label); }

// A reload replaces the invoice with the loading view, unlike the dashboard, which keeps its old
// figures meanwhile.
void InvoiceDetailScreen::render()
{
    const AsyncValue<Invoice> detail = m_container.read(invoiceDetailProvider(m_invoiceId));
    // The three conditions together allow the value to be dereferenced below. A state with neither
    // value, error nor load falls to the loading view.
    const bool loaded = detail.value() && !detail.isLoading() && !detail.hasError();
    QWidget* view = nullptr;
    if (detail.hasError() && !detail.isLoading())
        view = new ErrorView(
            detail.error(), [this] { m_container.invalidate(invoiceDetailProvider(m_invoiceId)); });
    else if (!loaded)
        view = new LoadingView;
    else
        view = invoiceBody(*detail.value());
    replaceIn(m_body, view);
    // Hides the whole bar, and not the button alone, so that no empty strip remains under the
    // loading or error view.
    m_bottom->setVisible(loaded);
}

// Needs the id and not the loaded invoice, so it can run before the detail has arrived.
void InvoiceDetailScreen::openPdf()
{
    QString address;
    try {
        address = m_container.read(invoiceRepositoryProvider)->pdfUrl(m_invoiceId);
    } catch (const std::exception&) {
        // An id that cannot be a path segment has no PDF to open.
    }
    const QUrl url(address);
    // The tests run from left to right, so the system opener is called with a valid address only.
    // An exception, an invalid address and a refusal by the opener end in the same message.
    if (address.isEmpty() || !url.isValid() || !m_container.read(systemOpenerProvider)->openUrl(url))
        SnackbarUtil::showError(this, kOpenFailed);
}

// Bound to one supplier in the same way as the invoice list, but with a single value to read in
// place of a controller.
BalanceView::BalanceView(ProviderContainer& container, Membership supplier, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_supplier(std::move(supplier))
    , m_area(new QStackedLayout)
{
    setObjectName(QStringLiteral("portalBalanceView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SupplierSelector(container, this));
    column->addLayout(m_area, 1);
    m_value
        = container.listen(balanceProvider(m_supplier.supplierTenantId), [this](const AsyncValue<Balance>&) {
              QMetaObject::invokeMethod(
                  this, [this] { render(); }, Qt::QueuedConnection);
          });
    render();
}

QWidget* BalanceView::shownState() const { return m_area->currentWidget(); }

QLabel* BalanceView::fact(const QString& label) const { return factIn(shownState(), label); }

// Handles the error and the wait first and returns, so the rest can rely on a settled balance. An
// error being retried counts as a wait.
void BalanceView::render()
{
    const AsyncValue<Balance> value = m_container.read(balanceProvider(m_supplier.supplierTenantId));
    if (value.hasError() && !value.isLoading()) {
        replaceIn(m_area, new ErrorView(value.error(), [this] {
            m_container.invalidate(balanceProvider(m_supplier.supplierTenantId));
        }));
        return;
    }
    if (!value.value() || value.isLoading()) {
        replaceIn(m_area, new LoadingView);
        return;
    }
    // A reference into the local value above, good until the end of this render; the widgets below
    // take formatted text and keep no link to it.
    const Balance& balance = *value.value();
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = scrollingColumn(column, QStringLiteral("portalBalanceBody"));
    QWidget* page = scroll->widget();
    const QString currency = balance.currency;

    auto* current = new QFrame(page);
    current->setObjectName(QStringLiteral("portalBalanceCurrent"));

    auto* currentColumn = new QVBoxLayout(current);
    currentColumn->setContentsMargins(20, 20, 20, 20);
    auto* caption = new QLabel(QStringLiteral("Encours actuel"), current);
    currentColumn->addWidget(caption);
    auto* amount = new QLabel(Fmt::money(balance.currentBalance, currency), current);
    amount->setObjectName(QStringLiteral("portalBalanceAmount"));
    amount->setWordWrap(true);
    amount->setTextInteractionFlags(Qt::TextSelectableByMouse);
    currentColumn->addWidget(amount);
    column->addWidget(current);

    auto* facts = new QFrame(page);
    facts->setObjectName(QStringLiteral("portalCard"));
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setColumnStretch(1, 1);
    // Returns the label it was given, so it can wrap addFactRow() and be wrapped in turn by
    // markAlert().
    auto semiBold = [](QLabel* shown) {
        setRole(shown, Role::emphasis);
        return shown;
    };
    // Tests whether a limit exists, not its size: a limit of 0 gets its row, a missing one does
    // not. The available credit below follows the same rule.
    if (balance.creditLimit)
        semiBold(addFactRow(
            grid, QStringLiteral("Plafond de crédit"), Fmt::money(*balance.creditLimit, currency), facts));
    if (balance.availableCredit)
        semiBold(addFactRow(grid, QStringLiteral("Crédit disponible"),
            Fmt::money(*balance.availableCredit, currency), facts));
    // The emphasis is applied first and the alert style, if something is overdue, after it. The
    // row is present even at 0.
    markAlert(semiBold(addFactRow(
                  grid, QStringLiteral("Montant échu"), Fmt::money(balance.overdueAmount, currency), facts)),
        balance.overdueAmount > 0);
    if (balance.nextDueDate)
        semiBold(addFactRow(
            grid, QStringLiteral("Prochaine échéance"), Fmt::date(Fmt::tryDate(balance.nextDueDate)), facts));
    addFactDivider(grid, facts);
    semiBold(addFactRow(grid, QStringLiteral("Mis à jour le"), Fmt::dateTime(balance.lastUpdatedAt), facts));
    column->addWidget(facts);
    column->addStretch(1);
    // The old view is replaced once the new page is complete, so the area does not show a
    // half-built one.
    replaceIn(m_area, scroll);
}

// The same frame as the invoices screen, without a push callback since nothing in the balance
// opens another page.
BalanceScreen::BalanceScreen(ProviderContainer& container, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("portalBalanceScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Solde"), std::move(back), this));
    column->addWidget(new RequireSupplier(container,
                          [&container](const Membership& supplier) -> QWidget* {
                              return new BalanceView(container, supplier);
                          }),
        1);
}

// Null until RequireSupplier has built a balance view, so callers must test it.
BalanceView* BalanceScreen::view() const { return findChild<BalanceView*>(); }

} // namespace zantiro::b2b
