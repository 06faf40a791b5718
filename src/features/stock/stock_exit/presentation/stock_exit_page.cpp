/*
 * Shows the stock exits in a paged list and runs what its rows offer: opening, cancelling and
 * printing an exit. The list fetches its pages through the shared controller, and its parameters
 * are rebuilt when the current user changes, because permissions decide on the add action. A save,
 * a closed detail page or a cancellation ends in bumpReload, whose new key comes back through a
 * subscription and reaches the list. Cancelling and printing are coroutines started as widget
 * tasks, so the code around their waits has to allow for a page that is already gone.
 */
#include "features/stock/stock_exit/presentation/stock_exit_page.h"

#include "common/money/fixed_decimals.h"
#include "common/widgets/confirm_dialog.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/widget_task.h"
#include "core/navigation/navigator.h"
#include "core/network/failure_words.h"
#include "core/network/refused_words.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/theme/app_theme.h"
#include "features/app_context/public/providers.h"
#include "features/pos/public/receipt_controller.h"
#include "features/pos/public/receipt_providers.h"
#include "features/pos/public/ticket_printer.h"
#include "features/printing/public/printer_errors.h"
#include "features/printing/public/printer_service.h"
#include "features/printing/public/printing_providers.h"
#include "features/stock/stock_exit/domain/stock_exit_ticket.h"
#include "features/stock/stock_exit/presentation/stock_exit_detail_page.h"
#include "features/stock/stock_exit/providers.h"
#include "features/stock/stock_exit/stock_exit_controller.h"
#include "features/stock/stock_exit/stock_exit_writes.h"

#include <QBoxLayout>
#include <QPointer>
#include <QToolButton>

#include <stdexcept>

namespace zantiro {

namespace {

const QString kStockAdjust = QStringLiteral("STOCK_ADJUST");

QString statusText(const StockExit& exit) { return exit.statusWords().value_or(QStringLiteral("-")); }

// The order must follow p.columns and p.columnPriorities in params(), which pair with these cells
// by position.
QList<GenericListCell> rowCells(const StockExit& exit)
{
    return { exit.orderDate, exit.numberBS.value_or(QStringLiteral("-")), fixedDecimals(exit.totalAmount, 3),
        exit.warehouseLabel(), exit.reason.value_or(QStringLiteral("-")), statusText(exit) };
}

// The printer's own failures in words; anything else as its message.
QString printFailureText(const std::exception_ptr& error)
{
    // Rethrowing is how the type behind an exception_ptr can be matched. The empty last handler
    // lets other failures go on to the message below.
    try {
        std::rethrow_exception(error);
    } catch (const PrinterNotConfiguredError&) {
        return QStringLiteral("Aucune configuration d'imprimante.");
    } catch (const PrinterMockModeError&) {
        return QStringLiteral("Mode MOCK actif: aucune impression n'est envoyée.");
    } catch (...) {
    }
    QString text = SnackbarUtil::extractMessage(error);
    // The caller puts this same prefix in front, so a message that already has it would show it
    // twice: "Erreur impression: X" is cut to "X" here.
    const QString prefix = QStringLiteral("Erreur impression: ");
    if (text.startsWith(prefix))
        text = text.mid(prefix.size());
    return text;
}

} // namespace

StockExitPage::StockExitPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(QStringLiteral("stockExitPage"));
    // Made before the two subscriptions, whose callbacks use m_list. m_user still has its default
    // value here, so showUser sets the parameters again when a different user arrives.
    m_list = new GenericListPage<StockExit>(params(), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    m_userSubscription = m_container.listen(
        currentUserProvider,
        [this](const AsyncValue<CurrentUser>& user) { showUser(user.valueOr(CurrentUser::empty())); }, true);
    m_reloadSubscription = m_container.listen(
        stockExitReloadTriggerProvider, [this](int next) { m_list->setReloadKey(next); });
}

StockExitPage::~StockExitPage() = default;

void StockExitPage::showUser(const CurrentUser& user)
{
    if (user == m_user)
        return;
    // Stored before params() runs, since params() reads m_user to decide on the add action.
    m_user = user;
    m_list->setParams(params());
}

GenericListPage<StockExit>::Params StockExitPage::params()
{
    // The provider is user-scoped, so the controller may go while the list still holds this
    // callback; the guard turns a late fetch into an exception instead of a call on a deleted
    // object.
    QPointer<StockExitController> controller = m_container.notifier(stockExitControllerProvider);
    GenericListPage<StockExit>::Params p;
    p.title = QStringLiteral("Bons de sortie");
    p.hasActiveFilters = false;
    p.fetchPage = [controller](int page, int size) {
        if (!controller)
            throw std::logic_error("the stock-exit controller is gone");
        return controller->fetchPage(page, size);
    };
    p.columns = { QStringLiteral("Date"), QStringLiteral("N° BS"), QStringLiteral("Total"),
        QStringLiteral("Dépôt"), QStringLiteral("Motif"), QStringLiteral("Statut") };
    // Narrower, the reason goes to the table; the status stays.
    p.columnPriorities = { GenericListColumnPriority::essential, GenericListColumnPriority::essential,
        GenericListColumnPriority::essential, GenericListColumnPriority::secondary,
        GenericListColumnPriority::expandedOnly, GenericListColumnPriority::essential };
    p.rowCells = &rowCells;
    p.searchTextOf = [](const StockExit& exit) {
        return QStringList { exit.numberBS.value_or(QString()), exit.reason.value_or(QString()),
            exit.destination.value_or(QString()), exit.status.value_or(QString()) }
            .join(QLatin1Char(' '));
    };
    // Without the permission onAdd stays unset. The missing id opens the detail page on a new
    // exit.
    if (m_user.hasPermission(kStockAdjust))
        p.onAdd = [this] { openDetail(std::nullopt, false); };
    // The current key, not 0: rebuilding the parameters after some reloads must not take the list
    // back to an older key.
    p.reloadKey = m_container.read(stockExitReloadTriggerProvider);
    p.rowActionsBuilder = [this](QWidget* parent, const StockExit& exit) { return rowActions(parent, exit); };
    p.scheduler = m_container.read(schedulerProvider);
    p.clock = m_container.read(clockProvider);
    return p;
}

// The same four buttons are made for every row and only their enabled state varies. With the
// permission, a saved, validated exit that is not cancelled can be viewed, printed and cancelled
// but not edited; an exit without an id has them all disabled.
QWidget* StockExitPage::rowActions(QWidget* parent, const StockExit& exit)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("stockExitRowActions"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const bool saved = exit.id.has_value();
    const bool adjust = m_user.hasPermission(kStockAdjust);
    QPointer<StockExitPage> self = this;
    const auto button
        = [&](const QIcon& icon, const QString& tip, const char* name, bool enabled, auto action) {
              QToolButton* b = iconToolButton(icon, tip, QString::fromLatin1(name), box);
              b->setEnabled(enabled);
              // The click handler copies the exit and the action, as the references taken by this
              // helper end with rowActions.
              connect(b, &QToolButton::clicked, this, [self, exit, action] {
                  if (self)
                      action(*self, exit);
              });
              row->addWidget(b);
          };
    button(AppIcons::icon(AppIcon::visibility), QStringLiteral("Consulter"), "stockExitView", saved,
        [](StockExitPage& page, const StockExit& e) { page.openDetail(e.id, true); });
    button(AppIcons::icon(AppIcon::edit), QStringLiteral("Éditer"), "stockExitEdit",
        saved && !exit.isCancelled() && !exit.isValidated() && adjust,
        [](StockExitPage& page, const StockExit& e) { page.openDetail(e.id, false); });
    button(AppIcons::icon(AppIcon::print), QStringLiteral("Imprimer ticket"), "stockExitPrint",
        saved && exit.isValidated(),
        [](StockExitPage& page, const StockExit& e) { page.printStockExitTicket(e); });
    // Cancelling ends the exit: red, as every action that ends a document.
    button(AppIcons::icon(AppIcon::block, AppTheme::colors().error), QStringLiteral("Annuler le BS"),
        "stockExitCancel", saved && !exit.isCancelled() && adjust,
        [](StockExitPage& page, const StockExit& e) { page.cancelStockExit(e); });
    return box;
}

void StockExitPage::bumpReload()
{
    m_container.setState(
        stockExitReloadTriggerProvider, m_container.read(stockExitReloadTriggerProvider) + 1);
}

void StockExitPage::openDetail(std::optional<qint64> id, bool readonly)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator)
        return;
    QPointer<StockExitPage> self = this;
    StockExitDetailPageParams params;
    params.id = id;
    params.readonly = readonly;
    // Both callbacks may run after this page is gone, hence the guard. A save does not reload the
    // controller's own page, so that is done here; the raised key then refreshes the visible list.
    params.onSaved = [self] {
        if (!self)
            return;
        if (StockExitController* controller = self->m_container.notifier(stockExitControllerProvider))
            controller->loadPage();
        self->bumpReload();
    };
    params.onClosed = [self] {
        if (self)
            self->bumpReload();
    };
    navigator->push(std::make_unique<StockExitDetailPage>(m_container, std::move(params)),
        QStringLiteral("stockExitDetail"));
}

void StockExitPage::cancelStockExit(const StockExit& exit)
{
    if (!exit.id || exit.isCancelled())
        return;
    // Copied now because the answer to the dialog comes later, when the exit passed by reference
    // may no longer exist.
    const qint64 id = *exit.id;
    Confirmation question;
    question.title = QStringLiteral("Confirmation");
    question.text = QStringLiteral("Voulez-vous annuler ce bon de sortie ?");
    question.confirmLabel = QStringLiteral("Confirmer");
    question.cancelLabel = QStringLiteral("Annuler");
    question.objectName = QStringLiteral("stockExitCancelDialog");
    question.destructive = true;
    QPointer<StockExitPage> self = this;
    askConfirmation(this, question, [self, id] {
        if (!self)
            return;
        // The success handler is empty because cancelNow reports its own result; only an exception
        // thrown out of it reaches the error handler.
        startTask(
            self.data(), self->cancelNow(id), [] {},
            [self](const std::exception_ptr& error) {
                SnackbarUtil::showError(
                    self, QStringLiteral("Échec de l’annulation : ") + failureWords(error));
            });
    });
}

// One intent per exit until the server answers; a lost answer is settled by the exit's status,
// and the list shows what the server holds whatever the end.
QCoro::Task<> StockExitPage::cancelNow(qint64 id)
{
    QPointer<StockExitPage> self = this;
    StockExitController* controller = m_container.notifier(stockExitControllerProvider);
    UnconfirmedWrites writes = m_container.read(unconfirmedWritesProvider);
    const QString target = stockExitCancelTarget(id);
    const WriteIntent intent = writes.take(target);
    // The qualified name is needed: inside the class, cancelStockExit alone finds the member that
    // opens the dialog.
    QCoro::Task<WriteResult<StockExit>> cancelling = zantiro::cancelStockExit(controller, intent, id);
    const WriteResult<StockExit> result = co_await cancelling;
    // Settled before the page check, on a local that needs no page: a pending intent must be kept
    // even if the page closed meanwhile, so that a later cancellation of the same exit takes it up
    // again under the same key.
    if (intent.isPending())
        writes.keep(target, id);
    else
        writes.forget(target);
    if (!self)
        co_return;
    if (result.isSaved() || result.found)
        SnackbarUtil::showSuccess(this, QStringLiteral("Bon de sortie annulé."));
    else // an unknown outcome is no failure: its retry settles it
        SnackbarUtil::showError(this,
            refusedOrUnconfirmedWords(result, QStringLiteral("L'annulation n'est pas confirmée"),
                QStringLiteral("Échec de l’annulation : ")));
    bumpReload();
}

void StockExitPage::printStockExitTicket(const StockExit& exit)
{
    if (!exit.id)
        return;
    QPointer<StockExitPage> self = this;
    // Only the id goes on: the ticket is built from the exit read again, not from the row, which
    // may be out of date.
    startTask(
        this, printNow(*exit.id),
        [self] { SnackbarUtil::showSuccess(self, QStringLiteral("Ticket BS imprimé.")); },
        [self](const std::exception_ptr& error) {
            SnackbarUtil::showError(self, QStringLiteral("Erreur impression: ") + printFailureText(error));
        });
}

QCoro::Task<> StockExitPage::printNow(qint64 id)
{
    ProviderContainer& container = m_container;
    StockExitController* controller = container.notifier(stockExitControllerProvider);
    QCoro::Task<StockExit> fetching = controller->findById(id);
    const StockExit fetched = co_await fetching;
    // The ticket prints whatever happens to the receipt configuration.
    TicketConfig config = defaultStockExitTicketConfig();
    // Only the configuration's failure is caught here. One from reading the exit or from printing
    // leaves the coroutine and reaches printStockExitTicket's error handler, which puts it in
    // words.
    try {
        ReceiptController* receipt = container.notifier(receiptControllerProvider);
        QCoro::Task<TicketConfig> loading = receipt->loadConfig();
        config = co_await loading;
    } catch (const std::exception&) {
        config = defaultStockExitTicketConfig();
    }
    // Read after both waits, so the ticket's time is that of printing rather than of the click.
    const QDateTime now = container.read(clockProvider)->now();
    const QByteArray bytes = TicketPrinter(config).buildClosing(stockExitTicketLines(fetched, config, now));
    PrinterService printer(container.read(printerServiceContextProvider));
    QCoro::Task<> printing = printer.printBytes(bytes);
    co_await printing;
}

} // namespace zantiro
