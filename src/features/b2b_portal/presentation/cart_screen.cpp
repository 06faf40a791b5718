/*
 * Shows the cart held by cartProvider and turns it into an order. Buttons and steppers write to
 * the provider, and the subscription calls render, which rebuilds the lines that changed. A press
 * on the order button runs place, which copies cart, note and date into a Placement for
 * placeOrder, a free coroutine that can finish after the page is gone. It ends in success, failure
 * or an earlier order found saved, which leads to askSecond. The placement intents carry an
 * unconfirmed order or an untold result to the next cart page.
 */
#include "features/b2b_portal/presentation/cart_screen.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/second_write.h"
#include "common/widgets/snackbar_util.h"
#include "common/widgets/ui_locale.h"
#include "core/async/fire_and_forget.h"
#include "core/async/widget_task.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/material_icons.h"
#include "core/theme/theme_roles.h"
#include "core/util/joined_fields.h"
#include "features/b2b_portal/domain/cart_controller.h"
#include "features/b2b_portal/domain/order_placement.h"
#include "features/b2b_portal/domain/portal_write.h"
#include "features/b2b_portal/presentation/portal_theme.h"
#include "features/b2b_portal/presentation/portal_views.h"
#include "features/b2b_portal/presentation/qty_stepper.h"
#include "features/b2b_portal/public/b2b_format.h"
#include "features/b2b_portal/public/providers.h"
#include "features/b2b_portal/session/portal_router.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace zantiro::b2b {

namespace {

const QString kPlacementUnconfirmed
    = QStringLiteral("La commande n'est pas confirmée : la réponse du serveur n'est pas arrivée. Appuyez à "
                     "nouveau sur « Passer la commande » : elle ne sera pas passée deux fois.");

// The default DatePicker. exec runs its own event loop, so the caller waits here until the dialog
// closes; Cancel, Escape and closing the window all give nullopt. Activating a day, by double
// click or Enter, accepts just as OK does.
std::optional<QDate> pickDate(QWidget* parent, QDate first, QDate initial, QDate last)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Date de livraison souhaitée"));
    auto* column = new QVBoxLayout(&dialog);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setLocale(QLocale(QLocale::French, QLocale::France));
    calendar->setFirstDayOfWeek(Qt::Monday);
    // The range is set before the selection because QCalendarWidget keeps the selected day within
    // the range in force.
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    column->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, &dialog, &QDialog::accept);
    column->addWidget(buttons);
    calendar->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

// Shown by the constructor when a new page opens over an unconfirmed order; kPlacementUnconfirmed
// instead answers a press made on the page itself.
const QString kEarlierUnconfirmed = QStringLiteral(
    "Une commande envoyée n'est pas confirmée : sa note et sa date sont reprises ici. Appuyez sur « "
    "Passer la commande » pour la confirmer, elle ne sera pas passée deux fois.");

// Places the order once and settles the cart even when the page has gone meanwhile; the page
// hears of the end only while it is shown.
QCoro::Task<> placeOrder(ProviderContainer* container, Placement placement, QPointer<QWidget> page,
    std::function<void(const OrderCreated&)> placed,
    std::function<void(const WriteResult<OrderCreated>&)> failed)
{
    QCoro::Task<WriteResult<OrderCreated>> placing = placeOnce(container->read(orderRepositoryProvider),
        container->read(placementIntentsProvider), std::move(placement));
    // The cart counts as ordered when the result has a record that was saved now, or one found
    // that is not marked earlier. With a record found and marked earlier, made is false, the cart
    // stays and the failed callback gets the result, so the page can ask about a second order.
    const WriteResult<OrderCreated> result = co_await placing;
    // An earlier order settled in this one's place is not this cart's.
    const bool made = result.record && (result.isSaved() || (result.found && !result.earlier));
    // Comes before the page check below, so the cart is emptied whether or not the page still
    // exists.
    if (made)
        container->notifier(cartProvider)->clear();
    if (!page) {
        // Said on the next cart page rather than never: the cart emptied has its reason. (One
        // still unknown is shown there as the order left unconfirmed.)
        if (made)
            container->read(placementIntentsProvider)
                ->keepUntold(QStringLiteral("Commande %1 créée ; le panier a été vidé.")
                                 .arg(result.record->orderNumber));
        co_return;
    }
    // Nothing suspends between the page check and these calls, so the callbacks can use their own
    // pointer to the page without checking it again.
    if (made)
        placed(*result.record);
    else
        failed(result);
}

} // namespace

// Builds the widget tree once; later changes of the cart touch only the line cards, the total and
// what is visible. Widgets created here without a parent get one when a layout or the scroll area
// takes them in.
CartScreen::CartScreen(ProviderContainer& container, std::function<void()> back,
    std::function<void(const QString&)> replace, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_replace(std::move(replace))
    , m_picker(pickDate)
    , m_stack(new QStackedLayout)
    , m_empty(new EmptyView(QStringLiteral("Votre panier est vide."), QStringLiteral("shopping_cart")))
    , m_filled(new QWidget)
    , m_lines(new QVBoxLayout)
    , m_clear(new QPushButton(QStringLiteral("Vider"), this))
    , m_date(new QLabel(QStringLiteral("Optionnelle")))
    , m_choose(new QPushButton(QStringLiteral("Choisir")))
    , m_note(new QPlainTextEdit)
    , m_counter(new QLabel)
    , m_unconfirmed(new QLabel)
    , m_outcome(new QLabel(this))
    , m_bottom(new QWidget(this))
    , m_total(new QLabel)
    , m_place(new QPushButton(QStringLiteral("Passer la commande")))
    , m_busy(new QWidget)
{
    setObjectName(QStringLiteral("portalCartScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new PortalAppBar(QStringLiteral("Panier"), std::move(back), this);
    m_clear->setObjectName(QStringLiteral("portalTextButton"));
    m_clear->setCursor(Qt::PointingHandCursor);
    connect(m_clear, &QPushButton::clicked, this, [this] { m_container.notifier(cartProvider)->clear(); });
    bar->addAction(m_clear);
    column->addWidget(bar);
    // What became of the last order, whether the cart is empty or not.
    m_outcome->setObjectName(QStringLiteral("portalCartOutcome"));
    m_outcome->setWordWrap(true);
    m_outcome->setContentsMargins(16, 8, 16, 0);
    setRole(m_outcome, Role::muted);
    m_outcome->hide();
    column->addWidget(m_outcome);
    column->addLayout(m_stack, 1);
    // Index 0 of the stack is the empty view and index 1 the scroll area added further down.
    // render picks them by number, so the order of the two addWidget calls must stay.
    m_stack->addWidget(m_empty);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QVBoxLayout(m_filled);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(8);
    m_lines->setSpacing(8);
    body->addLayout(m_lines);

    auto* dateRow = new QFrame(m_filled);
    dateRow->setObjectName(QStringLiteral("portalCard"));
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(12, 8, 12, 8);
    dateLayout->addWidget(
        portalMaterialIcon(QStringLiteral("calendar_today"), 22, PortalColors::onSurfaceVariant, dateRow));
    auto* dateText = new QVBoxLayout;
    dateText->setSpacing(2);
    auto* dateTitle = new QLabel(QStringLiteral("Date de livraison souhaitée"), dateRow);
    setRole(dateTitle, Role::emphasis);
    dateText->addWidget(dateTitle);
    m_date->setObjectName(QStringLiteral("portalMuted"));
    dateText->addWidget(m_date);
    dateLayout->addLayout(dateText, 1);
    m_choose->setObjectName(QStringLiteral("portalTextButton"));
    m_choose->setCursor(Qt::PointingHandCursor);
    connect(m_choose, &QPushButton::clicked, this, &CartScreen::chooseDate);
    dateLayout->addWidget(m_choose);
    body->addWidget(dateRow);

    auto* noteLabel = new QLabel(QStringLiteral("Note (optionnelle)"), m_filled);
    body->addWidget(noteLabel);
    m_note->setObjectName(QStringLiteral("portalCartNote"));
    m_note->setAccessibleName(QStringLiteral("Note (optionnelle)"));
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(QFontMetrics(m_note->font()).lineSpacing() * 2 + 20);
    noteLabel->setBuddy(m_note);
    body->addWidget(m_note);
    m_counter->setObjectName(QStringLiteral("portalMuted"));
    // At the end of the row: left in Arabic.
    keepAlignedToLayout(m_counter, Qt::AlignRight);
    body->addWidget(m_counter);
    // The limit holds for a paste as for typing: what goes past it is cut at once.
    connect(m_note, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_note->toPlainText();
        if (text.size() > kNoteLimit) {
            // Without the blocker, setPlainText would emit textChanged and enter this handler
            // again. It also puts the cursor at the start, hence the move to the end. A paste that
            // brings the text to 1200 leaves the first 1000, and the counter reads 1000/1000.
            QSignalBlocker block(m_note);
            m_note->setPlainText(text.left(kNoteLimit));
            m_note->moveCursor(QTextCursor::End);
        }
        // Reads the field again, since text still holds what was there before the cut.
        m_counter->setText(QStringLiteral("%1/%2").arg(m_note->toPlainText().size()).arg(kNoteLimit));
    });
    m_counter->setText(QStringLiteral("0/%1").arg(kNoteLimit));
    m_unconfirmed->setObjectName(QStringLiteral("portalCartUnconfirmed"));
    m_unconfirmed->setWordWrap(true);
    setRole(m_unconfirmed, Role::muted);
    m_unconfirmed->hide();
    body->addWidget(m_unconfirmed);
    body->addStretch(1);
    scroll->setWidget(m_filled);
    m_stack->addWidget(scroll);

    m_bottom->setObjectName(QStringLiteral("portalBottomBar"));
    m_bottom->setAttribute(Qt::WA_StyledBackground);
    auto* bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(16, 8, 16, 12);
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("Total TTC"), m_bottom));
    totalRow->addStretch(1);
    m_total->setObjectName(QStringLiteral("portalCartTotal"));
    setPortalText(m_total, PortalText::total);
    totalRow->addWidget(m_total);
    bottom->addLayout(totalRow);
    auto* placeRow = new QHBoxLayout;
    placeRow->setSpacing(0);
    m_place->setObjectName(QStringLiteral("portalFilledButton"));
    m_place->setIcon(MaterialIcons::icon(QStringLiteral("check"), PortalColors::onPrimary));
    m_place->setCursor(Qt::PointingHandCursor);
    connect(m_place, &QPushButton::clicked, this, &CartScreen::place);
    auto* busyRow = new QHBoxLayout(m_busy);
    busyRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new CircularProgressIndicator(m_busy);
    spinner->setColor(PortalColors::primary);
    busyRow->addWidget(spinner);
    m_busy->hide();
    placeRow->addWidget(m_busy);
    placeRow->addWidget(m_place, 1);
    bottom->addLayout(placeRow);
    column->addWidget(m_bottom);

    // Covers later changes of the cart; the render call below fills the page with the cart as it
    // is now.
    m_cart = container.listen(cartProvider, [this](const CartState&) { render(); });
    // Tab goes from the date button to the note and on to the order button. setTabOrder needs its
    // widgets in the same window, so this waits until they are all in the tree.
    setTabOrder(m_choose, m_note);
    setTabOrder(m_note, m_place);
    render();
    // Opened anew over an order still unconfirmed: its note and date as it was sent.
    if (const std::optional<Placement> earlier = m_container.read(placementIntentsProvider)->unconfirmed()) {
        // Emits textChanged, so the handler above brings the counter up to date as well.
        m_note->setPlainText(earlier->note);
        if (earlier->requestedDeliveryDate) {
            // Reads back the yyyy-MM-dd text that place writes. If it does not parse, no day is
            // chosen and the label keeps "Optionnelle".
            const QDate day = QDate::fromString(*earlier->requestedDeliveryDate, Qt::ISODate);
            if (day.isValid()) {
                m_chosen = day;
                // The formatter takes a date with a time; noon is far enough from both midnights
                // that a shift of a few hours would not change the day.
                m_date->setText(Fmt::date(QDateTime(day, QTime(12, 0))));
            }
        }
        m_unconfirmed->setText(kEarlierUnconfirmed);
        m_unconfirmed->show();
    }
    // The other end of keepUntold in placeOrder: tells of an order that was made after its cart
    // page had gone.
    if (const std::optional<QString> untold = m_container.read(placementIntentsProvider)->takeUntold()) {
        m_outcome->setText(*untold);
        m_outcome->show();
    }
}

// Goes through clockProvider rather than the system date, so the range of days offered follows the
// container's clock.
QDate CartScreen::today() const { return m_container.read(clockProvider)->now().date(); }

QList<QWidget*> CartScreen::lineCards() const
{
    QList<QWidget*> cards;
    for (const auto& [id, card] : m_cards)
        cards.append(card);
    return cards;
}

// Builds the card for one quantity and never updates it: when the quantity changes, render drops
// the card and calls this again.
QWidget* CartScreen::lineCard(const CartItem& item)
{
    auto* card = new QFrame(m_filled);
    card->setObjectName(QStringLiteral("portalCard"));
    card->setProperty("productId", item.product.productId);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 10, 8, 10);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = new QLabel(shownField(item.product.name), card);
    name->setObjectName(QStringLiteral("portalProductName"));
    setRole(name, Role::emphasis);
    name->setWordWrap(true);
    text->addWidget(name);
    auto* unit
        = new QLabel(Fmt::money(item.unitPriceTtc()) + QStringLiteral(" / ") + item.product.unit, card);
    unit->setObjectName(QStringLiteral("portalMuted"));
    setPortalText(unit, PortalText::small);
    text->addWidget(unit);
    auto* total = new QLabel(Fmt::money(item.lineTotalTtc()), card);
    total->setObjectName(QStringLiteral("portalLineTotal"));
    setRole(total, Role::strong);
    text->addWidget(total);
    row->addLayout(text, 1);
    auto* stepper = new QtyStepper(item.quantity, quantityStep(item.product), item.product.minOrderQty, card);
    // Copied because item refers into the cart that render holds as a local, while the handlers
    // below run long after render has returned.
    const QString id = item.product.productId;
    connect(stepper, &QtyStepper::changed, this, [this, id](double quantity) {
        // The stepper is replaced with its line: leave its signal first.
        QMetaObject::invokeMethod(
            this, [this, id, quantity] { m_container.notifier(cartProvider)->setQuantity(id, quantity); },
            Qt::QueuedConnection);
    });
    row->addWidget(stepper);
    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("portalRemoveLine"));
    remove->setIcon(MaterialIcons::icon(QStringLiteral("delete_outline"), PortalColors::error));
    remove->setIconSize(QSize(22, 22));
    remove->setAutoRaise(true);
    remove->setToolTip(QStringLiteral("Retirer"));
    remove->setAccessibleName(QStringLiteral("Retirer"));
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QToolButton::clicked, this, [this, id] {
        // Queued for the same reason as the stepper's change: the click is over before render
        // drops the card that holds this button. With the page as context, the call is discarded
        // if the page is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, id] { m_container.notifier(cartProvider)->remove(id); }, Qt::QueuedConnection);
    });
    row->addWidget(remove);
    return card;
}

// Brings the cards in line with the cart in two passes. The first drops cards whose line is gone
// or has another quantity; the second walks the cart in order, takes over the kept cards and
// builds the others.
void CartScreen::render()
{
    const CartState cart = m_container.read(cartProvider);
    m_clear->setVisible(!cart.isEmpty());
    m_bottom->setVisible(!cart.isEmpty());
    m_stack->setCurrentIndex(cart.isEmpty() ? 0 : 1);
    // Only the lines that changed are built again, so a step in a long cart stays quick and the
    // focus stays where it was on the others.
    QList<QPair<QString, QWidget*>> kept;
    for (const auto& [id, card] : std::as_const(m_cards)) {
        const CartItem* item = cart.line(id);
        // A card is kept only while its product is in the cart with the quantity the card was
        // built for. A step from 2 to 3 drops that one card, and the second pass builds it again
        // with 3.
        if (!item || item->quantity != m_shownQuantity.value(id)) {
            // This only takes the card out of the layout; it stays a child of m_filled until
            // deleteLater destroys it.
            m_lines->removeWidget(card);
            card->deleteLater();
            m_shownQuantity.remove(id);
            continue;
        }
        kept.append({ id, card });
    }
    QList<QPair<QString, QWidget*>> ordered;
    for (int i = 0; i < cart.lines.size(); ++i) {
        const CartItem& item = cart.lines[i];
        const QString& id = item.product.productId;
        QWidget* card = nullptr;
        for (const auto& [keptId, keptCard] : std::as_const(kept)) {
            if (keptId == id)
                card = keptCard;
        }
        if (!card) {
            card = lineCard(item);
            m_shownQuantity.insert(id, item.quantity);
            // The cards before position i are already in the layout, so i is the right place. With
            // lines A, B and C and only B changed, the first pass leaves A and C, and B goes in at
            // 1, between them. Kept cards are not moved, which relies on their lines keeping their
            // order in the cart.
            m_lines->insertWidget(i, card);
        }
        ordered.append({ id, card });
    }
    m_cards = ordered;
    m_total->setText(Fmt::money(cart.totalTtc()));
    m_place->setVisible(!cart.isEmpty());
}

void CartScreen::chooseDate()
{
    // Offers today up to 180 days ahead and starts on the day chosen before, or on tomorrow if
    // there is none. Closing without a choice leaves the former day as it was.
    const QDate first = today();
    const std::optional<QDate> picked
        = m_picker(this, first, m_chosen.value_or(first.addDays(1)), first.addDays(kLastDay));
    if (!picked || !picked->isValid())
        return;
    // The picker can be replaced through setDatePicker, so its answer is held to the range here
    // too: a day before today becomes today, and one 200 days ahead becomes day 180.
    m_chosen = std::clamp(*picked, first, first.addDays(kLastDay));
    m_date->setText(Fmt::date(QDateTime(*m_chosen, QTime(12, 0))));
}

// The flag makes place return at once, and the button is disabled with it. Each way an order can
// end on the page has to call this with false, or no further order can be placed from it.
void CartScreen::setPlacing(bool placing)
{
    m_placing = placing;
    m_place->setEnabled(!placing);
    m_busy->setVisible(placing);
    m_place->setIcon(
        placing ? QIcon() : MaterialIcons::icon(QStringLiteral("check"), PortalColors::onPrimary));
}

void CartScreen::place()
{
    if (m_placing)
        return;
    // Works on one copy of the cart, so changes made while the answer is awaited do not alter the
    // order being sent. A cart without lines or without a supplier sends nothing.
    const CartState cart = m_container.read(cartProvider);
    if (cart.isEmpty() || !cart.supplierTenantId)
        return;
    m_unconfirmed->hide();
    m_outcome->hide();
    setPlacing(true);
    Placement placement { *cart.supplierTenantId, {}, m_note->toPlainText(), std::nullopt };
    for (const CartItem& item : cart.lines)
        placement.lines.append(OrderLineInput { item.product.productId, item.quantity });
    if (m_chosen)
        placement.requestedDeliveryDate = m_chosen->toString(QStringLiteral("yyyy-MM-dd"));
    QPointer<CartScreen> self(this);
    // placeOrder gets the container and a guarded pointer instead of relying on the page, so the
    // order and the cart are settled even if the user leaves. The container must outlive the
    // coroutine.
    fireAndForget(placeOrder(
        &m_container, std::move(placement), QPointer<QWidget>(this),
        [self](const OrderCreated& created) {
            // The message goes to the window because this page is about to be replaced.
            QWidget* window = self->window();
            showSuccess(window, QStringLiteral("Commande ") + created.orderNumber + QStringLiteral(" créée"));
            self->setPlacing(false);
            // Comes last, since it swaps this page for the order's and nothing here should touch
            // the page afterwards.
            self->m_replace(PortalRouter::recordLocation(QStringLiteral("/orders"), created.orderId));
        },
        [self](const WriteResult<OrderCreated>& result) {
            // Returns with placing still on, so the order button stays disabled while the question
            // is open; askSecond releases it once the answer is in.
            if (result.earlierIsSaved() && result.record) {
                self->askSecond(*result.record);
                return;
            }
            // Kept on the cart, not only in a passing message, until the next press.
            if (result.status == WriteStatus::unknown) {
                SnackbarUtil::showError(self, kPlacementUnconfirmed);
                self->m_outcome->setText(kPlacementUnconfirmed);
                self->m_outcome->show();
            } else
                showError(self, portalFailure(result.failure));
            // Cart, note and date are left untouched, so the next press sends what the page then
            // shows.
            self->setPlacing(false);
        }));
}

// The order sent before the cart changed is placed: a second one only when the user says so;
// else that order is the one shown, and the cart is done with.
void CartScreen::askSecond(const OrderCreated& earlier)
{
    // Gives the total of the cart as it stands now, which can differ from that of the order
    // already saved.
    const QString question = QStringLiteral("La commande ") + earlier.orderNumber
        + QStringLiteral(" est enregistrée. Passer aussi une seconde commande du panier actuel (")
        + Fmt::money(m_container.read(cartProvider).totalTtc()) + QStringLiteral(") ?");
    QPointer<CartScreen> self(this);
    startTask(this, askSecondWrite(this, question), [self, earlier](bool again) {
        // Has to come before place, which returns at once while m_placing is set. That call then
        // reads the cart, the note and the date afresh.
        self->setPlacing(false);
        if (again) {
            self->place();
            return;
        }
        // Said as it stands: the order made is the one first sent, not the cart changed since.
        const QString notOrdered = Fmt::money(self->m_container.read(cartProvider).totalTtc());
        // The total for the message is formatted before this, because the cleared cart has no
        // lines left to sum.
        self->m_container.notifier(cartProvider)->clear();
        showSuccess(self->window(),
            QStringLiteral(
                "Commande %1 créée telle qu'elle a été envoyée la première fois ; le panier modifié "
                "depuis (%2) n'a pas été commandé.")
                .arg(earlier.orderNumber, notOrdered));
        self->m_replace(PortalRouter::recordLocation(QStringLiteral("/orders"), earlier.orderId));
    });
}

} // namespace zantiro::b2b
