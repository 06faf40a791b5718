/*
 * Shows one order with its lines, totals and timeline, and offers at most one action on it:
 * cancelling, or passing it to the host's purchase hook. Each change of orderDetailProvider queues
 * a render, which reads the provider again, builds a new view and picks the bottom button through
 * actionFor. A confirmed dialog leads to cancel and on to the cancelOrder coroutine, whose outcome
 * invalidates the provider when the order is done with, so the new state comes back through
 * render. m_cancelling spans that write, keeping the button disabled and a second dialog out.
 */
#include "features/b2b_portal/presentation/order_detail_screen.h"

#include "common/dates/day_text.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "features/b2b_portal/domain/order_repository.h"
#include "features/b2b_portal/domain/orders_controller.h"
#include "features/b2b_portal/domain/portal_write.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/b2b_host_hooks.h"
#include "features/b2b_portal/public/providers.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

// Cancels once, holding the repository for as long as its requests run: a lost answer is settled
// by the order read back (cancelled: done), a refusal as done by the order as it stands.
QCoro::Task<WriteResult<OrderDetail>> cancelOrder(
    std::shared_ptr<OrderRepository> repository, WriteIntent intent, QString orderId)
{
    // The parameters are taken by value so that they live in the coroutine frame across
    // suspensions, and the lambdas copy them in turn. A reference to the caller's order id or
    // repository could dangle once the caller has returned.
    QCoro::Task<WriteResult<OrderDetail>> cancelling = writeOnce(
        intent,
        [=](IdempotencyKey key) { return judgedWrite([=] { return repository->cancel(orderId, key); }); },
        [=]() -> QCoro::Task<std::optional<OrderDetail>> {
            QCoro::Task<OrderDetail> reading = repository->detail(orderId);
            OrderDetail order = co_await reading;
            // Any other status yields nullopt, meaning the read back gives no proof that the
            // cancellation took effect. Only a cancelled order is handed back, which the screen
            // then sees as result.found.
            if (order.status != OrderStatus::cancelled)
                co_return std::nullopt;
            co_return order;
        });
    co_return co_await cancelling;
}

// Used for both the badge and the timeline dots, so a status has the same colour in the two
// places.
QColor statusColor(OrderStatus status) { return QColor(statusColourHex(colour(status))); }

// The dot of a timeline step and, below it, the line to the next one.
class TimelineMark : public QWidget {
public:
    // joined is false for the last step, which has no line below its dot.
    TimelineMark(QColor color, bool joined, QWidget* parent)
        : QWidget(parent)
        , m_color(color)
        , m_joined(joined)
    {
        setFixedWidth(14);
        // With the 14 px dot on top, this leaves a line of at least 30 px. A taller row stretches
        // the mark, and the line with it.
        setMinimumHeight(44);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2 px line starts at x = 6, the middle of the 14 px width: (14 - 2) / 2. It runs from
        // the bottom of the dot to the widget's bottom edge.
        if (m_joined)
            painter.fillRect(QRect(6, 14, 2, height() - 14), PortalColors::outlineVariant);
        // Without a pen the dot stays within its 14 px box; an outline would spill over the
        // widget's edge and be clipped.
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRect(0, 0, 14, 14));
    }

private:
    QColor m_color;
    bool m_joined;
};

QWidget* timeline(const QList<TimelineEvent>& events, QWidget* parent)
{
    // No events gives an EmptyView in place of the column, so no widget named portalTimeline
    // exists in that case.
    if (events.isEmpty())
        return new EmptyView(QStringLiteral("Pas encore d'évènement."), QString(), parent);
    auto* view = new QWidget(parent);
    view->setObjectName(QStringLiteral("portalTimeline"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    // Rows must touch: any spacing here would leave a gap between a step's line and the next dot.
    column->setSpacing(0);
    // Events are drawn in the order they are received, without sorting.
    for (qsizetype i = 0; i < events.size(); ++i) {
        const TimelineEvent& event = events[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        // With three events, the marks at i = 0 and 1 are joined and the one at i = 2 is not.
        row->addWidget(new TimelineMark(statusColor(event.status), i + 1 < events.size(), view));
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        auto* label = new QLabel(event.label, view);
        label->setObjectName(QStringLiteral("portalTimelineLabel"));
        setRole(label, Role::emphasis);
        text->addWidget(label);
        // The time is converted to the local zone before formatting; an event without a time shows
        // a dash and keeps its row.
        auto* at = new QLabel(
            event.at ? DayText::slashedWithTime(event.at->toLocalTime()) : QStringLiteral("—"), view);
        setPortalText(at, PortalText::caption);
        text->addWidget(at);
        // Takes the spare height of the row, so the text stays at the top, level with the dot.
        text->addStretch(1);
        row->addLayout(text, 1);
        column->addLayout(row);
    }
    return view;
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    setPortalText(label, PortalText::title);
    return label;
}

// Returns a widget without a parent; render gives it to the stacked layout, which takes it over.
// Nothing here is updated in place: a changed order gets a whole new body.
QWidget* orderBody(const OrderDetail& order)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width, which is what lets long names and notes wrap, as
    // there is no horizontal scroll bar to reach them.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("portalOrderBody"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    auto* number = new QLabel(order.orderNumber, page);
    number->setObjectName(QStringLiteral("portalOrderNumber"));
    setPortalText(number, PortalText::heading);
    number->setTextInteractionFlags(Qt::TextSelectableByMouse);
    names->addWidget(number);
    names->addWidget(new QLabel(order.supplierName, page));
    header->addLayout(names, 1);
    auto* badge = new PortalStatusBadge(label(order.status), statusColor(order.status), page);
    badge->setObjectName(QStringLiteral("portalOrderStatus"));
    header->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(header);

    auto* facts = new QFrame(page);
    facts->setObjectName(QStringLiteral("portalCard"));
    auto* grid = new QGridLayout(facts);
    grid->setContentsMargins(16, 12, 16, 12);
    int row = 0;
    // Appends one row and moves the shared counter on, so absent facts leave no gap: an order with
    // a note but no delivery dates has "Passée le" in row 0 and "Note" in row 1.
    auto fact = [&](const QString& key, const QString& value) {
        grid->addWidget(new QLabel(key, facts), row, 0);
        auto* shown = new QLabel(value, facts);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setPortalText(shown, PortalText::medium);
        shown->setWordWrap(true);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(shown, row, 1);
        ++row;
    };
    fact(QStringLiteral("Passée le"), Fmt::dateTime(order.createdAt));
    if (order.requestedDeliveryDate)
        fact(QStringLiteral("Livraison souhaitée"), Fmt::date(Fmt::tryDate(order.requestedDeliveryDate)));
    if (order.deliveredAt)
        fact(QStringLiteral("Livrée le"), Fmt::dateTime(order.deliveredAt));
    if (order.note && !order.note->isEmpty())
        fact(QStringLiteral("Note"), *order.note);
    grid->setColumnStretch(1, 1);
    column->addWidget(facts);

    column->addWidget(heading(QStringLiteral("Lignes"), page));
    for (const OrderLine& line : order.lines) {
        auto* card = new QFrame(page);
        card->setObjectName(QStringLiteral("portalCard"));
        auto* lineRow = new QHBoxLayout(card);
        lineRow->setContentsMargins(16, 10, 16, 10);
        auto* text = new QVBoxLayout;
        auto* name = new QLabel(line.name, card);
        setRole(name, Role::emphasis);
        name->setWordWrap(true);
        text->addWidget(name);
        // Up to 15 significant digits hide binary rounding, so 0.1 + 0.2 reads 0.3. A whole number
        // gains a decimal: 12 gives "12.0", while 2.5 and the exponent form 1e+15 are left as they
        // are.
        QString quantity = QString::number(line.quantity, 'g', 15);
        if (!quantity.contains(QLatin1Char('.')) && !quantity.contains(QLatin1Char('e')))
            quantity += QStringLiteral(".0");
        QString detail
            = quantity + QStringLiteral(" × ") + Fmt::money(line.unitPriceHt) + QStringLiteral(" HT");
        // A zero discount adds nothing to the text.
        if (line.discount > 0)
            detail += QStringLiteral(" · remise ") + Fmt::money(line.discount);
        auto* sub = new QLabel(detail, card);
        sub->setObjectName(QStringLiteral("portalOrderLineDetail"));
        text->addWidget(sub);
        lineRow->addLayout(text, 1);
        // This total is TTC while the unit price beside it is HT, and a discount may apply, so it
        // need not equal quantity times price.
        auto* total = new QLabel(Fmt::money(line.lineTotalTtc), card);
        setRole(total, Role::emphasis);
        lineRow->addWidget(total);
        column->addWidget(card);
    }
    if (order.totals) {
        auto* totals = new QFrame(page);
        totals->setObjectName(QStringLiteral("portalCard"));
        auto* t = new QGridLayout(totals);
        t->setContentsMargins(16, 12, 16, 12);
        const QString currency = order.totals->currency;
        // Rows are given explicitly because the divider takes row 2 across both columns, between
        // the tax in row 1 and the total in row 3. Only the bold row receives the object name.
        auto amount = [&](int r, const QString& key, double value, bool bold) {
            auto* k = new QLabel(key, totals);
            auto* v = new QLabel(Fmt::money(value, currency), totals);
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (bold) {
                setRole(k, Role::strong);
                setRole(v, Role::strong);
                v->setObjectName(QStringLiteral("portalOrderTotalTtc"));
            }
            t->addWidget(k, r, 0);
            t->addWidget(v, r, 1);
        };
        amount(0, QStringLiteral("Total HT"), order.totals->totalHt, false);
        amount(1, QStringLiteral("TVA"), order.totals->totalTva, false);
        auto* divider = new QFrame(totals);
        divider->setFrameShape(QFrame::HLine);
        t->addWidget(divider, 2, 0, 1, 2);
        amount(3, QStringLiteral("Total TTC"), order.totals->totalTtc, true);
        column->addWidget(totals);
    }
    column->addWidget(heading(QStringLiteral("Suivi"), page));
    column->addWidget(timeline(order.timeline, page));
    // Keeps a short order at the top of the viewport instead of spreading its cards over the
    // height.
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

} // namespace

// Depends on nothing but its arguments. A delivered order without a purchase hook gives none,
// which hides the whole bar, and so does any status not listed, including one added to the enum
// later.
OrderDetailScreen::Action OrderDetailScreen::actionFor(OrderStatus status, bool hasPurchaseHook)
{
    switch (status) {
    case OrderStatus::pending:
    case OrderStatus::confirmed:
        return Action::cancel;
    case OrderStatus::delivered:
    case OrderStatus::invoiced:
    case OrderStatus::closed:
        return hasPurchaseHook ? Action::generatePurchase : Action::none;
    default:
        return Action::none;
    }
}

// Both buttons are created as children of m_bottom, so the class must declare m_bottom before
// them: members are initialised in declaration order, whatever the order of this list.
OrderDetailScreen::OrderDetailScreen(
    ProviderContainer& container, QString orderId, std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_orderId(std::move(orderId))
    , m_body(new QStackedLayout)
    , m_bottom(new QWidget(this))
    , m_purchase(new QPushButton(QStringLiteral("Générer l'achat"), m_bottom))
    , m_cancel(new QPushButton(QStringLiteral("Annuler la commande"), m_bottom))
{
    setObjectName(QStringLiteral("portalOrderScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PortalAppBar(QStringLiteral("Commande"), std::move(back), this));
    column->addLayout(m_body, 1);
    m_bottom->setObjectName(QStringLiteral("portalBottomBar"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    auto* bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(16, 8, 16, 12);
    m_purchase->setObjectName(QStringLiteral("portalFilledButton"));
    m_purchase->setIcon(MaterialIcons::icon(QStringLiteral("inventory_2"), PortalColors::onPrimary));
    m_purchase->setFixedHeight(48);
    m_purchase->setCursor(Qt::PointingHandCursor);
    m_cancel->setObjectName(QStringLiteral("portalOutlinedButton"));
    m_cancel->setIcon(MaterialIcons::icon(QStringLiteral("close"), PortalColors::error));
    m_cancel->setFixedHeight(48);
    m_cancel->setCursor(Qt::PointingHandCursor);
    m_cancel->setProperty("portalDanger", true);
    bottom->addWidget(m_purchase);
    bottom->addWidget(m_cancel);
    column->addWidget(m_bottom);
    connect(m_cancel, &QPushButton::clicked, this, &OrderDetailScreen::askToCancel);
    connect(m_purchase, &QPushButton::clicked, this, [this] {
        // The order is read at the time of the click, not captured when the screen was built, so
        // the hook gets the current value. Without a value or a hook the click does nothing.
        const AsyncValue<OrderDetail> detail = m_container.read(orderDetailProvider(m_orderId));
        if (detail.value() && hostHooks().onGeneratePurchase)
            startTask(
                this, hostHooks().onGeneratePurchase(this, *detail.value()), [] {},
                [this](const std::exception_ptr& error) { showError(this, error); });
    });
    // The notified value is ignored, since render reads the provider itself. Queuing keeps the
    // view from being replaced inside the provider's notification or inside the retry callback of
    // the ErrorView being replaced; with this as context, Qt drops the call if the screen is
    // destroyed first.
    m_detail = container.listen(orderDetailProvider(m_orderId), [this](const AsyncValue<OrderDetail>&) {
        QMetaObject::invokeMethod(
            this, [this] { render(); }, Qt::QueuedConnection);
    });
    // The first state is drawn at once, so shownState has a widget as soon as the constructor
    // returns.
    render();
}

// Each render replaces this widget, so the pointer must not be kept across a return to the event
// loop.
QWidget* OrderDetailScreen::shownState() const { return m_body->currentWidget(); }

QDialog* OrderDetailScreen::cancelDialog() const { return m_dialog; }

void OrderDetailScreen::render()
{
    const AsyncValue<OrderDetail> detail = m_container.read(orderDetailProvider(m_orderId));
    QWidget* view = nullptr;
    // A value still held during a reload, or next to an error, does not count as loaded. The old
    // order is then not shown, and no action is offered on it.
    const bool loaded = detail.value() && !detail.isLoading() && !detail.hasError();
    if (detail.hasError() && !detail.isLoading())
        view = new ErrorView(
            detail.error(), [this] { m_container.invalidate(orderDetailProvider(m_orderId)); });
    else if (!loaded)
        view = new LoadingView;
    else
        view = orderBody(*detail.value());
    while (m_body->count() > 0) {
        QWidget* old = m_body->widget(0);
        m_body->removeWidget(old);
        // removeWidget only takes the view out of the layout and leaves it alive, so it must be
        // deleted here. The deletion waits for the event loop, in case the view is still on the
        // call stack.
        old->deleteLater();
    }
    m_body->addWidget(view);
    m_body->setCurrentWidget(view);
    const Action action
        = loaded ? actionFor(detail.value()->status, bool(hostHooks().onGeneratePurchase)) : Action::none;
    m_purchase->setVisible(action == Action::generatePurchase);
    m_cancel->setVisible(action == Action::cancel);
    // A render during a running cancellation must not enable the button again.
    m_cancel->setEnabled(!m_cancelling);
    m_bottom->setVisible(action != Action::none);
}

void OrderDetailScreen::askToCancel()
{
    if (m_dialog || m_cancelling)
        return;
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("portalCancelDialog"));
    // Closing by either button deletes the dialog, and m_dialog must then read as null for the
    // guard above to let another one open.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Annuler la commande ?"));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 16);
    auto* title = new QLabel(QStringLiteral("Annuler la commande ?"), dialog);
    setPortalText(title, PortalText::dialogTitle);
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("Cette action est définitive."), dialog));
    column->addSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* keep = new QPushButton(QStringLiteral("Retour"), dialog);
    keep->setObjectName(QStringLiteral("portalCancelKeep"));
    auto* confirm = new QPushButton(QStringLiteral("Annuler la commande"), dialog);
    confirm->setObjectName(QStringLiteral("portalCancelConfirm"));

    buttons->addWidget(keep);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    connect(keep, &QPushButton::clicked, dialog, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // Only accepted leads to the write; "Retour", Escape and closing the window all reject and
    // leave the order alone.
    connect(dialog, &QDialog::accepted, this, &OrderDetailScreen::cancel);
    m_dialog = dialog;
    // The focus starts on the harmless button, so pressing Enter at once keeps the order.
    keep->setFocus();
    // Returns immediately, unlike exec; the answer arrives through the signals connected above.
    dialog->open();
}

void OrderDetailScreen::cancel()
{
    // Set before the task starts, and cleared on both of its ways out; a path that left it set
    // would block cancelling for the life of the screen.
    m_cancelling = true;
    m_cancel->setEnabled(false);
    ProviderContainer* container = &m_container;
    const QString id = m_orderId;
    // In the user's unconfirmed writes: the order left and opened again cancels under the same key.
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    // The target names the order and the action, so order 42 gives "portal/orders/42/cancel" and
    // orders do not share an intent.
    const QString target = QStringLiteral("portal/orders/%1/cancel").arg(id);
    const WriteIntent intent = writes.take(target);
    startTask(
        this, cancelOrder(m_container.read(orderRepositoryProvider), intent, id),
        [this, container, id, writes, target, intent](const WriteResult<OrderDetail>& result) mutable {
            // An intent still pending keeps its entry, so that the next press repeats the same
            // write rather than starting a new one.
            if (!intent.isPending())
                writes.forget(target);
            m_cancelling = false;
            const bool cancelled = result.isSaved() || result.found
                || (result.record && result.record->status == OrderStatus::cancelled);
            // alreadyDone without a cancelled record, say an order delivered meanwhile, also
            // reloads the detail and the orders, but then goes on to the failure message below.
            if (cancelled || result.status == WriteStatus::alreadyDone) {
                // Done, here or before, the order is read again as the server holds it.
                container->invalidate(orderDetailProvider(id));
                container->notifier(ordersControllerProvider)->refresh();
            }
            // The button is not enabled here: the reload hides the bar while it runs, and the
            // render after it decides on the button from the new status.
            if (cancelled) {
                showSuccess(this, QStringLiteral("Commande annulée"));
                return;
            }
            m_cancel->setEnabled(true);
            // Neither an answer nor the read back settled the write, so the user is asked to press
            // again instead of being told that it failed.
            if (result.status == WriteStatus::unknown)
                SnackbarUtil::showError(this,
                    QStringLiteral("L'annulation n'est pas confirmée : la réponse du serveur n'est pas "
                                   "arrivée. Appuyez à nouveau sur « Annuler la commande »."));
            else
                showError(this, portalFailure(result.failure));
        },
        [this](const std::exception_ptr& error) {
            // Reached when the task throws instead of returning a result. The entry in the
            // unconfirmed writes is left in place, so a retry finds it.
            m_cancelling = false;
            m_cancel->setEnabled(true);
            showError(this, error);
        });
}

} // namespace zantiro::b2b
