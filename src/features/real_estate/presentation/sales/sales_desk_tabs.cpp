/*
 * Shows one project's units, contracts, reservations and payment schedule as lists of tiles. The
 * first three tabs listen to controllers kept in the shared ProviderContainer and redraw the whole
 * list from the controller's state at each change; the payments tab is handed its schedule and
 * asks for a new one by signal. Deletions and reservation changes go through deleteOnce or
 * writeOnce under an intent named after the record, after which the controllers read their lists
 * again and the listeners redraw. A tab may be closed while a request runs, so the coroutines hold
 * it by QPointer and test it after a wait before touching its members.
 */
#include "features/real_estate/presentation/sales/sales_desk_tabs.h"

#include "common/widgets/circular_progress_indicator.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/kit_style.h"
#include "common/widgets/refresh_action.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/shown_again.h"
#include "core/network/api_error.h"
#include "core/network/delete_once.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/data/real_estate_unit_models.h"
#include "features/real_estate/presentation/public/deliver_unit_flow.h"
#include "features/real_estate/presentation/public/unit_reservation_dialog.h"
#include "features/real_estate/presentation/sales/sales_desk_texts.h"
#include "features/real_estate/presentation/units/unit_read_backs.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

namespace zantiro {

using namespace real_estate_ui;

namespace {

QPushButton* deskTextButton(const QString& name, const QString& icon, const QString& text, QWidget* parent)
{
    // The parent owns the button, so it goes away with the tile or tool row it sits on at the next
    // redraw.
    auto* button = new QPushButton(kit::icon(icon, AppTheme::colors().primary), text, parent);
    button->setObjectName(name);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// White on the status colour: the colour carries the status.
QLabel* tileChip(const QString& text, const QColor& colour)
{
    // Made without a parent: the caller must pass it on at once, as the tabs do through
    // addTrailing.
    auto* badge = new real_estate_ui::FilledChip(text, colour);
    badge->setObjectName(QStringLiteral("status_chip"));
    badge->setContentsMargins(10, 3, 10, 3);
    // font() gives a read-only reference, so the size is changed on a copy and set back.
    QFont large = badge->font();
    large.setPointSize(12);
    badge->setFont(large);
    return badge;
}

// Errors of an action: the server's words, or the error's text.
void showActionError(QWidget* context, const std::exception_ptr& error)
{
    // An exception_ptr can't be asked for its type, so it is thrown again here to be sorted by the
    // catch clauses. It must not be null: rethrowing a null one is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError& apiError) {
        SnackbarUtil::showApiError(context, apiError);
    } catch (...) {
        SnackbarUtil::showException(context, std::current_exception());
    }
}

// Tells whether a shared controller has something to show for this project. With a tab on project
// 7 and a controller holding project 5, the answer is false even if the list is complete, so the
// tab shows loading instead of another project's rows.
template <class State> bool listedFor(const State& state, std::optional<qint64> held, qint64 projectId)
{
    // An empty held id never equals projectId. A loading state is turned down even if it still
    // carries an older value; past this test there is a value or an error, which the callers rely
    // on when they dereference value().
    return held == projectId && !state.isLoading() && (state.hasValue() || state.hasError());
}

} // namespace

// --- Units ---------------------------------------------------------------------------------------

SalesUnitsTab::SalesUnitsTab(
    ProviderContainer& container, qint64 projectId, std::function<void()> onChanged, QWidget* parent)
    : SalesListTab(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("units_tab"));
    // The callback holds a bare this, so the subscription must not outlast the tab; it is kept as
    // a member.
    m_subscription
        = m_container.listen(realEstateUnitControllerProvider, [this](const auto&) { showState(); });
    // Draws what the controller already holds, without waiting for its next change.
    showState();
}

// Picks one view in a fixed order: loading, error, empty, rows. The error comes before value() is
// dereferenced, since listedFor only promises one of the two.
void SalesUnitsTab::showState()
{
    RealEstateUnitController* units = m_container.notifier(realEstateUnitControllerProvider);
    const auto& state = units->state();
    if (!listedFor(state, units->projectId(), m_projectId))
        return showLoading();
    if (state.hasError())
        return showMessage(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), false);
    // A reference into the controller's own list, which a reload may replace. The click handlers
    // below therefore capture each unit by copy.
    const QList<RealEstateUnit>& items = state.value()->content;
    if (items.isEmpty())
        return showMessage(QStringLiteral("Aucune unité pour ce projet."), false);
    QList<SalesTile*> rows;
    QPointer<SalesUnitsTab> self = this;
    for (const RealEstateUnit& unit : items) {
        auto* tile = new SalesTile(unit.displayLabel(), sales_desk::unitSubtitle(unit));
        tile->setTappable(true);
        // The status decides the action: AVAILABLE offers the reservation, SOLD the delivery, and
        // a unit in another status shows its chip alone.
        if (unit.status == u"AVAILABLE") {
            QPushButton* reserve = deskTextButton(QStringLiteral("unit_reserve"),
                QStringLiteral("calendar_today"), QStringLiteral("Réserver"), tile);
            connect(reserve, &QPushButton::clicked, this, [self, unit] {
                if (self)
                    fireAndForget(self->reserve(unit));
            });
            tile->addTrailing(reserve);
        } else if (unit.status == u"SOLD") {
            QPushButton* deliver = deskTextButton(
                QStringLiteral("unit_deliver"), QStringLiteral("lock_open"), QStringLiteral("Livrer"), tile);
            connect(deliver, &QPushButton::clicked, this, [self, unit] {
                if (self)
                    fireAndForget(self->deliver(unit));
            });
            tile->addTrailing(deliver);
        }
        tile->addTrailing(tileChip(unit.statusLabel(), sales_desk::unitStatusColour(unit.status)));
        connect(tile, &SalesTile::tapped, this, [self, unit] {
            if (self)
                fireAndForget(self->openUnit(unit));
        });
        connect(tile, &SalesTile::longPressed, this, [self, unit] {
            if (self)
                self->confirmDelete(unit);
        });
        // Tiles are built without a parent and gathered first, then handed over together to
        // showRows.
        rows.append(tile);
    }
    showRows(rows);
}

// The unit is taken by value: the coroutine goes on after the dialog opens, when a redraw may have
// destroyed the tile and the handler that held the original.
QCoro::Task<> SalesUnitsTab::reserve(RealEstateUnit unit)
{
    QPointer<SalesUnitsTab> self = this;
    QCoro::Task<std::optional<RealEstateReservation>> reserving
        = openUnitReservationDialog(this, m_container, std::move(unit));
    const std::optional<RealEstateReservation> made = co_await reserving;
    // Without a reservation there is nothing to read again. The tab is tested first because
    // m_container is reached through it.
    if (!self || !made)
        co_return;
    // Reserving changes the unit's status, so the page is read again. Nothing is redrawn here: the
    // listener set in the constructor does it when the controller's state changes.
    QCoro::Task<> reload = m_container.notifier(realEstateUnitControllerProvider)->loadPage();
    co_await reload;
}

QCoro::Task<> SalesUnitsTab::deliver(RealEstateUnit unit)
{
    // The id is dereferenced below, and a unit without one can't be delivered.
    if (!unit.id)
        co_return;
    QPointer<SalesUnitsTab> self = this;
    // Wrapped so that a delivery ending after the tab has closed calls nothing, rather than
    // reaching through a dead this.
    std::function<void()> onChanged = [self] {
        if (self && self->m_onChanged)
            self->m_onChanged();
    };
    QCoro::Task<bool> delivering
        = deliverUnitFlow(this, m_container, std::move(onChanged), *unit.id, unit.displayLabel());
    // The answer is dropped and no list is read here: what follows a delivery is left to
    // onChanged.
    co_await delivering;
}

QCoro::Task<> SalesUnitsTab::openUnit(RealEstateUnit unit)
{
    // The form saves through the unit list, which reloads itself.
    NavService* nav = m_container.read(navServiceProvider);
    // The unit travels as JSON, unlike the contract of openContract, which travels as the record
    // itself.
    nav->pushRoute(QString::fromLatin1(kRealEstateUnitFormRoute),
        { { QStringLiteral("projectId"), unit.projectId },
            { QStringLiteral("unit"), RealEstateUnitModel::toJson(unit) } });
    // Nothing is awaited; this statement is what makes the function a coroutine, so it can be
    // started with fireAndForget like reserve and deliver.
    co_return;
}

void SalesUnitsTab::confirmDelete(const RealEstateUnit& unit)
{
    if (!unit.id)
        return;
    // Only the id is kept for the callback: the unit is a reference that may be gone when the user
    // answers. The label is needed just for the question, built at once.
    const qint64 id = *unit.id;
    QPointer<SalesUnitsTab> self = this;
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Supprimer l'unité \"%1\" ?").arg(unit.displayLabel()),
            .confirmLabel = QStringLiteral("Supprimer"),
            .objectName = QStringLiteral("unit_delete_confirmation"),
            .destructive = true },
        [self, id] {
            if (self)
                fireAndForget(self->deleteNow(id));
        });
}

// Sends the deletion, tells the controller how it ended, then speaks to the user if the tab is
// still there.
QCoro::Task<> SalesUnitsTab::deleteNow(qint64 unitId)
{
    QPointer<SalesUnitsTab> self = this;
    // The controller may go away during the request, hence the QPointer; the repository is held by
    // shared_ptr, so the read-back can still use it.
    QPointer<RealEstateUnitController> units = m_container.notifier(realEstateUnitControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // The key names the unit and the action, as in real-estate/units/42/delete, so a second try on
    // unit 42 finds the intent of the first.
    const WriteIntent intent = m_container.read(unconfirmedWritesProvider)
                                   .take(QStringLiteral("real-estate/units/%1/delete").arg(unitId));
    // Read before the request runs, since its outcome may change the intent. It decides below
    // whether a success is announced.
    const bool retried = intent.isPending();
    // Two steps are handed over: one sends the deletion with the key, the other reads the unit by
    // id to learn whether it is gone.
    QCoro::Task<WriteResult<void>> deleting = deleteOnce(
        intent,
        [units, unitId](IdempotencyKey key) -> QCoro::Task<> {
            if (!units)
                throw std::runtime_error("Page fermée");
            return units->deleteItem(unitId, std::move(key));
        },
        [repository, unitId] { return isGone(repository->getUnitById(unitId)); });
    const WriteResult<void> result = co_await deleting;
    // Done even if the tab has closed: the controller is shared and its list must not keep a
    // deleted unit.
    if (result.isSaved() && units)
        units->forget(unitId);
    if (result.status == WriteStatus::found && units)
        fireAndForget(units->loadPage());
    // Deleted, the tile goes with the list read again; a retry says it over the words of the try.
    if (self && result.isSaved() && retried)
        SnackbarUtil::showSuccess(this, QStringLiteral("Unité supprimée."));
    // A first try that succeeds ends here without a message; past this point the deletion is not
    // known to be done.
    if (!self || result.isSaved())
        co_return;
    SnackbarUtil::showError(
        this, writeFailureWords(result, QStringLiteral("La suppression n'est pas confirmée")));
}

// --- Contracts -----------------------------------------------------------------------------------

SalesContractsTab::SalesContractsTab(
    ProviderContainer& container, qint64 projectId, QString projectName, QWidget* parent)
    : SalesListTab(parent)
    , m_container(container)
    , m_projectId(projectId)
    , m_projectName(std::move(projectName))
{
    setObjectName(QStringLiteral("contracts_tab"));
    m_subscription
        = m_container.listen(realEstateContractControllerProvider, [this](const auto&) { showState(); });
    showState();
}

// Like the units tab, but with a tool row above the list, passed to the error and empty views too,
// so a contract can be added when there are no rows to show.
void SalesContractsTab::showState()
{
    RealEstateContractController* contracts = m_container.notifier(realEstateContractControllerProvider);
    const auto& state = contracts->state();
    if (!listedFor(state, contracts->projectId(), m_projectId))
        return showLoading();
    QPointer<SalesContractsTab> self = this;
    // Created without a parent, and only after the loading case has returned: each way out from
    // here must hand it to showMessage or showRows, or it would leak.
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("sales_tab_tools"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->addStretch(1);
    QPushButton* add = deskTextButton(
        QStringLiteral("new_contract"), QStringLiteral("add"), QStringLiteral("Nouveau contrat"), tools);
    connect(add, &QPushButton::clicked, this, [self] {
        if (self)
            self->openAddContract();
    });
    toolRow->addWidget(add);
    if (state.hasError()) {
        showMessage(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), false, tools);
        return;
    }
    const QList<RealEstateClientContract>& items = state.value()->content;
    if (items.isEmpty()) {
        showMessage(QStringLiteral("Aucun contrat pour ce projet."), true, tools);
        return;
    }
    QList<SalesTile*> rows;
    for (const RealEstateClientContract& contract : items) {
        auto* tile
            = new SalesTile(sales_desk::contractTitle(contract), sales_desk::contractSubtitle(contract));
        tile->setTappable(true);
        tile->addTrailing(
            tileChip(contract.statusLabel(), sales_desk::contractStatusColour(contract.status)));
        // The contract is copied into the handler, as the list it comes from may be replaced
        // before the tap.
        connect(tile, &SalesTile::tapped, this, [self, contract] {
            if (self)
                self->openContract(contract);
        });
        rows.append(tile);
    }
    showRows(rows, tools);
}

void SalesContractsTab::openAddContract()
{
    NavService* nav = m_container.read(navServiceProvider);
    nav->pushRoute(QString::fromLatin1(kRealEstateContractFormRoute),
        { { QStringLiteral("projectId"), m_projectId }, { QStringLiteral("projectName"), m_projectName } });
    // pushRoute doesn't wait for the form and brings nothing back, so the list is read again when
    // the tab is next shown, whether or not a contract was saved.
    onceShownAgain(this, [this] {
        if (QPointer<RealEstateContractController> contracts
            = m_container.notifier(realEstateContractControllerProvider))
            fireAndForget(contracts->loadPage());
    });
}

// The variant carries a copy, so the detail page does not depend on the list, which may be read
// again meanwhile.
void SalesContractsTab::openContract(const RealEstateClientContract& contract)
{
    NavService* nav = m_container.read(navServiceProvider);
    // The record itself: the request body's JSON leaves out its status, number and amounts.
    nav->pushRoute(QString::fromLatin1(kRealEstateContractDetailRoute),
        { { QStringLiteral("contract"), QVariant::fromValue(contract) } });
}

// --- Reservations --------------------------------------------------------------------------------

SalesReservationsTab::SalesReservationsTab(ProviderContainer& container, qint64 projectId, QWidget* parent)
    : SalesListTab(parent)
    , m_container(container)
    , m_projectId(projectId)
{
    setObjectName(QStringLiteral("reservations_tab"));
    m_subscription
        = m_container.listen(realEstateReservationControllerProvider, [this](const auto&) { showState(); });
    showState();
}

void SalesReservationsTab::showState()
{
    RealEstateReservationController* reservations
        = m_container.notifier(realEstateReservationControllerProvider);
    const auto& state = reservations->state();
    if (!listedFor(state, reservations->projectId(), m_projectId))
        return showLoading();
    if (state.hasError())
        return showMessage(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()), false);
    // The list is filtered before the empty test: a project whose reservations are all left out by
    // openReservations gets the empty message, not a blank list.
    const QList<RealEstateReservation> open = sales_desk::openReservations(state.value()->content);
    if (open.isEmpty())
        return showMessage(QStringLiteral("Aucune réservation en cours. Cliquez \"Réserver\" sur une unité "
                                          "disponible pour en créer une."),
            true);
    // Read once for the whole list, so a tile's subtitle and its red ink are judged at the same
    // instant. They are not judged again until the next redraw.
    const QDateTime now = m_container.read(clockProvider)->now();
    QPointer<SalesReservationsTab> self = this;
    QList<SalesTile*> rows;
    for (const RealEstateReservation& r : open) {
        auto* tile = new SalesTile(sales_desk::reservationTitle(r), sales_desk::reservationSubtitle(r, now));
        if (sales_desk::expiresSoon(r, now))
            setInk(tile->subtitleLabel(), kRed);
        // The id is tested with the right to confirm because the handler's capture dereferences it
        // at once. The two buttons are independent: a tile may have both, one or none.
        if (r.canConfirm() && r.id) {
            QToolButton* confirm = iconToolButton(kit::icon(QStringLiteral("check_circle_outline"), kGreen),
                QStringLiteral("Confirmer (le client valide, contrat à rédiger)"),
                QStringLiteral("reservation_confirm"), tile);
            connect(confirm, &QToolButton::clicked, this, [self, id = *r.id] {
                if (self)
                    fireAndForget(self->confirm(id));
            });
            tile->addTrailing(confirm);
        }
        if (r.canCancel() && r.id) {
            QToolButton* cancel = iconToolButton(kit::icon(QStringLiteral("close"), kRed),
                QStringLiteral("Annuler la réservation"), QStringLiteral("reservation_cancel"), tile);
            connect(cancel, &QToolButton::clicked, this, [self, id = *r.id] {
                if (self)
                    self->cancel(id);
            });
            tile->addTrailing(cancel);
        }
        rows.append(tile);
    }
    showRows(rows);
}

// Starts at once, without the question that cancel asks first.
QCoro::Task<> SalesReservationsTab::confirm(qint64 reservationId)
{
    return settle(reservationId, &RealEstateReservationController::confirm, QStringLiteral("CONFIRMED"),
        QStringLiteral("Réservation confirmée. Vous pouvez maintenant rédiger le contrat."));
}

// Only asks; the change itself is in cancelNow, run on a yes if the tab still exists.
void SalesReservationsTab::cancel(qint64 reservationId)
{
    QPointer<SalesReservationsTab> self = this;
    askConfirmation(this,
        { .title = QStringLiteral("Confirmation"),
            .text = QStringLiteral("Annuler cette réservation ? L'unité redeviendra disponible."),
            .confirmLabel = QStringLiteral("Annuler la réservation"),
            .cancelLabel = QStringLiteral("Non"),
            .objectName = QStringLiteral("reservation_cancel_confirmation"),
            .destructive = true },
        [self, reservationId] {
            if (self)
                fireAndForget(self->cancelNow(reservationId));
        });
}

QCoro::Task<> SalesReservationsTab::cancelNow(qint64 reservationId)
{
    return settle(reservationId, &RealEstateReservationController::cancel, QStringLiteral("CANCELED"),
        QStringLiteral("Réservation annulée, unité libérée."));
}

// Common path of confirm and cancel. The member pointer says which controller call to make; target
// is both the status looked for when reading back and the end of the intent's key. The strings are
// taken by value because they are used after the wait.
QCoro::Task<> SalesReservationsTab::settle(qint64 reservationId,
    QCoro::Task<RealEstateReservation> (RealEstateReservationController::*change)(qint64, IdempotencyKey),
    QString target, QString success)
{
    // One change at a time for a reservation: the set is keyed by id alone, so while a
    // confirmation of number 12 runs, a second click or a cancel of 12 is ignored, but 13 can
    // still move.
    if (m_moving.contains(reservationId))
        co_return;
    // Entered before the first wait, so no other click can slip in between the test and the
    // insertion.
    m_moving.insert(reservationId);
    QPointer<SalesReservationsTab> self = this;
    QPointer<RealEstateReservationController> reservations
        = m_container.notifier(realEstateReservationControllerProvider);
    QPointer<RealEstateUnitController> units = m_container.notifier(realEstateUnitControllerProvider);
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // Confirming reservation 12 gives real-estate/reservations/12/CONFIRMED and canceling it ends
    // in CANCELED, so the two never share an intent.
    const WriteIntent intent
        = m_container.read(unconfirmedWritesProvider)
              .take(QStringLiteral("real-estate/reservations/%1/").arg(reservationId) + target);
    QCoro::Task<WriteResult<RealEstateReservation>> changing = writeOnce(
        intent,
        [reservations, change, reservationId](IdempotencyKey key) -> QCoro::Task<RealEstateReservation> {
            if (!reservations)
                throw std::runtime_error("Page fermée");
            // data() gives the plain pointer that ->* works on. The call is resolved only when the
            // request is sent, after the null test above.
            return (reservations.data()->*change)(reservationId, std::move(key));
        },
        [repository, reservationId, target] { return reservationIn(repository, reservationId, target); });
    const WriteResult<RealEstateReservation> result = co_await changing;
    // Freed whatever the result, before the reloads and the returns below, so that a failed change
    // can be tried again.
    if (self)
        m_moving.remove(reservationId);
    // Read again whatever the server may now hold: the reservation moved, or refused as moved
    // already by another hand.
    if (result.status != WriteStatus::refused && result.status != WriteStatus::unknown) {
        // After a plain save only the units are read again here. Any other status that gets this
        // far also reads the reservations, without waiting for them.
        if (result.status != WriteStatus::saved && reservations)
            fireAndForget(reservations->loadPage());
        // A reservation's change can move its unit, as a cancel frees it. This depends on the
        // controller and not on the tab, so it happens even if the tab has closed.
        if (units) {
            QCoro::Task<> reload = units->loadPage();
            co_await reload;
        }
    }
    // Tested anew, as the tab may have closed during the reload. Only messages follow, and they
    // need it.
    if (!self)
        co_return;
    // A reservation found in the wanted state counts as a success even if the status isn't a save.
    // An unknown outcome gets careful words, not a refusal's, because the change may have gone
    // through.
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, success);
    else if (result.status == WriteStatus::unknown)
        SnackbarUtil::showError(this,
            writeFailureWords(result,
                target == u"CONFIRMED" ? QStringLiteral("La confirmation de la réservation n'est pas assurée")
                                       : QStringLiteral("L'annulation n'est pas confirmée")));
    else
        showActionError(this, result.failure);
}

// --- Payments ------------------------------------------------------------------------------------

SalesPaymentsTab::SalesPaymentsTab(QWidget* parent)
    : SalesListTab(parent)
{
    // Nothing is listened to or loaded here: the content comes with the first call to
    // showSchedule.
    setObjectName(QStringLiteral("payments_tab"));
    // F5 belongs to this tab and what it shows; the button shown is the one above the list.
    installRefreshAction(this, [this] { emit refreshRequested(); })->hide();
}

// Redraws from the state given. The refresh button is left out while loading and present in the
// other views, so a failed read can be asked for again.
void SalesPaymentsTab::showSchedule(const AsyncValue<QList<RealEstatePaymentSchedule>>& schedule)
{
    if (schedule.isLoading()) {
        showLoading();
        return;
    }
    // Has no parent until showMessage or showRows receives it, hence made after the loading
    // return.
    auto* tools = new QWidget;
    tools->setObjectName(QStringLiteral("sales_tab_tools"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    toolRow->addStretch(1);
    QToolButton* refresh = iconToolButton(kit::icon(QStringLiteral("refresh"), kit::kInk),
        QStringLiteral("Actualiser"), QStringLiteral("payments_refresh"), tools);
    connect(refresh, &QToolButton::clicked, this, [this] { emit refreshRequested(); });
    toolRow->addWidget(refresh);
    if (schedule.hasError()) {
        showMessage(
            QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(schedule.error()), false, tools);
        return;
    }
    // A state with neither value nor error becomes an empty list and so the empty message, where
    // listedFor would have the other tabs show loading.
    const QList<RealEstatePaymentSchedule> sorted = sales_desk::byDueDate(
        schedule.hasValue() ? *schedule.value() : QList<RealEstatePaymentSchedule> {});
    if (sorted.isEmpty()) {
        showMessage(QStringLiteral("Aucune échéance pour ce projet."), true, tools);
        return;
    }
    QList<SalesTile*> rows;
    for (const RealEstatePaymentSchedule& s : sorted) {
        auto* tile = new SalesTile(sales_desk::scheduleTitle(s), sales_desk::scheduleSubtitle(s));
        // Lateness is read from the record, not worked out from the clock as expiresSoon is for
        // reservations.
        if (s.late)
            setInk(tile->subtitleLabel(), kRed);
        // No tap handler is connected: these tiles only inform.
        tile->addTrailing(tileChip(sales_desk::scheduleChip(s), sales_desk::scheduleChipColour(s)));
        rows.append(tile);
    }
    showRows(rows, tools);
}

} // namespace zantiro
