/*
 * Hands a unit over to its client: reads what a summary needs, asks for the day, asks for
 * confirmation, then sends the delivery and reports how it ended. The reads only enrich the
 * summary and limit the day, so the flow goes on without them. After each wait the calling widget
 * may be gone, and what follows depends on that: before sending, the flow stops; after sending, it
 * still returns the outcome but shows nothing. A write whose outcome stays unknown is kept per
 * unit, and the next attempt settles it.
 */
#include "features/real_estate/presentation/public/deliver_unit_flow.h"

#include "common/dates/day_text.h"
#include "common/widgets/kit/await_dialog.h"
#include "common/widgets/kit/day_picker_dialog.h"
#include "common/widgets/snackbar_util.h"
#include "common/writes/unconfirmed_writes.h"
#include "core/async/fire_and_forget.h"
#include "core/network/api_error.h"
#include "core/network/failure_words.h"
#include "core/network/write_once.h"
#include "core/platform/clock.h"
#include "core/platform/platform_providers.h"
#include "core/state/provider_container.h"
#include "core/theme/theme_roles.h"
#include "features/real_estate/controllers/real_estate_controller_providers.h"
#include "features/real_estate/presentation/real_estate_format.h"
#include "features/real_estate/presentation/units/unit_read_backs.h"
#include "features/real_estate/public/providers.h"
#include "features/real_estate/public/real_estate_repository.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace zantiro {

namespace {

// Closed by its two buttons only: Escape and the window's close answer nothing.
class DeliveryConfirmationDialog final : public QDialog {
public:
    using QDialog::QDialog;
    // QDialog turns both Escape and the window's close into reject(), so an empty override blocks
    // the two at once.
    void reject() override { }
    // Goes straight to done(), since reject() does nothing here.
    void refuse() { QDialog::done(QDialog::Rejected); }
};

QWidget* deliverySummaryRow(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("delivery_summary_row"));
    // The label and value are also kept as properties, without the " : " that the visible text
    // adds.
    row->setProperty("rowLabel", label);
    row->setProperty("rowValue", value);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(label + QStringLiteral(" : "), row);
    setRole(name, Role::muted);
    name->setWordWrap(true);
    auto* shown = new QLabel(value, row);
    setRole(shown, Role::emphasis);
    shown->setWordWrap(true);
    layout->addWidget(name);
    layout->addWidget(shown, 1);
    return row;
}

} // namespace

// Picks the contract to show: signed or completed, covering this unit, with the highest id. Given
// 4 signed, 7 completed and 9 in another status, it returns 7. A missing id counts as 0, the first
// one wins a tie, and no match gives an empty result.
std::optional<RealEstateClientContract> deliveryContract(
    const QList<RealEstateClientContract>& contracts, qint64 unitId)
{
    std::optional<RealEstateClientContract> chosen;
    for (const RealEstateClientContract& contract : contracts) {
        if (contract.status != u"SIGNED" && contract.status != u"COMPLETED")
            continue;
        if (std::ranges::none_of(contract.units, [unitId](const auto& ref) { return ref.unitId == unitId; }))
            continue;
        if (!chosen || contract.id.value_or(0) > chosen->id.value_or(0))
            chosen = contract;
    }
    return chosen;
}

// Returns true once the unit is known to be delivered, false when the user gave up, the write
// failed or its outcome is not known. The widget may be destroyed during any wait, but the
// container is used again after them and must outlive the whole flow. onDelivered is not called on
// success if the widget has gone.
QCoro::Task<bool> deliverUnitFlow(QWidget* context, ProviderContainer& container,
    std::function<void()> onDelivered, qint64 unitId, QString unitLabel)
{
    QPointer<QWidget> caller = context;
    const std::shared_ptr<RealEstateRepository> repository = container.read(realEstateRepositoryProvider);
    const QDate today = container.read(clockProvider)->now().date();

    // What the summary shows; a read that fails leaves the rest unread, without a word.
    std::optional<QDate> saleDay;
    std::optional<QString> projectName;
    std::optional<RealEstateClientContract> contract;
    // The reads run in sequence and each result is stored as it comes, so a failure keeps what was
    // already read: if the project fails, the sale day still limits the picker and only the
    // project and contract rows are absent.
    try {
        QCoro::Task<RealEstateUnit> readingUnit = repository->getUnitById(unitId);
        const RealEstateUnit unit = co_await readingUnit;
        if (unit.saleDate)
            saleDay = unit.saleDate->date();
        QCoro::Task<RealEstateProject> readingProject = repository->getProjectById(unit.projectId);
        projectName = (co_await readingProject).name;
        QCoro::Task<QList<RealEstateClientContract>> readingContracts
            = repository->getContractsByProject(unit.projectId);
        contract = deliveryContract(co_await readingContracts, unitId);
    } catch (...) {
    }
    if (!caller)
        co_return false;

    // The day may come neither before the sale nor after today.
    const QDate first = std::min(saleDay.value_or(QDate(2000, 1, 1)), today);
    QCoro::Task<std::optional<QDate>> picking = pickDay(caller,
        { .initial = today,
            .first = first,
            .last = today,
            .helpText = QStringLiteral("Date de remise des clés") });
    const std::optional<QDate> day = co_await picking;
    if (!caller || !day)
        co_return false;

    QPointer<DeliveryConfirmationDialog> dialog = new DeliveryConfirmationDialog(caller->window());
    dialog->setObjectName(QStringLiteral("delivery_confirmation"));
    dialog->setWindowTitle(QStringLiteral("Confirmer la livraison"));
    // Closing must not delete the dialog, because the wait below still needs it; it is deleted by
    // hand after the answer.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* outer = new QVBoxLayout(dialog);
    auto* scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(deliverySummaryRow(QStringLiteral("Unité"), unitLabel, body));
    if (projectName)
        column->addWidget(deliverySummaryRow(QStringLiteral("Projet"), *projectName, body));
    if (contract) {
        // A contract without a number is shown by its id, so id 12 reads "#12".
        column->addWidget(deliverySummaryRow(QStringLiteral("Contrat"),
            contract->contractNumber.value_or(QStringLiteral("#%1").arg(contract->id.value_or(0))), body));
        column->addWidget(deliverySummaryRow(QStringLiteral("Statut contrat"), contract->status, body));
        column->addWidget(deliverySummaryRow(
            QStringLiteral("Montant total"), realEstateUnitMoney(contract->totalAmount), body));
        // The amount received is not a field read here but the total less what remains: 100 000
        // with 30 000 left shows 70 000.
        column->addWidget(deliverySummaryRow(QStringLiteral("Montant encaissé"),
            realEstateUnitMoney(contract->totalAmount - contract->remainingAmount), body));
        column->addWidget(deliverySummaryRow(
            QStringLiteral("Reste à payer"), realEstateUnitMoney(contract->remainingAmount), body));
    }
    column->addWidget(deliverySummaryRow(QStringLiteral("Date de livraison"), DayText::slashed(*day), body));
    auto* sentence = new QLabel(
        QStringLiteral(
            "Confirmez la remise de cette unité au client. Cette action est définitive dans la V1."),
        body);
    sentence->setWordWrap(true);
    setRole(sentence, Role::emphasis);
    column->addSpacing(8);
    column->addWidget(sentence);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"), dialog);
    cancel->setObjectName(QStringLiteral("delivery_confirmation_cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* confirm = new QPushButton(QStringLiteral("Confirmer la livraison"), dialog);
    confirm->setObjectName(QStringLiteral("delivery_confirmation_confirm"));
    confirm->setProperty("variant", QStringLiteral("filled"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    outer->addLayout(buttons);
    // Cancel has to call refuse(), as reject() would leave the dialog open. The dialog is also the
    // receiver, so the plain pointer is not used after it is gone.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [d = dialog.data()] { d->refuse(); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    dialog->resize(440, 420);
    confirm->setFocus();
    // The answer is kept as it comes, and the dialog held as a plain object: the wait may end
    // while the window, and the dialog with it, is being destroyed.
    const auto accepted = std::make_shared<bool>(false);
    QObject::connect(dialog, &QDialog::accepted, dialog, [accepted] { *accepted = true; });
    const QPointer<QObject> held = dialog.data();
    QCoro::Task<bool> asking = awaitDialog(dialog);
    const bool finished = co_await asking;
    // Both are required: a wait that ended without an acceptance, for instance because the window
    // went away, counts as a refusal.
    const bool yes = finished && *accepted;
    if (held)
        held->deleteLater();
    if (!yes || !caller)
        co_return false;

    // Guarded, because the controller may disappear during the write; the callback below then
    // throws instead of calling it.
    QPointer<RealEstateUnitController> units = container.notifier(realEstateUnitControllerProvider);
    const QDateTime deliveryDate(*day, QTime(0, 0));
    // One handover per unit: a day chosen while the last one's outcome is unknown settles that one
    // first, under its key (writeOnce sends it again as it was), never a new key beside it.
    UnconfirmedWrites writes = container.read(unconfirmedWritesProvider);
    const QString target = QStringLiteral("real-estate/deliver/%1").arg(unitId);
    // Read before keep() records the day just chosen under the same target, since the message
    // further down has to name the earlier day.
    const std::optional<QDate> firstDay = writes.first<QDate>(target);
    const WriteIntent intent = writes.take(target);
    writes.keep(target, *day);
    QCoro::Task<WriteResult<RealEstateUnit>> delivering = writeOnce(
        intent,
        [units, unitId, deliveryDate](IdempotencyKey key) -> QCoro::Task<RealEstateUnit> {
            if (!units)
                throw std::runtime_error("Page fermée");
            return units->deliver(unitId, deliveryDate, std::move(key));
        },
        [repository, unitId] { return unitDelivered(repository, unitId); });
    const WriteResult<RealEstateUnit> result = co_await delivering;
    // The record is dropped only when the intent is settled. While it is pending it stays, so that
    // the next try for this unit picks up the same write.
    if (!intent.isPending())
        writes.forget(target);
    // An earlier attempt turned out to be the one that counted. If the 3rd was sent first with no
    // clear outcome and the 5th is chosen now, the unit is delivered on the 3rd and the message
    // says the 5th is not applied.
    if (result.earlierIsSaved()) {
        // Delivered on the day first sent: the day chosen since is not applied.
        if (units)
            fireAndForget(units->loadPage());
        if (!caller)
            co_return true;
        SnackbarUtil::showSuccess(caller,
            QStringLiteral("Unité livrée le %1, le jour choisi la première fois ; le %2 n'est pas appliqué.")
                .arg(DayText::slashed(firstDay.value_or(*day)), DayText::slashed(*day)));
        if (onDelivered)
            onDelivered();
        co_return true;
    }
    // Finding the unit delivered counts as success too, even when the write itself got no clear
    // answer.
    const bool delivered = result.isSaved() || result.found;
    // The list reloads itself after an answer only.
    if (delivered && result.status != WriteStatus::saved && units)
        fireAndForget(units->loadPage());
    if (!caller)
        co_return delivered;
    if (delivered) {
        SnackbarUtil::showSuccess(caller, QStringLiteral("Unité livrée avec succès."));
        if (onDelivered)
            onDelivered();
        co_return true;
    }
    // Not a refusal: false here means only that the delivery is unconfirmed, and the words shown
    // say so. This case leaves before the rethrow below, which is for definite failures.
    if (result.status == WriteStatus::unknown) {
        SnackbarUtil::showError(
            caller, writeFailureWords(result, QStringLiteral("La livraison n'est pas confirmée")));
        co_return false;
    }
    try {
        // Thrown again just to sort the failure by type: a conflict gets its own message and is
        // handed onDelivered, other API errors and all remaining exceptions go to their own
        // displays.
        std::rethrow_exception(result.failure);
    } catch (const ApiError& apiError) {
        if (SnackbarUtil::isConflict(apiError))
            SnackbarUtil::showConflict(caller, failureWords(apiError), onDelivered);
        else
            SnackbarUtil::showApiError(caller, apiError);
    } catch (...) {
        SnackbarUtil::showException(caller, std::current_exception());
    }
    co_return false;
}

} // namespace zantiro
