/*
 * Draws one service expense as a tile with its figures, status menu, payment button and
 * collapsible payment history, and holds the texts and colours used for them. A tile is a
 * snapshot: it keeps its own copy of the expense and is not updated in place. Its actions go
 * through the expense controller or the payment dialog, then reload the list or call onChanged.
 * Both can destroy the tile while its coroutine is suspended, so what is needed afterwards is
 * copied to locals first.
 */
#include "features/real_estate/presentation/site/site_cost_widgets.h"

#include "common/dates/day_text.h"
#include "common/money/money3.h"
#include "common/widgets/generic_list/flow_layout.h"
#include "common/widgets/icon_tool_button.h"
#include "common/widgets/kit/tap_area.h"
#include "common/widgets/snackbar_util.h"
#include "core/async/fire_and_forget.h"
#include "core/navigation/nav_service.h"
#include "core/navigation/nav_service_provider.h"
#include "core/navigation/navigator.h"
#include "core/navigation/until_popped.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/controllers/real_estate_list_controllers.h"
#include "features/real_estate/data/real_estate_site_cost_models.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/site/service_expense_form_page.h"
#include "features/real_estate/presentation/site/service_expense_payment_dialog.h"
#include "features/real_estate/presentation/site/site_cost_parts.h"
#include "features/real_estate/presentation/widgets/filled_chip.h"
#include "features/real_estate/presentation/widgets/real_estate_palette.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"
#include "features/real_estate/public/real_estate_routes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVariantMap>

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace zantiro {

using namespace real_estate_ui;

// Holds one history for each pair of expense and project. Whoever wants a fresh one must
// invalidate that same pair, as openPaymentDialog() does. With autoDispose the entry does not
// outlive its listeners, which is why collapsing a section and opening it again asks the server
// anew.
const FutureProviderFamily<QList<ServiceExpensePaymentHistoryEntry>, ServiceExpensePaymentsKey>
    serviceExpensePaymentHistoryProvider(autoDispose, userScoped,
        [](Ref& ref,
            const ServiceExpensePaymentsKey& key) -> QCoro::Task<QList<ServiceExpensePaymentHistoryEntry>> {
            const std::shared_ptr<RealEstateRepository> repository = ref.read(realEstateRepositoryProvider);
            co_return co_await repository->getServiceExpensePayments(key.expenseId, key.projectId);
        });

namespace {

const QColor kExpenseSlate = AppTheme::colors().slateDeep;
const QString kSep = QStringLiteral("  ·  ");
const QString kExpenseConflict = QStringLiteral(
    "Cette prestation a été modifiée par un autre utilisateur. Actualisez avant de réessayer.");

// Compares the validated amount, not the recorded one: a payment still waiting for validation does
// not count. The tolerance absorbs the rounding of double sums, so a shortfall no larger than
// kServiceExpenseTolerance passes, and so does an overpayment.
bool fullyValidated(const RealEstateProjectServiceExpense& e)
{
    return e.validatedPaidAmount >= e.amount - kServiceExpenseTolerance;
}

QLabel* expenseChip(const QString& text, const QColor& color, const char* name)
{
    auto* label = new FilledChip(text, color);
    label->setObjectName(QLatin1StringView(name));
    // The colour is also kept as a property, in "#rrggbb" form, so that it can be read back from
    // the widget without looking at its painting.
    label->setProperty("chipColor", color.name());
    QFont small = label->font();
    small.setPixelSize(12);
    label->setFont(small);
    return label;
}

QLabel* note(const QString& text, const QColor& color, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1StringView(name));
    label->setWordWrap(true);
    QFont look = label->font();
    look.setPixelSize(12);
    look.setItalic(true);
    label->setFont(look);
    setInk(label, color);
    return label;
}

// The figures share one object name, so a lookup by name finds them as a group, told apart by
// their text.
QLabel* small(const QString& text, bool bold = false)
{
    auto* label = new QLabel(text);
    label->setObjectName(QStringLiteral("figure"));
    QFont look = label->font();
    look.setPixelSize(12);
    if (bold)
        look.setWeight(QFont::DemiBold);
    label->setFont(look);
    return label;
}

} // namespace

// Validated money wins over the stored payment status: once the amount is covered the chip reads
// "Payé" whatever paymentStatus says. serviceExpenseCoverageColor() makes the same test first,
// which keeps text and colour in agreement.
QString serviceExpenseCoverageText(const RealEstateProjectServiceExpense& expense)
{
    return fullyValidated(expense) ? QStringLiteral("Payé") : expense.paymentStatusLabel();
}

QColor serviceExpenseCoverageColor(const RealEstateProjectServiceExpense& expense)
{
    if (fullyValidated(expense))
        return kGreen;
    // Reached only when validation is incomplete, so even PAYE is amber here: the money is
    // recorded but not yet confirmed. Green is left to the fully validated case above, and slate
    // to an expense without recorded cover.
    if (expense.paymentStatus == u"PAYE" || expense.paymentStatus == u"PARTIELLEMENT_PAYE")
        return kAmber;
    return kExpenseSlate;
}

QColor serviceExpenseStatusColor(const QString& status)
{
    if (status == u"REALISEE")
        return kGreen;
    if (status == u"ANNULEE")
        return kRed;
    // Any status other than the two above is amber, a planned expense and an unknown value alike.
    return kAmber;
}

QString serviceExpensePaymentLine(const ServiceExpensePaymentHistoryEntry& entry)
{
    QString text = (entry.paymentDate ? DayText::slashed(*entry.paymentDate) : QStringLiteral("—")) + kSep
        + moneyTnd(entry.allocatedAmount) + kSep + entry.paymentTypeLabel() + kSep + entry.statusLabel();
    // A payment without a code, absent or empty, ends at its status label, with no empty
    // parentheses. With the code "P12" the line ends in " (P12)".
    const QString code = entry.supplierPaymentCode.value_or(QString());
    if (!code.isEmpty())
        text += QStringLiteral(" (") + code + QLatin1Char(')');
    return text;
}

QString stockAllocationSubtitle(const RealEstateStockAllocation& allocation)
{
    QString text = allocation.allocationDate ? DayText::slashed(*allocation.allocationDate)
                                             : QStringLiteral("Date non renseignée");
    // Counts the allocation's lines, not their quantities: two lines of 10 pieces each read "2
    // article(s)".
    text += kSep + QString::number(allocation.lines.size()) + QStringLiteral(" article(s)  ·  Coût total : ")
        + moneyTnd(allocation.totalCost());
    // Trimmed before the test, so a name made of spaces adds neither text nor a dangling
    // separator.
    const QString responsible = allocation.responsible.value_or(QString()).trimmed();
    if (!responsible.isEmpty())
        text += kSep + responsible;
    return text;
}

// --- History ------------------------------------------------------------------------------------

ServiceExpensePaymentHistorySection::ServiceExpensePaymentHistorySection(
    ProviderContainer& container, RealEstateProjectServiceExpense expense, bool expanded, QWidget* parent)
    : QWidget(parent)
    , m_container(container)
    , m_expense(std::move(expense))
{
    // Starts collapsed, with the body hidden and no subscription, so a list of many expenses does
    // not fetch every history. The request leaves only with setExpanded(true).
    setObjectName(QStringLiteral("paymentHistory"));
    m_toggle = new QPushButton;
    m_toggle->setObjectName(QStringLiteral("historyToggle"));
    m_toggle->setProperty("variant", QStringLiteral("link"));
    m_body = new QWidget;
    m_bodyColumn = new QVBoxLayout(m_body);
    m_bodyColumn->setContentsMargins(8, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_toggle);
    column->addWidget(m_body);
    connect(m_toggle, &QPushButton::clicked, this, [this] { setExpanded(!isExpanded()); });
    m_toggle->setText(QStringLiteral("Voir l'historique des règlements"));
    m_body->hide();
    // Goes through the same path as a click. The expandedChanged it emits has no receiver yet, as
    // nobody can connect before the constructor returns; the sheet tab that passes `expanded`
    // already has the id in its set.
    if (expanded)
        setExpanded(true);
}

ServiceExpensePaymentHistorySection::~ServiceExpensePaymentHistorySection() = default;

void ServiceExpensePaymentHistorySection::clearBody() { clearSiteCostList(m_bodyColumn); }

void ServiceExpensePaymentHistorySection::setExpanded(bool expanded)
{
    // Asking for the current state does nothing, so no second request and no repeated signal. An
    // expense without an id stays collapsed: the provider's key below dereferences that id.
    if (expanded == isExpanded() || !m_expense.id)
        return;
    clearBody();
    if (!expanded) {
        m_subscription.reset(); // the member goes, the next opening asks again
        m_body->hide();
        m_toggle->setText(QStringLiteral("Voir l'historique des règlements"));
        emit expandedChanged(false);
        return;
    }
    m_toggle->setText(QStringLiteral("Masquer l'historique des règlements"));
    m_body->show();
    // The body is rebuilt from each published state, so an invalidated history refreshes while it
    // is open. The subscription is a member because dropping it is what ends the listening when
    // the section collapses.
    m_subscription = std::make_unique<ProviderSubscription>(m_container.listen(
        serviceExpensePaymentHistoryProvider({ *m_expense.id, m_expense.projectId }),
        [this](const AsyncValue<QList<ServiceExpensePaymentHistoryEntry>>& state) {
            clearBody();
            if (state.isLoading()) {
                auto* busy = new QProgressBar;
                busy->setObjectName(QStringLiteral("historyLoading"));
                busy->setRange(0, 0);
                busy->setFixedSize(16, 16);
                busy->setTextVisible(false);
                m_bodyColumn->addWidget(busy, 0, Qt::AlignCenter);
                return;
            }
            if (state.hasError()) {
                auto* error
                    = new QLabel(QStringLiteral("Erreur : ") + SnackbarUtil::extractMessage(state.error()));
                error->setObjectName(QStringLiteral("historyLine"));
                error->setWordWrap(true);
                setTextLook(error, 12, QFont::Normal, kRed);
                m_bodyColumn->addWidget(error);
                return;
            }
            const QList<ServiceExpensePaymentHistoryEntry>& entries = *state.value();
            if (entries.isEmpty()) {
                auto* none = new QLabel(QStringLiteral("Aucun règlement enregistré."));
                none->setObjectName(QStringLiteral("historyLine"));
                setRole(none, Role::muted);
                m_bodyColumn->addWidget(none);
                return;
            }
            for (const ServiceExpensePaymentHistoryEntry& entry : entries) {
                // Mark and text are wrapped in a widget of their own so that clearBody() can
                // remove the line: it deletes widgets placed directly in the column, not those
                // inside a nested layout.
                auto* row = new QWidget;
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(0, 0, 0, 0);
                const bool validated = entry.isValidated();
                const bool canceled = entry.isCanceled();
                // A payment that is neither validated nor cancelled is treated as pending and gets
                // the amber hourglass. Mark and ink test the two flags in the same order, so they
                // cannot disagree.
                auto* mark = new QLabel(validated ? QStringLiteral("✔")
                        : canceled                ? QStringLiteral("✖")
                                                  : QStringLiteral("⌛"));
                setInk(mark, validated ? kGreen : canceled ? kRed : kAmber);
                auto* text = new QLabel(serviceExpensePaymentLine(entry));
                text->setObjectName(QStringLiteral("historyLine"));
                text->setWordWrap(true);
                QFont small = text->font();
                small.setPixelSize(12);
                text->setFont(small);
                line->addWidget(mark);
                line->addWidget(text, 1);
                m_bodyColumn->addWidget(row);
            }
        },
        true));
    emit expandedChanged(true);
}

QStringList ServiceExpensePaymentHistorySection::lines() const
{
    QStringList out;
    // Finds the labels by name, so the error and "Aucun règlement" messages are returned as lines
    // too, while the marks and the busy bar are left out.
    for (QLabel* label : m_body->findChildren<QLabel*>(QStringLiteral("historyLine")))
        out << label->text();
    return out;
}

// --- Tile ---------------------------------------------------------------------------------------

ServiceExpenseTile::ServiceExpenseTile(ProviderContainer& container, RealEstateProjectServiceExpense expense,
    std::function<void()> onChanged, bool historyOpen, QWidget* parent)
    : QFrame(parent)
    , m_container(container)
    , m_expense(std::move(expense))
    , m_onChanged(std::move(onChanged))
    , m_writes(container.read(unconfirmedWritesProvider))
{
    setObjectName(QStringLiteral("serviceExpenseTile"));
    setFrameShape(QFrame::StyledPanel);
    // Read from the member from here on: the `expense` parameter has been moved from and no longer
    // holds the data.
    const RealEstateProjectServiceExpense& e = m_expense;

    auto* title = new QLabel(e.description);
    title->setObjectName(QStringLiteral("title"));
    title->setWordWrap(true);
    setRole(title, Role::emphasis);
    const QString supplier = e.supplierName.value_or(QString()).trimmed();
    auto* subtitle = new QLabel((supplier.isEmpty() ? QStringLiteral("Prestataire non renseigné") : supplier)
        + kSep + e.typeLabel() + QLatin1Char('\n') + DayText::slashed(e.expenseDate) + kSep
        + moneyTnd(e.amount));
    subtitle->setObjectName(QStringLiteral("subtitle"));
    subtitle->setWordWrap(true);
    setRole(subtitle, Role::muted);
    auto* texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(subtitle);

    auto* top = new QHBoxLayout;
    top->addLayout(texts, 1);
    top->addWidget(
        expenseChip(e.statusLabel(), serviceExpenseStatusColor(e.status), "statusChip"), 0, Qt::AlignTop);
    // A planned expense can be marked done or cancelled, a done one only cancelled. In any other
    // status there is no menu at all.
    if (e.isPlanifiee() || e.isRealisee()) {
        QToolButton* more = rowMenuButton(QStringLiteral("Changer le statut"), QStringLiteral("statusMenu"));
        auto* menu = new QMenu(more);
        // `target` is captured by value, since the action fires long after this constructor has
        // returned. The menu belongs to the button and the connection to the tile, so both go with
        // them.
        const auto item = [this, menu](const QString& label, const QString& target) {
            QAction* action = menu->addAction(label);
            action->setData(target);
            connect(
                action, &QAction::triggered, this, [this, target] { fireAndForget(changeStatus(target)); });
        };
        if (e.isPlanifiee())
            item(QStringLiteral("Marquer réalisée"), QStringLiteral("REALISEE"));
        item(QStringLiteral("Annuler la prestation"), QStringLiteral("ANNULEE"));
        more->setMenu(menu);
        top->addWidget(more, 0, Qt::AlignTop);
    }

    // The figures wrap on a narrow sheet rather than being cut.
    auto* figureBox = new QWidget;
    auto* figures = new FlowLayout(figureBox, 12);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->addWidget(small(QStringLiteral("Montant : ") + moneyTnd(e.amount)));
    figures->addWidget(small(QStringLiteral("Couvert/enregistré : ") + moneyTnd(e.paidAmount)));
    figures->addWidget(small(QStringLiteral("Validé : ") + moneyTnd(e.validatedPaidAmount)));
    figures->addWidget(small(QStringLiteral("Reste à couvrir : ") + moneyTnd(e.remainingAmount), true));
    figures->addWidget(
        expenseChip(serviceExpenseCoverageText(e), serviceExpenseCoverageColor(e), "coverageChip"));
    // The button and the note exclude each other. An expense that cannot be paid for a reason
    // other than a missing supplier, or that is cancelled, shows neither.
    if (e.canRegisterPayment()) {
        auto* pay = new QPushButton(QStringLiteral("Enregistrer un paiement"));
        pay->setObjectName(QStringLiteral("payButton"));
        pay->setFlat(true);
        connect(pay, &QPushButton::clicked, this, [this] { fireAndForget(openPaymentDialog()); });
        figures->addWidget(pay);
    } else if (!e.supplierId && !e.isAnnulee()) {
        figures->addWidget(
            note(QStringLiteral("Ajoutez un prestataire pour pouvoir enregistrer un paiement."), kGrey,
                "supplierNote"));
    }

    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(figureBox);
    // Explains why a PAYE expense is not green. With an amount of 500, 500 recorded and 200
    // validated, and a tolerance below 300, the chip is amber and this note appears; once the 500
    // are validated both change with the next tile.
    if (e.paymentStatus == u"PAYE" && !fullyValidated(e))
        column->addWidget(
            note(QStringLiteral("Règlement(s) en attente de validation."), kAmber, "pendingNote"));
    m_history = new ServiceExpensePaymentHistorySection(m_container, m_expense, historyOpen);
    column->addWidget(m_history);
}

QCoro::Task<> ServiceExpenseTile::changeStatus(QString target)
{
    // Sends the new status through writeAfterEarlier() and writeOnce(), then either refreshes or
    // reports the failure. `target` is taken by value because a reference could dangle once the
    // coroutine is suspended.
    if (!m_expense.id)
        co_return;
    // Guards the tile across the wait below. Only the messages need it; the success path works
    // from the local copies, so a saved change is still announced after the tile has gone.
    QPointer<ServiceExpenseTile> self = this;
    QPointer<RealEstateServiceExpenseController> controller
        = m_container.notifier(realEstateServiceExpenseControllerProvider);
    if (!controller)
        co_return;
    const std::function<void()> onChanged = m_onChanged;
    const qint64 id = *m_expense.id;
    const qint64 projectId = m_expense.projectId;
    const std::shared_ptr<RealEstateRepository> repository = m_container.read(realEstateRepositoryProvider);
    // A lost answer: the expense as the server holds it says whether it moved. Read back after a
    // lost answer only: a 409 here is another user's change, refreshed by hand. A change asked
    // while the last one is unconfirmed settles it first, then goes under a key of its own.
    QCoro::Task<WriteResult<RealEstateProjectServiceExpense>> changing
        = writeAfterEarlier<RealEstateProjectServiceExpense>(m_writes,
            QStringLiteral("expenseStatus/%1").arg(id),
            [controller, repository, id, projectId, target](WriteIntent intent) {
                // The first function sends the change under the key it is given, the second
                // answers whether the server already holds it. Both capture copies and not the
                // tile, as they may run after it was destroyed.
                return writeOnce(
                    intent,
                    [controller, id, projectId, target](
                        IdempotencyKey key) -> QCoro::Task<RealEstateProjectServiceExpense> {
                        // The controller may have gone by the time this runs. Throwing turns that
                        // into a failed write instead of a call through a null pointer.
                        if (!controller)
                            throw std::runtime_error("Page fermée");
                        return controller->changeStatus(id, projectId, target, std::move(key));
                    },
                    [repository, id, projectId, target]() -> QCoro::Task<bool> {
                        // Reads the project's whole list and looks for this expense with the
                        // wanted status. An entry without an id never matches, since an empty
                        // optional differs from any number. An expense missing from the list
                        // counts as not changed.
                        QCoro::Task<QList<RealEstateProjectServiceExpense>> listing
                            = repository->getServiceExpensesByProject(projectId);
                        const QList<RealEstateProjectServiceExpense> stored = co_await listing;
                        co_return std::ranges::any_of(
                            stored, [id, target](const RealEstateProjectServiceExpense& e) {
                                return e.id == id && e.status == target;
                            });
                    },
                    ReadAfterDone::whenRetried);
            });
    WriteResult<RealEstateProjectServiceExpense> result = co_await changing;
    // A change that was already done and seen by reading back is handled like one that was found,
    // so that the list is reloaded below.
    if (result.status == WriteStatus::alreadyDone && result.found)
        result.status = WriteStatus::found;
    if (result.isSaved()) {
        // Here the new status was learnt from the read-back above rather than from the answer to
        // the change, so the controller's list is loaded again to show it.
        if (result.status == WriteStatus::found && controller)
            fireAndForget(controller->loadPage());
        if (onChanged)
            onChanged();
        co_return;
    }
    // From here on only messages are left, and they need a living widget to appear on.
    if (!self)
        co_return;
    const std::exception_ptr failure = result.failure;
    // Tested before the failure is examined: an unknown outcome is no refusal, and the words must
    // not say that the status stayed as it was.
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(
            this, writeFailureWords(result, QStringLiteral("Le changement de statut n'est pas confirmé")));
        co_return;
    }
    if (SnackbarUtil::isConflict(failure)) {
        // The notice can outlive the tile, so its refresh action holds the guarded controller and
        // does nothing once that has gone.
        SnackbarUtil::showConflict(this, kExpenseConflict, [controller] {
            if (controller)
                fireAndForget(controller->loadPage());
        });
        co_return;
    }
    try {
        // Thrown again only to recover its type, an ApiError having a display of its own.
        // std::rethrow_exception needs a non-null pointer, so a result that is neither saved nor
        // unknown must carry a failure.
        std::rethrow_exception(failure);
    } catch (const ApiError& error) {
        SnackbarUtil::showApiError(this, error);
    } catch (...) {
        SnackbarUtil::showException(this, failure);
    }
}

QCoro::Task<> ServiceExpenseTile::openPaymentDialog()
{
    QPointer<ServiceExpenseTile> self = this;
    // Container and expense are taken as locals because the reload below replaces the tiles, this
    // one included; after the first co_await no member is touched.
    ProviderContainer& container = m_container;
    const RealEstateProjectServiceExpense expense = m_expense;
    QCoro::Task<bool> asking = showRealEstateServiceExpensePaymentDialog(this, container, expense);
    const bool recorded = co_await asking;
    // False means the dialog closed with nothing recorded or in doubt, so there is nothing to read
    // again. Without an id there is no history to refresh either.
    if (!recorded || !expense.id)
        co_return;
    QPointer<RealEstateServiceExpenseController> controller
        = container.notifier(realEstateServiceExpenseControllerProvider);
    // If the controller has gone, the reload is skipped but the history is still invalidated.
    if (controller) {
        QCoro::Task<> reloading = controller->loadPage();
        co_await reloading;
    }
    // Uses the same key as the history section, so an open history fetches the new payment; the
    // list reload alone would leave the cached entries in place.
    container.invalidate(serviceExpensePaymentHistoryProvider({ *expense.id, expense.projectId }));
}

} // namespace zantiro
